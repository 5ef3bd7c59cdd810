#pragma once
// Lists that the basic readers do not cover: flags, texts with absent entries, and
// lists of records that read themselves with a static `deJson` and write with `aJson`.

#include "Dominio/Json/LecturaJson.h"

#include <QStringList>

namespace Json {

std::vector<bool> booleanos(const QJsonArray& lista, const QString& donde);
std::vector<QString> textos(const QJsonArray& lista, const QString& donde);
std::vector<std::optional<QString>> textosOpcionales(const QJsonArray& lista, const QString& donde);

QJsonArray valores(const std::vector<bool>& flags);
QJsonArray valores(const std::vector<QString>& textos);
QJsonArray valoresOpcionales(const std::vector<std::optional<QString>>& textos);

// A required list of records.
template <class T>
std::vector<T> registrosDe(const QJsonObject& objeto, const QString& clave)
{
    return registros<T>(lista(objeto, clave), clave, &T::deJson);
}

// An optional list of records: missing or null gives an empty list.
template <class T>
std::vector<T> registrosOpcionalesDe(const QJsonObject& objeto, const QString& clave)
{
    if (auto l = listaOpcional(objeto, clave))
        return registros<T>(*l, clave, &T::deJson);
    return {};
}

// An optional record: missing or null gives none.
template <class T>
std::optional<T> registroOpcional(const QJsonObject& objeto, const QString& clave)
{
    if (auto o = objetoOpcional(objeto, clave))
        return T::deJson(*o);
    return std::nullopt;
}

template <class T>
QJsonArray aLista(const std::vector<T>& elementos)
{
    return escribirRegistros(elementos, &T::aJson);
}

} // namespace Json
