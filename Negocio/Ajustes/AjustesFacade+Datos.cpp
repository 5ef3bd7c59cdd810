// The data page's file work: the export archive and the pruning of raw take audio.

#include "Negocio/Ajustes/AjustesFacade.h"

#include "Dominio/Comun/Idioma.h"

#include "Dominio/Comun/MotivoDelSistema.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Archivo/Archivo.h"
#include "Negocio/Archivo/EntradasDelPaquete.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QTimeZone>
#include <QUuid>

#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Documentos {
    QByteArray ajustes;
    QByteArray catalogo;
};

QString descripcion(zip_error_t* error) { return QString::fromLocal8Bit(zip_error_strerror(error)); }
QString descripcion(zip_t* zip) { return QString::fromLocal8Bit(zip_strerror(zip)); }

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

// A project file as the archive reads it when it is closed: opened only then, without
// following a link or waiting on a pipe, taken only while it is still a regular file
// within the cap, and read no further than the size the walk found.
struct Lectura {
    QString ruta;
    qint64 bytes = 0;
    time_t fecha = 0;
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
        fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
        if (fd < 0)
            return fallar(motivoDelSistema(errno), ZIP_ER_OPEN);
        struct stat datos {};
        if (::fstat(fd, &datos) != 0)
            return fallar(motivoDelSistema(errno), ZIP_ER_OPEN);
        if (const QString no = Archivo::motivoParaNoCopiar(datos.st_mode, datos.st_size); !no.isEmpty())
            return fallar(no, ZIP_ER_OPEN);
        if (datos.st_size != bytes)
            return fallar(Idioma::traducir(QStringLiteral("cambió mientras se exportaba")), ZIP_ER_CHANGED);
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
            return fallar(Idioma::traducir(QStringLiteral("cambió mientras se exportaba")), ZIP_ER_CHANGED);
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

bool anadirArchivo(zip_t* zip, const QString& nombre, const QString& ruta, const struct stat& datos, QString& motivo)
{
    auto* l = new Lectura{ruta, qint64(datos.st_size), datos.st_mtime, &motivo};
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
bool anadirEnlace(zip_t* zip, const QString& nombre, const QString& ruta, QString& motivo)
{
    QByteArray objetivo(4096, Qt::Uninitialized);
    const ssize_t n = ::readlink(QFile::encodeName(ruta).constData(), objetivo.data(), size_t(objetivo.size()));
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

// A folder's content under `nombre`, folders (empty ones too), files and links as links.
// Anything else is refused with its reason in `motivo`.
bool anadirContenido(zip_t* zip, const QString& nombre, const QString& carpeta, QString& motivo)
{
    const auto entradas = QDir(carpeta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entrada : entradas) {
        const QString ruta = carpeta + u'/' + entrada;
        const QString dentro = nombre + u'/' + entrada;
        struct stat datos {};
        if (::lstat(QFile::encodeName(ruta).constData(), &datos) != 0) {
            motivo = Archivo::motivoSobre(ruta, motivoDelSistema(errno));
            return false;
        }
        bool bien;
        if (S_ISLNK(datos.st_mode)) {
            bien = anadirEnlace(zip, dentro, ruta, motivo);
        } else if (S_ISDIR(datos.st_mode)) {
            bien = anadirCarpeta(zip, dentro) && anadirContenido(zip, dentro, ruta, motivo);
        } else if (const QString no = Archivo::motivoParaNoCopiar(datos.st_mode, datos.st_size); !no.isEmpty()) {
            motivo = Archivo::motivoSobre(ruta, no);
            bien = false;
        } else {
            bien = anadirArchivo(zip, dentro, ruta, datos, motivo);
        }
        if (!bien)
            return false;
    }
    return true;
}

// The whole projects folder under "Quilvano/Proyectos".
bool anadirProyectos(zip_t* zip, const QString& carpeta, QString& motivo)
{
    const QString raiz = QStringLiteral("Quilvano/Proyectos");
    return anadirCarpeta(zip, raiz) && anadirContenido(zip, raiz, carpeta, motivo);
}

// Writes the archive beside `destino` and renames it over `destino` only once complete,
// so a failure leaves any earlier archive as it was. Returns the failure's description.
QString escribirArchivo(const QString& destino, const QString& proyectos, const Documentos& docs)
{
    const QFileInfo info(destino);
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
    if (zip_close(zip) < 0) {
        const QString texto = motivo.isEmpty() ? descripcion(zip) : motivo;
        zip_discard(zip);
        QFile::remove(temporal);
        return texto;
    }
    if (std::rename(rutaTemporal.constData(), QFile::encodeName(destino).constData()) != 0) {
        const QString texto = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(temporal);
        return texto;
    }
    return {};
}

} // namespace

QString AjustesFacade::carpetaDeProyectos(const std::optional<QString>& ajuste)
{
    return Archivo::carpetaPorOmision(Archivo::Opciones{ajuste});
}

void AjustesFacade::exportarA(const QString& destino)
{
    if (destino.isEmpty() || ocupado_)
        return;
    const Ajustes::Datos& datos = ajustes_.d();
    if (!datos.problema().isEmpty()) {
        fijarAviso(Idioma::traducir(QStringLiteral("No se pudo exportar: los ajustes no se pudieron escribir.")), Aviso::Tono::mal);
        return;
    }
    QJsonArray materiales;
    for (const Material& m : Catalogo::fabrica())
        materiales.append(Material::aJson(m));
    Documentos docs{QJsonDocument(Ajustes::Datos::aJson(datos)).toJson(QJsonDocument::Indented),
                    QJsonDocument(materiales).toJson(QJsonDocument::Indented)};
    const QString proyectos = carpetaDeProyectos(datos.carpetaDeProyectos);

    fijarOcupado(QStringLiteral("Exportando"));
    QPointer<AjustesFacade> yo(this);
    std::thread([yo, destino, proyectos, docs = std::move(docs)] {
        const QString fallo = escribirArchivo(destino, proyectos, docs);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [yo, destino, fallo] {
                if (yo)
                    yo->terminarExportacion(destino, fallo);
            },
            Qt::QueuedConnection);
    }).detach();
}

void AjustesFacade::terminarExportacion(const QString& destino, const QString& fallo)
{
    fijarOcupado(std::nullopt);
    if (!fallo.isEmpty()) {
        fijarAviso(Idioma::traducir(QStringLiteral("No se pudo exportar: %1")).arg(fallo), Aviso::Tono::mal);
        return;
    }
    emit exportado(destino);
}

void AjustesFacade::podarAudio(const QString& paquete, int dias, const QDateTime& ahora)
{
    Archivo::podarAudio(paquete, dias, ahora);
}

AjustesFacade::Espacio AjustesFacade::espacioEn(const QString& carpeta)
{
    Espacio e;
    const QDir dir(carpeta);
    for (const QFileInfo& entrada : dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (entrada.suffix() != QStringLiteral("qlv"))
            continue;
        ++e.proyectos;
        QDirIterator it(entrada.filePath(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            e.bytes += std::max<qint64>(it.fileInfo().size(), 0);
        }
    }
    return e;
}

AjustesFacade::Espacio AjustesFacade::espacio() const
{
    return espacioEn(carpetaDeProyectos(ajustes_.d().carpetaDeProyectos));
}

void AjustesFacade::cambiarTimeMachine(bool si)
{
    // Kept as a setting; this system has no backup-exclusion mark to set.
    ajustes_.asignar(&Ajustes::Datos::respaldoEnTimeMachine, si);
}

void AjustesFacade::elegirCarpetaDeCopiaA(const QString& carpeta)
{
    if (carpeta.isEmpty())
        return;
    if (ajustes_.asignar(&Ajustes::Datos::carpetaDeCopia, std::optional<QString>(carpeta)))
        copiarAhora();
}

namespace {

QDateTime modificado(const QString& ruta)
{
    const QFileInfo info(ruta);
    if (!info.exists())
        return QDateTime::fromMSecsSinceEpoch(std::numeric_limits<qint64>::min() / 2, Qt::UTC);
    // A package's content changes inside it: its newest file counts.
    QDateTime fecha = info.lastModified();
    if (info.isDir()) {
        QDirIterator it(ruta, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            fecha = std::max(fecha, it.fileInfo().lastModified());
        }
    }
    return fecha;
}

} // namespace

AjustesFacade::ResultadoDeCopia AjustesFacade::copiar(const QString& desde, const QString& a)
{
    ResultadoDeCopia r;
    const QDir origen(desde);
    for (const QFileInfo& entrada : origen.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (entrada.suffix() != QStringLiteral("qlv"))
            continue;
        if (modificado(entrada.filePath()) <= modificado(QDir(a).filePath(entrada.fileName())))
            continue;
        // The same copy a project save makes: a good old copy survives a failed new one.
        if (Archivo::copiarAlRespaldo(entrada.filePath(), a))
            r.fallidos.append(entrada.completeBaseName());
        else
            ++r.copiados;
    }
    return r;
}

void AjustesFacade::copiarAhora()
{
    const auto carpeta = ajustes_.d().carpetaDeCopia;
    if (!carpeta || ocupado_)
        return;
    const QString proyectos = carpetaDeProyectos(ajustes_.d().carpetaDeProyectos);
    fijarOcupado(QStringLiteral("Copiando"));
    QPointer<AjustesFacade> yo(this);
    std::thread([yo, proyectos, destino = *carpeta] {
        const ResultadoDeCopia r = copiar(proyectos, destino);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [yo, r] {
                if (!yo)
                    return;
                yo->fijarOcupado(std::nullopt);
                if (!r.fallidos.isEmpty())
                    yo->fijarAviso(Idioma::traducir(QStringLiteral("No se pudieron copiar %1: %2."))
                                       .arg(r.fallidos.size())
                                       .arg(r.fallidos.mid(0, 3).join(QStringLiteral(", "))), Aviso::Tono::mal);
                else if (r.copiados > 0)
                    yo->fijarAviso(Idioma::traducir(QStringLiteral("Se copiaron %1 proyectos.")).arg(r.copiados), Aviso::Tono::bien);
                else
                    yo->fijarAviso(Idioma::traducir(QStringLiteral("La copia ya estaba al día.")), Aviso::Tono::bien);
            },
            Qt::QueuedConnection);
    }).detach();
}
