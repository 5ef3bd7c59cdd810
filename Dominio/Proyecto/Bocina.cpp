/*
 * Gives each loudspeaker letter its label and default output, and carries a loudspeaker to and
 * from JSON. Reading accepts data with fewer keys than writing produces and fills the gaps with
 * defaults.
 */
#include "Dominio/Proyecto/Bocina.h"

#include "Dominio/Comun/Idioma.h"
#include "Dominio/Json/Escritor.h"

#include <QHashFunctions>

QString Bocina::nombre(Letra letra)
{
    switch (letra) {
    case Letra::a: return QStringLiteral("Izq");
    case Letra::b: return QStringLiteral("Der");
    case Letra::c: return QStringLiteral("Cen");
    case Letra::ei: return QStringLiteral("EnvIzq");
    case Letra::ed: return QStringLiteral("EnvDer");
    case Letra::ti: return QStringLiteral("TraIzq");
    case Letra::td: return QStringLiteral("TraDer");
    case Letra::sub: return QStringLiteral("Sub");
    }
    return {};
}

// Does not follow the enum's order: the subwoofer takes output 4, which moves the surrounds to 5
// and 6 and the rear pair to 7 and 8. A value outside the enum falls back to output 1.
int Bocina::canal(Letra letra)
{
    switch (letra) {
    case Letra::a: return 1;
    case Letra::b: return 2;
    case Letra::c: return 3;
    case Letra::sub: return 4;
    case Letra::ei: return 5;
    case Letra::ed: return 6;
    case Letra::ti: return 7;
    case Letra::td: return 8;
    }
    return 1;
}

QJsonObject Bocina::aJson(const Bocina& b)
{
    return Json::aObjeto(b);
}

void Bocina::escribir(Json::Escritor& e, const Bocina& b)
{
    e.abrirObjeto();
    // An absent crossover leaves the key out, and reading turns the missing key back into an
    // absent value. A crossover of 0 is still written.
    if (b.corte)
        e.clave("corte").numero(*b.corte);
    e.clave("letra").texto(Json::textoDeCaso(b.letra));
    e.clave("orientacion").numero(b.orientacion);
    e.clave("rango").texto(Json::textoDeCaso(b.rango));
    e.clave("salida").texto(b.salida);
    e.clave("x").numero(b.x);
    e.clave("y").numero(b.y);
    e.clave("z").numero(b.z);
    e.cerrarObjeto();
}

Bocina Bocina::deJson(const QJsonObject& o)
{
    Bocina b;
    b.letra = Json::caso<Letra>(o, QStringLiteral("letra"));
    b.x = Json::numero(o, QStringLiteral("x"));
    b.y = Json::numero(o, QStringLiteral("y"));
    // The fallbacks for height, orientation and range repeat the struct's initial values, so
    // change both together.
    b.z = Json::numeroOpcional(o, QStringLiteral("z")).value_or(1.2);
    b.orientacion = Json::numeroOpcional(o, QStringLiteral("orientacion")).value_or(0);
    // The default follows the interface language in force while reading.
    b.salida = Json::textoOpcional(o, QStringLiteral("salida")).value_or(Idioma::traducir(QStringLiteral("Salida 1")));
    b.rango = Json::casoOpcional<Rango>(o, QStringLiteral("rango")).value_or(Rango::amplio);
    b.corte = Json::numeroOpcional(o, QStringLiteral("corte"));
    return b;
}

size_t qHash(const Bocina& b, size_t semilla)
{
    // Hashing presence separately keeps an absent crossover apart from one of 0.
    return qHashMulti(semilla, qToUnderlying(b.letra), b.x, b.y, b.z, b.orientacion, b.salida, qToUnderlying(b.rango), b.corte.has_value(),
                      b.corte.value_or(0));
}
