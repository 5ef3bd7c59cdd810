#pragma once
// The rules of the layout check, applied to one line the program's check mode wrote: a
// text outside its widget, its window or the part its containers show; a text elided; two
// texts on top of each other or touching; a text or control under a floating widget, in
// whole or in part; a text with a shape its widget drew afterwards over it; a control outside its window, cut by its container or on top of
// another control; a scroll area too low for one row of its content; a button a list paints
// among its rows cut by the list's edge or with its title elided; a text across a line, a
// curve or a symbol its widget drew; a text whose ink stands too little from what lies
// under it in the window's picture. Content inside a scroll area is cut by scrolling, by design, and
// is checked against its own widget; in an area that never scrolls sideways, a cut at its
// sides is still a fault.

#include <QJsonObject>
#include <QList>
#include <QRegularExpression>
#include <QString>

namespace Revision {

struct Falla {
    // "fuera", "fuera de lado" (wider than its widget), "recortado", "recortado de lado", "elidido", "encimados", "tapado", "tapado en
    // parte", "control fuera", "control cortado", "control cortado de lado", "controles
    // encimados", "control tapado", "control tapado en parte", "área sin renglón", "botón
    // cortado", "botón cortado de lado", "botón elidido", "sobre un trazo", "sobre un símbolo",
    // "sobre un símbolo que su placa tapa", "sobre un trazo que su placa tapa", "bajo un dibujo",
    // "contraste"
    QString tipo;
    QString texto; // the text, or both texts joined with " / "
    QString ruta;  // the widget path
    QString detalle;
    QString linea() const;
};

// An intended exception: in one named state ("<group>/<state>", as Estados.h names them),
// one text exactly (empty for a control), with a fault whose kind and path match.
struct Permitida {
    QRegularExpression tipo;
    QString texto;
    QRegularExpression ruta;
    QString estado;
    QString motivo;
    // The fault's detail (under which floating widget, which colours); empty: any.
    QRegularExpression detalle = {};
    bool cubre(const Falla& f, const QString& estadoNombrado) const;
};

QList<Falla> fallas(const QJsonObject& linea);

} // namespace Revision
