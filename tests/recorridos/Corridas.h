#pragma once
// Shared by the walkthrough tests: a run that keeps its lines, and settings of their own.

#include "Herramientas/Recorridos/Corrida.h"
#include "Nucleo/Audio/Tomador.h"

#include <QSettings>
#include <QTemporaryDir>

namespace Corridas {

struct Salida {
    QStringList lineas;
    Recorridos::Corrida corrida{[this](const QString& l) { lineas << l; }};
};

// The settings the walkthroughs store go to a folder of this test run, never to a record
// an earlier run left behind; the audio engine is off, as the runner leaves it.
inline void preparar(const QTemporaryDir& preferencias)
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, preferencias.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, preferencias.path());
    QSettings().clear();
    Tomador::setApagado(true);
}

} // namespace Corridas
