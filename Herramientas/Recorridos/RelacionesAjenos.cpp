// Cross-effects outside the sample project: another room empties the undo stack, the
// recent list duplicates and forgets without touching the disk wrongly, and a material in
// use is removed only after confirmation.

#include "Herramientas/Recorridos/RelacionesFases.h"

#include "Dominio/Catalogo/Catalogo.h"
#include "Dominio/Pasos/Ejemplos.h"
#include "Herramientas/Recorridos/Ayudas.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Ajustes/AjustesFacade.h"
#include "Negocio/Ajustes/Datos.h"
#include "Negocio/Archivo/Recientes.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Negocio/Inicio/InicioFacade.h"
#include "Nucleo/Audio/Tomador.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace Recorridos::Relaciones {

namespace {

// Compares the paths as text once cleanPath has normalised them, so "/a//b/" and "/a/./b" both
// match "/a/b". The disk is not consulted: a symbolic link and its target count as different
// packages.
bool mismoPaquete(const QString& a, const QString& b)
{
    return QDir::cleanPath(a) == QDir::cleanPath(b);
}

// Searches the list held by the facade, not the stored one. After a change made through Recientes,
// the caller has to hand the facade a new list with ponerRecientes, or this answers from the old
// one.
bool entreRecientes(const InicioFacade& inicio, const QString& paquete)
{
    const auto& lista = inicio.recientes();
    return std::any_of(lista.begin(), lista.end(),
                       [&paquete](const Recientes::Resumen& r) { return mismoPaquete(r.url, paquete); });
}

// Asks Catalogo::fabrica() for the list at each call, so a material saved or removed in between
// shows in the next answer. The first match is returned as a copy because the local vector dies
// with the function; no match gives none.
std::optional<Material> delCatalogo(const std::function<bool(const Material&)>& cual)
{
    const std::vector<Material> catalogo = Catalogo::fabrica();
    const auto m = std::find_if(catalogo.begin(), catalogo.end(), cual);
    if (m == catalogo.end())
        return std::nullopt;
    return *m;
}

} // namespace

// Works on a facade of its own, so dropping the undo stack does not disturb the sample shared by
// the earlier phases. If the example cannot be had or opened, it returns without printing a check.
void cambiarDeRecinto(Corrida& corrida)
{
    const std::optional<Proyecto> ejemplo = EjemplosPro::de(QStringLiteral("aereo"));
    if (!ejemplo)
        return;
    EstudioFacade estudio;
    estudio.abrir(*ejemplo, std::nullopt);
    const Proyecto* p = estudio.proyecto();
    if (!p)
        return;
    // Registers the room exactly as it stands: the check needs an entry on the undo stack, not a
    // real difference in the room.
    estudio.registrar(p->recinto(), QStringLiteral("prueba"), QString());
    // An empty stack afterwards proves something only if the edit was there to drop.
    const bool habia = !estudio.pilaDeDeshacer().empty();
    // Index 1 is the second room. The check also requires recintoActivo to be 1, so a switch that
    // did not happen cannot pass merely because the stack is empty.
    estudio.elegirRecinto(1);
    p = estudio.proyecto();
    corrida.comprobar(QStringLiteral("cambiar de recinto vacía la pila de deshacer"),
                      habia && estudio.pilaDeDeshacer().empty() && p && p->recintoActivo == 1,
                      habia ? QString() : QStringLiteral("registrar no dejó nada que deshacer"));
}

// Follows one package through duplication and then removal from the list, looking at the disk
// after each. Without a package from nacer there is nothing to follow, and the phase ends with no
// check.
void recientes(Corrida& corrida)
{
    const std::optional<QString> paquete = nacer(corrida, QStringLiteral("Relaciones"), Trabajo::acondicionamiento);
    if (!paquete)
        return;
    InicioFacade inicio;
    // The facade works from the list it is given, so it is loaded with the stored one before
    // duplicating.
    inicio.ponerRecientes(Recientes::resumenes());
    inicio.duplicar(*paquete);
    // front() on an empty vector is undefined, hence the test first. The entry is copied out, so
    // it stays valid when the facade's list is replaced further down.
    const std::optional<Recientes::Resumen> copia =
        inicio.recientes().empty() ? std::nullopt : std::optional<Recientes::Resumen>(inicio.recientes().front());
    // Had nothing been duplicated, the front entry could still be the original. The name with
    // "copia", a different path and a file present on disk together rule that out.
    corrida.comprobar(QStringLiteral("«Duplicar» un reciente: la copia queda arriba, con otro archivo"),
                      copia && copia->proyecto.nombre == QStringLiteral("Relaciones copia")
                          && !mismoPaquete(copia->url, *paquete) && QFileInfo::exists(copia->url),
                      copia ? copia->proyecto.nombre : QStringLiteral("—"));

    // Forgetting a project that was not in the list would prove nothing.
    const bool estaba = entreRecientes(inicio, *paquete);
    // This acts on the stored list, not on the facade, so the next line reloads it before
    // entreRecientes is asked again.
    Recientes::quitar(*paquete);
    inicio.ponerRecientes(Recientes::resumenes());
    corrida.comprobar(QStringLiteral("«Quitar de recientes» no borra el archivo"),
                      estaba && QFileInfo::exists(*paquete) && !entreRecientes(inicio, *paquete),
                      estaba ? QString() : QStringLiteral("no estaba entre los recientes"));
}

// Saves a material, makes a room template use it, then asks twice for its removal: the first
// request must only ask for confirmation, the second must remove it. The shared settings are
// altered on the way and put back on both exits.
void materialEnUso(Corrida& corrida)
{
    Ajustes& compartidos = Ajustes::compartidos();
    const Ajustes::Datos antes = compartidos.d();
    // Declared before the facade that receives its address, so it is destroyed after it and the
    // pointer does not dangle.
    Tomador tomador;
    AjustesFacade ajustes;
    ajustes.fijarTomador(&tomador);

    const QString nombre = QStringLiteral("Usado prueba");
    ajustes.nuevoMaterial();
    if (std::optional<Material> nuevo = ajustes.materialAbierto()) {
        nuevo->nombre = nombre;
        // Keeps the number of coefficients the new material came with and sets each to 0.5.
        nuevo->alfa.assign(nuevo->alfa.size(), 0.5);
        ajustes.guardarMaterial(*nuevo);
    }

    const auto llamado = [&nombre](const Material& m) { return m.nombre == nombre; };
    // Found by name this once, to prove it was saved; from here on it is followed by its id.
    const std::optional<Material> usado = delCatalogo(llamado);
    const QString pide = QStringLiteral("un material en uso pide confirmar");
    const QString quita = QStringLiteral("«Quitar de todos modos» sí lo quita");
    if (!usado) {
        // The material was just saved: its absence is the settings model's fault.
        const QString falta = QStringLiteral("no se guardó «%1»: %2").arg(nombre, ajustes.aviso().value_or(QString()));
        corrida.comprobar(pide, false, falta);
        corrida.comprobar(quita, false, falta);
        compartidos.fijarD(antes);
        return;
    }
    const QString clave = usado->id;
    const auto conLaClave = [&clave](const Material& m) { return m.id == clave; };

    // A copy of the sample's room, whose first face is given the new material. Stored inside a
    // template, that face is what puts the material in use.
    Recinto sala = Ejemplos::casaReforma().recinto();
    if (!sala.caras.empty())
        sala.caras.front().material = clave;
    Ajustes::PlantillaPropia plantilla;
    plantilla.id = QUuid::createUuid();
    plantilla.nombre = QStringLiteral("Uso");
    plantilla.recinto = sala;
    compartidos.cambiar([&plantilla](Ajustes::Datos& d) { d.plantillasPropias.push_back(plantilla); });

    // The material must still be in the catalogue and its key must be the one awaiting
    // confirmation. Either condition alone would also hold for a request that was ignored or mixed
    // up.
    ajustes.quitarMaterial(clave);
    corrida.comprobar(pide, delCatalogo(conLaClave).has_value() && ajustes.quitarConfirmado() == clave,
                      ajustes.aviso().value_or(QString()));

    // The same call with the same key now counts as the confirmation.
    ajustes.quitarMaterial(clave);
    corrida.comprobar(quita, !delCatalogo(conLaClave).has_value());

    // Puts back the whole copy taken at the start, which also takes out the test template.
    compartidos.fijarD(antes);
}

} // namespace Recorridos::Relaciones
