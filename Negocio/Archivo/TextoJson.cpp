#include "Negocio/Archivo/TextoJson.h"

#include "Dominio/Json/LecturaJson.h"

#include <QJsonArray>
#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace TextoJson {

namespace {

void sangrar(QByteArray& salida, int nivel)
{
    salida.append(nivel * 2, ' ');
}

bool sinEscapes(const QString& texto)
{
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u >= 0x80 || u == '"' || u == '\\' || u == '/')
            return false;
    }
    return true;
}

void escribirTexto(QByteArray& salida, const QString& texto)
{
    if (sinEscapes(texto)) {
        salida.append('"');
        for (const QChar c : texto)
            salida.append(char(c.unicode()));
        salida.append('"');
        return;
    }
    salida.append('"');
    qsizetype i = 0;
    while (i < texto.size()) {
        // Runs of non-ASCII text go to UTF-8 whole, so surrogate pairs stay together.
        qsizetype j = i;
        while (j < texto.size() && texto[j].unicode() >= 0x80)
            ++j;
        if (j > i) {
            salida.append(QStringView(texto).mid(i, j - i).toUtf8());
            i = j;
            continue;
        }
        const char16_t u = texto[i].unicode();
        switch (u) {
        case '"': salida.append("\\\""); break;
        case '\\': salida.append("\\\\"); break;
        case '/': salida.append("\\/"); break;
        case '\b': salida.append("\\b"); break;
        case '\f': salida.append("\\f"); break;
        case '\n': salida.append("\\n"); break;
        case '\r': salida.append("\\r"); break;
        case '\t': salida.append("\\t"); break;
        default:
            if (u < 0x20)
                salida.append(QString::asprintf("\\u%04x", unsigned(u)).toLatin1());
            else
                salida.append(char(u));
        }
        ++i;
    }
    salida.append('"');
}

void anexarEntero(QByteArray& salida, qint64 entero)
{
    char cifras[24];
    const auto fin = std::to_chars(cifras, cifras + sizeof cifras, entero).ptr;
    salida.append(cifras, fin - cifras);
}

void anexarNumero(QByteArray& salida, double valor)
{
    if (!std::isfinite(valor))
        throw Json::ErrorDeEscritura{QStringLiteral("un número no es finito")};
    if (valor == 0) {
        salida.append('0');
        return;
    }
    if (valor == std::floor(valor) && std::fabs(valor) < 1e15) {
        anexarEntero(salida, static_cast<qint64>(valor));
        return;
    }
    // Shortest digits that read back to the same double, in printf's %g layout.
    char cifras[32];
    const auto fin = std::to_chars(cifras, cifras + sizeof cifras, valor, std::chars_format::general).ptr;
    salida.append(cifras, fin - cifras);
}

// Templated so that members and elements are read through Qt's references to them,
// without building a QJsonValue for every one.
template <class Valor>
void escribirValor(QByteArray& salida, const Valor& valor, int nivel)
{
    switch (valor.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        salida.append("null");
        break;
    case QJsonValue::Bool:
        salida.append(valor.toBool() ? "true" : "false");
        break;
    case QJsonValue::Double: {
        // Integers beyond 2^53 keep their digits when the value was made from an integer.
        const qint64 entero = valor.toInteger(std::numeric_limits<qint64>::min());
        if (entero != std::numeric_limits<qint64>::min() && double(entero) == valor.toDouble())
            anexarEntero(salida, entero);
        else
            anexarNumero(salida, valor.toDouble());
        break;
    }
    case QJsonValue::String:
        escribirTexto(salida, valor.toString());
        break;
    case QJsonValue::Array: {
        const auto lista = valor.toArray();
        if (lista.isEmpty()) {
            salida.append("[]");
            break;
        }
        salida.append("[\n");
        qsizetype i = 0;
        for (auto it = lista.constBegin(); it != lista.constEnd(); ++it, ++i) {
            sangrar(salida, nivel + 1);
            escribirValor(salida, *it, nivel + 1);
            salida.append(i + 1 < lista.size() ? ",\n" : "\n");
        }
        sangrar(salida, nivel);
        salida.append(']');
        break;
    }
    case QJsonValue::Object: {
        const auto objeto = valor.toObject();
        if (objeto.isEmpty()) {
            salida.append("{}");
            break;
        }
        salida.append("{\n");
        // QJsonObject keeps its keys sorted by UTF-16 units, which is code-point order
        // unless a key holds a character beyond the basic plane.
        bool fueraDelPlanoBasico = false;
        for (auto it = objeto.constBegin(); it != objeto.constEnd() && !fueraDelPlanoBasico; ++it) {
            const QString clave = it.key();
            fueraDelPlanoBasico = std::any_of(clave.begin(), clave.end(), [](QChar c) { return c.isSurrogate(); });
        }
        if (!fueraDelPlanoBasico) {
            qsizetype i = 0;
            for (auto it = objeto.constBegin(); it != objeto.constEnd(); ++it, ++i) {
                sangrar(salida, nivel + 1);
                escribirTexto(salida, it.key());
                salida.append(" : ");
                escribirValor(salida, it.value(), nivel + 1);
                salida.append(i + 1 < objeto.size() ? ",\n" : "\n");
            }
        } else {
            QStringList claves = objeto.keys();
            std::sort(claves.begin(), claves.end(), [](const QString& a, const QString& b) {
                const auto ua = a.toUcs4();
                const auto ub = b.toUcs4();
                return std::lexicographical_compare(ua.begin(), ua.end(), ub.begin(), ub.end());
            });
            for (qsizetype i = 0; i < claves.size(); ++i) {
                sangrar(salida, nivel + 1);
                escribirTexto(salida, claves[i]);
                salida.append(" : ");
                escribirValor(salida, objeto.value(claves[i]), nivel + 1);
                salida.append(i + 1 < claves.size() ? ",\n" : "\n");
            }
        }
        sangrar(salida, nivel);
        salida.append('}');
        break;
    }
    }
}

} // namespace

QByteArray numero(double valor)
{
    QByteArray salida;
    anexarNumero(salida, valor);
    return salida;
}

QByteArray escribir(const QJsonValue& valor)
{
    QByteArray salida;
    escribirValor<QJsonValue>(salida, valor, 0);
    return salida;
}

QByteArray escribir(const QJsonObject& objeto)
{
    return escribir(QJsonValue(objeto));
}

} // namespace TextoJson
