#pragma once
// A walk of the program (`quilvano --explorar`) run by a test: in a folder of its own,
// offscreen, without a sound server unless the test gives one; its output and the action
// lines in it.

#include "tests/RutasDePruebas.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>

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

// A walk started in a folder of its own, without a screen or a sound server; `antes` is
// a program the walk is started through. `terminar` waits for it and reads its output.
class CaminataEnCurso {
public:
    explicit CaminataEnCurso(const QStringList& argumentos, const QProcessEnvironment& extra = {}, bool conCarpeta = true,
                             const QStringList& antes = {})
    {
        QProcessEnvironment entorno = entornoDeCaminata(carpeta_.filePath(QStringLiteral("caminata")));
        if (!conCarpeta)
            entorno.remove(QStringLiteral("QUILVANO_CARPETA"));
        for (const QString& k : extra.keys())
            entorno.insert(k, extra.value(k));
        p_.setProcessEnvironment(entorno);
        p_.setWorkingDirectory(carpeta_.path());
        p_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        if (antes.isEmpty())
            p_.start(RutasDePruebas::binario(), argumentos);
        else
            p_.start(antes.front(), antes.mid(1) + QStringList{RutasDePruebas::binario()} + argumentos);
        reloj_.start();
    }

    // Within 55 seconds of its start, or it is ended and counts as failed (-1).
    Caminata terminar()
    {
        Caminata c;
        if (!p_.waitForFinished(int(std::max<qint64>(1, 55000 - reloj_.elapsed())))) {
            p_.kill();
            p_.waitForFinished();
        } else {
            c.estado = p_.exitStatus() == QProcess::NormalExit ? p_.exitCode() : -2;
        }
        c.salida = QString::fromUtf8(p_.readAllStandardOutput());
        static const QRegularExpression accion(QStringLiteral("^#\\d+ "));
        for (const QString& linea : c.salida.split(QLatin1Char('\n')))
            if (accion.match(linea).hasMatch())
                c.acciones << linea;
        return c;
    }

private:
    QTemporaryDir carpeta_;
    QProcess p_;
    QElapsedTimer reloj_;
};

inline Caminata caminar(const QStringList& argumentos, const QProcessEnvironment& extra = {}, bool conCarpeta = true,
                        const QStringList& antes = {})
{
    return CaminataEnCurso(argumentos, extra, conCarpeta, antes).terminar();
}

// The end of a walk's output: where it stopped and why.
inline QByteArray finDeLaSalida(const Caminata& c)
{
    // Qt Test cuts a message at about a thousand characters: the end is what tells.
    return c.salida.right(900).toUtf8();
}

