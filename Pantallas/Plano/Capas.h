#pragma once
// The layers of the room plan, each a small function that paints one thing from the
// study model's current values. `Plano` calls them in its drawing order; a layer whose
// inputs are missing paints nothing. Sizes are points and do not follow the zoom.

#include "Dominio/Acustica/Reflexiones.h"
#include "Pantallas/Plano/Blanco.h"
#include "Pantallas/Plano/Rotulos.h"
#include "SistemaDeDiseno/Componentes/Componente.h"
#include "SistemaDeDiseno/Transformacion.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QPen>
#include <QSizeF>
#include <QString>

#include <optional>
#include <vector>

class EstudioFacade;
class QPainter;
struct EstadoDePosicion;
struct PlanDeMedicion;
struct Proyecto;

// What every layer of one frame reads besides the painter.
struct Escena {
    const EstudioFacade& modelo;
    const Proyecto* proyecto = nullptr;  // none without an open project
    const Recinto* recinto = nullptr;
    Transformacion t;
    QSizeF lienzo;
    std::optional<Blanco::Encima> encima;
    bool mayus = false;
    const QImage* fondo = nullptr;  // the decoded background plan, when there is one
    const QImage* presion = nullptr;  // the mode pressure cells for this frame, when cached
    QSizeF libre;  // the part of the canvas, from its top-left corner, a docked card leaves uncovered
    Rotulos& rotulos;  // the labels placed so far in this frame
};

namespace Capas {

using Dibujo::acento;
// Butt caps, miter joins (limit 10); `guiones` in points, as on and off lengths.
QPen pluma(const QColor& color, double ancho, const QVector<qreal>& guiones = {},
           Qt::PenCapStyle remate = Qt::FlatCap);
// The screen text style; a point is a device-independent pixel.
QFont letra(double puntos, QFont::Weight peso = QFont::Normal);
// Text centred on a point.
void texto(QPainter& p, QPointF centro, const QString& texto, const QFont& letra, const QColor& color);
// The box `texto` fills around that centre.
QRectF cajaDeTexto(QPointF centro, const QString& texto, const QFont& letra);
// A 16-pt label chip hanging 8 pt above the anchor, its text on the anchor.
void chip(QPainter& p, QPointF ancla, const QString& texto, const QFont& letra, const QColor& color);
// The chip's box for the same text and letter (the chips' own 10.5 pt unless told).
QRectF cajaDeChip(QPointF ancla, const QString& texto, const QFont& letra = Capas::letra(10.5));
QPainterPath piso(const Recinto& recinto, const Transformacion& t);
// One dimension line between two screen points, its figure in a gap at the middle (a line
// too short for one runs whole under it); nothing when they are 2 pt apart or less.
void cota(QPainter& p, QPointF a, QPointF b, const QString& texto, std::optional<QColor> tono,
          std::optional<QColor> linea = std::nullopt);
// The upright box that holds that line's label; empty when the line is not drawn.
QRectF cajaDeCota(QPointF a, QPointF b, const QString& texto);

// The metric grid (quarter metres, then metres) as an image of that many pixels.
QImage imagenDeRejilla(QSize pixeles, double dpr, const Transformacion& t, QColor fina, QColor metro);
// The same lines written straight into `imagen` (premultiplied, its pixels the canvas's at its
// own ratio), over whatever it holds.
void rejillaEn(QImage& imagen, const Transformacion& t, QColor fina, QColor metro);

// Whether a layer reads the pointer in the model's state: the trace's rubber band, the
// ghost of an opening or a piece, the dimension line in progress, the pen's mark on a wall.
// Every layer that reads `cursor()` is named here; the plan redraws its layers as the
// pointer moves only then.
bool siguenAlCursor(const EstudioFacade& modelo);

// Drawing order (see Plano::paintEvent).
void pintarRejilla(QPainter& p, const Escena& e);
void pintarFondo(QPainter& p, const Escena& e);
void pintarRecinto(QPainter& p, const Escena& e);
void pintarTrazo(QPainter& p, const Escena& e);
void pintarFantasma(QPainter& p, const Escena& e);

// The room's own layers, called by pintarRecinto in its fixed order.
void pintarMuros(QPainter& p, const Transformacion& t, const Recinto& recinto);
void pintarResaltes(QPainter& p, const Escena& e, const QPainterPath& piso);
// The plan mode whose pressure the analysis view shows, by its orders along the length
// and the width; none when the room has no plan mode under 80 Hz.
struct ModoEnPlano {
    int i = 0, j = 0;
    bool operator==(const ModoEnPlano&) const = default;
};
std::optional<ModoEnPlano> modoEnPlano(const Escena& e);
// That mode's pressure as cells over the floor, an image of that many pixels: thousands of
// cells in a large room, so the plan keeps it until the room, mode, transform or colour change.
QImage imagenDePresion(QSize pixeles, double dpr, const Transformacion& t, const Recinto& recinto, ModoEnPlano modo,
                       QColor rojo);
void pintarPresion(QPainter& p, const Escena& e, const QPainterPath& piso);
void pintarCobertura(QPainter& p, const Escena& e);
void pintarPiezas(QPainter& p, const Escena& e);
void pintarAberturas(QPainter& p, const Escena& e, double g);
void pintarAberturaElegida(QPainter& p, const Escena& e);
void pintarCotas(QPainter& p, const Escena& e);
void pintarCotasMias(QPainter& p, const Escena& e);
// How far outside its wall (in points) a user's dimension line runs, given how far the
// room's overall line runs outside that wall (infinite when there is none there): past
// the overall line when the two would come closer than their labels allow.
double holguraDeCota(double muroAlTotal);
void pintarCotaEnCurso(QPainter& p, const Escena& e);
void pintarReflexiones(QPainter& p, const Escena& e);
// The wall bounces the plan marks of one loudspeaker's reflections: of those that strike a
// point, the two earliest, each only when it lies within 5 cm of the outline; one dropped
// is not replaced by a later one.
std::vector<Punto> rebotesMarcados(std::vector<Acustica::Reflexion> reflexiones, const Recinto& r);
void pintarRecorrido(QPainter& p, const Escena& e);
bool guiasDeBocinas(const EstudioFacade& modelo);
void pintarGuiasDeBocinas(QPainter& p, const Escena& e);
void pintarBocinas(QPainter& p, const Escena& e);
void pintarPlan(QPainter& p, const Escena& e, const PlanDeMedicion& plan, const QPainterPath& piso);
// A selected position where the plan is not shown (the room and analysis views): the card
// that tells of it points at it.
void pintarPosicionElegida(QPainter& p, const Escena& e);
void pintarAnillo(QPainter& p, const EstadoDePosicion& estado, QPointF c);
void pintarContornos(QPainter& p, const Escena& e);
void pintarTiradores(QPainter& p, const Escena& e);

} // namespace Capas
