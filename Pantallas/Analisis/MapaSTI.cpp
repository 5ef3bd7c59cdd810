/*
 * Each paint and each read-out starts from the project, the sweep under analysis and its STI
 * figures. `medidos` joins those figures to the plan's coordinates and `ajuste` fits the room to
 * the canvas; `pintar` and `leer` both go through the two, so the text under the pointer agrees
 * with the zones. The figures are requested from `DatosDeGraficas` and may not be ready, in which
 * case the room is drawn with a notice and there is no read-out. Only the tinted zones are kept
 * between paints, in `zonas_`; the outline, speakers, circles and figures are drawn each time.
 */
#include "Pantallas/Analisis/MapaSTI.h"
#include "Pantallas/Analisis/Calculando.h"

#include "Dominio/Acustica/Medidas.h"
#include "Pantallas/Analisis/DatosDeGraficas.h"
#include "Pantallas/Graficas/AvisoDeGrafica.h"
#include "Pantallas/Graficas/Ejes.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

double MapaSTI::requerido(const Proyecto* proyecto)
{
    // The header, legend and read-out can all ask before a project is open, so null gets the
    // stricter figure instead of being dereferenced.
    if (!proyecto)
        return 0.60;
    switch (proyecto->uso) {
    case UsoDelCuarto::cineEnCasa:
    case UsoDelCuarto::restaurante:
    case UsoDelCuarto::culto:
    case UsoDelCuarto::otro: return 0.50;
    default: return 0.60;
    }
}

// Each limit belongs to the better grade: 0.60 is "bueno" and 0.599 is "regular". The tests run
// from the top down, so their order matters. This scale is fixed and takes no account of the
// room's use, unlike `color`.
QString MapaSTI::calidad(double sti)
{
    if (sti >= 0.75)
        return QStringLiteral("excelente");
    if (sti >= 0.60)
        return QStringLiteral("bueno");
    if (sti >= 0.45)
        return QStringLiteral("regular");
    if (sti >= 0.30)
        return QStringLiteral("pobre");
    return QStringLiteral("malo");
}

// Green follows the use while the red limit stays at 0.30. An STI of 0.55 is green in a
// restaurant, which asks for 0.50, and amber where 0.60 is asked, though `calidad` says "regular"
// in both.
QColor MapaSTI::color(double sti) const
{
    if (sti >= requerido(modelo().proyecto()))
        return Fichas::verde();
    return sti >= 0.30 ? Fichas::ambar() : Fichas::rojo();
}

MapaSTI::MapaSTI(EstudioFacade& modelo, QWidget* padre) : GraficaDeAnalisis(modelo, QStringLiteral("Dónde se entiende"), padre)
{
    soltarAlOcultar(zonas_);
    // The project is looked up on each call, so the sentence follows a change of use. `this->` is
    // needed here and in the legend because the constructor's parameter `modelo` hides the method
    // of that name.
    textoDeCabecera = [this] {
        const Proyecto* p = this->modelo().proyecto();
        const QString uso = Idioma::traducir(p ? nombre(p->uso) : QStringLiteral("Este uso"));
        return Idioma::formato(QStringLiteral("El **STI** de cada posición medida, extendido a su zona. %@ pide %@ como mínimo."),
                               {uso, QString::asprintf("%.2f", requerido(p))});
    };
    ponerLienzo([this](QPainter& p, QSizeF t) { pintar(p, t); }, [this](QPointF q, QSizeF t) { return leer(q, t); });
    // The keys take their limit from `requerido`, as `color` does, so legend and map change
    // together: a restaurant reads "0.50 o más" and "0.30 a 0.50".
    ponerLeyenda([this] {
        const double r = requerido(this->modelo().proyecto());
        return std::vector<Clave>{
            {Fichas::verde(), traducidoCon("%.2f o más · cumple", r), false, true},
            {Fichas::ambar(), traducidoCon("0.30 a %.2f", r), false, true},
            {Fichas::rojo(), QStringLiteral("menos de 0.30 · malo (IEC 60268-16)"), false, true},
            {Fichas::texto2(), QStringLiteral("bocina"), false, true},
        };
    });
    // Comes after the header, canvas and legend have been set.
    refrescar();
}

// An empty result has several causes: no project, no sweep, no usable figures, or figures not
// ready yet. Only the last sets `calculando` to true; it is cleared first so that the early
// returns leave it false.
std::vector<MapaSTI::Medido> MapaSTI::medidos(bool* calculando) const
{
    if (calculando)
        *calculando = false;
    const Proyecto* p = modelo().proyecto();
    const auto barrido = modelo().barridoEnAnalisis();
    if (!p || !barrido)
        return {};
    auto& datos = DatosDeGraficas::de(modelo());
    // The request is keyed by the sweep's takes, so another set of takes asks for its own figures.
    // The lambda holds its own copies of the source and the takes because the local `barrido` ends
    // with this call.
    const auto sti = datos.pedir<std::vector<Resultados::StiDePosicion>>(
        QStringLiteral("sti:") + claveDe(barrido->tomas), [fuente = datos.fuente(barrido->tomas), tomas = barrido->tomas] {
            // One entry per take, in the same order, so that `claridades[i]` belongs to
            // `tomas[i]`; a take without clarity keeps its place with an empty entry.
            std::vector<std::optional<ClaridadDeToma>> claridades;
            for (const Toma& t : tomas)
                claridades.push_back(fuente.claridad(t));
            return Resultados::stiPorPosicion(tomas, claridades);
        });
    std::vector<Medido> medidos;
    // Null means the figures are still being worked out. An empty list, by contrast, is a finished
    // answer and falls through to the loop.
    if (!sti) {
        if (calculando)
            *calculando = true;
        return medidos;
    }
    for (const auto& s : *sti) {
        // Coordinates come from the plan at each call and are not part of the requested figures,
        // so a moved position shows in its new place. A figure whose position is no longer in the
        // plan is dropped.
        const auto pos = std::find_if(p->plan.posiciones.begin(), p->plan.posiciones.end(),
                                      [&](const Posicion& x) { return x.numero == s.posicion; });
        if (pos != p->plan.posiciones.end())
            medidos.push_back({s.posicion, pos->x, pos->y, s.sti});
    }
    return medidos;
}

// Fits the room's bounding box into the canvas, centred, with at least 20 px left at each side and
// 15 px above and below. A room of 8 × 5 m on 440 × 330 px gives min(300 / 5, 400 / 8) = 50 px per
// metre, `izq` = (440 − 400) / 2 = 20 and `arriba` = (330 − 250) / 2 = 40.
std::optional<MapaSTI::Ajuste> MapaSTI::ajuste(QSizeF tamano) const
{
    const Proyecto* p = modelo().proyecto();
    if (!p || p->recinto().vertices.empty())
        return std::nullopt;
    const auto& v = p->recinto().vertices;
    double minX = v[0].x, maxX = v[0].x, minY = v[0].y, maxY = v[0].y;
    for (const Punto& q : v) {
        minX = std::min(minX, q.x), maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
    }
    const double anchoX = maxX - minX, anchoY = maxY - minY;
    // A room on one point has no extent to fit.
    if (anchoX <= 0 && anchoY <= 0)
        return std::nullopt;
    // An axis with no extent counts as infinity, so the other one sets the scale and nothing is
    // divided by zero. The check above guarantees that at least one is finite.
    const double f = std::min(anchoY > 0 ? (tamano.height() - 30) / anchoY : INFINITY,
                              anchoX > 0 ? (tamano.width() - 40) / anchoX : INFINITY);
    return Ajuste{f, (tamano.width() - anchoX * f) / 2, (tamano.height() - anchoY * f) / 2, minX, minY};
}

void MapaSTI::pintar(QPainter& p, QSizeF tamano) const
{
    const auto a = ajuste(tamano);
    const QPointF centro(tamano.width() / 2, tamano.height() / 2);
    if (!a) {
        TextoDeGrafica::dibujar(p, Idioma::traducir(QStringLiteral("Sin el plano del recinto no hay zonas que pintar.")),
                                centro, TextoDeGrafica::fuente(12), Fichas::texto3());
        return;
    }
    // `ajuste` gave a value, so there is a project and its room has vertices. The extremes are
    // gathered again here because `Ajuste` keeps only the minima, and the cell loops need the full
    // extent.
    const Recinto& recinto = modelo().proyecto()->recinto();
    QPolygonF contorno;
    double minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
    for (const Punto& q : recinto.vertices) {
        contorno << a->aLienzo(q.x, q.y);
        minX = std::min(minX, q.x), maxX = std::max(maxX, q.x), minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
    }
    bool calculando = false;
    // `this->` is needed because the local variable hides the method.
    const auto medidos = this->medidos(&calculando);
    if (!medidos.empty()) {
        // Thousands of cells, each graded by its nearest position: drawn once for these
        // positions, this room and this requirement, and copied by the paints after.
        QString clave = QString::number(requerido(modelo().proyecto()));
        // Whatever alters the zones must be in the key, or an old drawing would be reused. One
        // position and a rectangular room give "0.6;1,2,0.55|0,0|8,0|8,5|0,5". The size travels
        // separately, as an argument.
        for (const Medido& m : medidos)
            clave += QStringLiteral(";%1,%2,%3").arg(m.x).arg(m.y).arg(m.sti);
        for (const Punto& q : recinto.vertices)
            clave += QStringLiteral("|%1,%2").arg(q.x).arg(q.y);
        zonas_.pintar(p, tamano, nullptr, clave, [&](QPainter& q) {
            // The cells fill the whole bounding box; the clip cuts them to the outline, which
            // matters for rooms that are not rectangular.
            QPainterPath recorte;
            recorte.addPolygon(contorno);
            q.setClipPath(recorte);
            // Smoothed edges would show as a grid of seams between neighbouring translucent cells.
            q.setRenderHint(QPainter::Antialiasing, false);
            // Colours are worked out once per position, in the order of `medidos`, so that the
            // index `cerca` serves for both lists.
            std::vector<QColor> colores;
            for (const Medido& m : medidos)
                colores.push_back(conOpacidad(color(m.sti), 0.16));
            for (double y = a->arriba; y < a->arriba + (maxY - minY) * a->f; y += 8)
                for (double x = a->izq; x < a->izq + (maxX - minX) * a->f; x += 8) {
                    // The cell is judged by its centre, 4 px in from its corner, turned back into
                    // metres. With 50 px per metre and `minX` 0, the first column's centre lies at
                    // 4 / 50 = 0.08 m.
                    const double qx = (x + 4 - a->izq) / a->f + a->minX, qy = (y + 4 - a->arriba) / a->f + a->minY;
                    size_t cerca = 0;
                    double mejor = INFINITY;
                    for (size_t k = 0; k < medidos.size(); ++k) {
                        const double d = std::hypot(medidos[k].x - qx, medidos[k].y - qy);
                        // The strict comparison leaves a tie with the earlier position in the
                        // list. Distance is a straight line, whatever the shape of the room.
                        if (d < mejor)
                            mejor = d, cerca = k;
                    }
                    // Cells advance by 8 px but are 8.5 px wide, so that no gap opens between them
                    // at fractional coordinates.
                    q.fillRect(QRectF(x, y, 8.5, 8.5), colores[cerca]);
                }
        });
    }
    // Drawn after the zones, so that the tint does not cover the outline or the speakers. The
    // speaker squares are 12 px at any scale, centred on their point.
    p.setPen(QPen(Fichas::texto3().actual(), 2));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(contorno);
    p.setPen(QPen(Fichas::texto2().actual(), 1.4));
    for (const Bocina& b : recinto.bocinas)
        p.drawRect(QRectF(a->aLienzo(b.x, b.y) - QPointF(6, 6), QSizeF(12, 12)));
    // The room is already on the canvas at this point, so the notice appears over the plan.
    // Without a sweep, an empty list of takes is what the explanation is chosen from.
    if (medidos.empty()) {
        if (calculando) {
            pintarCalculando(p, centro);
        } else {
            const auto barrido = modelo().barridoEnAnalisis();
            const QString texto = DatosDeGraficas::de(modelo()).sinRespuesta(
                barrido ? barrido->tomas : std::vector<Toma>{}, QStringLiteral("Sin tomas en este barrido"));
            TextoDeGrafica::dibujarAviso(p, texto, QRectF(QPointF(0, 0), tamano), TextoDeGrafica::fuente(12),
                                         Fichas::texto3());
        }
        return;
    }
    for (const Medido& m : medidos) {
        const QPointF q = a->aLienzo(m.x, m.y);
        const QColor c = color(m.sti);
        p.setPen(QPen(c, 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(q, 7, 7);
        TextoDeGrafica::dibujar(p, traducidoCon("%.2f", m.sti), q - QPointF(0, 20),
                                TextoDeGrafica::fuente(13, QFont::DemiBold), c);
    }
}

// Undoes `aLienzo` to find the point in metres: at 50 px per metre with `izq` 20 and `arriba` 40,
// the pointer at (220, 165) is (4, 2.5). Outside the room's outline there is no read-out, even
// within its bounding box.
std::optional<LecturaDeGrafica> MapaSTI::leer(QPointF punto, QSizeF tamano) const
{
    const auto a = ajuste(tamano);
    if (!a)
        return std::nullopt;
    const Punto q{(punto.x() - a->izq) / a->f + a->minX, (punto.y() - a->arriba) / a->f + a->minY};
    const auto medidos = this->medidos();
    if (medidos.empty() || !Acustica::adentro(q, modelo().proyecto()->recinto().vertices))
        return std::nullopt;
    // Points into the local list, so it is valid only until this method returns. The nearest
    // position is chosen as in `pintar`, but from the pointer itself, so next to a zone's border
    // it may differ from the cell's tint by a few pixels.
    const Medido* cerca = nullptr;
    double mejor = INFINITY;
    for (const Medido& m : medidos)
        if (const double d = std::hypot(m.x - q.x, m.y - q.y); d < mejor)
            mejor = d, cerca = &m;
    return LecturaDeGrafica{punto.x(), Idioma::formato(QStringLiteral("**Posición %lld** · STI "), {cerca->numero})
                                  + QString::asprintf("%.2f", cerca->sti) + QStringLiteral(" · ")
                                  + Idioma::traducir(calidad(cerca->sti)) + Idioma::traducir(QStringLiteral("\n"))
                                  + traducidoCon("a %.1f m de aquí · pide %.2f", mejor, requerido(modelo().proyecto()))};
}
