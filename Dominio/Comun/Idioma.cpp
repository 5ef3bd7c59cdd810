#include "Dominio/Comun/Idioma.h"
#include "Dominio/Comun/EnMedioDeFrase.h"
#include "Dominio/Comun/TraducirEn.h"
#include "Dominio/Comun/IdiomasEnviados.h"

#include "Dominio/Comun/EscrituraAtomica.h"

#include <QDir>
#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSettings>
#include <QSet>
#include <QTranslator>

#include <algorithm>

namespace Idioma {

namespace {

// Tables the application ships live in the resource folder ":/idiomas", one
// "<language>.json" each; Spanish, the source language, needs none.
const QString carpetaDeTablas = QStringLiteral(":/idiomas");

struct Estado {
    QMutex cerrojo;
    std::optional<QHash<QString, QString>> tabla; // loaded at the first lookup
    std::optional<QString> codigo;                // the language of the table, found with it
    std::optional<QLocale> puesto;                // the language `ponerIdioma` put in use
    QSet<QString> faltan;
    QSet<QString> hechos;                         // texts this layer put together, kept while noting
    std::optional<QString> archivoDeFaltas;       // read once, at the first miss
    bool archivoLeido = false;
};

Estado& estado()
{
    static Estado e;
    return e;
}

bool tieneLetra(const QString& texto)
{
    for (const char32_t c : texto.toUcs4())
        if (QChar::isLetter(c))
            return true;
    return false;
}

// Ascending Unicode code-point order (QString's own order is by UTF-16 units).
bool antesEnUnicode(const QString& a, const QString& b)
{
    const auto ua = a.toUcs4();
    const auto ub = b.toUcs4();
    return std::lexicographical_compare(ua.begin(), ua.end(), ub.begin(), ub.end());
}

void escribirFaltas(const QString& ruta, const QSet<QString>& faltan)
{
    QStringList textos(faltan.begin(), faltan.end());
    std::sort(textos.begin(), textos.end(), antesEnUnicode);
    // One text a line: a line break inside a text is written as "\n".
    for (QString& texto : textos)
        texto.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    // A failed or short write leaves the previous list whole; it is tried again at the
    // next new miss. No reason is asked for: wording one translates, under this lock.
    EscrituraAtomica escritura(ruta);
    if (escritura.abrir() && escritura.escribir(textos.join(QLatin1Char('\n')).toUtf8()))
        escritura.confirmar();
}

// Requires the lock.
bool anotando(Estado& e)
{
    if (!e.archivoLeido) {
        e.archivoLeido = true;
        if (qEnvironmentVariableIsSet("QUILVANO_FALTAN"))
            e.archivoDeFaltas = qEnvironmentVariable("QUILVANO_FALTAN");
    }
    return e.archivoDeFaltas.has_value();
}

// Requires the lock.
void anotarFalta(Estado& e, const QString& texto)
{
    // A filled-in format handed to a label that translates again was looked up already,
    // as its format.
    if (!anotando(e) || !tieneLetra(texto) || e.hechos.contains(texto))
        return;
    if (e.faltan.contains(texto))
        return;
    e.faltan.insert(texto);
    escribirFaltas(*e.archivoDeFaltas, e.faltan);
}

// The language the user chose, or the system's: read once, as the table is.
const QLocale& elegido()
{
    static const QLocale elegido = elegir(preferidas(), localizaciones());
    return elegido;
}

QString codigoDeLaLocalizacion()
{
    return enviadoPara(elegido(), localizaciones()).value_or(QStringLiteral("es"));
}

// Requires the lock.
const QHash<QString, QString>& tabla(Estado& e)
{
    if (!e.tabla) {
        if (!e.codigo)
            e.codigo = codigoDeLaLocalizacion();
        e.tabla = tablaEnviada(*e.codigo);
    }
    return *e.tabla;
}

} // namespace

QStringList localizaciones()
{
    QStringList lista{QStringLiteral("es")};
    const auto archivos = QDir(carpetaDeTablas).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    for (const auto& archivo : archivos) {
        const QString codigo = archivo.chopped(5);
        if (!lista.contains(codigo))
            lista.append(codigo);
    }
    return lista;
}

QStringList preferidas()
{
    QStringList lista;
    const QString elegida = QSettings().value(QStringLiteral("quilvano.idioma")).toString();
    if (!elegida.isEmpty())
        lista.append(elegida);
    lista.append(QLocale::system().uiLanguages());
    return lista;
}

std::optional<QString> enviadoPara(const QLocale& candidata, const QStringList& enviadas)
{
    if (candidata.language() == QLocale::C || candidata.language() == QLocale::AnyLanguage)
        return std::nullopt;
    const QString exacto = candidata.name().replace(QLatin1Char('_'), QLatin1Char('-'));
    if (enviadas.contains(exacto))
        return exacto;
    const QString idioma = QLocale::languageToCode(candidata.language());
    if (enviadas.contains(idioma))
        return idioma;
    for (const QString& enviado : enviadas)
        if (QLocale(enviado).language() == candidata.language())
            return enviado;
    return std::nullopt;
}

QLocale elegir(const QStringList& preferidas, const QStringList& enviadas)
{
    for (const auto& preferida : preferidas) {
        const QLocale candidata(preferida);
        if (enviadoPara(candidata, enviadas))
            return candidata;
    }
    return QLocale(QStringLiteral("es"));
}

QHash<QString, QString> tablaEnviada(const QString& codigo)
{
    if (codigo.isEmpty() || codigo == QLatin1String("es"))
        return {};
    return leerTabla(carpetaDeTablas + QLatin1Char('/') + codigo + QStringLiteral(".json"));
}

// The language `ponerIdioma` put in use, else the chosen one: dates follow the texts,
// never the system's locale.
QLocale locale()
{
    auto& e = estado();
    QMutexLocker cerrado(&e.cerrojo);
    return e.puesto.value_or(elegido());
}

std::optional<QString> buscar(const QString& clave)
{
    auto& e = estado();
    QMutexLocker cerrado(&e.cerrojo);
    const auto& t = tabla(e);
    const auto it = t.constFind(clave);
    if (it == t.constEnd())
        return std::nullopt;
    return *it;
}

QString traducir(const QString& texto)
{
    if (texto.isEmpty())
        return texto;
    auto& e = estado();
    QMutexLocker cerrado(&e.cerrojo);
    const auto& t = tabla(e);
    const auto it = t.constFind(texto);
    if (it != t.constEnd())
        return *it;
    anotarFalta(e, texto);
    return texto;
}

QString enMedioDeFrase(const QString& traducido, const QLocale& idioma)
{
    if (idioma.language() != QLocale::German)
        return traducido.toLower();
    // German keeps its nouns' capitals; a phrase that opens with an article ("Einen Raum
    // behandeln") lowers only the article.
    static const QStringList articulos{"ein", "eine", "einen", "einem", "einer", "eines", "der", "die", "das",
                                       "den", "dem", "des", "kein", "keine", "keinen", "keinem", "keiner"};
    const QString primera = traducido.section(QLatin1Char(' '), 0, 0);
    if (traducido.contains(QLatin1Char(' ')) && articulos.contains(primera.toLower()))
        return primera.toLower() + traducido.mid(primera.size());
    return traducido;
}

QString enMedioDeFrase(const QString& traducido)
{
    return enMedioDeFrase(traducido, locale());
}

QString traducirEn(const QString& contexto, const QString& texto)
{
    if (texto.isEmpty())
        return texto;
    const QString clave = contexto + QChar(0x0004) + texto;
    auto& e = estado();
    QMutexLocker cerrado(&e.cerrojo);
    const auto& t = tabla(e);
    const auto it = t.constFind(clave);
    if (it == t.constEnd()) {
        anotarFalta(e, clave);
        return texto;
    }
    if (anotando(e))
        e.hechos.insert(*it);
    return *it;
}

QString rellenar(const QString& formato, const QVariantList& valores)
{
    // %lld and %@ in order, or positional %n$lld / %n$@; %% is a literal percent sign.
    static const QRegularExpression marca(QStringLiteral("%(?:(\\d+)\\$)?(lld|@)|%%"));
    QString resultado;
    qsizetype desde = 0;
    int siguiente = 0;
    auto it = marca.globalMatch(formato);
    while (it.hasNext()) {
        const auto m = it.next();
        resultado += QStringView(formato).mid(desde, m.capturedStart() - desde);
        desde = m.capturedEnd();
        if (m.captured(0) == QLatin1String("%%")) {
            resultado += QLatin1Char('%');
            continue;
        }
        const int indice = m.captured(1).isEmpty() ? siguiente++ : m.captured(1).toInt() - 1;
        if (indice < 0 || indice >= valores.size()) {
            resultado += m.captured(0);
            continue;
        }
        const auto& v = valores[indice];
        if (m.captured(2) == QLatin1String("lld"))
            resultado += QString::number(v.toLongLong());
        else
            resultado += v.toString();
    }
    resultado += QStringView(formato).mid(desde);
    return resultado;
}

QString formato(const QString& formatoEspanol, const QVariantList& valores)
{
    return hecho(rellenar(traducir(formatoEspanol), valores));
}

QString contar(qint64 n, const QString& paraUno, const QString& paraVarios)
{
    return formato(n == 1 ? paraUno : paraVarios, {n});
}

QString hecho(const QString& texto)
{
    auto& e = estado();
    QMutexLocker cerrado(&e.cerrojo);
    if (anotando(e))
        e.hechos.insert(texto);
    return texto;
}

void ponerTabla(QHash<QString, QString> nueva)
{
    auto& e = estado();
    QMutexLocker cerrado(&e.cerrojo);
    e.tabla = std::move(nueva);
    e.codigo = QStringLiteral("es");
    e.puesto.reset();
}

QString enUso()
{
    auto& e = estado();
    QMutexLocker cerrado(&e.cerrojo);
    if (!e.codigo)
        e.codigo = codigoDeLaLocalizacion();
    return *e.codigo;
}

void ponerIdioma(const QString& codigo)
{
    QHash<QString, QString> nueva = tablaEnviada(codigo);
    auto& e = estado();
    QMutexLocker cerrado(&e.cerrojo);
    e.tabla = std::move(nueva);
    e.codigo = codigo.isEmpty() ? QStringLiteral("es") : codigo;
    // Dates and numbers read as the texts do.
    e.puesto = QLocale(*e.codigo);
}

bool cargarTextosDeQt(const QLocale& idioma)
{
    auto* app = QCoreApplication::instance();
    if (!app)
        return false;
    // A second call replaces the first table rather than stacking another under it.
    const QString nombre = QStringLiteral("textosDeQt");
    delete app->findChild<QTranslator*>(nombre, Qt::FindDirectChildrenOnly);
    // Qt's own texts are written in English.
    if (idioma.language() == QLocale::English)
        return true;
    auto* traductor = new QTranslator(app);
    traductor->setObjectName(nombre);
    if (!traductor->load(idioma, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete traductor;
        return false;
    }
    return QCoreApplication::installTranslator(traductor);
}

QHash<QString, QString> leerTabla(const QString& ruta)
{
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly))
        return {};
    const auto documento = QJsonDocument::fromJson(archivo.readAll());
    QHash<QString, QString> resultado;
    const auto objeto = documento.object();
    for (auto it = objeto.begin(); it != objeto.end(); ++it)
        if (it->isString())
            resultado.insert(it.key(), it->toString());
    return resultado;
}

} // namespace Idioma
