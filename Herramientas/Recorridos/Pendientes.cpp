// A set of smaller behaviours of the models, each in a phase of its own, driven headless
// on sample projects that have no package, so nothing of them is written.

#include "Herramientas/Recorridos/Lista.h"
#include "Herramientas/Recorridos/PendientesFases.h"

#include "Dominio/Comun/Formato.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Ajustes/AjustesFacade.h"
#include "Negocio/Ajustes/Datos.h"
#include "Nucleo/Audio/Tomador.h"

#include <QUuid>

namespace Recorridos {

namespace Pendientes {

void faltan(Corrida& corrida, std::initializer_list<const char*> nombres, const QString& detalle)
{
    for (const char* nombre : nombres)
        corrida.comprobar(QString::fromUtf8(nombre), false, detalle);
}

Pieza panel(const QString& material, const QString& cara, double posicion, double ancho, double alto, qint64 espesorMM)
{
    Pieza p;
    p.id = QUuid::createUuid();
    p.tipo = Pieza::Tipo::panel;
    p.material = material;
    p.cara = cara;
    p.posicion = posicion;
    p.ancho = ancho;
    p.alto = alto;
    p.espesorMM = espesorMM;
    p.camaraMM = 0;
    return p;
}

} // namespace Pendientes

void pendientes(Corrida& corrida)
{
    corrida.imprimir(QStringLiteral("Pendientes · unidad de precio, moneda, requisitos, logo, capas, desfase, unidades"));
    const Ajustes::Datos antes = Ajustes::compartidos().d();
    Tomador tomador;
    AjustesFacade ajustes;
    ajustes.fijarTomador(&tomador);

    Pendientes::unidadDePrecio(corrida, ajustes);
    Pendientes::moneda(corrida);
    Pendientes::requisitos(corrida);
    Pendientes::logo(corrida, ajustes);
    Pendientes::capas(corrida);
    Pendientes::desfase(corrida);
    Pendientes::copias(corrida);
    Pendientes::piezasSoltadas(corrida);
    Pendientes::pies(corrida);

    Ajustes::compartidos().fijarD(antes);
    Formato::ponerEnPies(false);
}

} // namespace Recorridos
