#include "Nucleo/Archivos/ArchivoNombrado.h"

#include "Dominio/Comun/Idioma.h"
#include "Dominio/Comun/MotivoDelSistema.h"

#include <QFile>
#include <QLocale>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ArchivoNombrado {

std::pair<QString, QString> tamanos(qint64 bytes, qint64 maximo)
{
    const auto escrito = [](qint64 b, int decimales) {
        return Idioma::locale().formattedDataSize(b, decimales, QLocale::DataSizeSIFormat);
    };
    int decimales = 1;
    while (decimales < 9 && bytes != maximo && escrito(bytes, decimales) == escrito(maximo, decimales))
        ++decimales;
    return {escrito(bytes, decimales), escrito(maximo, decimales)};
}

std::variant<Abierto, QString> abrir(const QString& ruta, qint64 maximo)
{
    // Non-blocking, so that opening a named pipe returns at once instead of waiting for a
    // writer; the descriptor is then checked for what it really is, which no rename
    // between a check and the open can change.
    const QByteArray nativa = QFile::encodeName(ruta);
    int descriptor;
    do {
        descriptor = ::open(nativa.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0)
        return Idioma::formato(QStringLiteral("No se pudo leer «%@»: %@."), {ruta, motivoDelSistema(errno)});
    struct stat datos {};
    if (::fstat(descriptor, &datos) != 0) {
        ::close(descriptor);
        return Idioma::formato(QStringLiteral("No se pudo leer «%@»."), {ruta});
    }
    if (!S_ISREG(datos.st_mode)) {
        ::close(descriptor);
        return Idioma::formato(QStringLiteral("«%@» no es un archivo común (una tubería, un dispositivo o una carpeta): no se abre."),
                               {ruta});
    }
    if (datos.st_size > maximo) {
        ::close(descriptor);
        const auto [tamano, tope] = tamanos(datos.st_size, maximo);
        return Idioma::formato(QStringLiteral("«%@» pesa %@, más de los %@ que puede pesar: no se abre."), {ruta, tamano, tope});
    }
    // Reads from here on block as usual: a regular file has no writer to wait for.
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    return Abierto{descriptor, qint64(datos.st_size)};
}

std::variant<QByteArray, QString> leer(const QString& ruta, qint64 maximo)
{
    auto abierto = abrir(ruta, maximo);
    if (const auto* motivo = std::get_if<QString>(&abierto))
        return *motivo;
    const Abierto a = std::get<Abierto>(abierto);
    QFile archivo;
    if (!archivo.open(a.descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(a.descriptor);
        return Idioma::formato(QStringLiteral("No se pudo leer «%@»."), {ruta});
    }
    // The size it had when opened and a byte more, which tells whether it grew meanwhile:
    // asked for the cap at once, a read costs more than a small file does. Never more than
    // the cap, even if the file grows while it is read.
    QByteArray bytes = archivo.read(std::min(maximo, a.bytes + 1));
    if (bytes.size() > a.bytes && bytes.size() < maximo)
        bytes += archivo.read(maximo - bytes.size());
    if (archivo.error() != QFileDevice::NoError)
        return Idioma::formato(QStringLiteral("No se pudo leer «%@»."), {ruta});
    return bytes;
}

} // namespace ArchivoNombrado
