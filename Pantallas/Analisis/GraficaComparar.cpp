/*
 * Compares two sweep sets band by band as paired bars, set against the target reverberation time
 * and its tolerance. On every call the painter, the pointer reading and the legend ask the model
 * for the set in analysis and the other one, so no data are held here. Painting and reading reduce
 * each set to one mean per band through valores and share the rectangle from plotDe, which keeps
 * bars and readings lined up. The one piece of state is the index of the chosen parameter, which
 * the keys change before asking for a refresh.
 */
#include "Pantallas/Analisis/GraficaComparar.h"
#include "Dominio/Comun/ListaDeBandas.h"

#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Comun/Bandas.h"
#include "Dominio/Comun/Imprimir.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Pantallas/Graficas/Ejes.h"
#include "SistemaDeDiseno/Elision.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

// The order is tied to the index valores takes: 0 reads t20, 1 t30 and 2 edt.
const QString nombres[] = {QStringLiteral("T20"), QStringLiteral("T30"), QStringLiteral("EDT")};

// Margins are 36 left, 8 right, 20 above and 28 below, so a 400 by 300 canvas leaves a plot of 356
// by 252.
QRectF plotDe(QSizeF t)
{
    return {36, 20, t.width() - 44, t.height() - 48};
}

} // namespace

std::vector<std::optional<double>> GraficaComparar::valores(const std::optional<Barrido>& barrido, int cual)
{
    std::vector<std::optional<double>> medias(Bandas::cuantas);
    if (!barrido)
        return medias;
    for (size_t i = 0; i < medias.size(); ++i) {
        double suma = 0;
        int n = 0;
        for (const Toma& t : barrido->tomas) {
            const auto& lista = cual == 1 ? t.t30 : cual == 2 ? t.edt : t.t20;
            // Both lists are checked for length on their own, and a band flagged valid may still
            // lack this parameter, hence the last test before the dereference.
            if (i < t.valida.size() && t.valida[i] && i < lista.size() && lista[i]) {
                suma += *lista[i];
                ++n;
            }
        }
        // A band without a usable take stays empty instead of dividing by zero, and so gets no bar
        // rather than one of zero height.
        if (n > 0)
            medias[i] = suma / n;
    }
    return medias;
}

// The time is made local before the date is taken, so a sweep close to midnight shows the user's
// own day. The full stop some locales put after a short month is dropped.
QString GraficaComparar::fechaDe(const Barrido& barrido)
{
    return Idioma::locale().toString(barrido.fecha.toLocalTime().date(), QStringLiteral("d MMM")).remove(QLatin1Char('.'));
}

// The test is strict: a centre equal to the frequency is not counted. pintar uses the count as the
// index of the first band with bars, which holds only while the centres ascend.
int GraficaComparar::bajoSchroeder(double schroeder)
{
    return int(std::count_if(Bandas::centros.begin(), Bandas::centros.end(), [&](double c) { return c < schroeder; }));
}

// Top of the axis in seconds, from the tallest value of either set or the target's upper limit,
// whichever is higher. With a largest value of 1.5 and a target of 0.5 ± 0.1 it is 1.65.
double GraficaComparar::tope(const std::vector<std::optional<double>>& a, const std::vector<std::optional<double>>& b,
                             const Objetivo& objetivo)
{
    std::optional<double> mayor;
    for (const auto* lista : {&a, &b})
        for (const auto& v : *lista)
            if (v)
                mayor = std::max(mayor.value_or(*v), *v);
    // With no values at all, 1 s stands in for the largest one.
    const double m = std::max(mayor.value_or(1), objetivo.t + objetivo.tolerancia);
    // A tenth of headroom, and never under 1 s: a largest value of 0.8 would give 0.88 and is
    // raised to 1.
    return std::max(1.1 * m, 1.0);
}

GraficaComparar::GraficaComparar(EstudioFacade& modelo, QWidget* padre)
    : GraficaDeAnalisis(modelo, QStringLiteral("Dos barridos, banda por banda"), padre)
{
    textoDeCabecera = [] {
        return QStringLiteral("Si las barras se parecen, **el recinto no cambió** y la diferencia es de la toma. La "
                              "línea verde es lo que se busca.");
    };
    propio(cual_);
    agregarTeclas(QStringLiteral("Parámetro"), [] { return QStringList{nombres[0], nombres[1], nombres[2]}; }, [this] { return cual_; },
                  [this](int i) {
                      // leer indexes nombres with this value unchecked, so it has to stay within 0
                      // to 2.
                      cual_ = std::clamp(i, 0, 2);
                      refrescar();
                  });
    ponerLienzo([this](QPainter& p, QSizeF t) { pintar(p, t); }, [this](QPointF q, QSizeF t) { return leer(q, t); });
    ponerLeyenda([this] { return claves(); });
    refrescar();
}

// Without a project it falls back to 0.5 ± 0.1 s, so the strip, the line and the legend still have
// a target to show. With one, the target also depends on the room's volume.
Objetivo GraficaComparar::objetivo() const
{
    const Proyecto* p = modelo().proyecto();
    if (!p) {
        Objetivo sinProyecto;
        sinProyecto.t = 0.5;
        sinProyecto.tolerancia = 0.1;
        return sinProyecto;
    }
    return Ajustes::compartidos().objetivo(*p, Acustica::volumen(p->recinto()));
}

void GraficaComparar::pintar(QPainter& p, QSizeF tamano) const
{
    const QRectF r = plotDe(tamano);
    const auto actual = valores(modelo().barridoEnAnalisis(), cual_);
    const auto otro = valores(modelo().barridoAnterior(), cual_);
    const Objetivo o = objetivo();
    const double top = tope(actual, otro, o);
    // The x axis counts bands: band i spans i to i + 1, with its centre at i + 0.5. The literal 8
    // used here and below has to agree with Bandas::cuantas.
    const Ejes e = Ejes::lineal(r, 0, 8, 0, top);
    const auto celda = [&](int i) { return std::pair(e.x(i), e.x(i + 1)); };
    ZonasDeFrecuencia::dibujarPorBanda(p, r, {Bandas::centros.begin(), Bandas::centros.end()}, celda);
    p.fillRect(QRectF(QPointF(r.left(), e.y(o.t + o.tolerancia)), QPointF(r.right(), e.y(o.t - o.tolerancia))),
               conOpacidad(Fichas::verde(), 0.07));
    // Grid step by height: a top of 1.1 gets lines every 0.2 s, 1.65 every 0.5 s, and anything
    // above 3 every 1 s.
    const double paso = top <= 1.2 ? 0.2 : top <= 3 ? 0.5 : 1;
    std::vector<double> ys;
    // Multiplying avoids the drift of repeated sums, and the small margin keeps a line that falls
    // right on the top edge.
    for (int k = 0; k * paso <= top + 1e-9; ++k)
        ys.push_back(k * paso);
    e.rejillaY(p, ys, [](double v) { return QString::asprintf("%.1f", v); });
    e.unidades(p, QStringLiteral("octava · Hz"), QStringLiteral("s"));
    const int b = bajoSchroeder(modelo().schroederMedido());
    if (b > 0) {
        p.fillRect(QRectF(r.left(), r.top(), b * r.width() / 8, r.height()), conOpacidad(Fichas::rojo(), 0.05));
        // Centred over the bands that carry no bars, under the row of the zones' names
        // ("GRAVES"); a translation wider than those bands goes on as many lines as it
        // needs there, since the next band's bars rise right beside them.
        const QFont letra = TextoDeGrafica::fuente(9.5);
        const QStringList lineas =
            Elision::enLineas(Idioma::traducir(QStringLiteral("bajo Schroeder")), letra, b * r.width() / 8 - 6, 3);
        const double renglon = QFontMetricsF(letra).lineSpacing();
        for (qsizetype k = 0; k < lineas.size(); ++k)
            TextoDeGrafica::dibujar(p, lineas[k], {r.left() + b * r.width() / 16, r.top() + 24 + double(k) * renglon}, letra,
                                    Fichas::texto3());
    }
    // Each bar takes 26% of a band's width. The other set stands left of the centre and the one in
    // analysis right of it, 1 px away on either side.
    const double w = 0.26 * r.width() / 8;
    for (int i = 0; i < Bandas::cuantas; ++i) {
        const double ci = r.left() + (i + 0.5) * r.width() / 8;
        TextoDeGrafica::dibujar(p, Idioma::traducir(Bandas::rotulo(i)), {ci, r.bottom() + 12}, TextoDeGrafica::fuente(9),
                                Fichas::texto3());
        // The label is drawn before this exit, so bands under the Schroeder frequency keep their
        // name and lose only the bars.
        if (i < b)
            continue;
        if (const auto v = otro[size_t(i)])
            p.fillRect(QRectF(QPointF(ci - w - 1, e.y(*v)), QPointF(ci - 1, r.bottom())), Fichas::apagado().actual());
        if (const auto v = actual[size_t(i)])
            p.fillRect(QRectF(QPointF(ci + 1, e.y(*v)), QPointF(ci + 1 + w, r.bottom())), colorDeAcento());
    }
    // Qt measures dashes in pen widths; dividing by 1.2 gives 4 px drawn and 3 px blank. The line
    // comes last so the bars don't cover it.
    QPen pluma(Fichas::verde().actual(), 1.2);
    pluma.setDashPattern({4 / 1.2, 3 / 1.2});
    p.setPen(pluma);
    p.drawLine(QPointF(r.left(), e.y(o.t)), QPointF(r.right(), e.y(o.t)));
}

std::optional<LecturaDeGrafica> GraficaComparar::leer(QPointF punto, QSizeF tamano) const
{
    const QRectF r = plotDe(tamano);
    if (!r.contains(punto))
        return std::nullopt;
    // The right edge counts as inside the rectangle and would give band 8, so the index is held at
    // 7.
    const int i = std::clamp(int((punto.x() - r.left()) / r.width() * 8), 0, 7);
    const double centro = Bandas::centros[size_t(i)];
    QString texto = QStringLiteral("**") + Bandas::nombre(i) + QStringLiteral("** · ") + ZonasDeFrecuencia::zona(centro);
    if (modelo().schroederMedido() > centro)
        texto += Idioma::traducir(QStringLiteral(" · bajo Schroeder"));
    const auto barrido = modelo().barridoEnAnalisis();
    const auto anterior = modelo().barridoAnterior();
    const auto actual = valores(barrido, cual_)[size_t(i)];
    const auto otro = valores(anterior, cual_)[size_t(i)];
    const auto linea = [&](const Barrido& de, double v) {
        return Idioma::imprimir(QStringLiteral("%@ %@: %.2f s"), fechaDe(de), nombres[cual_], v);
    };
    if (actual && barrido)
        texto += QLatin1Char('\n') + linea(*barrido, *actual);
    // The difference is the set in analysis minus the other: 0.45 against 0.50 reads −0.05 s. It
    // needs a value from both.
    if (otro && anterior) {
        texto += QLatin1Char('\n') + linea(*anterior, *otro);
        if (actual)
            texto += QLatin1Char('\n') + traducidoCon("diferencia %+.2f s", *actual - *otro);
    }
    const Objetivo o = objetivo();
    texto += QLatin1Char('\n') + traducidoCon("objetivo %.2f ± %.2f s", o.t, o.tolerancia);
    // The reading is placed at the band's centre, not at the pointer, so it stays put while the
    // pointer moves within a band.
    return LecturaDeGrafica{r.left() + (i + 0.5) * r.width() / 8, texto};
}

std::vector<Clave> GraficaComparar::claves() const
{
    std::vector<Clave> claves;
    const auto barrido = modelo().barridoEnAnalisis();
    const auto anterior = modelo().barridoAnterior();
    if (barrido)
        claves.push_back({colorDeAcento(),
                          Idioma::formato(barrido->tomas.size() == 1 ? QStringLiteral("%@ · %lld toma") : QStringLiteral("%@ · %lld tomas"),
                                          {fechaDe(*barrido), qint64(barrido->tomas.size())}),
                          false, true});
    if (anterior) {
        // The other set may be the later one, so its word comes from comparing dates; equal dates
        // read as "posterior".
        const QString cuando = !barrido ? QString()
                               : anterior->fecha < barrido->fecha ? Idioma::traducir(QStringLiteral("anterior"))
                                                                  : Idioma::traducir(QStringLiteral("posterior"));
        claves.push_back({Fichas::apagado(),
                          Idioma::formato(anterior->tomas.size() == 1 ? QStringLiteral("%@ · %@ · %lld toma")
                                                                      : QStringLiteral("%@ · %@ · %lld tomas"),
                                          {fechaDe(*anterior), cuando, qint64(anterior->tomas.size())}),
                          false, true});
    } else {
        claves.push_back({Fichas::texto3(), QStringLiteral("No hay otro barrido con qué comparar."), false, false, true});
    }
    const Objetivo o = objetivo();
    claves.push_back({Fichas::verde(), traducidoCon("objetivo %.2f ± %.2f s", o.t, o.tolerancia), true});
    return claves;
}
