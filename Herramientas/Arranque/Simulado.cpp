// Believable measurement data without any audio, for the harness's simulated screens.

#include "Herramientas/Arranque/Arranque.h"

#include "Dominio/Bocinas/Bocinas.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Negocio/Medicion/CorrerToma.h"
#include "Nucleo/Analisis/CurvasNC.h"
#include "Nucleo/Analisis/Decaimiento.h"

namespace Arranque {

void ruidoFalso(EstudioFacade& estudio)
{
    const EstudioFacade::Abierto* activo = estudio.activo();
    if (!activo)
        return;
    const auto medido = [](std::vector<double> dB, RuidoDeFondo::Condicion condicion) {
        RuidoDeFondo r;
        r.fecha = QDateTime::currentDateTimeUtc();
        // nc reads the levels, so it has to be worked out before the vector is moved into r on the
        // next line.
        r.nc = CurvasNC::nc(dB);
        r.dB = std::move(dB);
        r.condicion = condicion;
        return r;
    };
    // activo is read-only here, so a copy of the tab is changed and handed back whole. The two
    // measurements replace any noise the project already had.
    EstudioFacade::Abierto tab = *activo;
    tab.proyecto.ruidos = {medido({47, 40, 35, 31, 28, 26, 23, 21}, RuidoDeFondo::Condicion::sinClima),
                           medido({60, 55, 47, 42, 39, 35, 31, 27}, RuidoDeFondo::Condicion::conClima)};
    estudio.ponerActivo(tab);
    estudio.ponerMostrandoRuido(true);
}

void tomasFalsas(EstudioFacade& estudio, int hasta)
{
    const Decaimiento::Exigencia exigencia{35, 45, 0.99, 0.1};
    const std::vector<Decaimiento::Banda> bandas =
        Decaimiento::analizar(Decaimiento::irSintetica(0.64, 2, 48000, 7), 48000, exigencia);
    // Set before the check for an active project, so the last take is in place even when none is
    // open.
    estudio.ponerUltimaToma(bandas);

    const EstudioFacade::Abierto* activo = estudio.activo();
    if (!activo)
        return;
    EstudioFacade::Abierto tab = *activo;
    Barrido barrido;
    barrido.fecha = QDateTime::currentDateTimeUtc();
    // All takes share the same bands. With hasta at 3 and two sounding loudspeakers this adds 6
    // takes; with hasta below 1 the sweep set stays empty.
    for (int p = 1; p <= hasta; ++p)
        for (const Bocina::Letra letra : Bocinas::bocinasQueSuenan(tab.proyecto))
            barrido.tomas.push_back(Medicion::tomaDeBandas(bandas, p, letra));
    // Replaces the earlier sweep sets instead of adding to them.
    tab.proyecto.barridos = {barrido};
    estudio.ponerActivo(tab);
}

} // namespace Arranque
