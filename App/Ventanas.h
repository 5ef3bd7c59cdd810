#pragma once
// The window controller: builds, owns and shows every window of the program (study,
// start, first run, settings, take), connects the study and start models, opens project
// packages and carries the short prompts. One instance, reachable as `compartidas()`.
// Windows are built once and only hidden when closed.

#include "Negocio/Estudio/EnDisco.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QList>

#include <functional>
#include <memory>
#include <optional>

class AjustesFacade;
class Ajustes;
class EstudioFacade;
class InicioFacade;
class QAction;
class QWidget;

class Ventanas : public QObject {
    Q_OBJECT
public:
    Ventanas(EstudioFacade& estudio, InicioFacade& inicio, QObject* padre = nullptr);
    ~Ventanas() override;

    // Set by the constructor, cleared by the destructor.
    static Ventanas* compartidas();

    EstudioFacade& estudio() { return estudio_; }
    InicioFacade& inicio() { return inicio_; }
    // The settings model, made on first use.
    AjustesFacade& ajustes();

    QWidget* ventanaEstudio() const { return ventanaEstudio_; }
    QWidget* ventanaInicio() const { return ventanaInicio_; }
    QWidget* ventanaPrimeraVez() const { return ventanaPrimeraVez_; }
    QWidget* ventanaAjustes() const { return ventanaAjustes_; }
    QWidget* ventanaDeToma() const { return ventanaDeToma_; }

    void abrirEstudio();
    void abrirInicio();
    // The next of the study window and the windows floating beside it, active with the
    // focus in it (F6).
    void irALaSiguienteVentana();
    void abrirPrimeraVez();
    // At a settings section (its case name) when given; the section is kept otherwise.
    void abrirAjustes(const std::optional<QString>& seccion = std::nullopt);
    // Shows, keeps or hides the take window after the take screen's state.
    void actualizarToma();
    // Whether the study window is the active window.
    bool estudioAlFrente() const;

    // Opens a package as a tab of the study window; on failure an alert names it and
    // gives the reason, and no window changes. Answers whether it opened.
    bool abrirProyecto(const QString& paquete);
    // Opens the packages in order (anything that is not a ".qlv" is skipped); a failed one
    // does not stop the next. With no window left on screen afterwards, the start window.
    void abrirPaquetes(const QStringList& paquetes);
    // Asks the user for a package and opens it.
    void pedirArchivo();
    // The quick measurement: a throw-away project straight into measuring.
    void medirSinProyecto();
    // Brings the program forward: the study window when projects are open, else the start.
    void alFrente();
    // Whether the program may end now. Every changed project is written first; when one
    // still is not on disk (its save failed, or its package changed under it and waits for
    // the person's choice) the person is asked, in front of the study window.
    bool puedeSalir();
    // Ends the program when `puedeSalir` lets it: the quit command of every menu.
    static void salir();
    // The end nobody can be asked about (a termination signal, a session that forbids
    // questions): a last save, then every project whose changes still cannot reach its
    // package is written aside as a new one, said on standard error and in a desktop
    // notification.
    void guardarSinPreguntar();
    // How a project written aside (or not) at the end is named to the person.
    static QString textoDelApartado(const EnDisco::Apartado& apartado);
    // The desktop's session is ending: whether it may end now. Allowed to ask, the person
    // is asked as by the quit command; otherwise nothing waits for an answer.
    bool alTerminarLaSesion(bool sePuedePreguntar);

    // The short prompts (each an application-modal dialog that makes one model call).
    void guardarVersionConNombre();
    void renombrarVersion(const QUuid& version);
    void agregarPartida();
    void agregarExclusion();
    void agregarCapaPropia();
    // Open the settings window: at the templates, or at the catalogue with a new own
    // material in its editor.
    void renombrarPlantilla(const QUuid& plantilla);
    void agregarMaterial();

    // The menu commands: every window built here carries them, so that their keys answer
    // in any window of the program while one of these is on screen.
    void ponerAcciones(QList<QAction*> acciones);

    // How an alert is shown; tests replace it. Title, then informative text.
    using Alerta = std::function<void(const QString& titulo, const QString& texto)>;
    void ponerAlerta(Alerta alerta) { alerta_ = std::move(alerta); }
    void alertar(const QString& titulo, const QString& texto) const;
    // Stored settings that could not be read: told once in an alert, then counted as seen.
    void avisarAjustesIlegibles(Ajustes& ajustes) const;
    // Changes the last run wrote aside as it ended (or could not write): named once in an
    // alert.
    void avisarApartados() const;

    // The start options' step of the start window and section of the settings window.
    void aplicarPasoDeInicio(const QString& paso);
    void aplicarSeccionDeAjustes(const QString& seccion);

    // The study window's frame is remembered under this name.
    static inline const QString marcoDelEstudio = QStringLiteral("estudio");
    void guardarMarcoDelEstudio() const;

    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QWidget* armar(QWidget* vista, int ancho, int alto, bool redimensionable, const QString& tipo);
    void centrarLaToma();
    void alQuedarseSinProyectos();
    // A project the start window has just created: opened, and the room's geometry shown.
    void alNacer(const QString& paquete);

    EstudioFacade& estudio_;
    InicioFacade& inicio_;
    std::unique_ptr<AjustesFacade> ajustes_;
    QPointer<QWidget> ventanaEstudio_;
    QPointer<QWidget> ventanaInicio_;
    QPointer<QWidget> ventanaPrimeraVez_;
    QPointer<QWidget> ventanaAjustes_;
    QPointer<QWidget> ventanaDeToma_;
    bool tomaMovidaAMano_ = false;
    bool centrandoLaToma_ = false;
    Alerta alerta_;
    QList<QAction*> acciones_;
};
