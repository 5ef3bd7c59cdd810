/*
 * Draws over the octave bands the times of today, the target with its tolerance and the times
 * versions promise, and describes the band under the pointer. The constructor hands the base chart
 * functions for the header, canvas, reading and legend, and a change in the model or the settings
 * triggers a refresh. datos() gathers a snapshot from the model; painting and reading each take a
 * new one, so no copy has to be kept up to date. Both use the same plot rectangle and band
 * positions, which keeps the reading on the point that was drawn.
 */
#include "Pantallas/Diseno/CurvasDeVersiones.h"
#include "Dominio/Comun/ListaDeBandas.h"

#include "Dominio/Comun/Bandas.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Comun/Literal.h"
#include "Dominio/Tratamiento/DespuesDeInstalar.h"
#include "Dominio/Tratamiento/Schroeder.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Estudio/Cifras.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Diseno/Propuestas.h"
#include "Pantallas/Graficas/Ejes.h"
#include "SistemaDeDiseno/Componentes/Gesto.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QUuid>

#include <cmath>

namespace {

// Bands 0 and 7 sit on the plot's two edges, with equal steps between: in a plot 700 wide, band 3
// is 300 from the left.
double xDeBanda(const QRectF& r, double i)
{
    return r.left() + i / 7.0 * r.width();
}

// A line through the present, finite values; a gap where one is missing.
QPainterPath trazo(const QRectF& r, const std::function<double(double)>& y,
                   const std::function<std::optional<double>(int)>& valor)
{
    QPainterPath camino;
    bool seguir = false;
    for (int i = 0; i < Bandas::cuantas; ++i) {
        const auto v = valor(i);
        if (!v || !std::isfinite(*v)) {
            seguir = false;
            continue;
        }
        // Values outside the scale are held at the plot's edge, so a line runs along it instead of
        // leaving the chart.
        const QPointF punto(xDeBanda(r, i), std::clamp(y(*v), r.top(), r.bottom()));
        // A moveTo after a gap starts a new subpath. A band alone between two gaps leaves a bare
        // moveTo, which draws nothing; for today's line the dots in pintar still show it.
        seguir ? camino.lineTo(punto) : camino.moveTo(punto);
        seguir = true;
    }
    return camino;
}

// A missing value and one that is not finite read the same, as a dash.
QString enSegundos(std::optional<double> v)
{
    return v && std::isfinite(*v) ? QString::asprintf("%.2f s", *v) : QStringLiteral("—");
}

} // namespace

CurvasDeVersiones::CurvasDeVersiones(EstudioFacade& modelo, bool soloActiva, QWidget* padre)
    : Grafica(soloActiva ? QStringLiteral("Cómo va a quedar el recinto") : QStringLiteral("Las versiones, una junto a otra"),
              padre)
    , modelo_(modelo)
    , soloActiva_(soloActiva)
{
    setObjectName(QStringLiteral("curvasDeVersiones"));
    textoDeCabecera = [this] { return textoDelEncabezado(modelo_, soloActiva_); };
    // The version keys belong to the single-version chart. Their three functions give the names,
    // the index of the chosen one and what a press does; names and index follow the project's
    // order, so an index means the same version in all three.
    if (soloActiva_) {
        selector_ = agregarTeclas(QStringLiteral("Versiones"),
            [this] {
                QStringList nombres;
                if (const Proyecto* p = modelo_.proyecto())
                    for (const Version& v : p->versiones)
                        nombres << Propuestas::nombreCorto(v.nombre);
                return nombres;
            },
            [this] {
                const Proyecto* p = modelo_.proyecto();
                const auto activa = modelo_.versionActiva();
                // -1 stands for no key chosen, also when the active version's id is not found in
                // the list.
                if (!p || !activa)
                    return -1;
                for (size_t i = 0; i < p->versiones.size(); ++i)
                    if (p->versiones[i].id == activa->id)
                        return int(i);
                return -1;
            },
            [this](int i) {
                // The index is checked against the project as it is now, which may have fewer
                // versions than when the key was drawn.
                const Proyecto* p = modelo_.proyecto();
                if (p && i >= 0 && size_t(i) < p->versiones.size())
                    modelo_.ponerVersionActivaID(p->versiones[size_t(i)].id);
            });
    }
    ponerLienzo(
        [this](QPainter& p, QSizeF tamano) {
            if (const auto d = datos(modelo_, soloActiva_))
                pintar(p, tamano, *d);
        },
        [this](QPointF punto, QSizeF tamano) -> std::optional<LecturaDeGrafica> {
            const auto d = datos(modelo_, soloActiva_);
            return d ? leer(*d, punto, tamano) : std::nullopt;
        });
    ponerLeyenda([this] { return claves(modelo_, soloActiva_); });

    // Anything the chart reads may change: proposals, pieces, target, measurement, room.
    new Programador(this, {&modelo_, &Ajustes::compartidos()}, [this] { refrescar(); });
    refrescar();
}

QString CurvasDeVersiones::rotuloDeSchroeder(const Datos& d)
{
    return Cifras::rotuloDeSchroeder(d.schroeder, d.schroederEstimado, d.schroederDeOtroBarrido);
}

// Empty only when there is no project. Without an active version the single-version chart has no
// curve, but today's times and the target are still there.
std::optional<CurvasDeVersiones::Datos> CurvasDeVersiones::datos(const EstudioFacade& modelo, bool soloActiva)
{
    const Proyecto* p = modelo.proyecto();
    if (!p)
        return std::nullopt;
    Datos d;
    d.objetivo = Propuestas::objetivo(*p);
    const auto hoy = Propuestas::hoy(modelo, *p);
    d.hoy = hoy.tiempos;
    d.hoyConT30 = hoy.conT30;
    d.medido = hoy.medido;
    // The job's figure and bands, whatever set the analysis has open.
    const Tratamiento::PromesaDelTrabajo promesa = modelo.promesa();
    d.schroeder = promesa.schroeder;
    d.schroederEstimado = promesa.schroederEstimado;
    d.schroederDeOtroBarrido = promesa.schroederDeOtroBarrido;
    const double limite = promesa.desde;
    const auto activa = modelo.versionActiva();
    const QColor acento = colorDeAcento();
    // The active version takes the accent whatever its place; the others take the palette colour
    // of their index. claves() repeats this rule, and the legend matches the lines only while both
    // agree.
    auto agregar = [&](const Version& v, int n) {
        const bool esActiva = activa && activa->id == v.id;
        // Nothing is promised under the Schroeder frequency, so no version's line goes there.
        d.curvas.push_back({Propuestas::nombreCorto(v.nombre), Tratamiento::promesaQueCuenta(modelo.prediccion(v), limite),
                            esActiva ? acento : Propuestas::color(n), esActiva});
    };
    // The index 0 has no effect here, because the active version is drawn in the accent.
    if (soloActiva) {
        if (activa)
            agregar(*activa, 0);
    } else {
        for (size_t n = 0; n < p->versiones.size(); ++n)
            agregar(p->versiones[n], int(n));
    }
    return d;
}

// Leaves 36 on the left, 20 above, 8 on the right and 28 below for the labels. A canvas of 300 by
// 200 gives x from 36 to 292 and y from 20 to 172. A very small canvas gives a negative size,
// which leer and pintar test for.
QRectF CurvasDeVersiones::plot(QSizeF lienzo)
{
    return {36, 20, lienzo.width() - 44, lienzo.height() - 48};
}

// The largest finite figure to be drawn plus a tenth, and at least 1: a highest time of 1.8 gives
// 1.98, while 0.7 would give 0.77 and becomes 1. The target counts with its tolerance, so its band
// fits.
double CurvasDeVersiones::ymax(const Datos& d)
{
    double mayor = -std::numeric_limits<double>::infinity();
    auto tomar = [&](double v) {
        if (std::isfinite(v))
            mayor = std::max(mayor, v);
    };
    for (const auto& v : d.hoy)
        if (v)
            tomar(*v);
    for (const Curva& c : d.curvas)
        for (double v : c.tiempos)
            tomar(v);
    tomar(d.objetivo.t + d.objetivo.tolerancia);
    // With nothing finite to draw, `mayor` is still minus infinity and a fixed height is used.
    return std::isfinite(mayor) ? std::max(1.1 * mayor, 1.0) : 1.1;
}

double CurvasDeVersiones::paso(double ymax)
{
    return ymax <= 1.2 ? 0.2 : ymax <= 3 ? 0.5 : 1.0;
}

// Looks down from the highest band for the first centre below `hz` and puts the line half a step
// after it: if that is band 2, at 2.5/7 of the width. The bands left of the line are then those
// whose centre is below the frequency. With no centre below it there is no line.
std::optional<double> CurvasDeVersiones::xDeSchroeder(double hz, const QRectF& r)
{
    for (int k = Bandas::cuantas - 1; k >= 0; --k)
        if (Bandas::centros[size_t(k)] < hz)
            return r.left() + (k + 0.5) / 7.0 * r.width();
    return std::nullopt;
}

std::optional<LecturaDeGrafica> CurvasDeVersiones::leer(const Datos& d, QPointF punto, QSizeF tamano)
{
    const QRectF r = plot(tamano);
    // The pointer may be up to 10 pixels outside on either side, so the bands on the edges are
    // easy to reach. Its height is not looked at.
    if (r.width() <= 0 || punto.x() < r.left() - 10 || punto.x() > r.right() + 10)
        return std::nullopt;
    // Rounds to the nearest band: 240 into a plot 700 wide is 2.4, so band 2. The clamp is for the
    // margin outside: 110 in a plot 100 wide would round to 8, and becomes 7.
    const int i = std::clamp(int(std::lround((punto.x() - r.left()) / r.width() * 7)), 0, 7);
    QStringList lineas;
    QString banda = QStringLiteral("**") + Bandas::nombre(i) + QStringLiteral("**");
    // The same strict comparison as in xDeSchroeder, so the bands marked here are the ones in the
    // shaded area.
    if (d.schroeder > Bandas::centros[size_t(i)])
        banda += Idioma::traducir(QStringLiteral(" · bajo Schroeder"));
    lineas << banda;
    // The lists may be shorter than the number of bands; a band past their end reads as missing.
    QString hoy = Idioma::traducir(d.medido ? QStringLiteral("medido hoy ") : QStringLiteral("estimado hoy "))
                  + enSegundos(size_t(i) < d.hoy.size() ? d.hoy[size_t(i)] : std::nullopt);
    // A band no take has a valid T20 for stands on its T30, and says so.
    if (size_t(i) < d.hoyConT30.size() && d.hoyConT30[size_t(i)])
        hoy += QStringLiteral(" · T30");
    lineas << hoy;
    const double bajo = d.objetivo.t - d.objetivo.tolerancia, alto = d.objetivo.t + d.objetivo.tolerancia;
    for (const Curva& c : d.curvas) {
        const std::optional<double> v = size_t(i) < c.tiempos.size() ? std::optional(c.tiempos[size_t(i)]) : std::nullopt;
        QString linea = (c.activa ? QStringLiteral("**%1**").arg(c.nombre) : c.nombre) + QLatin1Char(' ') + enSegundos(v);
        // Both ends of the tolerance count as met. With 0.60 ± 0.10, a time of 0.65 gets the tick
        // and 0.72 does not.
        if (v && std::isfinite(*v) && bajo <= *v && *v <= alto)
            linea += QStringLiteral(" ✓");
        lineas << linea;
    }
    lineas << Idioma::traducir(QStringLiteral("objetivo ")) + QString::asprintf("%.2f ± %.2f s", d.objetivo.t, d.objetivo.tolerancia);
    // Returns the band's own position and not the pointer's, so the reading sits on the drawn
    // points.
    return LecturaDeGrafica{xDeBanda(r, i), lineas.join(QLatin1Char('\n'))};
}

// Goes from back to front: grid, shaded areas, Schroeder label, target, today and, on top, the
// versions.
void CurvasDeVersiones::pintar(QPainter& p, QSizeF tamano, const Datos& d)
{
    const QRectF r = plot(tamano);
    if (r.width() <= 0 || r.height() <= 0)
        return;
    const double tope = ymax(d);
    const Ejes ejes = Ejes::lineal(r, 0, 7, 0, tope);
    const double s = paso(tope);
    std::vector<double> rejilla;
    // The small allowance keeps a top grid line that rounding has put just above the scale's end.
    for (int k = 0; k * s <= tope + 1e-9; ++k)
        rejilla.push_back(k * s);
    ejes.rejillaY(p, rejilla, [](double v) { return QString::asprintf("%.1f", v); });
    ejes.unidades(p, QStringLiteral("octava · Hz"), QStringLiteral("s"));
    const QFont fuenteBandas = TextoDeGrafica::fuente(9);
    for (int i = 0; i < Bandas::cuantas; ++i)
        TextoDeGrafica::dibujar(p, Idioma::traducir(Bandas::rotulo(i)), {xDeBanda(r, i), r.bottom() + 12}, fuenteBandas,
                                Fichas::texto3().actual());

    const QColor rojo = Fichas::rojo().actual();
    const auto xs = xDeSchroeder(d.schroeder, r);
    if (xs) {
        p.fillRect(QRectF(r.left(), r.top(), *xs - r.left(), r.height()), conOpacidad(rojo, 0.06));
        QPen pluma(conOpacidad(rojo, 0.7), 1, Qt::CustomDashLine, Qt::FlatCap);
        pluma.setDashPattern({3, 3});
        p.setPen(pluma);
        p.drawLine(QPointF(*xs, r.top()), QPointF(*xs, r.bottom()));
    }

    const QColor acento = colorDeAcento();
    const double t = d.objetivo.t, tol = d.objetivo.tolerancia;
    if (std::isfinite(t) && std::isfinite(tol)) {
        // Each edge is held inside the plot, so a tolerance larger than the target stops at the
        // axis. Screen y grows downwards, which is why the top edge is sorted out with min and
        // abs.
        const double y0 = std::clamp(ejes.y(t + tol), r.top(), r.bottom());
        const double y1 = std::clamp(ejes.y(t - tol), r.top(), r.bottom());
        p.fillRect(QRectF(r.left(), std::min(y0, y1), r.width(), std::abs(y1 - y0)), conOpacidad(acento, 0.12));
    }
    // Eight points a line: the Schroeder label is placed against them on every paint.
    auto hoy = [&d](int i) { return size_t(i) < d.hoy.size() ? d.hoy[size_t(i)] : std::nullopt; };
    // The paths are built before anything is drawn with them, because the Schroeder label has to
    // be placed against the same lines that are painted afterwards.
    const QPainterPath lineaObjetivo = trazo(r, ejes.y, [t](int) { return std::optional(t); });
    const QPainterPath lineaDeHoy = trazo(r, ejes.y, hoy);
    std::vector<QPainterPath> lineasDeVersiones;
    for (const Curva& c : d.curvas)
        lineasDeVersiones.push_back(trazo(r, ejes.y, [&c](int i) {
            return size_t(i) < c.tiempos.size() ? std::optional(c.tiempos[size_t(i)]) : std::nullopt;
        }));

    if (xs) {
        const QString marca = rotuloDeSchroeder(d);
        const QFont fuente = TextoDeGrafica::fuente(9.5);
        // Beside its line, on the side away from the axis labels first, where no line
        // crosses it: near the top, then near the foot, then halfway; else at the top.
        using TextoDeGrafica::Ancla;
        // Six places in order of preference; the first two are the ones near the top, left and
        // then right of the line, and the fallback below relies on that.
        std::vector<QRectF> lugares;
        for (double y : {r.top() + 8, r.bottom() - 8, r.center().y()})
            for (auto [dx, ancla] : {std::pair(-6.0, Ancla::fin), std::pair(6.0, Ancla::inicio)})
                lugares.push_back(TextoDeGrafica::caja(marca, {*xs + dx, y}, fuente, ancla));
        // One polygon for each unbroken stretch, so a gap in a line stays open and the label may
        // sit in it.
        std::vector<QPolygonF> lineas;
        for (const QPainterPath* camino : {&lineaObjetivo, &lineaDeHoy})
            for (const QPolygonF& l : camino->toSubpathPolygons())
                lineas.push_back(l);
        for (const QPainterPath& camino : lineasDeVersiones)
            for (const QPolygonF& l : camino.toSubpathPolygons())
                lineas.push_back(l);
        const QRectF dentro = r.adjusted(4, 0, 0, 0);
        // When no place is free of lines, the label goes near the top: on the left if it fits in
        // the plot, otherwise on the right, as happens when the line is close to the axis.
        const QRectF caja = TextoDeGrafica::libreDeLineas(lugares, dentro, lineas)
                                .value_or(dentro.contains(lugares[0]) ? lugares[0] : lugares[1]);
        TextoDeGrafica::dibujar(p, marca, caja.center(), fuente, Fichas::texto3().actual());
    }

    p.setBrush(Qt::NoBrush);
    QPen objetivo(conOpacidad(acento, 0.8), 1, Qt::CustomDashLine, Qt::FlatCap, Qt::RoundJoin);
    objetivo.setDashPattern({4, 3});
    p.setPen(objetivo);
    p.drawPath(lineaObjetivo);

    const QColor gris = Fichas::texto3().actual();
    p.setPen(QPen(gris, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(lineaDeHoy);
    p.setPen(Qt::NoPen);
    p.setBrush(gris);
    // One dot for each finite value. No clamp is needed at the top, since ymax has already counted
    // these times.
    for (int i = 0; i < Bandas::cuantas; ++i)
        if (const auto v = hoy(i); v && std::isfinite(*v))
            p.drawEllipse(QPointF(xDeBanda(r, i), ejes.y(*v)), 2, 2);
    // The dots left a grey brush, and drawPath would fill the area under the versions' open lines
    // with it.
    p.setBrush(Qt::NoBrush);

    // `k` pairs a curve with its path, which works because the paths were built in the order of
    // `d.curvas`. The active version stands out by its width.
    for (size_t k = 0; k < d.curvas.size(); ++k) {
        const Curva& c = d.curvas[k];
        p.setPen(QPen(c.color, c.activa ? 2.6 : 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(lineasDeVersiones[k]);
    }
}

QString CurvasDeVersiones::textoDelEncabezado(const EstudioFacade& modelo, bool soloActiva)
{
    if (!soloActiva)
        return QStringLiteral("La gris es como está hoy; cada color, lo que promete una versión. La gruesa es la que "
                              "está elegida.");
    // Without an active version a generic word takes the place of the name, so the sentence still
    // reads whole.
    const auto activa = modelo.versionActiva();
    const QString nombre = activa ? Propuestas::nombreCorto(activa->nombre) : Idioma::traducir(QStringLiteral("versión"));
    return Idioma::traducir(QStringLiteral("La gris es como está hoy; la azul, lo que la **%1** promete. La franja es la "
                                           "tolerancia que se va a verificar al terminar."))
        .arg(Literal::enMarcas(nombre));
}

// Empty without a project. Otherwise today comes first, then the versions in the project's order,
// then the target and its tolerance.
std::vector<Clave> CurvasDeVersiones::claves(const EstudioFacade& modelo, bool soloActiva)
{
    std::vector<Clave> c;
    const Proyecto* p = modelo.proyecto();
    if (!p)
        return c;
    const QColor acento = colorDeAcento();
    c.emplace_back(Fichas::texto3().actual(), Idioma::traducir(modelo.medidoDeLaPromesa() ? QStringLiteral("medido hoy")
                                                                                          : QStringLiteral("estimado hoy")));
    const auto activa = modelo.versionActiva();
    if (soloActiva) {
        c.emplace_back(acento, Idioma::traducir(QStringLiteral("con la %1"))
                                   .arg(activa ? Propuestas::nombreCorto(activa->nombre) : QString()));
    } else {
        for (size_t n = 0; n < p->versiones.size(); ++n) {
            const Version& v = p->versiones[n];
            // The colour is chosen as in datos(), by the same index, so a key and its line agree.
            c.emplace_back(activa && activa->id == v.id ? acento : Propuestas::color(int(n)),
                           Propuestas::nombreCorto(v.nombre));
        }
    }
    c.emplace_back(conOpacidad(acento, 0.8), Idioma::traducir(QStringLiteral("objetivo")), true);
    c.emplace_back(conOpacidad(acento, 0.3), traducidoCon("tolerancia ± %.2f s", Propuestas::objetivo(*p).tolerancia), false, true);
    return c;
}
