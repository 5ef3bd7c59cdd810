#pragma once
// A soft blur of a picture's alpha, for shadows and glows.

class QImage;

namespace Desenfoque {

// Three box blurs of reach `r` in a row over the alpha of `imagen` (ARGB32), close to a
// Gaussian; the colour becomes black with the blurred alpha.
void alfa(QImage& imagen, int r);

} // namespace Desenfoque
