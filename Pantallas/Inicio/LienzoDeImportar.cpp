/*
 * Shows the plan image turned by the model's rotation and lets the mouse place two markers on it.
 * The model holds the path, rotation, markers and distance; the widget keeps only the decoded
 * image and the gesture in progress. A gesture goes through mover() and fraccion() into the model,
 * whose signals bring the repaint. Painting and hit testing both go through haciaElLienzo(), so a
 * marker is grabbed where it is drawn.
 */
#include "Pantallas/Inicio/LienzoDeImportar.h"

#include "SistemaDeDiseno/Componentes/Componente.h"

#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Negocio/Inicio/InicioFacade.h"
#include "Pantallas/Inicio/ImagenDelPlano.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

constexpr double radioDelMarcador = 6.5;
constexpr double umbralDeArrastre = 10;
const QColor fondoDelLienzo(233, 230, 223);
// The empty note, in the warm grey of the sheet, dark enough to read on it.
const QColor textoVacio(0x69, 0x65, 0x5D);

// QTransform applies the last call first: the centre moves to the origin, the turn happens there,
// and the centre moves back.
QTransform giroAlrededor(QPointF centro, double grados)
{
    QTransform t;
    t.translate(centro.x(), centro.y());
    t.rotate(grados);
    t.translate(-centro.x(), -centro.y());
    return t;
}

// Where the image lies unrotated: fitted whole, aspect kept, centred.
QRectF encaje(QSizeF imagen, QSizeF lienzo)
{
    // The smaller ratio makes both sides fit. An image of 2000 x 1000 on 374 x 300 takes 0.187,
    // giving 374 x 187 with 56.5 free above and below.
    const double escala = std::min(lienzo.width() / imagen.width(), lienzo.height() / imagen.height());
    const QSizeF tamano = imagen * escala;
    return {QPointF((lienzo.width() - tamano.width()) / 2, (lienzo.height() - tamano.height()) / 2), tamano};
}

} // namespace

LienzoDeImportar::LienzoDeImportar(InicioFacade& modelo, QWidget* padre) : QWidget(padre), modelo(modelo)
{
    setFixedSize(374, 300);
    for (auto senal : {&InicioFacade::imagenDelPlanoCambio, &InicioFacade::giroCambio, &InicioFacade::puntosCambio,
                       &InicioFacade::metrosEntrePuntosCambio})
        connect(&modelo, senal, this, qOverload<>(&QWidget::update));
}

const QImage* LienzoDeImportar::imagen() const
{
    const auto& ruta = modelo.imagenDelPlano();
    // The path is noted before reading, so a file that fails is not tried again at every paint.
    // The pointer returned below is into this cache and holds until the path changes.
    if (ruta != rutaLeida_) {
        rutaLeida_ = ruta;
        imagen_.reset();
        if (ruta)
            imagen_ = ImagenDelPlano::leer(*ruta, QSize(2000, 2000));
    }
    return imagen_ && !imagen_->isNull() && imagen_->width() > 0 && imagen_->height() > 0 ? &*imagen_ : nullptr;
}

std::optional<QTransform> LienzoDeImportar::haciaElLienzo() const
{
    const QImage* img = imagen();
    if (!img)
        return std::nullopt;
    const QRectF caja = encaje(img->size(), size());
    // Maps the unit square to the fitted box, then turns it about the canvas centre. The order
    // matters: turning before the scaling would skew the image. With a 2000 x 1000 image, (0.5,
    // 0.5) lands on (187, 150), the centre, at any rotation.
    QTransform t;
    t.scale(caja.width(), caja.height());
    t *= QTransform::fromTranslate(caja.x(), caja.y());
    t *= giroAlrededor(QRectF(rect()).center(), modelo.giro());
    return t;
}

std::optional<QPointF> LienzoDeImportar::enElLienzo(const Punto& punto) const
{
    const auto t = haciaElLienzo();
    if (!t)
        return std::nullopt;
    return t->map(QPointF(punto.x, punto.y));
}

std::optional<Punto> LienzoDeImportar::fraccion(QPointF enLienzo) const
{
    // Without an image there is no transform, invertible stays false and the caller gets nothing.
    const auto t = haciaElLienzo();
    bool invertible = false;
    const QTransform inversa = t ? t->inverted(&invertible) : QTransform();
    if (!invertible)
        return std::nullopt;
    // The pointer is first held to the canvas, as a drag can leave the widget. The fractions are
    // then held to 0 to 1, because the canvas also has room around the image.
    const QPointF lugar(std::clamp(enLienzo.x(), 0.0, double(width())), std::clamp(enLienzo.y(), 0.0, double(height())));
    const QPointF f = inversa.map(lugar);
    return Punto{std::clamp(f.x(), 0.0, 1.0), std::clamp(f.y(), 0.0, 1.0)};
}

void LienzoDeImportar::mover(Marcador marcador, QPointF enLienzo)
{
    const auto punto = fraccion(enLienzo);
    if (!punto)
        return;
    if (marcador == Marcador::a)
        modelo.ponerPuntoA(*punto);
    else
        modelo.ponerPuntoB(*punto);
}

void LienzoDeImportar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath borde;
    borde.addRoundedRect(QRectF(rect()), 7, 7);
    p.setClipPath(borde);
    p.fillPath(borde, fondoDelLienzo);

    const QImage* img = imagen();
    if (!img) {
        p.setPen(textoVacio);
        p.setFont(Dibujo::fuente(12));
        p.drawText(rect(), Qt::AlignCenter, Idioma::traducir(QStringLiteral("Elige un archivo")));
        return;
    }
    p.save();
    // Only the image is painted under the turned transform. Line, label and discs are drawn after
    // the restore from points already turned, so the label stays upright.
    p.setTransform(giroAlrededor(QRectF(rect()).center(), modelo.giro()));
    p.drawImage(encaje(img->size(), size()), *img);
    p.restore();

    const QColor acento = Fichas::rgb(Fichas::primario().base());
    // Dereferencing is sound here because the return above has ruled out having no image.
    const QPointF a = *enElLienzo(modelo.puntoA());
    const QPointF b = *enElLienzo(modelo.puntoB());
    p.setPen(QPen(acento, 1.5, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(a, b);

    QFont letra = Dibujo::fuente(11, QFont::DemiBold);
    letra.setStyleHint(QFont::Monospace);
    p.setFont(letra);
    const QString texto = Formato::m(modelo.metrosEntrePuntos(), 2);
    const QSizeF tamano(p.fontMetrics().horizontalAdvance(texto) + 14, p.fontMetrics().height() + 4);
    // The label is centred 17 below the middle of the line, in canvas terms, whatever the line's
    // slope.
    const QPointF centro = (a + b) / 2 + QPointF(0, 17);
    const QRectF etiqueta(centro - QPointF(tamano.width() / 2, tamano.height() / 2), tamano);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(Fichas::rellenoDeAcento()));
    p.drawRoundedRect(etiqueta, 3, 3);
    p.setPen(Qt::white);
    p.drawText(etiqueta, Qt::AlignCenter, texto);

    for (const QPointF& c : {a, b}) {
        // The 13 is twice radioDelMarcador, the radius the hit test uses; change them together.
        const QRectF disco(c - QPointF(radioDelMarcador, radioDelMarcador), QSizeF(13, 13));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(disco);
        p.setPen(QPen(acento, 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(disco.adjusted(1, 1, -1, -1));
    }
}

void LienzoDeImportar::mousePressEvent(QMouseEvent* evento)
{
    // Clears the last gesture before any early return, so a press with another button or without
    // an image leaves nothing half started.
    agarrado_.reset();
    arrastrando_ = false;
    presionSobreLaImagen_ = false;
    if (evento->button() != Qt::LeftButton || !imagen())
        return;
    inicio_ = evento->position();
    const auto sobre = [&](const Punto& punto) {
        const QPointF d = *enElLienzo(punto) - inicio_;
        return std::hypot(d.x(), d.y()) <= radioDelMarcador;
    };
    // B is drawn above A, so it takes a press where they overlap.
    if (sobre(modelo.puntoB()))
        agarrado_ = Marcador::b;
    else if (sobre(modelo.puntoA()))
        agarrado_ = Marcador::a;
    else
        presionSobreLaImagen_ = true;
}

void LienzoDeImportar::mouseMoveEvent(QMouseEvent* evento)
{
    if (!agarrado_)
        return;
    const QPointF d = evento->position() - inicio_;
    // The threshold counts only until the drag begins; after that the marker follows even back
    // within 10 of the press.
    if (!arrastrando_ && std::hypot(d.x(), d.y()) < umbralDeArrastre)
        return;
    arrastrando_ = true;
    mover(*agarrado_, evento->position());
}

void LienzoDeImportar::mouseReleaseEvent(QMouseEvent* evento)
{
    // A press on the image that ends 10 or more away places nothing. Only a click passes the turn
    // to the other marker; dragging one leaves siguiente_ as it was.
    if (presionSobreLaImagen_ && evento->button() == Qt::LeftButton) {
        const QPointF d = evento->position() - inicio_;
        if (std::hypot(d.x(), d.y()) < umbralDeArrastre) {
            mover(siguiente_, evento->position());
            siguiente_ = siguiente_ == Marcador::a ? Marcador::b : Marcador::a;
        }
    }
    agarrado_.reset();
    arrastrando_ = false;
    presionSobreLaImagen_ = false;
}
