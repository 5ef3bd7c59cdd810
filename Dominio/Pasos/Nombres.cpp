/*
 * Decides whether a stored name belongs to the program or to the person, and gives the text to
 * show. The mark stored beside a name settles it; without one, the name is looked up in sets
 * gathered from the sample projects and from a blank project prepared for each insulation job. The
 * display functions take that answer and either translate the stored key or leave the words alone.
 */
#include "Dominio/Pasos/Nombres.h"

#include "Dominio/Comun/EnMedioDeFrase.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Pasos/Ejemplos.h"
#include "Dominio/Pasos/Plantilla.h"

#include <QSet>

namespace Nombres {

namespace {

// What the program writes in each place: the names of the samples and of the rooms and
// elements the jobs start with.
struct DelPrograma {
    QSet<QString> proyectos;
    QSet<QString> clientes;
    QSet<QString> recintos;
    QSet<QString> elementos;
};

void anotar(DelPrograma& d, const Proyecto& p)
{
    d.proyectos.insert(p.nombre);
    d.clientes.insert(p.cliente);
    for (const Recinto& r : p.recintos)
        if (r.nombre)
            d.recintos.insert(*r.nombre);
    // Names and descriptions share one set, so an unmarked element name that equals a template's
    // description also reads as the program's.
    if (p.elemento)
        d.elementos << p.elemento->nombre << p.elemento->descripcion;
}

// Read once: what the program writes never changes while it runs.
const DelPrograma& delPrograma()
{
    static const DelPrograma d = [] {
        DelPrograma d;
        for (const Proyecto& p : {Ejemplos::casaReforma(), Ejemplos::aulaTlalpan(), Ejemplos::cafeRoma(),
                                  EjemplosPro::aereo(), EjemplosPro::impacto(), EjemplosPro::oficina(),
                                  EjemplosPro::prediccion()})
            anotar(d, p);
        for (const Trabajo t : {Trabajo::aislamientoAereo, Trabajo::impacto, Trabajo::oficinaAbierta, Trabajo::prediccion}) {
            Proyecto p;
            Plantilla::prepararTrabajo(p, t);
            anotar(d, p);
        }
        // A blank project prepared from a template can bring in an empty name or client; left in
        // the set, it would make each unmarked empty one count as the program's.
        d.proyectos.remove(QString());
        d.clientes.remove(QString());
        return d;
    }();
    return d;
}

} // namespace

QString mostrado(const QString& guardado, bool delPrograma)
{
    if (!delPrograma || guardado.isEmpty())
        return Idioma::hecho(guardado);
    return Idioma::traducir(guardado);
}

bool nombreDelPrograma(const Proyecto& p)
{
    return p.nombreDelPrograma.value_or(delPrograma().proyectos.contains(p.nombre));
}

bool clienteDelPrograma(const Proyecto& p)
{
    return p.clienteDelPrograma.value_or(delPrograma().clientes.contains(p.cliente));
}

bool nombreDelPrograma(const Recinto& r)
{
    // A room without a name is never the program's, whatever its mark says.
    return r.nombre && r.nombreDelPrograma.value_or(delPrograma().recintos.contains(*r.nombre));
}

bool nombreDelPrograma(const ElementoSeparador& e)
{
    return e.nombreDelPrograma.value_or(delPrograma().elementos.contains(e.nombre));
}

bool descripcionDelPrograma(const ElementoSeparador& e)
{
    return e.descripcionDelPrograma.value_or(delPrograma().elementos.contains(e.descripcion));
}

QString delProyecto(const Proyecto& p)
{
    return mostrado(p.nombre, nombreDelPrograma(p));
}

QString delCliente(const Proyecto& p)
{
    return mostrado(p.cliente, clienteDelPrograma(p));
}

std::optional<QString> delRecinto(const Recinto& r)
{
    if (!r.nombre)
        return std::nullopt;
    return mostrado(*r.nombre, nombreDelPrograma(r));
}

QString delRecinto(const Proyecto& p, size_t indice)
{
    if (indice < p.recintos.size())
        if (const auto nombre = delRecinto(p.recintos[indice]); nombre && !nombre->isEmpty())
            return *nombre;
    // An index past the end and an empty name also land here. The number shown counts from one, so
    // index 0 reads as room 1.
    return Idioma::hecho(Idioma::traducir(QStringLiteral("Recinto %1")).arg(indice + 1));
}

namespace {

// A template's element text, stored as written or as it reads mid-sentence.
QString delElementoTraducido(const QString& guardado)
{
    // Tries the text as stored, then its mid-sentence form, and falls back to the stored text when
    // neither has a translation.
    return Idioma::hecho(
        Idioma::buscar(guardado).value_or(Idioma::buscar(Idioma::enMedioDeFrase(guardado)).value_or(guardado)));
}

} // namespace

QString delElemento(const ElementoSeparador& e)
{
    return nombreDelPrograma(e) ? delElementoTraducido(e.nombre) : Idioma::hecho(e.nombre);
}

QString descripcionDelElemento(const ElementoSeparador& e)
{
    return descripcionDelPrograma(e) ? delElementoTraducido(e.descripcion) : Idioma::hecho(e.descripcion);
}

} // namespace Nombres
