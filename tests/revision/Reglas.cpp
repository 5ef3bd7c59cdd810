#include "Reglas.h"

#include <QHash>
#include <QJsonArray>
#include <QRectF>

#include <algorithm>

namespace Revision {

namespace {

// Ink and widget edges are rounded to a tenth of a point; a point of slack keeps a glyph
// that touches its widget's edge from counting as outside.
constexpr double holgura = 1.0;

QRectF rect(const QJsonValue& v)
{
    const QJsonArray a = v.toArray();
    return QRectF(a.at(0).toDouble(), a.at(1).toDouble(), a.at(2).toDouble(), a.at(3).toDouble());
}

bool dentro(const QRectF& r, const QRectF& de)
{
    return r.left() >= de.left() - holgura && r.top() >= de.top() - holgura && r.right() <= de.right() + holgura &&
           r.bottom() <= de.bottom() + holgura;
}

// Only sideways: content of an area that scrolls up and down but not sideways is cut at
// its sides by a fault, never by scrolling.
bool dentroDeLado(const QRectF& r, const QRectF& de)
{
    return r.left() >= de.left() - holgura && r.right() <= de.right() + holgura;
}

// Some of it is in the rows its scroll area shows now.
bool alaVista(const QRectF& r, const QRectF& visible)
{
    return !visible.isEmpty() && r.bottom() > visible.top() && r.top() < visible.bottom();
}

bool encima(const QRectF& a, const QRectF& b)
{
    const QRectF i = a & b;
    return i.width() > 1.5 && i.height() > 1.5;
}

// Less than a point of white between two inks reads as one smudge: axis labels a step too
// close touch without overlapping. Two kinds of neighbours are set that close by design, and
// for them only a real overlap counts: lines that Qt's text layout set in one widget, where
// an accent may meet the descender above, and the pieces of one line a widget draws one
// after another (a caption and the name after it).
constexpr double aire = 1.0;

bool piezasDeUnRenglon(const QRectF& a, const QRectF& b)
{
    const double comun = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
    const bool seguidos = a.right() <= b.left() + 0.5 || b.right() <= a.left() + 0.5;
    return seguidos && comun >= 0.5 * std::min(a.height(), b.height());
}

bool juntos(const QRectF& a, const QRectF& b)
{
    const double entreX = std::max(a.left() - b.right(), b.left() - a.right());
    const double entreY = std::max(a.top() - b.bottom(), b.top() - a.bottom());
    return entreX < aire && entreY < aire;
}

QString numeros(const QRectF& r)
{
    return QString::asprintf("(%.1f, %.1f, %.1f × %.1f)", r.x(), r.y(), r.width(), r.height());
}

struct Widget {
    int padre = 0;
    QString ruta;
    QRectF rect, visible;
    bool desplazable = false, deLado = false, control = false;
    QString tapado;  // the floating widget over it
    QString tapadoEnParte;
};

// A cut at the sides is never the work of scrolling up and down; it gets its own kind, so
// that a list's exception for the rows its edge cuts does not hide a row too wide.
QString deLadoSi(const QString& tipo, const QRectF& r, const QRectF& visible)
{
    return dentroDeLado(r, visible) ? tipo : tipo + QStringLiteral(" de lado");
}

} // namespace

QString Falla::linea() const
{
    return tipo + QStringLiteral(": «") + texto + QStringLiteral("» en ") + ruta + QLatin1Char(' ') + detalle;
}

bool Permitida::cubre(const Falla& f, const QString& estadoNombrado) const
{
    return estado == estadoNombrado && texto == f.texto && tipo.match(f.tipo).hasMatch() && ruta.match(f.ruta).hasMatch() &&
           detalle.match(f.detalle).hasMatch();
}

QList<Falla> fallas(const QJsonObject& linea)
{
    QList<Falla> r;
    const QJsonArray tamano = linea.value(QStringLiteral("ventana")).toArray();
    const QRectF ventana(0, 0, tamano.at(0).toDouble(), tamano.at(1).toDouble());

    QHash<int, Widget> widgets;
    for (const QJsonValue& v : linea.value(QStringLiteral("widgets")).toArray()) {
        const QJsonObject o = v.toObject();
        widgets.insert(o.value(QStringLiteral("id")).toInt(),
                       Widget{o.value(QStringLiteral("padre")).toInt(), o.value(QStringLiteral("ruta")).toString(),
                              rect(o.value(QStringLiteral("rect"))), rect(o.value(QStringLiteral("visible"))),
                              o.value(QStringLiteral("desplazable")).toBool(), o.value(QStringLiteral("deLado")).toBool(),
                              o.value(QStringLiteral("control")).toBool(),
                              o.value(QStringLiteral("tapado")).toString(),
                              o.value(QStringLiteral("tapadoEnParte")).toString()});
        // A scroll area too low to show one whole row of what it holds.
        if (o.contains(QStringLiteral("renglon")) && !o.value(QStringLiteral("desplazable")).toBool()) {
            const QRectF vista = rect(o.value(QStringLiteral("vista")));
            const double renglon = o.value(QStringLiteral("renglon")).toDouble();
            if (vista.height() < renglon - holgura)
                r << Falla{QStringLiteral("área sin renglón"), QString(), o.value(QStringLiteral("ruta")).toString(),
                           QString::asprintf("muestra %.1f de alto; un renglón pide %.1f", vista.height(), renglon)};
        }
    }
    const auto ancestro = [&](int a, int de) {
        for (int i = widgets.value(de).padre; i != 0; i = widgets.value(i).padre)
            if (i == a)
                return true;
        return false;
    };

    struct Texto {
        QString texto, ruta;
        QRectF rect;
        bool desplazable;
        int id = 0;
        bool maquetado = false;
        bool bien = true;  // inside its widget: a text outside is cut, so it overlaps nothing
    };
    // Buttons a list paints among its rows: whole inside what the list shows.
    struct Boton {
        QString texto;
        QRectF rect;
        int id = 0;
    };
    QList<Boton> botones;
    for (const QJsonValue& v : linea.value(QStringLiteral("botones")).toArray()) {
        const QJsonObject o = v.toObject();
        const Boton b{o.value(QStringLiteral("texto")).toString(), rect(o.value(QStringLiteral("rect"))),
                      o.value(QStringLiteral("id")).toInt()};
        const QRectF permitido = rect(o.value(QStringLiteral("permitido")));
        // Wholly scrolled out of its list it is not shown; in part, the edge cuts it, which
        // in a list that scrolls up and down is the scrolling's doing when only its top or
        // bottom is cut.
        const bool porDesplazar = o.value(QStringLiteral("desplazable")).toBool() && dentroDeLado(b.rect, permitido);
        if (!dentro(b.rect, permitido) && permitido.intersects(b.rect) && !porDesplazar)
            r << Falla{deLadoSi(QStringLiteral("botón cortado"), b.rect, permitido), b.texto,
                       o.value(QStringLiteral("ruta")).toString(), numeros(b.rect) + QStringLiteral(" ⊄ ") + numeros(permitido)};
        botones << b;
    }

    QList<Texto> textos;
    for (const QJsonValue& v : linea.value(QStringLiteral("textos")).toArray()) {
        const QJsonObject o = v.toObject();
        Texto t{o.value(QStringLiteral("texto")).toString(), o.value(QStringLiteral("ruta")).toString(),
                rect(o.value(QStringLiteral("rect"))), o.value(QStringLiteral("desplazable")).toBool(),
                o.value(QStringLiteral("id")).toInt(), o.value(QStringLiteral("maquetado")).toBool()};
        // Under any floating widget (a card, a notice, a popover) a text is lost to the eye.
        if (o.contains(QStringLiteral("tapado"))) {
            r << Falla{QStringLiteral("tapado"), o.value(QStringLiteral("texto")).toString(),
                       o.value(QStringLiteral("ruta")).toString(), QStringLiteral("bajo ") + o.value(QStringLiteral("tapado")).toString()};
            continue;
        }
        if (o.contains(QStringLiteral("oculto")))
            continue;
        // Half under a floating widget a text reads as a fragment, whatever floats there.
        if (o.contains(QStringLiteral("tapadoEnParte")))
            r << Falla{QStringLiteral("tapado en parte"), t.texto, t.ruta,
                       QStringLiteral("bajo ") + o.value(QStringLiteral("tapadoEnParte")).toString()};
        const QRectF widget = rect(o.value(QStringLiteral("widget")));
        t.bien = dentro(t.rect, widget);
        if (!t.bien)
            r << Falla{deLadoSi(QStringLiteral("fuera"), t.rect, widget), t.texto, t.ruta,
                       numeros(t.rect) + QStringLiteral(" ⊄ widget ") + numeros(widget)};
        else if (!t.desplazable && !dentro(t.rect, ventana))
            r << Falla{QStringLiteral("fuera"), t.texto, t.ruta, numeros(t.rect) + QStringLiteral(" ⊄ ventana")};
        else if (!t.desplazable && !dentro(t.rect, rect(o.value(QStringLiteral("visible")))))
            r << Falla{deLadoSi(QStringLiteral("recortado"), t.rect, rect(o.value(QStringLiteral("visible")))), t.texto, t.ruta,
                       numeros(t.rect) + QStringLiteral(" ⊄ lo que su contenedor muestra ") +
                           numeros(rect(o.value(QStringLiteral("visible"))))};
        else if (!dentro(t.rect, rect(o.value(QStringLiteral("permitido")))))
            r << Falla{deLadoSi(QStringLiteral("recortado"), t.rect, rect(o.value(QStringLiteral("permitido")))), t.texto, t.ruta,
                       numeros(t.rect) + QStringLiteral(" ⊄ recorte ") + numeros(rect(o.value(QStringLiteral("permitido"))))};
        else if (t.desplazable && !o.value(QStringLiteral("deLado")).toBool() &&
                 alaVista(t.rect, rect(o.value(QStringLiteral("visible")))) &&
                 !dentroDeLado(t.rect, rect(o.value(QStringLiteral("visible")))))
            r << Falla{QStringLiteral("recortado de lado"), t.texto, t.ruta,
                       numeros(t.rect) + QStringLiteral(" cortado de lado por un área que solo se desplaza hacia abajo ") +
                           numeros(rect(o.value(QStringLiteral("visible"))))};
        // Against what it is drawn on, 4.5:1 for running text, 3:1 for large text; an inactive
        // control is dimmed on purpose. A text scrolled wholly out of sight is not seen: the
        // picture shows there whatever lies over its scroll area.
        const bool aLaVista = !t.desplazable || t.rect.intersects(rect(o.value(QStringLiteral("visible"))));
        if (o.contains(QStringLiteral("contraste")) && !o.value(QStringLiteral("inactivo")).toBool() && aLaVista) {
            const double puntos = o.value(QStringLiteral("puntos")).toDouble();
            const bool grande = puntos >= 18 || (o.value(QStringLiteral("negrita")).toBool() && puntos >= 14);
            const double pide = grande ? 3.0 : 4.5;
            const double tiene = o.value(QStringLiteral("contraste")).toDouble();
            if (tiene < pide)
                r << Falla{QStringLiteral("contraste"), t.texto, t.ruta,
                           QString::asprintf("%.2f:1, pide %.1f:1 · ", tiene, pide) + o.value(QStringLiteral("color")).toString() +
                               QStringLiteral(" sobre ") + o.value(QStringLiteral("fondo")).toString()};
        }
        // Across a curve, a line or a symbol its widget drew, a text is hard to read.
        if (o.contains(QStringLiteral("sobre")))
            r << Falla{QStringLiteral("sobre un ") + o.value(QStringLiteral("sobre")).toString(), t.texto, t.ruta,
                       numeros(t.rect) + QStringLiteral(" ∩ ") + numeros(rect(o.value(QStringLiteral("obstaculo"))))};
        // A bar, a plate or a balloon its widget drew after it, over part of its ink.
        if (o.contains(QStringLiteral("encima")))
            r << Falla{QStringLiteral("bajo un dibujo"), t.texto, t.ruta,
                       numeros(t.rect) + QStringLiteral(" ∩ ") + numeros(rect(o.value(QStringLiteral("encima"))))};
        // A painted button's title is the button's, not a line of its row.
        const bool enBoton = std::any_of(botones.cbegin(), botones.cend(), [&](const Boton& b) {
            return b.id == t.id && b.texto == t.texto && b.rect.intersects(t.rect);
        });
        if (o.contains(QStringLiteral("completo")))
            r << Falla{enBoton ? QStringLiteral("botón elidido") : QStringLiteral("elidido"), t.texto, t.ruta,
                       QStringLiteral("de «") + o.value(QStringLiteral("completo")).toString() + QStringLiteral("»")};
        textos << t;
    }
    for (qsizetype i = 0; i < textos.size(); ++i)
        for (qsizetype j = i + 1; j < textos.size(); ++j) {
            const Texto &a = textos[i], &b = textos[j];
            const bool unaMaqueta = a.id == b.id && (a.maquetado || b.maquetado || piezasDeUnRenglon(a.rect, b.rect));
            if (a.desplazable || b.desplazable || !a.bien || !b.bien ||
                !(unaMaqueta ? encima(a.rect, b.rect) : juntos(a.rect, b.rect)))
                continue;
            // The same text twice in one place is one text drawn with a halo or shadow.
            if (a.texto == b.texto && encima(a.rect, b.rect) &&
                (a.rect & b.rect).width() * (a.rect & b.rect).height() > 0.8 * a.rect.width() * a.rect.height())
                continue;
            r << Falla{QStringLiteral("encimados"), a.texto + QStringLiteral(" / ") + b.texto,
                       a.ruta + QStringLiteral(" / ") + b.ruta, numeros(a.rect) + QStringLiteral(" ∩ ") + numeros(b.rect)};
        }

    QList<int> controles;
    for (auto i = widgets.cbegin(); i != widgets.cend(); ++i) {
        const Widget& w = *i;
        if (!w.control || w.rect.isEmpty())
            continue;
        if (w.desplazable) {
            // Scrolled content: only a sideways cut of an area that never scrolls sideways.
            if (!w.deLado && w.tapado.isEmpty() && alaVista(w.rect, w.visible) && !dentroDeLado(w.rect, w.visible))
                r << Falla{QStringLiteral("control cortado de lado"), QString(), w.ruta,
                           numeros(w.rect) + QStringLiteral(" cortado de lado ") + numeros(w.visible)};
            continue;
        }
        if (!w.tapadoEnParte.isEmpty())
            r << Falla{QStringLiteral("control tapado en parte"), QString(), w.ruta, QStringLiteral("bajo ") + w.tapadoEnParte};
        if (!w.tapado.isEmpty()) {
            if (w.tapado.contains(QLatin1String("CascaronDeTarjeta")))
                r << Falla{QStringLiteral("control tapado"), QString(), w.ruta, QStringLiteral("bajo ") + w.tapado};
            continue;
        }
        if (!dentro(w.rect, ventana))
            r << Falla{QStringLiteral("control fuera"), QString(), w.ruta, numeros(w.rect)};
        else if (!dentro(w.rect, w.visible))
            r << Falla{deLadoSi(QStringLiteral("control cortado"), w.rect, w.visible), QString(), w.ruta,
                       numeros(w.rect) + QStringLiteral(" ⊄ ") + numeros(w.visible)};
        controles << i.key();
    }
    std::sort(controles.begin(), controles.end());
    for (qsizetype i = 0; i < controles.size(); ++i)
        for (qsizetype j = i + 1; j < controles.size(); ++j) {
            const int a = controles[i], b = controles[j];
            if (ancestro(a, b) || ancestro(b, a) || !encima(widgets[a].visible, widgets[b].visible))
                continue;
            r << Falla{QStringLiteral("controles encimados"), QString(), widgets[a].ruta + QStringLiteral(" / ") + widgets[b].ruta,
                       numeros(widgets[a].rect) + QStringLiteral(" ∩ ") + numeros(widgets[b].rect)};
        }
    return r;
}

} // namespace Revision
