#include "Negocio/Archivo/Archivo.h"
#include "Negocio/Archivo/Aparte.h"

#include "Dominio/Comun/DestinoDeEscritura.h"
#include "Dominio/Comun/EscrituraAtomica.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Comun/Escrito.h"
#include "Dominio/Comun/MotivoDelSistema.h"
#include "Dominio/Json/Escritor.h"
#include "Dominio/Json/LecturaJson.h"
#include "Dominio/Json/Sintaxis.h"
#include "Negocio/Archivo/EntradasDelPaquete.h"
#include "Negocio/Archivo/LargoDeLosTextos.h"
#include "Negocio/Archivo/MiembrosAjenos.h"
#include "Negocio/Archivo/Procedencia.h"
#include "Negocio/Archivo/RestosDeCopia.h"
#include "Negocio/Archivo/TextoJson.h"
#include "Negocio/Archivo/Topes.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <system_error>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Archivo {

namespace {

using Escrito::recortar;

// The longest name of a folder the file systems in use take, in bytes.
constexpr qsizetype bytesDeUnNombre = 255;

qsizetype bytesDe(const QString& nombre) { return QFile::encodeName(nombre).size(); }

// `texto` without its last character, never half of one written with two units.
void quitarUltimo(QString& texto)
{
    texto.chop(texto.size() >= 2 && texto.back().isLowSurrogate() ? 2 : 1);
}

bool tienePlazaDelNombre(const QString& plantilla)
{
    return plantilla.contains(QLatin1String("{recinto}")) || plantilla.contains(QLatin1String("{cuarto}"));
}

// The package name without its extension.
QString nombreDelPaquete(const QString& para, const QString& cliente, const QString& plantilla)
{
    QString nombre = plantilla;
    if (recortar(cliente).isEmpty()) {
        nombre.remove(QStringLiteral("{cliente} · "));
        nombre.remove(QStringLiteral("{cliente}"));
    }
    nombre.replace(QLatin1String("{cuarto}"), para);
    nombre.replace(QLatin1String("{recinto}"), para);
    nombre.replace(QLatin1String("{cliente}"), cliente);
    nombre.replace(QLatin1Char('/'), QLatin1Char('-'));
    nombre = recortar(nombre);
    if (nombre.isEmpty())
        nombre = Idioma::traducir(QStringLiteral("Sin nombre"));
    return nombre;
}

bool hayAlgo(const QString& ruta)
{
    const QFileInfo info(ruta);
    return info.exists() || info.isSymLink();
}

QString mensaje(const char* formato, const QString& ruta, const QString& detalle = {})
{
    QString texto = Idioma::formato(QString::fromUtf8(formato), {QDir::toNativeSeparators(ruta)});
    if (!detalle.isEmpty())
        texto += QStringLiteral(" (") + detalle + QLatin1Char(')');
    return texto;
}

void crearCarpeta(const QString& ruta)
{
    const QFileInfo info(ruta);
    if (info.isDir())
        return;
    if (hayAlgo(ruta))
        throw Error{mensaje("No se pudo crear la carpeta «%@».", ruta, motivoDelSistema(EEXIST))};
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(ruta).toStdString()), error);
    if (error || !QFileInfo(ruta).isDir())
        throw Error{mensaje("No se pudo crear la carpeta «%@».", ruta, motivoDelSistema(error ? error.value() : EEXIST))};
}

// Closes a descriptor when it goes out of scope.
struct Descriptor {
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Whether `anterior` (the same file in the previous copy) is unchanged from `datos`: the
// same size and modification time, which copies keep.
bool sinCambios(const struct stat& datos, const QString& anterior)
{
    struct stat viejo {};
    return !anterior.isEmpty() && ::lstat(QFile::encodeName(anterior).constData(), &viejo) == 0 && S_ISREG(viejo.st_mode)
           && viejo.st_size == datos.st_size && viejo.st_mtim.tv_sec == datos.st_mtim.tv_sec
           && viejo.st_mtim.tv_nsec == datos.st_mtim.tv_nsec;
}

// Copies one regular file's bytes, no more than it had when it was opened, keeping its
// modification time. Anything else (a pipe, a socket, a device) or anything larger than a
// project's files is refused, never read. A file `anterior` holds unchanged is linked
// rather than read again: copies are never written in place, so the two may share it.
// A failure says whether the file itself was refused (`rehusado`: not a regular file, too
// large, gone or unreadable), which leaves it out of the copy, or the copy could not be
// written, which stops it.
struct Copiado {
    QString motivo; // empty on success
    bool rehusado = false;
};

Copiado copiarArchivo(const QString& de, const QString& a, const QString& anterior)
{
    const auto rehusar = [](QString motivo) { return Copiado{std::move(motivo), true}; };
    const auto fallar = [](int error) { return Copiado{motivoDelSistema(error), false}; };
    struct stat datos {};
    if (::lstat(QFile::encodeName(de).constData(), &datos) != 0)
        return rehusar(motivoDelSistema(errno));
    if (QString motivo = motivoParaNoCopiar(datos.st_mode, datos.st_size); !motivo.isEmpty())
        return rehusar(motivo);
    // Non-blocking, so that a pipe put in its place meanwhile cannot hold the copy.
    const Descriptor origen{::open(QFile::encodeName(de).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW)};
    if (origen.fd < 0)
        return rehusar(motivoDelSistema(errno));
    if (::fstat(origen.fd, &datos) != 0)
        return rehusar(motivoDelSistema(errno));
    if (QString motivo = motivoParaNoCopiar(datos.st_mode, datos.st_size); !motivo.isEmpty())
        return rehusar(motivo);
    if (sinCambios(datos, anterior)
        && ::link(QFile::encodeName(anterior).constData(), QFile::encodeName(a).constData()) == 0)
        return {};
    Descriptor destino{::open(QFile::encodeName(a).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                              (datos.st_mode & 0777) | 0600)};
    if (destino.fd < 0)
        return fallar(errno);
    std::vector<char> trozo(1 << 20);
    for (qint64 falta = datos.st_size; falta > 0;) {
        const ssize_t leidos = ::read(origen.fd, trozo.data(), size_t(std::min<qint64>(falta, qint64(trozo.size()))));
        if (leidos < 0 && errno == EINTR)
            continue;
        if (leidos < 0)
            return rehusar(motivoDelSistema(errno));
        if (leidos == 0)
            break;
        for (ssize_t hecho = 0; hecho < leidos;) {
            const ssize_t escritos = ::write(destino.fd, trozo.data() + hecho, size_t(leidos - hecho));
            if (escritos < 0 && errno == EINTR)
                continue;
            if (escritos <= 0)
                return fallar(escritos < 0 ? errno : ENOSPC);
            hecho += escritos;
        }
        falta -= leidos;
    }
    const timespec fechas[2] = {{0, UTIME_OMIT}, datos.st_mtim};
    ::futimens(destino.fd, fechas);
    const int fd = destino.fd;
    destino.fd = -1;
    if (::close(fd) != 0)
        return fallar(errno);
    return {};
}

bool dentroDe(const QString& ruta, const QString& carpeta)
{
    return ruta.startsWith(carpeta.endsWith(QLatin1Char('/')) ? carpeta : carpeta + QLatin1Char('/'));
}

// Copies a folder's whole content (hidden entries too); symbolic links stay links. At the
// package's root a temporary document left by a crash is not part of the project. What
// `anterior` (an earlier copy of the same folder, when there is one) holds unchanged is
// shared with it. A file refused (a pipe, a file too large, one that went away) is left
// out and named in `fuera`, with why; the rest is still copied. The reason of a failure to
// write the copy, with the file it concerns, stops it; empty on success.
QString copiarContenido(const QString& origen, const QString& destino, QStringList& fuera, bool raiz = false,
                        const QString& anterior = {})
{
    const auto fallo = motivoSobre;
    QDir carpeta(origen);
    const auto entradas = carpeta.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entrada : entradas) {
        if (raiz && esSobrante(entrada.fileName()))
            continue;
        const QString hacia = destino + QLatin1Char('/') + entrada.fileName();
        const QString antes = anterior.isEmpty() ? QString() : anterior + QLatin1Char('/') + entrada.fileName();
        if (entrada.isSymLink()) {
            // The copy leads where the original leads, wherever the copy lies.
            const QByteArray objetivo = QFile::encodeName(entrada.symLinkTarget());
            if (objetivo.isEmpty()) {
                fuera << fallo(entrada.filePath(), motivoDelSistema(ENOENT));
                continue;
            }
            if (::symlink(objetivo.constData(), QFile::encodeName(hacia).constData()) != 0)
                return fallo(entrada.filePath(), motivoDelSistema(errno));
        } else if (entrada.isDir()) {
            if (::mkdir(QFile::encodeName(hacia).constData(), 0755) != 0)
                return fallo(entrada.filePath(), motivoDelSistema(errno));
            if (QString motivo = copiarContenido(entrada.filePath(), hacia, fuera, false, antes); !motivo.isEmpty())
                return motivo;
        } else if (const Copiado copiado = copiarArchivo(entrada.filePath(), hacia, antes); !copiado.motivo.isEmpty()) {
            if (!copiado.rehusado)
                return fallo(entrada.filePath(), copiado.motivo);
            fuera << fallo(entrada.filePath(), copiado.motivo);
        }
    }
    return {};
}

} // namespace

bool copiarPaquete(const QString& origen, const QString& destino)
{
    QStringList fuera;
    return copiarContenido(origen, destino, fuera, true).isEmpty() && fuera.isEmpty();
}

namespace {

bool mover(const QString& de, const QString& a)
{
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(de.toStdString()), std::filesystem::path(a.toStdString()), error);
    return !error;
}

void borrar(const QString& ruta)
{
    const QFileInfo info(ruta);
    if (info.isDir() && !info.isSymLink())
        QDir(ruta).removeRecursively();
    else
        QFile::remove(ruta);
}

// Copies being written now, by target: a second copy of the same target waits for the first
// to finish, so two never swap folders under each other and the later one lands last.
class TurnoDeCopia {
public:
    explicit TurnoDeCopia(QString destino) : destino_(std::move(destino))
    {
        std::unique_lock cerrado(cerrojo());
        libre().wait(cerrado, [&] { return enCurso().insert(destino_).second; });
    }
    ~TurnoDeCopia()
    {
        {
            const std::lock_guard cerrado(cerrojo());
            enCurso().erase(destino_);
        }
        libre().notify_all();
    }
    TurnoDeCopia(const TurnoDeCopia&) = delete;
    TurnoDeCopia& operator=(const TurnoDeCopia&) = delete;

private:
    static std::mutex& cerrojo()
    {
        static std::mutex m;
        return m;
    }
    static std::condition_variable& libre()
    {
        static std::condition_variable c;
        return c;
    }
    static std::set<QString>& enCurso()
    {
        static std::set<QString> s;
        return s;
    }
    QString destino_;
};

// The name a copy's hidden working folders start with: the package's, or, where a folder
// name could not hold it with what follows (".copia-a8Zk3Q", ".vieja-12"), its start and a
// digest of the whole. Every package that saves also has its backup.
QString nombreOculto(const QString& nombre)
{
    constexpr qsizetype agregado = 1 + 24; // the leading dot, ".copia-XXXXXX" or ".vieja-<n>"
    if (bytesDe(nombre) + agregado <= bytesDeUnNombre)
        return nombre;
    const QString huella = QLatin1Char('~')
                           + QString::fromLatin1(QCryptographicHash::hash(QFile::encodeName(nombre), QCryptographicHash::Sha1)
                                                     .toHex()
                                                     .left(16));
    QString corto = nombre.left(bytesDeUnNombre);
    while (!corto.isEmpty() && bytesDe(corto + huella) + agregado > bytesDeUnNombre)
        quitarUltimo(corto);
    return corto + huella;
}

// The hidden folders a copy of the package `nombre` leaves beside its backup while it runs:
// the new copy being written (".Sala.qlv.copia-a8Zk3Q") and, where the folders cannot be
// swapped in one step, the old backup on its way out (".Sala.qlv.vieja-0"). A copy that
// was killed leaves them behind.
bool esRestoDeCopia(const QString& entrada, const QString& nombre)
{
    const QString base = QLatin1Char('.') + nombreOculto(nombre) + QLatin1Char('.');
    if (!entrada.startsWith(base))
        return false;
    static const QRegularExpression forma(QStringLiteral("^(copia-[A-Za-z0-9]{6}|vieja-[0-9]+)$"));
    return forma.match(entrada.mid(base.size())).hasMatch();
}

QDateTime guardadoEl(const QString& copia)
{
    return QFileInfo(copia + QLatin1Char('/') + documento).lastModified();
}

// Clears what killed copies left. Without a backup in place, the newest old backup put
// aside by a copy killed between its two renames becomes the backup again first.
void limpiarRestosDeCopia(const QString& respaldo, const QString& nombre, const QString& destino)
{
    QStringList restos;
    QString viejaMasNueva;
    const auto entradas = QDir(respaldo).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entrada : entradas) {
        if (!esRestoDeCopia(entrada.fileName(), nombre))
            continue;
        restos << entrada.filePath();
        if (entrada.fileName().contains(QLatin1String(".vieja-")) && entrada.isDir() && !entrada.isSymLink()
            && (viejaMasNueva.isEmpty() || guardadoEl(entrada.filePath()) > guardadoEl(viejaMasNueva)))
            viejaMasNueva = entrada.filePath();
    }
    if (!hayAlgo(destino) && !viejaMasNueva.isEmpty() && mover(viejaMasNueva, destino))
        restos.removeOne(viejaMasNueva);
    for (const QString& resto : restos)
        borrar(resto);
}

// Puts the complete new copy in the place of the old backup. The two folders are swapped
// in one step where the file system can, so that a backup is in place at every moment;
// the old one then leaves from where the new one was.
bool ponerEnSuLugar(const QString& nueva, const QString& destino, const QString& respaldo, const QString& nombre)
{
    if (!hayAlgo(destino))
        return mover(nueva, destino);
    const QByteArray de = QFile::encodeName(nueva), a = QFile::encodeName(destino);
    if (::renameat2(AT_FDCWD, de.constData(), AT_FDCWD, a.constData(), RENAME_EXCHANGE) == 0) {
        borrar(nueva);
        return true;
    }
    // Without the swap, the old backup steps aside first; a kill between the two renames
    // leaves it aside, and the next copy puts it back before anything else.
    QString vieja;
    for (int n = 0; vieja.isEmpty() || hayAlgo(vieja); ++n)
        vieja = respaldo + QStringLiteral("/.") + nombreOculto(nombre) + QStringLiteral(".vieja-") + QString::number(n);
    if (!mover(destino, vieja))
        return false;
    if (!mover(nueva, destino)) {
        mover(vieja, destino);
        return false;
    }
    borrar(vieja);
    return true;
}

} // namespace

bool esSobrante(const QString& nombre)
{
    return EscrituraAtomica::esTemporalDe(nombre, documento);
}

void limpiarRespaldo(const std::optional<QString>& carpetaDeCopia)
{
    if (!carpetaDeCopia)
        return;
    const QString respaldo = QFileInfo(*carpetaDeCopia).canonicalFilePath();
    if (respaldo.isEmpty() || !QFileInfo(respaldo).isDir())
        return;
    static const QRegularExpression forma(QStringLiteral("^\\.(.+)\\.(copia-[A-Za-z0-9]{6}|vieja-[0-9]+)$"));
    std::set<QString> nombres;
    const auto entradas = QDir(respaldo).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // A long package name is shortened in its hidden folders' names: the backups in place
    // say which package such a name belongs to. One with no backup in place keeps the
    // shortened name.
    std::map<QString, QString> porOculto;
    for (const QString& entrada : entradas)
        if (!forma.match(entrada).hasMatch())
            porOculto.emplace(nombreOculto(entrada), entrada);
    for (const QString& entrada : entradas)
        if (const auto encontrado = forma.match(entrada); encontrado.hasMatch()) {
            const auto real = porOculto.find(encontrado.captured(1));
            nombres.insert(real == porOculto.end() ? encontrado.captured(1) : real->second);
        }
    for (const QString& nombre : nombres) {
        const QString destino = respaldo + QLatin1Char('/') + nombre;
        const TurnoDeCopia turno(destino);
        limpiarRestosDeCopia(respaldo, nombre, destino);
    }
}

void quitarSobrantes(const QString& paquete)
{
    const auto entradas = QDir(paquete).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entrada : entradas)
        if (esSobrante(entrada.fileName()) && !entrada.isSymLink())
            QFile::remove(entrada.filePath());
}

std::optional<QString> carpetaDePruebas()
{
    // An empty value would put packages at the root of the file system: it means unset.
    const QString carpeta = qEnvironmentVariable("QUILVANO_CARPETA");
    if (carpeta.isEmpty())
        return std::nullopt;
    return carpeta;
}

QString carpetaPorOmision(const Opciones& opciones)
{
    if (const auto prueba = carpetaDePruebas())
        return *prueba;
    if (opciones.carpetaDeProyectos && !opciones.carpetaDeProyectos->isEmpty())
        return *opciones.carpetaDeProyectos;
    return QDir::homePath() + QStringLiteral("/Quilvano");
}

namespace {

// `nombre`, cut short with "…" where the package name it makes with `sufijo` (a number)
// would not fit in a folder name: a name that opens and saves must also name a package.
QString queQuepa(const QString& nombre, const QString& sufijo = {})
{
    if (bytesDe(nombre + sufijo + extension) <= bytesDeUnNombre)
        return nombre;
    const QString puntos = QStringLiteral("…");
    QString corto = nombre.left(bytesDeUnNombre);
    while (!corto.isEmpty() && bytesDe(corto + puntos + sufijo + extension) > bytesDeUnNombre)
        quitarUltimo(corto);
    return recortar(corto) + puntos;
}

} // namespace

QString rutaPropuesta(const QString& para, const QString& cliente, const Opciones& opciones)
{
    const QString nombre = queQuepa(nombreDelPaquete(para, cliente, opciones.nombreDelArchivo)) + extension;
    return QDir::cleanPath(carpetaPorOmision(opciones) + QLatin1Char('/') + nombre);
}

namespace {

// A package path for the name and client in `carpeta` where nothing exists yet (" 2",
// " 3"… after the name).
QString rutaLibreEn(const QString& carpeta, const QString& para, const QString& cliente, const QString& plantilla)
{
    const QString primera = QDir::cleanPath(carpeta + QLatin1Char('/') + queQuepa(nombreDelPaquete(para, cliente, plantilla)) + extension);
    if (!hayAlgo(primera))
        return primera;
    // A blank name is numbered as the name it is shown under.
    const QString nombre = recortar(para).isEmpty() ? Idioma::traducir(QStringLiteral("Sin nombre")) : para;
    for (qint64 n = 2;; ++n) {
        const QString numero = QLatin1Char(' ') + QString::number(n);
        QString base;
        if (tienePlazaDelNombre(plantilla))
            base = nombreDelPaquete(nombre + numero, cliente, plantilla);
        // A template without the name, or a name cut short: the whole name is numbered, so
        // that the search ends.
        if (base.isEmpty() || bytesDe(base + extension) > bytesDeUnNombre)
            base = queQuepa(nombreDelPaquete(nombre, cliente, plantilla), numero) + numero;
        const QString ruta = QDir::cleanPath(carpeta + QLatin1Char('/') + base + extension);
        if (!hayAlgo(ruta))
            return ruta;
    }
}

} // namespace

QString rutaLibre(const QString& para, const QString& cliente, const Opciones& opciones)
{
    return rutaLibreEn(carpetaPorOmision(opciones), para, cliente, opciones.nombreDelArchivo);
}

void guardarTexto(const QByteArray& texto, const QString& paquete, Paquete cual)
{
    if (cual == Paquete::existente && !QFileInfo(paquete).isDir())
        throw Error{mensaje("La carpeta del proyecto ya no está en «%@».", paquete)};
    crearCarpeta(paquete);
    for (const QString& sub : subcarpetas)
        crearCarpeta(paquete + QLatin1Char('/') + sub);

    // A document that is a link, in a package from elsewhere, is not written through.
    const DestinoDeEscritura destino = DestinoDeEscritura::dentroDe(paquete, documento);
    if (destino.rehusado())
        throw Error{destino.motivo()};
    if (const QString motivo = escribirAtomico(destino, texto); !motivo.isEmpty())
        throw Error{mensaje("No se pudo escribir «%@».", destino.ruta(), motivo)};
}

void guardarDocumento(const QJsonObject& objeto, const QString& paquete, Paquete cual)
{
    // Encoding first: a value that cannot be written leaves the disk untouched.
    const QByteArray texto = TextoJson::escribir(objeto);
    guardarTexto(texto, paquete, cual);
}

QJsonObject objetoDeTexto(const QByteArray& texto)
{
    QJsonParseError error;
    const auto json = QJsonDocument::fromJson(texto, &error);
    if (error.error != QJsonParseError::NoError)
        throw Error{Idioma::formato(QStringLiteral("«proyecto.json» no es JSON válido: %@ (carácter %lld)."),
                                    {Json::motivoDeSintaxis(error.error), qint64(error.offset)})};
    if (!json.isObject())
        throw Error{Idioma::traducir(QStringLiteral("«proyecto.json» no contiene un proyecto."))};
    // The parser keeps one of two members of the same name without a word: which one a
    // reader takes is not for it to guess.
    if (const auto repetida = Json::claveRepetida(texto)) {
        QString clave = *repetida;
        if (clave.size() > 60)
            clave = clave.left(59) + QStringLiteral("…");
        throw Error{Idioma::formato(QStringLiteral("«proyecto.json» repite la clave «%@» dentro de un mismo objeto."),
                                    {clave})};
    }
    return json.object();
}

namespace {

std::optional<Huella> huellaDe(const struct stat& datos)
{
    Huella h;
    h.dispositivo = quint64(datos.st_dev);
    h.nodo = quint64(datos.st_ino);
    h.tamano = qint64(datos.st_size);
    h.modificadoNs = qint64(datos.st_mtim.tv_sec) * 1'000'000'000 + qint64(datos.st_mtim.tv_nsec);
    return h;
}

// The mark of the document at `ruta`; absent when there is none.
std::optional<Huella> huellaDe(const QString& ruta)
{
    struct stat datos {};
    if (::stat(QFile::encodeName(ruta).constData(), &datos) != 0)
        return std::nullopt;
    return huellaDe(datos);
}

QString rutaDelDocumento(const QString& paquete) { return paquete + QLatin1Char('/') + documento; }

// The document's bytes and the mark of the very file they were read from.
std::pair<QByteArray, std::optional<Huella>> leerBytes(const QString& paquete)
{
    const QString ruta = rutaDelDocumento(paquete);
    const QFileInfo info(ruta);
    if (!info.isFile())
        throw Error{mensaje("No hay «proyecto.json» en «%@».", paquete)};
    // Parsed, a document takes many times its size in memory: one far larger than any
    // job writes is refused before it is read.
    if (info.size() > megasMaximos * 1024 * 1024)
        throw Error{Idioma::formato(QStringLiteral("«proyecto.json» pesa %lld MB; un proyecto no pasa de %lld MB."),
                                    {qint64(info.size() / (1024 * 1024)), megasMaximos})};
    QFile archivo(ruta);
    errno = 0;
    if (!archivo.open(QIODevice::ReadOnly))
        throw Error{mensaje("No se pudo leer «%@».", ruta, errno != 0 ? motivoDelSistema(errno) : archivo.errorString())};
    std::optional<Huella> huella;
    if (struct stat datos {}; ::fstat(archivo.handle(), &datos) == 0)
        huella = huellaDe(datos);
    return {archivo.readAll(), huella};
}

QByteArray sumaDe(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}

// Whether the document at `ruta` still holds the bytes `procedencia` knows, whatever its
// time says: read only when its size is theirs.
bool mismosBytes(const QString& ruta, const Procedencia& procedencia)
{
    if ((procedencia.suma.isEmpty() && procedencia.escrito.isEmpty()) || !procedencia.huella
        || QFileInfo(ruta).size() != procedencia.huella->tamano)
        return false;
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly))
        return false;
    const QByteArray enDisco = archivo.read(procedencia.huella->tamano + 1);
    return procedencia.escrito.isEmpty() ? sumaDe(enDisco) == procedencia.suma : enDisco == procedencia.escrito;
}

// Room for the whole text up front, so that it is never copied while it grows: takes
// fill about 1.5 kB each.
qsizetype largoEstimado(const Proyecto& proyecto)
{
    qsizetype tomas = 0;
    for (const Barrido& barrido : proyecto.barridos)
        tomas += qsizetype(barrido.tomas.size());
    return 32768 + 2048 * tomas + 8192 * qsizetype(proyecto.recintos.size());
}

QByteArray textoDe(const Proyecto& proyecto)
{
    return Json::textoDeRegistro(proyecto, largoEstimado(proyecto));
}

// A project's text written again: what the last save wrote of takes, rooms and history
// entries that have not changed is copied, and those places need no second look.
struct Escrito {
    QByteArray texto;
    Json::Recuerdo recuerdo;
    std::vector<std::pair<qsizetype, qsizetype>> yaVistos;
};

// Room for a text written again: what the last one took and an eighth more, so that the
// memory it leaves holds the next one too; without one, the estimate.
qsizetype reservaTras(const Proyecto& proyecto, const Json::Recuerdo& anterior)
{
    return anterior.vacio() ? largoEstimado(proyecto) : anterior.largo() + anterior.largo() / 8 + 4096;
}

Escrito escritoDe(const Proyecto& proyecto, const Json::Recuerdo& anterior, QByteArray lienzo)
{
    // Memory handed on is written into while it holds the last text: one that outgrows it is
    // copied once as it grows, which costs less than fresh pages. New memory gets room to
    // spare, so that it holds the texts after it too.
    const bool basta = !anterior.vacio() && lienzo.capacity() >= anterior.largo();
    const qsizetype reserva = basta ? anterior.largo() : reservaTras(proyecto, anterior);
    Json::Escritor e(std::move(lienzo), reserva);
    e.recordarCon(anterior);
    Proyecto::escribir(e, proyecto);
    Escrito escrito;
    escrito.yaVistos = e.copiados();
    std::tie(escrito.texto, escrito.recuerdo) = e.tomarConRecuerdo();
    return escrito;
}

} // namespace

QJsonObject leerDocumento(const QString& paquete)
{
    return objetoDeTexto(leerBytes(paquete).first);
}

namespace {
void comprobarAntesDeEscribir(const Proyecto& proyecto, const QByteArray& texto,
                              const std::vector<std::pair<qsizetype, qsizetype>>& yaVistos = {});
} // namespace

void guardar(const Proyecto& proyecto, const QString& paquete, Paquete cual)
{
    // Encoding first: a value that cannot be written leaves the disk untouched.
    const QByteArray texto = textoDe(proyecto);
    comprobarAntesDeEscribir(proyecto, texto);
    guardarTexto(texto, paquete, cual);
}

namespace {

// Puts members of the top object into the document's text where its key order places
// them, without parsing it: the text form writes one top member per line, indented by two
// spaces, in ascending key order. A key already there stays as written. False, with the
// text unchanged, when a member belongs deeper. The places in `yaVistos` move with the text.
bool devolverArriba(QByteArray& texto, const std::vector<MiembroAjeno>& ajenos,
                    std::vector<std::pair<qsizetype, qsizetype>>& yaVistos)
{
    if (!std::all_of(ajenos.begin(), ajenos.end(), [](const MiembroAjeno& a) { return a.camino.empty(); }))
        return false;
    const qsizetype cierre = texto.lastIndexOf("\n}");
    if (!texto.startsWith('{') || cierre < 0)
        return false;
    // Where each top member's line starts, with its key. A key without escapes reads as it
    // is written; only one with a backslash goes through the parser.
    std::vector<std::pair<qsizetype, QString>> miembros;
    // Elements copied from the last save lie deeper than any top member: the search steps
    // over them.
    auto visto = yaVistos.begin();
    const auto siguienteLinea = [&](qsizetype desde) -> qsizetype {
        while (desde < cierre) {
            while (visto != yaVistos.end() && visto->second <= desde)
                ++visto;
            if (visto != yaVistos.end() && visto->first <= desde) {
                desde = visto->second;
                continue;
            }
            const qsizetype hasta = visto == yaVistos.end() ? cierre : std::min(cierre, visto->first);
            if (const void* p = ::memmem(texto.constData() + desde, size_t(hasta - desde), "\n  \"", 4))
                return static_cast<const char*>(p) - texto.constData();
            desde = hasta;
        }
        return -1;
    };
    for (qsizetype i = siguienteLinea(0); i >= 0; i = siguienteLinea(i + 1)) {
        const qsizetype fin = texto.indexOf("\" : ", i + 4);
        if (fin < 0)
            return false;
        const QByteArrayView escrita(texto.constData() + i + 3, fin + 1 - (i + 3));  // with its quotes
        miembros.emplace_back(i, escrita.contains('\\')
                                     ? QJsonDocument::fromJson("[" + escrita.toByteArray() + "]").array().at(0).toString()
                                     : QString::fromUtf8(escrita.sliced(1, escrita.size() - 2)));
    }
    // Members bound for one place go in from the last key down, so that, read back to front
    // below, they come out in order.
    std::vector<std::pair<qsizetype, QByteArray>> inserciones;
    std::vector<const MiembroAjeno*> porClave;
    for (const MiembroAjeno& ajeno : ajenos)
        porClave.push_back(&ajeno);
    std::sort(porClave.begin(), porClave.end(), [](const MiembroAjeno* a, const MiembroAjeno* b) { return b->clave < a->clave; });
    qsizetype anadidos = 0;
    for (const MiembroAjeno* a : porClave) {
        const MiembroAjeno& ajeno = *a;
        if (std::any_of(miembros.begin(), miembros.end(), [&](const auto& m) { return m.second == ajeno.clave; }))
            continue;
        const QByteArray solo = TextoJson::escribir(QJsonObject{{ajeno.clave, ajeno.valor}});
        const QByteArray linea = solo.mid(1, solo.lastIndexOf("\n}") - 1); // "\n  \"clave\" : valor"
        const auto siguiente = std::find_if(miembros.begin(), miembros.end(),
                                            [&](const auto& m) { return ajeno.clave < m.second; });
        if (siguiente == miembros.end())
            inserciones.emplace_back(cierre, "," + linea);
        else
            inserciones.emplace_back(siguiente->first, linea + ",");
        anadidos += inserciones.back().second.size();
    }
    std::stable_sort(inserciones.begin(), inserciones.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::reverse(inserciones.begin(), inserciones.end());
    // One pass into a text of the final size: the document is never copied whole and then
    // shifted once per member.
    QByteArray nuevo;
    nuevo.reserve(texto.size() + anadidos);
    qsizetype hecho = 0;
    for (const auto& [donde, que] : inserciones) {
        nuevo.append(texto.constData() + hecho, donde - hecho);
        nuevo.append(que);
        hecho = donde;
    }
    nuevo.append(texto.constData() + hecho, texto.size() - hecho);
    texto = std::move(nuevo);
    qsizetype corrido = 0;
    auto insercion = inserciones.begin();
    for (auto& [desde, hasta] : yaVistos) {
        for (; insercion != inserciones.end() && insercion->first <= desde; ++insercion)
            corrido += insercion->second.size();
        desde += corrido;
        hasta += corrido;
    }
    return true;
}

} // namespace

void guardar(const Proyecto& proyecto, const QString& paquete, Procedencia& procedencia)
{
    Escrito escrito = escritoDe(proyecto, procedencia.recuerdo, std::exchange(procedencia.lienzo, QByteArray()));
    QByteArray& texto = escrito.texto;
    const std::vector<MiembroAjeno>& ajenos = procedencia.ajenos;
    if (!ajenos.empty() && !devolverArriba(texto, ajenos, escrito.yaVistos)) {
        QJsonObject nuevo = Json::objetoDeTexto(texto);
        devolverAjenos(nuevo, ajenos);
        texto = TextoJson::escribir(nuevo);
        escrito.yaVistos.clear();
    }
    comprobarAntesDeEscribir(proyecto, texto, escrito.yaVistos);
    const QString ruta = rutaDelDocumento(paquete);
    // A document that is gone has nothing to lose; one written by someone else since it
    // was read here is not replaced unasked.
    if (procedencia.huella) {
        if (const auto enDisco = huellaDe(ruta); enDisco && *enDisco != *procedencia.huella && !mismosBytes(ruta, procedencia))
            throw CambiadoEnDisco{mensaje("«%@» se guardó desde otro lugar después de abrirlo aquí.", ruta)};
    }
    guardarTexto(texto, paquete, Paquete::existente);
    procedencia.huella = huellaDe(ruta);
    procedencia.escrito = texto;
    procedencia.suma.clear();
    // Only what a save that passed the checks wrote is copied by later ones unchecked.
    Json::Recuerdo anterior = std::exchange(procedencia.recuerdo, std::move(escrito.recuerdo));
    procedencia.lienzo = std::move(anterior).soltarTexto();
}

void recordarTexto(const Proyecto& proyecto, Procedencia& procedencia)
{
    try {
        Escrito escrito = escritoDe(proyecto, procedencia.recuerdo, {});
        comprobarAntesDeEscribir(proyecto, escrito.texto, escrito.yaVistos);
        procedencia.recuerdo = std::move(escrito.recuerdo);
        // Touched now, while nobody waits, so that the first save finds it ready.
        procedencia.lienzo = QByteArray(reservaTras(proyecto, procedencia.recuerdo), Qt::Uninitialized);
        std::memset(procedencia.lienzo.data(), 0, size_t(procedencia.lienzo.size()));
    } catch (const Error&) {
        // The save that follows says why it cannot write.
    } catch (const Json::ErrorDeEscritura&) {
    }
}

namespace {

// Texts far longer than any name, note or room snapshot only come from a damaged or
// hostile file, and every screen that shows one would stall on it.
constexpr const char* textoDeMas = "«proyecto.json» tiene un texto de %lld caracteres; un proyecto no pasa de %lld.";

void comprobarTextos(const QJsonValue& valor, qsizetype maximo = caracteresDeUnaLinea, const char* formato = textoDeMas)
{
    const auto rehusar = [formato](qsizetype largo, qsizetype tope) {
        throw Error{Idioma::formato(QString::fromUtf8(formato), {qint64(largo), qint64(tope)})};
    };
    if (valor.isString()) {
        if (const qsizetype largo = valor.toString().size(); largo > maximo)
            rehusar(largo, maximo);
    } else if (valor.isArray()) {
        for (const QJsonValue& elemento : valor.toArray())
            comprobarTextos(elemento, maximo, formato);
    } else if (valor.isObject()) {
        const QJsonObject objeto = valor.toObject();
        for (auto it = objeto.begin(); it != objeto.end(); ++it) {
            if (it.key().size() > caracteresDeUnaLinea)
                rehusar(it.key().size(), caracteresDeUnaLinea);
            const bool largo = it.key() == QLatin1String("instantanea") || it.key() == QLatin1String("notas");
            comprobarTextos(it.value(), largo ? caracteresMaximos : caracteresDeUnaLinea, formato);
        }
    }
}

void comprobarCuantos(const Proyecto& p)
{
    const auto rehusar = [](const char* formato, qsizetype cuantos, qsizetype tope) {
        throw Error{Idioma::formato(QString::fromUtf8(formato), {qint64(cuantos), qint64(tope)})};
    };
    qsizetype tomas = 0;
    for (const Barrido& b : p.barridos)
        tomas += qsizetype(b.tomas.size());
    if (tomas > tomasMaximas)
        rehusar("«proyecto.json» tiene %lld tomas; un proyecto no pasa de %lld.", tomas, tomasMaximas);
    if (const auto hallazgos = qsizetype(p.hallazgos.size()); hallazgos > hallazgosMaximos)
        rehusar("«proyecto.json» tiene %lld hallazgos; un proyecto no pasa de %lld.", hallazgos, hallazgosMaximos);
}

// What the reader would refuse is not written: the project would no longer open. Every
// text gets the cap the reader gives it; counts and the size are checked whole.
void comprobarAntesDeEscribir(const Proyecto& proyecto, const QByteArray& texto,
                              const std::vector<std::pair<qsizetype, qsizetype>>& yaVistos)
{
    if (texto.size() > megasMaximos * 1024 * 1024)
        throw Error{Idioma::formato(QStringLiteral("«proyecto.json» pesaría %lld MB; un proyecto no pasa de %lld MB."),
                                    {qint64(texto.size() / (1024 * 1024)), megasMaximos})};
    comprobarCuantos(proyecto);
    if (const auto largo = textoDeMasEnElTexto(texto, yaVistos))
        throw Error{Idioma::formato(QStringLiteral("El proyecto tendría un texto de %lld caracteres; un proyecto no pasa de %lld."),
                                    {qint64(largo->first), qint64(largo->second)})};
}

Proyecto proyectoDe(const QJsonObject& objeto)
{
    comprobarTextos(objeto);
    try {
        Proyecto p = Proyecto::deJson(objeto);
        comprobarCuantos(p);
        return p;
    } catch (const Json::ErrorDeLectura& e) {
        throw Error{e.motivo};
    }
}

} // namespace

Proyecto proyectoDeTexto(const QByteArray& texto) { return proyectoDe(objetoDeTexto(texto)); }

Proyecto abrir(const QString& paquete) { return proyectoDe(leerDocumento(paquete)); }

Leido leer(const QString& paquete)
{
    auto [bytes, huella] = leerBytes(paquete);
    const QJsonObject objeto = objetoDeTexto(bytes);
    const QByteArray suma = sumaDe(bytes);
    bytes = {};
    Leido leido{proyectoDe(objeto), {}};
    leido.procedencia.suma = suma;
    // What the project's writer leaves out of the document just parsed is a newer
    // version's; the writer writes no text for it.
    leido.procedencia.ajenos = miembrosAjenos(
        objeto, [&](Json::Escritor& e) { Proyecto::escribir(e, leido.proyecto); }, {QStringLiteral("recinto")});
    leido.procedencia.huella = huella;
    return leido;
}

std::optional<QString> rehusado(const Recinto& recinto)
{
    try {
        comprobarTextos(Recinto::aJson(recinto), caracteresDeUnaLinea,
                        "Ese estado de la sala tiene un texto de %lld caracteres; una sala no pasa de %lld.");
    } catch (const Error& e) {
        return e.motivo;
    }
    return std::nullopt;
}

QString textoDeRecinto(const Recinto& recinto)
{
    return QString::fromUtf8(Json::textoDeRegistro(recinto));
}

std::optional<Recinto> recinto(const QString& texto)
{
    QJsonParseError error;
    const auto json = QJsonDocument::fromJson(texto.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !json.isObject())
        return std::nullopt;
    try {
        return Recinto::deJson(json.object());
    } catch (const Json::ErrorDeLectura&) {
        return std::nullopt;
    }
}

std::optional<QString> rutaDelFondo(const QString& paquete, const Proyecto& proyecto)
{
    if (!proyecto.fondo || proyecto.fondo->archivo.isEmpty())
        return std::nullopt;
    return rutaDentro(paquete, proyecto.fondo->archivo);
}

std::optional<QString> rutaDelAudio(const QString& paquete, const Toma& toma)
{
    if (!toma.audio || *toma.audio == QLatin1String("simulado"))
        return std::nullopt;
    return rutaDentro(paquete, *toma.audio);
}

void borrarAudio(const QString& paquete, const Toma& toma)
{
    const std::optional<QString> ruta = rutaDelAudio(paquete, toma);
    if (ruta && QFileInfo(*ruta).isFile() && !QFileInfo(*ruta).isSymLink())
        QFile::remove(*ruta);
}

std::optional<QString> copiarAlRespaldo(const QString& paquete, const std::optional<QString>& carpetaDeCopia, QStringList* fuera)
{
    if (!carpetaDeCopia)
        return std::nullopt;
    const QString original = QFileInfo(paquete).canonicalFilePath();
    if (original.isEmpty() || !QFileInfo(original).isDir())
        return mensaje("No se hizo la copia de respaldo: la carpeta del proyecto ya no está en «%@».", paquete);
    const QString respaldo = QFileInfo(*carpetaDeCopia).canonicalFilePath();
    if (respaldo.isEmpty() || !QFileInfo(respaldo).isDir())
        return mensaje("No se hizo la copia de respaldo: la carpeta «%@» no existe.", *carpetaDeCopia);

    const QString nombre = QFileInfo(original).fileName();
    const QString destino = respaldo + QLatin1Char('/') + nombre;
    // Only what would write into the live package or replace it is refused: the backup
    // folder is the package or lies inside it, or the copy would land on the package (its
    // own folder) or on a folder that holds it.
    if (respaldo == original || dentroDe(respaldo, original))
        return mensaje("No se hizo la copia de respaldo: la carpeta «%@» está dentro del proyecto.", *carpetaDeCopia);
    if (destino == original || dentroDe(original, destino))
        return mensaje("No se hizo la copia de respaldo: en «%@» la copia reemplazaría al proyecto mismo.", *carpetaDeCopia);

    const auto fallo = [&](const QString& motivo) {
        return mensaje("No se pudo copiar el proyecto a «%@».", respaldo, motivo);
    };
    const TurnoDeCopia turno(destino);
    // A copy killed earlier left its folders beside the backup, maybe with the backup itself
    // put aside: cleared first, so that they never pile up and a backup is always there.
    limpiarRestosDeCopia(respaldo, nombre, destino);
    errno = 0;
    QTemporaryDir nueva(respaldo + QStringLiteral("/.") + nombreOculto(nombre) + QStringLiteral(".copia-XXXXXX"));
    if (!nueva.isValid())
        return fallo(motivoDelSistema(errno != 0 ? errno : EACCES));
    // The old backup stays; the partial copy goes with `nueva`.
    // Only what changed since the backup in place is read again.
    const QFileInfo enSuLugar(destino);
    const QString anterior = enSuLugar.isDir() && !enSuLugar.isSymLink() ? destino : QString();
    QStringList dejados;
    if (const QString motivo = copiarContenido(original, nueva.path(), dejados, true, anterior); !motivo.isEmpty())
        return fallo(motivo);
    errno = 0;
    if (!ponerEnSuLugar(nueva.path(), destino, respaldo, nombre))
        return fallo(motivoDelSistema(errno != 0 ? errno : EIO));
    nueva.setAutoRemove(false);
    if (fuera)
        *fuera = dejados;
    return std::nullopt;
}

QString guardarAparte(const Proyecto& proyecto, const QString& paquete, const QStringList& carpetas, const QString& plantilla)
{
    Error ultimo{mensaje("No se pudo escribir en «%@».", paquete)};
    for (const QString& carpeta : carpetas) {
        const QString ruta = rutaLibreEn(carpeta, proyecto.nombre, proyecto.cliente, plantilla);
        try {
            guardar(proyecto, ruta, Paquete::nuevo);
        } catch (const Error& e) {
            // Nothing was there before: what the failed save made goes.
            borrar(ruta);
            ultimo = e;
            continue;
        }
        // The takes' audio, the plan and the versions follow where they can; a folder that
        // cannot be copied whole is left empty rather than holding cut files.
        for (const QString& sub : {QStringLiteral("audio"), QStringLiteral("fondo"), QStringLiteral("versiones")}) {
            const QFileInfo origen(paquete + QLatin1Char('/') + sub);
            const QString destino = ruta + QLatin1Char('/') + sub;
            QStringList fuera;
            if (origen.isDir() && !origen.isSymLink() && !copiarContenido(origen.filePath(), destino, fuera).isEmpty()) {
                borrar(destino);
                QDir().mkdir(destino);
            }
        }
        return ruta;
    }
    throw ultimo;
}

QString incorporar(const QString& origen, const QString& paquete, const QString& carpeta)
{
    const QFileInfo fuente(origen);
    const QString relativa = carpeta + QLatin1Char('/') + fuente.fileName();
    if (!rutaDentro(paquete, relativa) || fuente.fileName().isEmpty())
        throw Error{mensaje("No se puede traer «%@» al proyecto.", origen)};
    if (!fuente.isFile())
        throw Error{mensaje("No se pudo leer «%@».", origen)};
    crearCarpeta(paquete);
    // Never through a link of the package: it may lead anywhere.
    const DestinoDeEscritura destino = DestinoDeEscritura::dentroDe(paquete, relativa);
    if (destino.rehusado())
        throw Error{destino.motivo()};

    // The file may already be the one in the package (chosen again from there).
    const QFileInfo enSuLugar(destino.ruta());
    if (enSuLugar.exists() && enSuLugar.canonicalFilePath() == fuente.canonicalFilePath())
        return relativa;

    QFile lectura(origen);
    errno = 0;
    if (!lectura.open(QIODevice::ReadOnly))
        throw Error{mensaje("No se pudo leer «%@».", origen, errno != 0 ? motivoDelSistema(errno) : lectura.errorString())};
    // Written beside the destination and renamed over it: a failed copy keeps the old file
    // and leaves nothing half-written.
    EscrituraAtomica escritura(destino);
    if (!escritura.abrir())
        throw Error{mensaje("No se pudo escribir «%@».", destino.ruta(), escritura.motivo())};
    while (!lectura.atEnd()) {
        const QByteArray trozo = lectura.read(1 << 20);
        if (trozo.isEmpty() && lectura.error() != QFileDevice::NoError)
            throw Error{mensaje("No se pudo copiar «%@».", origen, lectura.errorString())};
        if (!escritura.escribir(trozo))
            throw Error{mensaje("No se pudo copiar «%@».", origen, escritura.motivo())};
    }
    if (lectura.error() != QFileDevice::NoError)
        throw Error{mensaje("No se pudo copiar «%@».", origen, lectura.errorString())};
    if (!escritura.confirmar())
        throw Error{mensaje("No se pudo escribir «%@».", destino.ruta(), escritura.motivo())};
    return relativa;
}

std::optional<QString> rutaDentro(const QString& paquete, const QString& relativa)
{
    if (relativa.isEmpty() || QDir::isAbsolutePath(relativa) || relativa.startsWith(QLatin1Char('/')))
        return std::nullopt;
    const auto partes = relativa.split(QLatin1Char('/'));
    if (partes.contains(QStringLiteral("..")))
        return std::nullopt;
    const QString base = QDir::cleanPath(paquete);
    const QString ruta = QDir::cleanPath(base + QLatin1Char('/') + relativa);
    if (!dentroDe(ruta, base))
        return std::nullopt;
    // A symbolic link inside the package may still lead out of it: the nearest part of
    // the path that exists must resolve inside the package.
    QString existente = ruta;
    while (!hayAlgo(existente) && existente != base)
        existente = QFileInfo(existente).path();
    if (existente != base) {
        const QString real = QFileInfo(existente).canonicalFilePath();
        const QString realBase = QFileInfo(base).canonicalFilePath();
        if (real.isEmpty() || realBase.isEmpty() || !dentroDe(real, realBase))
            return std::nullopt;
    }
    return ruta;
}

QDateTime fechaDeCreacion(const QDateTime& nacimiento, const QString& nombre, const QDateTime& modificacion)
{
    if (nacimiento.isValid())
        return nacimiento;
    // Take files are named p<position>-<letter>-<seconds since 1970>.caf.
    static const QRegularExpression deToma(QStringLiteral("^p\\d+-[A-Za-z]+-(\\d{1,12})\\.caf$"));
    const auto encontrado = deToma.match(nombre);
    if (encontrado.hasMatch())
        return QDateTime::fromSecsSinceEpoch(encontrado.captured(1).toLongLong(), Qt::UTC);
    return modificacion;
}

void podarAudio(const QString& paquete, int dias, const QDateTime& ahora)
{
    if (dias < 1)
        return;
    const QDateTime limite = ahora.addSecs(-qint64(dias) * 86400);
    // Only the package's own folder: "audio" may be a link to somewhere else entirely.
    const auto carpeta = rutaDentro(paquete, QStringLiteral("audio"));
    if (!carpeta || QFileInfo(*carpeta).isSymLink())
        return;
    const QDir audio(*carpeta);
    const auto entradas = audio.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entrada : entradas) {
        QDateTime creada = fechaDeCreacion(entrada.birthTime(), entrada.fileName(), entrada.lastModified());
        if (!creada.isValid())
            creada = ahora; // an entry whose age cannot be told stays
        if (creada < limite)
            borrar(entrada.filePath());
    }
}

} // namespace Archivo
