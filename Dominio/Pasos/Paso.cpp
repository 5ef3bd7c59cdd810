/*
 * Holds the fixed step list of each job kind and the hash of a step. Each entry ties a key, which
 * tells the state functions what to compute, to a label and to the section it opens.
 */
#include "Dominio/Pasos/Paso.h"

#include <QHashFunctions>

size_t qHash(const Paso& paso, size_t semilla)
{
    // Hashes the same three fields that equality compares, so equal steps hash alike; a field
    // added to one must be added to the other.
    return qHashMulti(semilla, Json::textoDeCaso(paso.clave), paso.nombre, paso.vista.valor());
}

std::vector<Paso> pasos(Trabajo trabajo)
{
    using C = Paso::Clave;
    const auto paso = [](C clave, const char* nombre, Vista::Caso vista) {
        return Paso{clave, QString::fromUtf8(nombre), vista};
    };
    switch (trabajo) {
    case Trabajo::acondicionamiento:
        return {paso(C::recinto, "Recinto", Vista::recinto), paso(C::medicion, "Medición", Vista::medicion),
                paso(C::analisis, "Análisis", Vista::analisis), paso(C::diseno, "Diseño", Vista::diseno),
                paso(C::salidas, "Salidas", Vista::salidas)};
    case Trabajo::aislamientoAereo:
        // Two steps may open the same section, here rooms and element, so the section alone does
        // not identify a step; the key does.
        return {paso(C::recintos, "Recintos", Vista::recinto), paso(C::elemento, "Elemento", Vista::recinto),
                paso(C::medicion, "Medición", Vista::medicion), paso(C::resultado, "Resultado", Vista::analisis),
                paso(C::salidas, "Salidas", Vista::salidas)};
    case Trabajo::impacto:
        return {paso(C::recintos, "Recintos", Vista::recinto), paso(C::elemento, "Losa", Vista::recinto),
                paso(C::medicion, "Golpeteo", Vista::medicion), paso(C::resultado, "Resultado", Vista::analisis),
                paso(C::salidas, "Salidas", Vista::salidas)};
    case Trabajo::oficinaAbierta:
        return {paso(C::recinto, "Recinto", Vista::recinto), paso(C::recorrido, "Recorrido", Vista::medicion),
                paso(C::medicion, "Medición", Vista::medicion), paso(C::analisis, "Análisis", Vista::analisis),
                paso(C::salidas, "Salidas", Vista::salidas)};
    case Trabajo::prediccion:
        return {paso(C::elemento, "Elemento", Vista::diseno), paso(C::capas, "Capas", Vista::diseno),
                paso(C::prediccion, "Predicción", Vista::analisis), paso(C::salidas, "Salidas", Vista::salidas)};
    }
    // Only a value outside the enumerators gets an empty list.
    return {};
}
