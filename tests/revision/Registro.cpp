/*
 * Gets a window's recorder line by having it written to a temporary file and parsing it back.
 */
#include "Registro.h"

#include "Herramientas/RevisionDeTextos.h"

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

namespace Revision {

QJsonObject registrar(QWidget& ventana)
{
    // New on every call, so the line read back can't be left from an earlier one.
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(QStringLiteral("revision.jsonl"));
    RevisionDeTextos::empezar();
    if (!RevisionDeTextos::anotar(ventana, QStringLiteral("prueba"), ruta))
        return {};
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readLine()).object();
}

QJsonObject registroDe(QWidget* dentro, QSize tamano)
{
    // Deletes `dentro` on leaving, even early: pass a heap widget.
    QWidget ventana;
    ventana.resize(tamano);
    dentro->setParent(&ventana);
    dentro->move(10, 10);
    ventana.show();
    if (!QTest::qWaitForWindowExposed(&ventana))
        return {};
    return registrar(ventana);
}

} // namespace Revision
