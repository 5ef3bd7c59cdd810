#pragma once
// The study model as a harness start leaves it: the three samples open without packages,
// the first active, every file and preference in a temporary folder.

#include "Dominio/Pasos/Ejemplos.h"
#include "Negocio/Estudio/EstudioFacade.h"

#include <QSettings>
#include <QTemporaryDir>

namespace Muestras {

// Points QUILVANO_CARPETA and the preferences into `carpeta`. Call first.
inline void preparar(const QTemporaryDir& carpeta)
{
    qputenv("QUILVANO_CARPETA", carpeta.path().toUtf8());
    const QString preferencias = carpeta.filePath(QStringLiteral("preferencias"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, preferencias);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, preferencias);
    QSettings().clear();
}

// A temporary folder that holds every file and preference of the test program that keeps
// it; without one the program stops before it could touch the user's own.
struct Carpeta : QTemporaryDir {
    Carpeta()
    {
        if (!isValid())
            qFatal("no temporary folder for the test's files");
        preparar(*this);
    }
};

inline void abrir(EstudioFacade& e)
{
    for (const Proyecto& p : {Ejemplos::casaReforma(), Ejemplos::aulaTlalpan(), Ejemplos::cafeRoma()})
        e.abrir(p, std::nullopt);
    e.ponerActivoID(e.abiertos().front().proyecto.id);
}

} // namespace Muestras
