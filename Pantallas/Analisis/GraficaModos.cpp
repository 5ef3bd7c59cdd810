/*
 * Draws the measured response from 20 to 200 Hz above a strip of the room's calculated modes, and
 * labels the loudest peaks with the mode each one sits on. The mode data come from franja(), a
 * memo keyed by the room's three dimensions and the axial key, which painting, the pointer reading
 * and modos() share. The curve is requested anew by each method that needs it and may not be ready
 * yet, so they all handle its absence. Painting goes from back to front: grid, strip, curve, then
 * labels, which are placed together before the first one is drawn.
 */
#include "Pantallas/Analisis/GraficaModos.h"
#include "Pantallas/Analisis/Calculando.h"

#include "Dominio/Acustica/FranjaDeModos.h"
#include "Negocio/Estudio/Cifras.h"
#include "Dominio/Comun/Imprimir.h"
#include "Pantallas/Graficas/Ejes.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// Height of the strip of modes under the plot: full in a tall canvas, shorter in a short
// one, so that the curve above keeps room to read.
double franjaDe(QSizeF t)
{
    // 56 px is what plotDe keeps free above and below the plot besides the strip. A canvas 200 px
    // high gives 43.2, cut to 26; one of 120 px gives 19.2; anything under about 102 px stays at
    // 14.
    return std::clamp((t.height() - 56) * 0.3, 14.0, 26.0);
}

// pintar and leer both take their geometry from here, so the pointer reads the frequency that was
// painted. On a 400 × 200 canvas the strip is 26 px high and the plot spans y from 20 to 138;
// pintar then puts the strip at 146 to 172, its labels at 183 and the unit at 196.
QRectF plotDe(QSizeF t)
{
    // Room on the right for half of the last frequency label; below, the strip of modes, its
    // frequency labels and the unit.
    return {36, 20, t.width() - 48, t.height() - 56 - franjaDe(t)};
}

// Limits of the calculated strip. The axes in pintar, the inverse in leer and the cut in rango
// write 20 and 200 out as literals, so a change of span has to touch all of them.
constexpr double kDesde = 20;
constexpr double kHasta = 200;
// More columns than any screen gives the strip: two modes closer than this share a ray.
constexpr int kColumnas = 2048;

// A peak with no mode near it holds an empty optional and counts as not axial, so picos() drops it
// too while the axial key is on.
bool esAxial(const std::optional<Acustica::Modo>& m)
{
    return m && m->tipo == Acustica::Modo::Tipo::axial;
}

} // namespace

// Adds 6 px of air on each side of the translated text. pintar reserves space with this size and
// rotulo paints its plate with it, so the two must keep using the same font.
QSizeF tamanoDeRotulo(const QString& texto)
{
    return {QFontMetricsF(TextoDeGrafica::fuente(10)).horizontalAdvance(Idioma::traducir(texto)) + 12, 17};
}

// The point is the centre of the plate, not a corner or baseline; pintar passes the centre of the
// rectangle the label was finally given.
void rotulo(QPainter& p, const QString& texto, QPointF en, const QColor& color)
{
    const QString t = Idioma::traducir(texto);
    const QSizeF tamano = tamanoDeRotulo(t);
    QPainterPath caja;
    caja.addRoundedRect(QRectF(QPointF(en.x() - tamano.width() / 2, en.y() - tamano.height() / 2), tamano), 4, 4);
    p.fillPath(caja, Fichas::rotulo().actual());
    TextoDeGrafica::dibujar(p, t, en, TextoDeGrafica::fuente(10), color);
}

GraficaModos::GraficaModos(EstudioFacade& modelo, QWidget* padre)
    : GraficaDeAnalisis(modelo, QStringLiteral("Qué modo es cada pico"), padre)
{
    soltarAlOcultar(curvas_);
    textoDeCabecera = [this] {
        // The explicit this-> is needed: inside the lambda the bare name would find the
        // constructor's parameter, which is not captured. Without a project the dimensions read
        // 0.00.
        const Proyecto* p = this->modelo().proyecto();
        const Recinto* r = p ? &p->recinto() : nullptr;
        return traducidoCon("Las rayas son los modos que salen de **%.2f × %.2f × %.2f m**; la curva, lo medido. Un pico "
                            "sobre una raya ámbar es un modo axial: el más fuerte.",
                            r ? r->largo() : 0.0, r ? r->ancho() : 0.0, r ? r->alto : 0.0);
    };
    agregarTeclasDe(QStringLiteral("Modos"), soloAxiales_, QStringLiteral("Axiales"), QStringLiteral("Todos"), true);
    agregarElegirBocina(true);
    ponerLienzo([this](QPainter& p, QSizeF t) { pintar(p, t); }, [this](QPointF q, QSizeF t) { return leer(q, t); });
    // The legend is built on each call, so it follows the key: with axial modes alone, the
    // tangential and oblique entries go, as their rays do.
    ponerLeyenda([this] {
        std::vector<Clave> c{{Fichas::ambar(), QStringLiteral("axial"), false, true}};
        if (!soloAxiales_) {
            c.push_back({conOpacidad(colorDeAcento(), 0.8), QStringLiteral("tangencial"), false, true});
            c.push_back({Fichas::texto3(), QStringLiteral("oblicuo"), false, true});
        }
        c.push_back({colorDeAcento(), QStringLiteral("medido")});
        return c;
    });
    // A large hall has tens of thousands of modes: the strip is worked out when the room
    // changes, not when it is painted.
    for (auto senal : {&EstudioFacade::abiertosCambio, &EstudioFacade::activoIDCambio})
        connect(&modelo, senal, this, [this] { franja(); });
    // A warm-up, not a requirement: franja() checks its own key, so a painting that comes first
    // would still get correct modes, just at the cost of computing them then.
    franja();
    refrescar();
}

// Returns a reference to the member, which a later call overwrites once the room or the key has
// changed. Callers should use it at once and not keep it across such a change.
const GraficaModos::Franja& GraficaModos::franja() const
{
    const Proyecto* p = modelo().proyecto();
    const Recinto* r = p ? &p->recinto() : nullptr;
    const auto clave = r ? std::optional(std::tuple{r->largo(), r->ancho(), r->alto, soloAxiales_}) : std::nullopt;
    // Two empty optionals compare equal, so without a project the untouched, empty strip is
    // returned straight away. Pressing the axial key changes the tuple and forces new work on the
    // next call.
    if (clave == claveDeFranja_)
        return franja_;
    Franja nueva;
    if (r) {
        auto todos = Acustica::modos(r->largo(), r->ancho(), r->alto, kHasta);
        // Filtering comes before the rays and the coincidence are derived, so with the key on the
        // strip, the coincident pair and the pointer reading all speak of axial modes alone.
        if (soloAxiales_)
            std::erase_if(todos, [](const Acustica::Modo& m) { return m.tipo != Acustica::Modo::Tipo::axial; });
        nueva.todos = std::make_shared<const std::vector<Acustica::Modo>>(std::move(todos));
        nueva.rayas = Acustica::rayasDeModos(*nueva.todos, kDesde, kHasta, kColumnas);
        nueva.coincidencia = Acustica::primeraCoincidencia(*nueva.todos);
    }
    // Value and key are replaced together and last, so an exception during the calculation leaves
    // the former pair intact and matching.
    franja_ = std::move(nueva);
    claveDeFranja_ = clave;
    return franja_;
}

// Hands out a copy, so the caller may keep it while the strip is recomputed; an empty list stands
// for no project.
std::vector<Acustica::Modo> GraficaModos::modos() const
{
    const auto& f = franja();
    return f.todos ? *f.todos : std::vector<Acustica::Modo>{};
}

std::vector<Resultados::PicoConModo> GraficaModos::picos() const
{
    const Proyecto* p = modelo().proyecto();
    const auto curva = GraficaRespuesta::pedir(modelo(), 24);
    // Three levels of absence are checked in order: the outer one means the curve is still being
    // worked out, the inner ones that there is no take to show. All give an empty list.
    if (!p || !curva || !*curva || !(*curva)->principal)
        return {};
    auto picos = Resultados::picosConModo(*(*curva)->principal, (*curva)->f, p->recinto());
    if (soloAxiales_)
        std::erase_if(picos, [](const auto& pico) { return !esAxial(pico.modo); });
    return picos;
}

// The default span of −14 to 18 dB only ever widens. Levels from −20.4 to 12.2 dB give
// floor(−23.4) = −24 below and ceil(15.2) = 16 above, which yields to 18, so the result is {−24,
// 18}. Values above 200 Hz or not finite are ignored, as one infinity would ruin the axis.
std::pair<double, double> GraficaModos::rango(const GraficaRespuesta::Curva& curva)
{
    std::vector<double> niveles;
    if (curva && curva->principal)
        for (size_t i = 0; i < curva->f.size() && i < curva->principal->size(); ++i)
            if (curva->f[i] <= 200 && std::isfinite((*curva->principal)[i]))
                niveles.push_back((*curva->principal)[i]);
    // Must come before the extremes are taken: on an empty list minmax_element returns the end
    // iterator, which cannot be dereferenced.
    if (niveles.empty())
        return {-14, 18};
    const auto [bajo, alto] = std::minmax_element(niveles.begin(), niveles.end());
    return {std::min(std::floor(*bajo - 3), -14.0), std::max(std::ceil(*alto + 3), 18.0)};
}

void GraficaModos::pintar(QPainter& p, QSizeF tamano) const
{
    const auto curva = GraficaRespuesta::pedir(modelo(), 24);
    const GraficaRespuesta::Curva vacia;
    const auto& c = curva ? *curva : vacia;
    const QRectF r = plotDe(tamano);
    const auto [bajo, alto] = rango(c);
    const Ejes e = Ejes::log(r, 20, 200, bajo, alto);
    const double s = modelo().schroederMedido();
    const double franja = franjaDe(tamano);
    const double fondo = r.bottom() + 8 + franja;
    std::vector<double> ys;
    // Starts at the first multiple of ten inside the range: from −14 to 18 the lines fall at −10,
    // 0 and 10.
    for (double v = std::ceil(bajo / 10) * 10; v <= alto; v += 10)
        ys.push_back(v);
    e.rejillaY(p, ys, [](double v) { return v > 0 ? QStringLiteral("+%1").arg(qint64(v)) : QString::number(qint64(v)); });
    // Texts the peak labels must leave uncovered.
    std::vector<QRectF> ocupados;
    // The marker is drawn strictly inside the axis; a frequency on or beyond either end gets
    // neither line nor text. The same condition is repeated further down when the line becomes an
    // obstacle for labels.
    if (20 < s && s < 200) {
        QPen pluma(conOpacidad(Fichas::coral(), 0.7), 1);
        pluma.setDashPattern({3, 3});
        p.setPen(pluma);
        p.drawLine(QPointF(e.x(s), r.top()), QPointF(e.x(s), r.bottom()));
        const QString schroeder = Cifras::rotuloDeSchroeder(modelo());
        const QFont letra = TextoDeGrafica::fuente(9.5);
        const QFontMetricsF m(letra);
        const double ancho = m.horizontalAdvance(schroeder);
        // The text ends 6 px left of the line, so its box is worked out backwards from there. It
        // has to match the text drawn next, or a peak label could cover it.
        ocupados.emplace_back(e.x(s) - 6 - ancho, r.top() + 10 - m.height() / 2, ancho, m.height());
        TextoDeGrafica::dibujar(p, schroeder, {e.x(s) - 6, r.top() + 10}, letra, TextoDeGrafica::legible(Fichas::coral()),
                                TextoDeGrafica::Ancla::fin);
    }
    p.fillRect(QRectF(r.left(), r.bottom() + 8, r.width(), franja), Fichas::tinta(0.03).actual());
    // The local height named franja hides the method, hence this->.
    const Franja& modos = this->franja();
    for (const Acustica::Modo& m : modos.rayas) {
        const double x = e.x(m.f);
        const bool axial = m.tipo == Acustica::Modo::Tipo::axial;
        // Rays stand on the strip's bottom edge and their height tells the type: in a 26 px strip
        // an axial ray takes all 26, a tangential one about 16 and an oblique one about 10.
        const double h = franja * (axial ? 1 : m.tipo == Acustica::Modo::Tipo::tangencial ? 0.62 : 0.38);
        const QColor color = axial ? Fichas::ambar().actual()
                             : m.tipo == Acustica::Modo::Tipo::tangencial ? conOpacidad(colorDeAcento(), 0.8)
                                                                          : Fichas::texto3().actual();
        p.fillRect(QRectF(x - 1, fondo - h, 2, h), color);
        // Axial modes also get a faint dashed line up through the plot, so that a peak can be
        // matched with its ray by eye.
        if (axial) {
            QPen pluma(conOpacidad(Fichas::ambar(), 0.14), 1);
            pluma.setDashPattern({2, 3});
            p.setPen(pluma);
            p.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
        }
    }
    for (double hz : {20.0, 30.0, 50.0, 70.0, 100.0, 150.0, 200.0}) {
        p.setPen(QPen(Fichas::tinta(0.05).actual(), 1));
        p.drawLine(QPointF(e.x(hz), r.top()), QPointF(e.x(hz), r.bottom()));
        TextoDeGrafica::dibujar(p, QString::number(qint64(hz)), {e.x(hz), fondo + 11}, TextoDeGrafica::fuente(9),
                                Fichas::texto3());
    }
    e.unidades(p, QString(), QStringLiteral("dB"));
    TextoDeGrafica::dibujar(p, Idioma::traducir(QStringLiteral("Hz")), {r.right(), fondo + 24},
                            TextoDeGrafica::fuente(9, QFont::DemiBold), Fichas::texto3(), TextoDeGrafica::Ancla::fin);
    if (c && c->principal) {
        // The axes inside the drawing derive from the canvas size and the curve's own range, and
        // both the size and the curve are handed to the layer with it.
        curvas_.pintar(p, tamano, curva, {}, [&](QPainter& q) {
            QPen pluma(colorDeAcento(), 1.6);
            pluma.setJoinStyle(Qt::RoundJoin);
            q.setPen(pluma);
            q.setBrush(Qt::NoBrush);
            q.drawPath(curvaEnEjes(e, c->f, *c->principal, 200));
        });
    } else if (curva) {
        // The request has been answered but holds no curve: the calculated modes above remain
        // valid on their own.
        TextoDeGrafica::dibujar(p,
                                Idioma::formato(QStringLiteral("Sin toma de la bocina %@ en esta posición: solo los modos calculados."),
                                                {etiquetaDeBocina(modelo())}),
                                r.center(), TextoDeGrafica::fuente(12), Fichas::texto3());
    } else {
        pintarCalculando(p, r.center());
    }
    // The three loudest peaks, then the pair of modes that coincide: where labels would
    // cover each other in a narrow graph, the louder keeps its place and the others go up
    // or are left out.
    std::vector<QString> textos;
    // These lists run in step: entry k of the texts, colours, requested boxes and later the placed
    // boxes belongs to the same label.
    std::vector<QColor> colores;
    std::vector<QRectF> pedidos;
    const auto pedir = [&](const QString& texto, double x, double y, double margen, const QColor& color) {
        const QSizeF t = tamanoDeRotulo(texto);
        // Keeps the label's centre at least margen from the plot's sides. With a plot from x 36 to
        // 388, a margin of 70 and a label 120 wide, a peak at x 40 is labelled at 106. A plot too
        // narrow for that centres the label, since std::clamp is undefined when its lower bound
        // exceeds the upper.
        const double medio = std::max(margen, t.width() / 2);
        x = r.width() > 2 * medio ? std::clamp(x, r.left() + medio, r.right() - medio) : r.center().x();
        textos.push_back(texto);
        colores.push_back(color);
        pedidos.emplace_back(QPointF(x - t.width() / 2, y - t.height() / 2), t);
    };
    const auto picos = this->picos();
    for (size_t k = 0; k < picos.size() && k < 3; ++k) {
        const auto& pico = picos[k];
        const QString texto = Idioma::formato(QStringLiteral("%lld Hz · "), {qint64(std::round(pico.f))})
                              + (pico.modo ? pico.modo->descripcion() : Idioma::traducir(QStringLiteral("sin modo cerca")));
        // Over its peak: up to the canvas's top edge rather than down onto the peak.
        pedir(texto, e.x(pico.f), std::max(e.y(pico.db) - 16, tamanoDeRotulo(texto).height() / 2 + 1), 70, Fichas::ambar());
    }
    // The text gives the mean of the two frequencies while the label stands over the first: 57.2
    // and 57.6 Hz read 57.4, placed at 57.2.
    if (modos.coincidencia) {
        const auto& [a, b] = *modos.coincidencia;
        pedir(traducidoCon("%.1f Hz · dos modos encima", (a.f + b.f) / 2), e.x(a.f), r.bottom() - 12, 80, TextoDeGrafica::legible(Fichas::coral()));
    }
    // Sideways the labels stay within the plot, but upwards the frame reaches the canvas's edge,
    // which leaves room to stack them over high peaks.
    const QRectF marco(r.left(), 0, r.width(), r.bottom());
    auto puestos = TextoDeGrafica::apilar(pedidos, marco, ocupados);
    // A label's plate hides what runs under it: one the curve or the Schroeder line crosses
    // where it was stacked goes to the first free place near it, or without.
    std::vector<QPolygonF> lineas;
    if (c && c->principal)
        for (const QPolygonF& l : curvaEnEjes(e, c->f, *c->principal, 200).toSubpathPolygons())
            lineas.push_back(l);
    if (20 < s && s < 200)
        lineas.push_back(QPolygonF{QPointF(e.x(s), r.top()), QPointF(e.x(s), r.bottom())});
    for (size_t k = 0; k < puestos.size(); ++k) {
        // Offering the current box as the sole candidate turns the search into a test: a result
        // means no line crosses it and the label stays put.
        if (!puestos[k] || TextoDeGrafica::libreDeLineas({*puestos[k]}, marco, lineas, {}, 0))
            continue;
        std::vector<QRectF> otros = ocupados;
        for (size_t j = 0; j < puestos.size(); ++j)
            if (j != k && puestos[j])
                otros.push_back(*puestos[j]);
        // The other labels' current places count as occupied, so a moved label does not land on
        // one. Moves are made in order, and later labels see the earlier ones where they now are.
        // With no free place the entry becomes empty and the label is not painted.
        puestos[k] = TextoDeGrafica::libreDeLineas(TextoDeGrafica::alrededor(*puestos[k], 6, 48), marco, lineas, otros);
    }
    for (size_t k = 0; k < puestos.size(); ++k)
        if (puestos[k])
            rotulo(p, textos[k], puestos[k]->center(), colores[k]);
}

// Only the horizontal position is checked, so the strip and its frequency labels can be read as
// well as the plot.
std::optional<LecturaDeGrafica> GraficaModos::leer(QPointF punto, QSizeF tamano) const
{
    const QRectF r = plotDe(tamano);
    if (punto.x() < r.left() || punto.x() > r.right())
        return std::nullopt;
    // Inverse of the logarithmic axis, which spans exactly one decade: the left edge gives 20 Hz,
    // the middle about 63 and the right edge 200.
    const double fp = 20 * std::pow(10.0, (punto.x() - r.left()) / r.width());
    QString texto = QStringLiteral("**%1 Hz**").arg(qint64(std::round(fp)));
    const auto curva = GraficaRespuesta::pedir(modelo(), 24);
    if (curva && *curva && (*curva)->principal && !(*curva)->f.empty()) {
        const size_t i = indiceCercano((*curva)->f, fp);
        if (i < (*curva)->principal->size())
            texto += QLatin1Char('\n') + traducidoCon("medido %+.1f dB", (*(*curva)->principal)[i]);
    }
    // Searches the full list and not the rays, because modes that share a ray would be lost there.
    const auto& modos = franja().todos;
    if (modos && !modos->empty()) {
        // The list is sorted: the nearest mode is beside the first one above.
        auto cerca = std::lower_bound(modos->begin(), modos->end(), fp,
                                      [](const Acustica::Modo& m, double f) { return m.f < f; });
        // Steps back when no mode lies above, or when the one below is as near or nearer; the
        // non-empty check makes that step valid. At 50 Hz with modes at 48 and 53 the search lands
        // on 53 and goes back to 48.
        if (cerca == modos->end() || (cerca != modos->begin() && std::abs(std::prev(cerca)->f - fp) <= std::abs(cerca->f - fp)))
            cerca = std::prev(cerca);
        // The tolerance is relative, as suits a logarithmic axis: at 50 Hz a mode must be less
        // than 3 Hz away, at 150 Hz less than 9.
        if (std::abs(cerca->f - fp) < 0.06 * fp) {
            texto += QLatin1Char('\n') + Idioma::imprimir(QStringLiteral("modo %.1f Hz · %@"), cerca->f, cerca->descripcion());
        }
    }
    return LecturaDeGrafica{punto.x(), texto};
}
