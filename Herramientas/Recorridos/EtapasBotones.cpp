#include "Herramientas/Recorridos/EtapasPartes.h"

#include "Dominio/Comun/Idioma.h"
#include "Dominio/Pasos/Ejemplos.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Ajustes/AjustesFacade.h"
#include "Negocio/Ajustes/Datos.h"
#include "Negocio/Archivo/Archivo.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Nucleo/Audio/Tomador.h"
#include "Pantallas/Estudio/EncabezadoDePanel.h"
#include "Pantallas/Paneles/PanelProyecto.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>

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

// The project panel of an airborne job shows its own groups; the menu's «Plegar todo»
// folds every group the panel showed, those among them.
void plegarTodoEnPro(Corrida& corrida)
{
    const QString nombre = QStringLiteral("«Plegar todo» incluye los grupos de Pro");
    EstudioFacade pro;
    pro.abrir(EjemplosPro::aereo(), std::nullopt);
    PanelProyecto panel(pro);
    panel.resize(300, 700);
    panel.reconstruir();
    PestanasDePanel pestanas(pro, Panel::proyecto);
    QMenu menu;
    pestanas.llenarOpciones(menu);
    QAction* plegar = nullptr;
    for (QAction* a : menu.actions())
        if (a->text() == Idioma::traducir(QStringLiteral("Plegar todo")))
            plegar = a;
    if (!plegar) {
        corrida.comprobar(nombre, false, QStringLiteral("el menú no ofrece «Plegar todo»"));
        return;
    }
    plegar->trigger();
    QStringList titulos, abiertos;
    for (const PanelProyecto::Grupo& g : panel.arbol())
        if (!g.titulo.isEmpty()) {
            titulos << g.titulo;
            if (!pro.gruposPlegados().count(g.titulo))
                abiertos << g.titulo;
        }
    const bool dePro = titulos.contains(QStringLiteral("Recinto · Receptor")) && titulos.contains(QStringLiteral("Elemento"));
    corrida.comprobar(nombre, dePro && abiertos.isEmpty(),
                      abiertos.isEmpty() ? titulos.join(QStringLiteral(", "))
                                         : QStringLiteral("sin plegar: ") + abiertos.join(QStringLiteral(", ")));
}

// The notice Ctrl+S leaves, when something new was said; none otherwise.
std::optional<Aviso> avisoDeGuardar(EstudioFacade& estudio)
{
    const std::vector<Aviso> antes = estudio.avisos();
    estudio.guardarAhora(true);
    if (!avisoNuevo(antes, estudio.avisos()))
        return std::nullopt;
    return estudio.avisos().back();
}

// Marks the active project changed with a new client, as an edit would.
void cambiarCliente(EstudioFacade& estudio, const QString& cliente)
{
    if (const EstudioFacade::Abierto* activo = estudio.activo()) {
        EstudioFacade::Abierto tab = *activo;
        tab.proyecto.cliente = cliente;
        tab.sucio = true;
        estudio.ponerActivo(tab);
    }
}

// Ctrl+S says what really happened: an example without a file is not saved, a package is,
// and a package that cannot be written is reported as a failure, never as saved.
void ctrlS(Corrida& corrida, EstudioFacade& ejemplo)
{
    const auto titulo = [](const std::optional<Aviso>& a) { return a ? a->titulo : QStringLiteral("(nada)"); };
    const std::optional<Aviso> sinArchivo = avisoDeGuardar(ejemplo);
    const bool dijoSinArchivo =
        sinArchivo && sinArchivo->titulo == Idioma::traducir(QStringLiteral("Este proyecto no tiene archivo"));

    QTemporaryDir carpeta;
    const QString paquete = carpeta.filePath(QStringLiteral("Guardar con Ctrl S.qlv"));
    EstudioFacade estudio;
    try {
        Archivo::guardar(Ejemplos::casaReforma(), paquete, Archivo::Paquete::nuevo);
        estudio.abrirArchivo(paquete);
    } catch (const Archivo::Error& e) {
        corrida.comprobar(QStringLiteral("Ctrl+S dice lo que pasó"), false, e.motivo);
        return;
    }
    cambiarCliente(estudio, QStringLiteral("Cliente de Ctrl+S"));
    const std::optional<Aviso> guardado = avisoDeGuardar(estudio);
    QString enDisco;
    try {
        enDisco = Archivo::abrir(paquete).cliente;
    } catch (const Archivo::Error& e) {
        enDisco = e.motivo;
    }
    const bool dijoGuardado = guardado && guardado->titulo == Idioma::traducir(QStringLiteral("Guardado"))
                              && guardado->tono == Aviso::Tono::bien && estudio.activo() && !estudio.activo()->sucio
                              && enDisco == QStringLiteral("Cliente de Ctrl+S");

    // The package's folder replaced by a plain file: nothing can be written there.
    QDir(paquete).removeRecursively();
    QFile estorbo(paquete);
    const bool bloqueado = estorbo.open(QIODevice::WriteOnly) && estorbo.write("no es un paquete") > 0;
    estorbo.close();
    cambiarCliente(estudio, QStringLiteral("Otro cliente"));
    const std::optional<Aviso> fallido = avisoDeGuardar(estudio);
    const bool dijoQueFallo = bloqueado && fallido && fallido->tono == Aviso::Tono::mal
                              && fallido->titulo != Idioma::traducir(QStringLiteral("Guardado")) && estudio.activo()
                              && estudio.activo()->sucio;

    corrida.comprobar(QStringLiteral("Ctrl+S dice lo que pasó"), dijoSinArchivo && dijoGuardado && dijoQueFallo,
                      titulo(sinArchivo) + QStringLiteral(" · ") + titulo(guardado) + QStringLiteral(" · ")
                          + (dijoQueFallo ? QStringLiteral("el error se dice") : titulo(fallido)));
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

    plegarTodoEnPro(corrida);

    ctrlS(corrida, estudio);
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

    ventana.quitarAviso();
    ventana.cambiarTecla(Herramienta(Herramienta::muro).valor(), QStringLiteral("V"));
    const auto aviso = ventana.aviso();
    corrida.comprobar(QStringLiteral("Atajo repetido se rechaza con aviso"),
                      Herramienta(Herramienta::muro).tecla() != QStringLiteral("V") && aviso,
                      aviso.value_or(QString()));

    ajustes.fijarD(copia);
}

} // namespace Recorridos
