/*
 * Feeds raw bytes to five readers and sorts each outcome in three: read (nothing returned),
 * refused (a reason returned) or a broken rule, which aborts through `roto`. Each function runs
 * its reader and, where there is something to check, tests what came out. Readers that want a path
 * get a temporary file from `conArchivo`. No state is kept here between calls.
 */
#include "Herramientas/Hostiles/Entradas.h"

#include "Dominio/Json/Escritor.h"
#include "Dominio/Json/LecturaJson.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Archivo/Archivo.h"
#include "Nucleo/Audio/Calibracion.h"
#include "Nucleo/Medicion/AudioDeToma.h"
#include "SistemaDeDiseno/RutaSVG.h"

#include <QTemporaryFile>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Entradas {

namespace {

// Aborts instead of throwing, so that no catch block on the way can turn a broken rule into an
// ordinary refusal.
[[noreturn]] void roto(const char* que)
{
    std::fprintf(stderr, "invariante rota: %s\n", que);
    std::abort();
}

// The readers that take a path get the bytes through a temporary file.
template <class F>
auto conArchivo(const QByteArray& bytes, F leer)
{
    // The file is deleted when this object goes out of scope, so `leer` must be done with the path
    // before it returns. The flush is checked so that a full disk is reported as such and not
    // taken for a truncated input.
    QTemporaryFile archivo;
    if (!archivo.open() || archivo.write(bytes) != bytes.size() || !archivo.flush())
        roto("no se pudo escribir el archivo temporal");
    archivo.close();
    return leer(archivo.fileName());
}

} // namespace

std::optional<QString> proyecto(const QByteArray& bytes)
{
    // An exception of another type than the two below is not caught here and reaches the caller.
    try {
        const Proyecto leido = Archivo::proyectoDeTexto(bytes);
        // What was read must be writable again: a project that opens and then cannot be
        // saved would lose the user's work.
        Json::textoDeRegistro(leido);
        return std::nullopt;
    } catch (const Archivo::Error& e) {
        if (e.motivo.isEmpty())
            roto("proyecto rehusado sin motivo");
        return e.motivo;
    } catch (const Json::ErrorDeEscritura&) {
        roto("un proyecto leído no se puede escribir");
    }
}

std::optional<QString> ajustes(const QByteArray& bytes)
{
    QStringList ilegibles;
    const auto leido = Ajustes::leerRegistro(bytes, &ilegibles);
    if (!leido)
        return QStringLiteral("Los ajustes no son un objeto JSON.");
    // Checked before the unreadable names are reported: a record can come back with some settings
    // unreadable, and a refused value among the rest must not hide behind that refusal.
    if (!leido->problema().isEmpty())
        roto("ajustes leídos con un valor que el registro rehúsa");
    if (!ilegibles.isEmpty())
        return QStringLiteral("Ajustes ilegibles: ") + ilegibles.join(QStringLiteral(", "));
    return std::nullopt;
}

std::optional<QString> calibracion(const QByteArray& bytes)
{
    const auto leida = conArchivo(bytes, [](const QString& ruta) { return Calibracion::leer(ruta); });
    if (!leida)
        return QStringLiteral("No es un archivo de calibración.");
    // A missing sensitivity is accepted; one that is present must be finite.
    if (leida->sensibilidad && !std::isfinite(*leida->sensibilidad))
        roto("sensibilidad no finita");
    for (const auto& punto : leida->puntos)
        for (double x : punto)
            if (!std::isfinite(x))
                roto("punto de calibración no finito");
    return std::nullopt;
}

std::optional<QString> audio(const QByteArray& bytes)
{
    QString motivo;
    const auto leido = conArchivo(bytes, [&](const QString& ruta) { return Medicion::leerAudio(ruta, &motivo); });
    if (!leido) {
        if (motivo.isEmpty())
            roto("audio rehusado sin motivo");
        return motivo;
    }
    if (!Medicion::esFrecuenciaDeMuestreo(leido->fs))
        roto("audio a una frecuencia que no se usa");
    // Seconds times samples per second gives the limit in samples; a take of exactly that length
    // passes.
    if (double(leido->muestras.size()) > Medicion::segundosMaximosDeToma * leido->fs)
        roto("audio más largo que una toma");
    return std::nullopt;
}

std::optional<QString> rutaSVG(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return QStringLiteral("Sin datos.");
    // The cast keeps bytes above 127 positive where `char` is signed: 0xFF gives 255 / 32 =
    // 7.96875, not a negative scale. Byte 32 gives 1, and the smallest scale is 1 / 32.
    const auto primero = static_cast<unsigned char>(bytes.front());
    const double escala = primero == 0 ? 1.0 : primero / 32.0;
    // An input of one byte leaves empty path data, which still goes to the parser.
    const QString datos = QString::fromUtf8(bytes.mid(1));
    // Bad path data never fails loudly; what matters is that nothing undefined happens on
    // the way (the fuzz build runs with the undefined-behaviour sanitizer).
    RutaSVG::path(datos, escala);
    return std::nullopt;
}

} // namespace Entradas
