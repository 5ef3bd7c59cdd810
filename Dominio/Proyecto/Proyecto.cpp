#include "Dominio/Proyecto/Proyecto.h"

#include "Dominio/Json/Fechas.h"
#include "Dominio/Json/Listas.h"
#include "Dominio/Proyecto/Hash.h"

#include <algorithm>

namespace {

template <class T>
void ponerSiHay(QJsonObject& o, const QString& clave, const std::optional<T>& valor)
{
    if (valor)
        o.insert(clave, T::aJson(*valor));
}

void ponerFechaSiHay(QJsonObject& o, const QString& clave, const std::optional<QDateTime>& fecha)
{
    if (fecha)
        o.insert(clave, Json::textoDeFechaValida(*fecha));
}

void ponerUuidSiHay(QJsonObject& o, const QString& clave, const std::optional<QUuid>& id)
{
    if (id)
        o.insert(clave, Json::textoDeUuid(*id));
}

std::vector<Recinto> leerRecintos(const QJsonObject& o)
{
    auto recintos = Json::registrosOpcionalesDe<Recinto>(o, QStringLiteral("recintos"));
    if (!recintos.empty())
        return recintos;
    // Older documents held their one room under "recinto".
    return {Recinto::deJson(Json::objeto(o, QStringLiteral("recinto")))};
}

} // namespace

size_t Proyecto::indiceDelRecinto() const
{
    const qint64 ultimo = qint64(recintos.size()) - 1;
    return size_t(std::clamp<qint64>(recintoActivo, 0, std::max<qint64>(ultimo, 0)));
}

const Recinto& Proyecto::recinto() const { return recintos.at(indiceDelRecinto()); }
Recinto& Proyecto::recinto() { return recintos.at(indiceDelRecinto()); }

QJsonObject Proyecto::aJson(const Proyecto& p)
{
    QJsonObject o{
        {QStringLiteral("id"), Json::textoDeUuid(p.id)},
        {QStringLiteral("nombre"), p.nombre},
        {QStringLiteral("cliente"), p.cliente},
        {QStringLiteral("uso"), Json::textoDeCaso(p.uso)},
        {QStringLiteral("creado"), Json::textoDeFechaValida(p.creado)},
        {QStringLiteral("recintos"), Json::aLista(p.recintos)},
        {QStringLiteral("recintoActivo"), p.recintoActivo},
        {QStringLiteral("trabajo"), Json::textoDeCaso(p.trabajo)},
        {QStringLiteral("plan"), PlanDeMedicion::aJson(p.plan)},
        {QStringLiteral("ruidos"), Json::aLista(p.ruidos)},
        {QStringLiteral("barridos"), Json::aLista(p.barridos)},
        {QStringLiteral("hallazgos"), Json::aLista(p.hallazgos)},
        {QStringLiteral("versiones"), Json::aLista(p.versiones)},
        {QStringLiteral("instalado"), p.instalado},
        {QStringLiteral("historial"), Json::aLista(p.historial)},
    };
    ponerSiHay(o, QStringLiteral("elemento"), p.elemento);
    ponerSiHay(o, QStringLiteral("aislamiento"), p.aislamiento);
    ponerSiHay(o, QStringLiteral("impacto"), p.impacto);
    ponerSiHay(o, QStringLiteral("oficina"), p.oficina);
    ponerSiHay(o, QStringLiteral("muro"), p.muro);
    ponerUuidSiHay(o, QStringLiteral("hallazgosDelBarrido"), p.hallazgosDelBarrido);
    ponerUuidSiHay(o, QStringLiteral("versionCotizada"), p.versionCotizada);
    ponerSiHay(o, QStringLiteral("fondo"), p.fondo);
    ponerSiHay(o, QStringLiteral("cotizacion"), p.cotizacion);
    ponerFechaSiHay(o, QStringLiteral("fechaDeInstalacion"), p.fechaDeInstalacion);
    ponerSiHay(o, QStringLiteral("verificacion"), p.verificacion);
    ponerFechaSiHay(o, QStringLiteral("informeEntregado"), p.informeEntregado);
    if (p.color)
        o.insert(QStringLiteral("color"), Json::textoDeCaso(*p.color));
    if (p.objetivoPropio)
        o.insert(QStringLiteral("objetivoPropio"), Json::valor(*p.objetivoPropio));
    if (p.requisitos)
        o.insert(QStringLiteral("requisitos"), Json::valores(*p.requisitos));
    ponerSiHay(o, QStringLiteral("requisitoPropio"), p.requisitoPropio);
    return o;
}

Proyecto Proyecto::deJson(const QJsonObject& o)
{
    Proyecto p;
    p.id = Json::uuidOpcional(o, QStringLiteral("id")).value_or(QUuid::createUuid());
    p.nombre = Json::texto(o, QStringLiteral("nombre"));
    p.cliente = Json::textoOpcional(o, QStringLiteral("cliente")).value_or(QString());
    p.uso = Json::caso<UsoDelCuarto>(o, QStringLiteral("uso"));
    p.creado = Json::fecha(o, QStringLiteral("creado"));
    p.recintos = leerRecintos(o);
    // No lower limit: a negative index is kept and read as the first room.
    p.recintoActivo = std::min(Json::enteroOpcional(o, QStringLiteral("recintoActivo")).value_or(0),
                               qint64(p.recintos.size()) - 1);
    p.trabajo = Json::casoOpcional<Trabajo>(o, QStringLiteral("trabajo")).value_or(Trabajo::acondicionamiento);
    p.elemento = Json::registroOpcional<ElementoSeparador>(o, QStringLiteral("elemento"));
    p.aislamiento = Json::registroOpcional<MedicionDeAislamiento>(o, QStringLiteral("aislamiento"));
    p.impacto = Json::registroOpcional<MedicionDeImpacto>(o, QStringLiteral("impacto"));
    p.oficina = Json::registroOpcional<MedicionDeOficina>(o, QStringLiteral("oficina"));
    p.muro = Json::registroOpcional<Prediccion::Elemento>(o, QStringLiteral("muro"));
    if (auto plan = Json::objetoOpcional(o, QStringLiteral("plan")))
        p.plan = PlanDeMedicion::deJson(*plan);
    p.ruidos = Json::registrosOpcionalesDe<RuidoDeFondo>(o, QStringLiteral("ruidos"));
    p.barridos = Json::registrosOpcionalesDe<Barrido>(o, QStringLiteral("barridos"));
    p.hallazgos = Json::registrosOpcionalesDe<Hallazgo>(o, QStringLiteral("hallazgos"));
    p.hallazgosDelBarrido = Json::uuidOpcional(o, QStringLiteral("hallazgosDelBarrido"));
    p.versiones = Json::registrosOpcionalesDe<Version>(o, QStringLiteral("versiones"));
    p.versionCotizada = Json::uuidOpcional(o, QStringLiteral("versionCotizada"));
    p.instalado = Json::booleanoOpcional(o, QStringLiteral("instalado")).value_or(false);
    p.historial = Json::registrosOpcionalesDe<EventoDelHistorial>(o, QStringLiteral("historial"));
    p.fondo = Json::registroOpcional<PlanoDeFondo>(o, QStringLiteral("fondo"));
    p.cotizacion = Json::registroOpcional<Cotizacion>(o, QStringLiteral("cotizacion"));
    p.fechaDeInstalacion = Json::fechaOpcional(o, QStringLiteral("fechaDeInstalacion"));
    p.verificacion = Json::registroOpcional<Verificacion>(o, QStringLiteral("verificacion"));
    p.informeEntregado = Json::fechaOpcional(o, QStringLiteral("informeEntregado"));
    p.color = Json::casoOpcional<ColorDeProyecto>(o, QStringLiteral("color"));
    p.objetivoPropio = Json::numeroOpcional(o, QStringLiteral("objetivoPropio"));
    if (auto l = Json::listaOpcional(o, QStringLiteral("requisitos")))
        p.requisitos = Json::textos(*l, QStringLiteral("requisitos"));
    p.requisitoPropio = Json::registroOpcional<Exigencia>(o, QStringLiteral("requisitoPropio"));
    return p;
}

size_t qHash(const Proyecto& p, size_t semilla)
{
    return Hash::campos(semilla, p.id, p.nombre, p.cliente, p.uso, p.creado, p.recintos, p.recintoActivo, p.trabajo,
                        p.elemento, p.aislamiento, p.impacto, p.oficina, p.muro, p.plan, p.ruidos,
                        p.barridos, p.hallazgos, p.hallazgosDelBarrido, p.versiones, p.versionCotizada, p.instalado, p.cotizacion, p.verificacion,
                        p.historial, p.fondo, p.fechaDeInstalacion,
                        p.informeEntregado, p.color, p.objetivoPropio, p.requisitos, p.requisitoPropio);
}
