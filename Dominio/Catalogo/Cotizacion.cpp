/*
 * Adds up a quotation, supplies its standard exclusions and moves it between memory and JSON. The
 * escribir methods send keys to the writer in alphabetical order, and a quotation hands its items
 * over as a list of records. The deJson methods look keys up by name, so order does not matter to
 * them, and the quotation's reader checks the ranges last, once the whole record is filled. A key
 * added to a writer needs its counterpart in the reader, or the value is lost on the next load.
 */
#include "Dominio/Catalogo/Cotizacion.h"

#include "Dominio/Catalogo/RangoDeCotizacion.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Json/Escritor.h"
#include "Dominio/Json/LecturaJson.h"
#include "Dominio/Json/Listas.h"

double Cotizacion::total() const
{
    // The margin is not applied here: desde has already worked it into the unit prices that carry
    // it.
    double suma = 0;
    for (const auto& p : partidas)
        suma += p.cantidad * p.unitario;
    // An absent flag counts as false and adds VAT. Two units at 100 plus one at 50 make 250; with
    // iva at 0.16 the total is 290, or 250 when the flag is true.
    if (ivaIncluido.value_or(false))
        return suma;
    return suma + suma * iva;
}

// The texts double as map keys in exclusiones, so a reworded one no longer matches the entry of a
// stored quotation.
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
    return Json::aObjeto(p);
}

void Cotizacion::Partida::escribir(Json::Escritor& e, const Partida& p)
{
    e.abrirObjeto();
    // Left out when absent, so that it reads back as absent and not as 0.
    if (p.base)
        e.clave("base").numero(*p.base);
    e.clave("cantidad").numero(p.cantidad);
    e.clave("concepto").texto(p.concepto);
    e.clave("id").texto(p.id);
    e.clave("tocada").booleano(p.tocada);
    e.clave("unidad").texto(p.unidad);
    e.clave("unitario").numero(p.unitario);
    e.cerrarObjeto();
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
    return Json::aObjeto(c);
}

void Cotizacion::escribir(Json::Escritor& e, const Cotizacion& c)
{
    e.abrirObjeto();
    e.clave("anticipo").numero(c.anticipo);
    if (c.enviada)
        e.clave("enviada").texto(Json::textoDeFecha(*c.enviada));
    // Exclusions are keyed by their text, so the writer orders them.
    e.clave("exclusiones").abrirObjeto();
    for (const auto& [texto, excluida] : c.exclusiones)
        e.clave(texto).booleano(excluida);
    e.cerrarObjeto();
    if (!c.exclusionesEscritas.empty())
        e.clave("exclusionesEscritas").textos(c.exclusionesEscritas);
    e.clave("folio").texto(c.folio);
    e.clave("iva").numero(c.iva);
    // Tests presence, not value: a stored false is written too, because operator== tells it apart
    // from an absent flag even though total treats both alike.
    if (c.ivaIncluido)
        e.clave("ivaIncluido").booleano(*c.ivaIncluido);
    e.clave("margen").numero(c.margen);
    if (c.moneda)
        e.clave("moneda").texto(*c.moneda);
    e.clave("partidas").registros(c.partidas);
    e.clave("porEtapas").booleano(c.porEtapas);
    if (c.tipoDeCambio)
        e.clave("tipoDeCambio").numero(*c.tipoDeCambio);
    e.clave("version").uuid(c.version);
    e.clave("vigenciaDias").numero(static_cast<double>(c.vigenciaDias));
    e.cerrarObjeto();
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
        // toBool turns other JSON types into false, so without this check a damaged entry would
        // quietly read as not excluded.
        if (!it.value().isBool())
            Json::fallar(Idioma::traducir(QStringLiteral("la exclusión «%1» debía ser un valor lógico")).arg(it.key()));
        c.exclusiones[it.key()] = it.value().toBool();
    }
    // escribir omits an empty list, so a missing key leaves the vector empty.
    if (const auto escritas = Json::listaOpcional(o, QStringLiteral("exclusionesEscritas")))
        c.exclusionesEscritas = Json::textos(*escritas, QStringLiteral("exclusionesEscritas"));
    c.enviada = Json::fechaOpcional(o, QStringLiteral("enviada"));
    c.ivaIncluido = Json::booleanoOpcional(o, QStringLiteral("ivaIncluido"));
    c.moneda = Json::textoOpcional(o, QStringLiteral("moneda"));
    c.tipoDeCambio = Json::numeroOpcional(o, QStringLiteral("tipoDeCambio"));
    // Figures no job has only come from a damaged or hostile file; every total, the
    // report and the next save would carry them.
    if (const std::optional<Rangos::ValorFuera> fuera = Rangos::fueraDeRango(c))
        throw Json::ErrorDeLectura{
            Idioma::formato(QStringLiteral("La cotización tiene un valor que ningún trabajo tiene: %@ en «%@»."),
                            {QString::asprintf("%g", fuera->valor), fuera->clave})};
    return c;
}
