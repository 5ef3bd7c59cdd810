#include "Negocio/Estudio/Cifras.h"

#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Catalogo/Objetivos.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Json/Casos.h"
#include "Dominio/Tratamiento/BandasDelObjetivo.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Estudio/EstudioFacade.h"

#include <cmath>

namespace Cifras {

std::vector<int> bandasDeLaVerificacion(const EstudioFacade& modelo)
{
    return Tratamiento::bandasQueCuentan(Ajustes::compartidos().d().noPrometerBajoSchroeder ? modelo.schroederMedido() : 0);
}

std::vector<Tratamiento::BandaVerificada> bandasVerificadas(const EstudioFacade& modelo)
{
    const std::optional<Verificacion> v = modelo.verificacionActual();
    return v ? Tratamiento::bandasVerificadas(*v, modelo.barridoDespues(), bandasDeLaVerificacion(modelo))
             : std::vector<Tratamiento::BandaVerificada>{};
}

std::optional<QString> porQueNoHayActa(const EstudioFacade& modelo)
{
    if (!modelo.proyecto())
        return std::nullopt;
    if (!modelo.barridoDespues())
        return Idioma::traducir(QStringLiteral("No hay medición después de instalar: el acta lleva esa curva y sin ella "
                                               "no se escribe."));
    if (!modelo.verificacionActual())
        return Idioma::traducir(QStringLiteral("La medición después de instalar no tiene tomas: el acta lleva esa curva "
                                               "y sin ella no se escribe."));
    return std::nullopt;
}

qint64 bandasQueCuentan(const EstudioFacade& modelo)
{
    // Which bands count does not depend on the target: any will do.
    const Proyecto* p = modelo.proyecto();
    return p ? Tratamiento::contarBandas(std::vector<double>{}, Objetivo{}, p->plan.nivel, modelo.schroederMedido()).cuentan
             : 0;
}

bool objetivoAjustado(const Proyecto& proyecto)
{
    const Ajustes& ajustes = Ajustes::compartidos();
    if (proyecto.objetivoPropio || !ajustes.d().ajustarAlVolumen)
        return false;
    const double volumen = Acustica::volumen(proyecto.recinto());
    const Objetivo fila = Objetivos::para(Json::textoDeCaso(proyecto.uso), ajustes.d().objetivos, false, std::nullopt);
    const Objetivo ajustado = ajustes.objetivo(proyecto, volumen > 0 ? std::optional(volumen) : std::nullopt);
    // Below half of the hundredth a screen shows, the two read the same: nothing to say.
    return std::fabs(ajustado.t - fila.t) >= 0.005;
}

} // namespace Cifras
