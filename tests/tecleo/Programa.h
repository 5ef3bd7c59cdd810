#pragma once
// The whole program as a person has it: the study and settings windows with their menus
// and keys, projects saved in packages, and the autosave running with a short delay.

#include "../arranque/Muestras.h"
#include "../arranque/ProgramaAlArrancar.h"
#include "Negocio/Archivo/Archivo.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Negocio/Inicio/InicioFacade.h"
#include "SistemaDeDiseno/Componentes/CampoNumerico.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include <map>

struct Programa : ProgramaAlArrancar {
    Programa() { estudio.ponerTiempos({std::chrono::milliseconds(10), std::chrono::milliseconds(8000)}); }

    // Saves `p` in a new package of `carpeta` and opens it as the active tab.
    QString abrir(const Proyecto& p, const QTemporaryDir& carpeta)
    {
        const QString paquete = carpeta.filePath(p.id.toString(QUuid::WithoutBraces) + QStringLiteral(".qlv"));
        Archivo::guardar(p, paquete, Archivo::Paquete::nuevo);
        estudio.abrir(p, paquete);
        return paquete;
    }

    QWidget* ventana() const { return ventanas.ventanaEstudio(); }

    // The study window on screen and in front.
    void alFrente()
    {
        ventanas.abrirEstudio();
        (void)QTest::qWaitForWindowExposed(ventana());
        QApplication::setActiveWindow(ventana());
        (void)QTest::qWaitForWindowActive(ventana());
        asentar();
    }

    // `ventana` shown, in front and with the keyboard in it, as a window a person just
    // opened; null when it did not come so.
    static QWidget* conElTeclado(QWidget* ventana)
    {
        if (!ventana || !QTest::qWaitFor([ventana] { return ventana->isVisible(); }) || !QTest::qWaitForWindowActive(ventana))
            return nullptr;
        const bool dentro = QTest::qWaitFor([ventana] {
            return QApplication::focusWidget() && QApplication::focusWidget()->window() == ventana;
        });
        return dentro ? ventana : nullptr;
    }

    // Runs what the program queued: rebuilds, the deletion of what they replaced.
    static void asentar()
    {
        for (int i = 0; i < 4; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
};

// Every file of a package, by its path inside it, with its bytes.
inline std::map<QString, QByteArray> bytesDe(const QString& paquete)
{
    std::map<QString, QByteArray> r;
    const QDir raiz(paquete);
    QDirIterator it(paquete, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString ruta = it.next();
        QFile f(ruta);
        if (f.open(QIODevice::ReadOnly))
            r[raiz.relativeFilePath(ruta)] = f.readAll();
    }
    if (r.empty()) {
        QFile f(paquete);
        if (f.open(QIODevice::ReadOnly))
            r[QString()] = f.readAll();
    }
    return r;
}

// The number field that holds the keyboard focus, or null.
inline CampoNumerico* campoEnfocado()
{
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (auto* c = qobject_cast<CampoNumerico*>(w))
            return c;
    return nullptr;
}

// Keys go where the focus is (to the active window when no widget has it), as a
// person's do.
inline QWidget* alFoco()
{
    return QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
}

inline void teclearAlFoco(const QString& texto)
{
    for (QChar c : texto)
        if (QWidget* w = alFoco())
            QTest::keyClick(w, char(c.unicode()));
}

inline void pulsarAlFoco(Qt::Key tecla, Qt::KeyboardModifiers modificadores = Qt::NoModifier)
{
    if (QWidget* w = alFoco())
        QTest::keyClick(w, tecla, modificadores);
}
