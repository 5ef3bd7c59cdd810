// The edits of the insulation cards: the separating element, the planned positions and
// the wall build-up of the prediction job.

#include "Negocio/Estudio/EstudioFacade.h"

#include "Dominio/Comun/Idioma.h"

#include <cmath>

namespace {

// Edits the insulation data of the open project, with each change made through editar. Changes to
// the separating element and to the build-up also append a history event; position counts do not.
// The build-up edit works on a copy, starting from a default wall when the project has none, so
// the caller's function never meets a missing wall. The example wall goes through that same path
// and then opens the design step.
Prediccion::Elemento muroPorOmision(const Proyecto& p)
{
    Prediccion::Elemento muro;
    muro.nombre = p.elemento ? p.elemento->nombre : Idioma::traducir(QStringLiteral("Muro"));
    muro.bastidoresDesacoplados = true;
    return muro;
}

} // namespace

void EstudioFacade::cambiarElemento(const QString& titulo, const std::function<void(ElementoSeparador&)>& cambiar)
{
    // Checked before editar runs, so without a project or an element there is no edit and no
    // history event, and the dereference below holds.
    const Proyecto* p = proyecto();
    if (!p || !p->elemento)
        return;
    editar([&](Proyecto& q) {
        cambiar(*q.elemento);
        q.historial.push_back(evento(EventoDelHistorial::Tipo::cambio, titulo, QStringLiteral("elemento")));
    });
}

qint64 EstudioFacade::cuentaPro(CuentaPro cuenta, double valor)
{
    // The floor depends on the count: 3 for the emitter, 5 for the receiver, 4 for the machine.
    // The ceiling is 10 for the three of them.
    const double minimo = cuenta == CuentaPro::emisor ? 3 : cuenta == CuentaPro::receptor ? 5 : 4;
    // NaN fails both comparisons and takes the lower bound.
    if (!(valor >= minimo))
        return qint64(minimo);
    if (valor > 10)
        return 10;
    // Fractions are dropped, not rounded: 7.9 gives 7, while 4.9 for the receiver was already
    // raised to 5 above.
    return qint64(std::trunc(valor));
}

void EstudioFacade::cambiarCuentaPro(CuentaPro cuenta, double valor)
{
    const qint64 n = cuentaPro(cuenta, valor);
    editar([&](Proyecto& p) {
        if (cuenta == CuentaPro::maquina) {
            if (!p.impacto) {
                p.impacto = MedicionDeImpacto{};
                p.impacto->posicionesDeMaquina = 4;
            }
            p.impacto->posicionesDeMaquina = n;
            return;
        }
        // A first edit creates the measurement with both counts at their minimum, so setting the
        // emitter to 6 leaves 6 and 5, not 6 and an unset receiver.
        if (!p.aislamiento) {
            p.aislamiento = MedicionDeAislamiento{};
            p.aislamiento->posicionesEmisor = 3;
            p.aislamiento->posicionesReceptor = 5;
        }
        (cuenta == CuentaPro::emisor ? p.aislamiento->posicionesEmisor : p.aislamiento->posicionesReceptor) = n;
    });
}

void EstudioFacade::cambiarMuro(const QString& titulo, const std::function<void(Prediccion::Elemento&)>& cambiar)
{
    editar([&](Proyecto& p) {
        Prediccion::Elemento muro = p.muro ? *p.muro : muroPorOmision(p);
        cambiar(muro);
        p.muro = std::move(muro);
        p.historial.push_back(evento(EventoDelHistorial::Tipo::cambio, titulo, QStringLiteral("capas")));
    });
}

void EstudioFacade::muroDeEjemplo()
{
    std::vector<Prediccion::Capa> capas;
    for (const QString& nombre : {QStringLiteral("Yeso 13 mm"), QStringLiteral("Lana mineral 90 mm"),
                                  QStringLiteral("Yeso 13 mm")}) {
        const auto& catalogo = Prediccion::catalogo();
        const auto c = std::find_if(catalogo.begin(), catalogo.end(),
                                    [&](const Prediccion::Capa& x) { return x.nombre == nombre; });
        // A name the catalogue lacks is skipped, so the wall may end up with fewer than three
        // layers.
        if (c == catalogo.end())
            continue;
        Prediccion::Capa capa = *c;
        // The same gypsum entry is used twice, so each copy needs its own identifier to be told
        // apart.
        capa.id = QUuid::createUuid();
        capas.push_back(std::move(capa));
    }
    cambiarMuro(QStringLiteral("Empezó con un muro de yeso"), [&](Prediccion::Elemento& m) { m.capas = capas; });
    if (vista() != Vista(Vista::diseno))
        irAlPaso(Vista(Vista::diseno));
}
