/*
 * Moves the model's microphone to another source and confirms on the sound server that this
 * process records from that source alone. The model chooses the device, its Tomador opens it, and
 * the listings of pactl then serve as a check independent of both. Success is an empty string;
 * otherwise the text says which step failed.
 */
#include "CambioDeSala.h"

#include "Negocio/Estudio/EstudioFacade.h"
#include "Nucleo/Audio/Dispositivo.h"
#include "Nucleo/Audio/Tomador.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <map>
#include <memory>

namespace CambioDeSala {

namespace {

// Blocks for up to ten seconds. A program that cannot start or does not finish gives the same
// empty text as one that prints nothing.
QString pactl(const QStringList& argumentos)
{
    QProcess p;
    p.start(QStringLiteral("pactl"), argumentos);
    if (!p.waitForFinished(10000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

QStringList grabando()
{
    // Source index → name, from the short list ("0\tquilvano_salida.monitor\t…").
    std::map<QString, QString> nombres;
    for (const QString& linea : pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sources")})
                                    .split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList campos = linea.split(u'\t');
        if (campos.size() > 1)
            nombres[campos[0]] = campos[1];
    }
    // Each recording stream's block names its source and the process it belongs to.
    const QString pid = QString::number(QCoreApplication::applicationPid());
    // The multiline option lets ^ match at the start of any line, since the source is not on the
    // first line of its block.
    static const QRegularExpression fuente(QStringLiteral("^\\s*Source: (\\d+)"), QRegularExpression::MultilineOption);
    static const QRegularExpression proceso(QStringLiteral("application\\.process\\.id = \"(\\d+)\""));
    QStringList fuentes;
    // Cutting at each header leaves one stream per piece, so the source and the process matched
    // below belong together.
    for (const QString& bloque : pactl({QStringLiteral("list"), QStringLiteral("source-outputs")})
                                     .split(QStringLiteral("Source Output #"), Qt::SkipEmptyParts)) {
        const auto f = fuente.match(bloque);
        const auto p = proceso.match(bloque);
        if (f.hasMatch() && p.hasMatch() && p.captured(1) == pid)
            fuentes << nombres[f.captured(1)];
    }
    // Two streams on one source count once, so the comparison with a single name in the function
    // below still holds.
    fuentes.removeDuplicates();
    return fuentes;
}

// The limit applies to each of the two waits separately, so a call can take about twice
// milisegundos, besides the time pactl needs.
QString a(EstudioFacade& modelo, const QString& entrada, int milisegundos)
{
    Tomador& tomador = modelo.tomador();
    std::optional<Dispositivo> dispositivo;
    for (const Dispositivo& d : Dispositivo::entradasDe(Dispositivo::todos()))
        if (d.id == entrada)
            dispositivo = d;
    if (!dispositivo)
        return QStringLiteral("el servidor no ofrece %1").arg(entrada);
    // The model's own choice, as the microphone menu makes it; it closes the open input.
    modelo.elegirEntrada(*dispositivo);
    if (tomador.entradaID() != std::optional(entrada))
        return QStringLiteral("el modelo no tomó %1 (¿algo se está midiendo?)").arg(entrada);
    // Shared with the answer, which may come after a wait given up.
    struct Respuesta {
        bool llego = false;
        std::optional<Tomador::Falla> falla;
    };
    const auto respuesta = std::make_shared<Respuesta>();
    tomador.encender([respuesta](std::optional<Tomador::Falla> f) {
        respuesta->llego = true;
        respuesta->falla = f;
    });
    if (!QTest::qWaitFor([&] { return respuesta->llego; }, milisegundos))
        return QStringLiteral("el micrófono no se abrió");
    if (respuesta->falla)
        return respuesta->falla->descripcion();
    // Exact equality also waits for the old stream to go: while both are open the list holds two
    // names and the polling continues.
    if (!QTest::qWaitFor([&] { return grabando() == QStringList{entrada}; }, milisegundos))
        return QStringLiteral("el servidor muestra grabando de: %1").arg(grabando().join(QStringLiteral(", ")));
    return {};
}

} // namespace CambioDeSala
