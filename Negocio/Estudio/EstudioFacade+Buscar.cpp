// The search palette: things of the open projects, catalogue materials and commands.

#include "Negocio/Estudio/EstudioFacade.h"

#include "Dominio/Comun/EnMedioDeFrase.h"
#include "Dominio/Catalogo/Catalogo.h"
#include "Dominio/Catalogo/Cotizacion.h"
#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Json/LecturaJson.h"
#include "Negocio/Resultados/Hallazgos.h"

#include <QPointer>

namespace {

// Case, accents and the tilde of ñ do not matter; blanks and tabs at either end go.
QString normalizado(const QString& texto)
{
    // Form D splits a letter from its accent, so "ñ" becomes "n" plus a combining tilde. The loop
    // below can then drop the marks by category, and "Diseño" ends up as "diseno".
    const QString descompuesto = texto.normalized(QString::NormalizationForm_D);
    QString plano;
    plano.reserve(descompuesto.size());
    for (QChar c : descompuesto)
        if (c.category() != QChar::Mark_NonSpacing)
            plano.append(c);
    // The locale is fixed because lower-casing can depend on it; the query and the candidates must
    // be folded by the same rules whatever the interface language.
    plano = QLocale(QStringLiteral("es_MX")).toLower(plano);
    // Blanks inside the text are kept. For a text made of blanks alone inicio reaches fin, the
    // second loop does not run and the result is empty, so such a query counts as no query.
    qsizetype inicio = 0, fin = plano.size();
    while (inicio < fin && (plano[inicio] == u' ' || plano[inicio] == u'\t'))
        ++inicio;
    while (fin > inicio && (plano[fin - 1] == u' ' || plano[fin - 1] == u'\t'))
        --fin;
    return plano.mid(inicio, fin - inicio);
}

QString uuid(const QUuid& id)
{
    return Json::textoDeUuid(id);
}

} // namespace

QString EstudioFacade::valor(Hallado::Grupo grupo)
{
    switch (grupo) {
    case Hallado::Grupo::proyecto: return QStringLiteral("En este proyecto");
    case Hallado::Grupo::catalogo: return QStringLiteral("En el catálogo");
    case Hallado::Grupo::acciones: return QStringLiteral("Acciones");
    }
    // Reached only by a value outside the three enumerators, which gets an empty heading.
    return {};
}

void EstudioFacade::ponerEncargos(Encargos encargos)
{
    // These callbacks carry out commands that the palette offers but this class leaves to its
    // owner. The palette looks them up when a command runs, so replacing them also affects results
    // already listed.
    encargos_ = std::move(encargos);
}

// This setter and the next two pass the same signal, so a listener to busquedaCambio hears about
// visibility, the chosen row and the scope alike.
void EstudioFacade::ponerMostrandoBuscar(bool valor) { asignar(mostrandoBuscar_, valor, &EstudioFacade::busquedaCambio); }
void EstudioFacade::ponerResultadoElegido(int indice) { asignar(resultadoElegido_, indice, &EstudioFacade::busquedaCambio); }
void EstudioFacade::ponerBuscarEnTodos(bool valor) { asignar(buscarEnTodos_, valor, &EstudioFacade::busquedaCambio); }

void EstudioFacade::ponerTextoDeBusqueda(const QString& texto)
{
    asignar(textoDeBusqueda_, texto, &EstudioFacade::busquedaCambio);
    // The old index referred to the list for the previous text, so the choice returns to the first
    // row.
    ponerResultadoElegido(0);
}

void EstudioFacade::ponerMaterialDePieza(const QString& clave)
{
    asignar(materialDePieza_, clave, &EstudioFacade::materialDePiezaCambio);
}

void EstudioFacade::ponerVersionActivaID(std::optional<QUuid> id)
{
    asignar(versionActivaID_, id, &EstudioFacade::versionActivaIDCambio);
}

void EstudioFacade::abrirBuscar()
{
    // The text and the row are reset before the palette is shown, so it does not open on the
    // previous search.
    ponerTextoDeBusqueda(QString());
    ponerResultadoElegido(0);
    ponerMostrandoBuscar(true);
}

// Turns the contents of the chosen projects into palette entries, each with a title, a type, extra
// search words and an action to run later. The order of the pushes matters: resultadosDeBusqueda
// keeps the first five matches of this group, so sweeps come before faces, positions, findings,
// versions and the quotation.
std::vector<EstudioFacade::Hallado> EstudioFacade::delProyecto() const
{
    std::vector<const Abierto*> tabs;
    // With the wide scope the open projects are searched in tab order; otherwise just the active
    // one, and with none active the list stays empty.
    if (buscarEnTodos_) {
        for (const Abierto& tab : abiertos_)
            tabs.push_back(&tab);
    } else if (const Abierto* tab = activo()) {
        tabs.push_back(tab);
    }

    std::vector<Hallado> lista;
    // The actions outlive this const call and change the facade, hence the const_cast. QPointer
    // turns null when the object is destroyed, which lets an action that runs too late do nothing.
    QPointer<EstudioFacade> yo(const_cast<EstudioFacade*>(this));
    for (const Abierto* tab : tabs) {
        const Proyecto& p = tab->proyecto;
        const QUuid pid = p.id;
        const bool esActivo = activoID_ == pid;
        // The project name is added only to results from projects other than the active one, where
        // the title alone would not tell which project is meant.
        const QString sufijo = esActivo ? QString() : QStringLiteral(" · ") + p.nombre;
        // Each action first makes its project the active one, then goes to the thing.
        const auto en = [yo, pid, esActivo](std::function<void(EstudioFacade&)> accion) {
            // Everything is captured by value, with the project as an id instead of a pointer,
            // because the list of open projects may change before the action runs.
            return [yo, pid, esActivo, accion] {
                if (!yo)
                    return;
                if (!esActivo)
                    yo->ponerActivoID(pid);
                accion(*yo);
            };
        };
        // Builds a step that changes the view and then rearranges the panels; the entries below
        // use it alone or follow it with a selection.
        const auto irA = [](Vista vista) {
            return [vista](EstudioFacade& e) {
                e.ponerVista(vista);
                e.acomodarPaneles();
            };
        };

        // Goes backwards so that the sweeps added last come first. With an empty query and six
        // sweeps in the project, the five latest fill the group and the oldest is left out.
        for (auto b = p.barridos.rbegin(); b != p.barridos.rend(); ++b) {
            // One simulated take is enough to label the whole sweep as simulated.
            const bool simulado = std::any_of(b->tomas.begin(), b->tomas.end(),
                                              [](const Toma& t) { return t.audio == QStringLiteral("simulado"); });
            const QUuid id = b->id;
            lista.push_back({QStringLiteral("b") + uuid(id), Hallado::Grupo::proyecto, QStringLiteral("mic"),
                             Idioma::formato(QStringLiteral("Barrido · %@"), {Formato::fecha(b->fecha, QStringLiteral("d MMM"))}) + sufijo,
                             simulado ? QStringLiteral("simulado") : Idioma::traducir(QStringLiteral("medición")), std::nullopt,
                             QStringLiteral("barrido toma medicion"),
                             en([id](EstudioFacade& e) { e.abrirMedicion(id); })});
        }
        for (const Cara& cara : p.recinto().caras) {
            const auto material = Catalogo::material(cara.material);
            // A material of the user's own keeps its name as written, a catalogue one is
            // translated and adapted to the middle of a phrase, and a key the catalogue does not
            // know is shown as it is.
            const QString cual = material ? material->propio ? material->nombre : Idioma::enMedioDeFrase(Idioma::traducir(material->nombre)) : cara.material;
            const QString id = cara.id;
            // The first letter of the key separates the kinds of result. Face ids and position
            // numbers can repeat between projects, so their keys include the project id; sweeps,
            // findings and versions use their own UUID.
            lista.push_back({QStringLiteral("c") + uuid(pid) + cara.id, Hallado::Grupo::proyecto, QStringLiteral("grid"),
                             Idioma::hecho(Idioma::traducir(cara.nombre) + QStringLiteral(" · ") + cual + sufijo),
                             QStringLiteral("superficie"), std::nullopt, QString(),
                             en([irA, id](EstudioFacade& e) {
                                 irA(Vista::recinto)(e);
                                 e.ponerSeleccion(Seleccion::deCara(id));
                             })});
        }
        for (const Posicion& posicion : p.plan.posiciones) {
            const qint64 numero = posicion.numero;
            lista.push_back({QStringLiteral("p") + uuid(pid) + QString::number(numero), Hallado::Grupo::proyecto, QStringLiteral("pin"),
                             Idioma::formato(QStringLiteral("Posición %lld"), {numero}) + sufijo, QStringLiteral("medición"),
                             std::nullopt, QStringLiteral("microfono"),
                             en([irA, numero](EstudioFacade& e) {
                                 irA(Vista::medicion)(e);
                                 e.ponerSeleccion(Seleccion::dePosicion(int(numero)));
                             })});
        }
        for (const Hallazgo& h : p.hallazgos) {
            // Cause and action are kept in Spanish; they are found and shown in the interface language.
            const QString causa = Resultados::enElIdioma(h.causa);
            // The action text and the frequency go into the search words, so a finding can be
            // reached by what to do or by its hertz and not just by the cause in its title.
            QString claves = Resultados::enElIdioma(h.accion) + QLatin1Char(' ');
            if (h.frecuencia)
                claves += Formato::hz(*h.frecuencia);
            lista.push_back({QStringLiteral("h") + uuid(h.id), Hallado::Grupo::proyecto, QStringLiteral("info"), causa + sufijo,
                             QStringLiteral("hallazgo"), std::nullopt, claves, en(irA(Vista::analisis))});
        }
        for (const Version& v : p.versiones) {
            // Material names become search words of the version, so it is found by what it uses.
            // Pieces whose material is not in the catalogue add nothing.
            QStringList materiales;
            for (const Pieza& pieza : v.piezas)
                if (const auto m = Catalogo::material(pieza.material))
                    materiales << m->nombre;
            const QUuid id = v.id;
            lista.push_back({QStringLiteral("v") + uuid(id), Hallado::Grupo::proyecto, QStringLiteral("copy"), v.nombre + sufijo,
                             QStringLiteral("versión"), std::nullopt,
                             Idioma::traducir(QStringLiteral("diseño propuesta tratamiento ")) + materiales.join(u' '),
                             en([irA, id](EstudioFacade& e) {
                                 irA(Vista::diseno)(e);
                                 e.ponerVersionActivaID(id);
                             })});
        }
        // A project holds at most one quotation, so the project id is enough for the key.
        if (p.cotizacion) {
            const QString folio = p.cotizacion->folio;
            lista.push_back({QStringLiteral("i") + uuid(pid), Hallado::Grupo::proyecto, QStringLiteral("copy"),
                             Idioma::formato(QStringLiteral("Informe %@"), {folio}) + sufijo, QStringLiteral("salida"),
                             std::nullopt, QStringLiteral("cotizacion pdf"), en(irA(Vista::salidas))});
        }
    }
    return lista;
}

std::vector<EstudioFacade::Hallado> EstudioFacade::delCatalogo() const
{
    std::vector<Hallado> lista;
    QPointer<EstudioFacade> yo(const_cast<EstudioFacade*>(this));
    for (const Material& m : Catalogo::fabrica()) {
        const bool tratamiento = m.clase == Material::Clase::tratamiento;
        const QString clave = m.id;
        lista.push_back({QStringLiteral("m") + clave, Hallado::Grupo::catalogo, QStringLiteral("search"), m.nombre,
                         tratamiento ? QStringLiteral("pieza") : QStringLiteral("material"), std::nullopt, m.detalle.value_or(QString()),
                         [yo, clave, tratamiento] {
                             if (!yo)
                                 return;
                             // Whether there is an active project is asked when the action runs,
                             // not when the list is built. Without one, or for a material that is
                             // not a treatment, the catalogue opens; otherwise the piece tool
                             // starts with this material loaded.
                             if (!tratamiento || !yo->activo()) {
                                 yo->ponerMostrandoCatalogo(true);
                                 return;
                             }
                             yo->ponerVista(Vista::diseno);
                             yo->acomodarPaneles();
                             yo->ponerMaterialDePieza(clave);
                             yo->ponerHerramienta(Herramienta::pieza);
                         }});
    }
    return lista;
}

std::vector<EstudioFacade::Hallado> EstudioFacade::acciones() const
{
    QPointer<EstudioFacade> yo(const_cast<EstudioFacade*>(this));
    // Takes a pointer to a member of Encargos instead of the callback itself, so the current
    // callback is read at the moment of running. One that was not supplied is skipped.
    const auto encargo = [yo](std::function<void()> EstudioFacade::Encargos::*cual) {
        return [yo, cual] {
            if (yo && yo->encargos_.*cual)
                (yo->encargos_.*cual)();
        };
    };
    const Hallado nuevo{QStringLiteral("a-nuevo"), Hallado::Grupo::acciones, QStringLiteral("plus"),
                        Idioma::traducir(QStringLiteral("Proyecto nuevo")), QString(), QStringLiteral("Ctrl+N"), QString(),
                        encargo(&Encargos::proyectoNuevo)};
    const Proyecto* p = proyecto();
    // Creating a project is the one command that makes sense with nothing open; with a project it
    // goes to the end of the list.
    if (!p)
        return {nuevo};

    std::vector<Hallado> lista;
    // Three commands belong to acondicionamiento projects, making seven in total against four for
    // the others. The group is capped at four, so with an empty query the former show noise,
    // treatment, catalogue and export, and the rest appear by typing.
    if (p->trabajo == Trabajo::acondicionamiento) {
        lista.push_back({QStringLiteral("a-ruido"), Hallado::Grupo::acciones, QStringLiteral("mic"),
                         Idioma::traducir(QStringLiteral("Medir el ruido de fondo")), QString(), std::nullopt, QStringLiteral("nc"),
                         [yo] {
                             if (!yo)
                                 return;
                             yo->irAlPaso(Vista::medicion);
                             yo->ponerMostrandoRuido(true);
                         }});
        lista.push_back({QStringLiteral("a-trat"), Hallado::Grupo::acciones, QStringLiteral("curve"),
                         Idioma::traducir(QStringLiteral("Proponer tratamiento")), QString(), std::nullopt,
                         QStringLiteral("diseño paneles"), [yo] {
                             if (yo)
                                 yo->proponerTratamiento();
                         }});
        lista.push_back({QStringLiteral("a-cat"), Hallado::Grupo::acciones, QStringLiteral("grid"),
                         Idioma::traducir(QStringLiteral("Abrir el catálogo")), QString(), std::nullopt,
                         QStringLiteral("materiales precios"), [yo] {
                             if (yo)
                                 yo->ponerMostrandoCatalogo(true);
                         }});
    }
    lista.push_back({QStringLiteral("a-exp"), Hallado::Grupo::acciones, QStringLiteral("export"),
                     Idioma::traducir(p->trabajo == Trabajo::acondicionamiento ? QStringLiteral("Exportar la cotización")
                                                                               : QStringLiteral("Exportar el informe")),
                     QString(), QStringLiteral("Ctrl+E"), QStringLiteral("pdf informe panel"), [yo] {
                         if (yo)
                             yo->exportar();
                     }});
    lista.push_back({QStringLiteral("a-ver"), Hallado::Grupo::acciones, QStringLiteral("copy"),
                     Idioma::traducir(QStringLiteral("Guardar una versión")), QString(), QStringLiteral("Ctrl+⇧S"),
                     QStringLiteral("historial"), encargo(&Encargos::guardarVersionConNombre)});
    lista.push_back({QStringLiteral("a-aj"), Hallado::Grupo::acciones, QStringLiteral("gear"),
                     Idioma::traducir(QStringLiteral("Ajustes")), QString(), QStringLiteral("Ctrl+,"),
                     QStringLiteral("preferencias"), encargo(&Encargos::abrirAjustes)});
    lista.push_back(nuevo);
    return lista;
}

// Rebuilds the candidates on every call, so moverEnBusqueda and abrirResultado work with the
// projects as they are at that moment and the index they use must be checked against the new list.
std::vector<EstudioFacade::Hallado> EstudioFacade::resultadosDeBusqueda() const
{
    const QString consulta = normalizado(textoDeBusqueda_);
    std::vector<Hallado> candidatos = delProyecto();
    for (auto&& lista : {delCatalogo(), acciones()})
        candidatos.insert(candidatos.end(), lista.begin(), lista.end());

    std::vector<Hallado> resultado;
    // One pass per group keeps the groups in this order and applies the caps, so at most 14
    // results come out. Within a group the candidates keep the order in which they were built.
    for (const auto& [grupo, tope] : {std::pair{Hallado::Grupo::proyecto, 5}, std::pair{Hallado::Grupo::catalogo, 5},
                                      std::pair{Hallado::Grupo::acciones, 4}}) {
        int puestos = 0;
        for (const Hallado& h : candidatos) {
            if (h.grupo != grupo || puestos >= tope)
                continue;
            // With no query the catalogue is left out and projects and commands are offered.
            // Otherwise the query must appear as one unbroken stretch of the title, type and
            // search words joined by blanks: "Diseño" becomes "diseno" and finds the treatment
            // command through its words "diseño paneles".
            const bool entra = consulta.isEmpty()
                                   ? grupo != Hallado::Grupo::catalogo
                                   : normalizado(h.titulo + u' ' + h.tipo + u' ' + h.claves).contains(consulta);
            if (entra) {
                resultado.push_back(h);
                ++puestos;
            }
        }
    }
    return resultado;
}

void EstudioFacade::moverEnBusqueda(int paso)
{
    const int n = static_cast<int>(resultadosDeBusqueda().size());
    if (n == 0)
        return;
    // In C++ the remainder keeps the sign of the dividend, so n is added before the second one.
    // With five results, going up from row 0 gives (-1 + 5) % 5 = 4, and going down from row 4
    // gives 0.
    ponerResultadoElegido(((resultadoElegido_ + paso) % n + n) % n);
}

void EstudioFacade::abrirResultado(std::optional<int> indice)
{
    const auto resultados = resultadosDeBusqueda();
    const int i = indice.value_or(resultadoElegido_);
    // An index outside the list, which includes an empty list, does nothing and leaves the palette
    // open.
    if (i < 0 || i >= static_cast<int>(resultados.size()))
        return;
    // The palette closes before the action runs, as the action may change the view or open another
    // panel. The local copy of the results keeps the action alive meanwhile.
    ponerMostrandoBuscar(false);
    if (resultados[size_t(i)].abrir)
        resultados[size_t(i)].abrir();
}

QString EstudioFacade::ambitoDeBusqueda() const
{
    // Follows the same choice as delProyecto, so the label names the scope actually searched.
    if (buscarEnTodos_)
        return Idioma::traducir(QStringLiteral("Todos los abiertos"));
    if (const Proyecto* p = proyecto())
        return p->nombre;
    return Idioma::traducir(QStringLiteral("Sin proyecto"));
}

void EstudioFacade::exportar()
{
    if (!activo())
        return;
    // Changes to the outputs view before raising the export flag; without an active project
    // neither happens.
    ponerVista(Vista::salidas);
    acomodarPaneles();
    ponerMostrandoExportar(true);
}
