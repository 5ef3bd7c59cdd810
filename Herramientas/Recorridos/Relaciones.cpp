// Cross-effects: what one change drags along elsewhere. The sample room-conditioning
// project is opened without a package, so nothing of it reaches the disk; the settings
// the run touches are put back when it ends.

#include "Herramientas/Recorridos/Lista.h"

#include "Dominio/Pasos/Ejemplos.h"
#include "Herramientas/Recorridos/RelacionesFases.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Ajustes/Datos.h"
#include "Negocio/Estudio/EstudioFacade.h"

namespace Recorridos {

void relaciones(Corrida& corrida)
{
    corrida.imprimir(QStringLiteral("Relaciones · lo que un dato arrastra a otro"));
    // Quoting takes a folio from the settings and later phases change others.
    Ajustes& ajustes = Ajustes::compartidos();
    const Ajustes::Datos antes = ajustes.d();

    EstudioFacade estudio;
    estudio.abrir(Ejemplos::casaReforma(), std::nullopt);
    estudio.sembrarVersiones();
    if (!estudio.proyecto()) {
        corrida.comprobar(QStringLiteral("abre el ejemplo"), false);
        ajustes.fijarD(antes);
        return;
    }

    using namespace Relaciones;
    renombrarVersion(corrida, estudio);
    cotizacionDeLaVersion(corrida, estudio);
    materialBorradoEnLaCotizacion(corrida);
    barridoParaProbar(corrida, estudio);
    hallazgosDelBarrido(corrida, estudio);
    borrarBarrido(corrida, estudio);
    borrarRuido(corrida, estudio);
    datosDelProyecto(corrida, estudio);
    planoDeFondo(corrida, estudio);
    canalesDeSalida(corrida);
    cambiarDeRecinto(corrida);
    recientes(corrida);
    materialEnUso(corrida);

    ajustes.fijarD(antes);
}

} // namespace Recorridos
