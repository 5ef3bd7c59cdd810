#include "Negocio/Estudio/Volver.h"

#include "Dominio/Comun/Idioma.h"
#include "Dominio/Comun/Literal.h"
#include "Dominio/Geometria/Edicion.h"
#include "Negocio/Archivo/Archivo.h"
#include "Negocio/Archivo/UnaLinea.h"
#include "Negocio/Estudio/EstudioFacade.h"

namespace Historial {

namespace {

std::optional<Recinto> recintoDe(const Proyecto& proyecto, const EventoDelHistorial& evento)
{
    if (!evento.instantanea || !evento.recinto || *evento.recinto < 0
        || *evento.recinto >= qint64(proyecto.recintos.size()))
        return std::nullopt;
    std::optional<Recinto> recinto;
    try {
        recinto = Archivo::recinto(*evento.instantanea);
    } catch (...) {
        return std::nullopt;
    }
    // As the reader refuses an outline without a height, an outline that crosses itself
    // or holds no floor is not brought back: no plan edit makes one (the check is the
    // plan's own for an edited outline), and every volume, area and band figure after it
    // would read as met over nothing.
    if (recinto && !recinto->vertices.empty() && !Geometria::esValido(recinto->vertices, recinto->vertices))
        return std::nullopt;
    return recinto;
}

} // namespace

bool sePuedeVolver(const Proyecto& proyecto, const EventoDelHistorial& evento)
{
    return recintoDe(proyecto, evento).has_value();
}

void volver(EstudioFacade& modelo, const EventoDelHistorial& evento)
{
    const Proyecto* proyecto = modelo.proyecto();
    if (!proyecto)
        return;
    const std::optional<Recinto> recinto = recintoDe(*proyecto, evento);
    if (!recinto)
        return;
    // A room the project's reader would refuse is never written: the project would no
    // longer open.
    if (const auto motivo = Archivo::rehusado(*recinto)) {
        Aviso aviso;
        aviso.tono = Aviso::Tono::mal;
        aviso.titulo = Idioma::formato(QStringLiteral("No se volvió a «%@»"), {evento.titulo});
        aviso.cuerpo = Literal::enMarcas(*motivo);
        modelo.avisar(aviso, false);
        return;
    }
    modelo.elegirRecinto(*evento.recinto);
    const QString titulo = Archivo::enUnaLinea(QStringLiteral("Volvió a «%@»"), {evento.titulo});
    modelo.cambiarRecinto(titulo, QStringLiteral("historial"), [&](Recinto& activo) { activo = *recinto; });
}

} // namespace Historial
