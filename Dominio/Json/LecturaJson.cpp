/*
 * Reads typed values out of JSON objects and lists, and converts UUIDs, dates and numbers to the
 * form they are stored in. Required members are checked in requerido; optional ones pass through
 * opcional, which hands a present value on to requerido, so both kinds reject a wrong type with
 * the same message. Integers, UUIDs and dates then get a second check on their content. Failed
 * reads throw ErrorDeLectura through fallar, while a number that cannot be written throws
 * ErrorDeEscritura.
 */
#include "Dominio/Json/LecturaJson.h"

#include "Dominio/Comun/Idioma.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <cmath>

namespace Json {

namespace {

QString nombreDelTipo(QJsonValue::Type tipo)
{
    switch (tipo) {
    case QJsonValue::Bool: return Idioma::traducir(QStringLiteral("un valor lógico"));
    case QJsonValue::Double: return Idioma::traducir(QStringLiteral("un número"));
    case QJsonValue::String: return Idioma::traducir(QStringLiteral("un texto"));
    case QJsonValue::Array: return Idioma::traducir(QStringLiteral("una lista"));
    case QJsonValue::Object: return Idioma::traducir(QStringLiteral("un objeto"));
    default: return QStringLiteral("nada");
    }
}

QJsonValue requerido(const QJsonObject& o, const QString& clave, QJsonValue::Type tipo)
{
    const auto v = o.value(clave);
    if (v.isUndefined() || v.isNull())
        fallar(Idioma::traducir(QStringLiteral("falta \"%1\"")).arg(clave));
    if (v.type() != tipo)
        fallar(Idioma::traducir(QStringLiteral("\"%1\" debía ser %2")).arg(clave, nombreDelTipo(tipo)));
    return v;
}

// Only an absent or null member gives nullopt. A present member of the wrong type still throws, so
// bad data is not mistaken for a value left out.
std::optional<QJsonValue> opcional(const QJsonObject& o, const QString& clave, QJsonValue::Type tipo)
{
    if (falta(o, clave))
        return std::nullopt;
    return requerido(o, clave, tipo);
}

// JSON numbers arrive as doubles, so 3.0 is accepted and 3.5 fails. The 9.0e15 limit lies below
// 2^53, where a double still holds each integer exactly, and keeps the cast within qint64.
qint64 aEntero(double d, const QString& clave)
{
    if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 9.0e15)
        fallar(Idioma::traducir(QStringLiteral("\"%1\" debía ser un número entero")).arg(clave));
    return static_cast<qint64>(d);
}

// QUuid turns text it cannot parse into the null id, so a null result is accepted only when the
// text spells out the null id itself, without braces.
QUuid aUuid(const QString& t, const QString& clave)
{
    const QUuid id(t);
    if (id.isNull() && t != QLatin1String("00000000-0000-0000-0000-000000000000"))
        fallar(Idioma::traducir(QStringLiteral("\"%1\" no es un identificador")).arg(clave));
    return id;
}

QDateTime aFecha(const QString& t, const QString& clave)
{
    const auto f = fechaDeTexto(t);
    if (!f.isValid())
        fallar(Idioma::traducir(QStringLiteral("\"%1\" no es una fecha")).arg(clave));
    return f;
}

} // namespace

void fallar(const QString& motivo)
{
    throw ErrorDeLectura{motivo};
}

// Both values go in with one arg call: chained calls would replace a "%2" contained in the first
// value.
void fallarValor(const QString& texto, const QString& clave)
{
    // Looked up before the values go in, or no table would hold it.
    fallar(Idioma::traducir(QStringLiteral("«%1» no es un valor válido de \"%2\"")).arg(texto, clave));
}

bool falta(const QJsonObject& o, const QString& clave)
{
    const auto v = o.value(clave);
    return v.isUndefined() || v.isNull();
}

double numero(const QJsonObject& o, const QString& c) { return requerido(o, c, QJsonValue::Double).toDouble(); }
qint64 entero(const QJsonObject& o, const QString& c) { return aEntero(numero(o, c), c); }
bool booleano(const QJsonObject& o, const QString& c) { return requerido(o, c, QJsonValue::Bool).toBool(); }
QString texto(const QJsonObject& o, const QString& c) { return requerido(o, c, QJsonValue::String).toString(); }
QUuid uuid(const QJsonObject& o, const QString& c) { return aUuid(texto(o, c), c); }
QDateTime fecha(const QJsonObject& o, const QString& c) { return aFecha(texto(o, c), c); }
QJsonObject objeto(const QJsonObject& o, const QString& c) { return requerido(o, c, QJsonValue::Object).toObject(); }
QJsonArray lista(const QJsonObject& o, const QString& c) { return requerido(o, c, QJsonValue::Array).toArray(); }

std::optional<double> numeroOpcional(const QJsonObject& o, const QString& c)
{
    if (auto v = opcional(o, c, QJsonValue::Double))
        return v->toDouble();
    return std::nullopt;
}

std::optional<qint64> enteroOpcional(const QJsonObject& o, const QString& c)
{
    if (auto d = numeroOpcional(o, c))
        return aEntero(*d, c);
    return std::nullopt;
}

std::optional<bool> booleanoOpcional(const QJsonObject& o, const QString& c)
{
    if (auto v = opcional(o, c, QJsonValue::Bool))
        return v->toBool();
    return std::nullopt;
}

std::optional<QString> textoOpcional(const QJsonObject& o, const QString& c)
{
    if (auto v = opcional(o, c, QJsonValue::String))
        return v->toString();
    return std::nullopt;
}

// An empty string counts as present: it reaches aUuid and throws instead of giving nullopt.
std::optional<QUuid> uuidOpcional(const QJsonObject& o, const QString& c)
{
    if (auto t = textoOpcional(o, c))
        return aUuid(*t, c);
    return std::nullopt;
}

std::optional<QDateTime> fechaOpcional(const QJsonObject& o, const QString& c)
{
    if (auto t = textoOpcional(o, c))
        return aFecha(*t, c);
    return std::nullopt;
}

std::optional<QJsonObject> objetoOpcional(const QJsonObject& o, const QString& c)
{
    if (auto v = opcional(o, c, QJsonValue::Object))
        return v->toObject();
    return std::nullopt;
}

std::optional<QJsonArray> listaOpcional(const QJsonObject& o, const QString& c)
{
    if (auto v = opcional(o, c, QJsonValue::Array))
        return v->toArray();
    return std::nullopt;
}

double numeroEn(const QJsonValue& v, const QString& donde)
{
    if (!v.isDouble())
        fallar(Idioma::traducir(QStringLiteral("\"%1\" debía tener números")).arg(donde));
    return v.toDouble();
}

QJsonObject objetoEn(const QJsonValue& v, const QString& donde)
{
    if (!v.isObject())
        fallar(Idioma::traducir(QStringLiteral("\"%1\" debía tener objetos")).arg(donde));
    return v.toObject();
}

QString textoEn(const QJsonValue& v, const QString& donde)
{
    if (!v.isString())
        fallar(Idioma::traducir(QStringLiteral("\"%1\" debía tener textos")).arg(donde));
    return v.toString();
}

std::vector<double> numeros(const QJsonArray& l, const QString& donde)
{
    std::vector<double> r;
    r.reserve(l.size());
    for (const auto& v : l)
        r.push_back(numeroEn(v, donde));
    return r;
}

// A null element becomes nullopt in its own place, so positions match the list: [1, null, 3] gives
// three entries. Other non-numbers throw.
std::vector<std::optional<double>> numerosOpcionales(const QJsonArray& l, const QString& donde)
{
    std::vector<std::optional<double>> r;
    r.reserve(l.size());
    for (const auto& v : l)
        r.push_back(v.isNull() ? std::nullopt : std::optional<double>(numeroEn(v, donde)));
    return r;
}

QString textoDeUuid(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

// The fraction is cut, not rounded: 12:30:05.900 at +02:00 becomes 10:30:05Z, a form fechaDeTexto
// accepts.
QString textoDeFecha(const QDateTime& f)
{
    auto utc = f.toUTC();
    utc.setTime(QTime(utc.time().hour(), utc.time().minute(), utc.time().second()));
    return utc.toString(Qt::ISODate);
}

// The pattern checks only the shape; month 13 passes it and is rejected by fromString. Offsets are
// converted, so 10:00:00+02:00 returns 08:00:00 UTC. Failure is an invalid date, which aFecha
// turns into an error.
QDateTime fechaDeTexto(const QString& t)
{
    // Internet date-time with whole seconds and a zone; fractions and zone-less texts fail.
    static const QRegularExpression forma(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}(Z|[+-]\\d{2}:\\d{2})$"));
    if (!forma.match(t).hasMatch())
        return {};
    const auto f = QDateTime::fromString(t, Qt::ISODate);
    return f.isValid() ? f.toUTC() : QDateTime();
}

// JSON has no notation for NaN or infinity, so they are stopped here, before entering a tree.
QJsonValue valor(double n)
{
    if (!std::isfinite(n))
        throw ErrorDeEscritura{QStringLiteral("un valor no es un número finito")};
    return n;
}

QJsonArray valores(const std::vector<double>& ns)
{
    QJsonArray l;
    for (double n : ns)
        l.append(valor(n));
    return l;
}

QJsonArray valoresOpcionales(const std::vector<std::optional<double>>& ns)
{
    QJsonArray l;
    for (const auto& n : ns)
        l.append(n ? valor(*n) : QJsonValue(QJsonValue::Null));
    return l;
}

} // namespace Json
