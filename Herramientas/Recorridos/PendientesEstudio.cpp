// What the study model says about a sweep once the plan moved, and identical copies of
// treatment proposals.

#include "Herramientas/Recorridos/Ayudas.h"
#include "Herramientas/Recorridos/PendientesFases.h"

#include "Dominio/Pasos/Ejemplos.h"
#include "Dominio/Proyecto/Bocina.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Nucleo/Simulador/Simulador.h"

#include <QDateTime>
#include <QSet>

#include <algorithm>

namespace Recorridos::Pendientes {

namespace {

// A fragment is enough, so the model may add other words around it without breaking the checks.
bool algunaContiene(const QStringList& lineas, const QString& texto)
{
    return std::any_of(lineas.begin(), lineas.end(), [&](const QString& l) { return l.contains(texto); });
}

} // namespace

// One sweep is measured at the start and kept as a copy. Each later change to the plan is then
// held against that same sweep, so the differences add up and the checks look for their own
// sentence among the lines.
void desfase(Corrida& corrida)
{
    EstudioFacade s;
    s.abrir(Ejemplos::casaReforma(), std::nullopt);
    s.planearLaMedicion();
    s.cambiarNivel(NivelISO::ingenieria);
    s.aceptarPlan();
    s.ponerMostrandoGuia(false);

    // A failed measurement becomes an empty sweep. The phase still goes on and records its four
    // checks, and the first one fails because there are no takes.
    const Barrido b = medirSimulado(s).value_or(Barrido{});
    s.cerrarBarrido();

    const QString separador = QStringLiteral("; ");
    QStringList lineas = s.desfase(b);
    // A set without takes has nothing to be out of step with: that is no pass.
    corrida.comprobar(QStringLiteral("recién medido no hay desfase"), !b.tomas.empty() && lineas.isEmpty(),
                      b.tomas.empty() ? QStringLiteral("el barrido no tiene tomas") : lineas.join(separador));

    const Proyecto* p = s.proyecto();
    if (!p || p->plan.posiciones.empty()) {
        faltan(corrida, {"mover una posición medida se dice"}, QStringLiteral("el plan no tiene posiciones"));
    } else {
        // The position is copied because the move changes the project it was read from, and its
        // number is still needed for the expected sentence.
        const Posicion pos = p->plan.posiciones.front();
        s.moverPosicion(pos.numero, Punto{pos.x + 0.5, pos.y});
        lineas = s.desfase(b);
        corrida.comprobar(QStringLiteral("mover una posición medida se dice"),
                          algunaContiene(lineas, QStringLiteral("posición ") + QString::number(pos.numero)
                                                     + QStringLiteral(" se movió")),
                          lineas.join(separador));
    }

    // The project is asked for again, since the pointer from before the move may no longer be the
    // current one.
    p = s.proyecto();
    if (!p || p->recinto().bocinas.empty()) {
        faltan(corrida, {"quitar una bocina medida se dice"}, QStringLiteral("el recinto no tiene bocinas"));
    } else {
        // The letter is copied out before the removal, which takes away the loudspeaker it was
        // read from.
        const Bocina::Letra letra = p->recinto().bocinas.front().letra;
        s.quitarBocina(letra);
        corrida.comprobar(QStringLiteral("quitar una bocina medida se dice"),
                          algunaContiene(s.desfase(b), QStringLiteral("bocina ") + Bocina::nombre(letra)
                                                           + QStringLiteral(" ya no está")));
    }

    // Only one loudspeaker was removed above, so the rest are cleared here. The open study is
    // read-only from outside: a copy is edited and put back as the active one.
    if (const EstudioFacade::Abierto* activo = s.activo()) {
        EstudioFacade::Abierto tab = *activo;
        tab.proyecto.recinto().bocinas.clear();
        tab.sucio = true;
        s.ponerActivo(tab);
    }
    // The identifiers are gathered before the take is attempted, so that a notice posted by the
    // attempt can be told from those already there.
    QSet<QUuid> previos;
    for (const Aviso& a : s.avisos())
        previos.insert(a.id);
    s.empezarToma(1);
    const auto& avisos = s.avisos();
    // The notice must be the one this refusal posted, not an older one about loudspeakers.
    const bool nuevo = !avisos.empty() && !previos.contains(avisos.back().id);
    // The dash shown when there are no notices doesn't contain the word looked for, so that case
    // fails too.
    const QString titulo = avisos.empty() ? QStringLiteral("—") : avisos.back().titulo;
    corrida.comprobar(QStringLiteral("sin bocinas no arranca una toma"),
                      !s.tomaEnCurso() && nuevo && titulo.contains(QStringLiteral("bocinas")), titulo);
}

// The figures hang together: the phase expects three seeded proposals, adds 23 copies to reach 26,
// deletes back to 3 and then makes a fourth. A different number of seeds would upset the later
// checks.
void copias(Corrida& corrida)
{
    EstudioFacade s;
    s.abrir(Ejemplos::casaReforma(), std::nullopt);
    s.sembrarVersiones();

    if (const EstudioFacade::Abierto* activo = s.activo(); activo && !activo->proyecto.versiones.empty()) {
        EstudioFacade::Abierto tab = *activo;
        const Version v = tab.proyecto.versiones.back();
        // From 4 to 26 inclusive makes 23 copies of the last proposal. Only the identifier and the
        // name differ, so recognising them means looking past those two.
        for (int n = 4; n <= 26; ++n) {
            Version copia = v;
            copia.id = QUuid::createUuid();
            copia.nombre = QStringLiteral("v%1 · copia de v%2").arg(n).arg(n - 1);
            tab.proyecto.versiones.push_back(copia);
        }
        tab.sucio = true;
        s.ponerActivo(tab);
    }

    const QSet<QUuid> copias = s.copiasIdenticas();
    corrida.comprobar(QStringLiteral("las copias sin cambios se reconocen"), copias.size() == 23,
                      QString::number(copias.size()));
    const Proyecto* p = s.proyecto();
    // Without a third proposal there is no original to leave out: that is no pass.
    corrida.comprobar(QStringLiteral("la original de cada juego no cuenta"),
                      p && p->versiones.size() > 2 && !copias.contains(p->versiones[2].id));

    std::optional<QUuid> primera;
    if (p && !p->versiones.empty()) {
        primera = p->versiones.front().id;
        s.cotizar(*primera);
    }
    // The quoted proposal is put among those to delete on purpose: it must survive, and without it
    // in the set the check would say nothing about that.
    QSet<QUuid> borrar = copias;
    if (primera)
        borrar.insert(*primera);
    s.borrarVersiones(borrar);
    p = s.proyecto();
    const qsizetype quedan = p ? qsizetype(p->versiones.size()) : 0;
    // The count is tested before the first element is read. An existing first identifier is
    // required as well, so that two empty optionals don't pass for equal.
    corrida.comprobar(QStringLiteral("borrar las marcadas deja 3, sin tocar la cotizada"),
                      p && quedan == 3 && primera && p->versiones.front().id == *primera && p->versionCotizada == primera,
                      QString::number(quedan));

    s.otraVersion(QString(), true);
    p = s.proyecto();
    corrida.comprobar(QStringLiteral("y ya se puede hacer otra"), p && p->versiones.size() == 4);
}

} // namespace Recorridos::Pendientes
