#pragma once
// The study window at 1180 × 760 over a sample, offscreen, for benchmarks that drive it as
// a person does: what a gesture costs is the event, the model's answer and every repaint it
// causes, painted before the next one.

#include "CpuDelHilo.h"
#include "Medianas.h"
#include "TemporizadoresPendientes.h"

#include "Dominio/Acustica/Medidas.h"
#include "App/Ventanas.h"
#include "Dominio/Pasos/Ejemplos.h"
#include "Negocio/Inicio/InicioFacade.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Estudio/VentanaEstudio.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <typeinfo>

namespace EnLaVentana {

// Counts the paint events of the widgets `cuenta` accepts (all by default) while it lives.
class Pinturas : public QObject {
public:
    explicit Pinturas(std::function<bool(QWidget*)> cuenta = {}) : cuenta_(std::move(cuenta))
    {
        qApp->installEventFilter(this);
    }
    ~Pinturas() override { qApp->removeEventFilter(this); }
    long cuantas = 0;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Paint && objeto->isWidgetType()
            && (!cuenta_ || cuenta_(static_cast<QWidget*>(objeto))))
            ++cuantas;
        return false;
    }

private:
    std::function<bool(QWidget*)> cuenta_;
};

// The class `w` is, by its own name: a widget declared without Q_OBJECT (a live dot, a
// window's border) reads as the Qt class it derives from in its meta-object, and a count
// by that name lumps them together.
inline QString claseDe(const QObject* w)
{
    const char* crudo = typeid(*w).name();
    int estado = 0;
    char* legible = abi::__cxa_demangle(crudo, nullptr, nullptr, &estado);
    QString nombre = QString::fromLatin1(legible ? legible : crudo);
    std::free(legible);
    return nombre.remove(QStringLiteral("(anonymous namespace)::"));
}

// Inside `raiz`, `raiz` included.
inline std::function<bool(QWidget*)> dentroDe(QWidget* raiz)
{
    return [raiz](QWidget* w) { return raiz && (w == raiz || raiz->isAncestorOf(w)); };
}

inline void pintarLoPendiente()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// What a gesture costs the window's thread until the window is quiet again: the gesture,
// then the event loop until 300 ms of wall time pass with no paint and no timer firing (a
// card's fade, a deferred rebuild, a second frame), and then no timer is left started to
// fire within 5 s (a rebuild deferred longer, an autosave): the loop waits for it. The
// clock is the main thread's CPU, and it stops at the end of the last paint or timer; the
// quiet that follows is checked after it, and not counted. `quieta` says whether the quiet
// came within `topeMs`; else `pendientes` names the timers still waiting then.
// (The text cursor's blinking is no work of the gesture's: `correr` turns it off.)
struct Quieta {
    double cpu = 0;      // s, main thread
    double reloj = 0;    // s, wall time to the last paint or timer
    bool quieta = false;
    QStringList pendientes;
};

class Actividad : public QObject {
public:
    explicit Actividad(const QObject* propio) : propio_(propio) { qApp->installEventFilter(this); }
    ~Actividad() override { qApp->removeEventFilter(this); }
    bool hubo = false;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Paint || evento->type() == QEvent::UpdateRequest)
            hubo = true;
        else if (evento->type() == QEvent::Timer && objeto != propio_) {
            // Qt's font and pixmap caches trim themselves now and then: housekeeping.
            const QByteArray clase = typeid(*objeto).name();
            if (!clase.contains("QFontCache") && !clase.contains("QPMCache"))
                hubo = true;
        }
        return false;
    }

private:
    const QObject* propio_;
};

// The timers started and not yet fired, but `propio`, and the CPU spent looking, which is
// no work of the window's.
struct Pendientes {
    QStringList cuales;
    double cpu = 0;
};
inline Pendientes pendientes(const QObject* propio)
{
    const double antes = cpuDelHilo();
    Pendientes p{TemporizadoresPendientes::pendientes(propio), 0};
    p.cpu = cpuDelHilo() - antes;
    return p;
}

inline Quieta hastaQuieta(const std::function<void()>& gesto, int topeMs = 10000)
{
    // Wakes the wait below while nothing else does; its own ticks are no activity.
    QTimer pulso;
    pulso.setInterval(25);
    pulso.start();
    Actividad actividad(&pulso);
    QElapsedTimer reloj;
    reloj.start();
    const double inicio = cpuDelHilo();
    double fin = inicio;
    qint64 ultima = 0;
    gesto();
    QCoreApplication::sendPostedEvents();
    fin = cpuDelHilo();
    ultima = reloj.elapsed();
    Quieta q;
    // The looking for pending timers, up to now and up to the last activity.
    double buscando = 0, buscandoHastaFin = 0;
    qint64 ultimaBusqueda = -1;
    while (reloj.elapsed() < topeMs) {
        actividad.hubo = false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        if (actividad.hubo) {
            fin = cpuDelHilo();
            ultima = reloj.elapsed();
            buscandoHastaFin = buscando;
        } else if (reloj.elapsed() - ultima >= 300
                   && (ultimaBusqueda < ultima || reloj.elapsed() - ultimaBusqueda >= 100)) {
            ultimaBusqueda = reloj.elapsed();
            const Pendientes p = pendientes(&pulso);
            buscando += p.cpu;
            q.pendientes = p.cuales;
            if (p.cuales.isEmpty()) {
                q.quieta = true;
                break;
            }
        }
    }
    q.cpu = fin - inicio - buscandoHastaFin;
    q.reloj = double(ultima) / 1000;
    return q;
}

// Runs the event loop until 300 ms pass without a paint and no timer is left to fire soon
// (at most a few seconds): the first frame, card fades, background computations and the
// autosave settle first.
inline void esperarQuietud()
{
    // A gesture a benchmark calls outside any event leaves its deleteLater() at the
    // outermost level, which processEvents never reaches; the window's loop deletes them as
    // soon as the gesture's event returns.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QElapsedTimer reloj;
    reloj.start();
    while (reloj.elapsed() < 6000) {
        Pinturas pinturas;
        QElapsedTimer tramo;
        tramo.start();
        while (tramo.elapsed() < 300)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (pinturas.cuantas == 0 && pendientes(nullptr).cuales.isEmpty())
            return;
    }
}

// The room sample with the largest floor.
inline Proyecto elMayor()
{
    Proyecto mayor = Ejemplos::casaReforma();
    for (Proyecto p : {Ejemplos::aulaTlalpan(), Ejemplos::cafeRoma()})
        if (Acustica::areaEnPlanta(p.recinto().vertices) > Acustica::areaEnPlanta(mayor.recinto().vertices))
            mayor = p;
    return mayor;
}

// The program's files and preferences in a folder of their own.
inline void enCarpetaPropia(const QTemporaryDir& carpeta)
{
    qputenv("QUILVANO_CARPETA", carpeta.path().toUtf8());
    const QString preferencias = carpeta.filePath(QStringLiteral("preferencias"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, preferencias);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, preferencias);
}

// The study window alone, without the program's frame and window controller.
struct Ventana {
    QTemporaryDir carpeta;
    std::unique_ptr<EstudioFacade> modelo;
    std::unique_ptr<VentanaEstudio> ventana;

    explicit Ventana(const Proyecto& p)
    {
        enCarpetaPropia(carpeta);
        modelo = std::make_unique<EstudioFacade>();
        modelo->abrir(p, std::nullopt);
        ventana = std::make_unique<VentanaEstudio>(*modelo);
        ventana->resize(1180, 760);
        ventana->show();
        (void)QTest::qWaitForWindowExposed(ventana.get());
    }
    ~Ventana()
    {
        ventana.reset();
        modelo.reset();
    }
};

// The program's windows as its window controller builds and shows them: the study window
// in its frame at 1180 × 760 over one project, and, as the model asks for them, the take
// window and the settings. The path a person takes.
struct Programa {
    QTemporaryDir carpeta;
    std::unique_ptr<EstudioFacade> modelo;
    std::unique_ptr<InicioFacade> inicio;
    std::unique_ptr<Ventanas> ventanas;

    explicit Programa(const Proyecto& p)
    {
        enCarpetaPropia(carpeta);
        modelo = std::make_unique<EstudioFacade>();
        inicio = std::make_unique<InicioFacade>();
        ventanas = std::make_unique<Ventanas>(*modelo, *inicio);
        modelo->abrir(p, std::nullopt);
        ventanas->abrirEstudio();
        marco()->resize(1180, 760);
        (void)QTest::qWaitForWindowExposed(marco());
    }
    ~Programa()
    {
        ventanas.reset();
        modelo.reset();
        inicio.reset();
    }
    // The study window's top level, and the study screen in it.
    QWidget* marco() const { return ventanas->ventanaEstudio(); }
    VentanaEstudio* estudio() const { return marco()->findChild<VentanaEstudio*>(); }
    // A click where `w` has `punto`, delivered to its window as the window system does it.
    static void clic(QWidget* w, QPoint punto)
    {
        QTest::mouseClick(w->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier, w->mapTo(w->window(), punto));
    }
};

// Runs the benchmarks offscreen with no sound server to talk to, so that the CPU measured
// is the program's own, and then hands their medians to `informar`.
inline int correr(int argc, char** argv, const std::function<void(const Medianas&)>& informar)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("PULSE_SERVER", "unix:/nonexistent/quilvano-sin-servidor");
    // Before any object is made, so that the quiet checks see every timer.
    if (!TemporizadoresPendientes::seguirObjetos())
        std::fprintf(stderr, "Esta Qt no deja seguir los objetos: la quietud no mira los temporizadores pendientes.\n");
    QApplication app(argc, argv);
    QApplication::setCursorFlashTime(0);
    benchmark::Initialize(&argc, argv);
    Medianas medianas;
    benchmark::RunSpecifiedBenchmarks(&medianas);
    informar(medianas);
    benchmark::Shutdown();
    return 0;
}

} // namespace EnLaVentana
