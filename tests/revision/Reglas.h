#pragma once
// The rules of the layout check, applied to one line the program's check mode wrote: a
// text outside its widget, its window or the part its containers show; a text elided; two
// texts on top of each other or touching; a control outside its window, cut by its container or on
// top of another control. Content inside a scroll area is cut by scrolling, by design, and
// is checked against its own widget; in an area that never scrolls sideways, a cut at its
// sides is still a fault.

#include <QJsonObject>
#include <QList>
#include <QRegularExpression>
#include <QString>

namespace Revision {

struct Falla {
    QString tipo;  // "fuera", "recortado", "elidido", "encimados", "control fuera", "control cortado", "controles encimados"
    QString texto; // the text, or both texts joined with " / "
    QString ruta;  // the widget path
    QString detalle;
    QString linea() const;
};

// An intended exception: a fault whose kind, text and path match, in states whose
// arguments contain `estado` (empty: every state).
struct Permitida {
    QRegularExpression tipo;
    QRegularExpression texto;
    QRegularExpression ruta;
    QString estado;
    QString motivo;
    bool cubre(const Falla& f, const QString& estadoDeLaLinea) const;
};

QList<Falla> fallas(const QJsonObject& linea);

} // namespace Revision
