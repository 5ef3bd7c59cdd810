#pragma once
// What the four insulation jobs yield, recomputed from the project's raw measurements
// whenever asked. Nothing here is stored.
//
// The open-plan office result itself comes from the signal-processing layer above this
// one: here are the points it is computed from, and the readings take its distraction
// distance as an argument.

#include "Dominio/Aislamiento/Aislamiento.h"
#include "Dominio/Aislamiento/FamiliaDeNormas.h"
#include "Dominio/Aislamiento/NumeroUnico.h"
#include "Dominio/Aislamiento/Prediccion.h"

#include <QString>

#include <optional>
#include <vector>

struct MedicionDeAislamiento;
struct MedicionDeImpacto;
struct MedicionDeOficina;
struct NivelMedido;
struct Proyecto;
struct Recinto;

struct ResultadoAereo {
    Aislamiento::ListaDeTercios l1;
    Aislamiento::ListaDeTercios l2;  // after the low-frequency corner procedure
    Aislamiento::ListaDeTercios d;
    Aislamiento::ListaDeTercios dnt;
    Aislamiento::Limites alLimite{};
    std::optional<NumeroUnico> dntw;
    std::optional<NumeroUnico> stc;
    bool conEsquinas = false;
    std::optional<QString> preliminar;
    // No receiving-room reverberation: the rating is D_w rather than DnT,w.
    bool sinReverberacion = false;

    bool operator==(const ResultadoAereo&) const = default;
};

struct ResultadoImpacto {
    Aislamiento::ListaDeTercios li;
    Aislamiento::ListaDeTercios lnt;
    Aislamiento::Limites alLimite{};
    std::optional<NumeroUnico> lntw;
    std::optional<NumeroUnico> iic;
    std::optional<QString> preliminar;
    // No reverberation below: the rating is L_i,w rather than L'nT,w.
    bool sinReverberacion = false;

    bool operator==(const ResultadoImpacto&) const = default;
};

struct ResultadoPrediccion {
    Aislamiento::ListaDeTercios r;
    std::optional<NumeroUnico> rw;
    std::optional<NumeroUnico> stc;
    double masa = 0;     // kg/m², every layer
    double espesor = 0;  // mm, every layer

    bool operator==(const ResultadoPrediccion&) const = default;
};

// One point of an open-plan office evaluation, as the office result takes it.
struct PuntoDeOficinaEvaluado {
    double distancia = 0;
    double sti = 0;
    double hablaA = 0;
    std::optional<double> fondoA;

    bool operator==(const PuntoDeOficinaEvaluado&) const = default;
};

size_t qHash(const ResultadoAereo& resultado, size_t semilla = 0);
size_t qHash(const ResultadoImpacto& resultado, size_t semilla = 0);
size_t qHash(const ResultadoPrediccion& resultado, size_t semilla = 0);

namespace Aislamiento {

// Per band, the energy average of the measurements that have a value there.
ListaDeTercios promedio(const std::vector<NivelMedido>& mediciones);


// `volumenDelReceptor` only when the project has a receiving room (a second room).
std::optional<ResultadoAereo> resultadoAereo(const MedicionDeAislamiento& medicion,
                                             std::optional<double> volumenDelReceptor);
std::optional<ResultadoAereo> resultadoAereo(const Proyecto& proyecto);

std::optional<ResultadoImpacto> resultadoImpacto(const MedicionDeImpacto& medicion);
std::optional<ResultadoImpacto> resultadoImpacto(const Proyecto& proyecto);

// The measured points in path order, each with the office background; empty when fewer
// than two are measured or the project is not an office job.
std::vector<PuntoDeOficinaEvaluado> puntosDeOficina(const MedicionDeOficina& medicion);
std::vector<PuntoDeOficinaEvaluado> puntosDeOficina(const Proyecto& proyecto);

// The project's build-up; absent when it has none or it cannot be read.
std::optional<Prediccion::Elemento> muroDe(const Proyecto& proyecto);

std::optional<ResultadoPrediccion> resultadoPrediccion(const Prediccion::Elemento& muro);
std::optional<ResultadoPrediccion> resultadoPrediccion(const Proyecto& proyecto);

// `distanciaDeDistraccion`: rD of the office result, absent without one.
bool tieneResultadoPro(const Proyecto& proyecto, std::optional<double> distanciaDeDistraccion);

} // namespace Aislamiento
