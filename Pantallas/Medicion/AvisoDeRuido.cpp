#include "Pantallas/Medicion/AvisoDeRuido.h"

#include "Negocio/Ajustes/Ajustes.h"
#include "Nucleo/Audio/Tomador.h"
#include "Pantallas/Graficas/Ejes.h"
#include "Pantallas/Graficas/Grafica.h"
#include "Pantallas/Medicion/Tomas.h"
#include "SistemaDeDiseno/Apariencia.h"
#include "SistemaDeDiseno/EqIcono.h"
#include "SistemaDeDiseno/Componentes/Componente.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

double requerido()
{
    return Ajustes::compartidos().d().exigencia.margenT20;
}

} // namespace

AvisoDeRuido::AvisoDeRuido(EstudioFacade& modelo, QWidget* padre)
    : QWidget(padre), modelo_(modelo), seguir_(new BotonDeAcento(this)), subir_(new BotonDeAcento(this)),
      repetir_(new BotonDeAcento(this))
{
    seguir_->setText(Idioma::traducir(QStringLiteral("Medir de todas formas")));
    repetir_->setText(Idioma::traducir(QStringLiteral("Apagar el clima y repetir")));
    connect(seguir_, &QAbstractButton::clicked, this, [this] { modelo_.seguirConLaToma(); });
    connect(subir_, &QAbstractButton::clicked, this, [this] {
        Tomador& t = modelo_.tomador();
        t.setNivelDelBarrido(std::min(t.nivelDelBarrido() + 6, 0.0));
        modelo_.seguirConLaToma();
    });
    connect(repetir_, &QAbstractButton::clicked, this, [this] {
        modelo_.ponerPantallaDeToma(std::nullopt);
        modelo_.empezarRuido(RuidoDeFondo::Condicion::sinClima);
    });
    for (auto senal : {&EstudioFacade::abiertosCambio, &EstudioFacade::activoIDCambio, &EstudioFacade::pantallaDeTomaCambio})
        connect(&modelo, senal, this, &AvisoDeRuido::refrescar);
    connect(&modelo.tomador(), &Tomador::nivelDelBarridoCambio, this, &AvisoDeRuido::refrescar);
    connect(&Apariencia::compartida(), &Apariencia::aspectoCambiado, this, &AvisoDeRuido::refrescar);
    refrescar();
}

std::vector<double> AvisoDeRuido::margenes() const
{
    const Proyecto* p = modelo_.proyecto();
    std::vector<double> m;
    if (!p || p->ruidos.empty())
        return m;
    const double S = Ajustes::compartidos().d().nivelDelBarrido, L = modelo_.tomador().nivelDelBarrido();
    for (size_t i = 0; i < p->ruidos.back().dB.size() && i < 8; ++i)
        m.push_back(S + L + 3 - p->ruidos.back().dB[i]);
    return m;
}

std::vector<int> AvisoDeRuido::cortas() const
{
    std::vector<int> c;
    const auto m = margenes();
    for (size_t i = 0; i < m.size(); ++i)
        if (m[i] < requerido())
            c.push_back(int(i));
    return c;
}

QString AvisoDeRuido::titulo() const
{
    return Idioma::traducir(cortas().empty() ? QStringLiteral("El ruido deja medir")
                                             : QStringLiteral("Hay demasiado ruido para medir"));
}

QString AvisoDeRuido::subtitulo() const
{
    const auto c = cortas();
    if (c.empty())
        return Idioma::formato(QStringLiteral("Todas las bandas llegan a los %lld dB de margen que pide la norma."),
                               {qint64(requerido())});
    return Idioma::formato(QStringLiteral("A %@ no se llega a los %lld dB de margen que pide la norma."),
                           {listaDeBandas(c), qint64(requerido())});
}

qint64 AvisoDeRuido::subida() const
{
    return qint64(std::round(std::min(-modelo_.tomador().nivelDelBarrido(), 6.0)));
}

void AvisoDeRuido::refrescar()
{
    subir_->setText(Idioma::formato(QStringLiteral("Subir el nivel %lld dB"), {subida()}));
    subir_->setEnabled(modelo_.tomador().nivelDelBarrido() < 0);
    int derecha = width() - 18;
    for (QAbstractButton* b : {repetir_, subir_, seguir_}) {
        const int ancho = b->sizeHint().width();
        b->setGeometry(derecha - ancho, height() - 44, ancho, 28);
        derecha -= ancho + 8;
    }
    update();
}

void AvisoDeRuido::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 11, 11);
    p.fillPath(card, Fichas::panel().actual());
    p.setPen(QPen(Fichas::filete2().actual(), 1));
    p.drawPath(card);
    EqIcono{Icono::info, 16}.dibujar(p, {18, 18}, cortas().empty() ? Fichas::verde().actual() : Fichas::ambar().actual());
    TextoDeGrafica::dibujar(p, titulo(), {44, 26}, Dibujo::fuente(14, QFont::DemiBold), Fichas::texto(),
                            TextoDeGrafica::Ancla::inicio);
    p.setFont(Dibujo::fuente(11.5));
    p.setPen(Fichas::texto2().actual());
    p.drawText(QRectF(44, 38, width() - 62, 34), Qt::TextWordWrap, subtitulo());
    p.fillRect(QRectF(0, 76, width(), 1), Fichas::filete().actual());
    const Proyecto* pr = modelo_.proyecto();
    const qint64 nc = pr && !pr->ruidos.empty() ? pr->ruidos.back().nc : 0;
    TextoDeGrafica::dibujar(p, Idioma::formato(QStringLiteral("Margen sobre el ruido, por banda · medido ahora mismo · NC-%lld"), {nc}).toUpper(),
                            {18, 94}, Dibujo::fuente(9.5, QFont::DemiBold), Fichas::texto3(), TextoDeGrafica::Ancla::inicio);
    std::vector<Decaimiento::Banda> bandas;
    for (double m : margenes()) {
        Decaimiento::Banda b;
        b.margen = m;
        b.valida = true;
        bandas.push_back(b);
    }
    pintarMargenes(p, QRectF(18, 108, width() - 36, 8 * 25), bandas, requerido());
    p.fillRect(QRectF(0, height() - 56, width(), 1), Fichas::filete().actual());
}
