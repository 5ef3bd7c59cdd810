#pragma once
// Pictures named by a project or the settings (the plan's background, the report's logo)
// are decoded at a bounded size whatever their file claims: an image taller than a city or
// a PDF page of 14400 points costs no more than a screenful of pixels.

#include <QByteArray>
#include <QImage>

namespace ImagenAcotada {

// The longest side any such picture is decoded at, in pixels.
inline constexpr int kLadoMaximo = 4096;

// An image file, or the first page of a PDF, decoded from its bytes with its longest side
// at most `lado` pixels; a PDF page at `porPunto` pixels a point when that fits. Null when
// the bytes are neither, or the page has no size. Safe on any thread.
QImage decodificar(const QByteArray& bytes, int lado = kLadoMaximo, double porPunto = 2);

} // namespace ImagenAcotada
