// The projects page's operations: the projects folder and the own room templates.

#include "Negocio/Ajustes/AjustesFacade.h"

#include "Dominio/Comun/Idioma.h"
#include "Dominio/Proyecto/Proyecto.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Ajustes/Blancos.h"

#include <algorithm>

// An empty path changes nothing.
void AjustesFacade::cambiarCarpetaA(const QString& carpeta)
{
    if (carpeta.isEmpty())
        return;
    if (!ajustes_.asignar(&Ajustes::Datos::carpetaDeProyectos, std::optional<QString>(carpeta)))
        return;
    // The backup mark belongs to a folder, so the unchanged setting is applied again once the new
    // folder is stored; before that it would act on the old one.
    cambiarTimeMachine(ajustes_.d().respaldoEnTimeMachine);
}

// Saves the active room without its loudspeakers and listening position. Does nothing without an
// open project or when the project has no rooms.
void AjustesFacade::guardarComoPlantilla(const QString& nombre)
{
    const Proyecto* proyecto = proyectoAbierto();
    if (!proyecto || proyecto->recintos.empty())
        return;
    // Brings a stale index into range: with three rooms, 5 becomes 2 and -1 becomes 0. The
    // emptiness check above must come first, since with no rooms the upper bound would be -1,
    // below the lower one.
    const auto i = std::clamp<qint64>(proyecto->recintoActivo, 0, qint64(proyecto->recintos.size()) - 1);
    // A copy, so clearing the loudspeakers and the listening position below does not touch the
    // open project.
    Recinto recinto = proyecto->recintos[size_t(i)];
    recinto.bocinas.clear();
    recinto.escucha.reset();
    const QString nombreFinal = nombre.isEmpty() ? proyecto->nombre : nombre;
    bool reemplazada = false;
    const bool escrito = ajustes_.cambiar([&](Ajustes::Datos& d) {
        // The id is new even when a template of the same name is replaced, so an id taken earlier
        // no longer finds it.
        Ajustes::PlantillaPropia nueva{QUuid::createUuid(), nombreFinal, recinto};
        auto& lista = d.plantillasPropias;
        // Names are compared exactly: "Sala" and "sala" are two templates, while a second "Sala"
        // overwrites the first in its place in the list.
        const auto igual = std::find_if(lista.begin(), lista.end(),
                                        [&](const Ajustes::PlantillaPropia& p) { return p.nombre == nombreFinal; });
        reemplazada = igual != lista.end();
        if (reemplazada)
            *igual = nueva;
        else
            lista.push_back(nueva);
    });
    if (!escrito)
        return;
    // `reemplazada` was set inside the change above and picks the wording here; the notice waits
    // until the write is known to have succeeded.
    fijarAviso(reemplazada
                   ? Idioma::traducir(QStringLiteral("Plantilla «%1» actualizada con el recinto de ahora.")).arg(nombreFinal)
                   : Idioma::traducir(QStringLiteral("Plantilla «%1» guardada: sale al crear un proyecto.")).arg(nombreFinal), Aviso::Tono::bien);
}

void AjustesFacade::quitarPlantilla(const QUuid& id)
{
    // The name is looked up before the removal, because the notice needs it once the template is
    // gone.
    QString nombre;
    for (const Ajustes::PlantillaPropia& p : ajustes_.d().plantillasPropias)
        if (p.id == id) {
            nombre = p.nombre;
            break;
        }
    const bool escrito = ajustes_.cambiar([&](Ajustes::Datos& d) {
        std::erase_if(d.plantillasPropias, [&](const Ajustes::PlantillaPropia& p) { return p.id == id; });
    });
    if (escrito)
        fijarAviso(Idioma::traducir(QStringLiteral("Se quitó la plantilla «%1».")).arg(nombre), Aviso::Tono::bien);
}

void AjustesFacade::renombrarPlantilla(const QUuid& id, const QString& nombre)
{
    // Blanks at both ends are cut first, so a name made only of blanks counts as empty and is
    // ignored.
    const QString limpio = sinBlancosALosLados(nombre);
    if (limpio.isEmpty())
        return;
    const auto& lista = ajustes_.d().plantillasPropias;
    // An unknown id ends here, before any write, so no notice claims a rename that did not happen.
    if (std::none_of(lista.begin(), lista.end(), [&](const Ajustes::PlantillaPropia& p) { return p.id == id; }))
        return;
    const bool escrito = ajustes_.cambiar([&](Ajustes::Datos& d) {
        for (Ajustes::PlantillaPropia& p : d.plantillasPropias)
            if (p.id == id) {
                p.nombre = limpio;
                break;
            }
    });
    if (escrito)
        fijarAviso(Idioma::traducir(QStringLiteral("Plantilla renombrada: «%1».")).arg(limpio), Aviso::Tono::bien);
}
