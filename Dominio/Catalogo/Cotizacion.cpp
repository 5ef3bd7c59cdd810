#include "Dominio/Catalogo/Cotizacion.h"

#include "Dominio/Json/LecturaJson.h"

double Cotizacion::total() const
{
    double suma = 0;
    for (const auto& p : partidas)
        suma += p.cantidad * p.unitario;
    if (ivaIncluido.value_or(false))
        return suma;
    return suma + suma * iva;
}

QStringList Cotizacion::exclusionesEstandar()
{
    return {
        QStringLiteral("Obra eléctrica"),
        QStringLiteral("Pintura y acabados"),
        QStringLiteral("Aislamiento entre cuartos"),
        QStringLiteral("Clima y ventilación"),
        QStringLiteral("Muebles y cortinas"),
    };
}

QJsonObject Cotizacion::Partida::aJson(const Partida& p)
{
    QJsonObject o{
        {QStringLiteral("id"), p.id},
        {QStringLiteral("concepto"), p.concepto},
        {QStringLiteral("cantidad"), Json::valor(p.cantidad)},
        {QStringLiteral("unidad"), p.unidad},
        {QStringLiteral("unitario"), Json::valor(p.unitario)},
        {QStringLiteral("tocada"), p.tocada},
    };
    if (p.base)
        o.insert(QStringLiteral("base"), Json::valor(*p.base));
    return o;
}

Cotizacion::Partida Cotizacion::Partida::deJson(const QJsonObject& o)
{
    Partida p;
    p.id = Json::texto(o, QStringLiteral("id"));
    p.concepto = Json::texto(o, QStringLiteral("concepto"));
    p.cantidad = Json::numero(o, QStringLiteral("cantidad"));
    p.unidad = Json::texto(o, QStringLiteral("unidad"));
    p.unitario = Json::numero(o, QStringLiteral("unitario"));
    p.tocada = Json::booleano(o, QStringLiteral("tocada"));
    p.base = Json::numeroOpcional(o, QStringLiteral("base"));
    return p;
}

QJsonObject Cotizacion::aJson(const Cotizacion& c)
{
    QJsonObject excl;
    for (const auto& [texto, excluida] : c.exclusiones)
        excl.insert(texto, excluida);
    QJsonObject o{
        {QStringLiteral("folio"), c.folio},
        {QStringLiteral("version"), Json::textoDeUuid(c.version)},
        {QStringLiteral("partidas"), Json::escribirRegistros(c.partidas, &Partida::aJson)},
        {QStringLiteral("margen"), Json::valor(c.margen)},
        {QStringLiteral("anticipo"), Json::valor(c.anticipo)},
        {QStringLiteral("vigenciaDias"), Json::valor(static_cast<double>(c.vigenciaDias))},
        {QStringLiteral("porEtapas"), c.porEtapas},
        {QStringLiteral("iva"), Json::valor(c.iva)},
        {QStringLiteral("exclusiones"), excl},
    };
    if (c.enviada)
        o.insert(QStringLiteral("enviada"), Json::textoDeFecha(*c.enviada));
    if (c.ivaIncluido)
        o.insert(QStringLiteral("ivaIncluido"), *c.ivaIncluido);
    if (c.moneda)
        o.insert(QStringLiteral("moneda"), *c.moneda);
    if (c.tipoDeCambio)
        o.insert(QStringLiteral("tipoDeCambio"), Json::valor(*c.tipoDeCambio));
    return o;
}

Cotizacion Cotizacion::deJson(const QJsonObject& o)
{
    Cotizacion c;
    c.folio = Json::texto(o, QStringLiteral("folio"));
    c.version = Json::uuid(o, QStringLiteral("version"));
    c.partidas = Json::registros<Partida>(Json::lista(o, QStringLiteral("partidas")), QStringLiteral("partidas"),
                                          &Partida::deJson);
    c.margen = Json::numero(o, QStringLiteral("margen"));
    c.anticipo = Json::numero(o, QStringLiteral("anticipo"));
    c.vigenciaDias = Json::entero(o, QStringLiteral("vigenciaDias"));
    c.porEtapas = Json::booleano(o, QStringLiteral("porEtapas"));
    c.iva = Json::numero(o, QStringLiteral("iva"));
    const auto excl = Json::objeto(o, QStringLiteral("exclusiones"));
    for (auto it = excl.begin(); it != excl.end(); ++it) {
        if (!it.value().isBool())
            Json::fallar(QStringLiteral("la exclusión «%1» debía ser un valor lógico").arg(it.key()));
        c.exclusiones[it.key()] = it.value().toBool();
    }
    c.enviada = Json::fechaOpcional(o, QStringLiteral("enviada"));
    c.ivaIncluido = Json::booleanoOpcional(o, QStringLiteral("ivaIncluido"));
    c.moneda = Json::textoOpcional(o, QStringLiteral("moneda"));
    c.tipoDeCambio = Json::numeroOpcional(o, QStringLiteral("tipoDeCambio"));
    return c;
}
