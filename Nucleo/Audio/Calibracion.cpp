/*
 * Reads a microphone calibration text file leniently and answers questions about its points. leer
 * decodes the whole file, then tries each line for a sensitivity, a serial number and a frequency
 * and correction pair, so one line may supply more than one of them. correccion and
 * desviacionMaxima work on the stored points, whether they came from leer or from deJson.
 */
#include "Nucleo/Audio/Calibracion.h"

#include "Dominio/Json/LecturaJson.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include <cmath>

namespace {

// A calibration file is a few kilobytes; anything far larger is not one.
constexpr qint64 kTamanoMaximo = 4 * 1024 * 1024;
constexpr int kPuntosMinimos = 5;

std::optional<QString> textoDelArchivo(const QString& ruta)
{
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly) || archivo.size() > kTamanoMaximo)
        return std::nullopt;
    const QByteArray bytes = archivo.readAll();
    if (archivo.error() != QFileDevice::NoError)
        return std::nullopt;
    // Stateless decoding counts a sequence cut off at the end as an error too. Any error sends the
    // whole file to Latin-1, which accepts every byte.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texto = utf8.decode(bytes);
    if (!utf8.hasError())
        return texto;
    return QString::fromLatin1(bytes);
}

std::optional<double> numeroFinito(const QString& texto)
{
    bool ok = false;
    const double valor = texto.toDouble(&ok);
    if (!ok || !std::isfinite(valor))
        return std::nullopt;
    return valor;
}

} // namespace

std::optional<Calibracion> Calibracion::leer(const QString& ruta)
{
    const auto texto = textoDelArchivo(ruta);
    if (!texto)
        return std::nullopt;

    static const QRegularExpression saltos(QStringLiteral("[\\n\\x{000B}\\f\\r\\x{0085}\\x{2028}\\x{2029}]"));
    // Takes the first number in the line with its sign, even with text stuck to it: "=-1.378dB"
    // gives -1.378.
    static const QRegularExpression numero(QStringLiteral("-?\\d*\\.?\\d+"));
    static const QRegularExpression serieEscrita(QStringLiteral("\\d{3}-\\d{4}"));
    static const QRegularExpression separadores(QStringLiteral("[\\s,]+"));

    Calibracion resultado;
    resultado.archivo = ruta;
    for (const QString& crudo : texto->split(saltos, Qt::SkipEmptyParts)) {
        const QString linea = crudo.trimmed();

        // A later line with the same words and a readable number replaces the value; the serial
        // below keeps its first match.
        if (linea.toLower().contains(QLatin1String("sens factor"))) {
            const auto hallado = numero.match(linea);
            if (hallado.hasMatch())
                if (auto valor = numeroFinito(hallado.captured()))
                    resultado.sensibilidad = valor;
        }

        if (!resultado.serie) {
            const auto hallado = serieEscrita.match(linea);
            if (hallado.hasMatch())
                resultado.serie = hallado.captured();
        }

        std::vector<double> numeros;
        for (const QString& pieza : linea.split(separadores, Qt::SkipEmptyParts))
            if (auto valor = numeroFinito(pieza))
                numeros.push_back(*valor);
        // Pieces that are not numbers were dropped, so headings give no point. "20.5 -1.2 0" gives
        // 20.5 Hz and -1.2 dB, and the third column is ignored.
        if (numeros.size() >= 2 && numeros[0] > 5 && numeros[0] < 30000)
            resultado.puntos.push_back({numeros[0], numeros[1]});
    }
    if (resultado.puntos.size() < kPuntosMinimos)
        return std::nullopt;
    return resultado;
}

// Averages the dB values of the points within about half an octave either side: 1000 Hz takes from
// about 707 Hz up to, but not including, 1414 Hz. With no point in that range the correction is 0,
// which leaves the level as measured.
double Calibracion::correccion(double frecuencia) const
{
    double suma = 0;
    int cuantos = 0;
    for (const auto& punto : puntos) {
        // A hand-edited record may hold a short point: it says nothing usable.
        if (punto.size() < 2)
            continue;
        if (punto[0] >= frecuencia / 1.414 && punto[0] < frecuencia * 1.414) {
            suma += punto[1];
            ++cuantos;
        }
    }
    return cuantos == 0 ? 0.0 : suma / cuantos;
}

double Calibracion::desviacionMaxima() const
{
    double maxima = 0;
    for (const auto& punto : puntos)
        if (punto.size() >= 2)
            maxima = std::max(maxima, std::abs(punto[1]));
    return maxima;
}

QJsonObject Calibracion::aJson(const Calibracion& calibracion)
{
    QJsonObject objeto;
    objeto.insert(QStringLiteral("archivo"), calibracion.archivo);
    // An absent serial or sensitivity writes no key at all.
    if (calibracion.serie)
        objeto.insert(QStringLiteral("serie"), *calibracion.serie);
    if (calibracion.sensibilidad)
        objeto.insert(QStringLiteral("sensibilidad"), Json::valor(*calibracion.sensibilidad));
    QJsonArray puntos;
    for (const auto& punto : calibracion.puntos)
        puntos.append(Json::valores(punto));
    objeto.insert(QStringLiteral("puntos"), puntos);
    return objeto;
}

Calibracion Calibracion::deJson(const QJsonObject& objeto)
{
    Calibracion calibracion;
    calibracion.archivo = Json::texto(objeto, QStringLiteral("archivo"));
    calibracion.serie = Json::textoOpcional(objeto, QStringLiteral("serie"));
    calibracion.sensibilidad = Json::numeroOpcional(objeto, QStringLiteral("sensibilidad"));
    const QString donde = QStringLiteral("puntos");
    for (const auto& punto : Json::lista(objeto, donde)) {
        if (!punto.isArray())
            Json::fallar(QStringLiteral("Un elemento de \"puntos\" no es una lista"));
        // The length of a point is not checked here, which is why the readers of puntos skip those
        // with fewer than two values.
        calibracion.puntos.push_back(Json::numeros(punto.toArray(), donde));
    }
    return calibracion;
}
