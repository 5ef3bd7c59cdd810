/*
 * Reduces the takes recorded at one microphone position to a verdict per sounding loudspeaker. The
 * constructor does all the work: for each letter it picks the take that counts and has its bands
 * judged. hechas and completa only read the stored verdicts, so a take added later needs a new
 * object.
 */
#include "Dominio/Pasos/EstadoDePosicion.h"

#include "Dominio/Comun/Bandas.h"

#include <algorithm>

namespace {

constexpr std::size_t banda1k = 4;

EstadoDePosicion::DeBocina estadoDeLaToma(const Toma& toma, double desde)
{
    // The first rejection that counts ends the walk, so later ones go unreported. A band past the
    // end of valida or motivo, or invalid without a reason, does not reject the take.
    for (std::size_t i = 0; i < Bandas::centros.size(); ++i) {
        if (Bandas::centros[i] < desde)
            continue;
        const bool invalida = i < toma.valida.size() && !toma.valida[i];
        const bool conMotivo = i < toma.motivo.size() && toma.motivo[i].has_value();
        if (invalida && conMotivo && !EstadoDePosicion::motivosDeRango().contains(*toma.motivo[i]))
            return EstadoDePosicion::DeBocina::conRechazo(Bandas::centros[i], *toma.motivo[i]);
    }
    return EstadoDePosicion::DeBocina::lista(banda1k < toma.t20.size() ? toma.t20[banda1k] : std::nullopt);
}

} // namespace

EstadoDePosicion::EstadoDePosicion(qint64 posicion, const std::vector<Bocina::Letra>& suenan,
                                   const std::vector<Toma>& tomas, double desde)
{
    for (Bocina::Letra letra : suenan) {
        // Searching from the back makes a repeated take replace the earlier one.
        const auto toma = std::find_if(tomas.rbegin(), tomas.rend(), [&](const Toma& t) {
            return t.posicion == posicion && t.bocina == letra;
        });
        bocinas.emplace_back(letra, toma == tomas.rend() ? DeBocina::falta() : estadoDeLaToma(*toma, desde));
    }
}

qint64 EstadoDePosicion::hechas() const
{
    return std::count_if(bocinas.begin(), bocinas.end(),
                         [](const auto& b) { return b.second.caso != DeBocina::Caso::falta; });
}

bool EstadoDePosicion::completa() const
{
    return !bocinas.empty() && std::all_of(bocinas.begin(), bocinas.end(), [](const auto& b) {
        return b.second.caso == DeBocina::Caso::lista;
    });
}

const QSet<QString>& EstadoDePosicion::motivosDeRango()
{
    static const QSet<QString> motivos{QStringLiteral("las da el sub"), QStringLiteral("fuera del rango del sub")};
    return motivos;
}
