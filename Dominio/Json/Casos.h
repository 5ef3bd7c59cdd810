#pragma once
// Enumerations stored by their text value, and enumerations with values stored as an
// object whose single key names the case. Each stored enumeration specialises `Textos`
// beside its declaration with its table of texts, in the order of its cases.

#include "Dominio/Json/LecturaJson.h"

#include <QLatin1StringView>

#include <initializer_list>
#include <vector>

namespace Json {

template <class E>
struct Textos; // static constexpr std::pair<E, const char*> tabla[]

template <class E>
TablaDeTextos<E> tablaDe()
{
    return TablaDeTextos<E>(Textos<E>::tabla);
}

template <class E>
QString textoDeCaso(E caso)
{
    return textoDe(caso, tablaDe<E>());
}

// No value when the text names no case (texts are case-sensitive).
template <class E>
std::optional<E> casoDeTexto(const QString& texto)
{
    return casoDe(texto, tablaDe<E>());
}

template <class E>
std::vector<E> todosLosCasos()
{
    std::vector<E> casos;
    for (const auto& [c, t] : tablaDe<E>())
        casos.push_back(c);
    return casos;
}

// Required key holding a case's text; a text that names no case fails.
template <class E>
E caso(const QJsonObject& objeto, const QString& clave)
{
    return enumeracion(objeto, clave, tablaDe<E>());
}

template <class E>
std::optional<E> casoOpcional(const QJsonObject& objeto, const QString& clave)
{
    return enumeracionOpcional(objeto, clave, tablaDe<E>());
}

// The one key of `objeto` that names a case among `casos`; keys naming no case are
// ignored. None or more than one fails.
QString claveDeCaso(const QJsonObject& objeto, std::initializer_list<QLatin1StringView> casos);

// An enumeration with values is written as {case: {values}}.
QJsonObject objetoDeCaso(const QString& clave, const QJsonObject& valores = {});

} // namespace Json
