#include "Negocio/Resultados/MotivoSinRespuesta.h"

#include "Dominio/Comun/Idioma.h"
#include "Negocio/Resultados/AlmacenDeRespuestas.h"
#include "Nucleo/DSP/DSP.h"
#include "Nucleo/Medicion/AudioDeToma.h"

namespace Resultados {

std::optional<std::vector<float>> leerRespuesta(const QString& ruta, QString* motivo)
{
    const auto rehusar = [&](const char* porque) -> std::optional<std::vector<float>> {
        if (motivo)
            *motivo = Idioma::formato(QString::fromUtf8(porque), {ruta});
        return std::nullopt;
    };
    // The take file's own reader: it refuses rates no measurement uses and files longer
    // than a take, so the resampling below stays bounded.
    auto leido = Medicion::leerAudio(ruta, motivo);
    if (!leido)
        return std::nullopt;
    if (!DSP::esFinita(leido->muestras))
        return rehusar("El audio «%@» tiene muestras que no son números.");
    auto resultado = DSP::remuestrear(leido->muestras, leido->fs, fsDeAnalisis);
    if (resultado.empty())
        return rehusar("El audio «%@» no tiene muestras.");
    return resultado;
}

QString motivoSinRespuesta(const Toma& toma, const std::optional<QString>& paquete)
{
    if (!paquete)
        return {};
    const auto ruta = archivoDeLaToma(*paquete, toma);
    if (!ruta) {
        // A simulated take keeps its response in memory only: asked for here, it is gone (the
        // project was opened again), which is no reason to say the position has no takes.
        if (!toma.audio || *toma.audio == QLatin1String("simulado"))
            return Idioma::traducir(QStringLiteral("La toma no guardó su audio."));
        return Idioma::formato(QStringLiteral("El audio «%@» no está dentro del proyecto."), {*toma.audio});
    }
    QString motivo;
    if (leerRespuesta(*ruta, &motivo))
        return {};
    // The take's own name for its file reads better than the whole path.
    return motivo.replace(*ruta, *toma.audio);
}

void MotivosSinRespuesta::anotar(const QUuid& toma, const QString& motivo)
{
    std::lock_guard guarda(cerrojo_);
    if (motivo.isEmpty())
        motivos_.remove(toma);
    else
        motivos_.insert(toma, motivo);
}

QString MotivosSinRespuesta::de(const QUuid& toma) const
{
    std::lock_guard guarda(cerrojo_);
    return motivos_.value(toma);
}

} // namespace Resultados
