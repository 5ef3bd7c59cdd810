#include "Herramientas/Recorridos/EtapasPartes.h"

#include "Dominio/Pasos/Ejemplos.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Ajustes/AjustesFacade.h"
#include "Negocio/Ajustes/Datos.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Nucleo/Audio/Tomador.h"

#include <algorithm>
#include <cmath>

namespace Recorridos {

namespace {

QString tituloDelUltimo(const std::vector<Aviso>& avisos)
{
    return avisos.empty() ? QString() : avisos.back().titulo;
}

// Whether something was said: the list holds at most three notices and a notice replaces
// an older one of the same title, so a count alone can miss a new one.
bool avisoNuevo(const std::vector<Aviso>& antes, const std::vector<Aviso>& despues)
{
    return !despues.empty() && (antes.empty() || despues.back().id != antes.back().id);
}

int plantillasLlamadas(const QString& nombre)
{
    const auto& lista = Ajustes::compartidos().d().plantillasPropias;
    return int(std::count_if(lista.begin(), lista.end(),
                             [&](const Ajustes::PlantillaPropia& p) { return p.nombre == nombre; }));
}

} // namespace

void etapasDeLosBotones(Corrida& corrida, EstudioFacade& estudio)
{
    corrida.imprimir(QStringLiteral("Botones · lo que responden"));

    estudio.ponerMostrandoExportar(true);
    bool cerro = estudio.cerrarModalAbierto();
    corrida.comprobar(QStringLiteral("Esc cierra el modal de exportar"), cerro && !estudio.mostrandoExportar());

    estudio.ponerPidiendoNuevaForma(true);
    cerro = estudio.cerrarModalAbierto();
    corrida.comprobar(QStringLiteral("Esc cierra «Forma nueva»"), cerro && !estudio.pidiendoNuevaForma());

    cerro = estudio.cerrarModalAbierto();
    corrida.comprobar(QStringLiteral("Esc sin modal no hace nada de más"), !cerro);

    estudio.irAlPaso(Vista(Vista::medicion));
    estudio.planearLaMedicion();
    const Proyecto* proyecto = estudio.proyecto();
    if (!proyecto || proyecto->plan.posiciones.empty()) {
        // The house sample always gets positions from its plan: none is a fault, not a skip.
        corrida.comprobar(QStringLiteral("Supr sobre una posición avisa"), false,
                          proyecto ? QStringLiteral("el plan no propuso posiciones") : QStringLiteral("sin proyecto abierto"));
    } else {
        const int numero = int(proyecto->plan.posiciones.front().numero);
        const auto posicionesAntes = proyecto->plan.posiciones.size();
        estudio.ponerSeleccion(EstudioFacade::Seleccion::dePosicion(numero));
        const std::vector<Aviso> antes = estudio.avisos();
        estudio.borrarLoElegido();
        const bool sigue = estudio.proyecto() && estudio.proyecto()->plan.posiciones.size() == posicionesAntes;
        corrida.comprobar(QStringLiteral("Supr sobre una posición avisa"), avisoNuevo(antes, estudio.avisos()) && sigue,
                          tituloDelUltimo(estudio.avisos()));
    }

    estudio.ponerCursor(Punto{1, 1});
    estudio.ponerCursor(std::nullopt);
    const auto& ultimo = estudio.ultimoCursor();
    corrida.comprobar(QStringLiteral("«Soltar aquí» recuerda el último punto"), ultimo && ultimo->x == 1 && ultimo->y == 1);

    estudio.ponerGruposDelArbol({QStringLiteral("Recinto · emisor"), QStringLiteral("Elemento"), QStringLiteral("Resultado")});
    estudio.ponerGruposPlegados(estudio.gruposDelArbol());
    corrida.comprobar(QStringLiteral("«Plegar todo» incluye los grupos de Pro"),
                      estudio.gruposPlegados().count(QStringLiteral("Resultado")) > 0);

    const std::vector<Aviso> antes = estudio.avisos();
    estudio.guardarAhora(true);
    corrida.comprobar(QStringLiteral("Ctrl+S dice lo que pasó"), avisoNuevo(antes, estudio.avisos()),
                      tituloDelUltimo(estudio.avisos()));
}

void etapasDeLosAjustes(Corrida& corrida, EstudioFacade& estudio)
{
    corrida.imprimir(QStringLiteral("Ajustes · cada uno hace algo"));
    Ajustes& ajustes = Ajustes::compartidos();
    const Ajustes::Datos copia = ajustes.d();
    AjustesFacade ventana;
    ventana.fijarTomador(&estudio.tomador());
    ventana.fijarProyectoAbierto([&estudio] { return estudio.proyecto(); });

    // The channel chosen in Settings reaches the engine that records.
    ventana.elegirCanalDeEntrada(2);
    corrida.comprobar(QStringLiteral("Canal del micrófono 2 → el tomador lee el canal 2"),
                      ajustes.d().canalDeEntrada == 2 && estudio.tomador().canal() == 1);

    // The margin the study model predicts follows the sweep level of the settings.
    const double margenAntes = estudio.nivelEsperadoDelBarrido();
    ajustes.asignar(&Ajustes::Datos::nivelDelBarrido, ajustes.d().nivelDelBarrido + 6);
    const double margenDespues = estudio.nivelEsperadoDelBarrido();
    corrida.comprobar(QStringLiteral("Nivel del barrido +6 dB → margen previsto +6 dB"),
                      std::abs(margenDespues - margenAntes - 6) < 0.01,
                      QString::asprintf("%.0f → %.0f", margenAntes, margenDespues));

    // The settings ask for the annex; the export dialog's switch turned off drops it.
    const QString anexo = QStringLiteral("Anexo ISO");
    QStringList secciones = ajustes.d().seccionesDelInforme;
    secciones << anexo;
    ajustes.asignar(&Ajustes::Datos::seccionesDelInforme, secciones);
    const bool pedido = estudio.paginasDelInforme().contains(anexo);
    estudio.ponerMostrandoExportar(true);
    EstudioFacade::OpcionesDelInforme opciones = estudio.opcionesDelInforme();
    opciones.anexo = false;
    estudio.ponerOpcionesDelInforme(opciones);
    const QStringList paginas = estudio.paginasDelInforme();
    corrida.comprobar(QStringLiteral("El interruptor de anexo lo quita aunque Ajustes lo pida"),
                      pedido && !paginas.contains(anexo), paginas.join(QLatin1Char(',')));
    estudio.ponerMostrandoExportar(false);

    // The rating an airborne job shows follows the norm family.
    ajustes.asignar(&Ajustes::Datos::familiaDeNormas, FamiliaDeNormas::astm);
    {
        EstudioFacade aereo;
        aereo.abrir(EjemplosPro::aereo(), std::nullopt);
        QStringList rotulos;
        for (const Lectura& lectura : aereo.lecturas())
            rotulos << lectura.rotulo;
        corrida.comprobar(QStringLiteral("Normas ASTM → NNIC en obra"), rotulos.contains(QStringLiteral("NNIC")),
                          rotulos.join(QStringLiteral(" · ")));
    }
    ajustes.asignar(&Ajustes::Datos::familiaDeNormas, FamiliaDeNormas::iso);

    // Saving under the same name twice keeps one template of that name: the first save
    // adds it (or updates one kept from before), the second only updates it.
    const QString plantilla = QStringLiteral("Prueba de etapa");
    const auto cuantasAntes = ajustes.d().plantillasPropias.size();
    const int yaHabia = plantillasLlamadas(plantilla);
    ventana.guardarComoPlantilla(plantilla);
    ventana.guardarComoPlantilla(plantilla);
    const auto cuantasDespues = ajustes.d().plantillasPropias.size();
    const qint64 nuevas = qint64(cuantasDespues) - qint64(cuantasAntes);
    corrida.comprobar(QStringLiteral("«Guardar como plantilla» dos veces no duplica"),
                      plantillasLlamadas(plantilla) == 1 && nuevas == (yaHabia == 0 ? 1 : 0),
                      QString::number(nuevas) + QStringLiteral(" nueva(s)"));

    ventana.fijarAviso(std::nullopt);
    ventana.cambiarTecla(Herramienta(Herramienta::muro).valor(), QStringLiteral("V"));
    const auto aviso = ventana.aviso();
    corrida.comprobar(QStringLiteral("Atajo repetido se rechaza con aviso"),
                      Herramienta(Herramienta::muro).tecla() != QStringLiteral("V") && aviso,
                      aviso.value_or(QString()));

    ajustes.fijarD(copia);
}

} // namespace Recorridos
