/*
 * Maps an errno value to a Spanish phrase through a switch, where codes with the same meaning for
 * the user share one phrase, and passes the result through the translation.
 */
#include "Dominio/Comun/MotivoDelSistema.h"

#include "Dominio/Comun/Idioma.h"

#include <cerrno>

QString motivoDelSistema(int error)
{
    const char* texto = nullptr;
    switch (error) {
    case ENOSPC:
    case EDQUOT: texto = "no queda espacio en el disco"; break;
    case EROFS: texto = "el disco es de solo lectura"; break;
    case EACCES:
    case EPERM: texto = "no hay permiso"; break;
    case ENOENT: texto = "no existe"; break;
    case ENOTDIR: texto = "una parte de la ruta no es una carpeta"; break;
    case EISDIR: texto = "es una carpeta"; break;
    case EEXIST: texto = "ya existe"; break;
    case ENAMETOOLONG: texto = "el nombre es demasiado largo"; break;
    case EMFILE:
    case ENFILE: texto = "hay demasiados archivos abiertos"; break;
    case EIO: texto = "el disco no respondió"; break;
    case EFBIG: texto = "el archivo es demasiado grande"; break;
    case ENOTEMPTY: texto = "la carpeta no está vacía"; break;
    case ETXTBSY:
    case EBUSY: texto = "está en uso"; break;
    case ELOOP: texto = "demasiados enlaces simbólicos"; break;
    case ENODEV:
    case ENXIO: texto = "el dispositivo no está"; break;
    default: break;
    }
    // The pointer stays null for a code the switch does not list. The phrases hold accented
    // letters, hence the decoding from UTF-8.
    if (texto)
        return Idioma::traducir(QString::fromUtf8(texto));
    // The number is widened to 64 bits to match %lld.
    return Idioma::formato(QStringLiteral("error %lld del sistema"), {qint64(error)});
}
