/*
 * Turns the study model's current card kind into what a card shell shows: title, subtitle, tabs,
 * body and footer. The header, the body and the footer each come from their own switch on the
 * kind, and these must agree: a tab named in `datos` needs its body at the same index in
 * `contenido`. `crear` builds a new shell from them, while `rellenar` reuses one already made and
 * declines when the kind or the shell doesn't fit. The callbacks set in `crear` send the user's
 * actions back to the model, which holds the chosen tab and the folded state.
 */
#include "Pantallas/Tarjetas/TarjetaDeEleccion.h"

#include "Dominio/Pasos/Nombres.h"

#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Bocinas/Bocinas.h"
#include "Dominio/Catalogo/Catalogo.h"
#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Proyecto/NombreDeCanal.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Diseno/SeccionesDeDiseno.h"
#include "Pantallas/Inspector/Inspector.h"
#include "Pantallas/Inspector/Secciones.h"
#include "Pantallas/Medicion/TarjetaDePosicion.h"
#include "Pantallas/Salidas/InspectorSalidas.h"
#include "Pantallas/Tarjetas/CascaronDeTarjeta.h"
#include "Pantallas/Tarjetas/EdicionDeAbertura.h"
#include "Pantallas/Tarjetas/VentanaDeTarjeta.h"
#include "SistemaDeDiseno/Componentes/Boton.h"

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace TarjetaDeEleccion {

namespace {

using T = Tarjeta::Tipo::Caso;

// Null when the room no longer has that opening. The pointer goes into the room's own list, so it
// holds only until that list changes.
const Abertura* aberturaDe(const Recinto& r, const QUuid& id)
{
    const auto a = std::find_if(r.aberturas.begin(), r.aberturas.end(), [&](const Abertura& x) { return x.id == id; });
    return a == r.aberturas.end() ? nullptr : &*a;
}

// Same contract as `aberturaDe`: null when missing, otherwise a pointer into the room's list.
const Cara* caraDe(const Recinto& r, const QString& id)
{
    const auto c = std::find_if(r.caras.begin(), r.caras.end(), [&](const Cara& x) { return x.id == id; });
    return c == r.caras.end() ? nullptr : &*c;
}

// Searches by the position's number, which need not match its place in the list.
const Posicion* posicionDe(const Proyecto& p, int numero)
{
    const auto& lista = p.plan.posiciones;
    const auto x = std::find_if(lista.begin(), lista.end(), [&](const Posicion& q) { return q.numero == numero; });
    return x == lista.end() ? nullptr : &*x;
}

// The order of the tests is the priority: findings hide the probe, and the probe hides the chosen
// tab. With no tab chosen, the decay one counts.
QString subtituloDeAnalisis(const EstudioFacade& modelo)
{
    using P = EstudioFacade::PestanaDeAnalisis;
    if (modelo.mostrandoHallazgos())
        return QStringLiteral("Hallazgos");
    if (modelo.herramienta() == Herramienta::sonda)
        return QStringLiteral("Sonda");
    switch (modelo.pestanaDeAnalisis().value_or(P::decaimiento)) {
    case P::decaimiento: return QStringLiteral("Decaimiento");
    case P::claridad: return QStringLiteral("Claridad");
    case P::sti: return QStringLiteral("Inteligibilidad");
    case P::cascada: return QStringLiteral("Cascada");
    case P::respuesta: return QStringLiteral("Respuesta");
    case P::modos: return QStringLiteral("Modos");
    case P::reflexiones: return QStringLiteral("Reflexiones");
    case P::comparar: return QStringLiteral("Comparar");
    }
    return QStringLiteral("Decaimiento");
}

// The footer padded 12 points on every side.
QWidget* conMargen(QWidget* dentro)
{
    // Adding `dentro` to the layout makes it a child of the new area, so the caller handles one
    // widget for both.
    auto* area = new QWidget;
    auto* v = new QVBoxLayout(area);
    v->setContentsMargins(12, 12, 12, 12);
    v->addWidget(dentro);
    return area;
}

// A footer button of the card's own, across the card's width.
QWidget* botonDelPie(const QString& titulo, const QString& icono, Boton::Estilo estilo, std::function<void()> accion)
{
    auto* b = new Boton(titulo, estilo, Boton::Talla::s);
    // The title as given serves as the object name too, so changing the wording of a button also
    // changes the name it is found by.
    b->setObjectName(titulo);
    b->setAncho(Boton::estirar);
    if (!icono.isEmpty())
        b->setIcono(icono);
    // The button is also the context of the connection, so the action and whatever it captured go
    // away with it.
    QObject::connect(b, &Boton::pulsado, b, std::move(accion));
    return conMargen(b);
}

} // namespace

// Gives the header of a card, or nothing for the kinds that have no card here. The project must
// have at least one room, since `recinto()` is asked before the kind is known; `paraElCascaron`
// checks that first. Things the kind names by id may be gone from the project, so lookups that
// fail leave a general title or an empty subtitle.
std::optional<Datos> datos(const EstudioFacade& modelo, const Proyecto& proyecto, const Tarjeta::Tipo& tipo)
{
    const Recinto& r = proyecto.recinto();
    Datos d;
    switch (tipo.caso) {
    case T::abertura:
        if (const Abertura* a = aberturaDe(r, tipo.id)) {
            d.titulo = Idioma::traducir(Abertura::nombre(a->tipo));
            d.subtitulo = Idioma::traducir(Secciones::nombreDelMuro(a->cara)) + QStringLiteral(" · ") + Formato::medidas({a->ancho, a->alto}, 2);
        } else {
            d.titulo = Idioma::traducir(QStringLiteral("Abertura"));
        }
        // Set whether or not the opening was found, so the tab count doesn't depend on the lookup.
        d.pestanas = {QStringLiteral("Medidas"), QStringLiteral("Material")};
        break;
    case T::cara: {
        const Cara* c = caraDe(r, tipo.cara);
        d.titulo = c ? c->nombre : Idioma::traducir(QStringLiteral("Cara"));
        // Two lookups can fail here: the face in the room and its material in the catalogue.
        // Either one leaves the subtitle empty.
        if (c)
            if (const auto m = Catalogo::material(c->material))
                d.subtitulo = m->nombre;
        d.pestanas = {QStringLiteral("Material"), QStringLiteral("Superficies")};
        break;
    }
    case T::bocina:
        d.titulo = Idioma::formato(QStringLiteral("Bocina %@"), {Idioma::traducir(Bocina::nombre(tipo.letra))});
        d.subtitulo = nombreDeCanal(tipo.letra);
        // Without a system the speaker card has no tabs, and `contenido` repeats this test to pass
        // no tab index.
        if (Secciones::bocinaConSistema(proyecto, tipo.letra))
            d.pestanas = {QStringLiteral("Bocina"), QStringLiteral("Sistema")};
        break;
    case T::vertice:
        // The index starts at zero: in a room with four vertices, index 2 reads "Punto 3" with "de
        // 4" below.
        d.titulo = Idioma::formato(QStringLiteral("Punto %lld"), {qlonglong(tipo.indice) + 1});
        d.subtitulo = Idioma::formato(QStringLiteral("de %lld"), {qlonglong(r.vertices.size())});
        break;
    case T::cota:
        d.titulo = QStringLiteral("Cota");
        d.pestanas = {QStringLiteral("Cota"), QStringLiteral("Capa")};
        break;
    case T::posicion:
        // Here `indice` is the position's number, not a place in a list, so nothing is added to it
        // as there is for a vertex.
        d.titulo = Idioma::formato(QStringLiteral("Posición %lld"), {qlonglong(tipo.indice)});
        // The place is added only while the plan still has that position; otherwise the title
        // stays at the number alone.
        if (const Posicion* p = posicionDe(proyecto, tipo.indice))
            d.titulo = Idioma::formato(QStringLiteral("%@ · %@"), {d.titulo, modelo.lugar(*p)});
        d.subtitulo = TomasDePosicion::resumen(modelo.estado(tipo.indice));
        d.pestanas = {QStringLiteral("Tomas"), QStringLiteral("Distancias"), QStringLiteral("Plan")};
        break;
    case T::recienAbierto:
        d.titulo = QStringLiteral("Recién abierto");
        d.subtitulo = Nombres::delProyecto(proyecto);
        // The subtitle is the project's name rather than one of the program's own texts, so the
        // shell is told to take it as it stands.
        d.subtituloTalCual = true;
        break;
    case T::trazando: {
        // No stroke in progress counts as zero points.
        const qlonglong puntos = modelo.trazo() ? qlonglong(modelo.trazo()->size()) : 0;
        d.titulo = QStringLiteral("Trazando a mano");
        // An open stroke has one wall fewer than points: four points make three walls. The lower
        // bound keeps zero points from giving minus one.
        d.subtitulo = Idioma::contar(std::max<qlonglong>(puntos - 1, 0), QStringLiteral("%lld muro · falta cerrar"),
                                     QStringLiteral("%lld muros · falta cerrar"));
        break;
    }
    case T::alSoltar:
        d.titulo = QStringLiteral("Al soltar");
        d.subtitulo = Formato::medidas({r.largo(), r.ancho()}, 2);
        break;
    case T::aberturaNueva:
        // The opening isn't in the room yet, so its kind comes from the model's settings for the
        // new one and not from a lookup by id.
        d.titulo = Idioma::formato(QStringLiteral("%@ nueva"), {Idioma::traducir(Abertura::nombre(modelo.aberturaNueva().tipo))});
        d.subtitulo = QStringLiteral("Clic en un muro para soltarla");
        d.pestanas = {QStringLiteral("Medidas"), QStringLiteral("Por qué importa")};
        break;
    case T::resumen:
        d.titulo = QStringLiteral("Recinto");
        d.subtitulo = QStringLiteral("Estimado por Sabine");
        break;
    case T::analisis: {
        d.titulo = Idioma::traducir(QStringLiteral("Barrido · "));
        if (const auto b = modelo.barridoEnAnalisis())
            d.titulo += Formato::fechaCorta(b->fecha);
        d.subtitulo = subtituloDeAnalisis(modelo);
        break;
    }
    case T::diseno: {
        const auto activa = modelo.versionActiva();
        d.titulo = activa ? activa->nombre : Idioma::traducir(QStringLiteral("Diseño"));
        // Both conditions are needed: outside the plan tab the subtitle stays "La propuesta" even
        // if `frenoQueSeEnsena` has something to show.
        d.subtitulo = modelo.frenoQueSeEnsena() && modelo.pestanaDeDiseno() == EstudioFacade::PestanaDeDiseno::plano
            ? QStringLiteral("Cobertura")
            : QStringLiteral("La propuesta");
        break;
    }
    case T::salidas:
        d.titulo = QStringLiteral("Salidas");
        d.subtitulo = QStringLiteral("Cotización e informe");
        break;
    case T::geometria:
        d.titulo = QStringLiteral("Geometría");
        d.subtitulo = Formato::m3(Acustica::volumen(r), 1);
        d.pestanas = {QStringLiteral("Medidas"), QStringLiteral("Modos")};
        break;
    case T::superficies:
        d.titulo = QStringLiteral("Superficies");
        d.subtitulo = Idioma::hecho(Idioma::formato(QStringLiteral("%lld caras"), {qlonglong(r.caras.size())}) + QStringLiteral(" · ")
                                    + Idioma::contar(qint64(r.aberturas.size()), QStringLiteral("%lld abertura"),
                                                     QStringLiteral("%lld aberturas")));
        d.pestanas = {QStringLiteral("Caras"), QStringLiteral("Reverberación")};
        break;
    case T::posiciones:
        // An empty plan gives a card without tabs. `contenido` and `pie` make this same test, so a
        // change to it must be made in all three places.
        if (proyecto.plan.posiciones.empty()) {
            d.titulo = QStringLiteral("Posiciones");
            d.subtitulo = QStringLiteral("Sin calcular");
        } else {
            d.titulo = QStringLiteral("Plan de medición");
            const qint64 posiciones = qint64(proyecto.plan.posiciones.size());
            const qint64 bocinas = qint64(Bocinas::bocinasQueSuenan(proyecto).size());
            // The ending about acceptance is added only while the plan has not been accepted.
            d.subtitulo = Idioma::hecho(Idioma::contar(posiciones, QStringLiteral("%lld posición"), QStringLiteral("%lld posiciones"))
                                        + QStringLiteral(" · ")
                                        + Idioma::contar(bocinas, QStringLiteral("%lld bocina"), QStringLiteral("%lld bocinas")))
                + (proyecto.plan.aceptado ? QString() : Idioma::traducir(QStringLiteral(" · por aceptar")));
            d.pestanas = {QStringLiteral("Nivel"), QStringLiteral("Posiciones")};
        }
        break;
    case T::ruido:
        d.titulo = QStringLiteral("Ruido de fondo");
        // A noise measurement under way takes precedence over stored results. After that the last
        // stored one is shown, and `back()` is reached only when the list isn't empty.
        if (modelo.pantallaDeToma() && modelo.pantallaDeToma()->caso == PantallaDeToma::Caso::ruido)
            d.subtitulo = QStringLiteral("Midiendo");
        else if (!proyecto.ruidos.empty())
            d.subtitulo = QStringLiteral("NC-") + QString::number(proyecto.ruidos.back().nc);
        else
            d.subtitulo = QStringLiteral("Sin medir");
        break;
    case T::elemento:
    case T::recintosPro:
    case T::medicionPro:
    case T::resultadoPro:
    case T::capas:
        // `paraElCascaron` passes this empty result on, so no shell is made or refilled for these
        // kinds.
        return std::nullopt;
    }
    return d;
}

// Brings the tab remembered by the model into the range this card has now: a remembered 2 becomes
// 1 on a card with two tabs. With no tabs the upper bound would be minus one, below the lower one,
// which `std::clamp` doesn't allow; the inner `max` makes it 0.
int pestana(const EstudioFacade& modelo, const Tarjeta::Tipo& tipo, qsizetype pestanas)
{
    return std::clamp(modelo.pestanaDeTarjeta(tipo), 0, std::max(int(pestanas) - 1, 0));
}

// Builds the body for one tab as a new widget without a parent, to be handed to a shell. `pestana`
// should come from the function of that name, already within the range of the tabs that `datos`
// gave.
QWidget* contenido(EstudioFacade& modelo, const Proyecto& proyecto, const Tarjeta::Tipo& tipo, int pestana)
{
    const Recinto& r = proyecto.recinto();
    switch (tipo.caso) {
    case T::abertura:
        // The editor needs the opening itself, so it appears only on the first tab and while the
        // opening exists. The second tab and a missing opening both go on to the section below.
        if (const Abertura* a = aberturaDe(r, tipo.id); a && pestana == 0)
            return new EdicionDeAbertura(modelo, *a);
        return Secciones::abertura(modelo, proyecto, false, tipo.id, 1);
    case T::cara:
        return pestana == 0 ? Secciones::caraElegida(proyecto, tipo.cara) : Secciones::superficies(modelo, proyecto, 0);
    case T::bocina:
        // The index is passed exactly when `datos` gave the card its two tabs; otherwise the
        // section gets none.
        return Secciones::bocina(modelo, proyecto, tipo.letra,
                                 Secciones::bocinaConSistema(proyecto, tipo.letra) ? std::optional<int>(pestana) : std::nullopt);
    case T::vertice:
        return Secciones::punto(modelo, proyecto, tipo.indice);
    case T::cota: {
        // The selected end counts only if it belongs to this same dimension. A selection elsewhere
        // leaves `punta` empty, so its index can't be taken for an end of this one.
        const auto& s = modelo.seleccion();
        std::optional<int> punta;
        if (s.caso == EstudioFacade::Seleccion::Caso::puntoDeCota && s.id == tipo.id)
            punta = s.indice;
        return Secciones::cota(proyecto, tipo.id, punta, pestana);
    }
    case T::posicion:
        if (pestana == 0)
            return new TomasDePosicion(modelo, tipo.indice);
        if (pestana == 1)
            return Secciones::posicion(modelo, proyecto, tipo.indice);
        return Secciones::plan(modelo, proyecto);
    case T::recienAbierto:
        return Secciones::recienAbierto(proyecto);
    case T::trazando:
        // The stroke is optional in the model, so an empty widget stands in when there is none to
        // read.
        return modelo.trazo() ? Secciones::trazando(modelo, *modelo.trazo()) : new QWidget;
    case T::alSoltar:
        return Secciones::alSoltar(modelo, proyecto);
    case T::aberturaNueva:
        return Secciones::abertura(modelo, proyecto, true, {}, pestana);
    case T::resumen:
        return Secciones::resumen(modelo, proyecto);
    case T::analisis:
        return Secciones::analisis(modelo, proyecto);
    case T::diseno:
        return SeccionesDeDiseno::diseno(modelo, proyecto);
    case T::salidas:
        return Salidas::secciones(modelo, proyecto);
    case T::geometria:
        return Secciones::geometria(modelo, proyecto, pestana);
    case T::superficies:
        return Secciones::superficies(modelo, proyecto, pestana);
    case T::posiciones:
        // This test comes before the tab is looked at, because a card with an empty plan has no
        // tabs.
        if (proyecto.plan.posiciones.empty())
            return Secciones::posiciones(modelo, proyecto);
        if (pestana == 0)
            return Secciones::nivelDelPlan(modelo, proyecto);
        // The second tab follows acceptance: an accepted plan shows the plan section, one still
        // waiting shows how its positions were chosen.
        return proyecto.plan.aceptado ? Secciones::plan(modelo, proyecto, 0) : Secciones::comoSeEligieron(modelo, proyecto);
    case T::ruido:
        return Secciones::ruido(modelo, proyecto);
    case T::elemento:
    case T::recintosPro:
    case T::medicionPro:
    case T::resultadoPro:
    case T::capas:
        break;
    }
    // Reached by the kinds that `datos` turns down, so a card made through `crear` doesn't get
    // here. The empty widget keeps the result from being null.
    return new QWidget;
}

namespace {

// Whether the kind's footer is the inspector's footer for the model's state.
bool pieDelInspector(const EstudioFacade& modelo, const Tarjeta::Tipo& tipo)
{
    switch (tipo.caso) {
    // The only kind here that depends on the view: outside the measurement view `pie` goes on to
    // the card's own footer.
    case T::posiciones:
        return modelo.vista() == Vista::medicion;
    case T::recienAbierto:
    case T::trazando:
    case T::alSoltar:
    case T::aberturaNueva:
    case T::resumen:
    case T::analisis:
    case T::diseno:
    case T::salidas:
    case T::ruido:
        return true;
    default:
        return false;
    }
}

} // namespace

// The inspector's footer is tried first, so the switch below sees only what `pieDelInspector`
// declined. Null is a normal result and means the card has no footer.
QWidget* pie(EstudioFacade& modelo, const Proyecto& proyecto, const Tarjeta::Tipo& tipo)
{
    if (pieDelInspector(modelo, tipo))
        return Inspector::pieActual(modelo);
    switch (tipo.caso) {
    case T::abertura: {
        // Copied because the button's action runs long after the `tipo` reference has gone; the
        // face below is copied for the same reason.
        const QUuid id = tipo.id;
        return botonDelPie(QStringLiteral("Quitar la abertura"), QStringLiteral("trash"), Boton::Estilo::linea,
                           [&modelo, id] { modelo.quitarAbertura(id); });
    }
    case T::cara: {
        const QString cara = tipo.cara;
        return botonDelPie(QStringLiteral("Cambiar el material"), QStringLiteral("edit"), Boton::Estilo::acento,
                           [&modelo, cara] { modelo.ponerCaraEnCatalogo(cara); });
    }
    case T::posicion:
        return conMargen(new AccionesDePosicion(modelo, tipo.indice));
    // Met only outside the measurement view. An empty plan offers the button that makes one; once
    // there are positions, no footer is given.
    case T::posiciones:
        if (!proyecto.plan.posiciones.empty())
            return nullptr;
        return botonDelPie(QStringLiteral("Planear la medición"), {}, Boton::Estilo::acento,
                           [&modelo] { modelo.planearLaMedicion(); });
    default:
        return nullptr;
    }
}

// `suelta` is fixed when the shell is made, so a card built for its own window also docks again on
// closing, and a docked one just closes.
void cerrar(EstudioFacade& modelo, bool suelta)
{
    modelo.cerrarTarjeta();
    if (suelta)
        VentanaDeTarjeta::anclar(modelo);
}

namespace {

// What the shell of the model's current card shows; none without a project or a card.
std::optional<std::pair<Tarjeta::Tipo, CascaronDeTarjeta::Datos>> paraElCascaron(
    const EstudioFacade& modelo, std::optional<Tarjetas::Flecha> flecha, double altoMaximo, bool suelta)
{
    const Proyecto* p = modelo.proyecto();
    // The room test comes before the card is asked for, since `datos` reads the project's room at
    // once.
    const auto cual = p && !p->recintos.empty() ? modelo.tarjeta() : std::nullopt;
    if (!cual)
        return std::nullopt;
    const auto d = datos(modelo, *p, cual->tipo);
    if (!d)
        return std::nullopt;
    CascaronDeTarjeta::Datos datosDelCascaron;
    datosDelCascaron.titulo = d->titulo;
    datosDelCascaron.subtitulo = d->subtitulo;
    datosDelCascaron.subtituloTalCual = d->subtituloTalCual;
    datosDelCascaron.pestanas = d->pestanas;
    // Worked out after the tabs are known, because their number limits the index.
    datosDelCascaron.pestana = pestana(modelo, cual->tipo, d->pestanas.size());
    datosDelCascaron.flecha = flecha;
    datosDelCascaron.altoMaximo = altoMaximo;
    datosDelCascaron.suelta = suelta;
    // Folding applies to the docked card alone; a floating one keeps the default of the shell's
    // data.
    if (!suelta)
        datosDelCascaron.plegada = modelo.tarjetaPlegada();
    return std::pair(cual->tipo, datosDelCascaron);
}

// What the body of a card kind shows apart from the rest of the model: the analysis
// card's tab. Empty for the kinds whose bodies are not kept.
QString claveDelCuerpo(const EstudioFacade& modelo, const Tarjeta::Tipo& tipo)
{
    if (tipo.caso != T::analisis)
        return {};
    // The same fallback as in `subtituloDeAnalisis`: no tab chosen and the decay tab give one key,
    // and so count as the same body.
    const auto pestana = modelo.pestanaDeAnalisis().value_or(EstudioFacade::PestanaDeAnalisis::decaimiento);
    return tipo.clave() + QLatin1Char('/') + EstudioFacade::valor(pestana);
}

} // namespace

// Fills a shell that already exists, trying the lighter way first. False means that nothing was
// touched: there is no card to show, its kind is not `hecha`, or the shell doesn't admit the new
// data. The caller then needs `crear` for a new shell.
bool rellenar(CascaronDeTarjeta& tarjeta, const Tarjeta::Tipo& hecha, EstudioFacade& modelo,
              std::optional<Tarjetas::Flecha> flecha, double altoMaximo, bool suelta)
{
    const auto cascaron = paraElCascaron(modelo, flecha, altoMaximo, suelta);
    // The order matters: the later tests read `cascaron`, which must hold something by then.
    if (!cascaron || !(cascaron->first == hecha) || !tarjeta.admite(cascaron->second))
        return false;
    const auto& [tipo, datosDelCascaron] = *cascaron;
    const QString clave = claveDelCuerpo(modelo, tipo);
    const Proyecto& p = *modelo.proyecto();
    CascaronDeTarjeta::PieNuevo pieNuevo;
    // A recipe instead of a finished footer, so that none is built unless the shell asks. The kind
    // is copied, but `p` refers to the model's project, so the recipe holds only while that
    // project stays in place.
    pieNuevo.hacer = [&modelo, &p, tipo = tipo] { return pie(modelo, p, tipo); };
    // The inspector's footer of keys takes the next one's keys in place.
    if (pieDelInspector(modelo, tipo))
        pieNuevo.renovar = [&modelo](QWidget* mostrado) { return Inspector::renovarPie(mostrado, modelo); };
    // Tried before `contenido` is called: when this succeeds, no new body is built at all.
    if (tarjeta.reponer(datosDelCascaron, clave, pieNuevo))
        return true;
    tarjeta.rellenar(datosDelCascaron, contenido(modelo, p, tipo, datosDelCascaron.pestana), pieNuevo, clave);
    return true;
}

// Gives null when the model has no card to show; otherwise a new shell with `padre` as its parent.
// The callbacks keep a reference to the model, which must therefore outlive the shell.
CascaronDeTarjeta* crear(EstudioFacade& modelo, std::optional<Tarjetas::Flecha> flecha, double altoMaximo, bool suelta,
                         QWidget* padre)
{
    const auto cascaron = paraElCascaron(modelo, flecha, altoMaximo, suelta);
    if (!cascaron)
        return nullptr;
    // A copy, since the callbacks outlast the local `cascaron`.
    const Tarjeta::Tipo tipo = cascaron->first;
    const CascaronDeTarjeta::Datos& datosDelCascaron = cascaron->second;
    // Not null at this point: `paraElCascaron` would have given nothing without a project.
    const Proyecto* p = modelo.proyecto();
    auto* t = new CascaronDeTarjeta(datosDelCascaron, contenido(modelo, *p, tipo, datosDelCascaron.pestana),
                                    pie(modelo, *p, tipo), padre);
    t->setProperty("tipoDeTarjeta", tipo.clave());
    t->alCerrar = [&modelo, suelta] { cerrar(modelo, suelta); };
    // The kind is fixed here for the life of the shell, so a chosen tab is recorded under it. That
    // is why `rellenar` must refuse a card of another kind: its tabs would be stored under the old
    // one.
    t->alElegirPestana = [&modelo, tipo](int i) { modelo.elegirPestanaDeTarjeta(i, tipo); };
    t->alPlegar = [&modelo](bool plegada) { modelo.ponerTarjetaPlegada(plegada); };
    t->alAnclar = [&modelo] { VentanaDeTarjeta::anclar(modelo); };
    // Only a docked card can be pulled out, so on a floating one this callback is left unset.
    if (!suelta)
        t->alSacar = [&modelo](QPointF inicio, QPointF pantalla, bool fin) {
            VentanaDeTarjeta::arrastrar(modelo, inicio, pantalla, fin);
        };
    return t;
}

} // namespace TarjetaDeEleccion
