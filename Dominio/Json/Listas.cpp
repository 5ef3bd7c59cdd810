/*
 * Turns JSON lists into vectors of flags or texts and back, entry by entry and in the same order.
 * The readers give up by exception at the first entry of the wrong type, so a caller gets the
 * whole list or none of it.
 */
#include "Dominio/Json/Listas.h"

#include "Dominio/Comun/Idioma.h"

namespace Json {

std::vector<bool> booleanos(const QJsonArray& l, const QString& donde)
{
    std::vector<bool> r;
    r.reserve(l.size());
    for (const auto& v : l) {
        if (!v.isBool())
            fallar(Idioma::traducir(QStringLiteral("\"%1\" debía tener valores lógicos")).arg(donde));
        r.push_back(v.toBool());
    }
    return r;
}

std::vector<QString> textos(const QJsonArray& l, const QString& donde)
{
    std::vector<QString> r;
    r.reserve(l.size());
    for (const auto& v : l)
        r.push_back(textoEn(v, donde));
    return r;
}

std::vector<std::optional<QString>> textosOpcionales(const QJsonArray& l, const QString& donde)
{
    std::vector<std::optional<QString>> r;
    r.reserve(l.size());
    // A null entry is tested first because it stands for an absent text; other values go on to
    // textoEn, which takes `donde` for its error.
    for (const auto& v : l)
        r.push_back(v.isNull() ? std::nullopt : std::optional<QString>(textoEn(v, donde)));
    return r;
}

QJsonArray valores(const std::vector<bool>& flags)
{
    QJsonArray l;
    for (bool f : flags)
        l.append(f);
    return l;
}

QJsonArray valores(const std::vector<QString>& ts)
{
    QJsonArray l;
    for (const auto& t : ts)
        l.append(t);
    return l;
}

QJsonArray valoresOpcionales(const std::vector<std::optional<QString>>& ts)
{
    QJsonArray l;
    // An absent text is written as null rather than skipped, so later entries keep their index
    // when read back.
    for (const auto& t : ts)
        l.append(t ? QJsonValue(*t) : QJsonValue(QJsonValue::Null));
    return l;
}

} // namespace Json
