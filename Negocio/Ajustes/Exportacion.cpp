#include "Negocio/Ajustes/Exportacion.h"

#include "Dominio/Comun/DestinoDeEscritura.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Comun/MotivoDelSistema.h"
#include "Negocio/Archivo/EntradasDelPaquete.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Exportacion {

namespace {

// What libzip says went wrong, in the interface's language: the system's reason where it
// has one.
QString descripcion(zip_error_t* error)
{
    if (zip_error_system_type(error) == ZIP_ET_SYS && zip_error_code_system(error) != 0)
        return motivoDelSistema(zip_error_code_system(error));
    switch (zip_error_code_zip(error)) {
    case ZIP_ER_MEMORY:
        return motivoDelSistema(ENOMEM);
    case ZIP_ER_EXISTS:
        return motivoDelSistema(EEXIST);
    case ZIP_ER_NOENT:
        return motivoDelSistema(ENOENT);
    default:
        return Idioma::formato(QStringLiteral("el archivo ZIP no se pudo escribir (error %lld)"),
                               {qint64(zip_error_code_zip(error))});
    }
}
QString descripcion(zip_t* zip) { return descripcion(zip_get_error(zip)); }

QString cambio() { return Idioma::traducir(QStringLiteral("cambió mientras se exportaba")); }

// Adds `fuente` under `nombre`; the source is freed here when it cannot be added.
bool anadir(zip_t* zip, const QString& nombre, zip_source_t* fuente)
{
    if (!fuente)
        return false;
    if (zip_file_add(zip, nombre.toUtf8().constData(), fuente, ZIP_FL_ENC_UTF_8) < 0) {
        zip_source_free(fuente);
        return false;
    }
    return true;
}

// The buffer outlives zip_close: the caller keeps `datos` until then.
bool anadirDocumento(zip_t* zip, const QString& nombre, const QByteArray& datos)
{
    return anadir(zip, nombre, zip_source_buffer(zip, datos.constData(), zip_uint64_t(datos.size()), 0));
}

// A folder as the walk found it: its name in the folder above and which folder it was.
// The projects folder heads the chain and stays open until its last file has been read.
struct Carpeta {
    std::shared_ptr<const Carpeta> madre;
    QByteArray nombre;
    dev_t dispositivo = 0;
    ino_t nodo = 0;
    int fd = -1;

    Carpeta(std::shared_ptr<const Carpeta> m, QByteArray n, const struct stat& datos, int f = -1)
        : madre(std::move(m)), nombre(std::move(n)), dispositivo(datos.st_dev), nodo(datos.st_ino), fd(f)
    {
    }
    ~Carpeta()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Carpeta(const Carpeta&) = delete;
    Carpeta& operator=(const Carpeta&) = delete;
};

bool esLaMisma(int fd, dev_t dispositivo, ino_t nodo)
{
    struct stat datos {};
    return ::fstat(fd, &datos) == 0 && datos.st_dev == dispositivo && datos.st_ino == nodo;
}

// The folder opened anew from the projects folder down, one step at a time and never
// through a link, each step the folder the walk found. -1 with `motivo` otherwise.
int abrirCarpeta(const Carpeta& carpeta, QString& motivo)
{
    int fd;
    if (!carpeta.madre) {
        fd = ::fcntl(carpeta.fd, F_DUPFD_CLOEXEC, 0);
    } else {
        const int madre = abrirCarpeta(*carpeta.madre, motivo);
        if (madre < 0)
            return -1;
        fd = ::openat(madre, carpeta.nombre.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int error = errno;
        ::close(madre);
        errno = error;
    }
    if (fd < 0) {
        // Gone, or a link or a file put in its place.
        motivo = errno == ENOENT || errno == ENOTDIR || errno == ELOOP ? cambio() : motivoDelSistema(errno);
        return -1;
    }
    if (!esLaMisma(fd, carpeta.dispositivo, carpeta.nodo)) {
        ::close(fd);
        motivo = cambio();
        return -1;
    }
    return fd;
}

// A project file as the archive reads it when it is closed: opened only then, in its own
// folder, without following a link or waiting on a pipe, taken only while it is the file
// the walk found and within the cap, and read no further than the size the walk found.
struct Lectura {
    std::shared_ptr<const Carpeta> carpeta;
    QByteArray nombre;
    QString ruta;  // for the reasons
    qint64 bytes = 0;
    time_t fecha = 0;
    dev_t dispositivo = 0;
    ino_t nodo = 0;
    QString* motivo = nullptr;  // the archive's first refusal, kept by its writer
    int fd = -1;
    qint64 leidos = 0;
    zip_error_t error{};

    zip_int64_t fallar(const QString& por, int codigo)
    {
        if (motivo && motivo->isEmpty())
            *motivo = Archivo::motivoSobre(ruta, por);
        zip_error_set(&error, codigo, 0);
        return -1;
    }

    zip_int64_t abrir()
    {
        QString porQue;
        const int dentro = abrirCarpeta(*carpeta, porQue);
        if (dentro < 0)
            return fallar(porQue, ZIP_ER_CHANGED);
        fd = ::openat(dentro, nombre.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
        const int error = errno;
        ::close(dentro);
        if (fd < 0)
            return fallar(error == ENOENT || error == ELOOP ? cambio() : motivoDelSistema(error), ZIP_ER_OPEN);
        struct stat datos {};
        if (::fstat(fd, &datos) != 0)
            return fallar(motivoDelSistema(errno), ZIP_ER_OPEN);
        if (const QString no = Archivo::motivoParaNoCopiar(datos.st_mode, datos.st_size); !no.isEmpty())
            return fallar(no, ZIP_ER_OPEN);
        if (datos.st_dev != dispositivo || datos.st_ino != nodo || datos.st_size != bytes)
            return fallar(cambio(), ZIP_ER_CHANGED);
        leidos = 0;
        return 0;
    }

    zip_int64_t leer(void* datos, zip_uint64_t largo)
    {
        const auto pedido = size_t(std::min<zip_uint64_t>(largo, zip_uint64_t(bytes - leidos)));
        if (pedido == 0)
            return 0;
        ssize_t n;
        do
            n = ::read(fd, datos, pedido);
        while (n < 0 && errno == EINTR);
        if (n < 0)
            return fallar(motivoDelSistema(errno), ZIP_ER_READ);
        if (n == 0)
            return fallar(cambio(), ZIP_ER_CHANGED);
        leidos += n;
        return n;
    }

    void cerrar()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
};

zip_int64_t fuenteDeArchivo(void* estado, void* datos, zip_uint64_t largo, zip_source_cmd_t orden)
{
    auto* l = static_cast<Lectura*>(estado);
    switch (orden) {
    case ZIP_SOURCE_OPEN:
        return l->abrir();
    case ZIP_SOURCE_READ:
        return l->leer(datos, largo);
    case ZIP_SOURCE_CLOSE:
        l->cerrar();
        return 0;
    case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(datos);
        zip_stat_init(st);
        st->size = zip_uint64_t(l->bytes);
        st->mtime = l->fecha;
        st->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&l->error, datos, largo);
    case ZIP_SOURCE_FREE:
        l->cerrar();
        zip_error_fini(&l->error);
        delete l;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
        zip_error_set(&l->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

bool anadirArchivo(zip_t* zip, const QString& nombre, const std::shared_ptr<const Carpeta>& carpeta,
                   const QByteArray& entrada, const QString& ruta, const struct stat& datos, QString& motivo)
{
    auto* l = new Lectura{carpeta, entrada, ruta, qint64(datos.st_size), datos.st_mtime, datos.st_dev, datos.st_ino, &motivo};
    zip_error_init(&l->error);
    zip_source_t* fuente = zip_source_function(zip, fuenteDeArchivo, l);
    if (!fuente) {
        zip_error_fini(&l->error);
        delete l;
        return false;
    }
    return anadir(zip, nombre, fuente);
}

// A link goes into the archive as a link (its target as its content), never followed.
bool anadirEnlace(zip_t* zip, const QString& nombre, int carpeta, const QByteArray& entrada, const QString& ruta,
                  QString& motivo)
{
    QByteArray objetivo(4096, Qt::Uninitialized);
    const ssize_t n = ::readlinkat(carpeta, entrada.constData(), objetivo.data(), size_t(objetivo.size()));
    if (n <= 0 || n >= objetivo.size()) {
        motivo = Archivo::motivoSobre(ruta, motivoDelSistema(n < 0 ? errno : ENAMETOOLONG));
        return false;
    }
    void* copia = std::malloc(size_t(n));
    if (!copia)
        return false;
    std::memcpy(copia, objetivo.constData(), size_t(n));
    zip_source_t* fuente = zip_source_buffer(zip, copia, zip_uint64_t(n), 1);
    if (!fuente) {
        std::free(copia);
        return false;
    }
    const zip_int64_t indice = zip_file_add(zip, nombre.toUtf8().constData(), fuente, ZIP_FL_ENC_UTF_8);
    if (indice < 0) {
        zip_source_free(fuente);
        return false;
    }
    return zip_file_set_external_attributes(zip, zip_uint64_t(indice), 0, ZIP_OPSYS_UNIX, zip_uint32_t(S_IFLNK | 0777) << 16) == 0;
}

bool anadirCarpeta(zip_t* zip, const QString& nombre)
{
    return zip_dir_add(zip, nombre.toUtf8().constData(), ZIP_FL_ENC_UTF_8) >= 0;
}

// The names in the open folder `fd`, in byte order; false with errno when it cannot be read.
bool listar(int fd, std::vector<QByteArray>& nombres)
{
    const int copia = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    DIR* dir = copia >= 0 ? ::fdopendir(copia) : nullptr;
    if (!dir) {
        const int error = errno;
        if (copia >= 0)
            ::close(copia);
        errno = error;
        return false;
    }
    errno = 0;
    while (const dirent* e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
            nombres.emplace_back(e->d_name);
        errno = 0;
    }
    const int error = errno;
    ::closedir(dir);
    errno = error;
    std::sort(nombres.begin(), nombres.end());
    return error == 0;
}

// The content of the open folder `fd` (`carpeta`, at `ruta`) under `nombre`: folders (empty
// ones too), files and links as links. Anything else is refused with its reason in `motivo`.
bool anadirContenido(zip_t* zip, const QString& nombre, const std::shared_ptr<const Carpeta>& carpeta, int fd,
                     const QString& ruta, QString& motivo)
{
    std::vector<QByteArray> entradas;
    if (!listar(fd, entradas)) {
        motivo = Archivo::motivoSobre(ruta, motivoDelSistema(errno));
        return false;
    }
    for (const QByteArray& entrada : entradas) {
        const QString legible = QFile::decodeName(entrada);
        const QString sub = ruta + u'/' + legible;
        const QString dentro = nombre + u'/' + legible;
        struct stat datos {};
        if (::fstatat(fd, entrada.constData(), &datos, AT_SYMLINK_NOFOLLOW) != 0) {
            motivo = Archivo::motivoSobre(sub, motivoDelSistema(errno));
            return false;
        }
        bool bien;
        if (S_ISLNK(datos.st_mode)) {
            bien = anadirEnlace(zip, dentro, fd, entrada, sub, motivo);
        } else if (S_ISDIR(datos.st_mode)) {
            const int hija = ::openat(fd, entrada.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (hija < 0 || !esLaMisma(hija, datos.st_dev, datos.st_ino)) {
                motivo = Archivo::motivoSobre(sub, hija < 0 ? motivoDelSistema(errno) : cambio());
                if (hija >= 0)
                    ::close(hija);
                return false;
            }
            const auto nueva = std::make_shared<const Carpeta>(carpeta, entrada, datos);
            bien = anadirCarpeta(zip, dentro) && anadirContenido(zip, dentro, nueva, hija, sub, motivo);
            ::close(hija);
        } else if (const QString no = Archivo::motivoParaNoCopiar(datos.st_mode, datos.st_size); !no.isEmpty()) {
            motivo = Archivo::motivoSobre(sub, no);
            bien = false;
        } else {
            bien = anadirArchivo(zip, dentro, carpeta, entrada, sub, datos, motivo);
        }
        if (!bien)
            return false;
    }
    return true;
}

// The whole projects folder under "Quilvano/Proyectos".
bool anadirProyectos(zip_t* zip, const QString& carpeta, QString& motivo)
{
    const int fd = ::open(QFile::encodeName(carpeta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat datos {};
    if (fd < 0 || ::fstat(fd, &datos) != 0) {
        motivo = Archivo::motivoSobre(carpeta, motivoDelSistema(errno));
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    // Held open by the chain until the archive has read its last file.
    const auto raiz = std::make_shared<const Carpeta>(nullptr, QByteArray(), datos, fd);
    const QString dentro = QStringLiteral("Quilvano/Proyectos");
    return anadirCarpeta(zip, dentro) && anadirContenido(zip, dentro, raiz, fd, carpeta, motivo);
}

} // namespace

QString escribir(const QString& destino, const QString& proyectos, const Documentos& docs,
                 const std::function<void()>& antesDeLeer)
{
    // The archive replaces only a missing or regular file; a link to one is written through.
    const DestinoDeEscritura lugar = DestinoDeEscritura::elegido(destino);
    if (lugar.rehusado())
        return lugar.motivo();
    const QFileInfo info(lugar.ruta());
    const QString temporal = info.dir().filePath(
        QStringLiteral(".%1.%2.part").arg(info.fileName(), QUuid::createUuid().toString(QUuid::WithoutBraces)));
    const QByteArray rutaTemporal = QFile::encodeName(temporal);

    int codigo = 0;
    zip_t* zip = zip_open(rutaTemporal.constData(), ZIP_CREATE | ZIP_EXCL, &codigo);
    if (!zip) {
        zip_error_t error;
        zip_error_init_with_code(&error, codigo);
        const QString texto = descripcion(&error);
        zip_error_fini(&error);
        return texto;
    }
    // A refusal names the file and why; libzip's own description says less.
    QString motivo;
    const bool completo = anadirCarpeta(zip, QStringLiteral("Quilvano"))
                          && anadirDocumento(zip, QStringLiteral("Quilvano/ajustes.json"), docs.ajustes)
                          && anadirDocumento(zip, QStringLiteral("Quilvano/catalogo.json"), docs.catalogo)
                          && (!QFileInfo(proyectos).isDir() || anadirProyectos(zip, proyectos, motivo));
    if (!completo) {
        const QString texto = motivo.isEmpty() ? descripcion(zip) : motivo;
        zip_discard(zip);
        QFile::remove(temporal);
        return texto;
    }
    if (antesDeLeer)
        antesDeLeer();
    if (zip_close(zip) < 0) {
        const QString texto = motivo.isEmpty() ? descripcion(zip) : motivo;
        zip_discard(zip);
        QFile::remove(temporal);
        return texto;
    }
    if (std::rename(rutaTemporal.constData(), QFile::encodeName(lugar.ruta()).constData()) != 0) {
        const QString texto = motivoDelSistema(errno);
        QFile::remove(temporal);
        return texto;
    }
    return {};
}

} // namespace Exportacion
