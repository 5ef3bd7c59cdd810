// A whole room-conditioning job, driven headless in the order a consultant works it:
// the project is born from a template, its room edited with undo and redo, openings,
// loudspeakers and dimension lines placed, the measurement planned and its guards tried.
// The rest of the job follows in AcondicionamientoDiseno.cpp.

#include "Herramientas/Recorridos/AcondicionamientoFases.h"
#include "Herramientas/Recorridos/Ayudas.h"
#include "Herramientas/Recorridos/Lista.h"
#include "Herramientas/Recorridos/Paneles.h"

#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Bocinas/Bocinas.h"
#include "Negocio/Archivo/Archivo.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace Recorridos {

namespace {

// A loudspeaker's turn that plays until it is stopped, and then ends with nothing kept.
class TurnoDetenido : public Medicion::Turnos {
public:
    void setRuidoSubio(RuidoSubio) override {}
    bool correr(Medicion::PedidoDeToma, Avance, AlTerminar alTerminar) override
    {
        // The stored callback is the only sign of a turn under way, so a second start is refused
        // until cancelar has emptied it.
        if (alTerminar_)
            return false;
        alTerminar_ = std::move(alTerminar);
        return true;
    }
    void cancelar() override
    {
        if (!alTerminar_)
            return;
        // The member is emptied before the callback runs. Code called from it therefore already
        // sees enCurso() as false and may start another turn, and a repeated cancelar finds
        // nothing to end.
        const AlTerminar alTerminar = std::exchange(alTerminar_, nullptr);
        Medicion::ResultadoDeToma resultado;
        resultado.cancelado = true;
        alTerminar(std::move(resultado));
    }
    bool enCurso() const override { return static_cast<bool>(alTerminar_); }
    double segundosDeSenal() const override { return 0; }

private:
    AlTerminar alTerminar_;
};

Punto mas(const Punto& a, const Punto& b) { return {a.x + b.x, a.y + b.y}; }
Punto menos(const Punto& a, const Punto& b) { return {a.x - b.x, a.y - b.y}; }
Punto por(double f, const Punto& a) { return {f * a.x, f * a.y}; }
Punto medio(const Punto& a, const Punto& b) { return por(0.5, mas(a, b)); }

QString textoDelSistema(SistemaDeBocinas sistema)
{
    switch (sistema) {
    case SistemaDeBocinas::estereo: return QStringLiteral("2.0");
    case SistemaDeBocinas::dosUno: return QStringLiteral("2.1");
    case SistemaDeBocinas::cincoUno: return QStringLiteral("5.1");
    case SistemaDeBocinas::sieteUno: return QStringLiteral("7.1");
    }
    // Reached only by a value outside the enumeration; there is no default label, so a compiler
    // can warn when a new system is not handled above.
    return {};
}

std::vector<Bocina::Letra> letrasDe(const Recinto& recinto)
{
    std::vector<Bocina::Letra> letras;
    for (const Bocina& b : recinto.bocinas)
        letras.push_back(b.letra);
    return letras;
}

bool tieneLetra(const Recinto& recinto, Bocina::Letra letra)
{
    return std::any_of(recinto.bocinas.begin(), recinto.bocinas.end(), [&](const Bocina& b) { return b.letra == letra; });
}

} // namespace

QString rotulos(const std::vector<Bocina::Letra>& letras)
{
    QStringList lista;
    for (Bocina::Letra letra : letras)
        lista << Bocina::nombre(letra);
    return lista.join(QLatin1Char(' '));
}

// The prefix p_ goes in front of every name, which is why the names passed in these phases begin
// with a colon.
void FasesDeAcondicionamiento::comprobar(const QString& nombre, bool paso, const QString& detalle)
{
    corrida_.comprobar(p_ + nombre, paso, detalle);
}

// Records a check that could not be tried as failed, with the reason as its detail. A missing
// precondition thus shows up in the report instead of silently shortening it.
void FasesDeAcondicionamiento::falta(const QString& nombre, const QString& que)
{
    comprobar(nombre, false, que);
}

// Returns a copy, so a room taken before an edit can still be compared with the one after it.
// Without a project it is an empty room, and callers test for walls or corners before indexing.
Recinto FasesDeAcondicionamiento::sala() const
{
    const Proyecto* p = proyecto();
    return p ? p->recinto() : Recinto{};
}

double FasesDeAcondicionamiento::volumen() const
{
    return Acustica::volumen(sala());
}

// Tries three drags: a wall, a corner and the whole floor. Each is undone before the next begins,
// so every check starts from the same room and the later phases receive it unchanged as long as
// undo works.
void FasesDeAcondicionamiento::recinto()
{
    const Recinto r = sala();
    const std::vector<Acustica::Muro> muros = Acustica::muros(r);
    comprobar(QStringLiteral(": el recinto queda cerrado"), r.alto > 0 && r.vertices.size() > 2,
              QString::asprintf("%.1f m³ · %d muros", Acustica::volumen(r), int(muros.size())));

    // Baseline volume for the wall and floor checks below; it has to be taken before the first
    // drag.
    va_ = volumen();
    if (muros.empty()) {
        const QString sinMuros = QStringLiteral("el recinto no tiene muros");
        falta(QStringLiteral(": jalar un muro cambia el volumen"), sinMuros);
        falta(QStringLiteral(": deshacer lo regresa"), sinMuros);
        falta(QStringLiteral(": rehacer lo vuelve a aplicar"), sinMuros);
    } else {
        const Punto a = muros.front().desde, b = muros.front().hasta;
        const Punto m = medio(a, b);
        const Punto d = menos(b, a);
        // The lower bound avoids a division by zero when both ends of the wall coincide.
        const double largo = std::max(std::hypot(d.x, d.y), 1e-9);
        // The target lies 0.5 m from the midpoint, at right angles to the wall. For a wall from
        // (0, 0) to (5, 0), d is (5, 0), the perpendicular (0, -5) is scaled by 0.1, and t becomes
        // (2.5, -0.5). Whether that is inwards or outwards depends on the order of the corners, so
        // the check below compares the absolute change in volume.
        const Punto t = mas(m, por(0.5 / largo, Punto{d.y, -d.x}));
        estudio_.empezarArrastre(EstudioFacade::Arrastre::deMuro(0, m));
        estudio_.arrastrar(t);
        estudio_.soltarArrastre();
        const double vb = volumen();
        comprobar(QStringLiteral(": jalar un muro cambia el volumen"), std::abs(vb - va_) > 0.1,
                  QString::asprintf("%.1f → %.1f m³", va_, vb));

        // A single deshacer has to take back the whole gesture, from empezarArrastre to
        // soltarArrastre.
        estudio_.deshacer();
        comprobar(QStringLiteral(": deshacer lo regresa"), std::abs(volumen() - va_) < 0.01);

        estudio_.rehacer();
        // The outcome is read while the redone edit is still in place; the undo that follows puts
        // the original room back for the next checks.
        const bool rehecho = std::abs(volumen() - vb) < 0.01;
        estudio_.deshacer();
        comprobar(QStringLiteral(": rehacer lo vuelve a aplicar"), rehecho);
    }

    const std::vector<Punto> antes = sala().vertices;
    if (antes.size() < 3) {
        falta(QStringLiteral(": jalar una esquina la mueve"), QStringLiteral("el recinto tiene menos de tres esquinas"));
    } else {
        // Index 2 is the third corner, hence the guard for at least three. The move of (0.4, 0.3)
        // is 0.5 m long.
        estudio_.empezarArrastre(EstudioFacade::Arrastre::deVertice(2));
        estudio_.arrastrar(mas(antes[2], Punto{0.4, 0.3}));
        estudio_.soltarArrastre();
        // Compared before the undo, which would make the corners equal again.
        const bool movida = sala().vertices != antes;
        estudio_.deshacer();
        comprobar(QStringLiteral(": jalar una esquina la mueve"), movida);
    }

    if (!proyecto() || sala().vertices.empty()) {
        falta(QStringLiteral(": arrastrar el piso traslada todo sin deformar"), QStringLiteral("el recinto no tiene esquinas"));
        return;
    }
    // Read again after the undo above, so that the grab point is a corner of the current outline.
    const Punto f = sala().vertices.front();
    estudio_.empezarArrastre(EstudioFacade::Arrastre::deTodo(f));
    estudio_.arrastrar(mas(f, Punto{1, 1}));
    estudio_.soltarArrastre();
    const Recinto movido = sala();
    // A drag that empties the outline neither moves nor keeps the room.
    const bool traslada = !movido.vertices.empty() && !(movido.vertices.front() == f);
    // Measured on the copy, so undoing first does not disturb the comparison. The check needs both
    // halves: the volume within 0.01 m³ of the baseline and a first corner that has changed place.
    const double v = Acustica::volumen(movido);
    estudio_.deshacer();
    comprobar(QStringLiteral(": arrastrar el piso traslada todo sin deformar"), std::abs(v - va_) < 0.01 && traslada);
}

// Works by counting openings against the starting number na: one more after the first drop, still
// one more after a second drop at the same point, and na again after the deletion.
void FasesDeAcondicionamiento::aberturas()
{
    const QString una = QStringLiteral(": una ventana entra en el muro");
    const QString otra = QStringLiteral(": otra encima no se solapa");
    const QString supr = QStringLiteral(": Supr la quita");
    const std::vector<Acustica::Muro> muros = Acustica::muros(sala());
    if (muros.empty()) {
        for (const QString& nombre : {una, otra, supr})
            falta(nombre, QStringLiteral("el recinto no tiene muros"));
        return;
    }
    const Punto m = medio(muros.front().desde, muros.front().hasta);
    const size_t na = sala().aberturas.size();

    // A new 1.2 × 1.5 m glass window on a 0.9 m sill, its wall left to the drop.
    const Abertura ventana = EstudioFacade::aberturaDeFabrica();
    // The opening to place and the tool are both set before the drop, which supplies only the
    // point.
    estudio_.ponerAberturaNueva(ventana);
    estudio_.ponerHerramienta(Herramienta::abertura);
    estudio_.soltarAbertura(m);
    comprobar(una, sala().aberturas.size() == na + 1);

    estudio_.soltarAbertura(m);
    comprobar(otra, sala().aberturas.size() == na + 1);

    // Deletes only when an opening is selected, so no other kind of element can be removed by
    // mistake. With the window in place but not selected, the count stays at na + 1 and the check
    // fails.
    if (estudio_.seleccion().caso == EstudioFacade::Seleccion::Caso::abertura)
        estudio_.borrarLoElegido();
    comprobar(supr, sala().aberturas.size() == na);
}

void FasesDeAcondicionamiento::bocinas()
{
    // Asks the project again at each call, because the list of sounding loudspeakers is needed
    // after each change of system.
    const auto suenan = [this] {
        const Proyecto* p = proyecto();
        return p ? Bocinas::bocinasQueSuenan(*p) : std::vector<Bocina::Letra>{};
    };
    for (SistemaDeBocinas sistema :
         {SistemaDeBocinas::estereo, SistemaDeBocinas::dosUno, SistemaDeBocinas::cincoUno, SistemaDeBocinas::sieteUno}) {
        estudio_.cambiarSistema(sistema);
        const Recinto r = sala();
        comprobar(QStringLiteral(": sistema ") + textoDelSistema(sistema), r.sistema == sistema,
                  QString::number(r.bocinas.size()) + QStringLiteral(" puestas · suenan ") + rotulos(suenan()));
    }
    // The loop ends on 7.1, so stereo is chosen again before the loudspeakers are placed.
    estudio_.cambiarSistema(SistemaDeBocinas::estereo);
    // An existing listening point is respected. If none exists and no centre can be found either,
    // the room stays without one.
    if (!sala().escucha)
        if (const std::optional<Punto> c = centro(sala()))
            estudio_.ponerEscucha(*c);
    // The list is computed once, before the loop, so placing a loudspeaker does not disturb the
    // iteration. Letters already in the room are skipped and keep their place.
    for (Bocina::Letra letra : suenan())
        if (!tieneLetra(sala(), letra))
            estudio_.ponerEnSuLugar(letra);
    const Recinto r = sala();
    comprobar(QStringLiteral(": las bocinas del estéreo quedan puestas"), r.bocinas.size() > 1,
              rotulos(letrasDe(r)) + QStringLiteral(" · suenan ") + rotulos(suenan()));
}

void FasesDeAcondicionamiento::cotas()
{
    const QString dos = QStringLiteral(": una cota de dos clics");
    const QString quita = QStringLiteral(": la cota se quita");
    const std::vector<Punto> vertices = sala().vertices;
    if (!proyecto() || vertices.size() < 2) {
        falta(dos, QStringLiteral("el recinto tiene menos de dos esquinas"));
        falta(quita, QStringLiteral("el recinto tiene menos de dos esquinas"));
        return;
    }
    const size_t ca = sala().cotas.size();
    estudio_.ponerHerramienta(Herramienta::cota);
    // The two clicks fall on the first two corners, and terminarCota then closes the line; the
    // count is taken only after that.
    estudio_.clicDeCota(vertices[0], 0.2, false);
    estudio_.clicDeCota(vertices[1], 0.2, false);
    estudio_.terminarCota();
    const size_t hechas = sala().cotas.size();
    comprobar(dos, hechas == ca + 1);

    // Only the line just drawn may be taken away: removing an older one proves nothing.
    if (hechas == ca + 1) {
        // The count just checked guarantees that the list is not empty, so back() is valid here.
        estudio_.quitarCota(sala().cotas.back().id);
        comprobar(quita, sala().cotas.size() == ca);
    } else {
        falta(quita, QStringLiteral("no hay cota nueva que quitar"));
    }
    // Gives the selection tool back to the phases that follow. The early return above needs no
    // such step, since the tool has not been changed by then.
    estudio_.ponerHerramienta(Herramienta::elegir);
}

// Passes through the three levels, expecting 1, 3 and 6 positions. Broken rules are counted for
// the detail text only; they do not make a check fail.
void FasesDeAcondicionamiento::plan()
{
    estudio_.planearLaMedicion();
    struct Nivel {
        NivelISO nivel;
        const char* nombre;
        size_t esperadas;
    };
    for (const Nivel& n : {Nivel{NivelISO::control, "Control", 1}, Nivel{NivelISO::ingenieria, "Ingeniería", 3},
                           Nivel{NivelISO::precision, "Precisión", 6}}) {
        estudio_.cambiarNivel(n.nivel);
        const std::vector<Posicion> posiciones = proyecto() ? proyecto()->plan.posiciones : std::vector<Posicion>{};
        const auto rompen = std::count_if(posiciones.begin(), posiciones.end(),
                                          [this](const Posicion& x) { return !estudio_.faltas(x.numero).empty(); });
        comprobar(QStringLiteral(": nivel ") + QString::fromUtf8(n.nombre) + QStringLiteral(" propone ")
                      + QString::number(n.esperadas),
                  posiciones.size() == n.esperadas,
                  QStringLiteral("%1 posiciones · %2 rompen una regla").arg(posiciones.size()).arg(rompen));
    }
    // The loop leaves the precision level set, so engineering is chosen again before accepting;
    // the accepted plan is then the one expected to have three positions.
    estudio_.cambiarNivel(NivelISO::ingenieria);
    estudio_.aceptarPlan();
    estudio_.ponerMostrandoGuia(false);
    comprobar(QStringLiteral(": plan aceptado"), proyecto() && proyecto()->plan.aceptado);
}

// Tries to start things while something else is under way and checks that nothing gives way. The
// last part raises an error on purpose and removes its traces.
void FasesDeAcondicionamiento::guardas()
{
    // Only the screen is set, with no noise task behind it. The start below must be refused
    // because of the screen alone, leaving it as it was.
    const PantallaDeToma escuchando = PantallaDeToma::ruido(0.3);
    estudio_.ponerPantallaDeToma(escuchando);
    estudio_.empezarRuido(RuidoDeFondo::Condicion::conClima);
    comprobar(QStringLiteral(": no se abre otra escucha encima"),
              !estudio_.tareaDeRuido() && estudio_.pantallaDeToma() == std::optional<PantallaDeToma>(escuchando));

    // No task is running at this point, so stopping has to clear the screen even when there is
    // nothing to stop.
    estudio_.pararRuido();
    comprobar(QStringLiteral(": «Parar» limpia la escucha"), !estudio_.pantallaDeToma());

    // A take under way that never ends by itself: its turn is held until it is cancelled.
    estudio_.ponerTurnos(std::make_unique<TurnoDetenido>());
    estudio_.empezarToma(1);
    // Identifier and screen are kept as the reference for the three attempts below. The check also
    // requires that there is an identifier, since two empty ones would compare equal if the first
    // take had never started.
    const std::optional<QUuid> enCurso = estudio_.tomaEnCurso();
    const std::optional<PantallaDeToma> pantalla = estudio_.pantallaDeToma();
    estudio_.empezarToma(1);
    estudio_.repetir(2);
    estudio_.empezarRuido(RuidoDeFondo::Condicion::conClima);
    // Nothing else starts: the same take goes on, on the same screen, and no noise is heard.
    comprobar(QStringLiteral(": una toma a la vez"), enCurso && estudio_.tomaEnCurso() == enCurso
                                                         && estudio_.pantallaDeToma() == pantalla
                                                         && !estudio_.tareaDeRuido());
    // The held turn never finishes by itself, so without this the take would still be under way in
    // the next phases.
    estudio_.cancelarToma();

    const QString prueba = QStringLiteral("Prueba de error");
    // Counted before the error is raised: from 0 notices the check expects 1, while from 3 it
    // expects min(4, 3) = 3, with the new one last.
    const size_t n = estudio_.avisos().size();
    estudio_.ponerUltimoError(prueba);
    const std::vector<Aviso>& avisos = estudio_.avisos();
    // At most three notices are shown: a fourth pushes the oldest out.
    comprobar(QStringLiteral(": un error sale como aviso"),
              avisos.size() == std::min<size_t>(n + 1, 3) && !avisos.empty() && avisos.back().titulo == prueba);
    // The identifiers are collected first, because closing notices while walking their list could
    // invalidate the loop.
    std::vector<QUuid> quitar;
    for (const Aviso& aviso : estudio_.avisos())
        if (aviso.titulo == prueba)
            quitar.push_back(aviso.id);
    for (const QUuid& id : quitar)
        estudio_.cerrarAviso(id);
    // Closing the notices is not relied on to clear the stored error, so it is reset separately.
    estudio_.ponerUltimoError(std::nullopt);
}

// Takes one template through the whole job. It stops early if the project cannot be created,
// opened or given an active state, because every phase edits the project left by the one before.
void acondicionamiento(Corrida& corrida, const Plantilla& plantilla)
{
    const QString p = QStringLiteral("Acondicionamiento · ") + plantilla.nombre;
    corrida.imprimir(QStringLiteral("\n") + p);
    // A template without a use of its own is created as otro.
    const std::optional<QString> paquete = nacer(corrida, plantilla.nombre, Trabajo::acondicionamiento,
                                                 plantilla.uso.value_or(UsoDelCuarto::otro), plantilla);
    if (!paquete)
        return;

    EstudioFacade estudio;
    if (!abrirEnElEstudio(corrida, estudio, *paquete, p))
        return;
    corrida.comprobar(p + QStringLiteral(": abre en el estudio"), estudio.activo() != nullptr);

    // For a template drawn by hand the outline is traced here: a 5 × 4 m rectangle whose fifth
    // click repeats the first corner to close it.
    if (plantilla.forma == FormaDelRecinto::aMano) {
        estudio.ponerTrazo(std::vector<Punto>{});
        estudio.ponerHerramienta(Herramienta::muro);
        for (const Punto& esquina : {Punto{0, 0}, Punto{5, 0}, Punto{5, 4}, Punto{0, 4}, Punto{0, 0}})
            estudio.clicDeTrazo(esquina, false);
        // If the closing click has already ended the trace, there is nothing left to finish.
        if (estudio.trazo())
            estudio.terminarTrazo();
    }
    if (!estudio.activo())
        return;

    // One object carries all the phases, so values kept in its members, such as the baseline
    // volume, last from one call to the next. The order matters: the plan, for instance, is
    // accepted before guardas starts a take.
    FasesDeAcondicionamiento fases(corrida, estudio, p);
    fases.recinto();
    fases.aberturas();
    fases.bocinas();
    fases.cotas();
    fases.plan();
    fases.guardas();
    fases.barrido();
    fases.diseno();
    fases.propuestas();
    fases.cotizacion();
    fases.verificacion();
    fases.pasos();
    fases.lugares();

    // The panels are visited while the finished job is still open; reopening the same package
    // comes last.
    paneles(corrida, estudio, p);
    reabrir(corrida, estudio, *paquete, p);
}

} // namespace Recorridos
