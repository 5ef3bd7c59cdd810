/*
 * Builds a close button, a round button that clears a search field, and a form caption with an
 * optional asterisk. Both buttons get their press handling from `Pulsable` and only add size,
 * names and painting, plus a round hit area for the clearing one. That one can be tied to a line
 * edit in both directions: the field's text decides whether it shows, and its press empties the
 * field.
 */
#include "SistemaDeDiseno/Componentes/CierreYRotuloDeCampo.h"

#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "SistemaDeDiseno/Componentes/TextoPlano.h"
#include "SistemaDeDiseno/Componentes/VIcono.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

BotonDeCierre::BotonDeCierre(double lado, double caja, QWidget* padre) : Pulsable(padre), lado_(lado), caja_(caja)
{
    setFixedSize(int(std::ceil(caja_)), int(std::ceil(caja_)));
    TextoPlano::ponerAyuda(*this, Dibujo::t(QStringLiteral("Cerrar")));
    setAccessibleName(Dibujo::t(QStringLiteral("Cerrar")));
}

QSize BotonDeCierre::sizeHint() const
{
    return {int(std::ceil(caja_)), int(std::ceil(caja_))};
}

void BotonDeCierre::pintar(QPainter& pintor)
{
    if (encima())
        Dibujo::caja(pintor, QRectF(rect()), 6, Fichas::control2().actual());
    // Centres the glyph: with a box of 22 and a glyph of 10, its corner falls at 11 - 5 = 6 on
    // both axes.
    const QPointF esquina = QRectF(rect()).center() - QPointF(lado_ / 2, lado_ / 2);
    pintarIcono(pintor, QStringLiteral("x"), esquina, lado_, (encima() ? Fichas::texto() : Fichas::texto3()).actual());
}

BorrarBusqueda::BorrarBusqueda(double lado, QWidget* padre) : Pulsable(padre), lado_(lado)
{
    const int lado6 = int(std::ceil(lado_ + 6));
    setFixedSize(lado6, lado6);
    // Undoes the hand cursor that the `Pulsable` constructor sets.
    cursorDeMano(false);
    // Focus comes by Tab but not by click, so pressing the button leaves the typing focus where it
    // was.
    setFocusPolicy(Qt::TabFocus);
    TextoPlano::ponerAyuda(*this, Dibujo::t(QStringLiteral("Borrar la búsqueda")));
    setAccessibleName(Dibujo::t(QStringLiteral("Borrar la búsqueda")));
    setVisible(false);
    connect(this, &Pulsable::pulsado, this, [this] {
        // The signal goes first and the button then hides itself, so it also disappears when no
        // followed field reports an empty text back.
        Q_EMIT borrar();
        setTexto({});
    });
}

void BorrarBusqueda::seguir(QLineEdit* campo)
{
    // `textChanged` reports later changes only, so the text already present is applied here.
    // Earlier connections stay: a second call adds a field instead of replacing the first.
    setTexto(campo->text());
    connect(campo, &QLineEdit::textChanged, this, &BorrarBusqueda::setTexto);
    connect(this, &BorrarBusqueda::borrar, campo, &QLineEdit::clear);
}

void BorrarBusqueda::setTexto(const QString& texto)
{
    setVisible(!texto.isEmpty());
}

QSize BorrarBusqueda::sizeHint() const
{
    const int l = int(std::ceil(lado_ + 6));
    return {l, l};
}

bool BorrarBusqueda::enElDisco(QPointF punto) const
{
    // Compares squared distances, which needs no root. With `lado_` 10 the radius is 8: the point
    // (8, 1) gives 49, within 64, but the corner (0, 0) gives 128 and is outside.
    const QPointF d = punto - QRectF(rect()).center();
    const double r = (lado_ + 6) / 2;
    return d.x() * d.x() + d.y() * d.y() <= r * r;
}

void BorrarBusqueda::mousePressEvent(QMouseEvent* evento)
{
    // Only the disc is the button; its square's corners are not.
    if (!enElDisco(evento->position())) {
        // Ignoring the event passes it to the parent widget, and no press begins here.
        evento->ignore();
        return;
    }
    Pulsable::mousePressEvent(evento);
}

void BorrarBusqueda::pintar(QPainter& pintor)
{
    const QRectF disco = QRectF(rect()).adjusted(0, 0, 0, 0);
    pintor.setPen(Qt::NoPen);
    pintor.setBrush(Fichas::control2().actual());
    pintor.drawEllipse(disco);
    const double glifo = lado_ - 2;
    pintarIcono(pintor, QStringLiteral("x"), disco.center() - QPointF(glifo / 2, glifo / 2), glifo,
                Fichas::texto2().actual());
}

RotuloDeCampo::RotuloDeCampo(const QString& texto, bool obligatorio, QWidget* padre)
    : QWidget(padre), texto_(new Texto(texto, 12.5, QFont::Medium)),
      asterisco_(new Texto(QStringLiteral("*"), 12.5, QFont::DemiBold))
{
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(3);
    // Same size on both sides, aligned to the top: the baselines meet.
    fila->addWidget(texto_, 0, Qt::AlignTop);
    fila->addWidget(asterisco_, 0, Qt::AlignTop);
    fila->addStretch(1);
    asterisco_->setColor(Fichas::rojo());
    asterisco_->setAccessibleName(Dibujo::t(QStringLiteral("obligatorio")));
    // Must come after the layout has adopted the asterisk: showing it while it had no parent would
    // open it as a separate window.
    setObligatorio(obligatorio);
}

void RotuloDeCampo::setTexto(const QString& texto)
{
    texto_->setTexto(texto);
}

void RotuloDeCampo::setObligatorio(bool obligatorio)
{
    asterisco_->setVisible(obligatorio);
}

bool RotuloDeCampo::obligatorio() const
{
    // `isHidden` reads the asterisk's own flag, whereas `isVisible` would be false as long as the
    // form itself is not on screen.
    return !asterisco_->isHidden();
}
