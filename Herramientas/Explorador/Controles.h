#pragma once
// What the walk sees of the windows: the controls a person could use, where they show,
// what they are called in the walk's lines, and the keys and texts it puts in.

#include <QRect>
#include <QtCore/qnamespace.h>
#include <QString>
#include <QStringList>

#include <cstdio>

class QAction;
class QWidget;

namespace Explorador {

// One line of the walk's output, at once (a crash must not lose it).
inline void decir(const QString& linea)
{
    std::fputs((linea + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

// A text on one line, cut to `largo` characters with an ellipsis.
QString recortado(QString texto, int largo = 32);
// A window as the walk's lines name it: its kind, else its class and title.
QString nombreDeVentana(const QWidget* ventana);
// A widget as the walk's lines name it: class, name, text and window.
QString nombreDe(const QWidget* w);

// Controls whose use ends or relaunches the program: a person may press them, but the walk
// would end there.
bool terminaElPrograma(const QWidget* w);
bool terminaElPrograma(const QAction* a);

bool escribeTexto(const QWidget* w);
// What a person clicks: buttons, fields, lists, tabs and whatever takes the focus on a click.
bool esControl(const QWidget* w);
// The plan, the canvases and the charts: surfaces a person clicks anywhere on.
bool esSuperficie(const QWidget* w);
// The part of a widget that shows inside its window, in the window's coordinates.
QRect visibleEnVentana(const QWidget* w);
// Shown and at least a few pixels of it inside its window, enabled or not: what a person
// sees, and may click, of a dialog on its way out.
bool seMuestra(const QWidget* w);
// Shown, enabled and at least a few pixels of it inside its window.
bool seVe(const QWidget* w);

// What the walk types: ordinary text, numbers, format and markup characters, an absurd
// magnitude and a long line.
const QStringList& textos();
// The text a key carries, as a keyboard gives it.
QString textoDeTecla(int clave, Qt::KeyboardModifiers mods);
QString nombreDeTecla(int clave, Qt::KeyboardModifiers mods);

} // namespace Explorador
