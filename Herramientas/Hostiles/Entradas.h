#pragma once
// The doors through which outside bytes reach the program: the project reader, the
// settings reader, the calibration parser, the take audio reader and the SVG path parser.
// The fuzz targets (fuzz/) and the hostile-file test feed them the same way. Each returns
// the Spanish reason a refused input was refused, or nothing when it was read; an input
// that leaves the program in a state it must never be in (a non-finite value kept, a take
// longer than allowed) stops the process, so that a fuzzer reports it.

#include <QByteArray>
#include <QString>

#include <optional>

namespace Entradas {

std::optional<QString> proyecto(const QByteArray& bytes);
std::optional<QString> ajustes(const QByteArray& bytes);
std::optional<QString> calibracion(const QByteArray& bytes);
std::optional<QString> audio(const QByteArray& bytes);
// The first byte is the scale (0 stands for 1, else the byte over 32); the rest is the
// path data in UTF-8.
std::optional<QString> rutaSVG(const QByteArray& bytes);

} // namespace Entradas
