#include "SistemaDeDiseno/AparienciaDeLosAjustes.h"

#include "Negocio/Ajustes/Ajustes.h"
#include "SistemaDeDiseno/Apariencia.h"
#include "SistemaDeDiseno/Fichas.h"

namespace AparienciaDeLosAjustes {

void aplicar(const Ajustes::Datos& datos)
{
    // The settings check these texts when read; an unknown one keeps the look in force.
    const auto& apariencia = Apariencia::compartida();
    const auto tema = Tema::deTexto(datos.tema).value_or(apariencia.tema());
    const auto primario = Primario::deTexto(datos.primario).value_or(apariencia.primario());
    Apariencia::compartida().aplicar(tema, primario);
    Fichas::Papel::ponerMarcaHex(Ajustes::marcaHex(datos.marcaColor));
}

void seguir()
{
    Ajustes::registrarAlAplicar(&aplicar);
    aplicar(Ajustes::compartidos().d());
}

} // namespace AparienciaDeLosAjustes
