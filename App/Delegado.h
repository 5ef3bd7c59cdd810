#pragma once
// The program's start and end: keeps the study and start models for the whole run, runs
// the start-up sequence that ends with one window on screen, opens the packages the
// command line or a second start hands over, and leaves cleanly.

#include "App/Instancia.h"
#include "Herramientas/Arranque/Opciones.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <vector>

class BarraDeMenu;
struct Proyecto;
class EstudioFacade;
class InicioFacade;
class Menus;
class SenalesDeFin;
class TecladoDelEstudio;
class Ventanas;

class Delegado : public QObject {
    Q_OBJECT
public:
    // `turno`, when given, makes this run the one later starts hand their packages to.
    explicit Delegado(QStringList argumentos, std::unique_ptr<Instancia::Turno> turno = {}, QObject* padre = nullptr);
    ~Delegado() override;

    EstudioFacade& estudio() { return *estudio_; }
    InicioFacade& inicio() { return *inicio_; }
    Ventanas* ventanas() const { return ventanas_.get(); }
    const Arranque::Opciones& opciones() const { return opciones_; }

    // The start-up sequence. Self-tests and walkthroughs end the process inside it.
    void arrancar();
    // Opens packages as the desktop or a second start hands them over.
    void abrir(const QStringList& paquetes);
    // Ends the event loop with a status; the caller then leaves through `terminar`.
    static void salir(int estado);
    // Saves every changed project, stops the audio and lets go of the sound server.
    void terminar();

private:
    void sembrar();
    void sembrarLargos();
    void sembrarProyectos(const std::vector<Proyecto>& proyectos);
    void primeraVentana();
    void programarAjustesYPdf();

    QStringList argumentos_;
    Arranque::Opciones opciones_;
    std::unique_ptr<EstudioFacade> estudio_;
    std::unique_ptr<InicioFacade> inicio_;
    std::unique_ptr<Ventanas> ventanas_;
    std::unique_ptr<Menus> menus_;
    std::unique_ptr<TecladoDelEstudio> teclado_;
    std::unique_ptr<BarraDeMenu> barra_;
    std::unique_ptr<Instancia::Turno> turno_;
    std::unique_ptr<Instancia> instancia_;
    std::unique_ptr<SenalesDeFin> senales_;
    QTimer presencia_;
};
