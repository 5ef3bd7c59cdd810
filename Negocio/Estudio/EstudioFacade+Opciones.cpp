// Plain choices of the screens: each stored as given, told only on a real change.

#include "Negocio/Estudio/EstudioFacade.h"

// Holds the factory opening and the setters for drawing, analysis, design, grouping and PDF state.
// Each setter hands its member, the new value and a signal to asignar, with no range check or
// correction on the way, so callers must pass values that are already valid. Settings of one group
// share one signal, which means a listener has to read again whatever it uses from that group.
// None of the setters edits the project.
Abertura EstudioFacade::aberturaDeFabrica()
{
    Abertura a;
    a.tipo = Abertura::Tipo::ventana;
    // Left without a face: the wall it belongs to is not known until the opening is placed.
    a.cara.clear();
    a.ancho = 1.2;
    a.alto = 1.5;
    // With a sill at 0.9 and a height of 1.5, the top edge lies at 2.4.
    a.alfeizar = 0.9;
    a.aLaEsquina = 0;
    a.material = QStringLiteral("vidrio");
    return a;
}

void EstudioFacade::ponerImanDeCotas(bool valor)
{
    asignar(imanDeCotas_, valor, &EstudioFacade::opcionesDeDibujoCambio);
}

void EstudioFacade::ponerImanARejilla(bool valor)
{
    asignar(imanARejilla_, valor, &EstudioFacade::opcionesDeDibujoCambio);
}

void EstudioFacade::ponerImanAMuros(bool valor)
{
    asignar(imanAMuros_, valor, &EstudioFacade::opcionesDeDibujoCambio);
}

void EstudioFacade::ponerAngulosDe15(bool valor)
{
    asignar(angulosDe15_, valor, &EstudioFacade::opcionesDeDibujoCambio);
}

void EstudioFacade::ponerTipoDeCota(Cota::Tipo valor)
{
    asignar(tipoDeCota_, valor, &EstudioFacade::opcionesDeDibujoCambio);
}

void EstudioFacade::ponerMaterialDeMuro(QString valor)
{
    asignar(materialDeMuro_, std::move(valor), &EstudioFacade::opcionesDeDibujoCambio);
}

void EstudioFacade::ponerAberturaNueva(Abertura valor)
{
    // The whole template is replaced, so changing one measure means passing a copy with the other
    // fields kept.
    asignar(aberturaNueva_, std::move(valor), &EstudioFacade::opcionesDeDibujoCambio);
}

void EstudioFacade::ponerPapelElegido(std::optional<Bocina::Letra> valor)
{
    asignar(papelElegido_, std::move(valor), &EstudioFacade::opcionesDeDibujoCambio);
}

void EstudioFacade::ponerRangoNuevo(std::optional<Bocina::Rango> valor)
{
    asignar(rangoNuevo_, std::move(valor), &EstudioFacade::opcionesDeDibujoCambio);
}

void EstudioFacade::ponerCaraEnCatalogo(std::optional<QString> valor)
{
    asignar(caraEnCatalogo_, std::move(valor), &EstudioFacade::opcionesDeDibujoCambio);
}

void EstudioFacade::ponerPosicionEnAnalisis(std::optional<int> valor)
{
    // An empty optional is a value like the others here: it clears the choice, and is told only if
    // something was chosen before.
    asignar(posicionEnAnalisis_, std::move(valor), &EstudioFacade::opcionesDeAnalisisCambio);
}

void EstudioFacade::ponerBocinaEnAnalisis(CualBocina valor)
{
    asignar(bocinaEnAnalisis_, std::move(valor), &EstudioFacade::opcionesDeAnalisisCambio);
}

void EstudioFacade::ponerBandaEnAnalisis(std::optional<int> valor)
{
    asignar(bandaEnAnalisis_, std::move(valor), &EstudioFacade::opcionesDeAnalisisCambio);
}

void EstudioFacade::ponerModoEnPlano(std::optional<double> valor)
{
    asignar(modoEnPlano_, std::move(valor), &EstudioFacade::opcionesDeAnalisisCambio);
}

void EstudioFacade::ponerSuavizadoEnAnalisis(double valor)
{
    asignar(suavizadoEnAnalisis_, valor, &EstudioFacade::opcionesDeAnalisisCambio);
}

void EstudioFacade::ponerCamaraDePieza(int valor)
{
    asignar(camaraDePieza_, valor, &EstudioFacade::opcionesDeDisenoCambio);
}

void EstudioFacade::ponerImanALaReflexion(bool valor)
{
    asignar(imanALaReflexion_, valor, &EstudioFacade::opcionesDeDisenoCambio);
}

void EstudioFacade::ponerSimetrico(bool valor)
{
    asignar(simetrico_, valor, &EstudioFacade::opcionesDeDisenoCambio);
}

void EstudioFacade::ponerHuecoEntrePiezas(double valor)
{
    asignar(huecoEntrePiezas_, valor, &EstudioFacade::opcionesDeDisenoCambio);
}

void EstudioFacade::ponerPiezaElegida(std::optional<QUuid> valor)
{
    asignar(piezaElegida_, std::move(valor), &EstudioFacade::opcionesDeDisenoCambio);
}

void EstudioFacade::ponerFrenoIgnorado(std::set<QUuid> valor)
{
    // The set given replaces the stored one. To add or drop one identifier, the caller passes the
    // full set with that change made.
    asignar(frenoIgnorado_, std::move(valor), &EstudioFacade::opcionesDeDisenoCambio);
}

void EstudioFacade::ponerGruposPlegados(std::set<QString> valor)
{
    // The three sets of group and box names below share gruposCambio, so a change in one also
    // wakes the listeners of the others.
    asignar(gruposPlegados_, std::move(valor), &EstudioFacade::gruposCambio);
}

void EstudioFacade::ponerGruposDelArbol(std::set<QString> valor)
{
    asignar(gruposDelArbol_, std::move(valor), &EstudioFacade::gruposCambio);
}

void EstudioFacade::ponerCajasAbiertas(std::set<QString> valor)
{
    asignar(cajasAbiertas_, std::move(valor), &EstudioFacade::gruposCambio);
}

void EstudioFacade::ponerGenerandoPDF(bool valor)
{
    // Only the flag is kept here; the setter neither starts nor stops any work.
    asignar(generandoPDF_, valor, &EstudioFacade::generandoPDFCambio);
}
