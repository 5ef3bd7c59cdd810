#include "App/Delegado.h"

#include "App/BarraDeMenu.h"
#include "App/Instancia.h"
#include "App/Menus.h"
#include "App/SenalesDeFin.h"
#include "App/Teclado.h"
#include "App/TrasElPrimerCuadro.h"
#include "App/Ventanas.h"
#include "Dominio/Pasos/Ejemplos.h"
#include "Herramientas/Arranque/Arranque.h"
#include "Herramientas/EsperarSimulacion.h"
#include "Herramientas/Explorador/Explorador.h"
#include "Herramientas/DatosVistos.h"
#include "Herramientas/FotoDeVentana.h"
#include "Herramientas/Presencia.h"
#include "Herramientas/Pruebas/Pruebas.h"
#include "Herramientas/Recorridos/Recorridos.h"
#include "Negocio/Actualizador/Actualizador.h"
#include "Negocio/Ajustes/AjustesFacade.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Ajustes/RutasDeAudio.h"
#include "Negocio/Archivo/Archivo.h"
#include "Negocio/Archivo/Recientes.h"
#include "Negocio/Archivo/RestosDeCopia.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Negocio/Inicio/InicioFacade.h"
#include "Nucleo/Audio/Pulso.h"
#include "Nucleo/Audio/Tomador.h"
#include "Nucleo/Audio/VigiaDePulso.h"
#include "Pantallas/Informe/DelEstudio.h"
#include "Pantallas/Informe/Informe.h"
#include "Pantallas/Informe/PaginasDelInforme.h"
#include "SistemaDeDiseno/AparienciaDeLosAjustes.h"
#include "SistemaDeDiseno/BucleAnidado.h"
#include "SistemaDeDiseno/Componentes/BarraFina.h"

#include <QApplication>
#include <QPointer>
#include <QUuid>
#include <QSettings>
#include <QThreadPool>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace {

void imprimir(const QString& linea)
{
    std::fputs((linea + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

// The verification act as the study model's export draws it.
EstudioFacade::Renderizador renderizadorDelActa(EstudioFacade& estudio)
{
    QPointer<EstudioFacade> yo(&estudio);
    return [yo](const Proyecto& proyecto) {
        if (!yo)
            return QByteArray();
        try {
            return Informe::acta(Informe::entradaDe(*yo, proyecto));
        } catch (const Informe::ErrorDeRenderizado& e) {
            throw std::runtime_error(e.motivo.toStdString());
        }
    };
}

// The end nobody can be asked about: what cannot be saved is written aside, then the end.
void terminarSinPreguntar(Ventanas& ventanas)
{
    ventanas.guardarSinPreguntar();
    Delegado::salir(0);
}

} // namespace

Delegado::Delegado(QStringList argumentos, std::unique_ptr<Instancia::Turno> turno, QObject* padre)
    : QObject(padre), argumentos_(std::move(argumentos)), opciones_(Arranque::leer(argumentos_)),
      estudio_(std::make_unique<EstudioFacade>()), inicio_(std::make_unique<InicioFacade>()), turno_(std::move(turno))
{
    // Scroll bars follow the desktop's own setting; the program keeps none of its own.
    QSettings().remove(QStringLiteral("AppleShowScrollBars"));
    Informe::conectar(*estudio_);
    estudio_->ponerRenderizadorDelActa(renderizadorDelActa(*estudio_));
}

Delegado::~Delegado()
{
    terminar();
}

void Delegado::salir(int estado)
{
    QCoreApplication::exit(estado);
}

void Delegado::arrancar()
{
    // 1. Self-tests and walkthroughs instead of the user interface.
    if (Pruebas::siSePidieron(argumentos_))
        return;
    if (Recorridos::siSePidieron(argumentos_))
        return;
    // The devices the microphone's watch reads below, asked for while the settings, the
    // windows' controller and the menus are made.
    Pulso::adelantarConsulta();
    // The walk needs no sound: with the engine off it runs the same on any machine. With
    // "--con-sonido" it measures through a test sound server.
    if (opciones_.explorar && !opciones_.conSonido)
        Tomador::setApagado(true);
    // Ended from outside (the session, `kill`): as a quit, but nobody can be asked.
    senales_ = std::make_unique<SenalesDeFin>(
        [this] {
            if (ventanas_)
                terminarSinPreguntar(*ventanas_);
            else
                salir(0);
        },
        // The display went away (or another end that skips the loop): no window can ask.
        // Then the process leaves as main() makes it leave, without the libraries' static
        // destructors, which the sound backend can abort in.
        [this] {
            if (ventanas_)
                ventanas_->guardarSinPreguntar();
            std::fflush(stdout);
            std::fflush(stderr);
            std::_Exit(1);
        });
    // 2. Updates, unless a developer or test run.
    if (!opciones_.algunGuion && !qEnvironmentVariableIsSet("QUILVANO_CARPETA"))
        Actualizador::compartido();
    // 4. The settings and their look.
    Ajustes::compartidos();
    AparienciaDeLosAjustes::seguir();
    if (opciones_.temaPedido)
        Arranque::temaDeEstaCorrida(opciones_);
    // 5, 6. Windows, menus, keyboard and the tray item.
    ventanas_ = std::make_unique<Ventanas>(*estudio_, *inicio_);
    menus_ = std::make_unique<Menus>([] { return Ventanas::compartidas(); });
    ventanas_->ponerAcciones(menus_->acciones());
    teclado_ = std::make_unique<TecladoDelEstudio>([] { return Ventanas::compartidas(); });
    qApp->installEventFilter(teclado_.get());
    // The tray item asks the desktop for a tray, a blocking round trip: not before the
    // first frame.
    TrasElPrimerCuadro::hacer(this, [this] {
        if (estudio_)
            barra_ = std::make_unique<BarraDeMenu>(*estudio_);
    });
    // 7. Devices coming and going.
    estudio_->vigilarElMicrofono();
    BarraFina::vigilar();
    // 9. Audio routing from the settings.
    ponerRutasDeAudio(estudio_->tomador(), Ajustes::compartidos().d());
    // 10. Samples written into the projects folder.
    if (opciones_.sembrar)
        sembrar();
    if (opciones_.sembrarLargos)
        sembrarLargos();
    // 11. The first window.
    TrasElPrimerCuadro::avisarSiSePide(this);
    primeraVentana();
    // Told once the first window is up, not in the middle of starting.
    if (!opciones_.algunGuion)
        QTimer::singleShot(0, this, [this] {
            if (ventanas_) {
                ventanas_->avisarAjustesIlegibles(Ajustes::compartidos());
                ventanas_->avisarApartados();
            }
        });
    // 12. A step of the start window.
    if (opciones_.inicioPaso) {
        ventanas_->abrirInicio();
        ventanas_->aplicarPasoDeInicio(*opciones_.inicioPaso);
    }
    programarAjustesYPdf();
    if (opciones_.reabrir)
        QTimer::singleShot(0, this, [] {
            if (Ventanas::compartidas())
                Ventanas::compartidas()->ajustes().reabrir();
        });
    // 14. The snapshot.
    FotoDeVentana::siSePidio(opciones_, [this](int estado) {
        DatosVistos::anotar(*estudio_, *inicio_);
        salir(estado);
    });
    // Packages given on the command line, as the desktop hands them over.
    abrir(opciones_.paquetes);
    // Without the samples, the harness acts on the package given, once it is open.
    if (!opciones_.pro && !opciones_.ejemplos && !opciones_.paquetes.isEmpty() && estudio_->proyecto())
        Arranque::aplicar(opciones_, *estudio_);
    // 16. The usage ping, 3 s from now and then hourly.
    const QStringList argumentos = argumentos_;
    QTimer::singleShot(3000, this, [argumentos] { Presencia::alArrancar(argumentos); });
    presencia_.setInterval(3600 * 1000);
    connect(&presencia_, &QTimer::timeout, this, [argumentos] { Presencia::alArrancar(argumentos); });
    presencia_.start();
    // The seeded walk of the windows, once the first window is up.
    if (opciones_.explorar) {
        Explorador::Ganchos ganchos;
        ganchos.alFrente = [this] {
            if (ventanas_)
                ventanas_->alFrente();
        };
        Explorador::empezar(argumentos_, opciones_, *estudio_, *inicio_, std::move(ganchos));
    }
    // Later starts hand their packages here, to the holder of the lock only.
    if (turno_) {
        // No copy runs before this one does: what copies killed in an earlier run left in
        // the backup folder goes now, off the window's thread (a partial copy may be large).
        QThreadPool::globalInstance()->start(
            [carpeta = Ajustes::compartidos().d().carpetaDeCopia] { Archivo::limpiarRespaldo(carpeta); });
        QPointer<Delegado> yo(this);
        instancia_ = std::make_unique<Instancia>(std::move(turno_), [yo](const QStringList& paquetes) {
            if (!yo)
                return;
            // A dialog that holds the person (a file dialog, a question) was asked about the
            // project in front: what a later start hands over opens once it is answered.
            BucleAnidado::sinDialogoModal(yo, [yo, paquetes] {
                if (!yo)
                    return;
                if (paquetes.isEmpty())
                    yo->ventanas_->alFrente();
                else
                    yo->abrir(paquetes);
            });
        });
    }
}

void Delegado::sembrar()
{
    sembrarProyectos({Ejemplos::cafeRoma(), Ejemplos::aulaTlalpan(), Ejemplos::casaReforma()});
}

void Delegado::sembrarLargos()
{
    std::vector<Proyecto> proyectos{Ejemplos::cafeRoma(), Ejemplos::aulaTlalpan(), Ejemplos::casaReforma(),
                                    Ejemplos::aulaTlalpan()};
    const QStringList nombres{QStringLiteral("Sala de control del Auditorio Municipal de Tlalpan"),
                              QStringLiteral("Aula 4 · Prepa Tlalpan · segundo piso poniente"),
                              QStringLiteral("Casa Reforma"), QStringLiteral("Café Roma")};
    for (size_t i = 0; i < proyectos.size(); ++i) {
        proyectos[i].id = QUuid::createUuid();
        proyectos[i].nombre = nombres[qsizetype(i)];
        proyectos[i].cliente = QStringLiteral("Grupo Inmobiliario Reforma Poniente, S.A. de C.V.");
    }
    sembrarProyectos(proyectos);
}

void Delegado::sembrarProyectos(const std::vector<Proyecto>& proyectos)
{
    const Ajustes::Datos& d = Ajustes::compartidos().d();
    const Archivo::Opciones donde{d.carpetaDeProyectos, d.nombreDelArchivo};
    for (const Proyecto& p : proyectos) {
        // A free name: an existing package of the same name is never written over.
        const QString paquete = Archivo::rutaLibre(p.nombre, QString(), donde);
        try {
            Archivo::guardar(p, paquete, Archivo::Paquete::nuevo);
            Recientes::anotar(paquete);
        } catch (...) {
            // A sample that cannot be written is skipped.
        }
    }
}

void Delegado::primeraVentana()
{
    if (opciones_.pro) {
        estudio_->abrir(*EjemplosPro::de(*opciones_.pro), std::nullopt);
        estudio_->ponerActivoID(estudio_->abiertos().front().proyecto.id);
        Arranque::aplicar(opciones_, *estudio_);
        ventanas_->abrirEstudio();
        return;
    }
    if (opciones_.ejemplos) {
        for (const Proyecto& p : {Ejemplos::casaReforma(), Ejemplos::aulaTlalpan(), Ejemplos::cafeRoma()})
            estudio_->abrir(p, std::nullopt);
        const auto& tabs = estudio_->abiertos();
        const size_t activa = opciones_.ejemplo && size_t(*opciones_.ejemplo) < tabs.size() ? size_t(*opciones_.ejemplo) : 0;
        estudio_->ponerActivoID(tabs.at(activa).proyecto.id);
        if (opciones_.medido)
            Herramientas::medirMuestra(*estudio_);
        Arranque::aplicar(opciones_, *estudio_);
        ventanas_->abrirEstudio();
        ventanas_->actualizarToma();
        return;
    }
    if (opciones_.primeraVez || !QSettings().value(QStringLiteral("yaVioLaPrimeraVez"), false).toBool()) {
        ventanas_->abrirPrimeraVez();
        return;
    }
    // A report run writes the report of what it was given, never of the last project.
    if (!opciones_.pdf && Ajustes::compartidos().d().abrirElUltimo) {
        const QStringList recientes = Recientes::rutas();
        // A last project that no longer opens leaves the start window, never no window.
        if (!recientes.isEmpty() && ventanas_->abrirProyecto(recientes.constFirst()))
            return;
    }
    ventanas_->abrirInicio();
}

void Delegado::programarAjustesYPdf()
{
    const bool muestras = opciones_.pro || opciones_.ejemplos;
    // 13. Without samples the start sequence opens the settings; with them the harness.
    if (opciones_.ajustes && !muestras) {
        ventanas_->abrirAjustes(*opciones_.ajustes);
    } else if (opciones_.ajustes) {
        QPointer<Delegado> yo(this);
        QTimer::singleShot(0, this, [yo] {
            if (!yo || !Ventanas::compartidas())
                return;
            Ventanas::compartidas()->abrirAjustes(*yo->opciones_.ajustes);
            Arranque::aplicarModalDeAjustes(yo->opciones_, Ventanas::compartidas()->ajustes());
        });
    }
    // The report of the samples, or of the packages given (the last one that opens), then
    // the end; with nothing open, the end with the reason.
    if (opciones_.pdf) {
        // A run that writes a file and ends waits for nobody: a package that does not open
        // is said on standard error, and is the reason when no report could be written.
        auto motivos = std::make_shared<QStringList>();
        ventanas_->ponerAlerta([motivos](const QString& titulo, const QString& texto) {
            *motivos << titulo + QStringLiteral(": ") + texto;
            std::fputs((motivos->constLast() + QLatin1Char('\n')).toUtf8().constData(), stderr);
            std::fflush(stderr);
        });
        QPointer<Delegado> yo(this);
        const auto exportar = [yo, motivos] {
            if (!yo)
                return;
            Arranque::ResultadoDelPdf r = Arranque::escribirPdf(*yo->estudio_, *yo->opciones_.pdf);
            if (!r.escrito && !yo->estudio_->proyecto() && !motivos->isEmpty())
                r.linea = QStringLiteral("pdf falló: ") + motivos->join(QStringLiteral("; "));
            imprimir(r.linea);
            DatosVistos::anotar(*yo->estudio_, *yo->inicio_);
            salir(r.escrito ? 0 : 1);
        };
        // Simulated measurements land a moment later; the report waits for them.
        QTimer::singleShot(0, this, [this, exportar] {
            if (!estudio_->simulando()) {
                exportar();
                return;
            }
            connect(estudio_.get(), &EstudioFacade::simulandoCambio, this, [this, exportar] {
                if (!estudio_->simulando())
                    exportar();
            });
        });
    }
}

void Delegado::abrir(const QStringList& paquetes)
{
    if (ventanas_ && !paquetes.isEmpty())
        ventanas_->abrirPaquetes(paquetes);
}

void Delegado::terminar()
{
    // The process leaves without its statics: the recent list's notes go in first.
    Recientes::esperarEscrituras();
    if (!estudio_)
        return;
    presencia_.stop();
    instancia_.reset();
    if (teclado_)
        qApp->removeEventFilter(teclado_.get());
    estudio_->guardarAhora(false);
    // And those of the last save.
    Recientes::esperarEscrituras();
    barra_.reset();
    teclado_.reset();
    menus_.reset();
    ventanas_.reset();
    // The model's engine stops its streams as it goes; then the server connection.
    estudio_.reset();
    inicio_.reset();
    VigiaDePulso::soltar();
    senales_.reset();
}
