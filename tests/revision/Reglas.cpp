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
};

} // namespace

QString Falla::linea() const
{
    return tipo + QStringLiteral(": «") + texto + QStringLiteral("» en ") + ruta + QLatin1Char(' ') + detalle;
}

bool Permitida::cubre(const Falla& f, const QString& estadoDeLaLinea) const
{
    return tipo.match(f.tipo).hasMatch() && texto.match(f.texto).hasMatch() && ruta.match(f.ruta).hasMatch() &&
           (estado.isEmpty() || estadoDeLaLinea.contains(estado));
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
                              o.value(QStringLiteral("tapado")).toString()});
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
    QList<Texto> textos;
    for (const QJsonValue& v : linea.value(QStringLiteral("textos")).toArray()) {
        const QJsonObject o = v.toObject();
        Texto t{o.value(QStringLiteral("texto")).toString(), o.value(QStringLiteral("ruta")).toString(),
                rect(o.value(QStringLiteral("rect"))), o.value(QStringLiteral("desplazable")).toBool(),
                o.value(QStringLiteral("id")).toInt(), o.value(QStringLiteral("maquetado")).toBool()};
        // Under a notice, which floats by design, a text is out of sight, not wrong; under the
        // docked card it is content the card hides.
        if (o.contains(QStringLiteral("tapado"))) {
            const QString tapa = o.value(QStringLiteral("tapado")).toString();
            if (tapa.contains(QLatin1String("CascaronDeTarjeta")))
                r << Falla{QStringLiteral("tapado"), o.value(QStringLiteral("texto")).toString(),
                           o.value(QStringLiteral("ruta")).toString(), QStringLiteral("bajo ") + tapa};
            continue;
        }
        if (o.contains(QStringLiteral("oculto")))
            continue;
        const QRectF widget = rect(o.value(QStringLiteral("widget")));
        t.bien = dentro(t.rect, widget);
        if (!t.bien)
            r << Falla{QStringLiteral("fuera"), t.texto, t.ruta, numeros(t.rect) + QStringLiteral(" ⊄ widget ") + numeros(widget)};
        else if (!t.desplazable && !dentro(t.rect, ventana))
            r << Falla{QStringLiteral("fuera"), t.texto, t.ruta, numeros(t.rect) + QStringLiteral(" ⊄ ventana")};
        else if (!t.desplazable && !dentro(t.rect, rect(o.value(QStringLiteral("visible")))))
            r << Falla{QStringLiteral("recortado"), t.texto, t.ruta,
                       numeros(t.rect) + QStringLiteral(" ⊄ lo que su contenedor muestra ") +
                           numeros(rect(o.value(QStringLiteral("visible"))))};
        else if (!dentro(t.rect, rect(o.value(QStringLiteral("permitido")))))
            r << Falla{QStringLiteral("recortado"), t.texto, t.ruta,
                       numeros(t.rect) + QStringLiteral(" ⊄ recorte ") + numeros(rect(o.value(QStringLiteral("permitido"))))};
        else if (t.desplazable && !o.value(QStringLiteral("deLado")).toBool() &&
                 alaVista(t.rect, rect(o.value(QStringLiteral("visible")))) &&
                 !dentroDeLado(t.rect, rect(o.value(QStringLiteral("visible")))))
            r << Falla{QStringLiteral("recortado"), t.texto, t.ruta,
                       numeros(t.rect) + QStringLiteral(" cortado de lado por un área que solo se desplaza hacia abajo ") +
                           numeros(rect(o.value(QStringLiteral("visible"))))};
        if (o.contains(QStringLiteral("completo")))
            r << Falla{QStringLiteral("elidido"), t.texto, t.ruta,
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
                r << Falla{QStringLiteral("control cortado"), QString(), w.ruta,
                           numeros(w.rect) + QStringLiteral(" cortado de lado ") + numeros(w.visible)};
            continue;
        }
        if (!w.tapado.isEmpty()) {
            if (w.tapado.contains(QLatin1String("CascaronDeTarjeta")))
                r << Falla{QStringLiteral("control tapado"), QString(), w.ruta, QStringLiteral("bajo ") + w.tapado};
            continue;
        }
        if (!dentro(w.rect, ventana))
            r << Falla{QStringLiteral("control fuera"), QString(), w.ruta, numeros(w.rect)};
        else if (!dentro(w.rect, w.visible))
            r << Falla{QStringLiteral("control cortado"), QString(), w.ruta,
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
