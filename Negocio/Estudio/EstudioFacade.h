#pragma once
// The study window's model: the open projects, the active one, their saving, and every
// piece of view state of that window, so that the whole window exists without a screen.
// Screens read its fields, are told through one signal per field when a field really
// changed, and call its verbs for every action. Everything runs on the GUI thread.
//
// Assignment rules: a value equal to the stored one is stored without a signal, but the
// field's follow-up still runs; `midiendoPro`, `alQuedarseSinProyectos` and
// `guardadoPendiente` signal on every assignment; changes in place (a tab written through
// `ponerActivo`, a panel removed from a set) signal without comparing.
//
// The verbs live in topic files named after this class: +Proyectos (tabs, opening,
// saving), +Edicion (project edits), +Vista (view, selection, canvas, dialogs), +Paneles
// (panel columns and per-view memory), +Avisos (notices), +Paquete (package figures).

#include "Dominio/Acustica/Modos.h"
#include "Dominio/Aislamiento/Exigencia.h"
#include "Dominio/Aislamiento/QueSeMide.h"
#include "Dominio/Aislamiento/Lectura.h"
#include "Dominio/Comun/Vocabulario.h"
#include "Dominio/Pasos/EstadoDePaso.h"
#include "Dominio/Pasos/EstadoDePosicion.h"
#include "Dominio/Acustica/Posiciones.h"
#include "Dominio/Pasos/Paso.h"
#include "Nucleo/Audio/Calibracion.h"
#include "Nucleo/Audio/Dispositivo.h"
#include "Dominio/Proyecto/Bocina.h"
#include "Dominio/Proyecto/Proyecto.h"
#include "Negocio/Estudio/Aviso.h"
#include "Negocio/Estudio/Tarjeta.h"
#include "Negocio/Medicion/CorrerToma.h"
#include "Negocio/Medicion/Deshacer.h"
#include "Dominio/Bocinas/Colocacion.h"
#include "Negocio/Medicion/Escucha.h"
#include "Negocio/Medicion/PantallaDeToma.h"
#include "Negocio/Medicion/Revisiones.h"
#include "Dominio/Geometria/Cota.h"
#include "Dominio/Tratamiento/EnAnalisis.h"
#include "Dominio/Tratamiento/Resultado.h"
#include "Negocio/Resultados/AlmacenDeRespuestas.h"
#include "Negocio/Resultados/ClaridadDeToma.h"
#include "Negocio/Resultados/Curvas.h"
#include "Dominio/Catalogo/Material.h"
#include "Dominio/Catalogo/Verificacion.h"
#include "Dominio/Tratamiento/PromesaDelTrabajo.h"
#include "Dominio/Tratamiento/Cobertura.h"
#include "Dominio/Tratamiento/Freno.h"
#include "Nucleo/Simulador/Simulador.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QPointF>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QUuid>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <map>
#include <optional>
#include <set>
#include <vector>

class QTimer;
class Tomador;
namespace Pro {
class CorrerPaso;
class Motor;
struct Resultado;
}


class EstudioFacade : public QObject {
    Q_OBJECT

public:
    // One open tab: the document as last edited, its package folder (none for a sample
    // project, which is never written) and whether it changed since its last good write.
    struct Abierto {
        Proyecto proyecto;
        std::optional<QString> archivo;
        bool sucio = false;
        bool operator==(const Abierto&) const = default;
    };

    // The plan layers, in their fixed order; their text values are the case names.
    enum class Capa {
        muros, aberturas, cotas, rejilla, bocinas, reflexiones, presionDelModo, posiciones,
        zonaPermitida, piezas, cobertura, fondo,
    };
    static const std::vector<Capa>& capas();
    static QString valor(Capa capa);

    // What is selected on the plan or in the inspector. Only the values of the case are
    // set, so the defaulted equality compares case and values.
    struct Seleccion {
        enum class Caso {
            cara, abertura, posicion, bocina, vertice, cota, puntoDeCota, ninguna, resumen,
            geometria, superficies, posiciones, elemento,
        };
        Caso caso = Caso::ninguna;
        QString cara;
        QUuid id;        // abertura, cota, puntoDeCota
        int indice = 0;  // posicion, vertice, puntoDeCota
        Bocina::Letra letra = Bocina::Letra::a;

        static Seleccion de(Caso caso) { Seleccion s; s.caso = caso; return s; }
        static Seleccion deCara(const QString& cara) { Seleccion s = de(Caso::cara); s.cara = cara; return s; }
        static Seleccion deAbertura(const QUuid& id) { Seleccion s = de(Caso::abertura); s.id = id; return s; }
        static Seleccion dePosicion(int numero) { Seleccion s = de(Caso::posicion); s.indice = numero; return s; }
        static Seleccion deBocina(Bocina::Letra letra) { Seleccion s = de(Caso::bocina); s.letra = letra; return s; }
        static Seleccion deVertice(int indice) { Seleccion s = de(Caso::vertice); s.indice = indice; return s; }
        static Seleccion deCota(const QUuid& id) { Seleccion s = de(Caso::cota); s.id = id; return s; }
        static Seleccion dePuntoDeCota(const QUuid& id, int indice)
        {
            Seleccion s = de(Caso::puntoDeCota);
            s.id = id;
            s.indice = indice;
            return s;
        }

        bool operator==(const Seleccion&) const = default;
    };

    enum class PestanaDeAnalisis { decaimiento, claridad, sti, cascada, respuesta, modos, reflexiones, comparar };
    enum class PestanaDeDiseno { plano, comparar, antesYDespues };

    // A place of the study window the navigation history goes back and forward to.
    struct LugarDelEstudio {
        std::optional<QUuid> proyecto;
        Vista::Caso vista = Vista::recinto;
        std::optional<Paso::Clave> pasoActual;
        std::optional<PestanaDeAnalisis> pestanaDeAnalisis;
        PestanaDeDiseno pestanaDeDiseno = PestanaDeDiseno::plano;
        std::optional<QUuid> barridoAbierto;
        bool mostrandoHallazgos = false;
        Seleccion seleccion;
        bool operator==(const LugarDelEstudio&) const = default;
    };

    // What the central canvas shows.
    enum class ContenidoDelLienzo { plano, esquema, grafica, documento, vacio };

    // Options of the report export, refilled from the settings when its dialog opens.
    struct OpcionesDelInforme {
        QString paraQuien = QStringLiteral("Cliente");
        bool anexo = false;
        bool firma = true;
        QString papel = QStringLiteral("Carta");
        bool operator==(const OpcionesDelInforme&) const = default;
    };

    // The label and progress of a running insulation measurement.
    struct MidiendoPro {
        QString texto;
        double avance = 0;
    };

    // How long the debounced save and a notice that goes by itself wait. Walkthroughs and
    // tests may shorten them; the program keeps the defaults.
    struct Tiempos {
        std::chrono::milliseconds guardado{800};
        std::chrono::milliseconds aviso{8000};
    };

    explicit EstudioFacade(QObject* padre = nullptr);
    ~EstudioFacade() override;

    void ponerTiempos(Tiempos tiempos);

    Tomador& tomador() { return *tomador_; }

    // ---- Open projects (+Proyectos) ----
    const std::vector<Abierto>& abiertos() const { return abiertos_; }
    void ponerAbiertos(std::vector<Abierto> abiertos);
    const std::optional<QUuid>& activoID() const { return activoID_; }
    void ponerActivoID(std::optional<QUuid> id);
    // The tab of `activoID`, or null. Valid until the tabs next change.
    const Abierto* activo() const;
    // Replaces the open tab of the same project in place and always signals; a tab whose
    // project is not open, or none, changes nothing.
    void ponerActivo(const std::optional<Abierto>& abierto);
    const Proyecto* proyecto() const;

    const QSet<QUuid>& recienNacidos() const { return recienNacidos_; }
    void anotarRecienNacido(const QUuid& id);
    bool recienAbierto() const;

    const std::function<void()>& alQuedarseSinProyectos() const { return alQuedarseSinProyectos_; }
    void ponerAlQuedarseSinProyectos(std::function<void()> accion);

    const std::optional<QString>& ultimoError() const { return ultimoError_; }
    // Every text assigned posts a notice titled with it, also a repeated one.
    void ponerUltimoError(std::optional<QString> texto);

    // Whether a debounced save is waiting to run, or a save is on its way to the disk.
    bool guardadoPendiente() const;

    // Adds a tab for the project (or finds its open tab) and makes it active.
    void abrir(const Proyecto& proyecto, const std::optional<QString>& archivo);
    // Activates the tab of that package or reads the package and opens it. Throws
    // Archivo::Error when it cannot be read. A package whose project is already open from
    // another folder is not opened: a notice says which tab holds it.
    void abrirArchivo(const QString& paquete);
    // A name past a line of the document is refused with a notice; nothing changes.
    void renombrar(const QUuid& id, const QString& nombre);
    void pintar(const QUuid& id, std::optional<ColorDeProyecto> color);
    // Saves every changed project, then closes the tab. When the tab's own save failed,
    // the tab stays open with a notice; asking again closes it without saving.
    void cerrarPestana(const QUuid& id);
    void cerrarSinGuardar(const QUuid& id);
    // Saves every changed tab that has a package. The disk's part (writing, syncing and
    // renaming the document) runs on a thread of its own: `enSegundoPlano` returns at once
    // and each save is reported once its document is on disk; otherwise it returns once
    // they all are.
    void guardarAhora(bool avisando, bool enSegundoPlano = false);
    // Returns once every save under way is on disk or failed, its outcome taken.
    void esperarGuardados();
    void programarGuardado();

    // ---- Project edits (+Edicion) ----
    // Whether the text typed into the field `campo` (its Spanish caption) fits a line of
    // the document; when it does not, a notice titled `titulo` names the field and the cap,
    // and the caller stores nothing. Every verb below that stores a typed text asks it.
    bool cabeEnUnaLinea(const QString& titulo, const QString& campo, const QString& texto);
    // The same for every text of the project data dialog, before any is stored.
    bool datosQueCaben(const QString& nombre, const QString& cliente, const std::vector<QString>& recintos,
                       const QString& elemento);
    // The captions of the data dialog's fields for a room's name and the element's.
    static QString campoDelRecinto(Trabajo trabajo, size_t indice);
    static QString campoDelElemento(Trabajo trabajo);
    // False, with the notice that names the field, when a text does not fit: nothing changed.
    bool cambiarDatos(const QString& nombre, const QString& cliente, UsoDelCuarto uso,
                      const std::vector<QString>& recintos, const QString& elemento);
    void cambiarRequisitos(const std::optional<std::vector<QString>>& requisitos,
                           const std::optional<Exigencia>& propio);
    void quitarObjetivoPropio();
    // A history entry "Versión guardada · «nombre»", the name cut short in it where the
    // line would pass the document's; a name past a line alone is refused.
    void guardarVersion(const QString& nombre);
    // The bytes of the background plan image (screens decode them), read once per path.
    std::optional<QByteArray> imagenDeFondo();
    void cambiarOpacidadDelFondo(double opacidad);
    void quitarFondo();
    void empezarPorLasMedidas();
    // Applies a change to the active room; nothing is written when it leaves the room
    // equal. With a title, a history entry with the room's snapshot is appended.
    void cambiarRecinto(const std::optional<QString>& titulo, const QString& detalle,
                        const std::function<void(Recinto&)>& cambio);
    // Sets the active room's floor-to-ceiling height, within Geometria::altoMinimo …
    // altoMaximo; openings, loudspeakers and wall pieces come down under the new ceiling.
    // One history entry and one undo step. False (nothing written) when refused.
    bool cambiarAltoDelRecinto(double alto);

    // ---- Package figures (+Paquete) ----
    // The package's size on disk and " · local"; kept per package and refreshed when the
    // package is opened or written, never walked on a read.
    QString pesoDelArchivo() const;
    // Whether the active package's size is still being measured (its figure not said yet).
    bool midiendoElPeso() const;
    // Room modes of the active room up to 120 Hz, lowest first.
    std::vector<Acustica::Modo> modos() const;
    // Why the active room has no modes list (measures no real room has, or too many
    // modes to list); none when it has one or there is no active room.
    std::optional<QString> sinModos() const;
    // The short count beside a plan layer.
    QString cuenta(Capa capa) const;

    // ---- Band mixer (+Mezcladora) ----
    enum class EstadoDeMezcladora { tira, abierta, suelta };

    // What the band mixer shows: one column per band against a target. It holds a
    // function, so it has no equality.
    struct Mezcla {
        struct Banda {
            std::optional<double> valor;
            bool muerta = false;
            bool fuera = false;
        };
        struct Objetivo {
            double t = 0.4;
            double tol = 0.08;
        };
        struct Peor {
            int indice = 0;
            double valor = 0;
            bool operator==(const Peor&) const = default;
        };

        std::vector<Banda> bandas;
        Objetivo objetivo;
        QString resumen;
        QString explicacion;
        QString notaResumen;
        QString titulo = QStringLiteral("Bandas");
        std::vector<QString> rotulos;
        std::optional<std::pair<double, double>> escala;
        std::optional<std::pair<double, double>> franja;
        std::optional<double> marca;
        std::function<QString(double)> formato = [](double v) { return QString::asprintf("%.2f", v); };
        QString unidad = QStringLiteral(" s");
        QString etiquetaResumen = QStringLiteral("DENTRO DE\nTOLERANCIA");

        // The counting column farthest outside the accepted zone; the first wins a tie.
        std::optional<Peor> peor() const;
    };

    // What the analysis supplies to the mixer: measured times per band, the proposal's
    // predicted times, the measured Schroeder frequency and the clarity mixer.
    struct FuentesDeMezcla {
        std::optional<std::vector<std::optional<double>>> medido;
        std::vector<int> conT30;  // bands of `medido` that stand on their T30
        std::optional<std::vector<double>> prediccion;
        std::optional<double> schroederMedido;
        std::optional<Mezcla> deClaridad;
    };
    // The mixer of the current view, with the measured values of the sweep set in analysis,
    // on the clarity and STI tabs the clarity mixer, and in the design view the active
    // proposal's predicted times.
    Mezcla mezcla() const;
    Mezcla mezcla(const FuentesDeMezcla& fuentes) const;
    // Why some bands do not count, for a Schroeder frequency and a grade.
    static QString porQueNoCuentan(double fs, NivelISO nivel);
    bool muestraMezcladora() const;
    EstadoDeMezcladora estadoDeMezcladora() const;
    void ponerMezcladora(EstadoDeMezcladora estado);

    // ---- Microphone watch and noise-rise check (+Microfono) ----
    const std::vector<Dispositivo>& entradasConectadas() const { return entradasConectadas_; }
    void leerEntradas();
    const std::optional<QString>& falloDelMicrofono() const { return falloDelMicrofono_; }
    void ponerFalloDelMicrofono(std::optional<QString> texto);
    bool microfonoDesconectado() const;
    EstadoDelMicrofono microfono() const;
    std::optional<QString> entradaEnUso() const;
    void elegirEntrada(const Dispositivo& dispositivo);
    // Follows the system's device list from now on.
    void vigilarElMicrofono();

    // Where a take's recording holds its excitation, in samples [desde, hasta): the start
    // stretch is rated only before it and the end stretch only after it. A signal that
    // sounds from the first to the last sample leaves no background.
    struct TramoConSenal {
        size_t desde = 0;
        size_t hasta = 0;
    };
    // Whether the background around a take rose 10 NC points over the last background
    // measurement of `deProyecto` (an open tab; the active project when none is given) at
    // both ends; then the take is to be dropped and a notice says so. Ends that hold no
    // background, or too little to rate, never drop a take.
    bool ruidoSubio(const std::vector<float>& grabacion, double fs, int posicion, TramoConSenal conSenal,
                    const std::optional<QUuid>& deProyecto = std::nullopt);
    // The NC rating of a stretch of background; none when it is 0.1 s or shorter.
    static std::optional<int> ncDelTramo(const std::vector<float>& tramo, double fs, double splACeroDBFS,
                                         const std::optional<Calibracion>& calibracion);

    // ---- Selection card (+Tarjeta) ----
    // The card the state calls for, unless the user closed that very card.
    std::optional<Tarjeta> tarjeta() const;
    // The plan point an object card points at.
    std::optional<Punto> puntoDe(const Tarjeta::Tipo& tipo) const;
    void cerrarTarjeta();
    void mostrarTarjeta(bool mostrar);
    bool tarjetaVisible() const { return !tarjetaCerrada_; }
    // A plan drag (of a room object, a position or a piece) or a piece stretch is under
    // way; the card keeps out of its way.
    bool arrastrandoAlgo() const;
    bool lienzoConPestanas() const;
    // The chosen tab of a card kind; all cards of one kind share it.
    int pestanaDeTarjeta(const Tarjeta::Tipo& tipo) const;
    void elegirPestanaDeTarjeta(int pestana, const Tarjeta::Tipo& tipo);
    bool tarjetaSuelta() const { return tarjetaSuelta_; }
    void ponerTarjetaSuelta(bool valor);
    bool tarjetaPlegada() const { return tarjetaPlegada_; }
    void ponerTarjetaPlegada(bool valor);
    bool arrastrandoTarjeta() const { return arrastrandoTarjeta_; }
    void ponerArrastrandoTarjeta(bool valor);
    const std::optional<int>& posicionArrastrada() const { return posicionArrastrada_; }
    void ponerPosicionArrastrada(std::optional<int> numero);
    const std::optional<QUuid>& piezaArrastrada() const { return piezaArrastrada_; }
    void ponerPiezaArrastrada(std::optional<QUuid> id);

    // ---- Plain choices of the screens (+Opciones) ----
    // Which loudspeaker the analysis shows: one letter, or all of them.
    struct CualBocina {
        bool todas = false;
        Bocina::Letra letra = Bocina::Letra::a;
        bool operator==(const CualBocina&) const = default;
    };
    // The template of the next opening placed: a 1.2 × 1.5 m glass window.
    static Abertura aberturaDeFabrica();
    // A fresh template of a kind: new id, the kind's own size, sill and material (+Marco).
    static Abertura aberturaDeTipo(Abertura::Tipo tipo);
    // The next opening becomes a fresh template of the kind, and the opening tool is picked.
    void elegirTipoDeAbertura(Abertura::Tipo tipo);
    bool imanDeCotas() const { return imanDeCotas_; }
    void ponerImanDeCotas(bool valor);
    bool imanARejilla() const { return imanARejilla_; }
    void ponerImanARejilla(bool valor);
    bool imanAMuros() const { return imanAMuros_; }
    void ponerImanAMuros(bool valor);
    bool angulosDe15() const { return angulosDe15_; }
    void ponerAngulosDe15(bool valor);
    Cota::Tipo tipoDeCota() const { return tipoDeCota_; }
    void ponerTipoDeCota(Cota::Tipo valor);
    const QString& materialDeMuro() const { return materialDeMuro_; }
    void ponerMaterialDeMuro(QString valor);
    const Abertura& aberturaNueva() const { return aberturaNueva_; }
    void ponerAberturaNueva(Abertura valor);
    const std::optional<Bocina::Letra>& papelElegido() const { return papelElegido_; }
    void ponerPapelElegido(std::optional<Bocina::Letra> valor);
    const std::optional<Bocina::Rango>& rangoNuevo() const { return rangoNuevo_; }
    void ponerRangoNuevo(std::optional<Bocina::Rango> valor);
    const std::optional<QString>& caraEnCatalogo() const { return caraEnCatalogo_; }
    void ponerCaraEnCatalogo(std::optional<QString> valor);
    const std::optional<int>& posicionEnAnalisis() const { return posicionEnAnalisis_; }
    void ponerPosicionEnAnalisis(std::optional<int> valor);
    const CualBocina& bocinaEnAnalisis() const { return bocinaEnAnalisis_; }
    void ponerBocinaEnAnalisis(CualBocina valor);
    const std::optional<int>& bandaEnAnalisis() const { return bandaEnAnalisis_; }
    void ponerBandaEnAnalisis(std::optional<int> valor);
    const std::optional<double>& modoEnPlano() const { return modoEnPlano_; }
    void ponerModoEnPlano(std::optional<double> valor);
    // The response chart's smoothing, as the denominator of an octave fraction: the card
    // beside the chart reads its peak and dip on the same curve.
    double suavizadoEnAnalisis() const { return suavizadoEnAnalisis_; }
    void ponerSuavizadoEnAnalisis(double valor);
    int camaraDePieza() const { return camaraDePieza_; }
    void ponerCamaraDePieza(int valor);
    bool imanALaReflexion() const { return imanALaReflexion_; }
    void ponerImanALaReflexion(bool valor);
    bool simetrico() const { return simetrico_; }
    void ponerSimetrico(bool valor);
    double huecoEntrePiezas() const { return huecoEntrePiezas_; }
    void ponerHuecoEntrePiezas(double valor);
    const std::optional<QUuid>& piezaElegida() const { return piezaElegida_; }
    void ponerPiezaElegida(std::optional<QUuid> valor);
    const std::set<QUuid>& frenoIgnorado() const { return frenoIgnorado_; }
    void ponerFrenoIgnorado(std::set<QUuid> valor);
    const std::set<QString>& gruposPlegados() const { return gruposPlegados_; }
    void ponerGruposPlegados(std::set<QString> valor);
    const std::set<QString>& gruposDelArbol() const { return gruposDelArbol_; }
    void ponerGruposDelArbol(std::set<QString> valor);
    const std::set<QString>& cajasAbiertas() const { return cajasAbiertas_; }
    void ponerCajasAbiertas(std::set<QString> valor);
    bool generandoPDF() const { return generandoPDF_; }
    void ponerGenerandoPDF(bool valor);

    // ---- Search palette and export (+Buscar) ----
    struct Hallado {
        enum class Grupo { proyecto, catalogo, acciones };
        QString id;
        Grupo grupo = Grupo::proyecto;
        QString icono;
        QString titulo;
        QString tipo;
        std::optional<QString> atajo;
        QString claves;
        std::function<void()> abrir;
    };
    static QString valor(Hallado::Grupo grupo);

    // What the window controller does for some commands. Each is optional: a command
    // whose action is missing does nothing.
    struct Encargos {
        std::function<void()> guardarVersionConNombre;
        std::function<void()> abrirAjustes;
        std::function<void()> proyectoNuevo;
    };
    void ponerEncargos(Encargos encargos);

    bool mostrandoBuscar() const { return mostrandoBuscar_; }
    void ponerMostrandoBuscar(bool valor);
    const QString& textoDeBusqueda() const { return textoDeBusqueda_; }
    void ponerTextoDeBusqueda(const QString& texto);
    int resultadoElegido() const { return resultadoElegido_; }
    void ponerResultadoElegido(int indice);
    bool buscarEnTodos() const { return buscarEnTodos_; }
    void ponerBuscarEnTodos(bool valor);
    void abrirBuscar();
    std::vector<Hallado> resultadosDeBusqueda() const;
    void moverEnBusqueda(int paso);
    void abrirResultado(std::optional<int> indice);
    QString ambitoDeBusqueda() const;
    void exportar();
    const QString& materialDePieza() const { return materialDePieza_; }
    void ponerMaterialDePieza(const QString& clave);
    const std::optional<QUuid>& versionActivaID() const { return versionActivaID_; }
    void ponerVersionActivaID(std::optional<QUuid> id);

    // ---- Status bar (+Lecturas) ----
    using Lectura = ::Lectura;
    // The readings of the active project for the current view, derived on every read.
    std::vector<Lectura> lecturas() const;
    // The level a sweep is expected to reach over the background, in dB.
    double nivelEsperadoDelBarrido() const;
    // The outputs view's row: the quotation, its total and the report.
    std::vector<Lectura> filaDeSalidas() const;

    // ---- View, selection, canvas and dialogs (+Vista) ----
    Vista vista() const { return vista_; }
    void ponerVista(Vista vista);
    const Seleccion& seleccion() const { return seleccion_; }
    void ponerSeleccion(const Seleccion& seleccion);
    bool justoSolto() const { return justoSolto_; }
    void ponerJustoSolto(bool valor);
    const std::optional<Punto>& cursor() const { return cursor_; }
    void ponerCursor(const std::optional<Punto>& cursor);
    const std::optional<Punto>& ultimoCursor() const { return ultimoCursor_; }
    double zoomDelPlano() const { return zoomDelPlano_; }
    QSizeF desplazamientoDelPlano() const { return desplazamientoDelPlano_; }
    void acercar(double factor, const std::optional<QPointF>& en, QSizeF lienzo);
    void encuadrar();
    // The plan's pan, written by its pan gestures; a non-finite offset is refused.
    void ponerDesplazamientoDelPlano(QSizeF desplazamiento);
    // Whether a plan object's card is docked against the canvas's right edge, having no
    // free side beside its object: the plans then fit the room in the part it leaves.
    // Written by the card's placer; the plan's view state, never stored.
    bool tarjetaDeObjetoAcoplada() const { return tarjetaDeObjetoAcoplada_; }
    void ponerTarjetaDeObjetoAcoplada(bool valor);
    bool verLosDosRecintos() const { return verLosDosRecintos_; }
    void ponerVerLosDosRecintos(bool valor);
    const std::set<Capa>& capasVisibles() const { return capasVisibles_; }
    void ponerCapasVisibles(std::set<Capa> capas);
    const std::set<Capa>& capasBloqueadas() const { return capasBloqueadas_; }
    ContenidoDelLienzo contenidoDelLienzo() const;

    // The tool of the current view (`elegir` when the view has none stored).
    Herramienta herramienta() const;
    void ponerHerramienta(Herramienta herramienta);
    const std::map<Vista::Caso, Herramienta>& herramientaPorVista() const { return herramientaPorVista_; }
    const std::optional<Herramienta>& variantesAbiertas() const { return variantesAbiertas_; }
    void ponerVariantesAbiertas(std::optional<Herramienta> herramienta);

    // Work in progress on the plan that view and tab changes drop.
    const std::optional<std::vector<Punto>>& trazo() const { return trazo_; }
    void ponerTrazo(std::optional<std::vector<Punto>> trazo);
    const std::optional<std::vector<Cota::Ancla>>& cotaEnCurso() const { return cotaEnCurso_; }
    void ponerCotaEnCurso(std::optional<std::vector<Cota::Ancla>> cota);
    const std::vector<Medicion::PasoDeDeshacer>& pilaDeDeshacer() const { return pilas_.deshacer; }
    const std::vector<Medicion::PasoDeDeshacer>& pilaDeRehacer() const { return pilas_.rehacer; }
    const std::optional<Tarjeta::Tipo>& tarjetaCerrada() const { return tarjetaCerrada_; }
    void ponerTarjetaCerrada(std::optional<Tarjeta::Tipo> tipo);

    // Dialogs and confirmations; Esc closes them in a fixed order.
    bool mostrandoDatos() const { return mostrandoDatos_; }
    void ponerMostrandoDatos(bool valor);
    bool mostrandoExportar() const { return mostrandoExportar_; }
    void ponerMostrandoExportar(bool valor);
    bool mostrandoVerificacion() const { return mostrandoVerificacion_; }
    void ponerMostrandoVerificacion(bool valor);
    bool mostrandoCatalogo() const { return mostrandoCatalogo_; }
    void ponerMostrandoCatalogo(bool valor);
    bool mostrandoGuia() const { return mostrandoGuia_; }
    void ponerMostrandoGuia(bool valor);
    bool pidiendoNuevaForma() const { return pidiendoNuevaForma_; }
    void ponerPidiendoNuevaForma(bool valor);
    bool pidiendoBorrarRecinto() const { return pidiendoBorrarRecinto_; }
    void ponerPidiendoBorrarRecinto(bool valor);
    bool pidiendoOtraVersion() const { return pidiendoOtraVersion_; }
    void ponerPidiendoOtraVersion(bool valor);
    const std::optional<QUuid>& pidiendoBorrarVersion() const { return pidiendoBorrarVersion_; }
    void ponerPidiendoBorrarVersion(std::optional<QUuid> version);
    bool mostrandoRuido() const { return mostrandoRuido_; }
    void ponerMostrandoRuido(bool valor);
    bool mostrandoHallazgos() const { return mostrandoHallazgos_; }
    void ponerMostrandoHallazgos(bool valor);
    const OpcionesDelInforme& opcionesDelInforme() const { return opcionesDelInforme_; }
    void ponerOpcionesDelInforme(const OpcionesDelInforme& opciones);

    // The window's dialogs (+Modal), in the one order that decides which is on top, which
    // is shown and which Esc closes first.
    enum class Modal { buscar, forma, borrar, version, borrarVersion, cara, guia, ruido, catalogo, exportar, verificacion, datos };
    static QString valor(Modal modal);
    // The dialog on top; a material chooser whose face is not in the active room counts
    // as none.
    std::optional<Modal> modalEncima() const;
    // The face the material chooser is open on, when that face exists.
    std::optional<Cara> caraDelCatalogo() const;
    // Closes the dialog on top; false when none is open.
    bool cerrarModalAbierto();

    const std::optional<MidiendoPro>& midiendoPro() const { return midiendoPro_; }
    void ponerMidiendoPro(std::optional<MidiendoPro> valor);

    // The step of the active job the user is on.
    const std::optional<Paso::Clave>& pasoActual() const { return pasoActual_; }
    void ponerPasoActual(std::optional<Paso::Clave> paso);
    const std::optional<PestanaDeAnalisis>& pestanaDeAnalisis() const { return pestanaDeAnalisis_; }
    void ponerPestanaDeAnalisis(std::optional<PestanaDeAnalisis> pestana);
    PestanaDeDiseno pestanaDeDiseno() const { return pestanaDeDiseno_; }
    void ponerPestanaDeDiseno(PestanaDeDiseno pestana);
    // The sweep set opened in analysis; none: the current one.
    const std::optional<QUuid>& barridoAbierto() const { return barridoAbierto_; }
    void ponerBarridoAbierto(std::optional<QUuid> barrido);

    // ---- Job steps (+Pasos) ----
    struct PasoConEstado {
        Paso paso;
        EstadoDePaso estado;
    };
    // The active project's steps in its job's order, each with its state now.
    std::vector<PasoConEstado> pasos() const;
    void irAlPaso(const Paso& paso);
    // The first step of the job that opens that view, or the view itself.
    void irAlPaso(Vista vista);

    // ---- Step help (+Ayuda) ----
    struct AccionDePaso {
        enum class Que { irA, medirEn, cotizar, dibujar, planear, aceptarPlan, sacarHallazgos, proponerTratamiento, verRuido };
        QString titulo;
        Que que = Que::dibujar;
        Vista::Caso vista = Vista::recinto;  // irA
        qint64 posicion = 0;                 // medirEn
        QUuid version;                       // cotizar
        bool primaria = false;
        bool operator==(const AccionDePaso&) const = default;
    };
    struct Ayuda {
        std::optional<QString> porque;
        std::optional<AccionDePaso> accion;
    };
    // What stands in the way of a step that is not done, and the action that moves it.
    Ayuda ayudaDelPaso(Vista vista, const EstadoDePaso& estado) const;
    // The octave bands (0 = 63 Hz) where the sweep does not clear the noise by the margin.
    std::vector<int> bandasSinMargen(const RuidoDeFondo& ruido) const;
    // Goes where an action leads and runs its command.
    void hacer(const AccionDePaso& accion);

    // ---- Navigation history (+Lugares) ----
    LugarDelEstudio lugarActual() const;
    const std::vector<LugarDelEstudio>& lugaresAtras() const { return lugaresAtras_; }
    const std::vector<LugarDelEstudio>& lugaresAdelante() const { return lugaresAdelante_; }
    // The window reports the place it has just left each time `lugarActual` changes.
    void anotarLugar(const LugarDelEstudio& anterior);
    void irAtras();
    void irAdelante();
    QString descripcion(const std::optional<LugarDelEstudio>& lugar) const;

    // ---- Panels and per-view memory (+Paneles) ----
    // The panels shown as tabs, in order (every panel but the inspector).
    static const std::vector<Panel>& pestanas();
    std::optional<Panel> pestanaDerecha() const;
    const std::optional<Panel>& panelIzquierdo() const { return panelIzquierdo_; }
    void ponerPanelIzquierdo(std::optional<Panel> panel);
    const std::vector<Panel>& panelesDerechos() const { return panelesDerechos_; }
    void ponerPanelesDerechos(std::vector<Panel> paneles);
    const std::set<Panel::Caso>& panelesSueltos() const { return panelesSueltos_; }
    const std::set<Panel::Caso>& panelesPlegados() const { return panelesPlegados_; }
    // Where a panel is: in the right column, in the left slot, or neither.
    enum class DondeEsta { aqui, otraOrilla, cerrado };
    // The tab panels the active project's job offers, and those of them not floating.
    std::vector<Panel> pestanasDelTrabajo() const;
    std::vector<Panel> pestanasEnColumna() const;
    void tocar(Panel panel);
    void cerrar(Panel panel);
    void plegar(Panel panel);
    void soltarPanel(Panel panel);
    void regresarPanel(Panel panel);
    // A floating panel's window closes: the panel is neither floating nor docked (+Marco).
    void cerrarSuelto(Panel panel);
    DondeEsta donde(Panel panel) const;
    bool panelVisible(Panel panel) const;
    void mostrarPanel(Panel panel, bool mostrar);
    bool cajaAbierta() const;
    void ponerCajaAbierta(bool abierta);
    void ponerDistribucion(Distribucion distribucion);
    const std::map<Vista::Caso, Distribucion>& distribucionPorVista() const { return distribucionPorVista_; }
    const std::map<Vista::Caso, bool>& cajaAbiertaPorVista() const { return cajaAbiertaPorVista_; }
    void acomodarPaneles();
    // Every floating panel, the card and the mixer come back into the window.
    void regresarTodoALaVentana();
    bool pasosPlegados() const { return pasosPlegados_; }
    void ponerPasosPlegados(bool valor);
    void elegirPestana(Panel panel);
    // A panel dropped on a divider of a column; the position does not matter.
    void poner(Panel panel, int posicion);

    // ---- Notices (+Avisos) ----
    const std::vector<Aviso>& avisos() const { return avisos_; }
    void avisar(const Aviso& aviso, bool seVaSolo);
    void cerrarAviso(const QUuid& id);
    // The notice that closes a measured position: its valid bands and the first rejected.
    void avisarPosicionTerminada(qint64 posicion);
    // The notice that the microphone stopped answering in the middle of a sweep.
    void avisarDesconexion();
    // Runs a notice's button: the notice closes first, then its action id decides.
    void accionDeAviso(const Aviso& aviso, const Aviso::Accion& accion);

    // Proposals, quotation and report export
    // ---- Treatment proposals (+Propuestas) ----
    // The proposal being edited: the one of `versionActivaID`, else the last one.
    std::optional<Version> versionActiva() const;
    // Creates "v1 · primera" when the project has no proposal (the caller records and saves).
    void asegurarVersion();
    // At most 8 proposals; a ninth is refused silently.
    void otraVersion(const QString& nombre, bool copiar);
    void renombrarVersion(const QUuid& id, const QString& etiqueta);
    // Why a proposal may not be deleted; none when it may.
    std::optional<QString> porQueNoSeBorra(const QUuid& id) const;
    void borrarVersion(const QUuid& id);
    void borrarVersiones(const QSet<QUuid>& ids);
    // Later proposals whose pieces equal an earlier one's, quoted ones left out.
    QSet<QUuid> copiasIdenticas() const;
    qint64 siguienteNumeroDeVersion() const;
    // Quotes the proposal, keeping what it promises for the room as it is (Proyecto::promesa).
    void cotizar(const QUuid& id);
    // Three example proposals for a simulated or sample project; they replace any others.
    void sembrarVersiones();
    // The piece where it fits on its wall among `entre`; unchanged off the walls, none
    // when it fits nowhere.
    std::optional<Pieza> acomodarEnSuMuro(const Pieza& pieza, const std::vector<Pieza>& entre) const;

    // ---- Quotation of a proposal (+Cotizacion) ----
    std::optional<Version> versionACotizar() const;
    // The stored quotation of the proposal to quote, else a new one that is not stored.
    std::optional<Cotizacion> cotizacion() const;
    static double tipoAproximado(const QString& de, const QString& a);
    // Applies an edit to the quotation shown and stores it; a new one consumes its folio.
    void cambiarCotizacion(const std::function<void(Cotizacion&)>& edicion);
    void cambiarMonedaDeCotizacion(const QString& moneda);
    void cambiarTipoDeCambio(double tipo);
    bool cotizacionDesfasada() const;
    void rehacerCotizacion();
    void marcarEnviada();
    // The edits of the outputs inspector and of the window controller's dialogs. Inputs
    // that are not finite numbers change nothing.
    // Margin in percent: lines not edited by hand, installation aside, follow it.
    void cambiarMargenDeCotizacion(double porcentaje);
    void cambiarPorEtapas(bool porEtapas);
    void cambiarAnticipo(double porcentaje);
    // 1 to 365 whole days.
    void cambiarVigencia(double dias);
    // The check box of an exclusion, showing `excluida`, was clicked.
    void alternarExclusion(const QString& texto, bool excluida);
    void agregarExclusion(const QString& texto);
    // A line of the user's own; an empty unit is a piece.
    void agregarPartida(const QString& concepto, double cantidad, const QString& unidad, double unitario);

    // ---- Report export (+Entrega) ----
    // Draws the report of a project as PDF bytes; throws std::exception or answers no
    // bytes when it cannot. The application wires the report pages in.
    using Renderizador = std::function<QByteArray(const Proyecto&)>;
    void ponerRenderizador(Renderizador renderizador);
    // Shows a written report with the system's viewer.
    void ponerAlAbrirInforme(std::function<void(const QString&)> accion);
    QStringList paginasDelInforme() const;
    // The file name the save panel suggests: name · folio (or informe) .pdf.
    QString nombreDelInforme() const;
    // Exports the active project to `ruta` (chosen by the save panel) after a short wait.
    void guardarInforme(const QString& ruta);
    // The report drawn off the GUI thread: the preparer runs on this thread when the user
    // confirms, and takes there everything the pages read (options and page list too);
    // the drawing it returns runs on a worker and reports each page drawn. When set, it
    // is used instead of the renderer.
    using Avance = std::function<void(int hechas, int total)>;
    using DibujoDelInforme = std::function<QByteArray(const Avance& avance)>;
    using Preparador = std::function<DibujoDelInforme(const Proyecto&)>;
    void ponerPreparador(Preparador preparador);
    // Pages drawn and pages in all of the report being written; {0, 0} when none is.
    std::pair<int, int> avanceDelPDF() const { return avanceDelPDF_; }

signals:
    void abiertosCambio();
    void activoIDCambio();
    void recienNacidosCambio();
    void alQuedarseSinProyectosCambio();
    void ultimoErrorCambio();
    void guardadoPendienteCambio();
    void vistaCambio();
    void seleccionCambio();
    void justoSoltoCambio();
    void cursorCambio();
    void ultimoCursorCambio();
    void zoomDelPlanoCambio();
    void desplazamientoDelPlanoCambio();
    void tarjetaDeObjetoAcopladaCambio();
    void verLosDosRecintosCambio();
    void capasVisiblesCambio();
    void herramientaPorVistaCambio();
    void variantesAbiertasCambio();
    void trazoCambio();
    void cotaEnCursoCambio();
    void pilasCambio();
    void tarjetaCerradaCambio();
    void dialogosCambio();
    void mostrandoRuidoCambio();
    void mostrandoHallazgosCambio();
    void opcionesDelInformeCambio();
    void midiendoProCambio();
    void panelIzquierdoCambio();
    void panelesDerechosCambio();
    void panelesSueltosCambio();
    void panelesPlegadosCambio();
    void pasosPlegadosCambio();
    void distribucionPorVistaCambio();
    void cajaAbiertaPorVistaCambio();
    void avisosCambio();
    // The size of a package was measured again.
    void pesoDelArchivoCambio();
    void pestanaDeAnalisisCambio();
    void pasoActualCambio();
    void pestanaDeDisenoCambio();
    void barridoAbiertoCambio();
    void lugaresCambio();
    void mezcladoraPorVistaCambio();
    void entradasConectadasCambio();
    void falloDelMicrofonoCambio();
    void busquedaCambio();
    void tarjetaCambio();
    void opcionesDeDibujoCambio();
    void opcionesDeAnalisisCambio();
    void opcionesDeDisenoCambio();
    void gruposCambio();
    void generandoPDFCambio();
    void avanceDelPDFCambio();
    void materialDePiezaCambio();
    void versionActivaIDCambio();

private:
    // Stores the value; signals and answers true only when it differs.
    template <class T>
    bool asignar(T& campo, T valor, void (EstudioFacade::*senal)())
    {
        const bool cambia = !(campo == valor);
        campo = std::move(valor);
        if (cambia)
            emit(this->*senal)();
        return cambia;
    }

    Abierto* tabDe(const QUuid& id);
    const Abierto* tabDe(const QUuid& id) const;
    // The edit pattern: changes a copy of the active project, marks it dirty, writes it
    // back and schedules the save. Answers false (and does nothing) without a project.
    bool editar(const std::function<void(Proyecto&)>& cambio);
    void alCambiarActivo(const std::optional<QUuid>& previo);
    void alCambiarVista(Vista previa);
    void alCambiarSeleccion();
    void ir(const LugarDelEstudio& lugar);
    std::vector<Hallado> delProyecto() const;
    std::optional<Tarjeta> tarjetaQueToca(const Proyecto& p) const;
    // Whether a sweep set is there to analyse (`barridoEnAnalisis`).
    bool hayBarridoEnAnalisis() const;
    std::vector<Hallado> delCatalogo() const;
    std::vector<Hallado> acciones() const;
    void quitarAvisosConAccion(const QString& id);
    void leerDistribuciones();
    void recordar() const;
    void quitarInspectorDeLaColumna();
    // Drops the material chooser once its face is gone (the room or the tab changed).
    void olvidarCaraPerdida();
    void sacarDePlegados(Panel panel);
    void medirPaquete(const QString& paquete);
    // Once the package is read, the document's text is written without saving, so that
    // the first save after an edit only writes what changed.
    void recordarTextoDe(const QUuid& id, std::shared_ptr<const Proyecto> proyecto);
    // A save's disk part, done: the tab is reported saved, or changed and unsaved again.
    struct GuardadoEnDisco;
    void tomarGuardado(GuardadoEnDisco hecho, bool& fallo);
    void avisarGuardado(bool avisando, bool fallo);

    Tiempos tiempos_;
    Tomador* tomador_ = nullptr;
    QTimer* temporizadorDeGuardado_ = nullptr;

    std::vector<Abierto> abiertos_;
    std::optional<QUuid> activoID_;
    QSet<QUuid> recienNacidos_;
    std::function<void()> alQuedarseSinProyectos_ = [] {};
    std::optional<QString> ultimoError_;
    // Tabs whose close was refused because their save failed; a second close discards.
    QSet<QUuid> cierreRehusado_;

    Vista vista_ = Vista::recinto;
    std::map<Vista::Caso, Herramienta> herramientaPorVista_;
    std::map<Vista::Caso, Distribucion> distribucionPorVista_;
    std::map<Vista::Caso, bool> cajaAbiertaPorVista_;
    std::map<Vista::Caso, EstadoDeMezcladora> mezcladoraPorVista_;
    std::optional<Herramienta> variantesAbiertas_;
    Seleccion seleccion_;
    bool justoSolto_ = false;
    std::optional<Punto> cursor_;
    std::optional<Punto> ultimoCursor_;
    double zoomDelPlano_ = 1.0;
    QSizeF desplazamientoDelPlano_{0, 0};
    bool tarjetaDeObjetoAcoplada_ = false;
    bool verLosDosRecintos_ = true;
    std::set<Capa> capasVisibles_;
    std::set<Capa> capasBloqueadas_{Capa::rejilla};
    std::optional<std::vector<Punto>> trazo_;
    std::optional<std::vector<Cota::Ancla>> cotaEnCurso_;
    Medicion::PilasDeDeshacer pilas_;
    // The card kind the user closed.
    std::optional<Tarjeta::Tipo> tarjetaCerrada_;

    bool mostrandoDatos_ = false;
    bool mostrandoExportar_ = false;
    bool mostrandoVerificacion_ = false;
    bool mostrandoCatalogo_ = false;
    bool mostrandoGuia_ = false;
    bool pidiendoNuevaForma_ = false;
    bool pidiendoBorrarRecinto_ = false;
    bool pidiendoOtraVersion_ = false;
    std::optional<QUuid> pidiendoBorrarVersion_;
    bool mostrandoRuido_ = false;
    bool mostrandoHallazgos_ = false;
    OpcionesDelInforme opcionesDelInforme_;
    std::optional<MidiendoPro> midiendoPro_;
    std::optional<PestanaDeAnalisis> pestanaDeAnalisis_;
    std::optional<Paso::Clave> pasoActual_;
    PestanaDeDiseno pestanaDeDiseno_ = PestanaDeDiseno::plano;
    std::optional<QUuid> barridoAbierto_;

    std::vector<LugarDelEstudio> lugaresAtras_;
    std::vector<LugarDelEstudio> lugaresAdelante_;
    // Not observed: bookkeeping of a move through the history.
    bool navegandoPorLugares_ = false;
    std::optional<LugarDelEstudio> llegadaDeNavegacion_;

    std::optional<Panel> panelIzquierdo_;
    std::vector<Panel> panelesDerechos_{Panel::proyecto};
    std::set<Panel::Caso> panelesSueltos_;
    std::set<Panel::Caso> panelesPlegados_;
    bool pasosPlegados_ = false;

    std::vector<Aviso> avisos_;

    bool imanDeCotas_{true};
    bool imanARejilla_{true};
    bool imanAMuros_{true};
    bool angulosDe15_{false};
    Cota::Tipo tipoDeCota_{Cota::Tipo::lineal};
    QString materialDeMuro_{QStringLiteral("tablaroca-13")};
    Abertura aberturaNueva_{aberturaDeFabrica()};
    std::optional<Bocina::Letra> papelElegido_;
    std::optional<Bocina::Rango> rangoNuevo_;
    std::optional<QString> caraEnCatalogo_;
    std::optional<int> posicionEnAnalisis_;
    CualBocina bocinaEnAnalisis_;
    std::optional<int> bandaEnAnalisis_{4};
    std::optional<double> modoEnPlano_;
    double suavizadoEnAnalisis_{3};
    int camaraDePieza_{50};
    bool imanALaReflexion_{true};
    bool simetrico_{false};
    double huecoEntrePiezas_{0.05};
    std::optional<QUuid> piezaElegida_;
    std::set<QUuid> frenoIgnorado_;
    std::set<QString> gruposPlegados_;
    std::set<QString> gruposDelArbol_;
    std::set<QString> cajasAbiertas_{{QStringLiteral("capas")}};
    bool generandoPDF_{false};

    std::map<QString, int> pestanasDeTarjeta_;
    bool tarjetaSuelta_ = false;
    bool tarjetaPlegada_ = false;
    bool arrastrandoTarjeta_ = false;
    std::optional<int> posicionArrastrada_;
    std::optional<QUuid> piezaArrastrada_;

    bool mostrandoBuscar_ = false;
    QString textoDeBusqueda_;
    int resultadoElegido_ = 0;
    bool buscarEnTodos_ = false;
    QString materialDePieza_ = QStringLiteral("panel-100");
    std::optional<QUuid> versionActivaID_;
    Encargos encargos_;

    std::vector<Dispositivo> entradasConectadas_;
    std::optional<QString> falloDelMicrofono_;

    // Not observed: filling them tells no screen.
    std::optional<std::pair<QString, QByteArray>> cacheDeFondo_;
    std::map<QString, std::optional<qint64>> pesoDePaquetes_;  // absent while being measured

    // Proposals, quotation and report export
    // Applies an edit to the active proposal; with a title it is recorded in the history.
    void cambiarVersion(const std::optional<QString>& titulo, const std::function<void(Version&)>& cambio);
    bool esCotizada(const Proyecto& p, const QUuid& id) const;
    // Keeps in `p` the promise of proposal `id` made now, in place of the one kept before,
    // unless the works were installed to that proposal's promise: it then stands.
    void prometer(Proyecto& p, const QUuid& id) const;
    QString folioNuevo() const;
    void escribirInforme(const Proyecto& proyecto, const QString& ruta);
    Renderizador renderizador_;
    std::function<void(const QString&)> alAbrirInforme_;
    Preparador preparador_;
    std::pair<int, int> avanceDelPDF_{0, 0};
    void terminarInforme(const Proyecto& proyecto, const QString& ruta, const QByteArray& datos);

    // Measuring (takes, background noise)
public:
    // The take screen; none when no take screen is shown.
    const std::optional<PantallaDeToma>& pantallaDeToma() const { return pantallaDeToma_; }
    void ponerPantallaDeToma(std::optional<PantallaDeToma> pantalla);
    // The run under way; a stopped run loses it at once, though its turn may still be
    // winding down (and then no other run starts).
    const std::optional<QUuid>& tomaEnCurso() const { return tomaEnCurso_; }
    // Whether the handle of a run is held: from its start until it ends or is stopped.
    bool tareaDeToma() const { return static_cast<bool>(tareaDeToma_); }
    const std::optional<qint64>& posicionPedida() const { return posicionPedida_; }
    void ponerPosicionPedida(std::optional<qint64> posicion);
    bool midiendoAlgo() const;
    // The analysis of the last loudspeaker's turn, before masking.
    const std::vector<Decaimiento::Banda>& ultimaToma() const { return ultimaToma_; }
    // The checklist the take window shows before the first measurement: microphone,
    // calibration, output, output volume and background noise, built from the engine's
    // devices, the settings and the active project. It is built afresh when that screen
    // comes up and again, while it shows, whenever one of them changes.
    const std::vector<Revision>& revisiones() const { return revisiones_; }
    // Reads the devices, the settings and the project again (the take window calls it
    // when it shows, since a device's volume changes unannounced).
    void revisar();
    // The live sweep curve of the play in progress: [frequency in Hz, input level in dB].
    const std::vector<std::pair<double, double>>& curvaEnVivo() const { return curvaEnVivo_; }

    void medirEn(qint64 posicion);
    void repetir(qint64 posicion);
    void seguirConLaToma();
    // Opens the microphone while the measurement view or a take screen is up; a failure
    // goes into `falloDelMicrofono`.
    void asegurarEscucha();
    // Closes the engine when nothing needs it: no run held, no take screen, not in the
    // measurement view.
    void soltarMicrofono();
    // Plays every sounding loudspeaker at the position in turn and stores the takes into
    // the project (and package) the run started on, whatever tab is active by then.
    void empezarToma(qint64 posicion);
    // Stops the run; its screen goes back to the field when its turn has ended. A
    // recording already in is still analysed and stored.
    void cancelarToma();
    // Seconds of recording after the excitation.
    double colaDeLaToma() const;
    // The tail for a project's room; 2 s without a project.
    static double colaDeLaToma(const Proyecto* proyecto);
    // The 1-based output channel of a loudspeaker.
    static int canalDeSalida(Bocina::Letra letra, const std::optional<Bocina>& bocina);
    // The desktop notification that every position of the plan is measured.
    void avisarQueTermino();
    // A desktop notification, through the hook handed in or the session's service: what
    // must be said when no window of the program can say it (the program is ending).
    void avisarAlEscritorio(const QString& titulo, const QString& cuerpo);
    // What plays one loudspeaker's turn: the engine's, unless another was handed in.
    // Other measurements may play their turns through it too.
    Medicion::Turnos& turnos();
    void ponerTurnos(std::unique_ptr<Medicion::Turnos> turnos);
    // How the end of a position reaches the desktop: the chime and the notification.
    struct AlEscritorio {
        std::function<void()> sonar;
        std::function<void(const QString& titulo, const QString& cuerpo)> notificar;
    };
    void ponerEscritorio(AlEscritorio escritorio);

    // Records the room's background noise for the set time, rates it and stores it into
    // the project the measurement started on.
    void empezarRuido(RuidoDeFondo::Condicion condicion);
    // Stops the background-noise measurement; nothing is stored.
    void pararRuido();
    bool tareaDeRuido() const { return static_cast<bool>(ruido_); }
    const std::optional<QDateTime>& inicioDeLaMedicion() const { return inicioDeLaMedicion_; }
    // Live octave-band levels while the noise is recorded; none otherwise.
    const std::optional<std::vector<double>>& ruidoEnVivo() const { return ruidoEnVivo_; }
    // The eight calibrated octave-band levels of a recording, in dB.
    static std::vector<double> nivelesDeRuido(const std::vector<float>& muestras, double fs);
    // What records the background noise: the engine's, unless another was handed in.
    void ponerEscuchaDeRuido(std::unique_ptr<Medicion::Escucha> escucha);

    // What the take screens show, set directly by the developer harness's simulated
    // screens (no measurement runs).
    void ponerUltimaToma(std::vector<Decaimiento::Banda> bandas);
    void mostrarCurvaEnVivo(std::vector<std::pair<double, double>> curva) { ponerCurvaEnVivo(std::move(curva)); }
    void mostrarRuidoEnVivo(std::optional<std::vector<double>> niveles) { ponerRuidoEnVivo(std::move(niveles)); }

    // ---- Sweep sets and the measurement plan (+Plan) ----
    // The last sweep set while it is being measured.
    std::optional<Barrido> barridoEnCurso() const;
    std::optional<qint64> siguientePosicion() const;
    // Where the run goes on after the takes at a position, or after the last take: a
    // position whose takes were all rejected comes round again after the others.
    std::optional<qint64> siguienteTras(qint64 posicion) const;
    std::optional<qint64> porMedir() const;
    // The last noise measurement still holds for this run: the checks go straight on
    // to the takes instead of measuring it again. Moving, adding or removing a plan
    // position after it was measured here is another run: the noise is measured again.
    bool ruidoVigente() const;
    // Closes the run, releases the microphone and goes on to the analysis (or, after an
    // installation, to the verification).
    void cerrarBarrido();
    // Makes a sweep set the only current one (none for an unknown id) and saves; a closed
    // run stays closed.
    void dejarVigente(const QUuid& barrido);
    Acustica::ReglasDePosicion reglasDePosicion() const;
    void proponerPosiciones();
    void cambiarNivel(NivelISO nivel);
    // The microphone height and the minimum distance of the positions to the walls, as
    // typed in the option bar; a value that is not a positive length changes nothing.
    void ponerAlturaDelPlan(double metros);
    void ponerRadioMinimo(double metros);
    void aceptarPlan();
    // A position's drag: moved live, then dropped in one undo step with its history entry.
    void moverPosicion(qint64 numero, const Punto& a);
    void soltarPosicion();
    void devolverPosicion(qint64 numero);
    // The microphone height of one position: one undo step with its history entry.
    void cambiarAltura(qint64 numero, double z);
    std::vector<Acustica::Falta> faltas(qint64 numero) const;
    QString lugar(const Posicion& posicion) const;
    // Every sounding loudspeaker has a take at the position in the set in view.
    bool medida(qint64 posicion) const;
    EstadoDePosicion estado(qint64 posicion) const;
    std::optional<qint64> posicionAnterior() const;
    // Shows the set in view in the analysis, on that position.
    void verEnAnalisis(qint64 posicion);
    // The smallest margin of the sweep over the last background noise, in dB.
    std::optional<double> margenSobreElRuido() const;

    // ---- Job steps, current step (+Pasos) ----
    bool esActual(const Paso& paso) const;

signals:
    void pantallaDeTomaCambio();
    void revisionesCambio();
    void tomaEnCursoCambio();
    void posicionPedidaCambio();
    void ultimaTomaCambio();
    void curvaEnVivoCambio();
    void ruidoEnVivoCambio();

private:
    struct Tarea;
    void abrirMicrofonoParaLaToma();
    void siguienteTurno(const std::shared_ptr<Tarea>& tarea);
    void alAvanzarTurno(const std::shared_ptr<Tarea>& tarea, double avance);
    void alTerminarTurno(const std::shared_ptr<Tarea>& tarea, Medicion::ResultadoDeToma resultado);
    void terminarPosicion(const std::shared_ptr<Tarea>& tarea);
    // The finish chime through the injected desktop, or the bundled sound.
    void sonarCampana();
    // The buttons of the take notices: "repetir:n", "terminar", "reintentar".
    void accionDeLaToma(const QStringList& partes);
    void terminarTarea(const std::shared_ptr<Tarea>& tarea);
    bool guardarToma(const Tarea& tarea, const Toma& toma);
    void ponerCurvaEnVivo(std::vector<std::pair<double, double>> curva);
    struct MedicionDeRuido;
    void alLatirRuido(const std::shared_ptr<MedicionDeRuido>& medicion);
    void alTerminarRuido(const std::shared_ptr<MedicionDeRuido>& medicion, const Tomador::Resultado& resultado);
    void guardarRuido(const std::shared_ptr<MedicionDeRuido>& medicion, std::vector<double> dB);
    void ponerRuidoEnVivo(std::optional<std::vector<double>> niveles);
    Medicion::Escucha& escucha();

    std::optional<PantallaDeToma> pantallaDeToma_;
    std::vector<Revision> revisiones_;
    void revisarSiSeMuestra();
    std::optional<QUuid> tomaEnCurso_;
    std::optional<qint64> posicionPedida_;
    std::vector<Decaimiento::Banda> ultimaToma_;
    std::vector<std::pair<double, double>> curvaEnVivo_;
    // The handle the model holds (cleared by a stop), and the run whose turn is still
    // under way (kept until that turn really ended).
    std::shared_ptr<Tarea> tareaDeToma_;
    std::shared_ptr<Tarea> tarea_;
    std::unique_ptr<Medicion::Turnos> turnos_;
    AlEscritorio escritorio_;
    std::shared_ptr<MedicionDeRuido> ruido_;
    // The plan positions when the last noise of this session was stored, told by that
    // noise's date (a noise of an earlier session has none: its date alone decides).
    struct PlanDelRuido {
        QDateTime fecha;
        std::vector<Posicion> posiciones;
    };
    std::optional<PlanDelRuido> planDelRuido_;
    std::unique_ptr<Medicion::Escucha> escucha_;
    std::optional<std::vector<double>> ruidoEnVivo_;
    std::optional<QDateTime> inicioDeLaMedicion_;

    // ---- Analysis of the measurement (+Analisis, +Hallazgos, +Claridad) ----
public:
    // The measured result of a sweep set: per band the mean T20 of its valid takes.
    using Resultado = Tratamiento::Resultado;
    using CurvaDeRespuesta = Resultados::CurvaDeRespuesta;
    using PicoConModo = Resultados::PicoConModo;
    using Cresta = Resultados::Cresta;
    using ReflexionesEnAnalisis = Resultados::ReflexionesEnAnalisis;
    using StiDePosicion = Resultados::StiDePosicion;

    static QString valor(PestanaDeAnalisis pestana);
    // Only the eight tab texts ("Decaimiento" … "Comparar") name a tab.
    static std::optional<PestanaDeAnalisis> pestanaDeAnalisisDe(const QString& texto);

    // The opened sweep set when it still exists, else the last current one.
    std::optional<Barrido> barridoEnAnalisis() const;
    // The set measured just before it; for the oldest, the one after it.
    std::optional<Barrido> barridoAnterior() const;
    // Opens a sweep set in the analysis view; nothing is saved.
    void abrirMedicion(const QUuid& barrido);
    std::vector<CualBocina> opcionesDeBocina() const;
    // The one letter an analysis uses, also while the filter shows every loudspeaker.
    Bocina::Letra letraEnAnalisis() const;
    std::vector<Toma> tomasEnAnalisis() const;
    std::vector<Toma> tomasDeUnaBocina() const;
    std::optional<Resultado> resultado(const std::optional<Barrido>& barrido) const;
    std::optional<Resultado> medido() const;
    // Mean of the measured 500 Hz and 1 kHz bands.
    std::optional<double> tMedido() const;
    // From the measured mid time, else the bare room's prediction; 0 without a volume.
    double schroederMedido() const;

    // A take's impulse response at 48 kHz: cached, else read from the package once.
    // Reading it never signals; null when it cannot be had.
    Resultados::Respuesta ir(const Toma& toma) const;
    // The responses of the takes that have one, trimmed to the direct sound.
    std::vector<std::vector<float>> irs(const std::vector<Toma>& tomas) const;
    static std::vector<float> alDirecto(const std::vector<float>& ir, double fs);
    // Keeps the response of a take that has no file (a simulated one).
    void ponerIr(const QUuid& toma, std::vector<float> respuesta);
    // The same, shared with whoever else keeps it (the simulator's memo), never copied.
    void ponerIr(const QUuid& toma, Resultados::Respuesta respuesta);
    // Reads and analyses the takes of the sweep set in analysis on a worker, so that the
    // graphs find them ready; the caches fill silently.
    void adelantarAnalisis();
    // The store `ir` reads from, for workers that read takes themselves: one copy of each
    // response, whoever reads it first.
    std::shared_ptr<Resultados::AlmacenDeRespuestas> almacenDeRespuestas() const;

    std::optional<CurvaDeRespuesta> respuestaEnAnalisis(double fraccion) const;
    std::vector<PicoConModo> picosConModo() const;
    // Kept by take: the waterfall of a take is worked out once.
    std::vector<Cresta> cascadaCrestas() const;
    std::optional<ReflexionesEnAnalisis> reflexionesEnAnalisis() const;

    // ---- Findings (+Hallazgos) ----
    void sacarHallazgos();
    int hallazgosGraves() const;
    bool hallazgosViejos() const;
    void proponerTratamiento();

    // What the analysis tab on screen lacks, with the button that goes and gets it.
    struct Falta {
        QString texto;
        QString boton;
        // Does nothing once the study model is gone.
        std::function<void()> hacer;
    };
    std::optional<Falta> faltaEnAnalisis() const;
    // What moved on the plan since that set was measured, as ready sentences.
    QStringList desfase(const Barrido& barrido) const;

    // ---- Clarity and intelligibility (+Claridad) ----
    // The figures of one take, measured or estimated; computed once per take.
    std::optional<ClaridadDeToma> claridad(const Toma& toma) const;
    const std::optional<Claridad::Parametro>& parametroDeClaridad() const { return parametroDeClaridad_; }
    void ponerParametroDeClaridad(std::optional<Claridad::Parametro> parametro);
    Claridad::Parametro parametroEnClaridad() const;
    std::optional<std::pair<double, double>> rangoDeClaridad(Claridad::Parametro parametro) const;
    std::vector<Claridad::PorBanda> claridadDelBarrido() const;
    std::optional<double> claridadMedia(Claridad::Parametro parametro) const;
    bool claridadEsTeorica() const;
    std::vector<StiDePosicion> stiPorPosicion() const;
    // The mixer's content on the clarity and STI tabs; none elsewhere.
    std::optional<Mezcla> mezclaDeClaridad() const;

signals:
    void parametroDeClaridadCambio();

private:
    struct CachesDeAnalisis;
    CachesDeAnalisis& caches() const;
    Tratamiento::CualBocina filtroEnAnalisis() const;
    std::optional<QString> paqueteActivo() const;
    // The claridad of each take of the set, in take order (none where it has none).
    std::vector<std::optional<ClaridadDeToma>> claridadesDelBarrido() const;
    std::vector<Lectura> lecturasDeAnalisis() const;

    std::optional<Claridad::Parametro> parametroDeClaridad_;
    // Not observed: responses, clarity and waterfalls by take. A worker holds them only
    // weakly, so it stops once the model is gone.
    mutable std::shared_ptr<CachesDeAnalisis> caches_;

    // ---- Plan editing: undo, drags, dimension lines, tracing, openings, loudspeakers
    // (+Historial, +Arrastre, +Cotas, +Trazo, +Aberturas, +Bocinas) ----
public:
    // Undo and redo of room edits (+Historial). Each step carries the id of the history
    // entry its edit wrote: undo marks that entry, redo clears the mark.
    // Writes the room as the active one; the proposals' wall pieces follow their walls.
    // No history, no undo step, no save: the live path of a drag.
    void reemplazarRecintoEnVivo(const Recinto& nuevo);
    // Commits an edit whose room before was `antes`; the edited room is already written.
    // With `desplazamiento` (a whole-room move) the measurement positions and the pieces'
    // centres move by it in the same step, and undo carries them back.
    void registrar(const Recinto& antes, const QString& titulo, const QString& detalle,
                   std::optional<Punto> desplazamiento = std::nullopt);
    // Removes the last traced corner, or else undoes the last committed room edit.
    void deshacer();
    void rehacer();
    bool puedeDeshacer() const;

    // What is being dragged on the plan (+Arrastre). Only the values of the case are
    // set, so the defaulted equality compares case and values.
    struct Arrastre {
        enum class Caso { vertice, muro, abertura, bocina, todo, extremo, puntoDeCota, escucha };
        Caso caso = Caso::escucha;
        qint64 indice = 0;            // vertice, muro, puntoDeCota
        Punto desde;                  // muro, todo: where the press began
        QUuid id;                     // abertura, extremo, puntoDeCota
        double desdeLaEsquina = 0;    // abertura: its place when the press began (unused)
        Bocina::Letra letra = Bocina::Letra::a;
        bool inicio = true;           // extremo: the end nearer the wall's start
        double radio = 0;             // puntoDeCota: anchor capture radius, plan metres

        static Arrastre deVertice(qint64 i) { Arrastre a; a.caso = Caso::vertice; a.indice = i; return a; }
        static Arrastre deMuro(qint64 i, Punto desde) { Arrastre a; a.caso = Caso::muro; a.indice = i; a.desde = desde; return a; }
        static Arrastre deAbertura(const QUuid& id, double desde)
        {
            Arrastre a;
            a.caso = Caso::abertura;
            a.id = id;
            a.desdeLaEsquina = desde;
            return a;
        }
        static Arrastre deBocina(Bocina::Letra letra) { Arrastre a; a.caso = Caso::bocina; a.letra = letra; return a; }
        static Arrastre deTodo(Punto desde) { Arrastre a; a.caso = Caso::todo; a.desde = desde; return a; }
        static Arrastre deExtremo(const QUuid& id, bool inicio)
        {
            Arrastre a;
            a.caso = Caso::extremo;
            a.id = id;
            a.inicio = inicio;
            return a;
        }
        static Arrastre dePuntoDeCota(const QUuid& id, qint64 k, double radio)
        {
            Arrastre a;
            a.caso = Caso::puntoDeCota;
            a.id = id;
            a.indice = k;
            a.radio = radio;
            return a;
        }
        static Arrastre deEscucha() { return Arrastre{}; }

        bool operator==(const Arrastre&) const = default;
    };
    const std::optional<Arrastre>& arrastre() const { return arrastre_; }
    void ponerArrastre(std::optional<Arrastre> arrastre);
    const std::optional<Recinto>& recintoAntesDelArrastre() const { return recintoAntesDelArrastre_; }
    void empezarArrastre(const Arrastre& arrastre);
    // The pointer in plan metres; each move starts again from the room the drag began on.
    void arrastrar(const Punto& a);
    // Commits the drag with one history entry when the room changed.
    void soltarArrastre();
    std::optional<QString> rotuloDelArrastre() const;

    // Dimension lines (+Cotas).
    Cota::Ancla anclaCerca(const Punto& de, double radio) const;
    void clicDeCota(const Punto& en, double radio, bool mayus);
    void terminarCota();
    void quitarCota(const QUuid& id);
    void quitarPuntoDeCota(const QUuid& id, qint64 indice);
    void elegirTipoDeCota(Cota::Tipo tipo);

    // Tracing and room shapes (+Trazo).
    const std::optional<Recinto>& recintoAntesDelTrazo() const { return recintoAntesDelTrazo_; }
    void clicDeTrazo(const Punto& en, bool mayus);
    // Closes a trace of three corners or more; abandons a shorter one.
    void terminarTrazo();
    void aplicarForma(FormaDelRecinto forma);
    bool cambiarDeFormaPierde() const;
    // The index of the new corner; none when the wall cannot take one.
    std::optional<qint64> agregarPunto(qint64 enMuro, const Punto& en);
    void quitarPunto(qint64 indice);
    void borrarRecinto();
    // The Delete key; false when it is not handled here.
    bool borrarLoElegido();
    void planearLaMedicion();

    // Openings (+Aberturas).
    bool aberturaCabe(const Punto& en) const;
    void soltarAbertura(const Punto& en);
    void cambiarAbertura(const QUuid& id, const QString& titulo, const std::function<void(Abertura&)>& cambio);
    void quitarAbertura(const QUuid& id);

    // Loudspeakers, listening point and face materials (+Bocinas).
    void cambiarSistema(SistemaDeBocinas sistema);
    std::vector<Bocina::Letra> papelesQueFaltan() const;
    std::optional<Bocina::Letra> papelQueSigue() const;
    void ponerBocina(const Punto& en);
    void ponerEnSuLugar(Bocina::Letra letra);
    void quitarBocina(Bocina::Letra letra);
    void cambiarBocina(Bocina::Letra letra, const QString& titulo, const std::function<void(Bocina&)>& cambio);
    std::optional<Bocina> bocinaElegida() const;
    std::optional<Bocina::Rango> rangoEnFoco() const;
    void elegirRangoDeBocina(Bocina::Rango rango);
    // Searched once per distinct room; reading it never signals.
    std::optional<Colocacion::SubSugerido> subSugerido() const;
    // The last subwoofer suggestion and the room it was searched for.
    struct CacheDelSub {
        Recinto recinto;
        std::optional<Colocacion::SubSugerido> sugerido;
    };
    const std::optional<CacheDelSub>& cacheDelSub() const { return cacheDelSub_; }
    std::optional<double> gravesEnLaEscucha() const;
    void ponerEscucha(const Punto& en);
    void asignar(const QString& material, const QString& cara);

signals:
    void arrastreCambio();
    void recintoAntesDelTrazoCambio();

private:
    // Writes `nuevo` and commits it; nothing when it equals the active room. True when written.
    bool editarRecinto(const Recinto& nuevo, const QString& titulo, const QString& detalle);
    // One undo or redo step on the active project, written back and saved.
    void moverEntrePilas(bool (*paso)(Proyecto*, Medicion::PilasDeDeshacer&));
    const Recinto* recintoActivo() const;
    // Empties both stacks and drops the drag and the room kept for an abandoned trace:
    // another project or another room became the active one.
    void olvidarEdicionesDelRecinto();
    void cerrarTrazo(const std::vector<Punto>& esquinas);
    void ponerRecintoAntesDelTrazo(std::optional<Recinto> recinto);

    std::optional<Arrastre> arrastre_;
    std::optional<Recinto> recintoAntesDelArrastre_;
    // The measurement positions as a position's drag found them: its drop's undo step.
    std::optional<std::vector<Posicion>> posicionesAntesDelArrastre_;
    std::optional<Recinto> recintoAntesDelTrazo_;
    // Not observed: filled by the getter of `subSugerido`.
    mutable std::optional<CacheDelSub> cacheDelSub_;
    // Modes depend on the box (length, width, height) and the top frequency alone: each
    // shape is computed once, and the few last shapes are kept.
    using ModosDeCaja = std::shared_ptr<const std::vector<Acustica::Modo>>;
    ModosDeCaja modosDeLaCaja(double largo, double ancho, double alto, double hasta) const;
    mutable std::vector<std::pair<std::array<double, 4>, ModosDeCaja>> modosEnCache_;

    // ---- Insulation and office measurement steps (+Aislamiento, +Oficina) ----
public:
    using QueSeMide = Aislamiento::QueSeMide;
    // Starts one step unless something is measuring. Its result goes into the project and
    // package active at the start, whatever tab is active when it ends; a project closed
    // meanwhile loses it with a notice.
    void medirPro(const QueSeMide& que);
    void cancelarMedicionPro();
    // A step's capture, cancelled or not, still holds the audio engine.
    bool pasoProEnCurso() const;
    // Makes that room of the active project the active one; saved with the next save.
    void elegirRecinto(qint64 indice);
    // The office plan: the first point put is the source, the following ones the path.
    void ponerFuenteDeOficina(const Punto& p);
    void agregarPuntoDelRecorrido(const Punto& p);
    void quitarPuntoDelRecorrido(qint64 indice);
    // The steps capture through this in place of the audio engine (walkthroughs, tests).
    void ponerMotorPro(std::shared_ptr<Pro::Motor> motor);

    // ---- Separating element, position counts and wall build-up (+Muro) ----
    // One edit of the separating element with its history entry; nothing without an
    // active project that has one.
    void cambiarElemento(const QString& titulo, const std::function<void(ElementoSeparador&)>& cambio);
    // The planned positions of the job's record (a default record when it has none),
    // brought into their range; no history entry.
    enum class CuentaPro { emisor, receptor, maquina };
    void cambiarCuentaPro(CuentaPro cuenta, double valor);
    static qint64 cuentaPro(CuentaPro cuenta, double valor);
    // One edit of the wall build-up (created from the default when absent), recorded under
    // `titulo` exactly as given.
    void cambiarMuro(const QString& titulo, const std::function<void(Prediccion::Elemento&)>& cambio);
    // The sample gypsum wall in place of the layers, then the design view.
    void muroDeEjemplo();

signals:
    // A step was stored: play the finish chime; post the end-of-measurement notification
    // for the named project.
    void sonarFinDePaso();
    void avisarFinDePaso(const QString& proyecto);

private:
    struct PasoPro;
    Pro::CorrerPaso& correrPaso();
    void alTerminarPro(const std::shared_ptr<PasoPro>& paso, const Pro::Resultado& resultado);
    // Writes the step's result into the tab it belongs to; false when it is not kept.
    bool guardarPro(const PasoPro& paso, const Pro::Resultado& resultado, Abierto& tab, QString& texto);
    void anotarPro(Abierto& tab, const QString& texto);
    void finDePasoPro(const std::shared_ptr<PasoPro>& paso);

    std::shared_ptr<Pro::Motor> motorPro_;
    Pro::CorrerPaso* correrPaso_ = nullptr;
    std::shared_ptr<PasoPro> pasoPro_;

    // ---- Treatment design, verification, simulated and deleted measurements (+Tratamiento, +Piezas, +Verificacion, +Simulacion, +Borrar) ----
public:
    // What a proposal promises, answered afresh on every read.
    using Cobertura = Tratamiento::Cobertura;
    // The measured result a promise stands on: the set before the works once they are
    // installed, else the set in analysis (Tratamiento::barridoDeLaPromesa).
    std::optional<Resultado> medidoDeLaPromesa() const;
    // Per band, 63 Hz first: the active proposal's (or the given one's) reverberation,
    // from the measured reverberation of medidoDeLaPromesa, else from the bare room.
    std::vector<double> prediccion() const;
    std::vector<double> prediccion(const Version& version) const;
    // Bands inside the target, skipping those below the measured Schroeder frequency
    // when the settings ask not to promise there.
    int bandasDentro(const std::vector<double>& tiempos) const;
    Cobertura cobertura(const std::optional<Version>& version) const;
    bool coberturaCerca() const;
    double costo(const std::optional<Version>& version) const;

    // The coverage brake and what the user does with it.
    std::optional<FrenoDeCobertura> freno() const;
    // The brake unless the user chose to go on with the active proposal.
    std::optional<FrenoDeCobertura> frenoQueSeEnsena() const;
    void seguirDeTodosModos();
    void aflojarObjetivo(double segundos);

    // Pieces of the active proposal: where they go and the plan's piece gestures.
    struct PiezaEstirada {
        QUuid id;
        bool inicio = false;  // the start end is held
        bool operator==(const PiezaEstirada&) const = default;
    };
    Pieza piezaNueva() const;
    std::optional<Pieza> colocacion(const Pieza& pieza, const Punto& cerca) const;
    std::optional<Pieza> simetrica(const Pieza& pieza) const;
    std::optional<Punto> primeraReflexion(const QString& cara) const;
    bool enLaReflexion(const Pieza& pieza) const;
    QString nombreDeCara(const QString& cara) const;
    void soltarPieza(const Punto& en);
    void moverPieza(const QUuid& id, const Punto& a);
    void soltarPiezaArrastrada();
    const std::optional<PiezaEstirada>& piezaEstirada() const { return piezaEstirada_; }
    void ponerPiezaEstirada(std::optional<PiezaEstirada> valor);
    void estirarPieza(const Punto& a);
    void soltarPiezaEstirada();
    void subirPieza(const QUuid& id, double altura);
    void cambiarPieza(const QUuid& id, const std::function<void(Pieza&)>& cambio);
    void quitarPieza(const QUuid& id);
    void traerDeLaBiblioteca(const Material& material);
    // The prediction before the last dropped piece.
    const std::vector<double>& ultimaPrediccion() const { return ultimaPrediccion_; }

    // Deleting measurements.
    void borrarBarrido(const QUuid& id);
    void borrarRuidos();

    // A believable measurement without a microphone: synthesised off the GUI thread, its
    // takes written into the package as measured takes are, then stored on this thread.
    void simularMediciones();
    bool simulando() const { return simulando_; }

    // Verification after installation.
    std::optional<Barrido> barridoAntes() const;
    std::optional<Barrido> barridoDespues() const;
    // What the job promises (Tratamiento::promesaDelTrabajo for the proposal to quote), and
    // its figures per band: the dialog, closing the job, the act, the report and the design
    // all read these.
    Tratamiento::PromesaDelTrabajo promesa() const;
    std::vector<double> prometido() const;
    std::optional<Verificacion> verificacionActual() const;
    void marcarInstalado();
    // Back to measuring after installation: the measurement view, its panels, the take
    // window's checks with no position asked for, and the microphone.
    void medirOtraVez();
    void cerrarElTrabajo();
    // The file name the act's save panel suggests.
    QString nombreDelActa() const;
    // Draws the one-page verification act; the application wires it in.
    void ponerRenderizadorDelActa(Renderizador renderizador);
    // Writes the act to `ruta` (chosen by the save panel) and shows it.
    void exportarActa(const QString& ruta);
    // A simulated after-installation sweep set promised by the proposal to quote.
    void simularVerificacion();

signals:
    void piezaEstiradaCambio();
    void ultimaPrediccionCambio();
    void simulandoCambio();

private:
    struct Simulacion;
    // A history line that is no undo point: no room snapshot, no room index.
    static EventoDelHistorial evento(EventoDelHistorial::Tipo tipo, const QString& titulo, const QString& detalle);
    Objetivo objetivoDelProyecto() const;
    // A project's target: its use's row stretched to the volume of its active room, with
    // its own time when it has one. Every reader of a target goes through this.
    static Objetivo objetivoDe(const Proyecto& proyecto);
    std::vector<Lectura> lecturasDelDiseno() const;
    void lanzarSimulacion(std::shared_ptr<Simulacion> simulacion);
    void terminarSimulacion(const Simulacion& simulacion);

    std::optional<PiezaEstirada> piezaEstirada_;
    std::vector<double> ultimaPrediccion_;
    bool simulando_ = false;
    Renderizador renderizadorDelActa_;
};
using LugarDelEstudio = EstudioFacade::LugarDelEstudio;
