#pragma once
// A study model over a sample project, with settings and projects kept in a temporary
// folder, for the catalogue dialogs' tests.

#include "Dominio/Pasos/Ejemplos.h"
#include "Negocio/Estudio/EstudioFacade.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <memory>

struct BancoDeCatalogo {
    QTemporaryDir carpeta;
    std::unique_ptr<EstudioFacade> modelo;

    explicit BancoDeCatalogo(const Proyecto& p = Ejemplos::casaReforma())
    {
        qputenv("QUILVANO_CARPETA", carpeta.path().toUtf8());
        const QString preferencias = carpeta.filePath(QStringLiteral("preferencias"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, preferencias);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, preferencias);
        modelo = std::make_unique<EstudioFacade>();
        modelo->abrir(p, std::nullopt);
    }
    const Proyecto& p() const { return *modelo->proyecto(); }
    // Runs what is queued, the deletion of replaced rows included.
    static void asentar()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
};

// Shows a dialog at its size hint, the way the study window's veil does.
inline void mostrar(QWidget& dialogo, QSize tamano = {})
{
    dialogo.resize(tamano.isValid() ? tamano : dialogo.sizeHint());
    dialogo.show();
    BancoDeCatalogo::asentar();
}

// Types `texto` key by key, letters outside ASCII included.
inline void teclear(QWidget* campo, const QString& texto)
{
    for (QChar c : texto) {
        if (c.unicode() < 128)
            QTest::keyClick(campo, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, campo, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// The field emptied and typed into anew, as a person replaces what it holds.
inline void escribir(QLineEdit* campo, const QString& texto)
{
    campo->setFocus();
    campo->selectAll();
    QTest::keyClick(campo, Qt::Key_Backspace);
    teclear(campo, texto);
}
