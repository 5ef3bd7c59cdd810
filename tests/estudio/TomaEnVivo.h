#pragma once
// What the live take tests share: the project document and the response files of a
// package, and a take at position 1 measured through the test sound server, once more
// when the shared machine starved the server mid-signal.

#include "Negocio/Estudio/EstudioFacade.h"
#include "tests/estudio/Entorno.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <functional>

namespace TomaEnVivo {

inline QJsonObject leerProyecto(const QString& paquete)
{
    QFile f(paquete + QStringLiteral("/proyecto.json"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

inline QStringList archivosDeAudio(const QString& paquete)
{
    return QDir(paquete + QStringLiteral("/audio")).entryList(QDir::Files);
}

// Starts a take at position 1 of the active project and waits until it has ended,
// running `durante` once the loudspeaker sounds. `otraVez` puts back what `durante`
// changed (the active tab, an open project) before a retry, so a retry measures the same
// project again.
inline void medir(EstudioFacade& e, const std::function<void()>& durante = {},
                  const std::function<void()>& otraVez = {})
{
    for (int vez = 0; vez < 3; ++vez) {
        if (vez > 0 && otraVez)
            otraVez();
        e.empezarToma(1);
        QVERIFY(e.tomaEnCurso());
        if (durante) {
            QVERIFY(QTest::qWaitFor([&] { return e.pantallaDeToma() && e.pantallaDeToma()->avance > 0.05; }, 20000));
            durante();
        }
        QVERIFY(QTest::qWaitFor([&] { return Entorno::tomaTerminada(e); }, 90000));
        if (!Entorno::salidaInterrumpida(e))
            return;
    }
}

} // namespace TomaEnVivo
