/*
 * Builds the rooms' impulse responses and derives, from a room's name and the environment, the
 * sources and files that belong to it. The paths hang from the folder of the server's socket: when
 * PULSE_SERVER is not a unix: address that folder is empty, and archivo then returns an empty path
 * and reanudaciones 0.
 */
#include "Salas.h"

#include "Nucleo/DSP/DSP.h"
#include "Nucleo/Medicion/Excitacion.h"
#include "Nucleo/Simulador/Sintesis.h"

#include <QDir>
#include <QFile>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>

#include <cmath>

namespace Salas {

std::optional<Sala> porNombre(const QString& nombre)
{
    for (const Sala& s : todas)
        if (nombre == QLatin1String(s.nombre))
            return s;
    return std::nullopt;
}

std::vector<float> respuesta(const Sala& sala, double fs)
{
    Simulador::Escena e;
    e.fuente = {2.0, 3.5, 1.5};
    e.microfono = {6.2, 2.4, 1.2};
    e.largo = 9;
    e.ancho = 7;
    e.alto = 3.2;
    e.alfa = {0.3, 0.3, 0.3, 0.3, 0.2, 0.5};
    e.tiempos.assign(sala.tiempos.begin(), sala.tiempos.end());
    std::vector<float> ir = Simulador::sintetizar(e, fs, sala.duracion, sala.semilla);
    if (ir.empty())
        return ir;
    // The response's own peak does not tell how loud a sweep comes out, so a 3 s sweep is played
    // through it and measured. Convolution is linear: a peak of 2.0 scales the response by 0.25
    // and the output lands on 0.5.
    const std::vector<float> barrido = Medicion::barridoPrincipal(3, fs);
    const std::vector<float> salida = DSP::convolucion(barrido, ir);
    float pico = 0;
    for (float v : salida)
        pico = std::max(pico, std::fabs(v));
    // A silent output has no peak to divide by; the response then stays as it is.
    if (pico > 0)
        for (float& v : ir)
            v *= float(picoDeSalida / pico);
    return ir;
}

QString carpetaDelServidor()
{
    QString servidor = qEnvironmentVariable("PULSE_SERVER");
    if (!servidor.startsWith(QLatin1String("unix:")))
        return {};
    // Drops the five characters of the prefix: unix:/tmp/x/native gives /tmp/x.
    return QFileInfo(servidor.mid(5)).absolutePath();
}

QString carpetaCompartida()
{
    const QString carriles = qEnvironmentVariable("QUILVANO_CARRILES");
    return carriles.isEmpty() ? carpetaDelServidor() : carriles;
}

QString entrada(const QString& nombre)
{
    return QStringLiteral("quilvano_entrada_") + nombre;
}

QString entrada(const Sala& sala)
{
    return entrada(QLatin1String(sala.nombre));
}

QString archivo(const QString& nombre)
{
    const QString carpeta = carpetaDelServidor();
    return carpeta.isEmpty() ? QString() : carpeta + QStringLiteral("/sala-") + nombre + QStringLiteral(".caf");
}

QString archivo(const Sala& sala)
{
    return archivo(QLatin1String(sala.nombre));
}

int reanudaciones(const QString& nombre)
{
    const QString carpeta = carpetaDelServidor();
    QFile registro(carpeta + QStringLiteral("/bucle-") + nombre + QStringLiteral(".txt"));
    if (carpeta.isEmpty() || !registro.open(QIODevice::ReadOnly))
        return 0;
    return int(registro.readAll().count("vuelve a empezar"));
}

bool volvioAEmpezar(const QString& nombre, int antes)
{
    // The program under test goes on meanwhile, as it would in a test's wait.
    const QDeadlineTimer plazo(1100);
    // The full 1100 ms pass even if a restart is logged early, a little more than the loop's
    // one-second interval between looks.
    while (!plazo.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    return reanudaciones(nombre) != antes;
}

} // namespace Salas
