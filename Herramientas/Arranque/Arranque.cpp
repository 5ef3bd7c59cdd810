/*
 * Puts the study into the state the start-up options ask for by driving EstudioFacade. aplicar
 * runs the options in a fixed order, so a later step works on, and may override, what an earlier
 * one left. Options that carry a word go to helpers such as dialogo, salidas, diseno and simular,
 * which match it against literals and build the sample data that state needs. The appearance and
 * the settings dialogs have entry points of their own, temaDeEstaCorrida and
 * aplicarModalDeAjustes.
 */
#include "Herramientas/Arranque/Arranque.h"
#include "Herramientas/EditarActivo.h"
#include "Herramientas/EsperarSimulacion.h"
#include "Herramientas/FotoDeVentana.h"

#include "Dominio/Acustica/Medidas.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Ajustes/AjustesFacade.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Tarjetas/CascaronDeTarjeta.h"
#include "Pantallas/Tarjetas/VentanaDeTarjeta.h"
#include "SistemaDeDiseno/Apariencia.h"

#include <cmath>

namespace Arranque {

using Herramientas::editarActivo;

namespace {

using Seleccion = EstudioFacade::Seleccion;

// Replaces the room's dimension lines with two samples: a chain along the first wall, through both
// edges of each opening on it, and a straight one from speaker a to the listening point. Two
// openings give a chain of 1 + 2·2 + 1 = 6 anchors. An open outline, or one without walls, is left
// as it is.
void cotasDePrueba(const Opciones& o, EstudioFacade& estudio)
{
    const Proyecto* p = estudio.proyecto();
    if (!p || !p->recinto().cerrado())
        return;
    // A copy, because registrar is given the earlier room after the live replacement has already
    // put the new one in the project.
    const Recinto antes = p->recinto();
    const std::vector<Acustica::Muro> muros = Acustica::muros(antes);
    if (muros.empty())
        return;
    std::vector<Abertura> enElPrimero;
    for (const Abertura& a : antes.aberturas)
        if (a.cara == muros.front().cara.id)
            enElPrimero.push_back(a);
    // The chain's anchors have to follow one another along the wall, and the room's list of
    // openings need not be in that order. Openings at the same distance from the corner keep their
    // stored order.
    std::stable_sort(enElPrimero.begin(), enElPrimero.end(),
                     [](const Abertura& a, const Abertura& b) { return a.aLaEsquina < b.aLaEsquina; });

    Cota encadenada;
    encadenada.tipo = Cota::Tipo::encadenada;
    // The chain runs from vertex 0 to vertex 1, which takes the first wall to be the one between
    // those two corners.
    encadenada.puntos.push_back(Cota::Ancla::vertice(0));
    for (const Abertura& a : enElPrimero) {
        encadenada.puntos.push_back(Cota::Ancla::abertura(a.id, true));
        encadenada.puntos.push_back(Cota::Ancla::abertura(a.id, false));
    }
    encadenada.puntos.push_back(Cota::Ancla::vertice(1));
    Cota lineal;
    lineal.tipo = Cota::Tipo::lineal;
    lineal.puntos = {Cota::Ancla::bocina(Bocina::Letra::a), Cota::Ancla::escucha()};

    Recinto nuevo = antes;
    nuevo.cotas = {encadenada, lineal};
    estudio.reemplazarRecintoEnVivo(nuevo);
    estudio.registrar(antes, QStringLiteral("Cotas de prueba"), QStringLiteral("cotas"));
    // Point 1 of the straight dimension is its second anchor, the listening point. Both kinds of
    // selection go by the id, which the copy placed in the room shares with lineal.
    estudio.ponerSeleccion(o.punta ? Seleccion::dePuntoDeCota(lineal.id, 1) : Seleccion::deCota(lineal.id));
}

// History entries whose titles and details run longer than a panel's line, as real edits
// of the room write them.
void historialLargo(EstudioFacade& estudio)
{
    if (!estudio.proyecto())
        return;
    // The three height changes cancel out, 0.05 + 0.05 - 0.1, so the history gains its entries
    // without the edits adding up to a taller or lower room.
    estudio.cambiarRecinto(QStringLiteral("Puso la bocina Envolvente trasera izquierda junto a la ventana del patio"),
                           QStringLiteral("bocina de campo completo a un metro del piso, girada hacia la escucha"),
                           [](Recinto& r) { r.alto += 0.05; });
    estudio.cambiarRecinto(QStringLiteral("Subió el techo"), QStringLiteral("recinto"), [](Recinto& r) { r.alto += 0.05; });
    estudio.cambiarRecinto(QStringLiteral("Puso la bocina Envolvente trasera derecha al fondo del recinto"),
                           QStringLiteral("bocina de campo completo"), [](Recinto& r) { r.alto -= 0.1; });
}

// Raises the finished position notice, a noise warning and the disconnection notice together, and
// with o.error a failure message as well. The finished position is the last of the plan, or number
// 3 when the plan has none.
void avisosDeMuestra(const Opciones& o, EstudioFacade& estudio)
{
    qint64 ultima = 3;
    if (const Proyecto* p = estudio.proyecto(); p && !p->plan.posiciones.empty())
        ultima = p->plan.posiciones.back().numero;
    estudio.avisarPosicionTerminada(ultima);

    Aviso aviso;
    aviso.tono = Aviso::Tono::cuidado;
    aviso.titulo = QStringLiteral("Subió el ruido mientras medías");
    aviso.cuerpo = QStringLiteral("De NC-28 a NC-41 en la posición 2. Suele ser una puerta abierta o el clima "
                                  "que arrancó. **Esa toma no se guardó.**");
    // The last field of each action is its key. The 2 in repetir:2 is the position the body text
    // names, so the two have to change together.
    aviso.acciones = {{QStringLiteral("Ver la curva"), false, QStringLiteral("curva")},
                      {QStringLiteral("Repetir"), true, QStringLiteral("repetir:2")}};
    estudio.avisar(aviso, false);
    estudio.avisarDesconexion();
    if (o.error)
        estudio.ponerUltimoError(QStringLiteral("No se pudo guardar el PDF: el disco está lleno."));
}

} // namespace

// A theme or accent given for this run wins over the stored one, and stored text that cannot be
// read as either falls back to dark and violet. The choice goes to Apariencia alone; the stored
// settings are only read here.
void temaDeEstaCorrida(const Opciones& o)
{
    const Ajustes::Datos& d = Ajustes::compartidos().d();
    const Tema tema = o.tema ? *o.tema : Tema::deTexto(d.tema).value_or(Tema::oscuro);
    const Primario primario = o.primario ? *o.primario : Primario::deTexto(d.primario).value_or(Primario::violeta);
    Apariencia::compartida().aplicar(tema, primario);
}

namespace {

// Adds 23 copies of the last proposal, for i from 4 to 26, and makes the last one active. The
// names run from "v4 · copia de v3" to "v26 · copia de v25", though each is copied from the same
// proposal. The numbering starts at 4 however many proposals were there before.
void muchasPropuestas(EstudioFacade& estudio)
{
    estudio.ponerVista(Vista::diseno);
    estudio.sembrarVersiones();
    const Proyecto* p = estudio.proyecto();
    if (!p || p->versiones.empty())
        return;
    // Held by value: push_back on the same vector may reallocate it, and a reference to its last
    // element would then dangle.
    const Version ultima = p->versiones.back();
    QUuid nueva;
    editarActivo(estudio, [&](Proyecto& proyecto) {
        for (int i = 4; i <= 26; ++i) {
            Version copia = ultima;
            // Proposals are told apart by id, here and in salidas, so a copy that kept the
            // original's id could not be made active on its own.
            copia.id = QUuid::createUuid();
            copia.nombre = QStringLiteral("v%1 · copia de v%2").arg(i).arg(i - 1);
            proyecto.versiones.push_back(copia);
            nueva = copia.id;
        }
    });
    estudio.ponerVersionActivaID(nueva);
}

// Opens the study dialog that v names; any other word does nothing. Dialogs about a face or a
// proposal take the first one in the project, and an empty value is passed when there is none.
void dialogo(const QString& v, EstudioFacade& estudio)
{
    if (v == QLatin1String("forma")) {
        estudio.ponerPidiendoNuevaForma(true);
    } else if (v == QLatin1String("cara")) {
        const Proyecto* p = estudio.proyecto();
        estudio.ponerCaraEnCatalogo(p && !p->recinto().caras.empty() ? std::optional(p->recinto().caras.front().id)
                                                                     : std::nullopt);
    } else if (v == QLatin1String("propuesta")) {
        // The view and a proposal come first, because this dialog asks for another proposal beside
        // an existing one.
        estudio.ponerVista(Vista::diseno);
        estudio.asegurarVersion();
        estudio.ponerPidiendoOtraVersion(true);
    } else if (v == QLatin1String("borrar-propuesta")) {
        estudio.ponerVista(Vista::diseno);
        const Proyecto* p = estudio.proyecto();
        estudio.ponerPidiendoBorrarVersion(p && !p->versiones.empty() ? std::optional(p->versiones.front().id)
                                                                      : std::nullopt);
    } else if (v == QLatin1String("datos")) {
        estudio.ponerMostrandoDatos(true);
    } else if (v == QLatin1String("muchas-propuestas") || v == QLatin1String("muchas-propuestas-sin-modal")) {
        // Both words build the same long list; the comparison below then opens the dialog for one
        // and passes false for the other.
        muchasPropuestas(estudio);
        estudio.ponerPidiendoOtraVersion(v == QLatin1String("muchas-propuestas"));
    }
}

// Shows the outputs view with the active proposal quoted, then goes on to the state v names.
// Quoting comes before the branches because "desfasada" depends on changing things after it. A
// word without a branch still gets the view and the quotation.
void salidas(const QString& v, EstudioFacade& estudio)
{
    const bool desfasada = v == QLatin1String("desfasada");
    // The act needs a proposal to promise from.
    if (desfasada || v == QLatin1String("usd") || v == QLatin1String("verificacion"))
        if (const Proyecto* p = estudio.proyecto(); !p || p->versiones.empty())
            estudio.sembrarVersiones();
    estudio.ponerVista(Vista::salidas);
    estudio.acomodarPaneles();
    if (const auto version = estudio.versionActiva())
        estudio.cotizar(version->id);
    if (v == QLatin1String("exportar")) {
        estudio.ponerMostrandoExportar(true);
    } else if (v == QLatin1String("verificacion")) {
        // The act compares a set measured before the works with one after them: a sample
        // measured by nobody gets its before set first, and both are in before it shows.
        if (const Proyecto* p = estudio.proyecto(); p && p->barridos.empty())
            Herramientas::medirMuestra(estudio);
        estudio.simularVerificacion();
        Herramientas::esperarSimulacion();
        estudio.ponerMostrandoVerificacion(true);
    } else if (v == QLatin1String("usd")) {
        estudio.cambiarMonedaDeCotizacion(QStringLiteral("USD"));
    } else if (desfasada) {
        // What follows changes the margin and the piece list after the quotation made above.
        // Quoting again at the end would undo the point of this branch.
        const auto version = estudio.versionActiva();
        const Proyecto* p = estudio.proyecto();
        if (!version || !p)
            return;
        // Checked before anything is changed, so an active id that matches no stored proposal
        // leaves the margin alone as well.
        const bool existe = std::any_of(p->versiones.begin(), p->versiones.end(),
                                        [&](const Version& x) { return x.id == version->id; });
        if (!existe)
            return;
        estudio.cambiarCotizacion([](Cotizacion& c) { c.margen += 0.01; });
        // A proposal without pieces has nothing to drop: the quotation stays current.
        editarActivo(estudio, [&](Proyecto& proyecto) {
            for (Version& x : proyecto.versiones)
                if (x.id == version->id && !x.piezas.empty())
                    x.piezas.pop_back();
        });
    }
}

// Opens the design view with its panels arranged, then the tab or tool that v names. A word
// without a branch stops at the plain view.
void diseno(const QString& v, EstudioFacade& estudio)
{
    estudio.ponerVista(Vista::diseno);
    estudio.acomodarPaneles();
    if (v == QLatin1String("comparar")) {
        estudio.ponerPestanaDeDiseno(EstudioFacade::PestanaDeDiseno::comparar);
    } else if (v == QLatin1String("antes")) {
        estudio.ponerPestanaDeDiseno(EstudioFacade::PestanaDeDiseno::antesYDespues);
    } else if (v == QLatin1String("cobertura")) {
        estudio.ponerHerramienta(Herramienta::cobertura);
    } else if (v == QLatin1String("pieza")) {
        estudio.ponerHerramienta(Herramienta::pieza);
        estudio.ponerCursor(Punto{0.2, 1.4});
    }
}

// Selects what the option asks for. An opening is selected only if the room has one, while a
// missing dimension line is created. Numbers, letters and face ids are passed on as given, with no
// check here that the room has them.
void seleccion(const SeleccionPedida& s, EstudioFacade& estudio)
{
    using C = SeleccionPedida::Caso;
    const Proyecto* p = estudio.proyecto();
    // Without a default branch, a Caso added later can be reported by the compiler's switch
    // warnings instead of being passed over in silence.
    switch (s.caso) {
    case C::resumen: estudio.ponerSeleccion(Seleccion::de(Seleccion::Caso::resumen)); return;
    case C::superficies: estudio.ponerSeleccion(Seleccion::de(Seleccion::Caso::superficies)); return;
    case C::geometria: estudio.ponerSeleccion(Seleccion::de(Seleccion::Caso::geometria)); return;
    case C::posiciones: estudio.ponerSeleccion(Seleccion::de(Seleccion::Caso::posiciones)); return;
    case C::abertura:
        if (p && !p->recinto().aberturas.empty())
            estudio.ponerSeleccion(Seleccion::deAbertura(p->recinto().aberturas.front().id));
        return;
    case C::cota: {
        if (!p)
            return;
        // A room without dimension lines gets one between its first two corners, so this selection
        // has something to show.
        if (p->recinto().cotas.empty()) {
            Cota cota;
            cota.puntos = {Cota::Ancla::vertice(0), Cota::Ancla::vertice(1)};
            editarActivo(estudio, [&](Proyecto& proyecto) { proyecto.recinto().cotas.push_back(cota); });
        }
        // Read from the project again after the edit, so the same line serves a dimension that was
        // already there and one just added.
        estudio.ponerSeleccion(Seleccion::deCota(estudio.proyecto()->recinto().cotas.front().id));
        return;
    }
    case C::posicion: estudio.ponerSeleccion(Seleccion::dePosicion(s.numero)); return;
    case C::vertice: estudio.ponerSeleccion(Seleccion::deVertice(s.numero)); return;
    case C::bocina: estudio.ponerSeleccion(Seleccion::deBocina(s.letra)); return;
    case C::cara: estudio.ponerSeleccion(Seleccion::deCara(s.cara)); return;
    case C::elemento: estudio.ponerSeleccion(Seleccion::de(Seleccion::Caso::elemento)); return;
    }
}

// Plans the measurement, accepts the plan and closes the guide, so the screens built on top of it
// appear without the guide. The "guia" word in simular makes the first two calls itself because it
// wants the guide open.
void aceptarElPlan(EstudioFacade& estudio)
{
    estudio.planearLaMedicion();
    estudio.aceptarPlan();
    estudio.ponerMostrandoGuia(false);
}

// Makes four bands of the latest take fall short of the 35 dB their message asks for: indexes 0,
// 3, 4 and 5, with 29, 31, 26 and 33 dB. A take with fewer bands is changed only where it has
// them.
void margenCorto(EstudioFacade& estudio)
{
    // A working copy; the study sees the altered bands only when ponerUltimaToma hands them back
    // at the end.
    std::vector<Decaimiento::Banda> bandas = estudio.ultimaToma();
    const std::pair<size_t, double> cortas[] = {{0, 29}, {3, 31}, {4, 26}, {5, 33}};
    for (const auto& [i, margen] : cortas)
        if (i < bandas.size()) {
            // The three fields have to agree: with margen alone changed, the band would still
            // count as valid and give no reason. Index 0 ends up reading "margen de 29 dB · pide
            // 35".
            bandas[i].margen = margen;
            bandas[i].valida = false;
            bandas[i].motivo = QString::asprintf("margen de %.0f dB · pide 35", margen);
        }
    estudio.ponerUltimaToma(std::move(bandas));
}

// Up to the fake takes, as the field, playing and finished screens share it.
void hastaLasTomas(EstudioFacade& estudio)
{
    // The steps keep the order of a measurement: accepted plan, then noise, then takes. The noise
    // panel is closed in between so that it does not stay open on the screens that follow.
    aceptarElPlan(estudio);
    ruidoFalso(estudio);
    estudio.ponerMostrandoRuido(false);
    tomasFalsas(estudio, 2);
}

// Brings the study to a moment that normally takes a gesture or a measurement to reach. It reads
// o.simular without testing it, so the caller must have done so, and a word that matches nothing
// changes nothing.
void simular(const Opciones& o, EstudioFacade& estudio)
{
    const QString& v = *o.simular;
    if (v == QLatin1String("jalar")) {
        // Wall 1 is grabbed at x = 5.4 and pulled to 6.0, a shift of 0.6 with y unchanged. No call
        // ends the drag, so the study is left in the middle of it.
        estudio.empezarArrastre(EstudioFacade::Arrastre::deMuro(1, Punto{5.4, 2.0}));
        estudio.ponerCursor(Punto{6.0, 2.0});
        estudio.arrastrar(Punto{6.0, 2.0});
    } else if (v == QLatin1String("abertura")) {
        estudio.ponerHerramienta(Herramienta::abertura);
        estudio.ponerCursor(Punto{5.35, 1.6});
    } else if (v == QLatin1String("trazo")) {
        estudio.aplicarForma(FormaDelRecinto::aMano);
        // The outline is left open at its fifth corner, (3.4, 4.1). The cursor keeps that corner's
        // y and stands 0.02 from the first corner's x, as if about to place the corner that
        // precedes closing.
        estudio.ponerTrazo(std::vector<Punto>{{0, 0}, {5.4, 0}, {5.4, 2.6}, {3.4, 2.6}, {3.4, 4.1}});
        estudio.ponerCursor(Punto{0.02, 4.1});
    } else if (v == QLatin1String("plan")) {
        estudio.planearLaMedicion();
    } else if (v == QLatin1String("plan-listo")) {
        aceptarElPlan(estudio);
        tomasFalsas(estudio, 2);
    } else if (v == QLatin1String("arrastrar")) {
        aceptarElPlan(estudio);
        if (const Proyecto* p = estudio.proyecto(); p && !p->plan.posiciones.empty()) {
            // Copied before the move, since moverPosicion may alter the list it comes from. Only x
            // changes, to 4.66; y stays as planned.
            const Posicion ultima = p->plan.posiciones.back();
            estudio.moverPosicion(ultima.numero, Punto{4.66, ultima.y});
        }
    } else if (v == QLatin1String("guia")) {
        estudio.planearLaMedicion();
        estudio.aceptarPlan();
        estudio.ponerMostrandoGuia(true);
    } else if (v == QLatin1String("antes")) {
        aceptarElPlan(estudio);
        estudio.ponerPantallaDeToma(PantallaDeToma::antesDeMedir());
    } else if (v == QLatin1String("ruido-vacio") || v == QLatin1String("escuchando")) {
        // Both words start from an accepted plan with its noise readings cleared, because a
        // project that already holds some would not show the empty state. "escuchando" then adds a
        // live reading on top.
        aceptarElPlan(estudio);
        editarActivo(estudio, [](Proyecto& p) { p.ruidos.clear(); });
        estudio.ponerVista(Vista::medicion);
        estudio.ponerMostrandoRuido(true);
        if (v == QLatin1String("escuchando")) {
            estudio.ponerPantallaDeToma(PantallaDeToma::ruido(0.4));
            estudio.mostrarRuidoEnVivo(std::vector<double>{56, 52, 55, 49, 47, 51, 44, 38});
        }
    } else if (v == QLatin1String("ruido") || v == QLatin1String("aviso")) {
        // "aviso" needs the fake noise in place too, since its screen is about a noise reading.
        aceptarElPlan(estudio);
        ruidoFalso(estudio);
        if (v == QLatin1String("aviso"))
            estudio.ponerPantallaDeToma(PantallaDeToma::ruidoNoDa());
    } else if (v == QLatin1String("campo")) {
        hastaLasTomas(estudio);
        estudio.ponerPantallaDeToma(PantallaDeToma::campo(3));
        // Has to follow the fake takes, because it rewrites the bands of the latest one.
        if (o.margenCorto)
            margenCorto(estudio);
    } else if (v == QLatin1String("sonando")) {
        hastaLasTomas(estudio);
        std::vector<std::pair<double, double>> curva;
        // Draws part of a logarithmic sweep that would go from 20 Hz at t = 0 to 20 kHz at t = 8.
        // The 60 points cover t = 0.2 to 6.1, about 24 Hz to 3.9 kHz, so the curve stops partway.
        // The sine keeps the level between -20 and -12.
        for (int k = 0; k < 60; ++k) {
            const double t = 0.2 + k * 0.1;
            curva.emplace_back(20 * std::pow(1000.0, t / 8), 4 * std::sin(2.3 * t) - 16);
        }
        estudio.mostrarCurvaEnVivo(std::move(curva));
        estudio.ponerPantallaDeToma(PantallaDeToma::sonando(3, Bocina::Letra::a, 0.62, 1));
    } else if (v == QLatin1String("terminada")) {
        hastaLasTomas(estudio);
        estudio.ponerPantallaDeToma(PantallaDeToma::terminada(3));
    } else if (v == QLatin1String("catalogo")) {
        // The surfaces are selected first, and the catalogue is then opened for the face whose id
        // is "norte", with no check that the room has it.
        estudio.ponerSeleccion(Seleccion::de(Seleccion::Caso::superficies));
        estudio.ponerCaraEnCatalogo(QStringLiteral("norte"));
    }
}

} // namespace

// Applies the options that are present, in the numbered order, and that order is part of the
// behaviour. Several steps set the view, the tool or the selection, so the last one to do so
// decides what is seen. Moving a step can therefore change the result of options that look
// unrelated.
void aplicar(const Opciones& o, EstudioFacade& estudio)
{
    if (o.vista)                                                       // 1
        estudio.ponerVista(*o.vista);
    if (o.distribucion)                                                // 2
        estudio.ponerDistribucion(*o.distribucion);
    if (o.caja)                                                        // 3
        estudio.ponerCajaAbierta(*o.caja);
    if (o.herramienta)                                                 // 4
        estudio.ponerHerramienta(*o.herramienta);
    if (o.panel)                                                       // 5
        estudio.tocar(*o.panel);
    if (o.pasosPlegados)                                               // 6
        estudio.ponerPasosPlegados(true);
    if (o.objetivo)                                                    // 7
        estudio.aflojarObjetivo(*o.objetivo);
    if (o.mezcladora)                                                  // 8
        estudio.ponerMezcladora(*o.mezcladora);
    if (o.cursor)                                                      // 9
        estudio.ponerCursor(*o.cursor);
    if (o.sistema) {                                                   // 10
        estudio.cambiarSistema(*o.sistema);
        // Asked for after the system has changed, so these are the speakers the new system lacks.
        for (const Bocina::Letra letra : estudio.papelesQueFaltan())
            estudio.ponerEnSuLugar(letra);
        // Takes one speaker away once the others are in place, to show an incomplete system.
        // Without o.sistema this option has no effect.
        if (o.sin)
            estudio.quitarBocina(*o.sin);
    }
    if (o.bocina)                                                      // 11
        estudio.ponerSeleccion(Seleccion::deBocina(*o.bocina));
    if (o.cotas)                                                       // 12
        cotasDePrueba(o, estudio);
    if (o.historialLargo)
        historialLargo(estudio);
    // Opens the variants of the tool in hand, so the tool from step 4 must already be set.
    if (o.variantes)                                                   // 13
        estudio.ponerVariantesAbiertas(estudio.herramienta());
    if (o.borrarRecinto) {                                             // 14
        // borrarLoElegido acts on the current selection. Without choosing the summary first, it
        // would act on the speaker or the dimension line selected by steps 11 and 12.
        estudio.ponerSeleccion(Seleccion::de(Seleccion::Caso::resumen));
        estudio.borrarLoElegido();
    }
    if (o.abertura)                                                    // 15
        if (const Proyecto* p = estudio.proyecto(); p && !p->recinto().aberturas.empty())
            estudio.ponerSeleccion(Seleccion::deAbertura(p->recinto().aberturas.front().id));
    if (o.pestana)                                                     // 16
        estudio.ponerPestanaDeAnalisis(*o.pestana);
    // Any text other than "astm" selects ISO. Unlike the theme of this run, the choice is assigned
    // to the shared settings.
    if (o.normas)                                                      // 17
        Ajustes::compartidos().asignar(&Ajustes::Datos::familiaDeNormas,
                                       *o.normas == QLatin1String("astm") ? FamiliaDeNormas::astm : FamiliaDeNormas::iso);
    if (o.banda)                                                       // 18
        estudio.ponerBandaEnAnalisis(*o.banda);
    if (o.hallazgos)                                                   // 19
        estudio.ponerMostrandoHallazgos(true);
    if (o.catalogo)                                                    // 20
        estudio.ponerMostrandoCatalogo(true);
    if (o.buscar) {                                                    // 21
        estudio.abrirBuscar();
        estudio.ponerTextoDeBusqueda(*o.buscar);
    }
    if (o.avisos)                                                      // 22
        avisosDeMuestra(o, estudio);
    if (o.temaPedido)                                                  // 23
        temaDeEstaCorrida(o);
    // 24: "--ajustes" opens its window once the start-up sequence has finished.
    if (o.pdf) {                                                       // 25
        estudio.ponerVista(Vista::salidas);
        if (const auto version = estudio.versionActiva())
            estudio.cotizar(version->id);
        // The options are read, changed in one field and put back, so the rest of the report's
        // choices keep their values.
        EstudioFacade::OpcionesDelInforme opciones = estudio.opcionesDelInforme();
        opciones.anexo = true;
        estudio.ponerOpcionesDelInforme(opciones);
    }
    if (o.pieza) {                                                     // 26
        // Looks for the first panel among the active proposal's pieces. With no proposal or no
        // panel the value stays empty, and that empty choice is what gets passed on.
        std::optional<QUuid> pieza;
        if (const auto version = estudio.versionActiva())
            for (const Pieza& x : version->piezas)
                if (x.tipo == Pieza::Tipo::panel) {
                    pieza = x.id;
                    break;
                }
        estudio.ponerPiezaElegida(pieza);
    }
    if (o.modal)                                                       // 27
        dialogo(*o.modal, estudio);
    if (o.sinMuro)                                                     // 28
        editarActivo(estudio, [](Proyecto& p) { p.muro.reset(); });
    if (o.posicionAnalisis)                                            // 29
        estudio.ponerPosicionEnAnalisis(*o.posicionAnalisis);
    if (o.salidas)                                                     // 30
        salidas(*o.salidas, estudio);
    if (o.diseno)                                                      // 31
        diseno(*o.diseno, estudio);
    if (o.sonda) {                                                     // 32
        estudio.ponerHerramienta(Herramienta::sonda);
        const auto picos = estudio.picosConModo();
        // Only the first peak is considered. If it has no mode matched to it, no mode is shown on
        // the plan, even when a later peak has one.
        estudio.ponerModoEnPlano(!picos.empty() && picos.front().modo ? std::optional(picos.front().modo->f)
                                                                       : std::nullopt);
    }
    if (o.seleccion)                                                   // 33
        seleccion(*o.seleccion, estudio);
    // Set a second time because steps since the first may have moved it, as diseno does for
    // "pieza". The requested point wins over those, but simular comes later and can still place
    // its own.
    if (o.cursor)                                                      // 34
        estudio.ponerCursor(*o.cursor);
    if (o.simular)                                                     // 35
        simular(o, estudio);
    // The tab is chosen for the type of card on show, so this waits until the selection and the
    // simulated state are settled. With no card there is nothing to choose.
    if (o.pestanaDeTarjeta)                                            // 36
        if (const auto t = estudio.tarjeta())
            estudio.elegirPestanaDeTarjeta(*o.pestanaDeTarjeta, t->tipo);
    if (o.tarjetaSuelta) {                                             // 37
        // Torn off where a user would drop it, beside the study window's canvas.
        VentanaDeTarjeta::sacar(estudio, QPoint(760, 160));
        // The window is looked up again after tearing the card off, and marked for the photograph
        // only if there is one.
        if (VentanaDeTarjeta* ventana = VentanaDeTarjeta::actual())
            FotoDeVentana::marcar(*ventana, FotoDeVentana::tarjeta);
    }
}

// Opens the settings dialog that the option names, with sample content where it needs some. It
// works on the settings facade alone, and an absent option or an unknown word leaves that facade
// untouched.
void aplicarModalDeAjustes(const Opciones& o, AjustesFacade& ajustes)
{
    if (!o.modalAjustes)
        return;
    const QString& modal = *o.modalAjustes;
    if (modal == QStringLiteral("catalogo")) {
        ajustes.fijarMostrandoCatalogo(true);
    } else if (modal == QStringLiteral("material")) {
        // A new material opens as a blank to fill in, while the next branch opens one looked up in
        // the catalogue by its key.
        ajustes.fijarMaterialAbierto(AjustesFacade::materialNuevo());
    } else if (modal == QStringLiteral("material-fabrica")) {
        ajustes.fijarMaterialAbierto(Catalogo::material(QStringLiteral("panel-100")));
    } else if (modal == QStringLiteral("proveedor")) {
        Catalogo::Proveedor muestra{QUuid::createUuid(), QStringLiteral("Acústica del Bajío"),
                                    QStringLiteral("Mariana Ortega"), QStringLiteral("+52 442 555 0134"),
                                    QStringLiteral("ventas@acusticadelbajio.mx"), QString()};
        // Materials are assigned to a supplier by name, so they are assigned only once the
        // supplier has been saved. The dialog is opened by that name whether or not saving worked.
        if (ajustes.guardarProveedor(muestra)) {
            ajustes.asignar(QStringLiteral("panel-50"), muestra.nombre);
            ajustes.asignar(QStringLiteral("nube"), muestra.nombre);
        }
        ajustes.abrirProveedor(muestra.nombre);
    } else if (modal == QStringLiteral("importacion")) {
        // A supplier's list in the habits that go wrong: a grouped price in quotes, a
        // figure that reads two ways, a decimal comma unquoted and a key of no material.
        const QString lista = QStringLiteral("clave,precio,proveedor\n"
                                             "panel-50,\"1.250,00\",Acústica del Bajío\n"
                                             "panel-100,980.5,Acústica del Bajío\n"
                                             "nube,1.500,Fibras SA\n"
                                             "trampa,12,50\n"
                                             "panel-75-gris,310\n");
        // The list is parsed from the text above against the catalogue's keys, so no file is
        // opened and the file name is only a label. In that text 1.500 can mean one and a half or
        // fifteen hundred, and the unquoted 12,50 splits into two fields, leaving 50 in the
        // supplier's column.
        ajustes.proponerImportacion({AjustesFacade::Importacion{QStringLiteral("precios-bajio-2026.csv"),
                                                                ListaDePrecios::leer(lista, AjustesFacade::clavesDelCatalogo())},
                                     QString()});
    }
}

} // namespace Arranque
