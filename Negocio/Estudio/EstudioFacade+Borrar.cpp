// Deleting a sweep set or every background-noise measurement from the project panel.
// Both leave a history line; the takes' audio files stay in the package.

#include "Negocio/Estudio/EstudioFacade.h"

#include "Dominio/Comun/Idioma.h"

namespace {

// "12 sept": day and abbreviated month in the user's language, without full stops.
QString textoDeFecha(const QDateTime& fecha)
{
    return Idioma::locale().toString(fecha.toLocalTime(), QStringLiteral("d MMM")).remove(QLatin1Char('.'));
}

} // namespace

void EstudioFacade::borrarBarrido(const QUuid& id)
{
    const Proyecto* p = proyecto();
    if (!p)
        return;
    const auto barrido = std::find_if(p->barridos.begin(), p->barridos.end(), [&](const Barrido& b) { return b.id == id; });
    if (barrido == p->barridos.end())
        return;
    const qint64 tomas = qint64(barrido->tomas.size());
    const QString fecha = textoDeFecha(barrido->fecha);
    editar([&](Proyecto& q) {
        std::erase_if(q.barridos, [&](const Barrido& b) { return b.id == id; });
        q.historial.push_back(evento(EventoDelHistorial::Tipo::cambio,
                                     Idioma::formato(QStringLiteral("Borró el barrido del %@"), {fecha}),
                                     Idioma::contar(tomas, QStringLiteral("%lld toma"), QStringLiteral("%lld tomas"))));
    });
    if (barridoAbierto_ == id)
        ponerBarridoAbierto(std::nullopt);
    Aviso aviso;
    aviso.tono = Aviso::Tono::cuidado;
    aviso.titulo = QStringLiteral("Barrido borrado");
    aviso.cuerpo = Idioma::formato(tomas == 1 ? QStringLiteral("%lld toma del %@.") : QStringLiteral("%lld tomas del %@."),
                                   {tomas, fecha});
    avisar(aviso, true);
}

void EstudioFacade::borrarRuidos()
{
    const Proyecto* p = proyecto();
    if (!p || p->ruidos.empty())
        return;
    editar([](Proyecto& q) {
        q.ruidos.clear();
        q.historial.push_back(evento(EventoDelHistorial::Tipo::cambio, QStringLiteral("Borró el ruido de fondo"), QString()));
    });
    ponerMostrandoRuido(false);
}
