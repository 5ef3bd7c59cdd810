// The second half of a room-conditioning job: a simulated sweep and its analysis,
// treatment pieces and their drag, proposals, quotation and report, the installation
// and its verification, the steps and the history of places.

#include "Herramientas/Recorridos/Ayudas.h"
#include "Herramientas/Recorridos/AcondicionamientoFases.h"
#include "Herramientas/EsperarSimulacion.h"

#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Comun/Formato.h"
#include "Negocio/Resultados/MezclaDeClaridad.h"
#include "Nucleo/Simulador/Simulador.h"
#include "Pantallas/Informe/DelEstudio.h"
#include "Pantallas/Informe/Informe.h"

#include <QDateTime>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <exception>

namespace Recorridos {

namespace {

// Interpolates along the straight line from a to b: f = 0 gives a and f = 1 gives b. Nothing
// clamps f, so a caller must keep it within 0 to 1 to stay on the wall. From (0, 0) to (4, 0), f =
// 0.3 lands on (1.2, 0).
Punto sobre(const Punto& a, const Punto& b, double f)
{
    return {a.x + f * (b.x - a.x), a.y + f * (b.y - a.y)};
}

// One true flag is enough for the take to count; a take with no flags counts as not valid.
bool algunaValida(const Toma& toma)
{
    return std::find(toma.valida.begin(), toma.valida.end(), true) != toma.valida.end();
}

// Hands back a copy, so the result stays usable after the study replaces its version. No version
// and no such id both give nullopt.
std::optional<Pieza> piezaCon(const std::optional<Version>& version, const QUuid& id)
{
    if (!version)
        return std::nullopt;
    for (const Pieza& pieza : version->piezas)
        if (pieza.id == id)
            return pieza;
    return std::nullopt;
}

} // namespace

// Adds a simulated sweep to the open project, closes it, and checks the chain that depends on it:
// measured T, findings, C80, STI, and the mixer of each analysis tab. The later phases work on the
// project this one leaves behind.
void FasesDeAcondicionamiento::barrido()
{
    // With no project open there is no sweep; an empty one then keeps the reads of s below valid.
    const Barrido s = medirSimulado(estudio_).value_or(Barrido{});
    estudio_.cerrarBarrido();

    // Goes only into the detail text; the number of valid takes does not decide the check.
    const auto validas = std::count_if(s.tomas.begin(), s.tomas.end(), algunaValida);
    // The order of the tests matters: back() may only be reached once the project exists and has
    // at least one sweep.
    const bool vigente = proyecto() && !proyecto()->barridos.empty() && proyecto()->barridos.back().vigente;
    comprobar(QStringLiteral(": el barrido queda vigente"), vigente,
              QStringLiteral("%1 tomas · %2 válidas").arg(s.tomas.size()).arg(validas));

    const std::optional<double> t = estudio_.tMedido();
    comprobar(QStringLiteral(": el T medido existe"), t.has_value(), t ? QString::asprintf("%.2f s", *t) : QString());

    estudio_.abrirMedicion(s.id);
    estudio_.sacarHallazgos();
    // Counted in the project after the call, so the check sees the findings that were really
    // stored there.
    const size_t hallazgos = proyecto() ? proyecto()->hallazgos.size() : 0;
    comprobar(QStringLiteral(": salen hallazgos"), hallazgos > 0, QString::number(hallazgos));

    const std::vector<Claridad::PorBanda> claridad = estudio_.claridadDelBarrido();
    QStringList c80;
    for (const Claridad::PorBanda& banda : claridad)
        c80 << (banda.c80 ? QString::asprintf("%+.1f", *banda.c80) : QStringLiteral("—"));
    // A band without a C80 is shown as a dash but not counted. The check needs more than 5 values,
    // so six bands with a figure pass and five fail.
    const auto conC80 = std::count_if(claridad.begin(), claridad.end(), [](const auto& b) { return b.c80.has_value(); });
    comprobar(QStringLiteral(": C80 por banda"), conC80 > 5, c80.join(QLatin1Char(' ')));

    const std::vector<EstudioFacade::StiDePosicion> sti = estudio_.stiPorPosicion();
    const size_t posiciones = proyecto() ? proyecto()->plan.posiciones.size() : 0;
    QStringList textos;
    bool enRango = true;
    for (const auto& x : sti) {
        textos << QString::asprintf("%.2f", x.sti);
        // Both ends of the range are allowed. A NaN fails the comparisons too, so it also turns
        // the flag off.
        enRango = enRango && x.sti >= 0 && x.sti <= 1;
    }
    // An empty plan has no STI to show: that is a missing result, not a pass.
    comprobar(QStringLiteral(": STI por posición"), posiciones > 0 && sti.size() == posiciones && enRango,
              posiciones == 0 ? QStringLiteral("el plan no tiene posiciones") : textos.join(QLatin1Char(' ')));

    using Pestana = EstudioFacade::PestanaDeAnalisis;
    // Read once before the loop, as the expected content of every tab that has no mixer of its
    // own.
    const auto medido = estudio_.medido();
    for (Pestana pestana : {Pestana::decaimiento, Pestana::claridad, Pestana::sti, Pestana::cascada, Pestana::respuesta,
                            Pestana::modos, Pestana::reflexiones, Pestana::comparar}) {
        estudio_.ponerPestanaDeAnalisis(pestana);
        const EstudioFacade::Mezcla m = estudio_.mezcla();
        // What the tab's mixer must carry: the chosen clarity figure per band, or each
        // position's STI, on their own tabs; the measured T20 per octave on the others.
        std::optional<Resultados::ContenidoDeMezcla> propia;
        if (pestana == Pestana::claridad && proyecto()) {
            // The figure and its range are asked of the study, so the expectation follows
            // whichever clarity figure is selected there.
            const Claridad::Parametro figura = estudio_.parametroEnClaridad();
            propia = Resultados::mezclaDeClaridad(figura, estudio_.rangoDeClaridad(figura), estudio_.claridadDelBarrido(),
                                                  proyecto()->plan.nivel);
        } else if (pestana == Pestana::sti && proyecto()) {
            propia = Resultados::mezclaDeSti(estudio_.stiPorPosicion(), proyecto()->uso);
        }
        // Stays empty when there is neither a mixer of the tab's own nor a measurement. The check
        // then fails, since it also asks for at least one band with a value.
        std::vector<std::optional<double>> esperados;
        QString titulo = QStringLiteral("Bandas");
        if (propia) {
            for (const auto& canal : propia->canales)
                esperados.push_back(canal.valor);
            titulo = propia->titulo;
        } else if (medido) {
            esperados = medido->tiempo;  // T20, else T30, as the strip reads it
        }
        // Compared with the expected list as a whole and without tolerance: same length, same gaps
        // in the same bands, and the very same numbers. A mixer that rounded its values would
        // fail.
        std::vector<std::optional<double>> valores;
        for (const EstudioFacade::Mezcla::Banda& b : m.bandas)
            valores.push_back(b.valor);
        const auto conValor = std::count_if(valores.begin(), valores.end(), [](const auto& v) { return v.has_value(); });
        comprobar(QStringLiteral(": pestaña ") + EstudioFacade::valor(pestana) + QStringLiteral(" arma su mezcladora"),
                  conValor > 0 && valores == esperados && m.titulo == titulo && m.rotulos.size() == m.bandas.size(),
                  m.titulo + QStringLiteral(" · ") + m.resumen
                      + QStringLiteral(" · %1 de %2 con valor").arg(conValor).arg(valores.size()));
    }
}

// Takes a prediction, hangs pieces on the walls, takes a second prediction to see whether
// reverberation fell, and then drags one panel along its wall.
void FasesDeAcondicionamiento::diseno()
{
    // The loop in barrido ends on the comparar tab, so the tab is set again before leaving for the
    // design view.
    estudio_.ponerPestanaDeAnalisis(EstudioFacade::PestanaDeAnalisis::decaimiento);
    estudio_.ponerVista(Vista::diseno);
    estudio_.asegurarVersion();
    // The baseline must be read before the pieces are dropped, or there would be nothing to
    // compare against.
    const std::vector<double> pred0 = estudio_.prediccion();

    const std::vector<Acustica::Muro> muros = Acustica::muros(sala());
    // One drop on each of the first three walls, 30 % of the way along; a room with fewer walls
    // uses those it has.
    for (size_t i = 0; i < std::min<size_t>(3, muros.size()); ++i)
        estudio_.soltarPieza(sobre(muros[i].desde, muros[i].hasta, 0.3));

    const std::optional<Version> version = estudio_.versionActiva();
    const size_t n = version ? version->piezas.size() : 0;
    comprobar(QStringLiteral(": se sueltan piezas"), n > 0,
              QString::number(n) + QStringLiteral(" piezas · ") + Formato::pesos(estudio_.costo(version)));

    const std::vector<double> pred1 = estudio_.prediccion();
    bool baja = false;
    // A single band that falls by more than 0.005 s is enough. From 0.50 to 0.49 counts, from 0.50
    // to 0.497 does not. Only bands present in both predictions are compared.
    for (size_t i = 0; i < std::min(pred0.size(), pred1.size()); ++i)
        baja = baja || pred1[i] < pred0[i] - 0.005;
    // The detail reads index 4 as 1 kHz, so both predictions need at least five bands before it is
    // touched.
    if (pred0.size() < 5 || pred1.size() < 5)
        falta(QStringLiteral(": las piezas bajan la reverberación"), QStringLiteral("la predicción no llega a 1 kHz"));
    else
        comprobar(QStringLiteral(": las piezas bajan la reverberación"), baja,
                  QString::asprintf("1 kHz %.2f → %.2f s", pred0[4], pred1[4]));

    const QString arrastre = QStringLiteral(": arrastrar una pieza la desliza por su muro");
    // Holds a copy of the first panel found, so its position before the drag is still there to
    // compare with afterwards.
    std::optional<Pieza> p;
    if (version)
        for (const Pieza& pieza : version->piezas)
            if (pieza.tipo == Pieza::Tipo::panel) {
                p = pieza;
                break;
            }
    // The wall is found by the id of its face, which is what the piece stores. Without a panel the
    // search is skipped and the result is the end iterator.
    const auto muro = p ? std::find_if(muros.begin(), muros.end(), [&](const Acustica::Muro& w) { return w.cara.id == p->cara; })
                        : muros.end();
    if (!p) {
        falta(arrastre, QStringLiteral("no hay panel que arrastrar"));
    } else if (muro == muros.end()) {
        falta(arrastre, QStringLiteral("el panel no está en un muro"));
    } else {
        const double largo = Acustica::largoDe(*muro);
        // Aims one metre beyond the piece's position plus half its width, as a fraction of the
        // wall. With position 1.2, width 0.6 and a 4 m wall, that is 2.5 / 4 = 0.625. The 0.8 cap
        // keeps the target short of the far corner, and the 0.1 floor avoids dividing by zero.
        const double f = std::min((p->posicion + p->ancho / 2 + 1) / std::max(largo, 0.1), 0.8);
        // The same sequence as a drag by hand: the piece is marked as dragged, moved, and then
        // released.
        estudio_.ponerPiezaArrastrada(p->id);
        estudio_.moverPieza(p->id, sobre(muro->desde, muro->hasta, f));
        estudio_.soltarPiezaArrastrada();
        // Read again from the active version, because the copy taken earlier still holds the old
        // position.
        const std::optional<Pieza> q = piezaCon(estudio_.versionActiva(), p->id);
        // The piece must shift more than 0.2 m, in either direction, and stay on the same face. A
        // detail ending in -1.00 means the piece was no longer found.
        comprobar(arrastre, q && std::abs(q->posicion - p->posicion) > 0.2 && q->cara == p->cara,
                  QString::asprintf("%.2f → %.2f m", p->posicion, q ? q->posicion : -1.0));
    }
    (void)estudio_.freno();
}

// Every count is relative to nv, the number of proposals on entry. It goes to nv + 1 with the
// named one, nv + 2 with the empty one, back to nv + 1, up to the limit of 8, and finally down to
// nv + 1 again.
void FasesDeAcondicionamiento::propuestas()
{
    // A function rather than a stored number, since each call below may change the list.
    const auto cuantas = [this] { return proyecto() ? proyecto()->versiones.size() : size_t(0); };
    const auto nombreActivo = [this] {
        const std::optional<Version> v = estudio_.versionActiva();
        return v ? v->nombre : QString();
    };
    const size_t nv = cuantas();

    estudio_.otraVersion(QStringLiteral("con difusión"), true);
    comprobar(QStringLiteral(": otra propuesta, con su nombre"),
              cuantas() == nv + 1 && nombreActivo().endsWith(QStringLiteral("con difusión")), nombreActivo());

    // A new proposal, not the one before left empty.
    estudio_.otraVersion(QString(), false);
    const std::optional<Version> vacia = estudio_.versionActiva();
    comprobar(QStringLiteral(": una propuesta vacía"), cuantas() == nv + 2 && vacia && vacia->piezas.empty(),
              nombreActivo());

    if (vacia)
        estudio_.borrarVersion(vacia->id);
    comprobar(QStringLiteral(": se borra una propuesta"), cuantas() == nv + 1);

    // Twelve attempts would overshoot 8 from any starting count, so the total that remains shows
    // the limit and not the number of tries.
    for (int i = 0; i < 12; ++i)
        estudio_.otraVersion(QString(), true);
    comprobar(QStringLiteral(": no pasa de 8 propuestas"), cuantas() == 8);

    // Removes from the end of the list until nv + 1 proposals remain.
    while (cuantas() > nv + 1) {
        const size_t antes = cuantas();
        estudio_.borrarVersion(proyecto()->versiones.back().id);
        // A deletion that leaves the count unchanged would otherwise make this loop endless.
        if (cuantas() == antes)
            break;
    }
}

// Quotes a proposal, renders the report, marks the quotation as sent, and checks that its folio is
// new within the run.
void FasesDeAcondicionamiento::cotizacion()
{
    if (const Proyecto* p = proyecto()) {
        // The first proposal that has pieces is the one quoted; empty ones are passed over. If
        // none has pieces, nothing is quoted here.
        const auto conPiezas =
            std::find_if(p->versiones.begin(), p->versiones.end(), [](const Version& v) { return !v.piezas.empty(); });
        if (conPiezas != p->versiones.end())
            estudio_.cotizar(conPiezas->id);
    }
    comprobar(QStringLiteral(": la cotización nace"), proyecto() && proyecto()->versionCotizada.has_value());

    const QString informe = QStringLiteral(": el informe PDF sale");
    // A rendering failure is recorded as a failed check instead of leaving the function, so the
    // folio is still tested and the later phases still run.
    try {
        const QByteArray pdf = Informe::pdf(estudio_, *proyecto());
        // More than 5000 bytes are required. The size shown is whole kilobytes rounded down, so
        // 5200 bytes read as 5 KB.
        comprobar(informe, pdf.size() > 5000,
                  QStringLiteral("%1 KB · %2 páginas").arg(pdf.size() / 1024).arg(estudio_.paginasDelInforme().size()));
    } catch (const Informe::ErrorDeRenderizado& e) {
        falta(informe, e.motivo);
    } catch (const std::exception& e) {
        falta(informe, QString::fromLocal8Bit(e.what()));
    }

    estudio_.marcarEnviada();
    const QString folio = QStringLiteral(": el folio no se repite");
    if (!proyecto() || !proyecto()->cotizacion) {
        falta(folio, QStringLiteral("no quedó cotización enviada"));
        return;
    }
    const QString nuevo = proyecto()->cotizacion->folio;
    // The list of folios belongs to the run, so repeats are caught between its projects as well.
    // The test has to come before the append, or the folio would find itself.
    comprobar(folio, !nuevo.isEmpty() && !corrida_.folios().contains(nuevo), nuevo);
    corrida_.folios().append(nuevo);
}

void FasesDeAcondicionamiento::verificacion()
{
    estudio_.marcarInstalado();
    estudio_.simularVerificacion();
    // The result is looked for only after this wait returns; checking straight after the start
    // could find no verification yet.
    Herramientas::esperarSimulacion();
    comprobar(QStringLiteral(": la verificación queda"), estudio_.verificacionActual().has_value());
}

void FasesDeAcondicionamiento::pasos()
{
    const std::vector<EstudioFacade::PasoConEstado> pasos = estudio_.pasos();
    QStringList partes;
    size_t listos = 0;
    for (const auto& x : pasos) {
        partes << x.paso.nombre + QStringLiteral(": ") + x.estado.texto;
        // A step that ended with a warning counts as reached, just like one that is done.
        if (x.estado.caso == EstadoDePaso::Caso::hecho || x.estado.caso == EstadoDePaso::Caso::aviso)
            ++listos;
    }
    // One step may still be pending: with seven steps, six ready pass and five fail.
    comprobar(QStringLiteral(": los pasos llegan al final"), listos + 1 >= pasos.size(), partes.join(QStringLiteral(" | ")));
}

// Visits four places in a row (recinto, analisis, diseno, salidas) and then walks the history back
// and forth. Every move goes through mover, which reports the place left; without that report the
// history would have nothing to return to.
void FasesDeAcondicionamiento::lugares()
{
    using Pestana = EstudioFacade::PestanaDeAnalisis;
    mover([this] { estudio_.ponerVista(Vista::recinto); });
    // The view and its tab change inside one move, so together they make a single place in the
    // history.
    mover([this] {
        estudio_.ponerVista(Vista::analisis);
        estudio_.ponerPestanaDeAnalisis(Pestana::claridad);
    });
    mover([this] { estudio_.ponerVista(Vista::diseno); });
    mover([this] { estudio_.ponerVista(Vista::salidas); });

    // Two steps back from salidas pass diseno and end on analisis, where the clarity tab must be
    // restored as well.
    mover([this] { estudio_.irAtras(); });
    mover([this] { estudio_.irAtras(); });
    comprobar(QStringLiteral(": atrás regresa dos lugares"),
              estudio_.vista() == Vista::analisis && estudio_.pestanaDeAnalisis() == Pestana::claridad,
              estudio_.descripcion(estudio_.lugarActual()));

    // Going back is reported through mover too. If that report were stored as an ordinary move,
    // this third step would not reach recinto with three places ahead.
    mover([this] { estudio_.irAtras(); });
    comprobar(QStringLiteral(": y otro más, sin rebotar"),
              estudio_.vista() == Vista::recinto && estudio_.lugaresAdelante().size() == 3,
              QStringLiteral("%1 atrás · %2 adelante").arg(estudio_.lugaresAtras().size()).arg(estudio_.lugaresAdelante().size()));

    // Two steps forward from recinto reach diseno, with salidas still ahead.
    mover([this] { estudio_.irAdelante(); });
    mover([this] { estudio_.irAdelante(); });
    comprobar(QStringLiteral(": adelante vuelve"), estudio_.vista() == Vista::diseno && !estudio_.lugaresAdelante().empty());

    // Made while salidas is still ahead, so the check that follows really tests that the forward
    // list gets emptied.
    mover([this] { estudio_.ponerVista(Vista::medicion); });
    comprobar(QStringLiteral(": un lugar nuevo borra el adelante"), estudio_.lugaresAdelante().empty());
}

} // namespace Recorridos
