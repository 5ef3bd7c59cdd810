#pragma once
// The consultant's road through the program's windows, shared by its two programs: the
// first measures (a new project through the start window to the closed run), the second
// delivers (the analysis to the PDF report) from the package the first one saved.

#include "App/Ventanas.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Estudio/PasosDelProyecto.h"
#include "Pantallas/Medicion/VentanaDeToma.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "tests/EnLaToma.h"
#include "tests/Pulsar.h"
#include "tests/Visible.h"
#include "Salas.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <cstdio>
#include <optional>

namespace RecorridoDelConsultor {

inline const QString nombreDelProyecto = QStringLiteral("Cabina");

// The projects folder the measuring program saves into and the delivering one reads.
inline QString carpetaDeProyectos()
{
    const QString servidor = Salas::carpetaCompartida();
    return servidor.isEmpty() ? QString() : servidor + QStringLiteral("/recorrido-del-consultor");
}

inline QString paquete()
{
    return carpetaDeProyectos() + QLatin1Char('/') + nombreDelProyecto + QStringLiteral(".qlv");
}

// The settings the measuring program's sittings share, as a person's stay between two
// days of work.
inline QString carpetaDeAjustes()
{
    const QString servidor = Salas::carpetaCompartida();
    return servidor.isEmpty() ? QString() : servidor + QStringLiteral("/recorrido-del-consultor-ajustes");
}

// Settings in `carpeta`, emptied first when `deCero`, with no chime or desktop notice at
// the end of a position.
inline void preparar(const QString& carpeta, bool deCero)
{
    qputenv("QUILVANO_CARPETA", carpetaDeProyectos().toUtf8());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, carpeta);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, carpeta);
    if (deCero)
        QSettings().clear();
    Ajustes& a = Ajustes::compartidos();
    a.asignar(&Ajustes::Datos::sonarAlTerminar, false);
    a.asignar(&Ajustes::Datos::avisarAlTerminar, false);
    a.asignar(&Ajustes::Datos::mostrarLaGuia, false);
}

// Settings of this run only.
inline void preparar(const QTemporaryDir& preferencias)
{
    preparar(preferencias.path(), true);
}

// A button on screen by its title: the design's buttons and the plain ones. A design
// button counts where a person could click its middle (a step's button scrolled half out
// of the steps list does not).
inline QWidget* boton(QWidget* en, const QString& titulo)
{
    if (!en)
        return nullptr;
    for (auto* b : en->findChildren<Boton*>())
        if (b->titulo() == titulo && b->isVisible() && b->visibleRegion().contains(b->rect().center()))
            return b;
    // The painted buttons (choice cards, links) go by their name.
    for (auto* p : en->findChildren<Pulsable*>())
        if (p->accessibleName() == titulo && p->isVisible())
            return p;
    for (auto* b : en->findChildren<QAbstractButton*>())
        if (b->text() == titulo && b->isVisible())
            return b;
    return nullptr;
}

// Lets the windows take in what the model did.
inline void asentar()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Where the road has got to, with the seconds since it began.
inline void marca(const QElapsedTimer& reloj, const QString& tramo)
{
    std::printf("%s\n", qPrintable(QString::asprintf("  %5.1f s  ", reloj.elapsed() / 1000.0) + tramo));
    std::fflush(stdout);
}

inline PasosDelProyecto* pasos(const Ventanas& v)
{
    asentar();
    return visible<PasosDelProyecto>(v.ventanaEstudio());
}

// The action the steps list offers, as a person follows it: its button, told by its title.
inline void seguirElPaso(EstudioFacade& e, const Ventanas& v, const QString& titulo)
{
    PasosDelProyecto* lista = pasos(v);
    QVERIFY2(lista, "la lista de pasos no se ve");
    const auto todos = e.pasos();
    std::optional<QPoint> donde;
    QStringList ofrecidos;
    // A button below the list's visible part is scrolled into view with the wheel.
    for (int vuelta = 0; vuelta < 12; ++vuelta) {
        donde.reset();
        ofrecidos.clear();
        for (int i = 0; i < int(todos.size()); ++i) {
            const QRectF zona = lista->zona(PasosDelProyecto::accion(i));
            const auto accion = e.ayudaDelPaso(todos[size_t(i)].paso.vista, todos[size_t(i)].estado).accion;
            if (zona.isEmpty() || !accion)
                continue;
            ofrecidos << accion->titulo;
            if (accion->titulo.startsWith(titulo))
                donde = zona.center().toPoint();
        }
        if (!donde || lista->rect().contains(*donde))
            break;
        const QPointF centro = QRectF(lista->rect()).center();
        QWheelEvent rueda(centro, lista->mapToGlobal(centro), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(lista, &rueda);
        asentar();
    }
    QVERIFY2(donde, qPrintable(QStringLiteral("sin «%1» en los pasos: %2").arg(titulo, ofrecidos.join(QStringLiteral(" · ")))));
    PULSAR_EN(lista, *donde);
    asentar();
}

// A step's row in the steps list: its view.
inline void irAlPaso(EstudioFacade& e, const Ventanas& v, const QString& paso)
{
    PasosDelProyecto* lista = pasos(v);
    QVERIFY2(lista, "la lista de pasos no se ve");
    const auto todos = e.pasos();
    for (int i = 0; i < int(todos.size()); ++i)
        if (todos[size_t(i)].paso.nombre == paso) {
            const QRectF zona = lista->zona(PasosDelProyecto::renglon(i));
            QVERIFY2(!zona.isEmpty(), qPrintable(paso));
            PULSAR_EN(lista, zona.center().toPoint());
            asentar();
            return;
        }
    QFAIL(qPrintable(QStringLiteral("no hay paso «%1»").arg(paso)));
}

} // namespace RecorridoDelConsultor
