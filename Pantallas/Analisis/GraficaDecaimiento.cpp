/*
 * Shows how the level falls over the first 1.4 s of a response, in one octave band or in all of
 * them, as the measured energy and the Schroeder integral. datosActuales describes the request in
 * a key and asks the shared store for the result, which calcular works out by filtering one
 * response per band. Until the data arrive, pintar shows a notice over the axes; afterwards
 * pintarCurvas strokes the curves through a cache. The pointer reading uses the same data and
 * rectangle, so it agrees with the drawing. The chosen band lives in the model, where both the
 * keys and the legend change it.
 */
#include "Pantallas/Analisis/GraficaDecaimiento.h"
#include "Dominio/Comun/ListaDeBandas.h"
#include "Pantallas/Analisis/Calculando.h"

#include "Dominio/Comun/Bandas.h"
#include "Dominio/Comun/Idioma.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Nucleo/DSP/DSP+Tercios.h"
#include "Pantallas/Analisis/DatosDeGraficas.h"
#include "Pantallas/Graficas/AvisoDeGrafica.h"
#include "Pantallas/Graficas/Ejes.h"
#include "SistemaDeDiseno/Contraste.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

constexpr double fs = 48000;
constexpr double segundos = 1.4;
// 240 samples at 48000 per second are 5 ms, the same spacing that deSchroeder, pintarCurvas and
// leer assume with their literal 0.005. Changing one without the others would shift the two curves
// against each other.
constexpr size_t bloque = 240;

// No choice, or an index out of range, means every band; the indices returned can therefore be
// used on the band tables unchecked.
std::vector<int> bandasDe(const std::optional<int>& elegida)
{
    if (elegida && *elegida >= 0 && *elegida < Bandas::cuantas)
        return {*elegida};
    std::vector<int> todas;
    for (int i = 0; i < Bandas::cuantas; ++i)
        todas.push_back(i);
    return todas;
}

// A polyline that breaks at non-finite levels.
QPainterPath trazo(const std::vector<std::pair<double, double>>& puntos, const Ejes& e)
{
    QPainterPath camino;
    bool abierto = false;
    for (const auto& [t, db] : puntos) {
        // After a gap the next finite point starts a new stretch with moveTo, so no line is drawn
        // across the missing levels.
        if (!std::isfinite(db)) {
            abierto = false;
            continue;
        }
        // Levels outside the axis run along its edge: a block at −90 dB is drawn on the −70 line.
        const QPointF q(e.x(t), std::clamp(e.y(db), e.marco.top(), e.marco.bottom()));
        if (abierto)
            camino.lineTo(q);
        else
            camino.moveTo(q);
        abierto = true;
    }
    return camino;
}

// Turns positions in the curve into seconds: entry 200 falls at 1.0 s.
std::vector<std::pair<double, double>> deSchroeder(const std::vector<double>& curva)
{
    std::vector<std::pair<double, double>> puntos;
    for (size_t k = 0; k < curva.size(); ++k)
        puntos.emplace_back(double(k) * 0.005, curva[k]);
    return puntos;
}

void trazar(QPainter& p, const QPainterPath& camino, const QColor& color, double ancho)
{
    QPen pluma(color, ancho);
    pluma.setJoinStyle(Qt::RoundJoin);
    pluma.setCapStyle(Qt::FlatCap);
    // Hairlines take the cosmetic stroker: far faster on dense curves, the same look.
    pluma.setCosmetic(ancho <= 1);
    p.setPen(pluma);
    // drawPath also fills with the current brush, which would close and paint the area under an
    // open curve.
    p.setBrush(Qt::NoBrush);
    p.drawPath(camino);
}

} // namespace

// Energy of consecutive 5 ms blocks in dB, relative to the loudest block of the first 4800 samples
// (100 ms). A later block may be louder and come out above 0 dB; trazo then holds it at the top
// edge.
std::vector<GraficaDecaimiento::Punto> GraficaDecaimiento::caidaMedida(const std::vector<float>& x)
{
    const size_t n = x.size();
    auto energia = [&](size_t desde) {
        double e = 0;
        for (size_t k = desde; k < std::min(desde + bloque, n); ++k) {
            const float c = x[k] * x[k];
            e += double(c);
        }
        return e;
    };
    double referencia = 0;
    bool hay = false;
    for (size_t inicio = 0; inicio < std::min<size_t>(n, 4800); inicio += bloque) {
        referencia = hay ? std::max(referencia, energia(inicio)) : energia(inicio);
        hay = true;
    }
    // Reached only by an empty response, which yields no points either.
    if (!hay)
        referencia = 1;
    std::vector<Punto> puntos;
    // The comparison is strict, so a block ending exactly at the last sample is left out: 480
    // samples give one point, not two. The time limit allows at most 280 points, the last at 1.395
    // s.
    for (size_t i = 0; bloque * (i + 1) < n && double(bloque * i) / fs < segundos; ++i) {
        // A silent opening gives a reference of zero, and the ratio is set to 0 instead of
        // dividing by it. Ratios up to 1e-9 become −90 dB, which also keeps zero out of the
        // logarithm; a ratio of 0.01 gives −20 dB.
        const double r = referencia > 0 ? energia(bloque * i) / referencia : 0;
        puntos.push_back({double(bloque * i) / fs, r > 1e-9 ? 10 * std::log10(r) : -90.0});
    }
    return puntos;
}

// Only the first response is used. Each band is filtered once, and that signal feeds both the
// analysis and the measured fall. The band indices must be valid, as bandasDe ensures.
GraficaDecaimiento::Datos GraficaDecaimiento::calcular(const std::vector<std::vector<float>>& respuestas,
                                                       const std::vector<int>& bandas,
                                                       const Decaimiento::Exigencia& exigencia)
{
    Datos datos;
    if (respuestas.empty())
        return datos;
    // Tells a finished result without a response apart from data still being worked out, which
    // pintar receives as a null pointer.
    datos.hayRespuesta = true;
    for (int i : bandas) {
        const double centro = Bandas::centros[size_t(i)];
        const std::vector<float> filtrada = DSP::octava(respuestas.front(), centro, fs);
        datos.bandas.push_back({i, Decaimiento::analizarBanda(filtrada, centro, fs, exigencia), caidaMedida(filtrada)});
    }
    return datos;
}

GraficaDecaimiento::GraficaDecaimiento(EstudioFacade& modelo, QWidget* padre)
    : GraficaDeAnalisis(modelo, QStringLiteral("Cómo se apaga el recinto"), padre)
{
    soltarAlOcultar(curvas_);
    textoDeCabecera = [] {
        return QStringLiteral("Cuánto tarda el sonido en bajar 60 dB. **T20** mide de −5 a −25 dB y lo estira; "
                              "**T30**, de −5 a −35.");
    };
    // The three functions go through opcionesDeBanda, so labels, selected position and clicks
    // refer to the same list.
    teclas_ = agregarTeclas(QStringLiteral("Bandas"),
        [this] {
            QStringList nombres;
            for (int o : opcionesDeBanda())
                nombres << (o < 0 ? QStringLiteral("Todas") : Bandas::nombre(o));
            return nombres;
        },
        [this] {
            const auto o = opcionesDeBanda();
            // The constructor's parameter hides the method of the same name, hence the explicit
            // this. −1 stands for no band chosen.
            const int valor = this->modelo().bandaEnAnalisis().value_or(-1);
            // The search always finds its value, because opcionesDeBanda adds the current band:
            // with band 2 chosen the list is −1, 4, 2 and the position is 2.
            return int(std::find(o.begin(), o.end(), valor) - o.begin());
        },
        [this](int i) {
            const auto o = opcionesDeBanda();
            if (i >= 0 && size_t(i) < o.size())
                this->modelo().ponerBandaEnAnalisis(o[size_t(i)] < 0 ? std::nullopt : std::optional<int>(o[size_t(i)]));
        });
    agregarElegirBocina(true);
    ponerLienzo([this](QPainter& p, QSizeF t) { pintar(p, t); },
                [this](QPointF q, QSizeF t) { return leer(q, t); });
    ponerLeyenda([this] { return claves(); });
    refrescar();
}

// All bands and band 4 are always offered. Another band, such as one picked in the legend, gets a
// third key for as long as it is chosen.
std::vector<int> GraficaDecaimiento::opcionesDeBanda() const
{
    std::vector<int> o{-1, 4};
    if (const auto b = modelo().bandaEnAnalisis(); b && *b != 4)
        o.push_back(*b);
    return o;
}

// The key gathers what the result depends on: the takes, the bands and the thresholds of the
// analysis. Anything new that calcular comes to depend on has to join it, or an old result would
// be served.
std::shared_ptr<const GraficaDecaimiento::Datos> GraficaDecaimiento::datosActuales() const
{
    const auto tomas = modelo().tomasDeUnaBocina();
    const auto bandas = bandasDe(modelo().bandaEnAnalisis());
    const auto exigencia = Ajustes::compartidos().d().exigencia;
    QString clave = QStringLiteral("decaimiento:") + claveDe(tomas);
    // The indices are joined without a separator, which stays unambiguous while each has a single
    // digit.
    for (int b : bandas)
        clave += QString::number(b);
    clave += QString::asprintf(":%g:%g:%g:%g", exigencia.margenT20, exigencia.margenT30, exigencia.r2Minimo,
                               exigencia.dobleMaximo);
    // Without takes there is nothing to wait for: an empty result, not a null one, leads pintar to
    // the notice about the missing response.
    if (tomas.empty())
        return std::make_shared<const Datos>();
    auto& datos = DatosDeGraficas::de(modelo());
    // The work captures its inputs by value and not the widget, so it doesn't depend on this
    // object still being there.
    return datos.pedir<Datos>(clave, [fuente = datos.fuente(tomas), tomas, bandas, exigencia] {
        std::vector<std::vector<float>> respuestas;
        // The first take with a response is enough; the curves show that one take, not a mean over
        // the set.
        for (const Toma& t : tomas)
            if (const auto r = fuente.ir(t)) {
                respuestas.push_back(Resultados::alDirecto(*r, fs));
                break;
            }
        return calcular(respuestas, bandas, exigencia);
    });
}

QRectF GraficaDecaimiento::plot(QSizeF lienzo)
{
    // The bottom margin holds the tick labels and, below them, the unit.
    return {36, 20, lienzo.width() - 44, lienzo.height() - 52};
}

void GraficaDecaimiento::pintar(QPainter& p, QSizeF tamano) const
{
    const QRectF r = plot(tamano);
    const Ejes e = Ejes::lineal(r, 0, segundos, -70, 0);
    e.rejillaY(p, {-70, -60, -50, -40, -30, -20, -10, 0}, [](double v) { return QString::number(qint64(v)); });
    e.rejillaX(p, {0.0, 0.2, 0.4, 0.6, 0.8, 1.0, 1.2}, [](double v) { return QString::asprintf("%.1f", v); });
    e.unidades(p, QStringLiteral("tiempo · s"), QStringLiteral("dB"));

    const auto datos = datosActuales();
    // Both early exits come after the axes are drawn, so the grid stays in view behind either
    // notice.
    if (!datos) {
        pintarCalculando(p, r.center());
        return;
    }
    if (!datos->hayRespuesta) {
        const QString texto = DatosDeGraficas::de(modelo()).sinRespuesta(modelo().tomasDeUnaBocina());
        TextoDeGrafica::dibujarAviso(p, texto, r, TextoDeGrafica::fuente(12), Fichas::texto3());
        return;
    }
    // Up to eight bands of dense curves: stroked once per data, size and look.
    curvas_.pintar(p, tamano, datos, Idioma::locale().name(), [&](QPainter& q) { pintarCurvas(q, *datos, e, r); });
}

void GraficaDecaimiento::pintarCurvas(QPainter& p, const Datos& datos, const Ejes& e, QRectF r) const
{
    // The clip is 1 px wider than the plot so that strokes running along its edge aren't cut in
    // half. The restore at the end undoes it together with the pens and brushes set on the way.
    p.save();
    p.setClipRect(r.adjusted(-1, -1, 1, 1));
    const bool una = datos.bandas.size() == 1;
    const QColor acento = colorDeAcento();
    for (const BandaDibujada& b : datos.bandas) {
        std::vector<std::pair<double, double>> medida;
        for (const Punto& q : b.medida)
            medida.emplace_back(q.t, q.db);
        const QPainterPath schroeder = trazo(deSchroeder(b.analisis.curva), e);
        // With several bands each takes its own colour, the measured fall faint and drawn first so
        // the Schroeder curve lies on top. The spans of T20 and T30 belong to the single band
        // view.
        if (!una) {
            const QColor c = Fichas::bandas()[size_t(b.indice)].actual();
            trazar(p, trazo(medida, e), conOpacidad(c, 0.28), 0.8);
            trazar(p, schroeder, c, 1.8);
            continue;
        }
        trazar(p, trazo(medida, e), acento, 1.2);
        // The reason is written as well as the curve, not in its place, so the user can see the
        // decay that was rejected.
        if (!b.analisis.valida && b.analisis.motivo)
            TextoDeGrafica::dibujar(p,
                                    Idioma::formato(QStringLiteral("%@ no da un T20 válido: %@"),
                                                    {Bandas::nombre(b.indice), *b.analisis.motivo}),
                                    {r.right() - 8, r.top() + 10}, TextoDeGrafica::fuente(11.5), Fichas::ambar(),
                                    TextoDeGrafica::Ancla::fin);
        trazar(p, schroeder, Fichas::texto(), 1.4);
        const auto& curva = b.analisis.curva;
        // Both spans start at the first entry at or below −5 dB. If the curve never gets there, or
        // there is no T20, neither is drawn.
        const auto k = std::find_if(curva.begin(), curva.end(), [](double v) { return v <= -5; });
        if (!b.analisis.t20 || k == curva.end())
            continue;
        const double t5 = double(k - curva.begin()) * 0.005;
        // T20 is stretched to 60 dB from a 20 dB fall, so the fall itself lasts a third of it. A
        // T20 of 0.6 s starting at 0.06 s covers up to 0.26 s, and the diagonal of the rectangle
        // has the slope of the T20.
        const QRectF t20(QPointF(e.x(t5), e.y(-5)), QPointF(e.x(t5 + *b.analisis.t20 / 3), e.y(-25)));
        p.fillRect(t20, conOpacidad(acento, 0.25));
        // In the span's top right corner: the decay has fallen well below −8 dB by then, so
        // the label sits over no curve.
        const QFont letra = TextoDeGrafica::fuente(9);
        // Half the label's width plus 4 px. In a span narrower than the label, the maximum below
        // keeps the text from crossing the left side and lets it spill to the right.
        const double medio = QFontMetricsF(letra).horizontalAdvance(QStringLiteral("T20")) / 2 + 4;
        // Over the span's own tint.
        const QColor bajo = Contraste::sobre(conOpacidad(acento, 0.25), Fichas::lienzo().actual());
        TextoDeGrafica::dibujar(p, QStringLiteral("T20"), {std::max(t20.right() - medio, t20.left() + medio), e.y(-8)},
                                letra, Contraste::legible(TextoDeGrafica::legible(acento), {bajo}, Contraste::minimoDeTexto + 0.1));
        if (b.analisis.t30) {
            // T30 comes from a 30 dB fall, half of the 60: 0.6 s starting at 0.06 s ends at 0.36
            // s.
            const double fin = t5 + *b.analisis.t30 / 2;
            QPen pluma(conOpacidad(Fichas::ambar(), 0.6), 1);
            pluma.setDashPattern({3, 3});
            pluma.setCapStyle(Qt::FlatCap);
            pluma.setJoinStyle(Qt::MiterJoin);
            p.setPen(pluma);
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(QPointF(e.x(t5), e.y(-5)), QPointF(e.x(fin), e.y(-35))));
            TextoDeGrafica::dibujar(p, QStringLiteral("T30"), {e.x(fin) + 16, e.y(-20)}, TextoDeGrafica::fuente(9),
                                    Fichas::ambar());
        }
    }
    p.restore();
}

std::optional<LecturaDeGrafica> GraficaDecaimiento::leer(QPointF punto, QSizeF tamano) const
{
    const QRectF r = plot(tamano);
    const auto datos = datosActuales();
    if (!r.contains(punto) || !datos || datos->bandas.empty())
        return std::nullopt;
    const double t = (punto.x() - r.left()) / r.width() * segundos;
    // Rounds down to the entry at or before the pointer: 0.503 s reads entry 100.
    const auto k = size_t(t / 0.005);
    QStringList lineas;
    // The levels come from the Schroeder curve, not from the measured fall. A band whose curve
    // ends before the pointer is skipped, and names are padded or cut to 7 characters so the
    // figures line up.
    for (const BandaDibujada& b : datos->bandas)
        if (b.analisis.curva.size() > k)
            lineas << QString::asprintf("%s %6.1f dB", Bandas::nombre(b.indice).leftJustified(7, QLatin1Char(' '), true).toUtf8().constData(),
                                        b.analisis.curva[k]);
    if (lineas.isEmpty())
        return std::nullopt;
    return LecturaDeGrafica{punto.x(), QString::asprintf("**%.2f s**", t) + QLatin1Char('\n') + lineas.join(QLatin1Char('\n'))};
}

std::vector<Clave> GraficaDecaimiento::claves() const
{
    std::vector<Clave> claves;
    const QColor acento = colorDeAcento();
    // With all bands shown, each entry is also a button that narrows the model to its band; with
    // one band, the entries explain the strokes and spans instead.
    if (!modelo().bandaEnAnalisis()) {
        for (int i = 0; i < Bandas::cuantas; ++i) {
            Clave c{Fichas::bandas()[size_t(i)].actual(), Bandas::nombre(i)};
            c.alClic = [this, i] { modelo().ponerBandaEnAnalisis(i); };
            c.ayuda = Idioma::formato(QStringLiteral("Ver solo %@, con su T20"), {Bandas::nombre(i)});
            claves.push_back(c);
        }
        claves.push_back({Fichas::texto3(), QStringLiteral("línea gruesa: integral de Schroeder · tenue: caída medida"),
                          false, false, true});
    } else {
        claves.push_back({acento, QStringLiteral("caída medida")});
        claves.push_back({Fichas::texto(), QStringLiteral("integral de Schroeder")});
        claves.push_back({conOpacidad(acento, 0.25), QStringLiteral("tramo del T20"), false, true});
        claves.push_back({conOpacidad(Fichas::ambar(), 0.7), QStringLiteral("tramo del T30"), true});
    }
    claves.push_back({Fichas::texto3(), Idioma::formato(QStringLiteral("bocina %@"), {etiquetaDeBocina(modelo())}), false,
                      false, true});
    return claves;
}
