/*
 * Decides whether a settings record can be kept, and gives it a hash and its legal notice. The
 * check walks the fields in a fixed order and stops at the first fault, returning a translated
 * sentence that names the key, or an empty string. The JSON readers run it on what they have read,
 * so a value of the right type can still be refused. The hash goes through the same JSON form that
 * is stored.
 */
#include "Negocio/Ajustes/Datos.h"

#include "Dominio/Comun/Idioma.h"
#include "Dominio/Comun/Rango.h"
#include "Dominio/Json/LecturaJson.h"

#include <QJsonDocument>

#include <cmath>

namespace {

bool finito(double x) { return std::isfinite(x); }

// The records' own writers refuse a number that is not finite.
template <class F>
bool seEscribe(F escribir)
{
    try {
        escribir();
        return true;
    } catch (const Json::ErrorDeEscritura&) {
        // Only the write error counts as a refusal; another exception goes on to whoever called
        // problema().
        return false;
    }
}

QString noFinito(const char* clave)
{
    // The key goes in after the translation, so one translated sentence serves every key.
    return Idioma::traducir(QStringLiteral("«%1» tiene que ser un número finito.")).arg(QLatin1String(clave));
}

QString negativo(const char* clave)
{
    return Idioma::traducir(QStringLiteral("Un precio no puede ser negativo («%1»).")).arg(QLatin1String(clave));
}

// Beyond what any job costs: every quotation built on it would be absurd.
QString desmedido(const char* clave)
{
    return Idioma::traducir(QStringLiteral("«%1» pasa de lo que cuesta cualquier trabajo.")).arg(QLatin1String(clave));
}

} // namespace

QStringList Ajustes::Datos::casos(const char* clave)
{
    // Compares the text, not the pointer, so a key held in another buffer still matches.
    const QString k = QLatin1String(clave);
    if (k == QLatin1String("tema"))
        return {QStringLiteral("sistema"), QStringLiteral("oscuro"), QStringLiteral("claro")};
    if (k == QLatin1String("primario"))
        return {QStringLiteral("violeta"), QStringLiteral("indigo"), QStringLiteral("cielo"), QStringLiteral("turquesa"),
                QStringLiteral("rosa")};
    return {};
}

QString Ajustes::Datos::problema() const
{
    // A new field of type double has to be added to this table by hand, or an infinite value in it
    // goes unnoticed here.
    const std::pair<const char*, double> reales[] = {
        {"topeDeSalida", topeDeSalida},       {"splACeroDBFS", splACeroDBFS},
        {"aMuro", aMuro},                     {"entrePosiciones", entrePosiciones},
        {"alturaDelMicrofono", alturaDelMicrofono}, {"duracionDelBarrido", duracionDelBarrido},
        {"nivelDelBarrido", nivelDelBarrido}, {"segundosDeRuido", segundosDeRuido},
        {"margen", margen},                   {"manoDeObraPorDia", manoDeObraPorDia},
        {"anticipo", anticipo},               {"iva", iva},
    };
    for (const auto& [clave, x] : reales)
        if (!finito(x))
            return noFinito(clave);
    if (latenciaMedidaMS && !finito(*latenciaMedidaMS))
        return noFinito("latenciaMedidaMS");
    // The check runs the writer and drops its result; only whether it throws matters.
    if (!seEscribe([this] { exigencia.aJson(); }))
        return noFinito("exigencia");
    for (const auto* c : {&calibracion, &calibracion90})
        if (*c && !seEscribe([c] { Calibracion::aJson(**c); }))
            return noFinito("calibracion");
    for (const auto& p : plantillasPropias)
        if (!seEscribe([&p] { Ajustes::PlantillaPropia::aJson(p); }))
            return noFinito("plantillasPropias");
    for (const auto& [uso, o] : objetivos)
        if (!finito(o.t) || !finito(o.tolerancia))
            return noFinito("objetivos");
    for (const auto& [clave, p] : preciosPropios) {
        // This test comes first because NaN compares false with everything: `NaN < 0` would let it
        // through. The sign comes next, so -5 is reported as negative and not as out of range.
        if (!finito(p.precio))
            return noFinito("preciosPropios");
        if (p.precio < 0)
            return negativo("preciosPropios");
        if (!Rangos::importe.admite(p.precio))
            return desmedido("preciosPropios");
    }
    for (const auto& [par, tasa] : tiposDeCambio) {
        if (!finito(tasa))
            return noFinito("tiposDeCambio");
        if (tasa < 0)
            return negativo("tiposDeCambio");
        // Only the upper bound is tested here, so a rate of 0 is accepted.
        if (tasa > Rangos::tipoDeCambio.maximo)
            return desmedido("tiposDeCambio");
    }
    for (const auto& m : materialesPropios) {
        for (double a : m.alfa)
            if (!finito(a))
                return noFinito("materialesPropios");
        if (m.precio && !finito(*m.precio))
            return noFinito("materialesPropios");
        if (m.precio && *m.precio < 0)
            return negativo("materialesPropios");
        if (m.precio && !Rangos::importe.admite(*m.precio))
            return desmedido("materialesPropios");
    }
    // Whether it is finite was already settled by the table at the top, which leaves the sign and
    // the range.
    if (manoDeObraPorDia < 0)
        return negativo("manoDeObraPorDia");
    if (!Rangos::importe.admite(manoDeObraPorDia))
        return desmedido("manoDeObraPorDia");

    const std::pair<const char*, const QString*> enumeraciones[] = {
        {"tema", &tema}, {"primario", &primario}};
    // The match is exact and case-sensitive: "oscuro" passes as a theme, while "Oscuro" or an
    // empty text is refused.
    for (const auto& [clave, texto] : enumeraciones)
        if (!casos(clave).contains(*texto))
            return Idioma::traducir(QStringLiteral("«%1» no es un valor válido de \"%2\".")).arg(*texto, QLatin1String(clave));
    return {};
}

size_t qHash(const Ajustes::Datos& datos, size_t semilla)
{
    try {
        // Builds the whole JSON text on each call, so the cost grows with the record's lists and
        // dictionaries.
        return qHash(QJsonDocument(Ajustes::Datos::aJson(datos)).toJson(QJsonDocument::Compact), semilla);
    } catch (const Json::ErrorDeEscritura&) {
        return semilla;  // a record the settings would refuse
    }
}

size_t qHash(const Ajustes::PlantillaPropia& plantilla, size_t semilla)
{
    // Mixes the same three members that the defaulted == compares; a member added to the struct
    // belongs here too.
    return qHashMulti(semilla, plantilla.id, plantilla.nombre, plantilla.recinto);
}

QString Ajustes::Datos::avisoLegalDeFabrica()
{
    // Left untranslated because this exact text is what gets stored and compared. If the wording
    // changes, a record saved with the earlier one is shown as the person's own text.
    return QStringLiteral("Resultados válidos para el recinto medido, en las condiciones del día de la medición.");
}

QString Ajustes::Datos::avisoLegalMostrado() const
{
    // Only the program writes the factory notice; any other text is the person's.
    return avisoLegal == avisoLegalDeFabrica() ? Idioma::traducir(avisoLegal) : Idioma::hecho(avisoLegal);
}
