#pragma once
// Hashing of stored records field by field, so equal records hash equal: enumerations by
// their case, optional values by presence and value, lists element by element.

#include <QHashFunctions>

#include <map>
#include <optional>
#include <type_traits>
#include <vector>

namespace Hash {

template <class T>
size_t de(const T& valor);

template <class T>
size_t deUno(const T& valor)
{
    if constexpr (std::is_enum_v<T>)
        return qHash(qToUnderlying(valor));
    else
        return qHash(valor);
}

template <class T>
size_t deUno(const std::optional<T>& valor)
{
    return valor ? qHashMulti(1, de(*valor)) : 0;
}

template <class T>
size_t deUno(const std::vector<T>& lista)
{
    size_t r = lista.size();
    for (const auto& e : lista)
        r = QtPrivate::QHashCombine{}(r, de(e));
    return r;
}

template <class K, class V>
size_t deUno(const std::map<K, V>& mapa)
{
    size_t r = mapa.size();
    for (const auto& [k, v] : mapa)
        r = QtPrivate::QHashCombine{}(QtPrivate::QHashCombine{}(r, de(k)), de(v));
    return r;
}

template <class T>
size_t de(const T& valor)
{
    return deUno(valor);
}

template <class... T>
size_t campos(size_t semilla, const T&... valores)
{
    size_t r = semilla;
    ((r = QtPrivate::QHashCombine{}(r, de(valores))), ...);
    return r;
}

} // namespace Hash
