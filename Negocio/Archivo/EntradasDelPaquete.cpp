/*
 * Judges an entry by its mode and size alone, without opening it, and joins a path in the
 * platform's separators with the reason for a refusal.
 */
#include "Negocio/Archivo/EntradasDelPaquete.h"

#include "Dominio/Comun/Idioma.h"
#include "Negocio/Archivo/Topes.h"
#include "Nucleo/Archivos/ArchivoNombrado.h"

#include <QDir>

#include <sys/stat.h>

namespace Archivo {

QString motivoParaNoCopiar(mode_t modo, qint64 bytes)
{
    if (!S_ISREG(modo))
        return Idioma::traducir(QStringLiteral("no es un archivo común"));
    // A file of exactly the cap passes; one byte more is refused.
    if (bytes > bytesMaximosDeUnArchivo) {
        const auto [tamano, tope] = ArchivoNombrado::tamanos(bytes, bytesMaximosDeUnArchivo);
        return Idioma::formato(QStringLiteral("pesa %@, más de los %@ que pesa un archivo de un proyecto"), {tamano, tope});
    }
    return {};
}

QString motivoSobre(const QString& ruta, const QString& motivo)
{
    return QStringLiteral("«") + QDir::toNativeSeparators(ruta) + QStringLiteral("»: ") + motivo;
}

} // namespace Archivo
