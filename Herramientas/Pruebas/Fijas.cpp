/*
 * Builds fixed inputs for tests: a sine sweep, seeded noise, room outlines, a room made from an
 * outline, and a calibration file in the temporary folder. The outlines are vertex lists in the
 * form `aMano` takes.
 */
#include "Herramientas/Pruebas/Fijas.h"

#include "Nucleo/Simulador/Aleatorio.h"

#include <QDir>
#include <QFile>

#include <cmath>
#include <numbers>

namespace Pruebas::Fijas {

std::vector<float> barridoDePrueba()
{
    constexpr size_t n = 384000;
    constexpr size_t rampa = 2400;
    const double r = std::log(1000.0);
    const double pi = std::numbers::pi;
    std::vector<float> barrido(n);
    for (size_t i = 0; i < n; ++i) {
        // The frequency is 20 · 1000^(t/8) Hz: 20 at the start, about 632 at 4 s and 20000 at 8 s.
        // The 384000 samples last those 8 s when `fs` is 48000.
        double x = std::sin(2 * pi * 20 * 8 / r * (std::exp(double(i) / fs * r / 8) - 1));
        // Raised-cosine fade against clicks: the factor is 0 at sample 0 and 0.5 at sample 1200.
        // At the end `n - i` runs from 2399 down to 1, so the last sample is close to zero.
        if (i < rampa)
            x *= 0.5 - 0.5 * std::cos(pi * double(i) / double(rampa));
        if (i > n - rampa)
            x *= 0.5 - 0.5 * std::cos(pi * double(n - i) / double(rampa));
        barrido[i] = float(x);
    }
    return barrido;
}

std::vector<float> ruido(size_t cuantas, std::uint64_t semilla, double escala)
{
    Aleatorio azar(semilla);
    std::vector<float> muestras(cuantas);
    for (float& m : muestras)
        m = float(azar.gauss() * escala);
    return muestras;
}

Recinto aMano(const std::vector<Punto>& vertices, const std::function<QString(const QString&)>& traducir)
{
    Recinto r;
    r.forma = FormaDelRecinto::aMano;
    r.vertices = vertices;
    r.alto = 2.7;
    // A translation must keep exactly one "%lld", because `asprintf` below reads a `long long`
    // through it.
    const QString formato = traducir ? traducir(QStringLiteral("Muro %lld")) : QStringLiteral("Muro %lld");
    // One wall per vertex, numbered from 1, then floor and ceiling: a triangle gives "muro-1" to
    // "muro-3" and five faces in all.
    for (size_t k = 0; k < vertices.size(); ++k) {
        Cara muro;
        muro.id = QStringLiteral("muro-") + QString::number(k + 1);
        muro.nombre = QString::asprintf(formato.toUtf8().constData(), static_cast<long long>(k + 1));
        muro.tipo = Cara::Tipo::muro;
        muro.material = QStringLiteral("tablaroca-13");
        r.caras.push_back(muro);
    }
    r.caras.push_back({QStringLiteral("piso"), QStringLiteral("Piso"), Cara::Tipo::piso, QStringLiteral("duela"), {}});
    r.caras.push_back(
        {QStringLiteral("techo"), QStringLiteral("Techo"), Cara::Tipo::techo, QStringLiteral("tablaroca-13"), {}});
    r.sistema = SistemaDeBocinas::estereo;
    return r;
}

std::vector<Punto> chico()
{
    return {{0, 0}, {0.17, 0}, {0.17, 0.9}, {0, 0.9}};
}

std::vector<Punto> cincoPuntos()
{
    // The second point lies on the straight line from the first to the third, 0.05 from the
    // corner, so five points outline a rectangle with one very short side.
    return {{0, 0}, {0.05, 0}, {1.3, 0}, {1.3, 1.6}, {0, 1.6}};
}

std::vector<Punto> triangulo()
{
    return {{0, 0}, {3, 0}, {0, 3}};
}

QString escribirCalibracion()
{
    // The name is fixed, so a second call replaces the contents and returns the same path.
    const QString ruta = QDir(QDir::tempPath()).filePath(QStringLiteral("umik-prueba.txt"));
    QFile archivo(ruta);
    if (archivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        archivo.write("Sens Factor =-.8479dB, SERNO: 7001234\n20 -1.2\n100 -0.3\n1000 0\n5000 0.4\n10000 1.1\n");
    return ruta;
}

} // namespace Pruebas::Fijas
