#pragma once
// A step of a job: which step it is, the name the step list shows and the section of the
// study window it opens. Steps exist only in the fixed lists of each job kind.

#include "Dominio/Comun/Vocabulario.h"
#include "Dominio/Json/Casos.h"
#include "Dominio/Proyecto/Trabajo.h"

#include <QString>

#include <vector>

struct Paso {
    enum class Clave { recinto, recintos, elemento, medicion, recorrido, analisis, resultado, diseno, capas, prediccion, salidas };

    Clave clave = Clave::recinto;
    QString nombre;  // Spanish source text; the step list translates it
    Vista vista = Vista::recinto;

    bool operator==(const Paso& otro) const
    {
        return clave == otro.clave && nombre == otro.nombre && Vista::Caso(vista) == Vista::Caso(otro.vista);
    }
};

template <>
struct Json::Textos<Paso::Clave> {
    static constexpr std::pair<Paso::Clave, const char*> tabla[] = {
        {Paso::Clave::recinto, "recinto"},       {Paso::Clave::recintos, "recintos"},
        {Paso::Clave::elemento, "elemento"},     {Paso::Clave::medicion, "medicion"},
        {Paso::Clave::recorrido, "recorrido"},   {Paso::Clave::analisis, "analisis"},
        {Paso::Clave::resultado, "resultado"},   {Paso::Clave::diseno, "diseno"},
        {Paso::Clave::capas, "capas"},           {Paso::Clave::prediccion, "prediccion"},
        {Paso::Clave::salidas, "salidas"}};
};

size_t qHash(const Paso& paso, size_t semilla = 0);

// The job kind's fixed step list, in order; never empty, always ending with `salidas`.
std::vector<Paso> pasos(Trabajo trabajo);
