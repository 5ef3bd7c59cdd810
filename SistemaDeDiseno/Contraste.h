#pragma once
// Legibility of text on a surface, measured as the ratio of relative luminances that
// accessibility guidelines use (1 to 21; body text needs at least 4.5).

#include <QColor>

#include <initializer_list>

namespace Contraste {

inline constexpr double minimoDeTexto = 4.5;

// Relative luminance of an opaque colour (sRGB, 0 black to 1 white).
double luminancia(const QColor& color);

// The contrast ratio of two opaque colours, the lighter over the darker.
double razon(const QColor& a, const QColor& b);

// `encima` at its alpha composed over an opaque `fondo`.
QColor sobre(const QColor& encima, const QColor& fondo);

// `color` moved in lightness only, keeping its hue and saturation, until it reaches
// `minimo` against every background: toward black when the backgrounds are lighter than
// it on average, toward white otherwise. Unchanged when it already reads.
QColor legible(const QColor& color, std::initializer_list<QColor> fondos, double minimo = minimoDeTexto);

} // namespace Contraste
