/*
 * Prepares ready-to-draw content for the band mixer, with numbers already judged and texts already
 * worded. mezclaDeSti makes one channel per position and judges it against the minimum for the
 * room's use; mezclaDeClaridad makes one per octave band and judges it against an optional range.
 * In both, channels and labels are appended together, so the same index refers to the same column.
 * Scale, format and unit of a clarity figure come from figura, while explicacion words its own
 * limits.
 */
#include "Negocio/Resultados/MezclaDeClaridad.h"

#include "Dominio/Comun/EnMedioDeFrase.h"
#include "Dominio/Comun/Bandas.h"
#include "Dominio/Comun/Idioma.h"

namespace Resultados {

namespace {

struct Figura {
    QString titulo;
    std::pair<double, double> escala;
    QString formato;
    QString unidad;
};

Figura figura(Claridad::Parametro p)
{
    switch (p) {
    case Claridad::Parametro::c80:
        return {QStringLiteral("C80"), {-6, 14}, QStringLiteral("%+.1f"), QStringLiteral(" dB")};
    case Claridad::Parametro::c50:
        return {QStringLiteral("C50"), {-6, 14}, QStringLiteral("%+.1f"), QStringLiteral(" dB")};
    case Claridad::Parametro::d50:
        return {QStringLiteral("D50"), {0, 1}, QStringLiteral("%.2f"), QString()};
    case Claridad::Parametro::ts:
        return {QStringLiteral("Ts"), {0, 200}, QStringLiteral("%.0f"), QStringLiteral(" ms")};
    }
    // Not reached by the four parameters above; it covers a value outside the enumeration, which
    // gets an empty title and a 0 to 0 scale.
    return {};
}

// Through the translator's own filling, so the finished text is known as put together from
// its format and never taken for a text of its own.
QString conFormato(const QString& patron, const QStringList& valores)
{
    QVariantList v;
    for (const QString& valor : valores)
        v << valor;
    return Idioma::formato(patron, v);
}

QString dos(double v)
{
    return QString::asprintf("%.2f", v);
}

} // namespace

double stiMinimo(UsoDelCuarto uso)
{
    // There is no default branch, so the compiler can warn when a new use is added without a
    // minimum; the return after the switch covers values outside the enumeration.
    switch (uso) {
    case UsoDelCuarto::salaDeControl:
    case UsoDelCuarto::grabacion:
    case UsoDelCuarto::aula:
    case UsoDelCuarto::oficina:
        return 0.6;
    case UsoDelCuarto::cineEnCasa:
    case UsoDelCuarto::restaurante:
    case UsoDelCuarto::culto:
    case UsoDelCuarto::otro:
        return 0.5;
    }
    return 0.5;
}

std::optional<ContenidoDeMezcla> mezclaDeSti(const std::vector<StiDePosicion>& posiciones, UsoDelCuarto uso)
{
    // Leaving here keeps the note below from claiming that all positions comply when there are
    // none, since 0 would equal 0.
    if (posiciones.empty())
        return std::nullopt;
    const double minimo = stiMinimo(uso);
    ContenidoDeMezcla m;
    int cumplen = 0;
    for (const auto& p : posiciones) {
        // A position exactly at the minimum complies.
        const bool fuera = p.sti < minimo;
        m.canales.push_back({p.sti, false, fuera});
        m.rotulos << conFormato(QStringLiteral("pos %@"), {QString::number(p.posicion)});
        if (!fuera)
            ++cumplen;
    }
    const int total = int(posiciones.size());
    m.titulo = QStringLiteral("STI");
    m.escala = {0, 1};
    // The strip runs from the minimum to the top of the STI scale, as there is no such thing as
    // too high a value.
    m.franja = {minimo, 1.0};
    m.marca = minimo;
    m.resumen = QStringLiteral("%1 / %2").arg(cumplen).arg(total);
    m.etiquetaResumen = QStringLiteral("POSICIONES\nQUE CUMPLEN");
    m.explicacion = conFormato(QStringLiteral("Por posición del micrófono. La franja es el mínimo que pide %@."),
                               {Idioma::enMedioDeFrase(Idioma::traducir(nombre(uso)))});
    // With three positions of which two comply at a minimum of 0.6, the summary is "2 / 3" and the
    // note, in Spanish, "1 de 3 no llegan a 0.60."
    m.notaResumen = cumplen == total
        ? conFormato(QStringLiteral("Todas las posiciones llegan a %@."), {dos(minimo)})
        : conFormato(QStringLiteral("%@ de %@ no llegan a %@."),
                     {QString::number(total - cumplen), QString::number(total), dos(minimo)});
    return m;
}

ContenidoDeMezcla mezclaDeClaridad(Claridad::Parametro p, const std::optional<std::pair<double, double>>& rango,
                                   const std::vector<Claridad::PorBanda>& bandas, NivelISO nivel)
{
    const Figura fig = figura(p);
    // Limits in Hz of the bands that count, both included: 250 to 2000 for the control level, 125
    // to 4000 otherwise.
    const double desde = nivel == NivelISO::control ? 250 : 125;
    const double hasta = nivel == NivelISO::control ? 2000 : 4000;
    ContenidoDeMezcla m;
    int contadas = 0, dentro = 0;
    // Runs over the fixed band centres rather than the measured bands, so the mixer keeps its
    // columns when `bandas` is shorter; those left over have no value.
    for (size_t i = 0; i < Bandas::centros.size(); ++i) {
        ContenidoDeMezcla::Canal c;
        if (i < bandas.size())
            c.valor = valor(bandas[i], p);
        c.muerta = Bandas::centros[i] < desde || Bandas::centros[i] > hasta;
        // Both ends of the range are accepted, and without a range or a value nothing is marked as
        // outside.
        c.fuera = c.valor && rango && (*c.valor < rango->first || *c.valor > rango->second);
        // Bands beyond the evaluated limits are still shown but stay out of both counts, so they
        // cannot alter the summary.
        if (!c.muerta && c.valor) {
            ++contadas;
            if (!c.fuera)
                ++dentro;
        }
        m.canales.push_back(c);
        m.rotulos << QString::fromLatin1(Bandas::rotulosLatin1[i]);
    }
    m.titulo = fig.titulo;
    m.escala = fig.escala;
    // Without a range the strip starts and ends at the bottom of the scale, which gives it no
    // height.
    m.franja = rango ? *rango : std::pair<double, double>{fig.escala.first, fig.escala.first};
    m.formato = fig.formato;
    m.unidad = fig.unidad;
    // With a range, five good bands out of six read "5 / 6"; without one there is nothing to judge
    // and only the 6 is shown.
    m.resumen = rango ? QStringLiteral("%1 / %2").arg(dentro).arg(contadas) : QString::number(contadas);
    m.etiquetaResumen = Idioma::traducir(rango ? QStringLiteral("DENTRO\nDE RANGO") : QStringLiteral("BANDAS\nMEDIDAS"));
    m.explicacion = explicacion(p, rango);
    m.notaResumen = conFormato(QStringLiteral("Los graves no se rayan: %@ no es un tiempo de decaimiento."),
                               {Idioma::traducir(fig.titulo)});
    return m;
}

QString explicacion(Claridad::Parametro p, const std::optional<std::pair<double, double>>& rango)
{
    const QString titulo = Idioma::traducir(figura(p).titulo);
    if (!rango)
        return conFormato(QStringLiteral("%@ medido, por octava. Para este uso no hay un rango que juzgue."), {titulo});
    // D50 is a fraction between 0 and 1, so whole numbers would hide its limits. The rest are
    // rounded and signed: a C80 range of 0 to 4 reads "+0 a +4 dB".
    const char* formato = p == Claridad::Parametro::d50 ? "%.2f" : "%+.0f";
    QString unidad;
    if (p == Claridad::Parametro::c80 || p == Claridad::Parametro::c50)
        unidad = QStringLiteral(" dB");
    else if (p == Claridad::Parametro::ts)
        unidad = QStringLiteral(" ms");
    // The unit fills the fourth placeholder, directly after the upper limit; for D50 it is empty
    // and the sentence closes without one.
    return conFormato(QStringLiteral("%@ medido, por octava. Fuera de %@ a %@%@ se marca en ámbar."),
                      {titulo, QString::asprintf(formato, rango->first), QString::asprintf(formato, rango->second),
                       unidad});
}

} // namespace Resultados
