#pragma once
// A walk of the program (`quilvano --explorar`) run by a test: in a folder of its own,
// offscreen, without a sound server unless the test gives one; its output and the action
// lines in it.

#include "tests/RutasDePruebas.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

struct Caminata {
    int estado = -1;
    QString salida;
    QStringList acciones;  // the numbered action lines, in order
};

// The environment of a walk in `carpeta`, without a screen or a sound server.
inline QProcessEnvironment entornoDeCaminata(const QString& carpeta)
{
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    entorno.insert(QStringLiteral("QUILVANO_CARPETA"), carpeta);
    entorno.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:/nonexistent"));
    return entorno;
}

// Runs the walk in a folder of its own, without a screen or a sound server; `antes` is a
// program the walk is started through.
inline Caminata caminar(const QStringList& argumentos, const QProcessEnvironment& extra = {}, bool conCarpeta = true,
                 const QStringList& antes = {})
{
    QTemporaryDir carpeta;
    QProcessEnvironment entorno = entornoDeCaminata(carpeta.filePath(QStringLiteral("caminata")));
    if (!conCarpeta)
        entorno.remove(QStringLiteral("QUILVANO_CARPETA"));
    for (const QString& k : extra.keys())
        entorno.insert(k, extra.value(k));
    QProcess p;
    p.setProcessEnvironment(entorno);
    p.setWorkingDirectory(carpeta.path());
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    if (antes.isEmpty())
        p.start(RutasDePruebas::binario(), argumentos);
    else
        p.start(antes.front(), antes.mid(1) + QStringList{RutasDePruebas::binario()} + argumentos);
    Caminata c;
    if (!p.waitForFinished(55000)) {
        p.kill();
        p.waitForFinished();
    } else {
        c.estado = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    }
    c.salida = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression accion(QStringLiteral("^#\\d+ "));
    for (const QString& linea : c.salida.split(QLatin1Char('\n')))
        if (accion.match(linea).hasMatch())
            c.acciones << linea;
    return c;
}

// The end of a walk's output: where it stopped and why.
inline QByteArray finDeLaSalida(const Caminata& c)
{
    // Qt Test cuts a message at about a thousand characters: the end is what tells.
    return c.salida.right(900).toUtf8();
}

