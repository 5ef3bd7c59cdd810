#pragma once
// Hashing helpers for the insulation records: optional values hash their presence too.

#include <QHash>

#include <optional>
#include <vector>

namespace Aislamiento {

template <class T>
size_t hashOpcional(const std::optional<T>& v, size_t semilla = 0)
{
    return v ? qHashMulti(semilla, true, *v) : qHash(false, semilla);
}

template <class T>
size_t hashDeOpcionales(const std::vector<std::optional<T>>& l, size_t semilla = 0)
{
    size_t h = semilla;
    for (const auto& v : l)
        h = hashOpcional(v, h);
    return h;
}

} // namespace Aislamiento
