#include "Negocio/Archivo/MiembrosAjenos.h"

#include "Dominio/Json/Escritor.h"

#include <QJsonArray>
#include <QStringList>

#include <optional>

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

// Follows a record's writer over the document it was read from. Each object the writer
// opens is matched with the one at the same place in the document; when it closes, the
// document's members the writer gave no key are not ours. A list's elements are matched in
// their order, as a list written back keeps it.
class Cotejo final : public Json::Escritor::Testigo {
public:
    Cotejo(const QJsonObject& leido, const QStringList& legados) : raiz_(leido), legados_(legados) {}

    std::vector<MiembroAjeno> tomar() { return std::move(ajenos_); }

    void abrir(bool esObjeto) override
    {
        QJsonValue leido;
        if (marcos_.empty()) {
            leido = raiz_;
        } else if (Marco& padre = marcos_.back(); padre.lista.has_value()) {
            const qsizetype i = padre.indice++;
            if (i < padre.lista->size())
                leido = padre.lista->at(i);
            camino_.emplace_back(MiembroAjeno::Elemento{i, identidad(leido)});
        } else {
            leido = padre.pendiente;
            camino_.emplace_back(padre.literal ? QString(padre.claveLiteral) : padre.clavePropia);
        }
        Marco marco;
        if (esObjeto && leido.isObject()) {
            marco.objeto = leido.toObject();
            marco.escritas.assign(size_t(marco.objeto->size()), false);
        } else if (!esObjeto) {
            // A list in place of an object, or the reverse, holds nothing to compare.
            marco.lista = leido.isArray() ? leido.toArray() : QJsonArray();
        }
        marcos_.push_back(std::move(marco));
    }

    void cerrar() override
    {
        const Marco marco = std::move(marcos_.back());
        marcos_.pop_back();
        if (marco.objeto) {
            const bool arriba = marcos_.empty();
            qsizetype i = 0;
            for (auto it = marco.objeto->constBegin(); it != marco.objeto->constEnd(); ++it, ++i) {
                if (marco.escritas[size_t(i)] || it.value().isNull() || (arriba && legados_.contains(it.key())))
                    continue;
                ajenos_.push_back({camino_, it.key(), it.value()});
            }
        }
        if (!marcos_.empty())
            camino_.pop_back();
    }

    void clave(QLatin1StringView clave) override
    {
        marcos_.back().claveLiteral = clave;
        marcos_.back().literal = true;
        anotar(clave);
    }
    void clave(QStringView clave) override
    {
        marcos_.back().clavePropia = clave.toString();
        marcos_.back().literal = false;
        anotar(clave);
    }

    void valor() override
    {
        if (!marcos_.empty() && marcos_.back().lista)
            ++marcos_.back().indice;
    }

private:
    struct Marco {
        std::optional<QJsonObject> objeto;   // the document's object at this place
        std::vector<bool> escritas;           // by the position of its members
        std::optional<QJsonArray> lista;      // for a list: the document's list here
        qsizetype indice = 0;                 // the next element written
        // The key whose value the writer writes next: a literal of the writer's, or a copy.
        QLatin1StringView claveLiteral;
        QString clavePropia;
        bool literal = true;
        QJsonValue pendiente;                 // and the document's value under it
    };

    template <class Clave>
    void anotar(Clave clave)
    {
        Marco& marco = marcos_.back();
        marco.pendiente = QJsonValue(QJsonValue::Undefined);
        if (!marco.objeto)
            return;
        const auto it = marco.objeto->constFind(clave);
        if (it == marco.objeto->constEnd())
            return;
        marco.escritas[size_t(it - marco.objeto->constBegin())] = true;
        marco.pendiente = it.value();
    }

    QJsonObject raiz_;
    const QStringList& legados_;
    std::vector<Marco> marcos_;
    Camino camino_;
    std::vector<MiembroAjeno> ajenos_;
};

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

std::vector<MiembroAjeno> miembrosAjenos(const QJsonObject& leido, const std::function<void(Json::Escritor&)>& escribir,
                                         const QStringList& legados)
{
    Cotejo cotejo(leido, legados);
    Json::Escritor escritor(cotejo);
    escribir(escritor);
    return cotejo.tomar();
}

void devolverAjenos(QJsonObject& documento, const std::vector<MiembroAjeno>& ajenos)
{
    QJsonValue raiz(documento);
    for (const MiembroAjeno& ajeno : ajenos)
        cambiar(raiz, ajeno.camino, 0, ajeno);
    documento = raiz.toObject();
}

} // namespace Archivo
