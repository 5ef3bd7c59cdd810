/*
 * Draws the frequency response in analysis, with its legend and pointer read-out. The constructor
 * hands the painting, reading and legend methods to the base chart as callbacks, and each of them
 * asks `pedir` for the same curve, so they agree on what is shown and cope alike with one still
 * pending. Painting derives a level range from the curve, places the labels around the lines, and
 * then draws a cached layer with the chips on top. Layout and painting must build identical axes,
 * or the labels would no longer match the curves they avoid.
 */
#include "Pantallas/Analisis/GraficaRespuesta.h"
#include "Pantallas/Analisis/Calculando.h"

#include "Negocio/Estudio/Cifras.h"
#include "Dominio/Comun/Imprimir.h"
#include "Nucleo/Analisis/Analisis.h"
#include "Pantallas/Analisis/DatosDeGraficas.h"
#include "Pantallas/Graficas/AvisoDeGrafica.h"
#include "Pantallas/Graficas/Ejes.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <tuple>

namespace {

// Margins are 36 left, 20 top, 12 right and 28 at the foot: a 600 × 400 canvas gives a plot from x
// 36 to 588 and y 20 to 372. Layout, painting and reading all take it from here, so a change moves
// them together.
QRectF plotDe(QSizeF t)
{
    // Room on the right for half of the "20k" label.
    return {36, 20, t.width() - 48, t.height() - 48};
}

QString conSigno(double v)
{
    // The cast drops any fraction; the grid passes multiples of ten, so nothing is lost. Zero
    // stays without a sign.
    const auto n = qint64(v);
    return n > 0 ? QStringLiteral("+%1").arg(n) : QString::number(n);
}

QFont fuenteDeEtiqueta()
{
    return TextoDeGrafica::fuente(10);
}

// The chip of a peak or a dip: its text with a margin each side, centred on `en`.
QRectF cajaDeEtiqueta(const QString& texto, QPointF en)
{
    // Measured on the translated text, because `etiqueta` translates it again when drawing;
    // callers pass the untranslated one. The 10 added gives 5 on each side.
    const double ancho = QFontMetricsF(fuenteDeEtiqueta()).horizontalAdvance(Idioma::traducir(texto)) + 10;
    return {en.x() - ancho / 2, en.y() - 8, ancho, 16};
}

void etiqueta(QPainter& p, const QString& texto, const QRectF& caja)
{
    QPainterPath fondo;
    fondo.addRoundedRect(caja, 3, 3);
    p.fillPath(fondo, Fichas::rotulo().actual());
    TextoDeGrafica::dibujar(p, Idioma::traducir(texto), caja.center(), fuenteDeEtiqueta(), Fichas::ambar());
}

// Places for the chip of a mark at `punto`, best first: on the side `arriba` names, centred
// on the mark or with either end at it; the same on the other side; then beside it; then
// further off on either side, where a curve runs close over or under the mark. Each stays
// over its mark, so that it never reads as another peak's.
std::vector<QRectF> lugaresDeEtiqueta(const QString& texto, QPointF punto, bool arriba)
{
    const QRectF caja = cajaDeEtiqueta(texto, punto);
    // For a chip 80 wide, `corrido` is 30, which leaves the mark 10 inside one end, and `lado` is
    // 48, which leaves a gap of 8 between the mark and the chip's near edge.
    const double corrido = caja.width() / 2 - 10, lado = caja.width() / 2 + 8;
    std::vector<QRectF> lugares;
    const auto fila = [&](double v) {
        for (double x : {0.0, -corrido, corrido})
            lugares.push_back(caja.translated(x, v));
    };
    // Canvas y grows downwards, so up is negative.
    const double hacia = arriba ? -1 : 1;
    // The chip is 16 high and centred on its place, so a shift of 14 leaves 6 between it and the
    // mark.
    fila(14 * hacia);
    fila(-14 * hacia);
    lugares.push_back(caja.translated(lado, 0));
    lugares.push_back(caja.translated(-lado, 0));
    // Six distances, 28 to 98, each tried on both sides with three places: 36 more after the first
    // 8, so 44 in all. The order is the preference, since the search takes the first free one.
    for (double v = 28; v <= 98; v += 14) {
        fila(v * hacia);
        fila(-v * hacia);
    }
    return lugares;
}

} // namespace

// `f` must ascend, because the loop ends at the first frequency above `hasta`. Vectors of
// different length are read up to the shorter one.
QPainterPath curvaEnEjes(const Ejes& e, const std::vector<double>& f, const std::vector<double>& niveles, double hasta)
{
    QPainterPath camino;
    bool abierto = false;
    for (size_t i = 0; i < f.size() && i < niveles.size() && f[i] <= hasta; ++i) {
        // A gap closes the current stretch, so the next finite level starts a new one instead of
        // being joined across the hole. A lone finite level between two gaps only moves the pen
        // and draws no line.
        if (!std::isfinite(niveles[i])) {
            abierto = false;
            continue;
        }
        // A level beyond the axis runs along the plot's edge rather than leaving it.
        const QPointF q(e.x(f[i]), std::clamp(e.y(niveles[i]), e.marco.top(), e.marco.bottom()));
        abierto ? camino.lineTo(q) : camino.moveTo(q);
        abierto = true;
    }
    return camino;
}

// Distance is taken in hertz, not octaves: between 100 and 200, 145 gives 100 (45 away against
// 55), though 200 is nearer in ratio. An empty `f` also gives 0, so callers must check for that
// before indexing.
size_t indiceCercano(const std::vector<double>& f, double hz)
{
    size_t i = 0;
    for (size_t k = 1; k < f.size(); ++k)
        if (std::abs(f[k] - hz) < std::abs(f[i] - hz))
            i = k;
    return i;
}

std::vector<Toma> GraficaRespuesta::consideradas(const EstudioFacade& modelo)
{
    // Without a chosen position every take counts; without a sweep the list stays empty.
    std::vector<Toma> tomas;
    if (const auto barrido = modelo.barridoEnAnalisis())
        for (const Toma& t : barrido->tomas)
            if (!modelo.posicionEnAnalisis() || t.posicion == *modelo.posicionEnAnalisis())
                tomas.push_back(t);
    return tomas;
}

// The result is shared under a key, so callers may ask on every paint or pointer move. Whatever
// the calculation depends on must be in that key, or a change of choice would return the earlier
// curve.
std::shared_ptr<const GraficaRespuesta::Curva> GraficaRespuesta::pedir(EstudioFacade& modelo, double fraccion)
{
    // A ready but empty curve, not null: null means pending, and the chart would announce a
    // calculation that never ends.
    if (!modelo.barridoEnAnalisis())
        return std::make_shared<const Curva>();
    const std::vector<Toma> consideradas = GraficaRespuesta::consideradas(modelo);
    // The other loudspeakers are gathered only when all of them are chosen; otherwise the curve
    // holds just the principal one.
    std::vector<Bocina::Letra> otras;
    if (modelo.bocinaEnAnalisis().todas)
        for (const auto& c : modelo.opcionesDeBocina())
            if (!c.todas)
                otras.push_back(c.letra);
    const Bocina::Letra letra = modelo.letraEnAnalisis();
    QString clave = QStringLiteral("respuesta:%1:%2:").arg(fraccion).arg(int(letra));
    for (Bocina::Letra o : otras)
        clave += QString::number(int(o));
    auto& datos = DatosDeGraficas::de(modelo);
    // The work runs off this thread, after this call may have returned, so the lambda captures
    // copies and a data source instead of the model or references to locals.
    return datos.pedir<Curva>(clave + QLatin1Char(':') + claveDe(consideradas),
                              [fuente = datos.fuente(consideradas), consideradas, letra, otras, fraccion]() -> Curva {
                                  return Resultados::respuestaEnAnalisis(consideradas, letra, otras, fraccion,
                                                                         [&](const Toma& t) { return fuente.ir(t); });
                              });
}

QColor GraficaRespuesta::color(int n)
{
    // Zero is the principal curve. The others take bands 1, 4, 7 and 2 in turn, so a fifth one
    // repeats the first's colour. Painting and legend both number them from 1.
    if (n <= 0)
        return colorDeAcento();
    static constexpr size_t indices[] = {1, 4, 7, 2};
    return Fichas::bandas()[indices[size_t((n - 1) % 4)]];
}

// Covers the principal and the other curves, so that all share one axis. Both ends are multiples
// of ten.
std::pair<double, double> GraficaRespuesta::rango(const Curva& curva)
{
    std::vector<double> niveles;
    if (curva) {
        for (const auto& [letra, c] : curva->otras)
            niveles.insert(niveles.end(), c.begin(), c.end());
        if (curva->principal)
            niveles.insert(niveles.end(), curva->principal->begin(), curva->principal->end());
    }
    // Comparisons with NaN have no consistent order, so non-finite levels must go before the
    // minimum and maximum are sought.
    std::erase_if(niveles, [](double v) { return !std::isfinite(v); });
    if (niveles.empty())
        return {-30, 30};
    // Leaves 3 dB beyond the extremes and rounds outwards. Levels from -12 to 8 give -22 and 20,
    // hence -30 to 20; a peak of 19 makes 22 and lifts the top to 30. The range is at least -30 to
    // 20, so the ±3 dB band always fits, and at most -60 to 50.
    const auto [bajo, alto] = std::minmax_element(niveles.begin(), niveles.end());
    return {std::max(std::floor(std::min(*bajo - 3, -22.0) / 10) * 10, -60.0),
            std::min(std::ceil(std::max(*alto + 3, 20.0) / 10) * 10, 50.0)};
}

GraficaRespuesta::GraficaRespuesta(EstudioFacade& modelo, QWidget* padre)
    : GraficaDeAnalisis(modelo, QStringLiteral("Lo que llega a tu oído"), padre)
{
    soltarAlOcultar(curvas_);
    textoDeCabecera = [] {
        return QStringLiteral("Lo plano es lo bueno. Lo que sale de la **franja de ±3 dB** se oye: los picos retumban y "
                              "los hoyos desaparecen.");
    };
    // Static, so the callbacks below can use it after the constructor has returned. The first
    // entry is the starting choice.
    static constexpr double opciones[] = {3, 6, 24};
    // The smoothing is the study model's, so that the card beside the chart reads the same
    // curve; it starts over with the chart all the same.
    const auto volver = [this] {
        // `this->` is needed: the plain name is the constructor's parameter, which hides the
        // method. The result tells whether the smoothing was really changed.
        const bool cambia = this->modelo().suavizadoEnAnalisis() != opciones[0];
        this->modelo().ponerSuavizadoEnAnalisis(opciones[0]);
        return cambia;
    };
    alEmpezarDeNuevo(volver);
    agregarTeclas(QStringLiteral("Suavizado"),
        [] {
            QStringList n;
            for (double o : opciones)
                n << Idioma::formato(QStringLiteral("1/%lld oct"), {qint64(o)});
            return n;
        },
        [this] { return int(std::find(std::begin(opciones), std::end(opciones), fraccion()) - std::begin(opciones)); },
        [this](int i) { this->modelo().ponerSuavizadoEnAnalisis(opciones[std::clamp(i, 0, 2)]); });
    agregarElegirBocina(false);
    ponerLienzo([this](QPainter& p, QSizeF t) { pintar(p, t); }, [this](QPointF q, QSizeF t) { return leer(q, t); });
    ponerLeyenda([this] { return claves(); });
    // The model may still hold the smoothing left by an earlier chart, so it is set back before
    // the first refresh asks for a curve.
    volver();
    refrescar();
}

namespace {

using Zonas = std::tuple<QString, double, double>;
// The zones meet end to end and cover the whole axis. Their order matters: `Rotulos::zonas` holds
// one entry for each, and painting pairs them by index.
const Zonas zonasDeFrecuencia[] = {{QStringLiteral("graves"), 20, 250},
                                   {QStringLiteral("medios"), 250, 4000},
                                   {QStringLiteral("agudos"), 4000, 20000}};

QFont fuenteDeSchroeder()
{
    return TextoDeGrafica::fuente(10);
}

} // namespace

// Gives the stored places, laying them out again if any input differs. A pending curve is laid out
// as an empty one, so zone names and the Schroeder label already have their places. The reference
// points into `rotulos_`, and a later call with other inputs replaces what it refers to.
const GraficaRespuesta::Rotulos& GraficaRespuesta::rotulos(const std::shared_ptr<const Curva>& curva, QSizeF tamano,
                                                          double s, const QString& rotuloDeSchroeder) const
{
    // Part of the key because translated names have other widths, and boxes measured in one
    // language would not fit another.
    const QString idioma = Idioma::locale().name();
    if (!rotulos_ || rotulos_->curva != curva.get() || rotulos_->tamano != tamano || rotulos_->schroeder != s
        || rotulos_->rotuloDeSchroeder != rotuloDeSchroeder || rotulos_->idioma != idioma)
        rotulos_ = RotulosGuardados{curva.get(), tamano, s, rotuloDeSchroeder, idioma,
                                    colocar(curva ? *curva : Curva(), tamano, s, rotuloDeSchroeder)};
    return rotulos_->rotulos;
}

QRectF GraficaRespuesta::plot(QSizeF tamano)
{
    return plotDe(tamano);
}

// Places are given out in order: zone names, Schroeder label, peak, dip. Each box joins `ocupados`
// once placed, so an earlier label has first choice and later ones go around it.
GraficaRespuesta::Rotulos GraficaRespuesta::colocar(const Curva& c, QSizeF tamano, double s, const QString& rotuloDeSchroeder)
{
    const QRectF r = plotDe(tamano);
    const auto [lo, hi] = rango(c);
    const Ejes e = Ejes::log(r, 20, 20000, lo, hi);
    std::vector<QPolygonF> lineas;
    if (c) {
        const auto agregar = [&](const std::vector<double>& niveles) {
            // Split at the gaps, so the hole between two stretches does not count as a line to
            // avoid.
            for (const QPolygonF& l : curvaEnEjes(e, c->f, niveles).toSubpathPolygons())
                lineas.push_back(l);
        };
        if (c->principal)
            agregar(*c->principal);
        for (const auto& otra : c->otras)
            agregar(otra.second);
    }
    const QRectF lienzo(QPointF(0, 0), tamano);
    Rotulos nuevos;
    std::vector<QRectF> ocupados;
    for (const auto& [nombre, desde, hasta] : zonasDeFrecuencia) {
        // Added even when no free place was found, to keep the entries in step with the zones.
        nuevos.zonas.push_back(ZonasDeFrecuencia::cajaLibreDelNombre(r, lienzo, nombre, e.x(desde), e.x(hasta), lineas));
        if (nuevos.zonas.back())
            ocupados.push_back(*nuevos.zonas.back());
    }
    // At 20 Hz or less the line would lie on the plot's left edge or outside it. Painting applies
    // the same test to the shading and the line.
    if (s > 20) {
        // Right of its line near the top, else left of it, else the same near the foot or
        // halfway; where every place is crossed, the first.
        const QString& texto = rotuloDeSchroeder;
        const double x = e.x(s);
        using TextoDeGrafica::Ancla;
        std::vector<QRectF> lugares;
        for (double y : {r.top() + 22, r.bottom() - 12, r.center().y()})
            for (auto [dx, ancla] : {std::pair(8.0, Ancla::inicio), std::pair(-8.0, Ancla::fin)})
                lugares.push_back(TextoDeGrafica::caja(texto, {x + dx, y}, fuenteDeSchroeder(), ancla));
        // Unlike a chip, this label is never dropped for lack of room, as the line would then
        // stand unexplained.
        nuevos.marca = TextoDeGrafica::libreDeLineas(lugares, r, lineas, ocupados).value_or(lugares.front());
        ocupados.push_back(*nuevos.marca);
    }
    // Peak and dip belong to the principal curve; with only the others present there are no chips.
    if (!c || !c->principal)
        return nuevos;
    // The chips keep clear of the curves and the Schroeder line (a chip's fill would hide
    // them), the zone names, the Schroeder label and each other.
    if (s > 20)
        lineas.push_back(QPolygonF{QPointF(e.x(s), r.top()), QPointF(e.x(s), r.bottom())});
    // Nor do they reach over the level axis' figures, left of the plot, while a place
    // right of them is free (a deep-bass peak takes the one with its left end at the
    // mark); in a chart too small for that, anywhere on the canvas.
    const QRectF dondeCaben(QPointF(r.left(), lienzo.top()), lienzo.bottomRight());
    const auto& pr = *c->principal;
    const auto poner = [&](const QString& texto, QPointF punto, bool arriba) {
        const std::vector<QRectF> lugares = lugaresDeEtiqueta(texto, punto, arriba);
        auto caja = TextoDeGrafica::libreDeLineas(lugares, dondeCaben, lineas, ocupados);
        if (!caja)
            caja = TextoDeGrafica::libreDeLineas(lugares, lienzo, lineas, ocupados);
        if (caja) {
            nuevos.chips.push_back({texto, *caja});
            // The peak is placed first, so the dip's chip has to avoid it.
            ocupados.push_back(*caja);
        }
    };
    if (const auto pico = Resultados::picoDeRespuesta(pr, c->f, s))
        poner(Resultados::textoDePico(*pico), {e.x(pico->f), e.y(pico->db)}, true);
    if (const auto hoyo = Resultados::hoyoDeRespuesta(pr, c->f))
        poner(Resultados::textoDeHoyo(*hoyo), {e.x(hoyo->f), e.y(hoyo->db)}, false);
    return nuevos;
}

// Safe to call at any stage of the data: pending, empty and complete curves all get the axes and
// zones, and differ only in what is drawn over them.
void GraficaRespuesta::pintar(QPainter& p, QSizeF tamano) const
{
    const auto curva = pedir(modelo(), fraccion());
    // Named so that the reference below has something to refer to until the end of the method
    // while the curve is pending.
    const Curva vacia;
    const Curva& c = curva ? *curva : vacia;
    const QRectF r = plotDe(tamano);
    // Plain names, not a structured binding: the lambda below captures them.
    const auto extremos = rango(c);
    const double lo = extremos.first, hi = extremos.second;
    const Ejes e = Ejes::log(r, 20, 20000, lo, hi);
    const double s = modelo().schroederMedido();
    const QString rotulo = Cifras::rotuloDeSchroeder(modelo());
    const Rotulos& lugares = rotulos(curva, tamano, s, rotulo);
    // Zones, shading, grid and curves change only with the data, the size and the colours:
    // drawn once into a layer that later paints copy.
    curvas_.pintar(p, tamano, curva, QString::number(s) + rotulo, [&](QPainter& p) {
        // Zones and shading clip themselves to the plot; the grid's labels stand outside it.
        for (const auto& [nombre, desde, hasta] : zonasDeFrecuencia)
            ZonasDeFrecuencia::dibujarFondo(p, r, nombre, e.x(desde), e.x(hasta));
        for (size_t i = 0; i < lugares.zonas.size(); ++i)
            if (lugares.zonas[i])
                ZonasDeFrecuencia::dibujarNombre(p, std::get<0>(zonasDeFrecuencia[i]), *lugares.zonas[i]);
        // The minimum keeps the shading inside the plot when the frequency lies beyond 20 kHz.
        if (s > 20)
            p.fillRect(QRectF(r.left(), r.top(), std::min(e.x(s), r.right()) - r.left(), r.height()),
                       conOpacidad(Fichas::rojo(), 0.05));
        p.fillRect(QRectF(QPointF(r.left(), e.y(3)), QPointF(r.right(), e.y(-3))), conOpacidad(Fichas::verde(), 0.07));
        std::vector<double> ys;
        // With a range of -30 to 20 this gives six lines, one every 10 dB.
        for (double v = std::ceil(lo / 10) * 10; v <= hi; v += 10)
            ys.push_back(v);
        e.rejillaY(p, ys, conSigno);
        e.rejillaX(p, {20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000}, formatoHz);
        e.unidades(p, QStringLiteral("Hz"), QStringLiteral("dB"));
        if (s > 20) {
            QPen pluma(conOpacidad(Fichas::rojo(), 0.7), 1);
            pluma.setDashPattern({3, 3});
            p.setPen(pluma);
            p.drawLine(QPointF(e.x(s), r.top()), QPointF(e.x(s), r.bottom()));
            if (lugares.marca)
                TextoDeGrafica::dibujar(p, rotulo, lugares.marca->center(), fuenteDeSchroeder(),
                                        TextoDeGrafica::legible(Fichas::coral()));
        }
        // Leaves only the layer's drawing: the grid is done, and the notice or the progress
        // message comes after it.
        if (!c)
            return;
        // Set after the grid, whose figures stand outside the plot. The extra pixel keeps the full
        // width of a stroke that runs clamped along the edge.
        p.setClipRect(r.adjusted(-1, -1, 1, 1));
        for (size_t k = 0; k < c->otras.size(); ++k) {
            QPen pluma(color(int(k) + 1), 1.3);
            pluma.setJoinStyle(Qt::RoundJoin);
            // Qt counts dashes in pen widths, so dividing by 1.3 gives dashes of 4 and gaps of 3
            // whatever the pen's width.
            pluma.setDashPattern({4 / 1.3, 3 / 1.3});
            p.setPen(pluma);
            p.setBrush(Qt::NoBrush);
            p.drawPath(curvaEnEjes(e, c->f, c->otras[k].second));
        }
        // Drawn last, so that it lies over the dashed ones where they cross.
        if (c->principal) {
            QPen pluma(color(0), 2);
            pluma.setJoinStyle(Qt::RoundJoin);
            p.setPen(pluma);
            p.setBrush(Qt::NoBrush);
            p.drawPath(curvaEnEjes(e, c->f, *c->principal));
        }
    });
    p.save();
    p.setClipRect(r.adjusted(-1, -1, 1, 1));
    // Nothing to draw: no set, or none of the position's takes gave a response.
    if (!c || (!c->principal && c->otras.empty())) {
        // Null means still calculating; a curve that exists but holds nothing gets the reason in
        // words.
        if (curva)
            TextoDeGrafica::dibujarAviso(p, DatosDeGraficas::de(modelo()).sinRespuesta(consideradas(modelo())), r,
                                         TextoDeGrafica::fuente(12), Fichas::texto3());
        else
            pintarCalculando(p, r.center());
        p.restore();
        return;
    }
    p.restore();  // labels are not clipped
    for (const Chip& chip : lugares.chips)
        etiqueta(p, chip.texto, chip.caja);
}

// Gives nothing outside the plot or while there is no curve to read. The checks run from pointer
// to optional to contents, each making the next one valid.
std::optional<LecturaDeGrafica> GraficaRespuesta::leer(QPointF punto, QSizeF tamano) const
{
    const QRectF r = plotDe(tamano);
    const auto curva = pedir(modelo(), fraccion());
    if (!r.contains(punto) || !curva || !*curva || (*curva)->f.empty())
        return std::nullopt;
    const auto& c = **curva;
    // Inverse of the logarithmic axis, whose span of 20 to 20000 is a factor of 1000: the left
    // edge gives 20 Hz, a third of the way 200 Hz, the middle about 632 Hz.
    const double fp = 20 * std::pow(1000.0, (punto.x() - r.left()) / r.width());
    const size_t i = indiceCercano(c.f, fp);
    // Shows the curve's own frequency, not the pointer's, since the levels below are those of that
    // point.
    QString texto = Idioma::formato(QStringLiteral("**%lld Hz** · %@"),
                                    {qint64(std::round(c.f[i])), ZonasDeFrecuencia::zona(c.f[i])});
    if (modelo().schroederMedido() > c.f[i])
        texto += Idioma::traducir(QStringLiteral(" · bajo Schroeder"));
    const auto linea = [&](Bocina::Letra letra, double v) {
        return Idioma::imprimir(QStringLiteral("bocina %@  %+.1f dB"), Idioma::traducir(Bocina::nombre(letra)), v);
    };
    // Each level list is checked by itself, as it may be shorter than the frequencies.
    if (c.principal && i < c.principal->size())
        texto += QLatin1Char('\n') + linea(modelo().letraEnAnalisis(), (*c.principal)[i]);
    for (const auto& [letra, otra] : c.otras)
        if (i < otra.size())
            texto += QLatin1Char('\n') + linea(letra, otra[i]);
    // The mark follows the pointer and does not jump to the frequency read.
    return LecturaDeGrafica{punto.x(), texto};
}

// Takes colours by the same numbering as painting, so each entry matches its curve. While the
// curve is pending, the other loudspeakers are absent and only the principal one and the two
// shaded areas are listed.
std::vector<Clave> GraficaRespuesta::claves() const
{
    std::vector<Clave> claves;
    claves.push_back({color(0), Idioma::formato(QStringLiteral("bocina %@"), {etiquetaDeBocina(modelo())})});
    if (modelo().bocinaEnAnalisis().todas)
        if (const auto curva = pedir(modelo(), fraccion()); curva && *curva)
            for (size_t k = 0; k < (*curva)->otras.size(); ++k)
                claves.push_back({color(int(k) + 1),
                                  Idioma::formato(QStringLiteral("bocina %@"),
                                                  {Idioma::traducir(Bocina::nombre((*curva)->otras[k].first))}),
                                  true});
    // These swatches are denser than the areas they stand for, 0.4 against 0.07 here and 0.35
    // against 0.05 below, because so faint a tint would hardly show at that size.
    claves.push_back({conOpacidad(Fichas::verde(), 0.4), QStringLiteral("franja ±3 dB"), false, true});
    claves.push_back({conOpacidad(Fichas::rojo(), 0.35), QStringLiteral("debajo de Schroeder"), false, true});
    return claves;
}
