/*
 * Lays out and paints a card of icon, title and wrapped text, with its buttons as child widgets
 * below. medidas works out the whole layout from the fonts, the translated strings and the
 * buttons' size hints; sizeHint, resizeEvent and paintEvent each call it afresh, so they agree
 * without stored geometry. Content is centred across the widget but starts at its top edge.
 */
#include "Pantallas/Plano/Vacio.h"

#include "Dominio/Comun/Idioma.h"
#include "Pantallas/Plano/Capas.h"
#include "SistemaDeDiseno/Apariencia.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Fichas.h"
#include "SistemaDeDiseno/Componentes/VIcono.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace {

constexpr double entre = 6, anchoMaximo = 320, sobreLosBotones = 12, entreBotones = 8;

QFont letraDelTitulo()
{
    return Capas::letra(13, QFont::DemiBold);
}

QFont letraDelTexto()
{
    return Capas::letra(11.5);
}

Boton* boton(const Vacio::Accion& accion, Boton::Estilo estilo, QWidget* padre)
{
    auto* b = new Boton(Idioma::traducir(accion.titulo), estilo, Boton::Talla::m, padre);
    // The callback is copied into the connection, since accion is only a reference and the button
    // outlives it. An empty one is skipped, because calling an empty std::function throws.
    QObject::connect(b, &Boton::pulsado, padre, [hacer = accion.hacer] {
        if (hacer)
            hacer();
    });
    return b;
}

} // namespace

Vacio::Vacio(QString titulo, QString texto, std::optional<QString> icono, std::optional<Accion> accion,
             std::optional<Accion> otra, QWidget* padre)
    : QWidget(padre), titulo_(std::move(titulo)), texto_(std::move(texto)), icono_(std::move(icono))
{
    if (accion)
        principal_ = boton(*accion, Boton::Estilo::acento, this);
    if (otra)
        secundario_ = boton(*otra, Boton::Estilo::linea, this);
    connect(&Apariencia::compartida(), &Apariencia::aspectoCambiado, this, qOverload<>(&QWidget::update));
}

Vacio::Medidas Vacio::medidas() const
{
    Medidas m;
    const QFontMetricsF titulo(letraDelTitulo()), texto(letraDelTexto());
    const QString t = Idioma::traducir(titulo_), x = Idioma::traducir(texto_);
    // The extra point keeps a text that just fits from wrapping through rounding.
    const double anchoDelTexto = std::min(anchoMaximo, texto.horizontalAdvance(x) + 1);
    double botones = 0;
    // The gap is added from the second button on: widths of 80 and 100 make 80 + 8 + 100 = 188.
    for (Boton* b : {secundario_, principal_})
        if (b)
            botones += b->sizeHint().width() + (botones > 0 ? entreBotones : 0);
    m.ancho = std::max({titulo.horizontalAdvance(t) + 1, anchoDelTexto, botones});
    double y = 0;
    if (icono_) {
        m.icono = QRectF((m.ancho - 40) / 2, 0, 40, 40);
        // Two gaps follow the icon, so the title starts at 40 + 6 + 6 = 52.
        y += 40 + entre + entre;
    }
    m.titulo = QRectF(0, y, m.ancho, titulo.height());
    y += titulo.height() + entre;
    // The height of 1e6 leaves the wrapping unbounded; only the resulting height is used.
    const QRectF envuelto = texto.boundingRect(QRectF(0, 0, anchoDelTexto, 1e6), Qt::AlignHCenter | Qt::TextWordWrap, x);
    m.texto = QRectF((m.ancho - anchoDelTexto) / 2, y, anchoDelTexto, envuelto.height());
    y += envuelto.height();
    if (principal_ || secundario_) {
        y += sobreLosBotones;
        m.botones = y;
        y += std::max(principal_ ? principal_->sizeHint().height() : 0, secundario_ ? secundario_->sizeHint().height() : 0);
    }
    m.alto = y;
    return m;
}

QSize Vacio::sizeHint() const
{
    const Medidas m = medidas();
    return QSize(int(std::ceil(m.ancho)), int(std::ceil(m.alto)));
}

void Vacio::resizeEvent(QResizeEvent*)
{
    const Medidas m = medidas();
    double ancho = 0;
    for (Boton* b : {secundario_, principal_})
        if (b)
            ancho += b->sizeHint().width() + (ancho > 0 ? entreBotones : 0);
    // The row is centred in the real width, as paintEvent does with the text, so both share one
    // axis when the widget is wider than the card.
    double x = (width() - ancho) / 2;
    for (Boton* b : {secundario_, principal_})
        if (b) {
            b->setGeometry(int(x), int(m.botones), b->sizeHint().width(), b->sizeHint().height());
            x += b->sizeHint().width() + entreBotones;
        }
}

void Vacio::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Medidas m = medidas();
    const double dx = (width() - m.ancho) / 2;
    p.translate(dx, 0);
    if (icono_) {
        Dibujo::caja(p, m.icono, 10, Fichas::control(), QColor(Fichas::filete()));
        // Half of the 18 passed as size is taken from the centre, which puts the icon in the
        // middle of its 40-point box.
        pintarIcono(p, *icono_, m.icono.center() - QPointF(9, 9), 18, Fichas::texto3());
    }
    p.setFont(letraDelTitulo());
    p.setPen(QColor(Fichas::texto2()));
    p.drawText(m.titulo, Qt::AlignHCenter | Qt::AlignTop, Idioma::traducir(titulo_));
    p.setFont(letraDelTexto());
    p.setPen(QColor(Fichas::texto3()));
    // Same font, width and word wrap as in medidas, so the lines break where they were measured.
    p.drawText(m.texto, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, Idioma::traducir(texto_));
}
