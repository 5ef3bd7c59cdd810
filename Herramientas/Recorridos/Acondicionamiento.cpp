#include "Herramientas/Recorridos/Lista.h"

namespace Recorridos {

void acondicionamiento(Corrida&, const Plantilla&)
{
}

} // namespace Recorridos
