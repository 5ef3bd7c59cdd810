#pragma once
// Shared by the tests that play and record through the test sound server.

#include "Nucleo/Audio/Tomador.h"

#include <QProcess>
#include <QTest>

#include "tests/SalidaDeVivo.h"

#include <cmath>


namespace Vivo {

inline bool hayServidor()
{
    return !qEnvironmentVariableIsEmpty("PULSE_SERVER");
}

inline QString pactl(const QStringList& argumentos)
{
    QProcess p;
    p.start(QStringLiteral("pactl"), argumentos);
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// A sound-server module loaded for one test and unloaded however the test ends.
struct Modulo {
    QString id;
    explicit Modulo(const QStringList& argumentos)
        : id(pactl(QStringList{QStringLiteral("load-module")} + argumentos))
    {
    }
    ~Modulo()
    {
        if (!id.isEmpty())
            pactl({QStringLiteral("unload-module"), id});
    }
    void descargar()
    {
        if (!id.isEmpty())
            pactl({QStringLiteral("unload-module"), id});
        id.clear();
    }
    Modulo(const Modulo&) = delete;
    Modulo& operator=(const Modulo&) = delete;
};

// The sink input that module `modulo` plays into, or empty.
inline QString entradaDelModulo(const QString& modulo)
{
    QString actual, hallada;
    for (const QString& linea : pactl({QStringLiteral("list"), QStringLiteral("sink-inputs")}).split(QLatin1Char('\n'))) {
        const QString l = linea.trimmed();
        if (l.startsWith(QLatin1String("Sink Input #")))
            actual = l.mid(12);
        else if (l == QLatin1String("Owner Module: ") + modulo)
            hallada = actual;
    }
    return hallada;
}

// Runs `operacion` and waits for its end with the event loop running.
inline Tomador::Resultado esperar(std::function<void(Tomador::AlTerminar)> operacion, int plazoMs = 60000)
{
    std::optional<Tomador::Resultado> resultado;
    operacion([&](Tomador::Resultado r) { resultado = std::move(r); });
    if (!QTest::qWaitFor([&] { return resultado.has_value(); }, plazoMs))
        return {{}, Tomador::Falla::aparato(QStringLiteral("la toma no terminó")), false, std::nullopt};
    return *resultado;
}

// A take that the engine refused because the output ran dry mid-signal (the shared
// test machine can starve the sound server) is repeated, as a user would.
inline bool seInterrumpio(const Tomador::Resultado& r)
{
    return r.falla && r.falla->descripcion().startsWith(QStringLiteral("La salida se interrumpió"));
}

inline Tomador::Resultado tomar(Tomador& t, const std::vector<float>& senal, int canal, double cola)
{
    Tomador::Resultado r;
    for (int vez = 0; vez < 5; ++vez) {
        r = esperar([&](Tomador::AlTerminar fin) { t.tomar(senal, canal, cola, {}, fin); });
        if (!seInterrumpio(r))
            break;
        qWarning("La salida se interrumpió; se repite la toma");
    }
    return r;
}

inline std::optional<Tomador::Falla> encender(Tomador& t)
{
    std::optional<std::optional<Tomador::Falla>> respuesta;
    t.encender([&](auto f) { respuesta = f; });
    if (!QTest::qWaitFor([&] { return respuesta.has_value(); }, 10000))
        return Tomador::Falla::aparato(QStringLiteral("no arrancó"));
    return *respuesta;
}

inline QString describir(const Tomador::Resultado& r)
{
    if (r.falla)
        return r.falla->descripcion();
    return r.cancelado ? QStringLiteral("cancelada") : QStringLiteral("bien");
}

// The exponential sweep x(t) = sin(2π·f1·T/R·(e^(t·R/T) − 1)), R = ln(f2/f1).
inline std::vector<float> barrido(double f1, double f2, double duracion, double fs)
{
    const double r = std::log(f2 / f1);
    std::vector<float> x(std::size_t(duracion * fs));
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double t = double(i) / fs;
        x[i] = float(std::sin(2 * M_PI * f1 * duracion / r * (std::exp(t * r / duracion) - 1)));
    }
    return x;
}

inline std::size_t indiceDelMaximo(const std::vector<float>& x)
{
    std::size_t mejor = 0;
    for (std::size_t i = 0; i < x.size(); ++i)
        if (std::abs(x[i]) > std::abs(x[mejor]))
            mejor = i;
    return mejor;
}

} // namespace Vivo
