#include "Pantallas/Aislamiento/LienzoPro.h"

#include "Negocio/Estudio/EstudioFacade.h"
#include "Negocio/Estudio/FalloPro.h"
#include "Pantallas/Aislamiento/BandasPro.h"
#include "Pantallas/Aislamiento/CorteDelMuro.h"
#include "Pantallas/Aislamiento/DosRecintos.h"
#include "Pantallas/Aislamiento/GraficaPro.h"
#include "Pantallas/Aislamiento/TarjetasPro.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Pantallas/Tarjetas/Acoplada.h"
#include "Pantallas/Tarjetas/CascaronDeTarjeta.h"
#include "Pantallas/Tarjetas/Colocacion.h"
#include "Pantallas/Tarjetas/VentanaDeTarjeta.h"
#include "Pantallas/Plano/Lienzo.h"
#include "Pantallas/Plano/Plano.h"
#include "SistemaDeDiseno/Apariencia.h"
#include "SistemaDeDiseno/Componentes/Foco.h"
#include "SistemaDeDiseno/Componentes/Gesto.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QPainter>

namespace {

constexpr int altoDeBandas = 170;
// The corner card starts below the band the project tabs keep clear; its footer must
// still end inside the canvas.
constexpr int altoDeBarra = 30;

bool dosRecintos(Trabajo trabajo)
{
    return trabajo == Trabajo::aislamientoAereo || trabajo == Trabajo::impacto;
}

} // namespace

LienzoPro::LienzoPro(EstudioFacade& modelo, QWidget* padre) : QWidget(padre), modelo(modelo)
{
    setObjectName(QStringLiteral("LienzoPro"));
    programador_ = new Programador(this, {}, [this] { rehacerTarjeta(); });
    programador_->ponerRaiz([this] { return tarjeta_.data(); });
    for (auto senal : {&EstudioFacade::vistaCambio, &EstudioFacade::abiertosCambio, &EstudioFacade::activoIDCambio,
                       &EstudioFacade::verLosDosRecintosCambio})
        connect(&modelo, senal, this, &LienzoPro::revisar);
    connect(&Apariencia::compartida(), &Apariencia::aspectoCambiado, this, qOverload<>(&QWidget::update));
    // Only what the card shows rebuilds it: a rebuild on every pointer move over the plan
    // would take a half-typed entry away from the user.
    for (auto senal : {&EstudioFacade::abiertosCambio, &EstudioFacade::activoIDCambio, &EstudioFacade::vistaCambio,
                       &EstudioFacade::seleccionCambio, &EstudioFacade::tarjetaCambio, &EstudioFacade::tarjetaCerradaCambio,
                       &EstudioFacade::midiendoProCambio, &EstudioFacade::pantallaDeTomaCambio,
                       &EstudioFacade::tomaEnCursoCambio, &EstudioFacade::mostrandoRuidoCambio, &EstudioFacade::trazoCambio,
                       &EstudioFacade::justoSoltoCambio, &EstudioFacade::herramientaPorVistaCambio})
        connect(&modelo, senal, this, &LienzoPro::programarTarjeta);
    connect(&Ajustes::compartidos(), &Ajustes::cambio, this, &LienzoPro::programarTarjeta);
    connect(&FalloPro::de(modelo), &FalloPro::cambio, this, &LienzoPro::programarTarjeta);
    revisar();
    rehacerTarjeta();
}

CascaronDeTarjeta* LienzoPro::tarjeta() const
{
    return tarjeta_;
}

void LienzoPro::programarTarjeta()
{
    programador_->programar();
}

void LienzoPro::rehacerTarjeta()
{
    programador_->hecho();
    if (tarjeta_) {
        tarjeta_->hide();
        tarjeta_->deleteLater();
        tarjeta_ = nullptr;
    }
    // A torn-off card floats in its own window.
    if (modelo.tarjetaSuelta() && !modelo.arrastrandoTarjeta()) {
        colocar();
        return;
    }
    tarjeta_ = TarjetasPro::tarjeta(modelo, std::max(height() - altoDeBarra - 24, 160), false, this);
    colocar();
    if (!tarjeta_)
        return;
    tarjeta_->alSacar = [this](QPointF inicio, QPointF pantalla, bool fin) {
        VentanaDeTarjeta::arrastrar(modelo, inicio, pantalla, fin);
    };
    colocarTarjeta();
    tarjeta_->show();
    tarjeta_->raise();
    ordenarParadas();
}

void LienzoPro::ordenarParadas()
{
    // Made after the rest of the window, the content and the card would come last in the
    // Tab order: the content takes the canvas's place, the band strip after the rooms,
    // the card right after them.
    if (arriba_)
        Foco::ponerEn(this, arriba_);
    if (arriba_ && abajo_)
        Foco::ponerTras(arriba_, abajo_);
    if (!tarjeta_)
        return;
    for (QWidget* contenido : {abajo_, arriba_})
        if (contenido) {
            Foco::ponerTras(contenido, tarjeta_);
            return;
        }
}

void LienzoPro::colocarTarjeta()
{
    if (!tarjeta_)
        return;
    tarjeta_->adjustSize();
    const auto c = Tarjetas::colocar(Tarjeta::Ancla::esquina(), QRectF(rect()), std::nullopt, true, tarjeta_->height());
    tarjeta_->move(int(c.x), int(c.y));
}

bool LienzoPro::toca(const Proyecto* proyecto, Vista vista)
{
    return Lienzo::tocaPro(proyecto, vista);
}

LienzoPro::Contenido LienzoPro::elegir(const EstudioFacade& modelo)
{
    const Proyecto* proyecto = modelo.proyecto();
    if (!proyecto)
        return Contenido::nada;
    const Vista v = modelo.vista();
    const bool dos = dosRecintos(proyecto->trabajo);
    switch (Vista::Caso(v)) {
    case Vista::recinto:
        return dos && modelo.verLosDosRecintos() ? Contenido::dosRecintos : Contenido::plano;
    case Vista::medicion:
        return dos ? Contenido::medicion : Contenido::plano;
    case Vista::analisis:
        return Contenido::grafica;
    case Vista::diseno:
        return proyecto->trabajo == Trabajo::prediccion ? Contenido::corte : Contenido::plano;
    case Vista::salidas:
        return Contenido::plano;
    }
    return Contenido::plano;
}

void LienzoPro::revisar()
{
    const Contenido nuevo = elegir(modelo);
    if (nuevo == contenido_ && (arriba_ || nuevo == Contenido::nada))
        return;
    contenido_ = nuevo;
    // The change may come from a click inside the child being replaced (a double click
    // on a room): let that event finish before the child goes.
    for (QWidget* viejo : {arriba_, abajo_})
        if (viejo) {
            viejo->hide();
            viejo->deleteLater();
        }
    arriba_ = abajo_ = nullptr;
    switch (nuevo) {
    case Contenido::nada:
        break;
    case Contenido::plano:
        arriba_ = new Plano(modelo, this);
        break;
    case Contenido::dosRecintos:
        arriba_ = new DosRecintos(modelo, false, this);
        break;
    case Contenido::medicion:
        arriba_ = new DosRecintos(modelo, true, this);
        abajo_ = new BandasPro(modelo, this);
        break;
    case Contenido::grafica:
        arriba_ = new GraficaPro(modelo, this);
        break;
    case Contenido::corte:
        arriba_ = new CorteDelMuro(modelo, this);
        break;
    }
    colocar();
    for (QWidget* w : {arriba_, abajo_})
        if (w)
            w->show();
    if (tarjeta_)
        tarjeta_->raise();
    ordenarParadas();
    update();
}

void LienzoPro::colocar()
{
    // The two rooms, the charts and the cross-section lay out left of the docked card; the
    // plan fits its room beside the card by itself, and the band strip keeps its full
    // width, with its chart left of the card.
    const int tapado = tarjeta_ ? Tarjetas::anchoAcoplada : 0;
    const int ancho = qobject_cast<Plano*>(arriba_) ? width() : std::max(0, width() - tapado);
    if (abajo_) {
        const int alto = std::min(altoDeBandas, height());
        arriba_->setGeometry(0, 0, ancho, height() - alto);
        abajo_->setGeometry(0, height() - alto, width(), alto);
        if (auto* bandas = qobject_cast<BandasPro*>(abajo_))
            bandas->ponerTapado(tapado);
    } else if (arriba_) {
        arriba_->setGeometry(0, 0, ancho, height());
    }
}

void LienzoPro::resizeEvent(QResizeEvent*)
{
    colocar();
    programarTarjeta();
}

void LienzoPro::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Fichas::lienzo().actual());
}
