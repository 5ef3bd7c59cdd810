/*
 * Turns the results of an analysis into a list of findings, each with a cause and an action, and
 * later tells whether that list changed or has gone stale. hallazgos passes one list through five
 * detectors, which append to it and stay silent when their input is missing. Some causes are
 * stored as finished sentences, so enElIdioma takes them apart again with patterns that must match
 * the formats used by the detectors. The order in which findings are added matters too, because
 * mismosHallazgos compares two lists place by place.
 */
#include "Negocio/Resultados/Hallazgos.h"

#include "Dominio/Comun/EnMedioDeFrase.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Comun/Imprimir.h"
#include "Nucleo/Analisis/Analisis.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace Resultados {

namespace {

// Peaks examined, not findings promised: a peak rejected by the tests in modos still uses up one
// of the three places.
constexpr int modosQueSeMiran = 3;
constexpr double picoMinimoDeModo = 4;
constexpr double caidaMinima = 5;
constexpr double caidaHasta = 400;
constexpr double caidaDesde = 80;
constexpr double ecoMinimo = -10;
// Metres from the centre line; the finding itself stores the distance in centimetres.
constexpr double fueraDeEje = 0.1;

// A localized interpolation: the pattern is the translation key, the value takes the
// place of its placeholder.
QString conValor(const QString& patron, const QString& marcador, const QString& valor)
{
    return Idioma::traducir(patron).replace(marcador, valor);
}

void modos(const EntradaDeHallazgos& e, std::vector<Hallazgo>& lista)
{
    const size_t cuantos = std::min(e.picos.size(), size_t(modosQueSeMiran));
    for (size_t i = 0; i < cuantos; ++i) {
        const auto& pico = e.picos[i];
        // Written as negated comparisons so that a NaN level or frequency is rejected too. With
        // first peaks of 9, 6 and 3 dB below the Schroeder frequency, two findings come out.
        if (!(pico.db >= picoMinimoDeModo) || !(pico.f < e.schroeder))
            continue;
        Hallazgo h;
        h.tipo = Hallazgo::Tipo::modo;
        h.frecuencia = pico.f;
        h.magnitud = pico.db;
        h.causa = pico.modo ? conValor(QStringLiteral("modo %@"), QStringLiteral("%@"), pico.modo->descripcion())
                            : Idioma::traducir(QStringLiteral("resonancia del recinto"));
        h.accion = QStringLiteral("trampas de esquina en los muros de ese eje");
        lista.push_back(h);
    }
}

void rebote(const EntradaDeHallazgos& e, std::vector<Hallazgo>& lista)
{
    // The curve and the frequencies are read in parallel, so a difference in length would pair
    // levels with the wrong frequencies.
    if (!e.principal || e.principal->size() != e.f.size())
        return;
    std::vector<double> negada(e.principal->size());
    // The search only knows peaks, so the curve is turned upside down to make its dips stand out;
    // the sign is restored when `caida` is built.
    std::transform(e.principal->begin(), e.principal->end(), negada.begin(), [](double v) { return -v; });
    std::optional<Analisis::Pico> peor;
    for (const auto& pico : Analisis::picos(negada, e.f, caidaHasta, caidaMinima)) {
        if (pico.f < caidaDesde)
            continue;
        const Analisis::Pico caida{pico.f, -pico.db};
        // The lowest value wins, and on a tie the earlier dip stays.
        if (!peor || caida.db < peor->db)
            peor = caida;
    }
    if (!peor || !e.reflexiones || e.reflexiones->calculadas.empty())
        return;
    // Frequency at which a reflection arrives half a period late and cancels the direct sound: a
    // delay of 5 ms gives 1000 / 10 = 100 Hz. A delay of zero or less yields 0 instead of dividing
    // by it.
    const auto cancela = [](const Acustica::Reflexion& r) { return r.retrasoMS > 0 ? 1000 / (2 * r.retrasoMS) : 0.0; };
    const Acustica::Reflexion* cercana = nullptr;
    // Picks the reflection whose cancelling frequency lies nearest the dip. There is no limit on
    // the distance, so a non-empty list yields a culprit every time and `cercana` is not null
    // below.
    for (const auto& r : e.reflexiones->calculadas)
        if (!cercana || std::abs(cancela(r) - peor->f) < std::abs(cancela(*cercana) - peor->f))
            cercana = &r;
    Hallazgo h;
    h.tipo = Hallazgo::Tipo::rebote;
    h.frecuencia = peor->f;
    h.magnitud = peor->db;
    // enElIdioma recognises this sentence by its Spanish wording and its one decimal; a change to
    // the format has to be made there as well.
    h.causa = Idioma::imprimir(QStringLiteral("rebote del %@: llega %.1f ms tarde"), Idioma::enMedioDeFrase(Idioma::traducir(cercana->nombre)),
                               cercana->retrasoMS);
    h.accion = QStringLiteral("no se arregla con paneles: se separa la bocina del muro");
    lista.push_back(h);
}

void eco(const EntradaDeHallazgos& e, std::vector<Hallazgo>& lista)
{
    if (!e.reflexiones)
        return;
    // The first east or west reflection in the list settles the matter, since the loop returns
    // after it whether or not it was loud enough. At -8 dB it gives a finding, at exactly -10 dB
    // it does not.
    for (const auto& r : e.reflexiones->calculadas) {
        if (r.cara != QLatin1String("este") && r.cara != QLatin1String("oeste"))
            continue;
        if (r.nivelDB > ecoMinimo) {
            Hallazgo h;
            h.tipo = Hallazgo::Tipo::ecoFlotante;
            h.magnitud = r.nivelDB;
            h.causa = QStringLiteral("los muros laterales son paralelos y lisos");
            h.accion = QStringLiteral("panel en el punto de la primera reflexión");
            lista.push_back(h);
        }
        return;
    }
}

void escucha(const EntradaDeHallazgos& e, std::vector<Hallazgo>& lista)
{
    // A room without corners has no centre line to judge the seat against.
    if (!e.recinto || !e.recinto->escucha || e.recinto->vertices.empty())
        return;
    const auto [menor, mayor] = std::minmax_element(e.recinto->vertices.begin(), e.recinto->vertices.end(),
                                                    [](const Punto& a, const Punto& b) { return a.x < b.x; });
    // Halfway between the leftmost and rightmost corners. With corners from x = 0 to x = 4 and the
    // seat at 2.3, d is 0.3 and the finding carries 30.
    const double d = std::abs(e.recinto->escucha->x - (menor->x + mayor->x) / 2);
    if (!(d > fueraDeEje))
        return;
    Hallazgo h;
    h.tipo = Hallazgo::Tipo::escuchaFueraDeEje;
    h.magnitud = d * 100;
    h.causa = QStringLiteral("la escucha no está en el eje de las bocinas");
    h.accion = QStringLiteral("centrar la silla");
    lista.push_back(h);
}

void ruido(const EntradaDeHallazgos& e, std::vector<Hallazgo>& lista)
{
    // Noise that just equals the target is accepted; only a higher NC gives a finding.
    if (!e.ncMedido || *e.ncMedido <= e.ncObjetivo)
        return;
    Hallazgo h;
    h.tipo = Hallazgo::Tipo::ruido;
    h.magnitud = double(*e.ncMedido);
    h.causa = conValor(QStringLiteral("ruido de fondo NC-%lld"), QStringLiteral("%lld"), QString::number(*e.ncMedido));
    h.accion = QStringLiteral("aislar la fuente: eso es otro trabajo");
    lista.push_back(h);
}

// A mode's description as the analysis wrote it in Spanish ("tangencial", "axial · largo",
// "2.º ancho"), in the interface's language.
QString descripcionEnElIdioma(const QString& descripcion)
{
    // The whole text is looked up first, so the patterns below serve only descriptions made up of
    // parts.
    if (const auto t = Idioma::buscar(descripcion))
        return *t;
    static const QRegularExpression axial(QStringLiteral("^axial · (.+)$"));
    static const QRegularExpression deOrden(QStringLiteral("^(\\d+)\\.º (.+)$"));
    // A dimension without an entry stays as it was written, so a missing translation leaves one
    // Spanish word rather than losing the description.
    const auto dimension = [](const QString& d) { return Idioma::buscar(d).value_or(d); };
    if (const auto m = axial.match(descripcion); m.hasMatch())
        return Idioma::formato(QStringLiteral("axial · %@"), {dimension(m.captured(1))});
    // "2.º ancho" splits into 2 and "ancho"; only the second part is translated before both are
    // put back.
    if (const auto m = deOrden.match(descripcion); m.hasMatch())
        return Idioma::formato(QStringLiteral("%lld.º %@"), {m.captured(1).toLongLong(), dimension(m.captured(2))});
    return descripcion;
}

// A face's name lowered inside a Spanish sentence ("muro este"), in the interface's language.
QString caraEnElIdioma(const QString& cara)
{
    // The stored name was lowered to fit inside a sentence, while its entry may start with a
    // capital: "muro este" is tried as it is and then as "Muro este".
    for (const QString& clave : {cara, cara.left(1).toUpper() + cara.mid(1)})
        if (const auto t = Idioma::buscar(clave))
            return Idioma::enMedioDeFrase(*t, QLocale(Idioma::enUso()));
    return cara;
}

} // namespace

QString enElIdioma(const QString& guardado)
{
    if (const auto t = Idioma::buscar(guardado))
        return *t;
    // Anchored at both ends, so only a complete stored cause matches. A text that fits no entry
    // and no pattern, such as a cause filled in another language, is returned untouched.
    static const QRegularExpression modo(QStringLiteral("^modo (.+)$"));
    static const QRegularExpression rebote(QStringLiteral("^rebote del (.+): llega (-?\\d+(?:\\.\\d+)?) ms tarde$"));
    static const QRegularExpression ruido(QStringLiteral("^ruido de fondo NC-(-?\\d+)$"));
    if (const auto m = modo.match(guardado); m.hasMatch())
        return conValor(QStringLiteral("modo %@"), QStringLiteral("%@"), descripcionEnElIdioma(m.captured(1)));
    if (const auto m = rebote.match(guardado); m.hasMatch())
        return Idioma::imprimir(QStringLiteral("rebote del %@: llega %.1f ms tarde"), caraEnElIdioma(m.captured(1)),
                                m.captured(2).toDouble());
    if (const auto m = ruido.match(guardado); m.hasMatch())
        return conValor(QStringLiteral("ruido de fondo NC-%lld"), QStringLiteral("%lld"), m.captured(1));
    return guardado;
}

std::vector<Hallazgo> hallazgos(const EntradaDeHallazgos& entrada)
{
    std::vector<Hallazgo> lista;
    // Changing this order would make a stored list differ from a fresh one with the same findings,
    // and the notice would announce a change.
    modos(entrada, lista);
    rebote(entrada, lista);
    eco(entrada, lista);
    escucha(entrada, lista);
    ruido(entrada, lista);
    return lista;
}

bool mismosHallazgos(const std::vector<Hallazgo>& antes, const std::vector<Hallazgo>& ahora)
{
    // The four-iterator form also returns false when the lengths differ. Magnitudes are left out,
    // so a mode that went from 6 to 9 dB at the same frequency counts as the same finding.
    return std::equal(antes.begin(), antes.end(), ahora.begin(), ahora.end(), [](const Hallazgo& a, const Hallazgo& b) {
        return a.tipo == b.tipo && a.frecuencia == b.frecuencia;
    });
}

std::optional<AvisoDeHallazgos> avisoDeHallazgos(const std::vector<Hallazgo>& antes,
                                                 const std::vector<Hallazgo>& ahora)
{
    if (antes.empty())
        return std::nullopt;
    const bool igual = mismosHallazgos(antes, ahora);
    AvisoDeHallazgos aviso;
    // Only exactly one finding takes the singular; an empty new list reads "0 hallazgos" and, as
    // the earlier one had some, counts as changed.
    aviso.titulo = ahora.size() == 1
        ? Idioma::traducir(QStringLiteral("1 hallazgo"))
        : conValor(QStringLiteral("%lld hallazgos"), QStringLiteral("%lld"), QString::number(ahora.size()));
    aviso.titulo += Idioma::traducir(igual ? QStringLiteral(" · igual que antes") : QStringLiteral(" · cambiaron"));
    aviso.cuerpo = Idioma::traducir(igual ? QStringLiteral("La medición no cambió, así que los hallazgos tampoco.")
                                          : QStringLiteral("Salieron de la medición vigente."));
    return aviso;
}

int hallazgosGraves(const std::vector<Hallazgo>& hallazgos)
{
    // Other kinds are left out because their magnitudes are on other scales, such as centimetres
    // or NC.
    return int(std::count_if(hallazgos.begin(), hallazgos.end(), [](const Hallazgo& h) {
        return h.tipo == Hallazgo::Tipo::modo && h.magnitud >= modoGrave;
    }));
}

bool hallazgosViejos(const Proyecto& proyecto)
{
    // Findings with no sweep noted beside them cannot be judged, so they are not called old.
    if (proyecto.hallazgos.empty() || !proyecto.hallazgosDelBarrido)
        return false;
    // Walks from the end, so the last current sweep decides even when earlier ones are current
    // too. If none is current, the findings count as old.
    for (auto b = proyecto.barridos.rbegin(); b != proyecto.barridos.rend(); ++b)
        if (b->vigente)
            return b->id != *proyecto.hallazgosDelBarrido;
    return true;
}

} // namespace Resultados
