#include "Pantallas/Tarjetas/VentanaDeTarjeta.h"

#include "Negocio/Estudio/EstudioFacade.h"
#include "Negocio/Estudio/FalloPro.h"
#include "Negocio/Estudio/LecturasDelPaquete.h"
#include "Pantallas/Aislamiento/TarjetasPro.h"
#include "Pantallas/Tarjetas/CascaronDeTarjeta.h"
#include "Pantallas/Tarjetas/TarjetaDeEleccion.h"
#include "SistemaDeDiseno/Componentes/Accesible.h"
#include "SistemaDeDiseno/Componentes/Dialogo.h"
#include "SistemaDeDiseno/Componentes/Flotante.h"
#include "SistemaDeDiseno/Componentes/Foco.h"
#include "SistemaDeDiseno/Componentes/Gesto.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "SistemaDeDiseno/Componentes/Superficie.h"

#include <QGuiApplication>
#include <QPainter>
#include <QVBoxLayout>

namespace {

QPointer<VentanaDeTarjeta>& unica()
{
    static QPointer<VentanaDeTarjeta> v;
    return v;
}

// Guarded: a model destroyed and another built at the same address must not inherit
// the window the first one left behind.
QPointer<EstudioFacade>& suModelo()
{
    static QPointer<EstudioFacade> m;
    return m;
}

} // namespace

VentanaDeTarjeta::VentanaDeTarjeta(EstudioFacade& modelo)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), modelo_(modelo), latido_(modelo)
{
    setObjectName(QStringLiteral("ventanaDeTarjeta"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* pila = new QVBoxLayout(this);
    pila->setContentsMargins(0, 0, 0, 0);
    pila->setSpacing(0);
    programador_ = new Programador(this, {&modelo_, &LecturasDelPaquete::de(modelo_), &FalloPro::de(modelo_)}, [this] { rehacer(); });
    programador_->ponerRaiz([this] { return tarjeta_.data(); });
    programador_->ponerSobra([this](const std::vector<QMetaMethod>& causas) { return latido_.sobra(causas); });
    // The window goes with its model.
    connect(&modelo_, &QObject::destroyed, this, &QObject::deleteLater);
    aplicacion_ = new SigueALaAplicacion(this, [this] { return modelo_.tarjetaSuelta(); });
    rehacer();
}

void VentanaDeTarjeta::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    // The card's own corners: no square window behind them.
    redondearVentana(*this, 11);
}

void VentanaDeTarjeta::seguirALaAplicacion(Qt::ApplicationState estado)
{
    aplicacion_->alCambiar(estado);
}

VentanaDeTarjeta* VentanaDeTarjeta::actual()
{
    return unica();
}

void VentanaDeTarjeta::sacar(EstudioFacade& modelo, QPoint arriba)
{
    if (unica() && suModelo() != &modelo)
        delete unica();
    if (!unica()) {
        unica() = new VentanaDeTarjeta(modelo);
        suModelo() = &modelo;
    }
    modelo.ponerTarjetaSuelta(true);
    unica()->aplicacion_->olvidar();
    unica()->programador_->ahora();
    unica()->move(arriba);
    unica()->show();
}

void VentanaDeTarjeta::anclar(EstudioFacade& modelo)
{
    modelo.ponerTarjetaSuelta(false);
    if (unica() && suModelo() == &modelo)
        unica()->hide();
}

void VentanaDeTarjeta::mover(QPoint arriba)
{
    if (unica())
        unica()->move(arriba);
}

void VentanaDeTarjeta::arrastrar(EstudioFacade& modelo, QPointF inicio, QPointF pantalla, bool fin)
{
    if (fin) {
        modelo.ponerArrastrandoTarjeta(false);
        return;
    }
    // The pointer keeps its offset inside the card.
    const QPoint arriba = (pantalla - inicio).toPoint();
    if (modelo.arrastrandoTarjeta()) {
        mover(arriba);
        return;
    }
    modelo.ponerArrastrandoTarjeta(true);
    sacar(modelo, arriba);
}

void VentanaDeTarjeta::rehacer()
{
    if (programador_)
        programador_->hecho();
    latido_.rehecho();
    const QString pestanaEnfocada = CascaronDeTarjeta::pestanaEnfocada(tarjeta_);
    if (tarjeta_) {
        tarjeta_->hide();
        tarjeta_->deleteLater();
    }
    tarjeta_ = TarjetaDeEleccion::crear(modelo_, std::nullopt, 640, true, this);
    if (!tarjeta_)
        tarjeta_ = TarjetasPro::tarjeta(modelo_, 640, true, this);
    if (!tarjeta_) {
        CascaronDeTarjeta::Datos datos;
        datos.titulo = QStringLiteral("Nada elegido");
        datos.subtitulo = QStringLiteral("Elige algo en el plano o en el árbol");
        datos.altoMaximo = 520;
        datos.suelta = true;
        auto* nota = new Nota(QStringLiteral("Aquí sale la tarjeta de lo que elijas. Con el alfiler, o doble clic arriba, "
                                             "regresa a la ventana."));
        nota->setContentsMargins(13, 10, 13, 10);
        tarjeta_ = new CascaronDeTarjeta(datos, nota, nullptr, this);
        tarjeta_->alCerrar = [this] { anclar(modelo_); };
        tarjeta_->alAnclar = [this] { anclar(modelo_); };
    }
    layout()->addWidget(tarjeta_);
    // The window starts on the card's first control, not on the close circle of its bar.
    // The old card's focus went as it was hidden: to the window itself, or to no one.
    QWidget* foco = focusWidget();
    if (QWidget* primero = Foco::primeroParaTrabajar(tarjeta_);
        primero && (!foco || !tarjeta_->isAncestorOf(foco) || Foco::esCierre(foco)))
        primero->setFocus(Qt::OtherFocusReason);
    tarjeta_->enfocarPestana(pestanaEnfocada);
    // Named by the card it holds, for a screen reader that names a window by its title.
    const QStringList lecturas = Accesible::lecturas(tarjeta_->barra());
    setWindowTitle((lecturas.isEmpty() ? QString() : lecturas.front() + QStringLiteral(" — ")) + QStringLiteral("Quilvano"));
    // The top edge stays; the window follows the card's height at its bottom.
    const QPoint arriba = pos();
    tarjeta_->adjustSize();
    setFixedSize(int(Tarjetas::ancho), std::max(tarjeta_->sizeHint().height(), 1));
    move(arriba);
}
