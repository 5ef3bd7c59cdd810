/*
 * Serves take responses from a map guarded by one mutex, which fills in as takes are asked for. A
 * request looks in the map first, then resolves the take's file inside the package, reads it with
 * the lock released and looks again before inserting. Responses handed in through `poner` land in
 * the same map, so they are found before any file is read. The samples are shared and const, so a
 * pointer a caller already holds stays valid when its entry is replaced.
 */
#include "Negocio/Resultados/AlmacenDeRespuestas.h"

#include "Negocio/Archivo/Archivo.h"
#include "Negocio/Resultados/MotivoSinRespuesta.h"
#include "Nucleo/Analisis/SonidoDirecto.h"

#include <QFile>

#include <algorithm>

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace Resultados {

std::vector<float> alDirecto(const std::vector<float>& ir, double fs)
{
    return SonidoDirecto::alDirecto(ir, fs);
}

std::optional<std::vector<float>> leerRespuesta(const QString& ruta)
{
    return leerRespuesta(ruta, nullptr);
}

std::optional<QString> archivoDeLaToma(const QString& paquete, const Toma& toma)
{
    // Whole path parts are compared, so "audio/a..b.wav" passes while "audio/../b.wav" is refused.
    if (!toma.audio || !toma.audio->startsWith(QLatin1String("audio/"))
        || toma.audio->split(QLatin1Char('/')).contains(QStringLiteral("..")))
        return std::nullopt;
    return Archivo::rutaDelAudio(paquete, toma);
}

Respuesta AlmacenDeRespuestas::ir(const Toma& toma, const std::optional<QString>& paquete)
{
    {
        std::lock_guard guarda(cerrojo_);
        if (const auto it = respuestas_.constFind(toma.id); it != respuestas_.cend())
            return it.value();
    }
    if (!paquete)
        return nullptr;
    const auto ruta = archivoDeLaToma(*paquete, toma);
    if (!ruta)
        return nullptr;
    // Read outside the lock so other takes are served meanwhile; the first reader to
    // finish fills the entry and the others take its samples.
    auto leida = leerRespuesta(*ruta);
    if (!leida)
        return nullptr;
    auto nueva = std::make_shared<const std::vector<float>>(std::move(*leida));
    std::lock_guard guarda(cerrojo_);
    // A response stored by `poner` during the read is kept too, not overwritten with the file's.
    const auto it = respuestas_.constFind(toma.id);
    if (it != respuestas_.cend())
        return it.value();
    respuestas_.insert(toma.id, nueva);
    return nueva;
}

std::vector<std::vector<float>> AlmacenDeRespuestas::irs(const std::vector<Toma>& tomas,
                                                         const std::optional<QString>& paquete)
{
    std::vector<std::vector<float>> resultado;
    // Takes without a response leave no gap, so positions in the result need not match those in
    // `tomas`.
    for (const Toma& toma : tomas)
        if (const auto r = ir(toma, paquete))
            resultado.push_back(alDirecto(*r, fsDeAnalisis));
    return resultado;
}

void AlmacenDeRespuestas::poner(const QUuid& toma, std::vector<float> respuesta)
{
    // Built before locking, so other threads wait only for the insertion.
    auto compartida = std::make_shared<const std::vector<float>>(std::move(respuesta));
    std::lock_guard guarda(cerrojo_);
    respuestas_.insert(toma, std::move(compartida));
}

void AlmacenDeRespuestas::poner(const QUuid& toma, Respuesta respuesta)
{
    if (!respuesta)
        return;
    std::lock_guard guarda(cerrojo_);
    respuestas_.insert(toma, std::move(respuesta));
}

bool AlmacenDeRespuestas::tiene(const QUuid& toma) const
{
    std::lock_guard guarda(cerrojo_);
    return respuestas_.contains(toma);
}

qsizetype AlmacenDeRespuestas::cuantas() const
{
    std::lock_guard guarda(cerrojo_);
    return respuestas_.size();
}

} // namespace Resultados
