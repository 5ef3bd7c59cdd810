#pragma once
// Shared by the record tests: JSON from text, the reason a reading failed, and a
// comparable text form of a written object.

#include "Dominio/Json/LecturaJson.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

inline QJsonObject json(const QByteArray& texto)
{
    QJsonParseError error;
    const auto documento = QJsonDocument::fromJson(texto, &error);
    if (error.error != QJsonParseError::NoError || !documento.isObject())
        qFatal("bad JSON in a test: %s", texto.constData());
    return documento.object();
}

// Keys come out sorted, so equal objects give equal texts and a failure shows the difference.
inline QByteArray texto(const QJsonObject& objeto)
{
    return QJsonDocument(objeto).toJson(QJsonDocument::Compact);
}

inline QByteArray normal(const QByteArray& textoJson)
{
    return texto(json(textoJson));
}

// The reason the reading gave; empty when it read without error.
template <class F>
QString motivoDeFallo(F leer)
{
    try {
        leer();
    } catch (const Json::ErrorDeLectura& e) {
        return e.motivo.isEmpty() ? QStringLiteral("(sin motivo)") : e.motivo;
    }
    return {};
}

// Writes, turns into text, parses and reads back: what a save and an open do.
template <class T>
T idaYVuelta(const T& valor)
{
    const auto textoEscrito = QJsonDocument(T::aJson(valor)).toJson();
    return T::deJson(QJsonDocument::fromJson(textoEscrito).object());
}

inline QJsonObject sinClave(QJsonObject objeto, const QString& clave)
{
    objeto.remove(clave);
    return objeto;
}

inline QJsonObject conClave(QJsonObject objeto, const QString& clave, const QJsonValue& valor)
{
    objeto.insert(clave, valor);
    return objeto;
}
