// The pre-flight checklist of the take window, from the engine's devices, the settings
// and the active project.

#include "Negocio/Estudio/EstudioFacade.h"

#include "Negocio/Ajustes/Ajustes.h"
#include "Nucleo/Audio/Tomador.h"

void EstudioFacade::revisar()
{
    const Ajustes& ajustes = Ajustes::compartidos();
    const Ajustes::Datos& d = ajustes.d();
    Medicion::DatosDeRevision datos;
    datos.dispositivos = Dispositivo::todos();
    datos.entradaElegida = tomador_->entradaID();
    datos.entradaPorOmision = Dispositivo::entradaPorOmision().value_or(QString());
    datos.salidaElegida = tomador_->salidaID();
    datos.salidaPorOmision = Dispositivo::salidaPorOmision();
    datos.volumen = [](const Dispositivo& dispositivo) { return dispositivo.volumenDeSalida(); };
    datos.calibracion = ajustes.calibracionVigente();
    datos.canalBocinaA = d.canalBocinaA;
    datos.canalBocinaB = d.canalBocinaB;
    datos.topeDeSalida = d.topeDeSalida;
    if (const Proyecto* p = proyecto()) {
        if (!p->ruidos.empty())
            datos.ultimoRuido = p->ruidos.back();
        datos.ncObjetivo = objetivoDe(*p).nc;
        datos.bocinasEnElPlano = qint64(p->recinto().bocinas.size());
    }
    asignar(revisiones_, Medicion::revisiones(datos), &EstudioFacade::revisionesCambio);
}

void EstudioFacade::revisarSiSeMuestra()
{
    // The devices are asked only while the checklist is up: project edits are frequent.
    if (pantallaDeToma_ && pantallaDeToma_->caso == PantallaDeToma::Caso::antesDeMedir)
        revisar();
}
