#pragma once
// Reading a plan image chosen for import: raster images through Qt's image plugins
// (HEIC where a plugin for it is installed), a PDF through its first page.

#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

namespace ImagenDelPlano {

// The pixel size of a raster image, or the first page's size in points (truncated) of a
// PDF; nothing when the file is neither.
std::optional<QSize> medir(const QString& ruta);

// The image to show, no larger than `maximo` on screen (a PDF page is rendered to fit);
// nothing when the file cannot be read.
std::optional<QImage> leer(const QString& ruta, const QSize& maximo);

} // namespace ImagenDelPlano
