#pragma once
// The settings window's model: sections, search, and the operations of every section.
// The settings themselves live in `Ajustes`; this object holds what the window shows that
// is not a setting (section, search, busy text, notice, open overlays) and runs the actions.

#include "Dominio/Catalogo/Catalogo.h"
#include "Dominio/Catalogo/Material.h"
#include "Dominio/Proyecto/Bocina.h"
#include "Negocio/Ajustes/ListaDePrecios.h"
#include "Negocio/Estudio/Aviso.h"
#include "Nucleo/Audio/Dispositivo.h"

#include <QDateTime>
#include <QUuid>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class Ajustes;
class Tomador;
struct Proyecto;

class AjustesFacade : public QObject {
    Q_OBJECT

public:
    // Declaration order is the sidebar order; the case name is the word of "--ajustes".
    enum class Seccion {
        general, apariencia, proyectos,
        audio, microfono, medicion, objetivos, normas,
        catalogo, cotizacion, informe, marca,
        atajos, datos,
    };

    struct Grupo {
        QString titulo;
        std::vector<Seccion> secciones;
        bool operator==(const Grupo&) const = default;
    };

    static const std::vector<Seccion>& todas();
    static QString id(Seccion s);
    // Exactly the case name (case-sensitive, no trimming); none for any other word.
    static std::optional<Seccion> seccionDe(const QString& id);
    static QString nombre(Seccion s);
    static QString subtitulo(Seccion s);
    static QString icono(Seccion s);
    static QString palabras(Seccion s);
    // The four sidebar groups, unfiltered.
    static const std::vector<Grupo>& gruposFijos();

    // Uses `Ajustes::compartidos()`; the shell hands in the engine and callbacks by setters.
    explicit AjustesFacade(QObject* padre = nullptr);
    // The same over another settings object (tests, walkthroughs).
    explicit AjustesFacade(Ajustes& ajustes, QObject* padre = nullptr);

    Ajustes& ajustes() const { return ajustes_; }

    Tomador* tomador() const { return tomador_; }
    void fijarTomador(Tomador* tomador) { tomador_ = tomador; }
    // The study window's active project at the time of the call, or null.
    using ProyectoAbierto = std::function<const Proyecto*()>;
    const Proyecto* proyectoAbierto() const;
    void fijarProyectoAbierto(ProyectoAbierto f);
    // Called after the window stopped metering, so the study model can take the microphone back.
    void fijarAlSoltarMicrofono(std::function<void()> f);
    void soltarMicrofono() const;
    // Whether a measurement of the study model holds the microphone: the input is then
    // neither switched nor switched off from the settings.
    void fijarMicrofonoOcupado(std::function<bool()> f);
    bool microfonoOcupado() const;
    // Whether the desktop shows tray items, asked at each call; yes when nobody says.
    void fijarHayBandeja(std::function<bool()> f);
    bool hayBandeja() const;

    Seccion seccion() const { return seccion_; }
    void fijarSeccion(Seccion s);
    QString busqueda() const { return busqueda_; }
    void fijarBusqueda(const QString& texto);
    // The sidebar filtered by `busqueda` (see `coincide`).
    std::vector<Grupo> grupos() const;
    // Whether a typed search finds a section: trimmed, lower-cased, same normalisation,
    // plain substring of the Spanish name and the search words. Accents count.
    static bool coincide(Seccion s, const QString& busqueda);

    std::optional<QString> ocupado() const { return ocupado_; }
    std::optional<QString> aviso() const { return aviso_; }
    // Whether the notice is good news, a warning or a failure: set with the text, since
    // a translated text cannot be read back for its kind.
    Aviso::Tono tonoDelAviso() const { return tonoDelAviso_; }
    void fijarAviso(const QString& texto, Aviso::Tono tono);
    void quitarAviso();

    std::optional<QString> idioma() const { return idioma_; }
    bool idiomaCambiado() const { return idiomaCambiado_; }
    // Stores the interface language for the next start (none: the system's); this run keeps its own.
    void cambiarIdioma(const std::optional<QString>& codigo);
    // Stores the currency and says that nothing already priced was converted.
    void cambiarMoneda(const QString& codigo);

    std::optional<Catalogo::Proveedor> proveedorAbierto() const { return proveedorAbierto_; }
    void fijarProveedorAbierto(const std::optional<Catalogo::Proveedor>& p);
    std::optional<Material> materialAbierto() const { return materialAbierto_; }
    void fijarMaterialAbierto(const std::optional<Material>& m);
    bool mostrandoCatalogo() const { return mostrandoCatalogo_; }
    void fijarMostrandoCatalogo(bool si);
    std::optional<QString> quitarConfirmado() const { return quitarConfirmado_; }

    // Audio devices, metering and the loudspeaker checks (AjustesFacade+Audio.cpp).
    const std::vector<Dispositivo>& entradas() const { return entradas_; }
    const std::vector<Dispositivo>& salidas() const { return salidas_; }
    // The input in use: the stored name, else the engine's, else the measurement microphone.
    std::optional<Dispositivo> entrada() const;
    // The output in use: the stored name, else the engine's, else the system's default.
    std::optional<Dispositivo> salida() const;
    void recargarDispositivos();
    // Ignored while the microphone is busy with a measurement.
    void elegirEntrada(const Dispositivo& d);
    void elegirSalida(const Dispositivo& d);
    void elegirCanalDeEntrada(int canal);
    // Starts metering the input; a failure is silent (the page reads "sin escuchar").
    void escuchar();
    // Stops the input unless an action runs or a measurement holds it, then hands the
    // microphone back.
    void dejarDeEscuchar();
    // A 1 kHz tone of one second through the loudspeaker of `letra`.
    void probar(Bocina::Letra letra);
    // The letter whose tone is playing, if any.
    std::optional<Bocina::Letra> probando() const { return probando_; }
    // What the last test that played says (the output and what the microphone heard of
    // it); empty before one has played and while the next runs.
    QString ultimaPrueba() const { return ultimaPrueba_; }
    // That text for a tone played through 1-based output `canal` and recorded as `grabacion`.
    static QString resultadoDePrueba(qint64 canal, const std::vector<float>& grabacion);
    // Plays a sweep through loudspeaker A and stores the loop latency it finds.
    void medirLatencia();
    // The loop latency of a direct sound found at `retraso` samples, in ms (never negative).
    static double latenciaDe(int retraso, double fs);
    // The test tone and the latency sweep at `fs`.
    static std::vector<float> tonoDePrueba(double fs);
    static std::vector<float> barridoDeLatencia(double fs);
    void cambiarFrecuencia(double hz);

    // Relaunches the program (for the interface language) and quits this run for real, as
    // "Salir" does. The new run waits for this one to end, so that it does not hand itself
    // over to it as a second start.
    void reabrir();
    // The environment variable that tells a relaunched run which process to wait for.
    static constexpr const char* variableDeReapertura = "QUILVANO_TRAS_DE";

    // Projects and own templates (AjustesFacade+Proyectos.cpp).
    // Stores the projects folder and marks it for the system backup as the setting says.
    void cambiarCarpetaA(const QString& carpeta);
    bool hayProyectoAbierto() const { return proyectoAbierto() != nullptr; }
    // The open project's active room as an own template (empty name: the project's).
    void guardarComoPlantilla(const QString& nombre);
    void quitarPlantilla(const QUuid& id);
    void renombrarPlantilla(const QUuid& id, const QString& nombre);

    // Microphone calibration and shortcuts (AjustesFacade+Microfono.cpp).
    // Reads a calibration file into the current orientation's calibration.
    void cargarCalibracion(const QString& ruta);
    // Listens 3 s to a 94 dB calibrator and stores the sensitivity it finds.
    void calibrarCon94();
    // The sensitivity a 1 kHz octave of `senal` at `fs` gives for 94 dB SPL; none when silent.
    static std::optional<double> nivelDelCalibrador(const std::vector<float>& senal, double fs);
    // Gives a tool its own letter; refused when it is not one letter or another tool has it.
    void cambiarTecla(const QString& herramienta, const QString& texto);

    // The brand logo, kept as a copy of its own (AjustesFacade+Marca.cpp).
    static QString carpetaDeLaMarca();
    // Copies a PNG, SVG or PDF into the brand folder and points the setting at the copy.
    void guardarLogotipo(const QString& desde);
    void quitarLogotipo();

    // Data and backup (AjustesFacade+Datos.cpp).
    struct Espacio {
        int proyectos = 0;
        qint64 bytes = 0;
        bool operator==(const Espacio&) const = default;
    };
    static Espacio espacioEn(const QString& carpeta);
    Espacio espacio() const;
    void cambiarTimeMachine(bool si);
    void elegirCarpetaDeCopiaA(const QString& carpeta);
    // Copies every changed package to `carpetaDeCopia` in the background.
    void copiarAhora();
    struct ResultadoDeCopia {
        int copiados = 0;
        QStringList fallidos;
    };
    // Copies the packages newer than their copy, each as a project save copies it
    // (Archivo::copiarAlRespaldo): written beside its target and renamed over it, one copy
    // per target at a time, so a good old copy survives a failed one.
    static ResultadoDeCopia copiar(const QString& desde, const QString& a);

    // The folder the data page and the export take the projects from: QUILVANO_CARPETA
    // when set, else the chosen folder, else ~/Quilvano.
    static QString carpetaDeProyectos(const std::optional<QString>& ajuste);

    // Writes the export archive at `destino` (chosen by the window's save panel) in the
    // background: a sibling temporary file renamed over `destino` when complete, so a good
    // earlier archive is never lost. Does nothing while another long action runs.
    void exportarA(const QString& destino);

    // Own materials, prices and supplier cards (AjustesFacade+Materiales.cpp).
    struct FilaDeProveedor {
        QString nombre;
        std::optional<Catalogo::Proveedor> ficha;
        int materiales = 0;
        QString fecha;
        bool sinProveedor = false;  // the program's row of the materials nobody supplies
        bool operator==(const FilaDeProveedor&) const = default;
    };
    // A blank own material, as the editor opens it.
    static Material materialNuevo();
    void nuevoMaterial();
    bool guardarMaterial(const Material& m);
    void quitarMaterial(const QString& clave);
    QStringList usosDe(const QString& clave) const;
    void cambiarPrecio(const QString& clave, double precio);
    void asignar(const QString& clave, const std::optional<QString>& proveedor);
    QStringList nombresDeProveedores() const;
    std::vector<FilaDeProveedor> proveedores() const;
    void abrirProveedor(const QString& nombre);
    bool guardarProveedor(const Catalogo::Proveedor& p);
    void quitarProveedor(const QString& nombre);

    // Reads a supplier price list away from the window's thread, as files from elsewhere
    // are: only a regular file of at most `bytesMaximosDeUnaLista` (a pipe, a device or a
    // huge file is refused by name, unread). Nothing is stored yet: a list with prices to
    // store waits as `importacion` for the person to accept or cancel it; any other outcome
    // is said at once in the notice, and `preciosImportados` follows.
    void importarPreciosDe(const QString& ruta);
    static constexpr qint64 bytesMaximosDeUnaLista = qint64(16) << 20;
    // What a list would change, read whole: the file's name and its lines; `numero`
    // tells one waiting list from the next (the model gives it).
    struct Importacion {
        QString archivo;
        ListaDePrecios::Lectura lectura;
        quint64 numero = 0;
        bool operator==(const Importacion&) const = default;
    };
    // The list, or why it cannot be had. Any thread: `claves` are the catalogue's keys as
    // they were when the import began.
    struct ListaLeida {
        std::optional<Importacion> importacion;
        QString motivo;
    };
    static ListaLeida leerListaDePrecios(const QString& ruta, const std::vector<QString>& claves);
    static std::vector<QString> clavesDelCatalogo();
    // On the window's thread: waits for the person with prices to store, else says what
    // came of the list.
    void proponerImportacion(ListaLeida lista);
    const std::optional<Importacion>& importacion() const { return importacion_; }
    // Stores the waiting list's prices in one write, dated this month, and says so.
    void aceptarImportacion();
    // Drops the waiting list: nothing is stored.
    void cancelarImportacion();
    // The import's month text, as "dic 2026".
    static QString fechaDeImportacion(const QDate& dia);

    // Deletes the raw take audio of a package older than `dias` days at `ahora` (the study
    // model calls this on opening a package). Below one day nothing is deleted.
    static void podarAudio(const QString& paquete, int dias,
                           const QDateTime& ahora = QDateTime::currentDateTimeUtc());

signals:
    void seccionCambio();
    void busquedaCambio();
    void ocupadoCambio();
    void avisoCambio();
    // An import has ended: its prices stored, the list refused or cancelled.
    void preciosImportados();
    void overlaysCambio();
    void idiomaCambio();
    // The archive is complete at `ruta` (the shell reveals it in the file manager).
    void exportado(const QString& ruta);
    void dispositivosCambio();

private:
    void fijarOcupado(const std::optional<QString>& texto);
    // Rewrites a supplier name on the user's prices and own materials; answers how many changed.
    int renombrarEnMateriales(const QString& de, const std::optional<QString>& a);
    double frecuenciaDeCaptura() const;
    void terminarExportacion(const QString& destino, const QString& fallo);
    void alFallarElGuardado();
    // The notice of a list's outcome, `guardados` the lines stored.
    void avisarDeLaLista(const ListaDePrecios::Lectura& lectura, qint64 guardados);

    Ajustes& ajustes_;
    Tomador* tomador_ = nullptr;
    std::vector<Dispositivo> entradas_;
    std::vector<Dispositivo> salidas_;
    std::optional<Bocina::Letra> probando_;
    QString ultimaPrueba_;
    ProyectoAbierto proyectoAbierto_;
    std::function<void()> alSoltarMicrofono_;
    std::function<bool()> microfonoOcupado_;
    std::function<bool()> hayBandeja_;
    Seccion seccion_ = Seccion::general;
    QString busqueda_;
    std::optional<QString> ocupado_;
    std::optional<QString> aviso_;
    Aviso::Tono tonoDelAviso_ = Aviso::Tono::bien;
    std::optional<QString> idioma_;
    bool idiomaCambiado_ = false;
    std::optional<Catalogo::Proveedor> proveedorAbierto_;
    std::optional<Material> materialAbierto_;
    bool mostrandoCatalogo_ = false;
    std::optional<QString> quitarConfirmado_;
    std::optional<Importacion> importacion_;
    // Which import's reading is the latest asked for: an earlier one that answers late is dropped.
    quint64 turnoDeImportacion_ = 0;
    quint64 importaciones_ = 0;
};
