#pragma once
// Shared by the tests that play and record through the test sound server.

#include "Nucleo/Audio/Tomador.h"

#include <QProcess>
#include <QTest>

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

// Runs `operacion` and waits for its end with the event loop running.
inline Tomador::Resultado esperar(std::function<void(Tomador::AlTerminar)> operacion, int plazoMs = 60000)
{
    std::optional<Tomador::Resultado> resultado;
    operacion([&](Tomador::Resultado r) { resultado = std::move(r); });
    if (!QTest::qWaitFor([&] { return resultado.has_value(); }, plazoMs))
        return {{}, Tomador::Falla::aparato(QStringLiteral("la toma no terminó")), false, std::nullopt};
    return *resultado;
}

inline Tomador::Resultado tomar(Tomador& t, std::vector<float> senal, int canal, double cola)
{
    return esperar([&](Tomador::AlTerminar fin) { t.tomar(std::move(senal), canal, cola, {}, fin); });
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
