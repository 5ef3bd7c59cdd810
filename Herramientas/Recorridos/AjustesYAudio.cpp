#include "Herramientas/Recorridos/Lista.h"

namespace Recorridos {

void ajustes(Corrida&)
{
}

void audio(Corrida&)
{
}

} // namespace Recorridos
