/*
 * Judges measured insulation numbers against a country's limits, holds the built-in requirements
 * and moves them to and from JSON. A verdict turns the applicable limits into signed shortfalls in
 * dB and lets the largest one decide. Absent optional fields are left out when writing and read
 * back through the optional readers, so "no limit" stays distinct from a limit of 0.
 */
#include "Dominio/Aislamiento/Exigencia.h"

#include "Dominio/Aislamiento/Hash.h"
#include "Dominio/Aislamiento/LecturaDeEnteros.h"
#include "Dominio/Json/Escritor.h"

#include <algorithm>
#include <limits>

// An absent level still leaves its separator, as in "Chile|NCh 352 + OGUC 4.1.6|". The texts go in
// unchanged, so rewording a table row changes its key and a stored choice no longer matches.
QString Exigencia::clave() const
{
    return pais + QLatin1Char('|') + norma + QLatin1Char('|') + nivel.value_or(QString());
}

QString Exigencia::nombreCompleto() const
{
    QString t = pais + QStringLiteral(" · ") + norma;
    if (nivel)
        t += QStringLiteral(" · ") + nivel->toLower();
    return t;
}

// A shortfall is positive when the limit is missed, whichever direction the limit has. A limit
// without a number is skipped, so a partial measurement is judged on what it has. With STC 50 and
// IIC 50 required and 47 and 52 measured, the shortfalls are 3 and -2: not met, 3 dB missing.
std::optional<Exigencia::Veredicto> Exigencia::cumple(const Exigencia& e, std::optional<int> aereo,
                                                      std::optional<int> impacto)
{
    // Wide arithmetic: limits read from a file may be anywhere in the range of int.
    std::vector<long long> faltantes;
    if (e.aereoMinimo && aereo)
        faltantes.push_back(static_cast<long long>(*e.aereoMinimo) - *aereo);
    if (e.impactoMaximo && impacto)
        faltantes.push_back(static_cast<long long>(*impacto) - *e.impactoMaximo);
    if (e.impactoMinimo && impacto)
        faltantes.push_back(static_cast<long long>(*e.impactoMinimo) - *impacto);
    if (faltantes.empty())
        return std::nullopt;
    const long long peor = *std::max_element(faltantes.begin(), faltantes.end());
    const long long tope = std::numeric_limits<int>::max();
    // A margin is negative and becomes 0 here; the upper bound keeps the cast within int.
    return Veredicto{peor <= 0, static_cast<int>(std::clamp(peor, 0LL, tope))};
}

const std::vector<Exigencia>& Exigencia::todas()
{
    // Built on the first call and shared afterwards, so returned references stay valid.
    static const std::vector<Exigencia> tabla = [] {
        const auto t = [](const char* s) { return QString::fromUtf8(s); };
        const auto f = FamiliaDeNormas::iso;
        const auto a = FamiliaDeNormas::astm;
        const std::optional<QString> sinNivel;
        const std::optional<int> no;
        // Columns follow the member order: country, standard, level, family, minimum airborne,
        // maximum impact, minimum impact. A row with no limits, such as Colombia, never yields a
        // verdict.
        return std::vector<Exigencia>{
            {t("México"), t("Práctica de proyecto (sin norma obligatoria)"), sinNivel, a, 45, no, no},
            {t("Chile"), t("NCh 352 + OGUC 4.1.6"), sinNivel, f, 45, 75, no},
            {t("Brasil"), t("NBR 15575"), t("Mínimo"), f, 45, 80, no},
            {t("Brasil"), t("NBR 15575"), t("Intermediário"), f, 50, 65, no},
            {t("Brasil"), t("NBR 15575"), t("Superior"), f, 55, 55, no},
            {t("Colombia"), t("NSR-10 Título G"), sinNivel, f, no, no, no},
            {t("Estados Unidos"), t("IBC 1206"), t("Laboratorio"), a, 50, no, 50},
            {t("Estados Unidos"), t("IBC 1206"), t("En obra"), a, 45, no, 45},
        };
    }();
    return tabla;
}

QJsonObject Exigencia::aJson(const Exigencia& x)
{
    return Json::aObjeto(x);
}

void Exigencia::escribir(Json::Escritor& e, const Exigencia& x)
{
    // Keys go out in alphabetical order, which is also the order QJsonObject keeps.
    e.abrirObjeto();
    if (x.aereoMinimo)
        e.clave("aereoMinimo").entero(*x.aereoMinimo);
    e.clave("familia").texto(Json::textoDeCaso(x.familia));
    if (x.impactoMaximo)
        e.clave("impactoMaximo").entero(*x.impactoMaximo);
    if (x.impactoMinimo)
        e.clave("impactoMinimo").entero(*x.impactoMinimo);
    if (x.nivel)
        e.clave("nivel").texto(*x.nivel);
    e.clave("norma").texto(x.norma);
    e.clave("pais").texto(x.pais);
    e.cerrarObjeto();
}

Exigencia Exigencia::deJson(const QJsonObject& o)
{
    Exigencia e;
    e.pais = Json::texto(o, QStringLiteral("pais"));
    e.norma = Json::texto(o, QStringLiteral("norma"));
    e.nivel = Json::textoOpcional(o, QStringLiteral("nivel"));
    e.familia = Json::caso<FamiliaDeNormas>(o, QStringLiteral("familia"));
    e.aereoMinimo = Aislamiento::enteroOpcionalDeJson(o, QStringLiteral("aereoMinimo"));
    e.impactoMaximo = Aislamiento::enteroOpcionalDeJson(o, QStringLiteral("impactoMaximo"));
    e.impactoMinimo = Aislamiento::enteroOpcionalDeJson(o, QStringLiteral("impactoMinimo"));
    return e;
}

// Covers the fields the defaulted equality compares, so equal requirements hash equally.
size_t qHash(const Exigencia& e, size_t semilla)
{
    using namespace Aislamiento;
    return qHashMulti(semilla, e.pais, e.norma, hashOpcional(e.nivel), qToUnderlying(e.familia),
                      hashOpcional(e.aereoMinimo), hashOpcional(e.impactoMaximo), hashOpcional(e.impactoMinimo));
}
