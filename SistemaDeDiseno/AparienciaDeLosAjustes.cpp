#include "SistemaDeDiseno/AparienciaDeLosAjustes.h"

#include "Negocio/Ajustes/Ajustes.h"
#include "SistemaDeDiseno/Apariencia.h"
#include "SistemaDeDiseno/Fichas.h"

#include <optional>

namespace AparienciaDeLosAjustes {

namespace {

// The stored theme and accent last put into effect. A settings write that leaves them as
// they were (a currency, a supplier, a window size) must not undo a look this run chose
// for itself, such as one given on the command line.
struct Aplicado {
    QString tema, primario;
};
std::optional<Aplicado>& ultimoAplicado()
{
    static std::optional<Aplicado> ultimo;
    return ultimo;
}

} // namespace

void aplicar(const Ajustes::Datos& datos)
{
    Fichas::Papel::ponerMarcaHex(Ajustes::marcaHex(datos.marcaColor));
    auto& ultimo = ultimoAplicado();
    if (ultimo && ultimo->tema == datos.tema && ultimo->primario == datos.primario)
        return;
    ultimo = Aplicado{datos.tema, datos.primario};
    // The settings check these texts when read; an unknown one keeps the look in force.
    const auto& apariencia = Apariencia::compartida();
    const auto tema = Tema::deTexto(datos.tema).value_or(apariencia.tema());
    const auto primario = Primario::deTexto(datos.primario).value_or(apariencia.primario());
    Apariencia::compartida().aplicar(tema, primario);
}

void seguir()
{
    Ajustes::registrarAlAplicar(&aplicar);
    ultimoAplicado().reset();
    aplicar(Ajustes::compartidos().d());
}

} // namespace AparienciaDeLosAjustes
