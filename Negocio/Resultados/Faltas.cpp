/*
 * Answers two questions before a result is read: what the requested tab still needs, and what has
 * moved on the plan since the sweep. Both functions compare the takes stored in the sweep with the
 * project's room and plan, and change neither. faltaEnAnalisis returns at the first lack it meets,
 * so the order of its checks decides which message and button the user gets. desfase gathers its
 * sentences instead, positions first and loudspeakers after, and an empty list means it found
 * nothing to report.
 */
#include "Negocio/Resultados/Faltas.h"

#include "Dominio/Comun/Idioma.h"
#include "Dominio/Json/Casos.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <set>

namespace Resultados {

namespace {

// Metres on the plan. The comparisons are strict, so a shift of 0.15 is still tolerated and one of
// 0.20 is reported as 20 cm.
constexpr double movido = 0.15;

QString etiqueta(Bocina::Letra letra)
{
    return Idioma::traducir(Bocina::nombre(letra));
}

// A localized interpolation: the pattern is the translation key; each value takes the
// place of the next placeholder.
QString conValores(const QString& patron, const QStringList& valores)
{
    // Matches the three placeholder spellings the patterns use, so numbers have to arrive already
    // turned into text.
    static const QRegularExpression marca(QStringLiteral("%(@|lld|d)"));
    QString texto = Idioma::traducir(patron);
    qsizetype desde = 0;
    for (const QString& v : valores) {
        const auto m = marca.match(texto, desde);
        if (!m.hasMatch())
            break;
        texto.replace(m.capturedStart(), m.capturedLength(), v);
        // The search resumes after the inserted value, so a value that itself contains "%@" is not
        // filled again. An empty value still uses up its placeholder: {"", "3"} turns "No hay
        // toma%@ en la posición %lld." into "No hay toma en la posición 3."
        desde = m.capturedStart() + v.size();
    }
    return texto;
}

// The result points into the room's own list, so it is usable only while that list lives
// unchanged; nullptr means no loudspeaker has that letter.
const Bocina* bocinaDe(const Recinto& recinto, Bocina::Letra letra)
{
    for (const Bocina& b : recinto.bocinas)
        if (b.letra == letra)
            return &b;
    return nullptr;
}

// Distance seen from above: height takes no part, so raising or lowering something does not count
// as a move.
double enPlano(const Punto& a, double x, double y)
{
    return std::hypot(a.x - x, a.y - y);
}

} // namespace

std::optional<Falta> faltaEnAnalisis(const Proyecto& proyecto, const Barrido& barrido, Pestana pestana,
                                     std::optional<qint64> posicion, Bocina::Letra letra, bool hayAnterior)
{
    // Comparing depends only on another sweep existing, so it is settled before takes or positions
    // are looked at.
    if (pestana == Pestana::comparar) {
        if (hayAnterior)
            return std::nullopt;
        return Falta{QStringLiteral("Para comparar hace falta otro barrido: uno antes o después de tratar."),
                     QStringLiteral("Medir otra vez"), Falta::Accion::medir, 0, letra};
    }
    if (pestana == Pestana::reflexiones && !bocinaDe(proyecto.recinto(), letra)) {
        return Falta{conValores(QStringLiteral("Sin la bocina %@ en el plano no se sabe qué superficie es cada rebote."),
                                {etiqueta(letra)}),
                     Idioma::traducir(QStringLiteral("Poner la bocina")), Falta::Accion::ponerBocina, 0, letra};
    }
    if (pestana == Pestana::claridad || pestana == Pestana::sti)
        return std::nullopt;

    // Without a chosen position the first take's is used. An empty sweep falls back to 1, which
    // makes the message below ask for a take at position 1.
    const qint64 p = posicion ? *posicion : (barrido.tomas.empty() ? 1 : barrido.tomas.front().posicion);
    std::vector<const Toma*> enP;
    for (const Toma& t : barrido.tomas)
        if (t.posicion == p)
            enP.push_back(&t);
    const QString numero = QString::number(p);
    const QString medirEn = conValores(QStringLiteral("Medir en la %lld"), {numero});
    if (enP.empty())
        return Falta{conValores(QStringLiteral("No hay toma%@ en la posición %lld."), {QString(), numero}), medirEn,
                     Falta::Accion::medirEn, p, letra};
    // The decay tab is content with a take of whichever loudspeaker; the tabs that go on also need
    // one of `letra`.
    if (pestana == Pestana::decaimiento)
        return std::nullopt;
    if (std::none_of(enP.begin(), enP.end(), [&](const Toma* t) { return t->bocina == letra; })) {
        const QString deLaBocina = conValores(QStringLiteral(" de la bocina %@"), {etiqueta(letra)});
        return Falta{conValores(QStringLiteral("No hay toma%@ en la posición %lld."), {deLaBocina, numero}), medirEn,
                     Falta::Accion::medirEn, p, letra};
    }
    if (pestana == Pestana::reflexiones)
        return std::nullopt;
    // Only cascada, respuesta and modos get this far, the tabs whose graph is drawn from the
    // recorded audio.
    if (std::none_of(enP.begin(), enP.end(), [](const Toma* t) { return t->audio.has_value(); }))
        return Falta{conValores(QStringLiteral("La toma de la posición %lld no guardó su audio: esta gráfica sale del audio."),
                                {numero}),
                     conValores(QStringLiteral("Medir otra vez la %lld"), {numero}), Falta::Accion::medirEn, p, letra};
    return std::nullopt;
}

QStringList desfase(const Barrido& barrido, const Proyecto& proyecto)
{
    QStringList frases;
    // The set removes repeats and sorts, so several takes at one position give a single sentence,
    // in ascending order.
    std::set<qint64> posiciones;
    for (const Toma& t : barrido.tomas)
        posiciones.insert(t.posicion);
    for (qint64 n : posiciones) {
        const auto& plan = proyecto.plan.posiciones;
        const auto enPlan = std::find_if(plan.begin(), plan.end(), [&](const Posicion& p) { return p.numero == n; });
        if (enPlan == plan.end()) {
            frases << conValores(QStringLiteral("la posición %lld ya no está en el plan"), {QString::number(n)});
            continue;
        }
        // The first take at the position speaks for the others there. The search cannot fail,
        // because n was collected from these same takes.
        const auto primera = std::find_if(barrido.tomas.begin(), barrido.tomas.end(),
                                          [&](const Toma& t) { return t.posicion == n; });
        if (!primera->lugar)
            continue;
        const double d = enPlano(*primera->lugar, enPlan->x, enPlan->y);
        if (d > movido)
            frases << QString::asprintf(
                Idioma::traducir(QStringLiteral("la posición %d se movió %.0f cm")).toUtf8().constData(), int(n),
                d * 100);
    }

    std::set<QString> letras;
    // Letters go through their text form to be sorted and made unique, then are turned back into
    // the enum below.
    for (const Toma& t : barrido.tomas)
        letras.insert(Json::textoDeCaso(t.bocina));
    for (const QString& texto : letras) {
        const auto letra = Json::casoDeTexto<Bocina::Letra>(texto);
        if (!letra)
            continue;
        const Bocina* bocina = bocinaDe(proyecto.recinto(), *letra);
        if (!bocina) {
            frases << conValores(QStringLiteral("la bocina %@ ya no está"), {etiqueta(*letra)});
            continue;
        }
        const auto primera = std::find_if(barrido.tomas.begin(), barrido.tomas.end(),
                                          [&](const Toma& t) { return t.bocina == *letra; });
        if (!primera->bocinaEn)
            continue;
        const double d = enPlano(*primera->bocinaEn, bocina->x, bocina->y);
        // "%@" means nothing to asprintf, so it becomes "%s" after translation, and the name is
        // passed as UTF-8, the encoding asprintf expects.
        if (d > movido)
            frases << QString::asprintf(
                Idioma::traducir(QStringLiteral("la bocina %@ se movió %.0f cm"))
                    .replace(QStringLiteral("%@"), QStringLiteral("%s"))
                    .toUtf8()
                    .constData(),
                Bocina::nombre(*letra).toUtf8().constData(), d * 100);
    }
    return frases;
}

} // namespace Resultados
