/*
 * Saves the images of the zoom and pen cursors as PNG files named after the entries of a table,
 * and does nothing without a GUI application or an existing folder.
 */
#include "Herramientas/Pruebas/Cursores.h"

#include "SistemaDeDiseno/CursorDeLupa.h"

#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>

#include <functional>
#include <utility>

namespace Pruebas {

void escribirCursores(const QString& carpeta)
{
    // Cursor images need the GUI side of the application.
    if (!qGuiApp || !QDir(carpeta).exists())
        return;
    // The table holds functions, not cursors, so each cursor is asked for in the loop, after the
    // checks above.
    const std::pair<const char*, std::function<const QCursor&()>> cursores[] = {
        {"acercar", CursorDeLupa::acercar},
        {"alejar", CursorDeLupa::alejar},
        {"pluma", CursorDeLupa::pluma},
        {"plumamas", CursorDeLupa::plumaAgrega},
        {"plumamenos", CursorDeLupa::plumaQuita},
    };
    for (const auto& [nombre, cursor] : cursores) {
        // A cursor made from a standard shape has a null pixmap.
        const QPixmap imagen = cursor().pixmap();
        if (!imagen.isNull())
            imagen.save(carpeta + u'/' + QString::fromLatin1(nombre) + QStringLiteral(".png"), "PNG");
    }
}

} // namespace Pruebas
