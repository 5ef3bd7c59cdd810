#pragma once
// The chart kit: value-to-point mapping of a plot rectangle with its grid lines, tick
// labels and unit captions, the frequency-zone shading behind band charts, and the tick
// label of a frequency. Each chart passes its own plot rectangle; nothing is clipped.

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QPainter;

struct Ejes {
    QRectF marco;
    std::function<double(double)> x;
    std::function<double(double)> y;

    // y0 on the bottom edge, y1 on the top; nothing clamped.
    static Ejes lineal(const QRectF& marco, double x0, double x1, double y0, double y1);
    // Logarithmic frequency across, linear level up; 0 < f0 < f1.
    static Ejes log(const QRectF& marco, double f0, double f1, double db0, double db1);

    // A line at every value; a label only at those `conRotulo` keeps for this plot's height.
    void rejillaY(QPainter& p, const std::vector<double>& valores, const std::function<QString(double)>& rotulo) const;
    void rejillaX(QPainter& p, const std::vector<double>& valores, const std::function<QString(double)>& rotulo) const;
    void unidades(QPainter& p, const QString& x, const QString& y) const;

    // Least distance, in points, between the centres of two vertical-axis labels: their ink
    // height and a gap a reader sees as one.
    static double separacionDeRotulos();
    // Of the values of an evenly stepped grid, those that keep `separacion` points between
    // labels at `puntosPorUnidad`: the multiples of the step times 1, 2, 5, 10, 20, 50 … of
    // the first that does, as the report's charts step theirs; a plot too short for two
    // labels keeps one.
    static std::vector<double> conRotulo(const std::vector<double>& valores, double puntosPorUnidad, double separacion);
};

// Tick label of a frequency: whole hertz below 1 kHz, whole kilohertz and "k" above.
QString formatoHz(double hz);

namespace ZonasDeFrecuencia {

struct Zona {
    QString nombre;
    double x0 = 0;
    double x1 = 0;
    bool operator==(const Zona&) const = default;
};

// "graves" below 250 Hz, "medios" below 4 kHz, "agudos" from there up.
QString zona(double centro);
QColor color(const QString& zona);
// Neighbouring bands of one zone merge; only the preceding zone is extended.
std::vector<Zona> zonas(const std::vector<double>& centros, const std::function<std::pair<double, double>(int)>& celda);
void dibujarPorBanda(QPainter& p, const QRectF& marco, const std::vector<double>& centros,
                     const std::function<std::pair<double, double>(int)>& celda);
// One zone over a span of the plot, clipped to it; nothing when the clipped span is empty.
void dibujarZona(QPainter& p, const QRectF& marco, const QString& nombre, double x0, double x1);
// Where dibujarZona writes the zone's name, none where it leaves it out: for the labels of
// marks, which keep clear of it.
std::optional<QRectF> cajaDelNombre(const QRectF& marco, const QString& nombre, double x0, double x1);
// Where a zone's name reads clear of the plotted lines: at the top of its zone, else at its
// foot, else in the strip above the plot (`lienzo` holds it); none when all are crossed.
std::optional<QRectF> cajaLibreDelNombre(const QRectF& marco, const QRectF& lienzo, const QString& nombre, double x0,
                                         double x1, const std::vector<QPolygonF>& lineas);
// A zone's tint alone, and its name alone in the box one of the above chose.
void dibujarFondo(QPainter& p, const QRectF& marco, const QString& nombre, double x0, double x1);
void dibujarNombre(QPainter& p, const QString& nombre, const QRectF& caja);

} // namespace ZonasDeFrecuencia

// Text helpers the charts share: a translated text centred on a point, or anchored by
// its leading or trailing edge at a baseline-centred point.
namespace TextoDeGrafica {
enum class Ancla { centro, inicio, fin };
// Returns the text's advance. On the screen a widget's paint shapes only the texts it did not
// draw before (SistemaDeDiseno/TextosCompuestos.h).
double dibujar(QPainter& p, const QString& texto, QPointF en, const QFont& fuente, const QColor& color,
               Ancla ancla = Ancla::centro);
// The advance `dibujar` moves by, read from what the painted widget laid out where it can.
double avance(const QPainter& p, const QString& texto, const QFont& fuente);
QFont fuente(double puntos, QFont::Weight peso = QFont::Normal);
// A coloured text's colour (a zone's name, a reference line's label) moved in lightness
// only until it reads at 4.5:1 on every surface a chart is drawn on in the current theme;
// a translucent colour is first laid over the chart's surface.
QColor legible(const QColor& color);
// The line box `dibujar` fills for the same arguments.
QRectF caja(const QString& texto, QPointF en, const QFont& fuente, Ancla ancla = Ancla::centro);
// The first of `candidatas` inside `marco` and `separacion` clear of every box of `ocupados`.
std::optional<QRectF> primeraLibre(const std::vector<QRectF>& candidatas, const QRectF& marco,
                                   const std::vector<QRectF>& ocupados, double separacion = 2);

// Whether the line through `linea`'s points, in order, crosses or enters `caja`.
bool cruza(const QPolygonF& linea, const QRectF& caja);
// The first of `candidatas` inside `marco` that no line of `lineas` crosses and that keeps
// `separacion` clear of every box of `ocupados`. The lines are those a chart plots, taken
// once per change of its data or size (QPainterPath::toSubpathPolygons).
std::optional<QRectF> libreDeLineas(const std::vector<QRectF>& candidatas, const QRectF& marco,
                                    const std::vector<QPolygonF>& lineas, const std::vector<QRectF>& ocupados = {},
                                    double separacion = 2);

// Boxes the size of `caja` around it, nearest first: itself, then moved `paso` at a time up,
// down, back, forth and across the diagonals, out to `alcance` points.
std::vector<QRectF> alrededor(const QRectF& caja, double paso, double alcance);

// Where a label lands: in the first free candidate, or, when every candidate is crossed, in
// the first one inside the frame on a plate of the chart's surface that hides what runs
// under it.
struct Colocacion {
    QRectF caja;
    bool conPlaca = false;
    bool operator==(const Colocacion&) const = default;
};
// How long a stretch of `lineas` runs inside `caja`.
double oculto(const std::vector<QPolygonF>& lineas, const QRectF& caja);
// As `libreDeLineas`, never empty: where every candidate is crossed, the one whose plate
// hides least of the lines; with no candidates, an empty box on a plate.
Colocacion colocar(const std::vector<QRectF>& candidatas, const QRectF& marco, const std::vector<QPolygonF>& lineas,
                   const std::vector<QRectF>& ocupados = {}, double separacion = 2);
// The plate: the chart's surface a little wider than `caja`, drawn after the lines it hides.
void placa(QPainter& p, const QRectF& caja);
// Of a label's box for `dibujar` with that anchor, the point `dibujar` takes.
QPointF anclaDe(const QRectF& caja, Ancla ancla = Ancla::centro);

// Where the labels of a chart's marks go, most important first: each at the box it asks
// for, else raised just above the boxes it would cover, as long as it stays inside the
// frame; none where no free place is left, so a weaker mark loses its label rather than
// covering a stronger one's. `ocupados` are boxes already drawn there (other texts).
std::vector<std::optional<QRectF>> apilar(const std::vector<QRectF>& pedidos, const QRectF& marco,
                                          std::vector<QRectF> ocupados = {}, double separacion = 2);
} // namespace EscritoDeGrafica
