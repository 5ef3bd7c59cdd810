#include "Negocio/Archivo/MiembrosAjenos.h"

#include <QJsonArray>
#include <QStringList>

namespace Archivo {

namespace {

using Camino = std::vector<std::variant<QString, MiembroAjeno::Elemento>>;

QJsonValue identidad(const QJsonValue& elemento)
{
    const QJsonObject objeto = elemento.toObject();
    for (const char* clave : {"id", "numero"})
        if (const QJsonValue v = objeto.value(QLatin1String(clave)); v.isString() || v.isDouble())
            return v;
    return QJsonValue(QJsonValue::Undefined);
}

// Identifiers are compared as the readers take them, in either case.
bool mismaIdentidad(const QJsonValue& a, const QJsonValue& b)
{
    if (a.isString() && b.isString())
        return a.toString().compare(b.toString(), Qt::CaseInsensitive) == 0;
    return a == b;
}

void buscar(const QJsonValue& leido, const QJsonValue& escrito, Camino& camino, const QStringList& legados,
            std::vector<MiembroAjeno>& ajenos)
{
    if (leido.isObject() && escrito.isObject()) {
        const QJsonObject a = leido.toObject(), b = escrito.toObject();
        for (auto it = a.begin(); it != a.end(); ++it) {
            if (it.value().isNull() || (camino.empty() && legados.contains(it.key())))
                continue;
            const auto enB = b.find(it.key());
            if (enB == b.end()) {
                ajenos.push_back({camino, it.key(), it.value()});
                continue;
            }
            camino.emplace_back(it.key());
            buscar(it.value(), enB.value(), camino, legados, ajenos);
            camino.pop_back();
        }
    } else if (leido.isArray() && escrito.isArray()) {
        // Written back, a list keeps its elements in their order.
        const QJsonArray a = leido.toArray(), b = escrito.toArray();
        for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i) {
            camino.emplace_back(MiembroAjeno::Elemento{i, identidad(a.at(i))});
            buscar(a.at(i), b.at(i), camino, {}, ajenos);
            camino.pop_back();
        }
    }
}

// Inserts the member into the object the way leads to inside `valor`; false when the way
// leads nowhere or the key is taken.
bool cambiar(QJsonValue& valor, const Camino& camino, size_t paso, const MiembroAjeno& ajeno)
{
    if (paso == camino.size()) {
        if (!valor.isObject())
            return false;
        QJsonObject objeto = valor.toObject();
        if (objeto.contains(ajeno.clave))
            return false;
        objeto.insert(ajeno.clave, ajeno.valor);
        valor = objeto;
        return true;
    }
    if (const auto* clave = std::get_if<QString>(&camino[paso])) {
        if (!valor.isObject())
            return false;
        QJsonObject objeto = valor.toObject();
        const auto it = objeto.find(*clave);
        if (it == objeto.end())
            return false;
        QJsonValue dentro = it.value();
        if (!cambiar(dentro, camino, paso + 1, ajeno))
            return false;
        objeto.insert(*clave, dentro);
        valor = objeto;
        return true;
    }
    if (!valor.isArray())
        return false;
    const auto& elemento = std::get<MiembroAjeno::Elemento>(camino[paso]);
    QJsonArray lista = valor.toArray();
    qsizetype donde = -1;
    if (elemento.id.isUndefined()) {
        if (elemento.indice < lista.size())
            donde = elemento.indice;
    } else {
        for (qsizetype i = 0; i < lista.size() && donde < 0; ++i)
            if (mismaIdentidad(identidad(lista.at(i)), elemento.id))
                donde = i;
    }
    if (donde < 0)
        return false; // the record is gone, and what it held with it
    QJsonValue dentro = lista.at(donde);
    if (!cambiar(dentro, camino, paso + 1, ajeno))
        return false;
    lista.replace(donde, dentro);
    valor = lista;
    return true;
}

} // namespace

std::vector<MiembroAjeno> miembrosAjenos(const QJsonObject& leido, const QJsonObject& escrito, const QStringList& legados)
{
    std::vector<MiembroAjeno> ajenos;
    Camino camino;
    buscar(leido, escrito, camino, legados, ajenos);
    return ajenos;
}

void devolverAjenos(QJsonObject& documento, const std::vector<MiembroAjeno>& ajenos)
{
    QJsonValue raiz(documento);
    for (const MiembroAjeno& ajeno : ajenos)
        cambiar(raiz, ajeno.camino, 0, ajeno);
    documento = raiz.toObject();
}

} // namespace Archivo
