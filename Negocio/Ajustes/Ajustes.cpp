#include "Negocio/Ajustes/Ajustes.h"

#include "Negocio/Archivo/Archivo.h"

#include "Dominio/Catalogo/Catalogo.h"
#include "Dominio/Catalogo/Objetivos.h"
#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Comun/MotivoDelSistema.h"
#include "Dominio/Comun/Vocabulario.h"
#include "Dominio/Json/Casos.h"
#include "Dominio/Json/LecturaJson.h"
#include "Dominio/Json/Sintaxis.h"
#include "Dominio/Pasos/Plantilla.h"
#include "Dominio/Proyecto/Proyecto.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QFileInfo>
#include <QJsonDocument>
#include <QMetaObject>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTimer>

#include <cerrno>
#include <utility>
#include <QThread>

namespace {

std::vector<Ajustes::AlAplicar>& accionesAlAplicar()
{
    static std::vector<Ajustes::AlAplicar> acciones;
    return acciones;
}

// Older records wrote these values; they read as today's.
void migrar(QJsonObject& o)
{
    const auto color = o.value(QStringLiteral("marcaColor"));
    if (color.isString() && color.toString() == QLatin1String("1F5FC8"))
        o.insert(QStringLiteral("marcaColor"), QStringLiteral("5A4DCF"));
    const auto nombre = o.value(QStringLiteral("nombreDelArchivo"));
    if (nombre.isString())
        o.insert(QStringLiteral("nombreDelArchivo"),
                 nombre.toString().replace(QStringLiteral("{cuarto}"), QStringLiteral("{recinto}")));
}

QString enumerar(const QStringList& nombres)
{
    if (nombres.size() < 2)
        return nombres.join(QString());
    return nombres.mid(0, nombres.size() - 1).join(QStringLiteral(", ")) + Idioma::traducir(QStringLiteral(" y "))
           + nombres.last();
}

bool enElHiloPrincipal()
{
    const auto* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

// Why the settings file could not be written: the system's reason for a file of the same
// size written beside it (a full disk, no permission), else the file that refused it.
QString motivoDeEscritura(const QString& archivo, const QByteArray& bytes)
{
    QString motivo;
    QTemporaryFile prueba(QFileInfo(archivo).absolutePath() + QStringLiteral("/.prueba-XXXXXX"));
    errno = 0;
    if (!prueba.open() || prueba.write(bytes) != bytes.size() || !prueba.flush())
        motivo = errno != 0 ? motivoDelSistema(errno) : prueba.errorString();
    if (motivo.isEmpty())
        motivo = Idioma::traducir(QStringLiteral("el sistema no dejó escribirlo"));
    return Idioma::formato(QStringLiteral("no se pudo escribir «%@»: %@"), {archivo, motivo});
}

// Keeps an unreadable stored value under `llave` as it was stored, with the fields that
// could not be read. An earlier original the user has not been told about yet stays too,
// under a number. False when this very value was kept already and the user has seen the
// notice; `escrito` false when the settings could not be written.
bool apartarValor(const QString& llave, const QVariant& original, const QStringList& ilegibles,
                  bool* escrito = nullptr)
{
    QSettings ajustes;
    const auto visto = llave + QStringLiteral(".visto");
    const QVariant apartado = ajustes.value(llave);
    if (apartado == original)
        return !ajustes.value(visto).toBool();  // kept earlier: tell again until the user has seen it
    if (apartado.isValid() && !ajustes.value(visto).toBool()) {
        int n = 1;
        while (ajustes.contains(llave + QStringLiteral(".anterior.%1").arg(n)))
            ++n;
        ajustes.setValue(llave + QStringLiteral(".anterior.%1").arg(n), apartado);
    }
    ajustes.setValue(llave, original);
    ajustes.setValue(llave + QStringLiteral(".claves"), ilegibles);
    ajustes.remove(visto);
    ajustes.sync();
    if (escrito)
        *escrito = ajustes.status() == QSettings::NoError;
    return true;
}

} // namespace

DestinoDeEscritura Ajustes::archivoDeLasPreferencias()
{
    // Where QSettings keeps the user's native settings on this system.
    return DestinoDeEscritura::elegido(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                                       + QLatin1Char('/') + QCoreApplication::organizationName() + QLatin1Char('/')
                                       + QCoreApplication::applicationName() + QStringLiteral(".conf"));
}

Ajustes::Ajustes(QString llave)
    : llave_(std::move(llave))
    , datos_(std::make_unique<Datos>())
{
}

Ajustes::~Ajustes() { guardarLoPendiente(); }

Ajustes& Ajustes::compartidos()
{
    // Lives until the process ends, like the settings it mirrors.
    static Ajustes* const instancia = cargar().release();
    return *instancia;
}

std::unique_ptr<Ajustes> Ajustes::cargar(const QString& llave)
{
    std::unique_ptr<Ajustes> ajustes(new Ajustes(llave));
    ajustes->leerGuardado();
    ajustes->aplicar();
    return ajustes;
}

QString Ajustes::llaveDelEntorno()
{
    return Archivo::carpetaDePruebas() ? QStringLiteral("ajustes.v2.pruebas") : QStringLiteral("ajustes.v2");
}

QString Ajustes::llave()
{
    static const QString fija = llaveDelEntorno();
    return fija;
}

QString Ajustes::llaveDelOriginal() const { return llave_ + QStringLiteral(".ilegible"); }

namespace {

// The notice about an unreadable stored record: the fields that took their factory value
// (or lost elements), or the whole record when `claves` is empty.
QString avisoDeIlegibles(const QStringList& claves)
{
    if (claves.isEmpty())
        return Idioma::traducir(QStringLiteral("No se pudieron leer los ajustes guardados y se usan los de fábrica. "
                                               "El original quedó guardado aparte."));
    return Idioma::traducir(QStringLiteral("No se pudieron leer algunos ajustes guardados (%@): tomaron su "
                                           "valor de fábrica y el resto se conserva. El original quedó "
                                           "guardado aparte."))
        .replace(QStringLiteral("%@"), enumerar(claves));
}

} // namespace

std::optional<Ajustes::Datos> Ajustes::leerRegistro(const QByteArray& bytes, QStringList* ilegibles)
{
    QJsonParseError problema{};
    const auto documento = QJsonDocument::fromJson(bytes, &problema);
    if (problema.error != QJsonParseError::NoError || !documento.isObject())
        return std::nullopt;

    // The parser keeps one of two members of the same name without a word, and which one
    // was meant is not for the reader to guess: as the project reader refuses such a
    // document, a setting that holds a repeated key is refused, here on its own. It takes
    // its factory value and is named with the other unreadable ones.
    QJsonObject guardado = documento.object();
    const QStringList repetidos = Json::miembrosConClavesRepetidas(bytes);
    for (const QString& clave : repetidos)
        guardado.remove(clave);

    // Stored keys laid over the factory record, so keys older versions lacked take defaults.
    QJsonObject completo = Datos::aJson(Datos());
    for (auto it = guardado.begin(); it != guardado.end(); ++it)
        completo.insert(it.key(), it.value());
    migrar(completo);
    Datos leido = Datos::deJsonCampoACampo(completo, ilegibles);
    if (ilegibles)
        for (const QString& clave : repetidos)
            if (!ilegibles->contains(clave))
                ilegibles->append(clave);
    return leido;
}

void Ajustes::leerGuardado()
{
    const QSettings ajustes;
    const auto valor = ajustes.value(llave_);
    if (!valor.isValid())
        return;
    const bool esDato =
        valor.typeId() == QMetaType::QByteArray || valor.typeId() == QMetaType::QString;
    const QByteArray bytes = esDato ? valor.toByteArray() : QByteArray();

    QStringList ilegibles;
    const auto leido = esDato ? leerRegistro(bytes, &ilegibles) : std::nullopt;
    if (!leido) {
        // A value of another type is kept as it was stored, not as text.
        bool escrito = true;
        const bool decir = esDato ? apartarOriginal(bytes, {}) : apartarValor(llaveDelOriginal(), valor, {}, &escrito);
        if (!escrito) {
            // Tried again before the first save, in the settings' own serial form.
            QByteArray serie;
            QDataStream flujo(&serie, QIODevice::WriteOnly);
            flujo << valor;
            originalIlegible_ = serie;
        }
        if (decir)
            aviso_ = avisoDeIlegibles({});
        return;
    }
    *datos_ = *leido;
    if (!ilegibles.isEmpty()) {
        if (apartarOriginal(bytes, ilegibles))
            aviso_ = avisoDeIlegibles(ilegibles);
        return;
    }
    // A save since the unreadable original was set aside made the stored record readable;
    // the user is still told until the notice has been dismissed.
    if (ajustes.contains(llaveDelOriginal()) && !ajustes.value(llaveDelOriginal() + QStringLiteral(".visto")).toBool())
        aviso_ = avisoDeIlegibles(ajustes.value(llaveDelOriginal() + QStringLiteral(".claves")).toStringList());
}

bool Ajustes::apartarOriginal(const QByteArray& original, const QStringList& ilegibles)
{
    bool escrito = true;
    const bool decir = apartarValor(llaveDelOriginal(), original, ilegibles, &escrito);
    if (!escrito)
        originalIlegible_ = original;  // tried again before the first save
    return decir;
}

const Ajustes::Datos& Ajustes::d() const { return *datos_; }

bool Ajustes::fijarD(const Datos& nuevo)
{
    if (const auto p = nuevo.problema(); !p.isEmpty()) {
        fijarError(p);
        return false;
    }
    const bool distinto = !(nuevo == *datos_);
    if (distinto) {
        anterior_ = std::make_unique<Datos>(std::exchange(*datos_, nuevo));
        emit cambio();
    }
    aplicar();
    return true;
}

bool Ajustes::asignarRegistro(Datos nuevo, bool alMomento)
{
    if (const auto p = nuevo.problema(); !p.isEmpty()) {
        fijarError(p);
        return false;
    }
    nuevo.limitarCambiosDesde(*datos_);
    if (nuevo == *datos_)
        return true;
    if (!anterior_)
        anterior_ = std::make_unique<Datos>();
    *anterior_ = std::exchange(*datos_, std::move(nuevo));
    aplicar();
    emit cambio();
    if (!alMomento) {
        guardarDespues();
        return true;
    }
    // The value stays for this run, but a save that failed is not reported as done.
    return guardar();
}

void Ajustes::guardarDespues()
{
    if (!guardadoPendiente_) {
        guardadoPendiente_ = new QTimer(this);
        guardadoPendiente_->setSingleShot(true);
        guardadoPendiente_->setInterval(esperaDelTecleoMS);
        connect(guardadoPendiente_, &QTimer::timeout, this, &Ajustes::guardar);
        // A value typed just before quitting reaches the disk all the same.
        if (auto* app = QCoreApplication::instance())
            connect(app, &QCoreApplication::aboutToQuit, this, &Ajustes::guardarLoPendiente);
    }
    guardadoPendiente_->start();
}

bool Ajustes::hayGuardadoPendiente() const { return guardadoPendiente_ && guardadoPendiente_->isActive(); }

bool Ajustes::guardarLoPendiente() { return !hayGuardadoPendiente() || guardar(); }

bool Ajustes::cambiar(const std::function<void(Datos&)>& cambio)
{
    Datos nuevo = *datos_;
    cambio(nuevo);
    return asignarRegistro(std::move(nuevo));
}

std::optional<Calibracion> Ajustes::calibracionVigente() const
{
    return datos_->orientacion == QStringLiteral("90°") ? datos_->calibracion90 : datos_->calibracion;
}

bool Ajustes::fijarCalibracionVigente(const std::optional<Calibracion>& calibracion)
{
    if (datos_->orientacion == QStringLiteral("90°"))
        return asignar(&Datos::calibracion90, calibracion);
    return asignar(&Datos::calibracion, calibracion);
}

Objetivo Ajustes::objetivo(UsoDelCuarto uso, std::optional<double> volumen) const
{
    return Objetivos::para(Json::textoDeCaso(uso), datos_->objetivos, datos_->ajustarAlVolumen, volumen);
}

Objetivo Ajustes::objetivo(const Proyecto& proyecto, std::optional<double> volumenDelRecintoActivo) const
{
    auto resultado = objetivo(proyecto.uso, volumenDelRecintoActivo);
    if (proyecto.objetivoPropio)
        resultado.t = *proyecto.objetivoPropio;
    return resultado;
}

bool Ajustes::guardar()
{
    // This write holds whatever a pending one would have.
    if (guardadoPendiente_)
        guardadoPendiente_->stop();
    QByteArray json;
    try {
        json = QJsonDocument(Datos::aJson(*datos_)).toJson(QJsonDocument::Compact);
    } catch (const Json::ErrorDeEscritura& e) {
        fijarError(Idioma::traducir(QStringLiteral("No se pudieron guardar los ajustes: %@"))
                       .replace(QStringLiteral("%@"), e.motivo));
        return false;
    }
    QSettings ajustes;
    if (originalIlegible_) {
        // The unreadable original is kept before anything replaces it.
        ajustes.setValue(llaveDelOriginal(), *originalIlegible_);
        ajustes.sync();
        if (ajustes.status() != QSettings::NoError) {
            fijarError(motivoDeEscritura(ajustes.fileName(), json));
            return false;
        }
        originalIlegible_.reset();
    }
    ajustes.setValue(llave_, json);
    ajustes.sync();
    if (ajustes.status() != QSettings::NoError) {
        fijarError(motivoDeEscritura(ajustes.fileName(), json));
        return false;
    }
    fijarError({});
    return true;
}

void Ajustes::aplicar()
{
    const auto& d = *datos_;
    Formato::ponerEnPies(d.unidades == QLatin1String("Pies"));
    Formato::ponerMoneda(d.moneda);
    Catalogo::fijarPreciosPropios(d.preciosPropios);
    Catalogo::fijarMaterialesPropios(d.materialesPropios);
    Catalogo::fijarProveedores(d.proveedores);
    QHash<QString, QString> teclas;
    for (const auto& [herramienta, letra] : d.teclas)
        teclas.insert(herramienta, letra);
    Herramienta::ponerTeclasPropias(std::move(teclas));
    std::vector<Plantilla> plantillas;
    plantillas.reserve(d.plantillasPropias.size());
    for (const auto& propia : d.plantillasPropias)
        plantillas.push_back(Plantilla::dePropia(propia.id, propia.nombre, propia.recinto));
    Plantilla::ponerPropias(std::move(plantillas));

    if (accionesAlAplicar().empty())
        return;
    if (enElHiloPrincipal()) {
        for (const auto& accion : accionesAlAplicar())
            accion(d);
        return;
    }
    QMetaObject::invokeMethod(QCoreApplication::instance(), [copia = d] {
        for (const auto& accion : accionesAlAplicar())
            accion(copia);
    }, Qt::QueuedConnection);
}

void Ajustes::registrarAlAplicar(AlAplicar accion) { accionesAlAplicar().push_back(std::move(accion)); }

quint32 Ajustes::marcaHex(const QString& marcaColor)
{
    constexpr quint32 porOmision = 0x5A4DCF;
    QStringView digitos(marcaColor);
    if (digitos.startsWith(QLatin1Char('+')))
        digitos = digitos.mid(1);
    if (digitos.isEmpty())
        return porOmision;
    quint64 valor = 0;
    for (const QChar c : digitos) {
        int cifra = -1;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            cifra = c.unicode() - '0';
        else if (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
            cifra = c.unicode() - 'a' + 10;
        else if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
            cifra = c.unicode() - 'A' + 10;
        if (cifra < 0)
            return porOmision;
        valor = valor * 16 + static_cast<quint64>(cifra);
        if (valor > 0xFFFFFFFFull)
            return porOmision;
    }
    return static_cast<quint32>(valor);
}

QString Ajustes::aviso() const { return aviso_; }

void Ajustes::descartarAviso()
{
    if (aviso_.isEmpty())
        return;
    // Dismissing is what counts as having told the user about an unreadable original.
    QSettings().setValue(llaveDelOriginal() + QStringLiteral(".visto"), true);
    aviso_.clear();
    emit avisoCambio();
}

QString Ajustes::error() const { return error_; }

void Ajustes::fijarError(const QString& motivo)
{
    // A failure told once is told again when it happens again.
    if (motivo == error_ && motivo.isEmpty())
        return;
    error_ = motivo;
    emit errorCambio();
}
