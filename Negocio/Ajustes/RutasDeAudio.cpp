/*
 * Hands the take the input channel and the ids of the devices whose names the settings hold.
 */
#include "Negocio/Ajustes/RutasDeAudio.h"

#include "Negocio/Ajustes/Datos.h"
#include "Nucleo/Audio/Dispositivo.h"
#include "Nucleo/Audio/Tomador.h"

#include <algorithm>
#include <optional>
#include <vector>

void ponerRutasDeAudio(Tomador& tomador, const Ajustes::Datos& d)
{
    // Channel 3 is passed as 2; 0 or a negative number is passed as 0, just as channel 1 is.
    tomador.setCanal(int(std::max<qint64>(d.canalDeEntrada, 1) - 1));
    if (!d.entradaNombre && !d.salidaNombre)
        return;
    const std::vector<Dispositivo> todos = Dispositivo::todos();
    const auto buscar = [&](const QString& nombre, bool entrada) -> std::optional<QString> {
        for (const Dispositivo& x : todos)
            if (x.nombre == nombre && (entrada ? x.entradas : x.salidas) > 0)
                return x.id;
        // No device has both that name and channels in that direction: the setter is still called,
        // with none.
        return std::nullopt;
    };
    if (d.entradaNombre)
        tomador.setEntradaID(buscar(*d.entradaNombre, true));
    if (d.salidaNombre)
        tomador.setSalidaID(buscar(*d.salidaNombre, false));
}
