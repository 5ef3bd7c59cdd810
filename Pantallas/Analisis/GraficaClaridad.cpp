/*
 * Plots one clarity figure per octave band for the sweep under analysis, with the range considered
 * good for the current use behind it. One background calculation holds the figures for the four
 * parameters, and `valores` picks out the chosen one, so changing parameter needs no new
 * calculation. The chosen parameter lives in the model, and the redraw comes through the base
 * class's connections. `pintar` and `leer` share `plot` and the same division into eight columns,
 * which keeps the readout on the drawn points.
 */
#include "Pantallas/Analisis/GraficaClaridad.h"
#include "Dominio/Comun/ListaDeBandas.h"
#include "Pantallas/Analisis/Calculando.h"

#include "Dominio/Comun/Bandas.h"
#include "Pantallas/Analisis/DatosDeGraficas.h"
#include "Pantallas/Graficas/AvisoDeGrafica.h"
#include "Pantallas/Graficas/Ejes.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

using Parametro = Claridad::Parametro;
// The order here is the order of the picker's keys, and its index is used directly on this array.
// The constructor's limit of 4 must follow its length.
constexpr Parametro parametros[] = {Parametro::c80, Parametro::c50, Parametro::d50, Parametro::ts};

// The grid step and the least span the axis shows; `eje` may widen the span but does not narrow
// it.
struct Escala {
    double paso, bajo, alto;
};

Escala escalaDe(Parametro p)
{
    // D50 is a fraction from 0 to 1, Ts is in milliseconds, and C80 and C50 share a scale in
    // decibels.
    switch (p) {
    case Parametro::d50: return {0.2, 0, 1};
    case Parametro::ts: return {40, 0, 200};
    default: return {3, -6, 15};
    }
}

QString valorEnTexto(Parametro p, double v)
{
    switch (p) {
    case Parametro::d50: return QString::asprintf("%.2f", v);
    case Parametro::ts: return QString::asprintf("%.0f", v);
    // The sign is always written for decibel figures, since it tells whether early or late energy
    // dominates.
    default: return QString::asprintf("%+.1f", v);
    }
}

} // namespace

QString GraficaClaridad::nombre(Claridad::Parametro parametro)
{
    switch (parametro) {
    case Parametro::c80: return QStringLiteral("C80");
    case Parametro::c50: return QStringLiteral("C50");
    case Parametro::d50: return QStringLiteral("D50");
    case Parametro::ts: return QStringLiteral("Ts");
    }
    // Reached only by a value outside the four cases, which gets an empty name.
    return {};
}

GraficaClaridad::Eje GraficaClaridad::eje(Claridad::Parametro parametro, const std::vector<std::optional<double>>& valores)
{
    const Escala e = escalaDe(parametro);
    double vmin = e.bajo, vmax = e.alto;
    bool hay = false;
    // The first value present replaces the default limits, so the extremes come from the data
    // alone; with no values the defaults stay.
    for (const auto& v : valores)
        if (v) {
            vmin = hay ? std::min(vmin, *v) : *v;
            vmax = hay ? std::max(vmax, *v) : *v;
            hay = true;
        }
    // Rounds outward to whole steps and keeps at least the default span. For C80 with values from
    // -7.2 to 4, the bottom goes to -9 and the top, which would be 6, stays at 15.
    return {std::min(e.paso * std::floor(vmin / e.paso), e.bajo), std::max(e.paso * std::ceil(vmax / e.paso), e.alto), e.paso};
}

GraficaClaridad::GraficaClaridad(EstudioFacade& modelo, QWidget* padre)
    : GraficaDeAnalisis(modelo, QStringLiteral("Qué tan claro llega"), padre)
{
    textoDeCabecera = [] {
        return QStringLiteral("Cuánta energía llega **temprano** contra la que llega tarde. Temprano ayuda a entender; "
                              "tarde emborrona.");
    };
    agregarTeclas(
        [] {
            QStringList n;
            for (Parametro p : parametros)
                n << nombre(p);
            return n;
        },
        [this] { return int(std::find(std::begin(parametros), std::end(parametros), this->modelo().parametroEnClaridad()) - std::begin(parametros)); },
        [this](int i) {
            // `this->` is needed because plain `modelo` would name the constructor's parameter,
            // which the lambda does not capture.
            if (i >= 0 && i < 4)
                this->modelo().ponerParametroDeClaridad(parametros[i]);
        });
    ponerLienzo([this](QPainter& p, QSizeF t) { pintar(p, t); }, [this](QPointF q, QSizeF t) { return leer(q, t); });
    ponerLeyenda([this] { return claves(); });
    refrescar();
}

std::shared_ptr<const GraficaClaridad::Datos> GraficaClaridad::datosActuales() const
{
    const auto barrido = modelo().barridoEnAnalisis();
    // Without a sweep the answer is ready at once and holds no takes, so the graph shows its empty
    // message and not the calculating one.
    if (!barrido)
        return std::make_shared<const Datos>(Datos{Resultados::claridadDelBarrido({}), false});
    auto& datos = DatosDeGraficas::de(modelo());
    // The parameter is left out of the key on purpose: the entry serves all four.
    return datos.pedir<Datos>(QStringLiteral("claridad:") + claveDe(barrido->tomas),
                              [fuente = datos.fuente(barrido->tomas), tomas = barrido->tomas] {
                                  std::vector<ClaridadDeToma> conFiguras;
                                  bool teorica = false;
                                  // Takes without figures are left out. A single estimated take
                                  // marks the whole result as theoretical, even if the others were
                                  // measured.
                                  for (const Toma& t : tomas)
                                      if (auto c = fuente.claridad(t)) {
                                          teorica = teorica || c->teorica;
                                          conFiguras.push_back(std::move(*c));
                                      }
                                  return Datos{Resultados::claridadDelBarrido(conFiguras), teorica};
                              });
}

std::vector<std::optional<double>> GraficaClaridad::valores() const
{
    const auto datos = datosActuales();
    // The length is fixed whatever the data, with empty entries while they are pending or where a
    // band has no figure, so callers can index by band.
    std::vector<std::optional<double>> v(Bandas::cuantas);
    if (!datos)
        return v;
    const Parametro p = modelo().parametroEnClaridad();
    for (size_t i = 0; i < v.size() && i < datos->bandas.size(); ++i)
        v[i] = Resultados::valor(datos->bandas[i], p);
    return v;
}

QRectF GraficaClaridad::plot(QSizeF lienzo)
{
    // The margins are 40 left and 12 right, 20 above and 28 below, for the level labels and the
    // band names.
    return {40, 20, lienzo.width() - 52, lienzo.height() - 48};
}

void GraficaClaridad::pintar(QPainter& p, QSizeF tamano) const
{
    const QRectF r = plot(tamano);
    const Parametro parametro = modelo().parametroEnClaridad();
    const auto v = valores();
    const Eje eje = GraficaClaridad::eje(parametro, v);
    // The axis runs half a band beyond the first and last, giving eight equal columns with each
    // band at its centre; on a plot 400 wide, band 0 sits 25 from the left.
    const Ejes e = Ejes::lineal(r, -0.5, 7.5, eje.y0, eje.y1);
    const auto xc = [&](size_t i) { return r.left() + (double(i) + 0.5) * r.width() / 8; };
    ZonasDeFrecuencia::dibujarPorBanda(p, r, {Bandas::centros.begin(), Bandas::centros.end()},
                                       [&](int i) { return std::pair(e.x(i - 0.5), e.x(i + 0.5)); });
    std::vector<double> lineas;
    // Each line is a multiple of the step, so rounding does not build up, and the small margin
    // keeps the top line when its product lands just above the limit. D50 gives six lines, from 0
    // to 1.
    for (int k = 0; eje.y0 + k * eje.paso <= eje.y1 + 1e-9; ++k)
        lineas.push_back(eje.y0 + k * eje.paso);
    e.rejillaY(p, lineas, [&](double x) {
        return parametro == Parametro::d50 ? QString::asprintf("%.1f", x) : QString::number(qint64(std::lround(x)));
    });
    for (size_t i = 0; i < Bandas::centros.size(); ++i)
        TextoDeGrafica::dibujar(p, Idioma::traducir(Bandas::rotulo(int(i))), {xc(i), r.bottom() + 12},
                                TextoDeGrafica::fuente(9), Fichas::texto3());
    e.unidades(p, QStringLiteral("octava · Hz"),
               parametro == Parametro::ts ? QStringLiteral("ms") : parametro == Parametro::d50 ? QString() : QStringLiteral("dB"));
    const auto rango = modelo().rangoDeClaridad(parametro);
    // The shaded range is cut to the axis: an upper limit of 20 on an axis that ends at 15 is
    // filled up to 15. Some uses have no range, and then nothing is shaded.
    if (rango)
        p.fillRect(QRectF(QPointF(r.left(), e.y(std::min(rango->second, eje.y1))),
                          QPointF(r.right(), e.y(std::max(rango->first, eje.y0)))),
                   conOpacidad(Fichas::ambar(), 0.13));
    if (std::none_of(v.begin(), v.end(), [](const auto& x) { return x.has_value(); })) {
        // No values can mean two things: null data are still being calculated, while ready data
        // without figures get the reason a take could not be read, or the plain message.
        if (!datosActuales()) {
            pintarCalculando(p, r.center());
        } else {
            const auto barrido = modelo().barridoEnAnalisis();
            const QString texto = DatosDeGraficas::de(modelo()).sinRespuesta(
                barrido ? barrido->tomas : std::vector<Toma>{}, QStringLiteral("Sin tomas en este barrido"));
            TextoDeGrafica::dibujarAviso(p, texto, r, TextoDeGrafica::fuente(12), Fichas::texto3());
        }
        return;
    }
    const auto datos = datosActuales();
    const QColor acento = colorDeAcento();
    const auto y = [&](double x) { return std::clamp(e.y(x), r.top(), r.bottom()); };
    QPen pluma(acento, 2.2);
    pluma.setCapStyle(Qt::FlatCap);
    pluma.setJoinStyle(Qt::RoundJoin);
    // Qt measures dashes in pen widths, so dividing by 2.2 gives dashes of 4 and gaps of 3 in
    // drawing units.
    if (datos && datos->teorica)
        pluma.setDashPattern({4 / 2.2, 3 / 2.2});
    p.setPen(pluma);
    QPainterPath curva;
    // Counts the points since the last gap, so the line is not carried across a band without data.
    // With values in bands 0, 1 and 3, it joins 0 to 1 and band 3 shows only its dot.
    size_t enTramo = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i]) {
            enTramo = 0;
            continue;
        }
        if (enTramo++ == 0)
            curva.moveTo(xc(i), y(*v[i]));
        else
            curva.lineTo(xc(i), y(*v[i]));
    }
    p.drawPath(curva);
    // Strict comparisons leave a tie with the first band, so a flat curve gets its highest and
    // lowest on the same band and a single label from them.
    std::optional<size_t> mayor, menor;
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i]) {
            if (!mayor || *v[i] > *v[*mayor])
                mayor = i;
            if (!menor || *v[i] < *v[*menor])
                menor = i;
        }
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i])
            continue;
        p.setPen(Qt::NoPen);
        p.setBrush(acento);
        p.drawEllipse(QPointF(xc(i), y(*v[i])), 4, 4);
        const bool extremo = i == mayor || i == menor;
        // Besides the two extremes, values outside the range are labelled, in amber. With a range
        // of 0 to 5, a band at -1 is labelled even if another is lower.
        const bool fuera = rango && (*v[i] < rango->first || *v[i] > rango->second);
        if (!extremo && !fuera)
            continue;
        TextoDeGrafica::dibujar(p, Idioma::traducir(valorEnTexto(parametro, *v[i])), {xc(i), y(*v[i]) - 13},
                                TextoDeGrafica::fuente(9.5), fuera ? Fichas::ambar().actual() : Fichas::texto3().actual());
    }
}

std::optional<LecturaDeGrafica> GraficaClaridad::leer(QPointF punto, QSizeF tamano) const
{
    const QRectF r = plot(tamano);
    if (!r.contains(punto))
        return std::nullopt;
    // The right edge itself gives 8, hence the limit. On a plot 400 wide, a pointer 130 from the
    // left gives 2.6, so band 2, and the mark snaps to its centre at 125.
    const int banda = std::clamp(int((punto.x() - r.left()) / r.width() * 8), 0, 7);
    const double x = r.left() + (banda + 0.5) * r.width() / 8;
    const auto v = valores()[size_t(banda)];
    // Also the answer while the data are being calculated, since `valores` is then empty in each
    // band.
    if (!v)
        return LecturaDeGrafica{x, Idioma::formato(QStringLiteral("**%@** · sin dato"), {Bandas::nombre(banda)})};
    const Parametro parametro = modelo().parametroEnClaridad();
    QString texto = Idioma::formato(QStringLiteral("**%@** · %@"),
                                    {Bandas::nombre(banda), ZonasDeFrecuencia::zona(Bandas::centros[size_t(banda)])})
                    + QLatin1Char('\n') + Idioma::traducir(nombre(parametro)) + QLatin1Char(' ')
                    + (parametro == Parametro::d50   ? QString::asprintf("%.2f", *v)
                       : parametro == Parametro::ts ? QString::asprintf("%.0f ms", *v)
                                                    : QString::asprintf("%+.1f dB", *v));
    // A value equal to either limit counts as inside, in line with the amber labels in `pintar`.
    if (const auto rango = modelo().rangoDeClaridad(parametro))
        texto += QLatin1Char('\n')
                 + Idioma::traducir(*v < rango->first    ? QStringLiteral("abajo del rango")
                                    : *v > rango->second ? QStringLiteral("arriba del rango")
                                                         : QStringLiteral("dentro del rango"));
    return LecturaDeGrafica{x, texto};
}

std::vector<Clave> GraficaClaridad::claves() const
{
    const Parametro parametro = modelo().parametroEnClaridad();
    const auto datos = datosActuales();
    const bool teorica = datos && datos->teorica;
    std::vector<Clave> claves;
    // The last field carries the estimated state, so the key changes together with the dashed
    // curve.
    claves.push_back({colorDeAcento(),
                      Idioma::traducir(nombre(parametro))
                          + Idioma::traducir(teorica ? QStringLiteral(" estimado desde el T20 (sin respuesta al impulso)")
                                                     : QStringLiteral(" medido")),
                      teorica});
    // When the current use has no range for this parameter, the legend says so in place of the
    // range's key.
    if (const auto rango = modelo().rangoDeClaridad(parametro))
        claves.push_back({conOpacidad(Fichas::ambar(), 0.3),
                          Idioma::traducir(QStringLiteral("rango bueno · "))
                              + (parametro == Parametro::d50 ? traducidoCon("%.2f a %.2f", rango->first, rango->second)
                                                             : traducidoCon("%+.0f a %+.0f dB", rango->first, rango->second)),
                          false, true});
    else
        claves.push_back({Fichas::texto3(),
                          Idioma::formato(QStringLiteral("Para este uso no hay un rango que juzgue %@"), {nombre(parametro)}),
                          false, false, true});
    return claves;
}
