#pragma once
// Reading and writing the JSON forms of stored records.
// Readers throw ErrorDeLectura with a Spanish reason; the store catches it and
// shows the reason after "No se pudo abrir". Writers never emit null, NaN or ±∞.

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QUuid>

#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace Json {

struct ErrorDeLectura {
    QString motivo;
};

struct ErrorDeEscritura {
    QString motivo;
};

// A key that is missing or holds null.
bool falta(const QJsonObject& objeto, const QString& clave);

// Required keys: missing, null or of the wrong type throws ErrorDeLectura.
double numero(const QJsonObject& objeto, const QString& clave);
qint64 entero(const QJsonObject& objeto, const QString& clave);
bool booleano(const QJsonObject& objeto, const QString& clave);
QString texto(const QJsonObject& objeto, const QString& clave);
QUuid uuid(const QJsonObject& objeto, const QString& clave);
QDateTime fecha(const QJsonObject& objeto, const QString& clave);
QJsonObject objeto(const QJsonObject& objeto, const QString& clave);
QJsonArray lista(const QJsonObject& objeto, const QString& clave);

// Optional keys: missing or null gives no value; a present value of the wrong type throws.
std::optional<double> numeroOpcional(const QJsonObject& objeto, const QString& clave);
std::optional<qint64> enteroOpcional(const QJsonObject& objeto, const QString& clave);
std::optional<bool> booleanoOpcional(const QJsonObject& objeto, const QString& clave);
std::optional<QString> textoOpcional(const QJsonObject& objeto, const QString& clave);
std::optional<QUuid> uuidOpcional(const QJsonObject& objeto, const QString& clave);
std::optional<QDateTime> fechaOpcional(const QJsonObject& objeto, const QString& clave);
std::optional<QJsonObject> objetoOpcional(const QJsonObject& objeto, const QString& clave);
std::optional<QJsonArray> listaOpcional(const QJsonObject& objeto, const QString& clave);

// Element readers for lists; `donde` names the list in the error.
double numeroEn(const QJsonValue& valor, const QString& donde);
QJsonObject objetoEn(const QJsonValue& valor, const QString& donde);
QString textoEn(const QJsonValue& valor, const QString& donde);

// A list of numbers; a list of optional numbers (null entries are absent).
std::vector<double> numeros(const QJsonArray& lista, const QString& donde);
std::vector<std::optional<double>> numerosOpcionales(const QJsonArray& lista, const QString& donde);

// Writing: identifiers in upper case, dates as ISO 8601 UTC whole seconds,
// numbers only when finite (else ErrorDeEscritura).
QString textoDeUuid(const QUuid& id);
QString textoDeFecha(const QDateTime& fecha);
QDateTime fechaDeTexto(const QString& texto);  // invalid when the text is not a date
QJsonValue valor(double numero);
QJsonArray valores(const std::vector<double>& numeros);
QJsonArray valoresOpcionales(const std::vector<std::optional<double>>& numeros);

// Enumerations stored by their text: `tabla` pairs each case with its text.
template <class E>
using TablaDeTextos = std::span<const std::pair<E, const char*>>;

template <class E>
QString textoDe(E caso, TablaDeTextos<E> tabla)
{
    for (const auto& [c, t] : tabla)
        if (c == caso)
            return QString::fromUtf8(t);
    return {};
}

template <class E>
std::optional<E> casoDe(const QString& texto, TablaDeTextos<E> tabla)
{
    for (const auto& [c, t] : tabla)
        if (texto == QLatin1String(t))
            return c;
    return std::nullopt;
}

[[noreturn]] void fallar(const QString& motivo);

// Refuses `texto` as a value of the enumeration stored under `clave`, in the interface's language.
[[noreturn]] void fallarValor(const QString& texto, const QString& clave);

template <class E>
E enumeracion(const QString& texto, TablaDeTextos<E> tabla, const QString& clave)
{
    if (auto caso = casoDe(texto, tabla))
        return *caso;
    fallarValor(texto, clave);
}

template <class E>
E enumeracion(const QJsonObject& objeto, const QString& clave, TablaDeTextos<E> tabla)
{
    return enumeracion(texto(objeto, clave), tabla, clave);
}

template <class E>
std::optional<E> enumeracionOpcional(const QJsonObject& objeto, const QString& clave, TablaDeTextos<E> tabla)
{
    auto t = textoOpcional(objeto, clave);
    if (!t)
        return std::nullopt;
    return enumeracion(*t, tabla, clave);
}

// A list of records, each read with `leer(QJsonObject)`.
template <class T, class F>
std::vector<T> registros(const QJsonArray& lista, const QString& donde, F leer)
{
    std::vector<T> resultado;
    resultado.reserve(lista.size());
    for (const auto& v : lista)
        resultado.push_back(leer(objetoEn(v, donde)));
    return resultado;
}

template <class T, class F>
QJsonArray escribirRegistros(const std::vector<T>& elementos, F escribir)
{
    QJsonArray lista;
    for (const auto& e : elementos)
        lista.append(escribir(e));
    return lista;
}

} // namespace Json
