#include "Negocio/Ajustes/Datos.h"

#include <cmath>

namespace {

bool finito(double x) { return std::isfinite(x); }

bool numerosFinitos(const QJsonValue& v)
{
    if (v.isDouble())
        return finito(v.toDouble());
    if (v.isArray()) {
        for (const auto& e : v.toArray())
            if (!numerosFinitos(e))
                return false;
    }
    if (v.isObject()) {
        const auto o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            if (!numerosFinitos(it.value()))
                return false;
    }
    return true;
}

QString noFinito(const char* clave)
{
    return QStringLiteral("«%1» tiene que ser un número finito.").arg(QLatin1String(clave));
}

QString negativo(const char* clave)
{
    return QStringLiteral("Un precio no puede ser negativo («%1»).").arg(QLatin1String(clave));
}

} // namespace

QString Ajustes::Datos::problema() const
{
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
    if (!numerosFinitos(exigencia))
        return noFinito("exigencia");
    if ((calibracion && !numerosFinitos(*calibracion)) || (calibracion90 && !numerosFinitos(*calibracion90)))
        return noFinito("calibracion");
    for (const auto& p : plantillasPropias)
        if (!numerosFinitos(p.recinto))
            return noFinito("plantillasPropias");
    for (const auto& [uso, o] : objetivos)
        if (!finito(o.t) || !finito(o.tolerancia))
            return noFinito("objetivos");
    for (const auto& [clave, p] : preciosPropios) {
        if (!finito(p.precio))
            return noFinito("preciosPropios");
        if (p.precio < 0)
            return negativo("preciosPropios");
    }
    for (const auto& [par, tasa] : tiposDeCambio) {
        if (!finito(tasa))
            return noFinito("tiposDeCambio");
        if (tasa < 0)
            return negativo("tiposDeCambio");
    }
    for (const auto& m : materialesPropios) {
        for (double a : m.alfa)
            if (!finito(a))
                return noFinito("materialesPropios");
        if (m.precio && !finito(*m.precio))
            return noFinito("materialesPropios");
        if (m.precio && *m.precio < 0)
            return negativo("materialesPropios");
    }
    if (manoDeObraPorDia < 0)
        return negativo("manoDeObraPorDia");
    return {};
}
