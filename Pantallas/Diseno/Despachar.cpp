// The design section and footer the panel shows, by the rules of DespachoDeDiseno.

#include "Pantallas/Diseno/DespachoDeDiseno.h"
#include "Pantallas/Diseno/SeccionesDeDiseno.h"
#include "SistemaDeDiseno/Componentes/TextoPlano.h"

#include <QVBoxLayout>
#include <QWidget>

namespace SeccionesDeDiseno {

// Builds the widget for the section that the rules pick from a state read at this moment. Two
// paths break out of the switch and end in the proposal section: the propuesta case, and the freno
// case when the model hands back no brake.
QWidget* diseno(EstudioFacade& modelo, const Proyecto& proyecto)
{
    switch (seccionDeDiseno(EstadoDeDiseno::de(modelo))) {
    case SeccionDeDiseno::freno:
        // The brake is fetched again because EstadoDeDiseno keeps only the fact that there is one,
        // and its builder needs the brake itself.
        if (const auto freno = modelo.frenoQueSeEnsena())
            return frenoDeCobertura(proyecto, *freno);
        break;
    case SeccionDeDiseno::coberturaPorCara: return coberturaPorCara(modelo, proyecto);
    case SeccionDeDiseno::lasVersiones: return lasVersiones(modelo, proyecto);
    case SeccionDeDiseno::loQuePromete: return loQuePromete(modelo, proyecto);
    case SeccionDeDiseno::soltando: return soltando(modelo, proyecto);
    case SeccionDeDiseno::propuesta: break;
    }
    return propuesta(modelo, proyecto);
}

QWidget* pie(EstudioFacade& modelo)
{
    const EstadoDeDiseno estado = EstadoDeDiseno::de(modelo);
    const auto botones = pieDeDiseno(estado);
    // A null result means there is no footer, so callers must check for it.
    if (botones.empty())
        return nullptr;
    auto* area = new QWidget;
    area->setObjectName(QStringLiteral("pie"));
    auto* pila = new QVBoxLayout(area);
    pila->setContentsMargins(13, 12, 13, 12);
    pila->setSpacing(8);
    const auto version = modelo.versionActiva();
    for (const BotonDeDiseno& b : botones) {
        auto* boton = new Boton(b.titulo, b.estilo, Boton::Talla::s);
        boton->setObjectName(b.titulo);
        boton->setAncho(Boton::estirar);
        boton->setActivo(b.activo);
        if (!b.ayuda.isEmpty())
            TextoPlano::ponerAyuda(*boton, b.ayuda);
        const auto que = b.que;
        // The 0 is never used: the aflojar button is only offered when aflojarA holds a value.
        const double t = estado.aflojarA.value_or(0);
        const QUuid id = version ? version->id : QUuid();
        // The id and the target are copied, so a click acts on the proposal that was active when
        // the footer was built. The model is held by reference and must outlive the button.
        QObject::connect(boton, &Boton::pulsado, boton, [&modelo, que, t, id] {
            using Que = BotonDeDiseno::Que;
            switch (que) {
            case Que::aflojar: modelo.aflojarObjetivo(t); break;
            case Que::seguir: modelo.seguirDeTodosModos(); break;
            case Que::verPiezaPorPieza: modelo.ponerHerramienta(Herramienta::elegir); break;
            case Que::otraPropuesta: modelo.ponerPidiendoOtraVersion(true); break;
            case Que::cotizar: modelo.cotizar(id); break;
            }
        });
        pila->addWidget(boton);
    }
    return area;
}

} // namespace SeccionesDeDiseno
