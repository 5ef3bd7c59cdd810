#pragma once
// A widget that scrolls part of its own painting (rows under a fixed header) rather than
// through a scroll area says so here: which part of it shows the rows and where all of
// them lie now. The layout check reads it to tell a row the scrolling cuts at the edge of
// what is shown (a person scrolls to it) from a text too wide for the rows (a fault).

#include <QRectF>
#include <QVariant>
#include <QWidget>

#include <optional>
#include <utility>

namespace VistaDesplazada {

// `vista`: the part of `w` that shows the rows; `contenido`: the rows at their current
// offset, in `w`'s coordinates. An empty `vista` says nothing scrolls now.
inline void anunciar(QWidget& w, const QRectF& vista, const QRectF& contenido)
{
    if (vista.isEmpty()) {
        w.setProperty("vistaDesplazada", QVariant());
        w.setProperty("contenidoDesplazado", QVariant());
        return;
    }
    w.setProperty("vistaDesplazada", vista);
    w.setProperty("contenidoDesplazado", contenido);
}

// The part that shows the rows and the rows, in `w`'s coordinates, when `w` scrolls them.
inline std::optional<std::pair<QRectF, QRectF>> de(const QWidget& w)
{
    const QVariant vista = w.property("vistaDesplazada");
    if (!vista.isValid())
        return std::nullopt;
    return std::pair{vista.toRectF(), w.property("contenidoDesplazado").toRectF()};
}

} // namespace VistaDesplazada
