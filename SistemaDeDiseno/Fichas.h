#pragma once
// The application's visual constants: surface, line, text and status colours in a light
// and a dark variant, plan and paper colours, the series palette, the typeface rule and
// the two standard animations. Screens name a token instead of writing a colour literal.

#include "Dominio/Proyecto/ColorDeProyecto.h"
#include "SistemaDeDiseno/Primario.h"

#include <QColor>
#include <QEasingCurve>
#include <QFont>

#include <array>
#include <functional>
#include <optional>

// Light or dark drawing.
enum class Aspecto { claro, oscuro };

// A colour that resolves to its light or dark value each time it is drawn.
class ColorDinamico {
public:
    using Proveedor = std::function<QColor(bool claro)>;
    explicit ColorDinamico(Proveedor proveedor);

    // Light only when the appearance is known to be light; unknown counts as dark.
    QColor en(std::optional<Aspecto> aspecto) const;
    // In the appearance currently in effect (`Apariencia::compartida()`).
    QColor actual() const;
    operator QColor() const { return actual(); }

private:
    Proveedor proveedor_;
};

namespace Fichas {

QColor rgb(quint32 valor, double opacidad = 1.0);

ColorDinamico dinamico(ColorDinamico::Proveedor proveedor);
ColorDinamico par(quint32 claro, quint32 oscuro, double opacidad = 1.0);
// Black in light, white in dark; `claro` is the light opacity when it differs.
ColorDinamico tinta(double opacidad, std::optional<double> claro = std::nullopt);
// Black at `opacidad` in dark and at 0.35 × `opacidad` in light.
ColorDinamico sombra(double opacidad);

const ColorDinamico& panel();
const ColorDinamico& inset();
const ColorDinamico& control();
const ColorDinamico& control2();
const ColorDinamico& region();
const ColorDinamico& columna();
const ColorDinamico& lienzo();
const ColorDinamico& hondo();
const ColorDinamico& marco();
const ColorDinamico& lcd();
const ColorDinamico& pozo();
const ColorDinamico& rotulo();
const ColorDinamico& texto();
const ColorDinamico& texto2();
const ColorDinamico& texto3();
const ColorDinamico& apagado();
const ColorDinamico& ambar();
const ColorDinamico& rojo();
const ColorDinamico& verde();
const ColorDinamico& verdeTenue();
const ColorDinamico& coral();
const ColorDinamico& menta();
const ColorDinamico& difusor();
const ColorDinamico& filete();
const ColorDinamico& filete2();
const ColorDinamico& resalte();

const std::array<ColorDinamico, 8>& bandas();
const std::array<QColor, 3>& semaforo();

// The accent in effect; changed only through `Apariencia::aplicar`.
Primario primario();
// Accent text: the base darkened 22 % (and further if it would not read) in light,
// `Primario::texto` in dark.
ColorDinamico acentoTexto();
// The fill of an accent control with white text, darker on hover.
ColorDinamico rellenoDeAcento(bool encima = false);
// The fill of a destructive control with white text.
ColorDinamico rellenoDePeligro();
// The colour of a project tab's tag; "violeta" follows the accent.
ColorDinamico color(ColorDeProyecto de);

namespace Plano {
const ColorDinamico& muro();
const ColorDinamico& muroBorde();
const ColorDinamico& tirador();
const ColorDinamico& vidrio();
const ColorDinamico& vidrioLinea();
const ColorDinamico& globo();
const ColorDinamico& globoBorde();
const ColorDinamico& rejillaFina();
const ColorDinamico& rejillaMetro();
const ColorDinamico& cota();
const ColorDinamico& tiradorBorde();
} // namespace Plano

// Printed pages never follow the screen's appearance.
namespace Papel {
QColor fondo();
QColor tinta();
QColor tinta2();
QColor tinta3();
QColor filete();
quint32 marcaHex();
void ponerMarcaHex(quint32 valor);  // written by the settings when they are applied
QColor marca();
} // namespace Papel

namespace Tipo {
// Decided once per process: whether the "Geist" typeface is installed.
bool hayGeist();
// A text style: "Geist" at that size and weight when installed, else the system font.
QFont estilo(double puntos, QFont::Weight peso = QFont::Normal);
} // namespace Tipo

namespace Movimiento {
struct Resorte {
    double respuesta = 0;        // seconds
    double amortiguamiento = 0;  // damping fraction
    double mezcla = 0;           // blend duration, seconds
    // Normalised position (0 → 1) after `segundos` of a damped spring released at 0.
    double posicion(double segundos) const;
    // Time until the spring stays within 0.1 % of its target.
    double duracion() const;
};
struct Curva {
    double duracion = 0;  // seconds
    QEasingCurve::Type tipo = QEasingCurve::Linear;
};
inline constexpr Resorte pulgar{0.32, 0.72, 0};
inline constexpr Curva suave{0.18, QEasingCurve::OutCubic};
// `pulgar` as an easing curve over its `duracion()`.
QEasingCurve curvaDePulgar();
} // namespace Movimiento

} // namespace Fichas
