#include "Pantallas/Diseno/TarjetaDeDiseno.h"

#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Diseno/SeccionesDeDiseno.h"
#include "Pantallas/Tarjetas/CascaronDeTarjeta.h"
#include "Pantallas/Tarjetas/VentanaDeTarjeta.h"

CascaronDeTarjeta* tarjetaDeDiseno(EstudioFacade& modelo, double altoMaximo, bool suelta, QWidget* padre)
{
    const Proyecto* p = modelo.proyecto();
    const auto cual = p ? modelo.tarjeta() : std::nullopt;
    if (!cual || cual->tipo.caso != Tarjeta::Tipo::Caso::diseno)
        return nullptr;
    const auto activa = modelo.versionActiva();
    CascaronDeTarjeta::Datos datos;
    datos.titulo = activa ? activa->nombre : QStringLiteral("Diseño");
    datos.subtitulo = modelo.frenoQueSeEnsena() && modelo.pestanaDeDiseno() == EstudioFacade::PestanaDeDiseno::plano
        ? QStringLiteral("Cobertura")
        : QStringLiteral("La propuesta");
    datos.altoMaximo = altoMaximo;
    datos.suelta = suelta;
    if (!suelta)
        datos.plegada = modelo.tarjetaPlegada();
    auto* t = new CascaronDeTarjeta(datos, SeccionesDeDiseno::diseno(modelo, *p), SeccionesDeDiseno::pie(modelo), padre);
    // Closing hides the design card while the design view lasts; a floating one also docks.
    t->alCerrar = [&modelo, suelta] {
        modelo.cerrarTarjeta();
        if (suelta)
            VentanaDeTarjeta::anclar(modelo);
    };
    t->alPlegar = [&modelo](bool plegada) { modelo.ponerTarjetaPlegada(plegada); };
    t->alAnclar = [&modelo] { VentanaDeTarjeta::anclar(modelo); };
    return t;
}
