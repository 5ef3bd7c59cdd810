/*
 * Builds the colours, typeface and spring animation that screens draw with. A dynamic colour wraps
 * a function from light-or-dark to a QColor and runs it at each reading, so a stored token follows
 * a change of appearance by itself. Accent colours behave differently: they take the accent in
 * effect when they are requested, and their legible variants come from a table worked out once.
 * Paper colours are plain values outside that mechanism, with one brand colour that can be
 * replaced while running.
 */
#include "SistemaDeDiseno/Fichas.h"

#include "SistemaDeDiseno/Apariencia.h"
#include "SistemaDeDiseno/Contraste.h"

#include <QFontDatabase>
#include <QGuiApplication>

#include <atomic>
#include <cmath>

// The provider must hold a callable, since each resolution calls it without checking.
ColorDinamico::ColorDinamico(Proveedor proveedor) : proveedor_(std::move(proveedor)) {}

QColor ColorDinamico::en(std::optional<Aspecto> aspecto) const
{
    return proveedor_(aspecto == Aspecto::claro);
}

QColor ColorDinamico::actual() const
{
    return en(Apariencia::compartida().aspecto());
}

namespace Fichas {

QColor rgb(quint32 valor, double opacidad)
{
    // Only the low 24 bits are read, as red, green and blue; opacity comes solely from the second
    // argument, so an alpha byte in the number has no effect.
    QColor color((valor >> 16) & 0xFF, (valor >> 8) & 0xFF, valor & 0xFF);
    color.setAlphaF(float(opacidad));
    return color;
}

ColorDinamico dinamico(ColorDinamico::Proveedor proveedor)
{
    return ColorDinamico(std::move(proveedor));
}

ColorDinamico par(quint32 claro, quint32 oscuro, double opacidad)
{
    // Captured by value because the provider outlives this call, often for the whole process
    // inside a static token.
    return dinamico([=](bool esClaro) { return rgb(esClaro ? claro : oscuro, opacidad); });
}

ColorDinamico tinta(double opacidad, std::optional<double> claro)
{
    // The dark opacity comes first, unlike in par: tinta(0.07, 0.09) is white at 0.07 in dark and
    // black at 0.09 in light. With one argument both share it.
    const double enClaro = claro.value_or(opacidad);
    return dinamico([=](bool esClaro) { return esClaro ? rgb(0x000000, enClaro) : rgb(0xFFFFFF, opacidad); });
}

ColorDinamico sombra(double opacidad)
{
    return dinamico([=](bool esClaro) { return rgb(0x000000, esClaro ? 0.35 * opacidad : opacidad); });
}

// Function-local statics: created on first read, safely when threads race, never released.
#define QUILVANO_PAR(nombre, claro, oscuro, opacidad)      \
    const ColorDinamico& nombre()                          \
    {                                                      \
        static const ColorDinamico c = par(claro, oscuro, opacidad); \
        return c;                                          \
    }
// Variadic so that a token may leave out the light opacity, as tiradorBorde does.
#define QUILVANO_TINTA(nombre, ...)                        \
    const ColorDinamico& nombre()                          \
    {                                                      \
        static const ColorDinamico c = tinta(__VA_ARGS__); \
        return c;                                          \
    }

QUILVANO_PAR(panel, 0xFFFFFF, 0x1B1D22, 1)
QUILVANO_PAR(inset, 0xF3F4F6, 0x111216, 1)
QUILVANO_PAR(control, 0xF4F5F7, 0x22252B, 1)
QUILVANO_PAR(control2, 0xE6E8EC, 0x2A2E35, 1)
QUILVANO_PAR(region, 0xFFFFFF, 0x14161B, 1)
QUILVANO_PAR(columna, 0xF7F8FA, 0x0F1115, 1)
QUILVANO_PAR(lienzo, 0xFBFBFC, 0x0D0F13, 1)
QUILVANO_PAR(hondo, 0xF2F3F6, 0x0B0D10, 1)
QUILVANO_PAR(marco, 0xE9EBEF, 0x090A0D, 1)
QUILVANO_PAR(lcd, 0xFFFFFF, 0x07080B, 1)
QUILVANO_PAR(pozo, 0xF1F2F5, 0x0A0C0F, 1)
QUILVANO_PAR(rotulo, 0xFFFFFF, 0x0A0B0D, 0.9)
// Text tokens read at 4.5:1 or more on every surface text is drawn on, on the accent's
// selection tint and, for the status colours, on their own tints (see tst_fichas).
QUILVANO_PAR(texto, 0x1A1C21, 0xEDEEF1, 1)
QUILVANO_PAR(texto2, 0x555A64, 0x9EA2AB, 1)
QUILVANO_PAR(texto3, 0x5F636D, 0x9499A2, 1)
QUILVANO_PAR(apagado, 0xB9BDC5, 0x555A63, 1)
QUILVANO_PAR(ambar, 0x85570D, 0xF2B34C, 1)
QUILVANO_PAR(rojo, 0xAA3725, 0xEC7969, 1)
QUILVANO_PAR(verde, 0x196E43, 0x56C48B, 1)
QUILVANO_PAR(verdeTenue, 0x196E43, 0x56C48B, 0.12)
QUILVANO_PAR(coral, 0xC0472E, 0xF08A78, 1)
QUILVANO_PAR(menta, 0x239A5E, 0x6FD8A0, 1)
QUILVANO_PAR(difusor, 0xA7ACB4, 0x6B7079, 1)
QUILVANO_TINTA(filete, 0.07, 0.09)
QUILVANO_TINTA(filete2, 0.14, 0.15)
QUILVANO_TINTA(resalte, 0.06, 0.045)

const std::array<ColorDinamico, 8>& bandas()
{
    static const std::array<ColorDinamico, 8> colores{
        par(0xD2402F, 0xF0605A), par(0xD2691E, 0xF58A3C), par(0xB8860B, 0xF2C14E), par(0x3E9A34, 0x7BCB6B),
        par(0x14907F, 0x3CC8B4), par(0x1F6FD1, 0x4DA3FF), par(0x6A55D8, 0x9B8CFF), par(0xB23C9A, 0xE070C8)};
    return colores;
}

const std::array<QColor, 3>& semaforo()
{
    static const std::array<QColor, 3> colores{rgb(0xFF5F57), rgb(0xFEBC2E), rgb(0x28C840)};
    return colores;
}

Primario primario()
{
    return Apariencia::compartida().primario();
}

namespace {

// What each accent derives for legibility, worked out once: these are read on every paint.
struct DelAcento {
    QColor textoClaro;     // accent text on the light surfaces and its own badge tint
    QColor relleno;        // fill under white text
    QColor rellenoEncima;  // the same, hovered
};

// Works out the three legible colours of one accent. Text is tested against the light surfaces
// plus two tints made from the accent itself, while the fills are tested against white text.
DelAcento derivar(Primario p)
{
    // Darkening the text darkens its tint a little too, so a second pass settles it. It is
    // also read on the chosen key of a segmented control and the tab strip, and on a row
    // selected with the base's tint.
    QColor claro = rgb(Primario::mezclar(p.base(), 0x000000, 0.22));
    // Depends on the base alone, not on the text colour being adjusted, so it stays outside the
    // loop.
    const QColor seleccion = Contraste::sobre(rgb(p.base(), 0.16), rgb(0xF2F3F6));
    for (int pasada = 0; pasada < 2; ++pasada) {
        // Rebuilt on each pass because the badge tint is made from the text colour that the
        // previous step may have changed. The mask drops the alpha byte that QColor::rgb() puts on
        // top.
        const QColor tinte = Contraste::sobre(rgb(quint32(claro.rgb() & 0xFFFFFF), 0.13), rgb(0xFFFFFF));
        claro = Contraste::legible(claro, {rgb(0xFFFFFF), rgb(0xF3F4F6), rgb(0xF4F5F7), rgb(0xF2F3F6), rgb(0xF1F2F5),
                                           rgb(0xE6E8EC), rgb(0xE9EBEF), tinte, seleccion},
                                   Contraste::minimoDeTexto + 0.05);  // painted tints round a little darker
    }
    // Some accents are too light for white text: their fill darkens in its own hue until it reads.
    const QColor relleno = Contraste::legible(rgb(p.base()), {rgb(0xFFFFFF)});
    // Hover mixes 12 % of black into the fill already made legible, not into the base, so contrast
    // with white text does not fall.
    return {claro, relleno, rgb(Primario::mezclar(quint32(relleno.rgb() & 0xFFFFFF), 0x000000, 0.12))};
}

const DelAcento& delAcento(Primario p)
{
    // Built for all accents on the first call and indexed by the case's number. Another accent
    // needs a larger array here, or its index would run past the end.
    static const auto tabla = [] {
        std::array<DelAcento, 5> t;
        for (const Primario cada : Primario::todos())
            t[size_t(Primario::Caso(cada))] = derivar(cada);
        return t;
    }();
    return tabla[size_t(Primario::Caso(p))];
}

} // namespace

// The accent is fixed when this is called and only light or dark is resolved later. Code that
// keeps the result must ask again after the accent changes.
ColorDinamico acentoTexto()
{
    const Primario p = primario();
    const QColor claro = delAcento(p).textoClaro, oscuro = rgb(p.texto());
    return dinamico([=](bool esClaro) { return esClaro ? claro : oscuro; });
}

ColorDinamico rellenoDeAcento(bool encima)
{
    const DelAcento& d = delAcento(primario());
    const QColor relleno = encima ? d.rellenoEncima : d.relleno;
    // The appearance is ignored because the text on top is white in both.
    return dinamico([=](bool) { return relleno; });
}

ColorDinamico rellenoDePeligro()
{
    // Computing these once is enough because the red token does not depend on the accent. Being
    // statics, they are usable in the lambda without a capture.
    static const QColor claro = Contraste::legible(rojo().en(Aspecto::claro), {rgb(0xFFFFFF)});
    static const QColor oscuro = Contraste::legible(rojo().en(Aspecto::oscuro), {rgb(0xFFFFFF)});
    return dinamico([](bool esClaro) { return esClaro ? claro : oscuro; });
}

ColorDinamico color(ColorDeProyecto de)
{
    // Same value in light and dark. The cases that return a status token instead do vary with the
    // appearance.
    const auto fijo = [](quint32 valor) { return par(valor, valor); };
    switch (de) {
    case ColorDeProyecto::violeta:
        return fijo(primario().base());
    case ColorDeProyecto::azul:
        return fijo(0x5B9CF0);
    case ColorDeProyecto::turquesa:
        return fijo(0x3FBFC4);
    case ColorDeProyecto::verde:
        return verde();
    case ColorDeProyecto::ambar:
        return ambar();
    case ColorDeProyecto::rojo:
        return rojo();
    case ColorDeProyecto::rosa:
        return fijo(0xE070B0);
    case ColorDeProyecto::gris:
        return fijo(0x8A8F99);
    }
    // Reached only by a value outside the enumerators, which is shown as grey.
    return fijo(0x8A8F99);
}

namespace Plano {
QUILVANO_PAR(muro, 0xC4C9D1, 0x2B3038, 1)
QUILVANO_PAR(muroBorde, 0x9CA2AC, 0x0C0E11, 1)
QUILVANO_PAR(tirador, 0xFFFFFF, 0x1A1D23, 1)
QUILVANO_PAR(vidrio, 0xD3E6EC, 0x2A3E47, 1)
QUILVANO_PAR(vidrioLinea, 0x3F8397, 0x86AEBD, 1)
QUILVANO_PAR(globo, 0xFFFFFF, 0x1A1D23, 1)
QUILVANO_PAR(globoBorde, 0xD2D6DC, 0x3A3F48, 1)
QUILVANO_TINTA(rejillaFina, 0.045, 0.05)
QUILVANO_TINTA(rejillaMetro, 0.09, 0.1)
QUILVANO_TINTA(cota, 0.34, 0.45)
QUILVANO_TINTA(tiradorBorde, 0.55)
} // namespace Plano

#undef QUILVANO_PAR
#undef QUILVANO_TINTA

namespace Papel {

namespace {
// Atomic so that a thread drawing paper can read it while another sets it.
std::atomic<quint32> marcaActual{0x5A4DCF};
}

QColor fondo() { return rgb(0xFFFFFF); }
QColor tinta() { return rgb(0x16181D); }
QColor tinta2() { return rgb(0x5C616B); }
QColor tinta3() { return rgb(0x8A8F99); }
QColor filete() { return rgb(0x000000, 0.1); }
quint32 marcaHex() { return marcaActual.load(); }
// Masked so that marcaHex() stays a plain 24-bit colour even when given an alpha byte.
void ponerMarcaHex(quint32 valor) { marcaActual.store(valor & 0xFFFFFF); }
QColor marca() { return rgb(marcaHex()); }

} // namespace Papel

namespace Tipo {

bool hayGeist()
{
    // Without the application the font database cannot answer yet; decide later.
    if (!qGuiApp)
        return false;
    // Must stay below the guard: the initialiser runs once, so early calls answer false without
    // settling the matter. A typeface installed afterwards goes unnoticed until the next run.
    static const bool hay = [] {
        const QStringList familias = QFontDatabase::families();
        return familias.contains(QStringLiteral("Geist-Regular"), Qt::CaseInsensitive)
            || familias.contains(QStringLiteral("Geist"), Qt::CaseInsensitive);
    }();
    return hay;
}

QFont estilo(double puntos, QFont::Weight peso)
{
    QFont fuente = hayGeist() ? QFont(QStringLiteral("Geist")) : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    fuente.setPointSizeF(puntos);
    fuente.setWeight(peso);
    return fuente;
}

} // namespace Tipo

namespace Movimiento {

double Resorte::posicion(double segundos) const
{
    // Time zero or earlier is the start, even for a spring with no response time; after that such
    // a spring is already at its target.
    if (respuesta <= 0 || segundos <= 0)
        return segundos <= 0 ? 0.0 : 1.0;
    const double omega = 2 * M_PI / respuesta;
    // Kept below 1 because the damped frequency is a divisor further down and would be zero at
    // critical damping.
    const double zeta = std::clamp(amortiguamiento, 0.0, 0.999);
    const double omegaAmortiguada = omega * std::sqrt(1 - zeta * zeta);
    const double envolvente = std::exp(-zeta * omega * segundos);
    return 1 - envolvente * (std::cos(omegaAmortiguada * segundos)
                             + zeta * omega / omegaAmortiguada * std::sin(omegaAmortiguada * segundos));
}

double Resorte::duracion() const
{
    // Without damping the spring never settles and the formula would divide by zero, so one period
    // is returned instead.
    if (respuesta <= 0 || amortiguamiento <= 0)
        return respuesta;
    const double omega = 2 * M_PI / respuesta;
    const double zeta = std::min(amortiguamiento, 0.999);
    // The oscillating term peaks at 1 / √(1 − ζ²) times the envelope.
    return std::log(1000.0 / std::sqrt(1 - zeta * zeta)) / (zeta * omega);
}

namespace {
qreal pasoDePulgar(qreal progreso)
{
    // At its duration the spring is only within 0.1 % of the target, so the end is set to exactly
    // 1 to avoid a final offset.
    if (progreso >= 1)
        return 1;
    // Progress becomes seconds: 0.5 is about 0.26 s. The result passes 1 on the way, peaking near
    // 1.04 at about 0.23 s, so users of the curve must tolerate overshoot.
    return pulgar.posicion(progreso * pulgar.duracion());
}
} // namespace

QEasingCurve curvaDePulgar()
{
    QEasingCurve curva;
    // setCustomType takes a plain function pointer, which is why the step is a free function
    // reading the constant spring.
    curva.setCustomType(pasoDePulgar);
    return curva;
}

} // namespace Movimiento

} // namespace Fichas
