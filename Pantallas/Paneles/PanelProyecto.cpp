/*
 * Shows a project as a tree of groups and leaves, and turns clicks on them into changes of the
 * model. arbol() picks one of two builders by the kind of job; each returns plain Grupo and Hoja
 * values that carry their texts, highlight, action and menu. armar() flattens them into rows
 * through cabeza() and hoja(), leaving out the leaves of folded groups. The panel keeps no
 * selection or fold state of its own: actions write to the model, and the signals followed in the
 * constructor lead to a new build.
 */
#include "Pantallas/Paneles/PanelProyecto.h"

#include "Dominio/Pasos/Nombres.h"
#include "Dominio/Aislamiento/NombreDelNumero.h"
#include "SistemaDeDiseno/Elision.h"

#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Acustica/Modos.h"
#include "Dominio/Aislamiento/Resultados.h"
#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Pasos/Proyectos.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Comun/Pedidos.h"
#include "SistemaDeDiseno/Componentes/Componente.h"
#include "SistemaDeDiseno/Componentes/VIcono.h"

#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <cmath>

using Seleccion = EstudioFacade::Seleccion;
using Caso = Seleccion::Caso;

namespace {

const QString raya = QStringLiteral("—");

// The active room: the one at `recintoActivo`, limited to the list.
const Recinto* recintoDe(const Proyecto& p)
{
    // Null only when the project has no rooms; arbol() turns that case away before arbolDeSala()
    // dereferences the result.
    return p.recintos.empty() ? nullptr : &p.recinto();
}

// Fewer than three vertices enclose no floor, so there is no volume to print.
QString volumenDe(const Recinto& r)
{
    return r.vertices.size() < 3 ? raya : Formato::m3(Acustica::volumen(r), 1);
}

// The takes of a set, and how many of them the run will not count (no valid band), as
// the status bar's "Tomas hechas" leaves them out.
// Before and after the works are told apart by their role; two sets of one day and one
// role by the hour they were started.
QString nombreDeBarrido(const Proyecto& p, const Barrido& b)
{
    // 0 when no installation date is set, 1 before it, 2 from that very moment on. With 0 the name
    // says nothing about the treatment.
    const auto rol = [&p](const Barrido& x) {
        return !p.fechaDeInstalacion ? 0 : x.fecha < *p.fechaDeInstalacion ? 1 : 2;
    };
    const QString fecha = Formato::fechaCorta(b.fecha);
    QString nombre = Idioma::formato(QStringLiteral("Barrido · %@"), {fecha});
    if (rol(b) == 1)
        nombre += QStringLiteral(" · ") + Idioma::traducir(QStringLiteral("antes de tratar"));
    else if (rol(b) == 2)
        nombre += QStringLiteral(" · ") + Idioma::traducir(QStringLiteral("después de tratar"));
    // Compares the printed date, which is what the reader would confuse. Two sweeps of one day,
    // both before the works, each get their hour; one before and one after do not need it.
    const bool otroIgual = std::any_of(p.barridos.begin(), p.barridos.end(), [&](const Barrido& x) {
        return x.id != b.id && rol(x) == rol(b) && Formato::fechaCorta(x.fecha) == fecha;
    });
    if (otroIgual)
        nombre += QStringLiteral(" · ") + Formato::hora(b.fecha);
    // The first take alone decides the mark; a sweep without takes is not marked.
    if (!b.tomas.empty() && b.tomas.front().audio == QStringLiteral("simulado"))
        nombre += Idioma::traducir(QStringLiteral(" · sim."));
    return nombre;
}

// Gives the total, rejected takes included, and then how many were rejected: three takes with one
// rejected read "3 tomas · 1 rechazada".
QString cuentaDeTomas(const Barrido& b)
{
    const qint64 tomas = qint64(b.tomas.size());
    // A take is rejected when it has band results and none is true: {false, false} counts, {false,
    // true} does not. An empty list does not count either.
    const qint64 rechazadas = std::count_if(b.tomas.begin(), b.tomas.end(), [](const Toma& t) {
        return !t.valida.empty() && std::find(t.valida.begin(), t.valida.end(), true) == t.valida.end();
    });
    QString texto = tomas == 1 ? Idioma::traducir(QStringLiteral("1 toma"))
                               : Idioma::formato(QStringLiteral("%lld tomas"), {tomas});
    if (rechazadas > 0)
        texto += rechazadas == 1 ? Idioma::traducir(QStringLiteral(" · 1 rechazada"))
                                 : Idioma::formato(QStringLiteral(" · %lld rechazadas"), {rechazadas});
    return texto;
}

} // namespace

PanelProyecto::PanelProyecto(EstudioFacade& modelo, QWidget* padre) : MarcoDePanel(modelo, padre)
{
    setObjectName(QStringLiteral("panel proyecto"));
    lista()->setAccessibleName(Idioma::traducir(QStringLiteral("Proyecto")));
    // These signals cover the model state the tree reads: projects, selection, view, tool, what is
    // being shown, folding, version and sweep. A leaf that reads other state needs its signal here
    // too, or its highlight can go stale.
    seguir(&EstudioFacade::abiertosCambio);
    seguir(&EstudioFacade::activoIDCambio);
    seguir(&EstudioFacade::seleccionCambio);
    seguir(&EstudioFacade::vistaCambio);
    seguir(&EstudioFacade::herramientaPorVistaCambio);
    seguir(&EstudioFacade::mostrandoRuidoCambio);
    seguir(&EstudioFacade::mostrandoHallazgosCambio);
    seguir(&EstudioFacade::gruposCambio);
    seguir(&EstudioFacade::versionActivaIDCambio);
    seguir(&EstudioFacade::barridoAbiertoCambio);
    reconstruir();
}

// Finds where a row is on screen, for callers that hold no pointer to the panel. The result is in
// global coordinates, and it is empty for an anchor outside the list, for a row not present (in a
// folded group, for instance) or when no panel is visible.
std::optional<QRect> PanelProyecto::rectDeAncla(const QString& ancla)
{
    static const QStringList anclas{QStringLiteral("geometria"), QStringLiteral("superficies"), QStringLiteral("posiciones"),
                                    QStringLiteral("ruido"), QStringLiteral("elemento")};
    if (!anclas.contains(ancla))
        return std::nullopt;
    // Goes through all the application's widgets, so hidden panels have to be skipped; the first
    // visible one that has the row answers.
    for (QWidget* w : QApplication::allWidgets()) {
        auto* panel = qobject_cast<PanelProyecto*>(w);
        if (!panel || !panel->isVisible())
            continue;
        if (const auto rect = panel->lista()->rectDe(ancla))
            return QRect(panel->lista()->mapToGlobal(rect->topLeft().toPoint()), rect->size().toSize());
    }
    return std::nullopt;
}

// Both builders count on a project with at least one room: one dereferences the active room, and
// the other clamps an index to the number of rooms less one.
std::vector<PanelProyecto::Grupo> PanelProyecto::arbol() const
{
    const Proyecto* p = modelo.proyecto();
    if (!p || p->recintos.empty())
        return {};
    return p->trabajo == Trabajo::acondicionamiento ? arbolDeSala(*p) : arbolPro(*p);
}

// The room's group is always there; the others appear once the project has data for them. Actions
// run long after this method returns, so they capture ids and counts by value and never the
// project, the room or a sweep. Capturing m by reference is fine, as it refers to the model itself
// and not to a local copy.
std::vector<PanelProyecto::Grupo> PanelProyecto::arbolDeSala(const Proyecto& p) const
{
    EstudioFacade& m = modelo;
    const Recinto& r = *recintoDe(p);
    const bool conForma = r.vertices.size() >= 3;
    const Seleccion& sel = m.seleccion();
    const Vista vista = m.vista();
    std::vector<Grupo> grupos;

    // The count is 3 with a usable outline and 0 without one, though the three leaves are listed
    // in both cases.
    Grupo recinto{QStringLiteral("Recinto"), conForma ? 3 : 0, true, {}};
    recinto.hojas.push_back({QStringLiteral("geometria"), QStringLiteral("grid"), QStringLiteral("Geometría"),
                             volumenDe(r), false, sel.caso == Caso::geometria,
                             [&m] { m.ponerSeleccion(Seleccion::de(Caso::geometria)); }, {}, false});
    // Faces and openings are added up: six faces and two openings show 8. The leaf also stays lit
    // while a single face is selected.
    recinto.hojas.push_back({QStringLiteral("superficies"), QStringLiteral("bars"), QStringLiteral("Superficies"),
                             conForma ? QString::number(r.caras.size() + r.aberturas.size()) : raya, false,
                             sel.caso == Caso::superficies || sel.caso == Caso::cara,
                             [&m] { m.ponerSeleccion(Seleccion::de(Caso::superficies)); }, {}, false});
    const qint64 posiciones = qint64(p.plan.posiciones.size());
    recinto.hojas.push_back(
        {QStringLiteral("posiciones"), QStringLiteral("mic"), QStringLiteral("Posiciones"),
         posiciones > 0 ? Idioma::formato(QStringLiteral("%lld · propuestas"), {posiciones}) : raya, false,
         sel.caso == Caso::posiciones && !m.mostrandoRuido(),
         [&m, posiciones] {
             // Turning the noise off is part of the choice, since this leaf is not lit while the
             // noise is showing. The view changes only if there are positions to see, and the
             // panels are rearranged only when it does change.
             m.ponerSeleccion(Seleccion::de(Caso::posiciones));
             m.ponerMostrandoRuido(false);
             if (posiciones > 0 && m.vista() != Vista::medicion) {
                 m.ponerVista(Vista::medicion);
                 m.acomodarPaneles();
             }
         },
         {}, false});
    grupos.push_back(std::move(recinto));

    if (!p.ruidos.empty() || !p.barridos.empty()) {
        // All the noise measurements share one leaf and count as one: three sweeps and two noise
        // measurements give 4.
        Grupo mediciones{QStringLiteral("Mediciones"), qint64(p.barridos.size()) + (p.ruidos.empty() ? 0 : 1), false, {}};
        if (!p.ruidos.empty()) {
            // The measurement with the air conditioning running, else the last one.
            const RuidoDeFondo* ruido = &p.ruidos.back();
            for (auto it = p.ruidos.rbegin(); it != p.ruidos.rend(); ++it)
                if (it->condicion == RuidoDeFondo::Condicion::conClima) {
                    ruido = &*it;
                    break;
                }
            // The target depends on the active room's volume. The figure is flagged only when the
            // measured NC is above it: a target of 20 against 25 is flagged, 25 against 25 is not.
            const qint64 objetivo = Ajustes::compartidos().objetivo(p, Acustica::volumen(p.recinto())).nc;
            mediciones.hojas.push_back(
                {QStringLiteral("ruido"), QStringLiteral("info"), QStringLiteral("Ruido de fondo"),
                 QStringLiteral("NC-") + QString::number(ruido->nc), objetivo < ruido->nc,
                 vista == Vista::medicion && m.mostrandoRuido(),
                 [&m] {
                     m.ponerVista(Vista::medicion);
                     m.ponerMostrandoRuido(true);
                     m.ponerSeleccion(Seleccion::de(Caso::ninguna));
                 },
                 [this](QMenu& menu) {
                     // The leaf shows one measurement, but borrarRuidos() takes no id: the
                     // question and the deletion are for the background noise as a whole.
                     menu.addAction(Idioma::traducir(QStringLiteral("Borrar el ruido de fondo…")), this, [this] {
                         if (Pedidos::confirmarPerdida(this, Idioma::traducir(QStringLiteral("¿Borrar el ruido de fondo?")),
                                       Idioma::traducir(QStringLiteral("Se mide otra vez desde la tarjeta."))))
                             modelo.borrarRuidos();
                     });
                 },
                 false});
        }
        const std::optional<Barrido> enAnalisis = m.barridoEnAnalisis();
        // Sweeps are listed in the reverse of their stored order, so the last one added comes
        // first.
        for (auto it = p.barridos.rbegin(); it != p.barridos.rend(); ++it) {
            const Barrido& b = *it;
            const QString fecha = Formato::fechaCorta(b.fecha);
            const QString nombre = nombreDeBarrido(p, b);
            const QUuid id = b.id;
            const qint64 tomas = qint64(b.tomas.size());
            // Lit in the analysis view for the sweep under analysis, but not while the findings
            // are showing or the probe is in hand: those states light the "Hallazgos" and "Modos"
            // leaves instead.
            mediciones.hojas.push_back(
                {QStringLiteral("barrido:") + id.toString(QUuid::WithoutBraces), QStringLiteral("curve"), nombre,
                 cuentaDeTomas(b), false,
                 vista == Vista::analisis && enAnalisis && enAnalisis->id == id && !m.mostrandoHallazgos()
                     && m.herramienta() != Herramienta::sonda,
                 [&m, id] {
                     // Clears the two states that would keep this leaf unlit, then opens the
                     // sweep.
                     m.ponerMostrandoHallazgos(false);
                     if (m.herramienta() == Herramienta::sonda)
                         m.ponerHerramienta(Herramienta::elegir);
                     m.abrirMedicion(id);
                 },
                 [this, id, fecha, tomas](QMenu& menu) {
                     menu.addAction(Idioma::traducir(QStringLiteral("Abrir en Análisis")), this,
                                    [this, id] { modelo.abrirMedicion(id); });
                     menu.addSeparator();
                     // The date and the number of takes are copied for the question, and the
                     // deletion goes by id, so neither depends on the sweep's place in the list.
                     menu.addAction(Idioma::traducir(QStringLiteral("Borrar el barrido…")), this, [this, id, fecha, tomas] {
                         if (Pedidos::confirmarPerdida(this, Idioma::formato(QStringLiteral("¿Borrar el barrido del %@?"), {fecha}),
                                       Idioma::formato(QStringLiteral("Sus %lld tomas se pierden. No se puede deshacer."),
                                                       {tomas})))
                             modelo.borrarBarrido(id);
                     });
                 },
                 false});
        }
        grupos.push_back(std::move(mediciones));
    }

    // Both leaves depend on there being findings, so without them "Modos" is not offered either.
    // The count of 2 is the number of leaves.
    if (!p.hallazgos.empty()) {
        Grupo diagnostico{QStringLiteral("Diagnóstico"), 2, false, {}};
        diagnostico.hojas.push_back({QStringLiteral("hallazgos"), QStringLiteral("info"), QStringLiteral("Hallazgos"),
                                     QString::number(p.hallazgos.size()), false,
                                     vista == Vista::analisis && m.mostrandoHallazgos(),
                                     [&m] {
                                         m.ponerVista(Vista::analisis);
                                         m.acomodarPaneles();
                                         m.ponerMostrandoHallazgos(true);
                                     },
                                     {}, false});
        // This method is const, so the lambda holds a const pointer, while clicEnModos() is not
        // const; hence the cast.
        diagnostico.hojas.push_back(
            {QStringLiteral("modos"), QStringLiteral("vol"), QStringLiteral("Modos"),
             QString::number(Acustica::modos(r.largo(), r.ancho(), r.alto, 72).size()), false,
             vista == Vista::analisis && m.herramienta() == Herramienta::sonda,
             [this] { const_cast<PanelProyecto*>(this)->clicEnModos(); }, {}, false});
        grupos.push_back(std::move(diagnostico));
    }

    if (!p.versiones.empty()) {
        Grupo propuestas{QStringLiteral("Propuestas de tratamiento"), qint64(p.versiones.size()), false, {}};
        const std::optional<Version> activa = m.versionActiva();
        // In stored order, unlike the sweeps. A proposal is lit only when it is the active one and
        // the design view is open, so in other views none is.
        for (const Version& v : p.versiones) {
            const QUuid id = v.id;
            const bool esActiva = vista == Vista::diseno && activa && activa->id == id;
            propuestas.hojas.push_back(
                {QStringLiteral("version:") + id.toString(QUuid::WithoutBraces), QStringLiteral("sliders"), v.nombre,
                 Formato::pesos(m.costo(v)), false, esActiva,
                 [&m, id] {
                     // The version is made active in any view. A click made in the design view
                     // leaves the panels as they are.
                     m.ponerVersionActivaID(id);
                     if (m.vista() != Vista::diseno) {
                         m.ponerVista(Vista::diseno);
                         m.acomodarPaneles();
                     }
                 },
                 [this, id](QMenu& menu) {
                     menu.addAction(Idioma::traducir(QStringLiteral("Duplicar (otra propuesta a partir de esta)…")), this,
                                    [this, id] {
                                        // The request for another version carries no id, so the
                                        // proposal under the menu has to be made active first or
                                        // the copy would start from a different one.
                                        modelo.ponerVersionActivaID(id);
                                        modelo.ponerPidiendoOtraVersion(true);
                                    });
                     menu.addAction(Idioma::traducir(QStringLiteral("Cotizar esta")), this, [this, id] { modelo.cotizar(id); });
                     menu.addAction(Idioma::traducir(QStringLiteral("Renombrar…")), this,
                                    [this, id] { Pedidos::renombrarVersion(modelo, id); });
                     menu.addSeparator();
                     // Unlike the sweeps and the noise, the deletion is not confirmed here: the
                     // request goes to the model with the id.
                     menu.addAction(Idioma::traducir(QStringLiteral("Borrar la propuesta…")), this,
                                    [this, id] { modelo.ponerPidiendoBorrarVersion(id); });
                 },
                 esActiva});
        }
        grupos.push_back(std::move(propuestas));
    }
    return grupos;
}

// Opens the analysis view with the probe and makes sure some mode is on the plan. The order of
// preference is the mode already there, then the one of the first peak, then the first of the
// room's modes; with none of them the plan stays without a mode.
void PanelProyecto::clicEnModos()
{
    modelo.ponerVista(Vista::analisis);
    modelo.acomodarPaneles();
    modelo.ponerMostrandoHallazgos(false);
    modelo.ponerHerramienta(Herramienta::sonda);
    if (modelo.modoEnPlano())
        return;
    const auto picos = modelo.picosConModo();
    // Only the first peak is looked at: if it has no mode, later peaks are not tried and the
    // room's own list decides.
    if (!picos.empty() && picos.front().modo) {
        modelo.ponerModoEnPlano(picos.front().modo->f);
        return;
    }
    const std::vector<Acustica::Modo> modos = modelo.modos();
    if (!modos.empty())
        modelo.ponerModoEnPlano(modos.front().f);
}

// The tree for all the jobs other than acondicionamiento. The rooms come first, then the open-plan
// path or the element, and at the end the results. A prediction has no room groups, so its element
// opens the tree.
std::vector<PanelProyecto::Grupo> PanelProyecto::arbolPro(const Proyecto& p) const
{
    EstudioFacade& m = modelo;
    const Seleccion& sel = m.seleccion();
    const Vista vista = m.vista();
    const Trabajo trabajo = p.trabajo;
    std::vector<Grupo> grupos;

    if (trabajo != Trabajo::prediccion) {
        // A stored index out of range still lights an existing room: with two rooms, 5 becomes 1
        // and -1 becomes 0.
        const qint64 activo = std::clamp<qint64>(p.recintoActivo, 0, qint64(p.recintos.size()) - 1);
        for (size_t i = 0; i < p.recintos.size(); ++i) {
            const Recinto& r = p.recintos[i];
            QString titulo = Idioma::traducir(QStringLiteral("Recinto"));
            // A single room needs no role. With more, the place in the list gives it: for impact
            // the first is the upper room, for airborne insulation it is the source, and those
            // after it are the lower or receiving side.
            if (p.recintos.size() >= 2) {
                QString papel = QStringLiteral("Recinto");
                if (trabajo == Trabajo::impacto)
                    papel = Idioma::traducir(i == 0 ? QStringLiteral("Arriba") : QStringLiteral("Abajo"));
                else if (trabajo == Trabajo::aislamientoAereo)
                    papel = Idioma::traducir(i == 0 ? QStringLiteral("Emisor") : QStringLiteral("Receptor"));
                titulo = Idioma::formato(QStringLiteral("Recinto · %@"), {papel});
            }
            const qint64 indice = qint64(i);
            // Only the first room is marked as the first group, which spares it the gap that
            // armar() puts above the others.
            Grupo g{titulo, 2, i == 0, {}};
            // The index goes into the keys because each room repeats the same two leaves, and
            // without it their rows would share a key.
            const QString sufijo = QString::number(i);
            const auto nombre = Nombres::delRecinto(r);
            // The room's own name stands in place of "Geometría" when it has one that is not
            // empty. The last value, true, makes hoja() draw it as it is, without Dibujo::t().
            g.hojas.push_back({QStringLiteral("geometria:") + sufijo, QStringLiteral("grid"),
                               nombre && !nombre->isEmpty() ? *nombre : Idioma::traducir(QStringLiteral("Geometría")),
                               volumenDe(r), false, activo == indice && sel.caso == Caso::geometria,
                               [&m, indice] {
                                   // The selection says only what kind of thing is chosen, not in
                                   // which room, so the room has to be set as well. The leaf is
                                   // lit only when both match.
                                   m.elegirRecinto(indice);
                                   m.ponerSeleccion(Seleccion::de(Caso::geometria));
                                   if (m.vista() != Vista::recinto)
                                       m.irAlPaso(Vista::recinto);
                               },
                               {}, false, true});
            g.hojas.push_back({QStringLiteral("superficies:") + sufijo, QStringLiteral("bars"), QStringLiteral("Superficies"),
                               QString::number(r.caras.size() + r.aberturas.size()), false,
                               activo == indice && sel.caso == Caso::superficies,
                               [&m, indice] {
                                   m.elegirRecinto(indice);
                                   m.ponerSeleccion(Seleccion::de(Caso::superficies));
                               },
                               {}, false});
            grupos.push_back(std::move(g));
        }
    }

    if (trabajo == Trabajo::oficinaAbierta && p.oficina) {
        // With no title, armar() gives this group no header: its leaf cannot be folded away and
        // the count of 0 is never drawn.
        Grupo suelta{QString(), 0, false, {}};
        suelta.hojas.push_back(
            {QStringLiteral("recorrido"), QStringLiteral("onda"), QStringLiteral("Recorrido A"),
             Idioma::formato(QStringLiteral("%lld puntos"), {qint64(p.oficina->recorrido.size())}), false,
             m.herramienta() == Herramienta::recorrido,
             [&m] {
                 // The step is looked up among the model's steps at the moment of the click; if it
                 // is not there, nothing happens.
                 for (const auto& paso : m.pasos())
                     if (paso.paso.clave == Paso::Clave::recorrido) {
                         m.irAlPaso(paso.paso);
                         return;
                     }
             },
             {}, false});
        grupos.push_back(std::move(suelta));
    }

    if (trabajo != Trabajo::oficinaAbierta && p.elemento) {
        const bool prediccion = trabajo == Trabajo::prediccion;
        // In a prediction the element is the first group and has a second leaf for the layers; in
        // the other jobs it follows the rooms and has one leaf.
        Grupo elemento{Idioma::traducir(trabajo == Trabajo::impacto ? QStringLiteral("Losa") : QStringLiteral("Elemento")),
                       prediccion ? 2 : 1, prediccion, {}};
        QString meta = Formato::m2(p.elemento->area, 1);
        if (prediccion) {
            // A prediction shows the resulting thickness in place of the area, divided by ten for
            // centimetres: 125 reads "12.5 cm". Without a result it shows the dash.
            const auto r = Aislamiento::resultadoPrediccion(p);
            meta = r ? QString::asprintf("%.1f cm", r->espesor / 10) : raya;
        }
        elemento.hojas.push_back({QStringLiteral("elemento"), QStringLiteral("marco"), Nombres::delElemento(*p.elemento),
                                  meta, false, sel.caso == Caso::elemento,
                                  [&m, prediccion] {
                                      if (prediccion)
                                          m.irAlPaso(Vista::diseno);
                                      else
                                          m.ponerSeleccion(Seleccion::de(Caso::elemento));
                                  },
                                  {}, false, true});
        if (prediccion)
            elemento.hojas.push_back({QStringLiteral("capas"), QStringLiteral("capas"), QStringLiteral("Capas"),
                                      QString::number(p.muro ? p.muro->capas.size() : 0), false, vista == Vista::diseno,
                                      [&m] { m.irAlPaso(Vista::diseno); }, {}, false});
        grupos.push_back(std::move(elemento));
    }

    // The job's result rows (label, value).
    std::vector<std::pair<QString, QString>> filas;
    const auto db = [](const std::optional<NumeroUnico>& n) { return n ? QString::number(n->valor) + QStringLiteral(" dB") : raya; };
    const auto numero = [](const std::optional<NumeroUnico>& n) { return n ? QString::number(n->valor) : raya; };
    QString tituloDeResultados = QStringLiteral("Resultado");
    if (trabajo == Trabajo::aislamientoAereo) {
        if (const auto r = Aislamiento::resultadoAereo(p)) {
            filas = {{Aislamiento::nombreDelNumero(*r), db(r->dntw)}, {QStringLiteral("NNIC"), numero(r->stc)}};
            // With the ASTM family of standards the NNIC goes first. The swap is inside the branch
            // that has just filled both rows, so the two indices exist.
            if (Ajustes::compartidos().d().familiaDeNormas == FamiliaDeNormas::astm)
                std::swap(filas[0], filas[1]);
        }
    } else if (trabajo == Trabajo::impacto) {
        if (const auto r = Aislamiento::resultadoImpacto(p))
            filas = {{Aislamiento::nombreDelNumero(*r), db(r->lntw)}, {QStringLiteral("NISR"), numero(r->iic)}};
    } else if (trabajo == Trabajo::oficinaAbierta) {
        tituloDeResultados = QStringLiteral("Diagnóstico");
        // The result may exist with some distances missing; each of those shows the dash while the
        // row stays.
        if (const auto r = Proyectos::resultadoOficina(p)) {
            const auto metros = [](const std::optional<double>& v) { return v ? Formato::m(*v, 1) : raya; };
            filas = {{QStringLiteral("Distracción"), metros(r->rD)},
                     {QStringLiteral("Privacidad"), metros(r->rP)},
                     {QStringLiteral("D2,S"), r->d2S ? QString::asprintf("%.1f dB", *r->d2S) : raya}};
        }
    } else if (trabajo == Trabajo::prediccion) {
        tituloDeResultados = QStringLiteral("Predicción");
        if (const auto r = Aislamiento::resultadoPrediccion(p))
            filas = {{QStringLiteral("R_w"), db(r->rw)}, {QStringLiteral("STC"), numero(r->stc)}};
    }
    // No result, no group. When there is one, its rows open the analysis and light up together,
    // since they all depend on the view alone.
    if (!filas.empty()) {
        Grupo resultados{Idioma::traducir(tituloDeResultados), qint64(filas.size()), false, {}};
        for (const auto& [rotulo, valor] : filas)
            resultados.hojas.push_back({QStringLiteral("resultado:") + rotulo, QStringLiteral("marco"), rotulo, valor, false,
                                        vista == Vista::analisis, [&m] { m.irAlPaso(Vista::analisis); }, {}, false});
        grupos.push_back(std::move(resultados));
    }
    return grupos;
}

// A folded group keeps its header and loses its leaves. Folding goes by title, so groups with the
// same title fold together, also from one project to another.
std::vector<RenglonDeLista> PanelProyecto::armar()
{
    std::vector<RenglonDeLista> renglones;
    const std::vector<Grupo> grupos = arbol();
    // Starts from a copy of the titles already known, so they are added to and never dropped when
    // another project is shown. The copy is compared at the end and stored only if it grew: this
    // runs during a build, and the panel follows gruposCambio.
    std::set<QString> vistos = modelo.gruposDelArbol();
    const std::set<QString>& plegados = modelo.gruposPlegados();
    for (const Grupo& g : grupos) {
        if (!g.titulo.isEmpty()) {
            if (!g.primero) {
                RenglonDeLista hueco;
                hueco.alto = 6;
                renglones.push_back(std::move(hueco));
            }
            vistos.insert(g.titulo);
            const bool plegado = plegados.count(g.titulo) > 0;
            renglones.push_back(cabeza(g, plegado));
            if (plegado)
                continue;
        }
        for (const Hoja& h : g.hojas)
            renglones.push_back(hoja(h));
    }
    RenglonDeLista fin;
    fin.alto = 10;
    renglones.push_back(std::move(fin));
    // Every header shown joins the set the fold-all action folds.
    if (vistos != modelo.gruposDelArbol())
        modelo.ponerGruposDelArbol(std::move(vistos));
    return renglones;
}

// The title is the group's identity: it makes the row's key and it is what the click folds.
RenglonDeLista PanelProyecto::cabeza(const Grupo& grupo, bool plegado)
{
    RenglonDeLista r;
    r.clave = claveDeGrupo(grupo.titulo);
    r.alto = 26;
    r.nombre = Dibujo::t(grupo.titulo) + QStringLiteral(" · ") + QString::number(grupo.cuenta);
    r.abierto = !plegado;
    r.resaltado = 0;
    r.pintar = [grupo, plegado](QPainter& p, const QRectF& rect, bool) {
        const QRectF chev(rect.left() + 10, rect.center().y() - 5, 10, 10);
        p.save();
        // The origin moves to the icon's centre so that it turns in place, pointing sideways when
        // folded. restore() then undoes it before the texts are drawn.
        p.translate(chev.center());
        if (plegado)
            p.rotate(-90);
        pintarIcono(p, QStringLiteral("chev"), QPointF(-5, -5), 10, Fichas::texto2().actual());
        p.restore();
        // The caption takes the width up to the count, which is all it needs at the
        // column's width ("PROPUESTAS DE TRATAMIENTO" included).
        const QFont letraDeCuenta = Dibujo::fuente(9.5, QFont::DemiBold);
        const QString cuenta = QString::number(grupo.cuenta);
        const double anchoDeCuenta = QFontMetricsF(letraDeCuenta).horizontalAdvance(cuenta);
        const double x = chev.right() + 7;
        // The count is measured first and the caption gets the rest. In a row from 0 to 260 with a
        // count 6 wide, x is 27 and the caption has 260 - 10 - 6 - 6 - 27 = 211.
        Paneles::pintarVersalitas(p, QRectF(x, rect.top(), rect.right() - 10 - anchoDeCuenta - 6 - x, rect.height()),
                                  grupo.titulo, 10, 0.12, Fichas::texto().actual());
        p.setFont(letraDeCuenta);
        p.setPen(Fichas::texto2().actual());
        p.drawText(rect.adjusted(0, 0, -10, 0), Qt::AlignRight | Qt::AlignVCenter, cuenta);
    };
    r.clic = [this, titulo = grupo.titulo] {
        // Reads the folded titles at the click, so changes made since the row was built are kept.
        // erase() returns 0 for an open group, which is then added.
        std::set<QString> plegados = modelo.gruposPlegados();
        if (!plegados.erase(titulo))
            plegados.insert(titulo);
        modelo.ponerGruposPlegados(std::move(plegados));
    };
    return r;
}

// Turns a leaf into a row. The painter keeps a whole copy of the leaf, because the tree it came
// from is gone once armar() returns.
RenglonDeLista PanelProyecto::hoja(const Hoja& h)
{
    RenglonDeLista r;
    r.clave = h.clave;
    r.alto = 25;
    // Names typed by the user are drawn untouched; the panel's own labels go through Dibujo::t().
    const QString nombre = h.nombreTalCual ? h.nombre : Dibujo::t(h.nombre);
    r.nombre = h.meta.isEmpty() ? nombre : nombre + QStringLiteral(" · ") + Dibujo::t(h.meta);
    r.elegido = h.activa;
    r.clic = h.accion;
    r.menu = h.menu;
    r.menuSiempre = h.menuSiempre;
    const bool conMenu = bool(h.menu);
    r.pintar = [this, h, nombre, conMenu](QPainter& p, const QRectF& rect, bool encima) {
        if (h.activa) {
            p.fillRect(rect, Dibujo::acento(0.16));
            p.fillRect(QRectF(rect.left(), rect.top(), 2, rect.height()), Dibujo::acento());
        } else if (encima) {
            p.fillRect(rect, Fichas::resalte().actual());
        }
        const QColor tinta = h.activa ? Fichas::acentoTexto().actual()
                             : encima ? Fichas::texto().actual()
                                      : Fichas::texto2().actual();
        pintarIcono(p, h.icono, QPointF(rect.left() + 12, rect.center().y() - 6.5), 13,
                    h.activa ? Fichas::acentoTexto().actual() : Fichas::texto3().actual());
        // Asked at each painting, not at the build, since the list can show the row's menu without
        // the row being rebuilt. The figure then gives up its place to it.
        const bool tapada = conMenu && lista()->muestraMenu(h.clave);
        p.setFont(Dibujo::fuente(10, QFont::Medium));
        const QString meta = Dibujo::t(h.meta);
        // Measured even when the figure is not drawn, so the name keeps its width and is not cut
        // differently as the menu comes and goes.
        const double anchoMeta = p.fontMetrics().horizontalAdvance(meta);
        if (!tapada)
            Renglones::pintarCifra(p, rect.adjusted(0, 0, -10, 0), h.meta,
                                   h.aviso ? Fichas::ambar().actual() : Fichas::texto3().actual());
        p.setFont(Dibujo::fuente(12));
        p.setPen(tinta);
        const double x = rect.left() + 12 + 13 + 8;
        // In a row from 0 to 260 with a figure 40 wide, x is 33 and the name has 260 - 10 - 40 - 4
        // - 33 = 173 before it is elided.
        const QRectF zona(x, rect.top(), rect.right() - 10 - anchoMeta - 4 - x, rect.height());
        p.drawText(zona, Qt::AlignLeft | Qt::AlignVCenter,
                   Elision::elidir(p.fontMetrics(), nombre, Qt::ElideRight, int(zona.width())));
    };
    return r;
}
