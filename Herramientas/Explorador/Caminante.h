#pragma once
// The walk of the windows: one numbered action a step, each drawn from a stream of its
// own seeded by the walk's seed, put in where a device's input goes. Its files, by topic:
// Caminante.cpp the steps, the checks and the end; +Entrada what the walk sees and how
// its input goes in; +Acciones the actions a person takes anywhere; +Dialogos the file
// dialogs and message boxes it leaves open for a while, and the second start that hands
// over a package meanwhile; +Sonido the takes through a test sound server.

#include "Herramientas/Explorador/Explorador.h"
#include "Herramientas/Explorador/Vigia.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QTemporaryDir>

#include <initializer_list>

#include <memory>
#include <optional>
#include <mutex>
#include <random>
#include <vector>

class Modal;
class QAbstractAnimation;
class QFileDialog;
class QMenu;
class QMessageBox;
class QProcess;
class QWindow;

namespace Explorador {

// The folder inside the walk's own where every file dialog is kept (Cerco.h).
inline constexpr char carpetaDeDialogos[] = "dialogos";
// Set by a walk whose program quit with Ctrl+Q: the action it goes on at (seguirTrasSalir).
inline constexpr char variableDeSeguir[] = "QUILVANO_EXPLORAR_SIGUE";

class Caminante : public QObject {
public:
    Caminante(QStringList argumentos, const Arranque::Opciones& opciones, EstudioFacade& estudio, InicioFacade& inicio,
              Ganchos ganchos);
    ~Caminante() override;
    void empezar();

private:
    // ---- The walk ----
    // The next step once the windows are at rest (or soon anyway).
    void armar(int esperaMs);
    // The next step after `esperaMs` whatever still moves: an action in the middle of a fade.
    void armarPronto(int esperaMs);
    void cuandoQuieto(quint64 turno, int intentos);
    void paso();
    bool libre() const;
    void anotar(const QString& que, bool numerada = true);
    // A fraction in [0, 1) of this action's own draws: what one action does with them never
    // shifts the next action's, and a list or a rectangle a little longer or shorter than
    // on an earlier walk still gives about the same pick.
    double fraccion() { return double(accion_() >> 11) * 0x1.0p-53; }
    int al(int n) { return n <= 1 ? 0 : std::min(n - 1, int(fraccion() * n)); }
    bool moneda(int de100) { return fraccion() * 100 < de100; }
    struct Accion {
        int peso;
        void (Caminante::*hacer)();
    };
    // One of `acciones`, by their weights.
    void elegirEntre(std::initializer_list<Accion> acciones);
    void actuar();
    // Where the running animations stand, to tell afterwards whether an action began one.
    struct Instante {
        QPointer<QAbstractAnimation> animacion;
        int tiempo;
    };
    static std::vector<Instante> instantesDeLasAnimaciones();
    static bool empezoUnaAnimacion(const std::vector<Instante>& antes);
    // While something fades in or out: mostly a click or a key where a person would go next.
    void actuarDuranteUnaAnimacion();

    // ---- Checks and the end ----
    void decirElEncierro();
    // Going on after a quit: every package the program left reads back.
    void comprobarLoQueQuedo();
    void comprobarVida();
    void comprobarGuardado();
    QString pie() const;
    void hallazgo(const QString& que);
    [[noreturn]] void cerrarConHallazgo();
    void acabar();
    // The end the walk asked for with Ctrl+Q: what the program counted saved must read back.
    void terminarPorLaSalida();

    // ---- What the walk sees, and its input ----
    std::vector<QWidget*> ventanas() const;
    QWidget* ventanaDeTrabajo();
    // `comoSeMuestran`: disabled ones too, as they show (a dialog on its way out).
    std::vector<QWidget*> controlesDe(QWidget* ventana, bool superficies, bool comoSeMuestran = false) const;
    // The cards shown over a window's content (in-window dialogs), the leaving ones too.
    std::vector<Modal*> tarjetasEn(QWidget* ventana, bool comoSeMuestran = false) const;
    QPoint puntoAlAzar(const QRect& r);
    QPoint puntoEn(QWidget* w);
    void raton(QWidget* ventana, QPoint enVentana, QEvent::Type tipo, Qt::MouseButton boton, Qt::MouseButtons estado,
               Qt::KeyboardModifiers mods);
    void traerAlFrente(QWidget* ventana);
    void clic(QWidget* w, QPoint donde, Qt::MouseButton boton, Qt::KeyboardModifiers mods, int veces = 1);
    void clicEnMedio(QWidget* w);
    void arrastrar(QWidget* w, QPoint desde, QPoint hasta, Qt::MouseButton boton, Qt::KeyboardModifiers mods);
    QWindow* ventanaDelTeclado() const;
    void tecla(int clave, Qt::KeyboardModifiers mods, QString texto = QString(), bool conTexto = false);
    // Types `texto` key by key into the focus, stopping once the focus goes elsewhere.
    void teclear(const QString& texto);

    // ---- Actions anywhere ----
    QWidget* controlAlAzar(QWidget* ventana, bool comoSeMuestran = false);
    void clicEnControl();
    // What the next step clicks or closes if it does, chosen now (as an action starts
    // something moving) from what shows now: the step in the middle of the move then does
    // not depend on how far the move has got, and the same seed walks the same way on a
    // slow machine.
    void prever();
    void elegirEnMenu(QMenu* menu);
    QWidget* superficieAlAzar();
    Qt::KeyboardModifiers modificadores();
    void clicEnSuperficie();
    void dobleClic() { pulsarSuperficieOControl(QStringLiteral("doble clic"), Qt::LeftButton, 2); }
    void clicDerecho() { pulsarSuperficieOControl(QStringLiteral("clic derecho"), Qt::RightButton, 1); }
    void pulsarSuperficieOControl(const QString& como, Qt::MouseButton boton, int veces);
    void arrastre();
    void pasarPorEncima();
    void teclaSuelta();
    void atajo();
    void escribir();
    void pestanaDeProyecto();
    void abrirOtro();
    void proyectoNuevo();
    void redimensionar();
    void esperar();
    bool masPestanas() const;
    const Proyecto& muestraAlAzar();
    // A sample written as a new package in the projects folder; its path.
    QString escribirMuestra(const Proyecto& muestra);
    // Esc or the close circle of the card in front, as a person leaves a dialog.
    void cerrarTarjeta();

    // ---- Dialogs left open a while ----
    // True when this step went to a file dialog or a message box.
    bool atenderDialogos();
    // Whether the dialog stays open this step: a few steps drawn when the walk first meets it.
    bool dejarAbierto(QWidget* dialogo);
    void conDialogoDeArchivos(QFileDialog* dialogo);
    void responderDialogoDeArchivos(QFileDialog* dialogo);
    void conAviso(QMessageBox* caja);
    // Keys a file dialog or a message box takes without leaving its folder or answering.
    void teclaEnDialogo(bool deArchivos);
    // Starts the program again, as the desktop does with a package; the running one takes
    // it. The walk goes on once that start has ended.
    void segundoArranque();

    // ---- Takes through a test sound server ----
    // Checks that there are devices to play and record through, and shortens the takes.
    void prepararElSonido();
    bool sonando() const;
    QWidget* ventanaDeToma() const;
    void tomar();
    void duranteElBarrido();

    QStringList argumentos_;
    EstudioFacade& estudio_;
    InicioFacade& inicio_;
    Ganchos ganchos_;
    const quint64 semilla_;
    const int total_;
    const bool conSonido_;
    const int seguirEn_;  // 0: a walk from its first action
    std::mt19937_64 azar_;  // one draw per action: the seed of the action's own
    std::mt19937_64 accion_;
    int numero_ = 0;
    int profundidad_ = 0;
    int nuevos_ = 0;
    int esperaSiguiente_ = 0;
    quint64 marca_ = 1000;
    bool terminado_ = false;
    quint64 turno_ = 0;
    bool ocioso_ = false;          // the event loop went to sleep since the last look
    bool sinDespachador_ = false;  // no loop to watch: every look counts as idle
    int quietas_ = 0;              // looks in a row that found the windows at rest
    bool pronto_ = false;          // the next step is armed in the middle of an animation
    bool enMovimiento_ = false;    // the action under way runs in the middle of one
    // A click at a point of a window, and what stood there when it was chosen.
    struct Previsto {
        QPointer<QWidget> ventana;
        QPoint punto;
        QString nombre;
    };
    std::optional<Previsto> clicPrevisto_;
    // The card to close: its circle's click, or Esc when there is no point.
    std::optional<Previsto> cierrePrevisto_;
    int intentosDeCierre_ = 0;
    QString carpetaDeDialogos_;
    QPointer<QProcess> segundo_;
    // A second start handed its packages over while a dialog held the person: the program
    // takes them once no dialog does, looking a few times a second.
    bool entregaPendiente_ = false;
    bool salidaPedida_ = false;  // the walk pressed Ctrl+Q in this action
    QElapsedTimer reloj_;
    QTemporaryDir copias_;
    Enlaces enlaces_;
    std::mutex lineaM_;
    QString linea_;
    QString pie_;
    std::unique_ptr<Vigia> vigia_;
};

} // namespace Explorador
