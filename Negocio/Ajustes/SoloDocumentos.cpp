/*
 * Tells whether the last settings change stayed within a fixed list of fields, by passing pointers
 * to them to `Ajustes::soloCambiaron`; the quotation's fields join the list on request.
 */
#include "Negocio/Ajustes/SoloDocumentos.h"

#include "Negocio/Ajustes/Ajustes.h"

namespace {

// Each extra field brings its own type, so text and numbers fit in one call.
template <class... T>
bool soloEstos(const Ajustes& ajustes, T Ajustes::Datos::*... otros)
{
    using D = Ajustes::Datos;
    // A setting that a window shows must stay out of this list, or its change would be taken for
    // one that needs no redrawing.
    return ajustes.soloCambiaron(&D::marcaNombre, &D::marcaContacto, &D::marcaCedula, &D::marcaFirma, &D::marcaLogo,
                                 &D::marcaLogoOriginal, &D::marcaColor, &D::hechoConQuilvano, &D::avisoLegal,
                                 &D::conFirma, &D::papel, &D::seccionesDelInforme, &D::carpetaDeProyectos,
                                 &D::nombreDelArchivo, &D::abrirElUltimo, &D::vivirEnLaBarra, &D::sonarAlTerminar,
                                 &D::avisarAlTerminar, &D::diasDeAudioCrudo, &D::respaldoEnTimeMachine,
                                 &D::carpetaDeCopia, otros...);
}

} // namespace

bool soloParaDocumentos(const Ajustes& ajustes, bool yLaCotizacion)
{
    using D = Ajustes::Datos;
    if (!yLaCotizacion)
        return soloEstos(ajustes);
    return soloEstos(ajustes, &D::informeParaQuien, &D::prefijoDeFolio, &D::siguienteFolio, &D::exclusionesPorOmision,
                     &D::vigenciaDias, &D::anticipo);
}
