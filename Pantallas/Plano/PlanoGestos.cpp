// Presses, drags and clicks on the plan, turned into the study model's verbs.

#include "Pantallas/Plano/Plano.h"

#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Comun/Idioma.h"
#include "Pantallas/Comun/Pedidos.h"
#include "SistemaDeDiseno/CursorDeLupa.h"

#include <QApplication>
#include <QMouseEvent>

#include <cmath>

namespace {

using Arrastre = EstudioFacade::Arrastre;
using Seleccion = EstudioFacade::Seleccion;

double distancia(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

} // namespace

// The left button opens a gesture that cambio and fin carry on, the middle button pans with any
// tool through its own state, and the right button works only with the zoom tool. Ignored events
// go on to the parent widget.
void Plano::mousePressEvent(QMouseEvent* evento)
{
    const QPointF p = evento->position();
    switch (evento->button()) {
    case Qt::LeftButton:
        // A second left press during an open gesture is accepted but changes nothing, so the start
        // point and target of the first press stand until fin clears them.
        if (!inicioDelGesto)
            empezarGesto(p, evento->modifiers());
        evento->accept();
        return;
    case Qt::MiddleButton:
        // The pointer position and the plan's offset at the press are kept together. Each move
        // adds the whole distance since then to that first offset, so rounding never builds up
        // from event to event.
        paneo = std::pair{evento->globalPosition(), modelo.desplazamientoDelPlano()};
        setCursor(Qt::ClosedHandCursor);
        evento->accept();
        return;
    case Qt::RightButton:
        if (modelo.herramienta() != Herramienta::zoom)
            return evento->ignore();
        derechoApretado = true;
        setCursor(CursorDeLupa::alejar());
        // The factor is the inverse of the 1.5 used by a zoom click in clic: 1.5 × 2/3 = 1, so one
        // undoes the scale of the other.
        modelo.acercar(2.0 / 3.0, p, size());
        evento->accept();
        return;
    default:
        evento->ignore();
    }
}

void Plano::mouseDoubleClickEvent(QMouseEvent* evento)
{
    // The second press of a double click is a press like any other; the click action
    // recognises the double click on a wall by itself.
    mousePressEvent(evento);
}

void Plano::mouseMoveEvent(QMouseEvent* evento)
{
    const QPointF p = evento->position();
    if (paneo) {
        const QPointF d = evento->globalPosition() - paneo->first;
        modelo.ponerDesplazamientoDelPlano(paneo->second + QSizeF(d.x(), d.y()));
    }
    // The middle-button pan is applied first, and the model's cursor is then refreshed on each
    // move, whether a gesture is open or not.
    moverCursorDelModelo(transformacion().enPlano(p));
    // An open gesture advances only while the left button is really held; otherwise the move
    // counts as hovering.
    if (inicioDelGesto && evento->buttons().testFlag(Qt::LeftButton))
        cambio(p);
    else
        alPasar(p);
}

void Plano::mouseReleaseEvent(QMouseEvent* evento)
{
    switch (evento->button()) {
    case Qt::LeftButton:
        if (inicioDelGesto)
            fin(evento->position());
        return;
    case Qt::MiddleButton:
        if (paneo) {
            paneo.reset();
            setCursor(Qt::ArrowCursor);
        }
        return;
    case Qt::RightButton:
        if (modelo.herramienta() == Herramienta::zoom) {
            derechoApretado = false;
            ponerCursor();
            return;
        }
        return evento->ignore();
    default:
        return evento->ignore();
    }
}

// Sets up all the state of a left-button gesture. The order matters: empezar reads modificadores
// and may fill pendiente, so the first is stored and the second cleared before it runs. The
// modifiers are those of the press, and clic uses them at release even if the keys have been let
// go.
void Plano::empezarGesto(QPointF p, Qt::KeyboardModifiers teclas)
{
    if (modelo.variantesAbiertas())
        modelo.ponerVariantesAbiertas(std::nullopt);
    modificadores = teclas;
    inicioDelGesto = p;
    pendiente.reset();
    arrastrando = false;
    const Transformacion t = transformacion(modelo, size());
    congelada = t;
    const Herramienta h = modelo.herramienta();
    // The hand and zoom tools take the press as a pan wherever it lands; with the other tools,
    // what lies under the pointer decides.
    objetivo = h == Herramienta::mano || h == Herramienta::zoom ? Objetivo::paneo : empezar(p, t);
    desplazamientoAlEmpezar = modelo.desplazamientoDelPlano();
    // A pan changes the offset itself, so the transformation kept from the press must not outlive
    // that choice.
    if (objetivo == Objetivo::paneo)
        congelada.reset();
    if (objetivo == Objetivo::arrastre && !(encima_ && encima_->caso == Encima::Caso::muro))
        setCursor(Qt::ClosedHandCursor);
}

// Decides what a press takes hold of; the first match wins, so the order of the tests is the
// priority. A drag is remembered in one of two ways: in pendiente, for cambio to begin later, or
// directly in the model for positions and pieces, in which case pendiente stays empty.
Plano::Objetivo Plano::empezar(QPointF p, const Transformacion& t)
{
    const Vista v = modelo.vista();
    const Herramienta h = modelo.herramienta();
    const Proyecto* proyecto = modelo.proyecto();
    const Recinto* r = Blanco::recinto(modelo);
    const bool mando = modificadores.testFlag(Qt::ControlModifier) || modificadores.testFlag(Qt::AltModifier);
    // Only records the drag; the model hears of it in cambio, once the pointer has travelled.
    // Without a project there is nothing to move and the press stays a click.
    auto arrastrar = [&](const Arrastre& a) {
        if (!proyecto)
            return Objetivo::clic;
        pendiente = a;
        return Objetivo::arrastre;
    };

    if (const auto ancla = Blanco::puntoDeCotaAgarrable(modelo, p, t)) {
        // With Ctrl or Alt the press must stay a click, because removing the point is done by the
        // click actions.
        if (mando)
            return Objetivo::clic;
        // 14 is a distance on screen, divided by the scale to give plan units: at 70 pixels per
        // unit it is 0.2, at 140 it is 0.1. The reach feels the same at any zoom.
        return arrastrar(Arrastre::dePuntoDeCota(ancla->first, ancla->second, 14 / t.escala));
    }
    if (h == Herramienta::cota)
        return Objetivo::clic;
    if (v == Vista::medicion && (h == Herramienta::elegir || h == Herramienta::posicion) && proyecto)
        if (const auto n = Blanco::posicionBajo(*proyecto, p, t)) {
            if (modelo.posicionArrastrada() != *n)
                modelo.ponerPosicionArrastrada(*n);
            return Objetivo::arrastre;
        }
    if (v == Vista::diseno && h == Herramienta::elegir) {
        // The ends are tested before the body, so a press that matches both stretches the piece
        // instead of moving it.
        if (const auto punta = Blanco::puntaDePiezaBajo(modelo, p, t)) {
            modelo.ponerPiezaEstirada(EstudioFacade::PiezaEstirada{punta->first, punta->second});
            return Objetivo::arrastre;
        }
        if (const auto pieza = Blanco::piezaBajo(modelo, t.enPlano(p), t)) {
            modelo.ponerPiezaArrastrada(pieza->id);
            return Objetivo::arrastre;
        }
    }
    // The result is an optional inside an optional: the outer one says that something was hit, and
    // an empty inner one means the listening point.
    if (const auto bocina = Blanco::bocinaBajo(modelo, p, t))
        return arrastrar(*bocina ? Arrastre::deBocina(**bocina) : Arrastre::deEscucha());
    // Below this, only the room's outline can be dragged: it needs the room view, at least three
    // vertices, no trace in progress and one of these three tools.
    if (v != Vista::recinto || !r || r->vertices.size() <= 2 || modelo.trazo()
        || !(h == Herramienta::elegir || h == Herramienta::muro || h == Herramienta::puntos))
        return Objetivo::clic;
    if (h == Herramienta::elegir)
        if (const auto extremo = Blanco::extremoBajo(modelo, p, *r, t))
            return arrastrar(Arrastre::deExtremo(extremo->first, extremo->second));
    // Corners come before walls, since a corner also lies on the walls that meet there and would
    // otherwise be hard to take.
    if (const auto i = Blanco::verticeBajo(p, *r, t))
        return arrastrar(Arrastre::deVertice(*i));
    const auto abertura = Blanco::aberturaBajo(p, *r, t);
    // A dimension is left to the click, which selects it, unless an opening is under the same
    // point; clicDeSeleccion gives openings the same precedence.
    if (h == Herramienta::elegir && !abertura && Blanco::cotaBajo(modelo, p, *r, t))
        return Objetivo::clic;
    // With this tool an existing vertex can be dragged, but a press elsewhere has to reach clic,
    // which inserts a point in the wall.
    if (h == Herramienta::puntos)
        return Objetivo::clic;
    if (abertura)
        for (const auto& a : r->aberturas)
            if (a.id == *abertura)
                return arrastrar(Arrastre::deAbertura(a.id, a.aLaEsquina));
    if (const auto i = Blanco::muroBajo(p, *r, t))
        return arrastrar(Arrastre::deMuro(*i, t.enPlano(p)));
    if (h == Herramienta::elegir && Acustica::adentro(t.enPlano(p), r->vertices))
        return arrastrar(Arrastre::deTodo(t.enPlano(p)));
    return Objetivo::clic;
}

// Runs only between empezarGesto and fin, so inicioDelGesto and objetivo are both set. Travel is
// measured from the press, not from the previous move.
void Plano::cambio(QPointF p)
{
    const QPointF traslacion = p - *inicioDelGesto;
    const double recorrido = std::hypot(traslacion.x(), traslacion.y());
    switch (*objetivo) {
    case Objetivo::paneo:
        // The zoom tool shares its press between a click and a pan, so it waits for the threshold;
        // the hand tool pans from the first pixel.
        if (modelo.herramienta() == Herramienta::zoom && recorrido < umbralDeArrastre)
            return;
        setCursor(Qt::ClosedHandCursor);
        modelo.ponerDesplazamientoDelPlano(desplazamientoAlEmpezar + QSizeF(traslacion.x(), traslacion.y()));
        return;
    case Objetivo::arrastre: {
        // Nothing moves until the pointer has really travelled: a press alone is a click.
        if (!arrastrando) {
            // The threshold is checked only until it is first passed. After that the drag follows
            // the pointer even back to its starting point.
            if (recorrido <= umbralDeArrastre)
                return;
            arrastrando = true;
            if (pendiente)
                modelo.empezarArrastre(*pendiente);
        }
        const Punto q = transformacion().enPlano(p);
        // What moves is read from the model, where empezar left it; a pending drag is the last
        // case because those other drags never fill pendiente.
        if (modelo.piezaEstirada())
            modelo.estirarPieza(q);
        else if (const auto& pieza = modelo.piezaArrastrada())
            modelo.moverPieza(*pieza, q);
        else if (const auto& numero = modelo.posicionArrastrada())
            modelo.moverPosicion(*numero, q);
        else if (pendiente)
            modelo.arrastrar(q);
        return;
    }
    case Objetivo::clic:
        return;
    }
}

// Ends the gesture: commits a drag that moved, or turns a press that did not into a selection or a
// click. Clicks act at the press point, not the release point, so a small slip of the hand does
// not change the target.
void Plano::fin(QPointF p)
{
    const Transformacion t = transformacion();
    const QPointF inicio = *inicioDelGesto;
    const bool corto = distancia(inicio, p) <= umbralDeArrastre;
    // The gesture's state is copied before it is cleared, so the rest of the method works from the
    // copies.
    const std::optional<Objetivo> que = objetivo;
    const auto tomado = pendiente;
    const bool movido = arrastrando;
    pendiente.reset();
    arrastrando = false;

    if (que == Objetivo::arrastre) {
        // A drag that really moved is committed, whatever the release distance, so the
        // room never keeps a change that has no undo step.
        if (modelo.piezaEstirada()) {
            movido ? modelo.soltarPiezaEstirada() : modelo.ponerPiezaEstirada(std::nullopt);
        } else if (modelo.piezaArrastrada()) {
            if (movido)
                modelo.soltarPiezaArrastrada();
            else {
                // The piece is released first, then the ordinary click selects it.
                modelo.ponerPiezaArrastrada(std::nullopt);
                clic(inicio, t);
            }
        } else if (const auto numero = modelo.posicionArrastrada()) {
            if (movido)
                modelo.soltarPosicion();
            else {
                // numero is a copy, so clearing the dragged position on the next line does not
                // affect it.
                modelo.ponerSeleccion(Seleccion::dePosicion(*numero));
                modelo.ponerPosicionArrastrada(std::nullopt);
            }
        } else if (movido) {
            modelo.soltarArrastre();
        } else if (!tomado) {
            // Reached when neither the model nor pendiente holds a drag any longer, for example if
            // the model dropped it during the gesture.
            clic(inicio, t);
        } else {
            using C = Arrastre::Caso;
            // An unmoved press on a recorded target selects it directly, without a new search.
            // With the points tool, a vertex is removed instead. Targets not listed here, such as
            // walls and openings, go through clic and its tool rules.
            switch (tomado->caso) {
            case C::vertice:
                if (modelo.herramienta() == Herramienta::puntos)
                    modelo.quitarPunto(tomado->indice);
                else
                    modelo.ponerSeleccion(Seleccion::deVertice(int(tomado->indice)));
                break;
            case C::bocina:
                modelo.ponerSeleccion(Seleccion::deBocina(tomado->letra));
                break;
            case C::puntoDeCota:
                modelo.ponerSeleccion(Seleccion::dePuntoDeCota(tomado->id, int(tomado->indice)));
                break;
            case C::escucha:
                modelo.ponerSeleccion(Seleccion::de(Seleccion::Caso::resumen));
                break;
            default:
                clic(inicio, t);
            }
        }
    } else if (que == Objetivo::clic) {
        clic(inicio, t);
    } else if (que == Objetivo::paneo && corto && modelo.herramienta() == Herramienta::zoom) {
        clic(inicio, t);
    }

    // The gesture is closed before the hover is worked out again, at the release point, because
    // the action may have changed what lies there.
    inicioDelGesto.reset();
    objetivo.reset();
    congelada.reset();
    ponerEncima(Blanco::queHay(modelo, p, transformacion()));
    ponerCursor();
    update();
}

// Carries out a click. Zoom comes first and works in any view, the design view then takes all its
// clicks, the route tool works in the remaining views, and the rest needs the room view.
void Plano::clic(QPointF p, const Transformacion& t)
{
    const Punto q = t.enPlano(p);
    const Vista v = modelo.vista();
    const Herramienta h = modelo.herramienta();
    const bool mando = modificadores.testFlag(Qt::ControlModifier) || modificadores.testFlag(Qt::AltModifier);
    const bool mayus = modificadores.testFlag(Qt::ShiftModifier);
    const Proyecto* proyecto = modelo.proyecto();
    const Recinto* r = Blanco::recinto(modelo);

    if (h == Herramienta::zoom) {
        modelo.acercar(mando ? 2.0 / 3.0 : 1.5, p, size());
        return;
    }
    if (v == Vista::diseno) {
        if (h == Herramienta::pieza || h == Herramienta::trampa || h == Herramienta::difusor) {
            modelo.soltarPieza(q);
            return;
        }
        const auto pieza = Blanco::piezaBajo(modelo, q, t);
        // A click on empty plan clears the chosen piece.
        modelo.ponerPiezaElegida(pieza ? std::optional<QUuid>(pieza->id) : std::nullopt);
        return;
    }
    if (h == Herramienta::recorrido) {
        // Ctrl or Alt removes the nearest route point if it is within 14 screen pixels. If none is
        // that close, the click goes on and adds a point.
        if (mando && proyecto && proyecto->oficina && !proyecto->oficina->recorrido.empty()) {
            const auto& camino = proyecto->oficina->recorrido;
            size_t mejor = 0;
            for (size_t i = 1; i < camino.size(); ++i)
                if (std::hypot(camino[i].x - q.x, camino[i].y - q.y)
                    < std::hypot(camino[mejor].x - q.x, camino[mejor].y - q.y))
                    mejor = i;
            if (std::hypot(camino[mejor].x - q.x, camino[mejor].y - q.y) < 14 / t.escala) {
                // A measured point takes its measurement with it: that is asked first.
                const qint64 indice = qint64(mejor);
                const bool medido = proyecto->oficina->medidos.count(indice) > 0;
                // A point without a measurement goes at once. Either way the method returns
                // afterwards, so declining the question does not add a point.
                if (!medido
                    || Pedidos::confirmarPerdida(
                        this, Idioma::formato(QStringLiteral("¿Quitar el punto %lld del recorrido?"), {indice + 1}),
                        Idioma::formato(QStringLiteral("Se pierde su medición: %lld punto medido. Los demás se quedan."),
                                        {qint64(1)}),
                        QStringLiteral("Quitar")))
                    modelo.quitarPuntoDelRecorrido(indice);
                return;
            }
        }
        Punto punto = q;
        // Snaps each coordinate to the nearest tenth: 1.26 becomes 12.6 steps, rounds to 13 and
        // gives 1.3.
        if (modelo.imanARejilla())
            punto = {std::round(q.x / 0.1) * 0.1, std::round(q.y / 0.1) * 0.1};
        modelo.agregarPuntoDelRecorrido(punto);
        return;
    }
    if (v != Vista::recinto)
        return;
    // A room with fewer than three vertices is not closed yet, so the wall tool opens an empty
    // trace. The test that follows then finds it, and this same click goes to clicDeTrazo.
    if (!modelo.trazo() && h == Herramienta::muro && r && r->vertices.size() <= 2) {
        modelo.ponerTrazo(std::vector<Punto>{});
        modelo.ponerHerramienta(Herramienta::muro);
    }
    if (modelo.trazo()) {
        modelo.clicDeTrazo(q, mayus);
        return;
    }
    switch (Herramienta::Caso(h)) {
    case Herramienta::puntos:
        if (r)
            if (const auto i = Blanco::muroBajo(p, *r, t))
                if (const auto corte = Blanco::puntoDeCorte(*i, q, *r))
                    modelo.agregarPunto(*i, *corte);
        return;
    case Herramienta::abertura:
        modelo.soltarAbertura(q);
        return;
    case Herramienta::cota:
        // Existing dimensions can be removed or selected only while none is being drawn; once one
        // is under way, each click belongs to it, even on top of another dimension.
        if (!modelo.cotaEnCurso() && r) {
            if (mando)
                if (const auto ancla = Blanco::puntoDeCotaBajo(modelo, p, *r, t)) {
                    modelo.quitarPuntoDeCota(ancla->first, ancla->second);
                    return;
                }
            if (const auto cota = Blanco::cotaBajo(modelo, p, *r, t)) {
                modelo.ponerSeleccion(Seleccion::deCota(cota->id));
                return;
            }
        }
        modelo.clicDeCota(q, 14 / t.escala, mayus);
        return;
    case Herramienta::bocina:
        modelo.ponerBocina(q);
        return;
    case Herramienta::escucha:
        modelo.ponerEscucha(q);
        return;
    default:
        clicDeSeleccion(p, t);
    }
}

// Selects what is under the click, trying small targets before large ones: opening, dimension,
// wall, then the room's interior. Without a room it leaves the selection alone.
void Plano::clicDeSeleccion(QPointF p, const Transformacion& t)
{
    const Recinto* r = Blanco::recinto(modelo);
    if (!r)
        return;
    const bool mando = modificadores.testFlag(Qt::ControlModifier) || modificadores.testFlag(Qt::AltModifier);
    if (mando)
        if (const auto ancla = Blanco::puntoDeCotaAgarrable(modelo, p, t)) {
            modelo.quitarPuntoDeCota(ancla->first, ancla->second);
            return;
        }
    if (const auto abertura = Blanco::aberturaBajo(p, *r, t)) {
        modelo.ponerSeleccion(Seleccion::deAbertura(*abertura));
        return;
    }
    if (const auto cota = Blanco::cotaBajo(modelo, p, *r, t)) {
        modelo.ponerSeleccion(Seleccion::deCota(cota->id));
        return;
    }
    const auto i = Blanco::muroBajo(p, *r, t);
    if (!i) {
        // A click that misses the walls shows the summary when inside the room and clears the
        // selection when outside.
        const bool dentro = Acustica::adentro(t.enPlano(p), r->vertices);
        modelo.ponerSeleccion(Seleccion::de(dentro ? Seleccion::Caso::resumen : Seleccion::Caso::ninguna));
        return;
    }
    const QString cara = Acustica::muros(*r)[size_t(*i)].cara.id;
    const QDateTime ahora = QDateTime::currentDateTime();
    // Both clicks must hit the same face, strictly within the system's interval: with 400 ms, a
    // gap of 399 counts and one of 400 does not.
    const bool doble = ultimoClic && ultimoClic->first == cara
                       && ultimoClic->second.msecsTo(ahora) < QApplication::doubleClickInterval();
    modelo.ponerSeleccion(Seleccion::deCara(cara));
    if (doble) {
        modelo.ponerCaraEnCatalogo(cara);
        // Forgetting the click makes a third quick one start a new pair instead of opening the
        // catalogue again.
        ultimoClic.reset();
    } else {
        ultimoClic = std::pair{cara, ahora};
    }
}
