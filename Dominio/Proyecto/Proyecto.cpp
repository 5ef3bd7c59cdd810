/*
 * Reads, writes and hashes the whole project document and finds its active room. Reading takes old
 * and new layouts alike and always ends with at least one room, which the room accessors depend
 * on. The stored room index is limited from above on reading and on both sides at each access, so
 * the raw member may still be negative. Optional parts are written only when present, which keeps
 * "never set" apart from a default value across a save. A new member needs a place in the writer,
 * the reader and the hash.
 */
#include "Dominio/Proyecto/Proyecto.h"

#include "Dominio/Comun/Idioma.h"
#include "Dominio/Json/Escritor.h"
#include "Dominio/Json/Fechas.h"
#include "Dominio/Json/Listas.h"
#include "Dominio/Proyecto/Hash.h"

#include <algorithm>

namespace {

// More rooms than any job holds only come from a damaged or hostile file; they are
// counted before any is read.
constexpr qsizetype recintosMaximos = 64;

// Never returns an empty list: an empty "recintos" is treated like a missing one and falls through
// to the single older room, which is then required.
std::vector<Recinto> leerRecintos(const QJsonObject& o)
{
    // Looks only at the length of the raw list, so an oversized one is refused before any room is
    // built from it. 64 rooms pass, 65 do not; a missing list skips the check.
    if (const auto lista = Json::listaOpcional(o, QStringLiteral("recintos")); lista && lista->size() > recintosMaximos)
        throw Json::ErrorDeLectura{
            Idioma::formato(QStringLiteral("El proyecto tiene %lld recintos; un proyecto no pasa de %lld."),
                            {qint64(lista->size()), qint64(recintosMaximos)})};
    auto recintos = Json::registrosOpcionalesDe<Recinto>(o, QStringLiteral("recintos"));
    if (!recintos.empty())
        return recintos;
    // Older documents held their one room under "recinto".
    return {Recinto::deJson(Json::objeto(o, QStringLiteral("recinto")))};
}

} // namespace

// Limits the index without changing the stored member. With three rooms, 7 gives 2 and -1 gives 0.
size_t Proyecto::indiceDelRecinto() const
{
    // Converted to signed before subtracting, since an unsigned size of 0 would wrap round. An
    // empty list gives -1, which the inner max raises to 0 because clamp needs its lower bound not
    // to exceed the upper one.
    const qint64 ultimo = qint64(recintos.size()) - 1;
    return size_t(std::clamp<qint64>(recintoActivo, 0, std::max<qint64>(ultimo, 0)));
}

// The index is already within a filled list; at() matters for an empty one, where index 0 throws
// std::out_of_range instead of reading past the end.
const Recinto& Proyecto::recinto() const { return recintos.at(indiceDelRecinto()); }
Recinto& Proyecto::recinto() { return recintos.at(indiceDelRecinto()); }

QJsonObject Proyecto::aJson(const Proyecto& p)
{
    return Json::aObjeto(p);
}

// Keys go out in alphabetical order, capitals before small letters, as with "requisitoPropio"
// before "requisitos". A new key belongs at its place in that order, not at the end.
void Proyecto::escribir(Json::Escritor& e, const Proyecto& p)
{
    e.abrirObjeto();
    // An absent optional leaves no key at all, here and below, so the reader finds it absent
    // again.
    if (p.aislamiento)
        e.clave("aislamiento").registro(*p.aislamiento);
    e.clave("barridos").registros(p.barridos);
    e.clave("cliente").texto(p.cliente);
    if (p.clienteDelPrograma)
        e.clave("clienteDelPrograma").booleano(*p.clienteDelPrograma);
    if (p.color)
        e.clave("color").texto(Json::textoDeCaso(*p.color));
    if (p.cotizacion)
        e.clave("cotizacion").registro(*p.cotizacion);
    e.clave("creado").texto(Json::textoDeFechaValida(p.creado));
    if (p.elemento)
        e.clave("elemento").registro(*p.elemento);
    if (p.fechaDeInstalacion)
        e.clave("fechaDeInstalacion").texto(Json::textoDeFechaValida(*p.fechaDeInstalacion));
    if (p.fondo)
        e.clave("fondo").registro(*p.fondo);
    e.clave("hallazgos").registros(p.hallazgos);
    if (p.hallazgosDelBarrido)
        e.clave("hallazgosDelBarrido").uuid(*p.hallazgosDelBarrido);
    e.clave("historial").registrosRecordados(p.historial);
    e.clave("id").uuid(p.id);
    if (p.impacto)
        e.clave("impacto").registro(*p.impacto);
    if (p.informeEntregado)
        e.clave("informeEntregado").texto(Json::textoDeFechaValida(*p.informeEntregado));
    e.clave("instalado").booleano(p.instalado);
    if (p.muro)
        e.clave("muro").registro(*p.muro);
    e.clave("nombre").texto(p.nombre);
    if (p.nombreDelPrograma)
        e.clave("nombreDelPrograma").booleano(*p.nombreDelPrograma);
    if (p.objetivoPropio)
        e.clave("objetivoPropio").numero(*p.objetivoPropio);
    if (p.oficina)
        e.clave("oficina").registro(*p.oficina);
    e.clave("plan").registro(p.plan);
    if (p.promesa)
        e.clave("promesa").registro(*p.promesa);
    // Written as it stands, not limited, so a negative index survives a save.
    e.clave("recintoActivo").entero(p.recintoActivo);
    e.clave("recintos").registrosRecordados(p.recintos);
    if (p.requisitoPropio)
        e.clave("requisitoPropio").registro(*p.requisitoPropio);
    // Tests presence, not content: a chosen but empty list is still written, because it means
    // something other than no list.
    if (p.requisitos)
        e.clave("requisitos").textos(*p.requisitos);
    e.clave("ruidos").registros(p.ruidos);
    e.clave("trabajo").texto(Json::textoDeCaso(p.trabajo));
    e.clave("uso").texto(Json::textoDeCaso(p.uso));
    if (p.verificacion)
        e.clave("verificacion").registro(*p.verificacion);
    if (p.versionCotizada)
        e.clave("versionCotizada").uuid(*p.versionCotizada);
    e.clave("versiones").registros(p.versiones);
    e.cerrarObjeto();
}

// Requires only the name, the use, the creation date and a room in either layout; the other keys
// fall back to a default or stay absent.
Proyecto Proyecto::deJson(const QJsonObject& o)
{
    Proyecto p;
    // A document without an id gets a fresh one on each reading, so two readings of the same file
    // compare unequal until one is saved.
    p.id = Json::uuidOpcional(o, QStringLiteral("id")).value_or(QUuid::createUuid());
    p.nombre = Json::texto(o, QStringLiteral("nombre"));
    p.cliente = Json::textoOpcional(o, QStringLiteral("cliente")).value_or(QString());
    p.nombreDelPrograma = Json::booleanoOpcional(o, QStringLiteral("nombreDelPrograma"));
    p.clienteDelPrograma = Json::booleanoOpcional(o, QStringLiteral("clienteDelPrograma"));
    p.uso = Json::caso<UsoDelCuarto>(o, QStringLiteral("uso"));
    p.creado = Json::fecha(o, QStringLiteral("creado"));
    // The rooms must be read before the active index, whose upper limit comes from their number:
    // with two rooms a stored 5 becomes 1. As the list is never empty, that limit is never below
    // 0.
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
    // Without the key the plan keeps the defaults it was constructed with.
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
    p.promesa = Json::registroOpcional<Promesa>(o, QStringLiteral("promesa"));
    p.fechaDeInstalacion = Json::fechaOpcional(o, QStringLiteral("fechaDeInstalacion"));
    p.verificacion = Json::registroOpcional<Verificacion>(o, QStringLiteral("verificacion"));
    p.informeEntregado = Json::fechaOpcional(o, QStringLiteral("informeEntregado"));
    p.color = Json::casoOpcional<ColorDeProyecto>(o, QStringLiteral("color"));
    p.objetivoPropio = Json::numeroOpcional(o, QStringLiteral("objetivoPropio"));
    // The member is assigned only when the list exists, so a missing key stays absent while an
    // empty list becomes a present, empty one.
    if (auto l = Json::listaOpcional(o, QStringLiteral("requisitos")))
        p.requisitos = Json::textos(*l, QStringLiteral("requisitos"));
    p.requisitoPropio = Json::registroOpcional<Exigencia>(o, QStringLiteral("requisitoPropio"));
    return p;
}

// Hashes every member that equality compares, including the raw room index: projects with -1 and 0
// open the same room yet count as different.
size_t qHash(const Proyecto& p, size_t semilla)
{
    return Hash::campos(semilla, p.id, p.nombre, p.cliente, p.nombreDelPrograma, p.clienteDelPrograma, p.uso, p.creado, p.recintos, p.recintoActivo, p.trabajo,
                        p.elemento, p.aislamiento, p.impacto, p.oficina, p.muro, p.plan, p.ruidos,
                        p.barridos, p.hallazgos, p.hallazgosDelBarrido, p.versiones, p.versionCotizada, p.instalado, p.cotizacion, p.promesa, p.verificacion,
                        p.historial, p.fondo, p.fechaDeInstalacion,
                        p.informeEntregado, p.color, p.objetivoPropio, p.requisitos, p.requisitoPropio);
}
