// Treatment proposals of the active project: creating, naming, copying, deleting and
// choosing the one to quote. Refusals are silent (the dialogs show porQueNoSeBorra), but
// for a typed name past a line of the document, which a notice names.

#include "Negocio/Estudio/EstudioFacade.h"

#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Acustica/Piezas.h"
#include "Dominio/Acustica/Reflexiones.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Comun/Literal.h"
#include "Negocio/Archivo/UnaLinea.h"

#include <QStringList>

namespace {

// Keeps the treatment proposals of the active project, each a Version with its pieces and a name
// such as "v2 · sin nube": a numbered label, this separator and free text. The active one is found
// through versionActivaID_, with the last in the list as fallback. User changes look the proposal
// up first and then alter it by index inside editar, many leaving a history line; asegurarVersion
// and sembrarVersiones write the tab directly instead. A quoted proposal is kept from deletion by
// esCotizada, which the deleting methods and the search for duplicates share.
const QString separador = QStringLiteral(" · ");
// Checked in otraVersion, which does nothing once the project holds this many.
constexpr size_t maximoDePropuestas = 8;

// The part of a name before its first separator, or the whole name.
QString etiquetaDe(const QString& nombre)
{
    // "v2 · sin nube" gives "v2", and only the first separator counts, so "v2 · a · b" gives "v2"
    // too.
    const qsizetype corte = nombre.indexOf(separador);
    return corte < 0 ? nombre : nombre.left(corte);
}

// Trims spaces and tabs only: a line break typed in a label stays part of it.
QString recortar(const QString& texto)
{
    qsizetype desde = 0;
    qsizetype hasta = texto.size();
    auto blanco = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (desde < hasta && blanco(texto[desde]))
        ++desde;
    // For a text of blanks alone, desde has already reached hasta, so this loop does not run and
    // the result is empty.
    while (hasta > desde && blanco(texto[hasta - 1]))
        --hasta;
    return texto.mid(desde, hasta - desde);
}

// Text key for comparing pieces by content. The id is left out, because otraVersion gives copied
// pieces new ones and they must still match. Seventeen significant digits are enough to tell any
// two different doubles apart, so close positions do not merge.
QString huella(const Pieza& p)
{
    // Indexed by the value of Pieza::Tipo, so the order here must follow that of the enumerators,
    // and a new type needs its entry.
    static const char* tipos[] = {"panel", "trampa", "nube", "difusor"};
    return QStringList{QString::fromLatin1(tipos[static_cast<int>(p.tipo)]), p.material, p.cara,
                       QString::number(p.posicion, 'g', 17), QString::number(p.ancho, 'g', 17),
                       QString::number(p.alto, 'g', 17), QString::number(p.espesorMM),
                       QString::number(p.camaraMM)}
        .join(QLatin1Char('|'));
}

QStringList huella(const Version& v)
{
    QStringList lista;
    for (const Pieza& p : v.piezas)
        lista << huella(p);
    // Sorting makes the order of the pieces irrelevant. Repeated pieces stay in the list, so two
    // equal panels do not match one.
    lista.sort();
    return lista;
}

} // namespace

EventoDelHistorial EstudioFacade::evento(EventoDelHistorial::Tipo tipo, const QString& titulo, const QString& detalle)
{
    // Titles and details are put together from names: each stays within a line.
    EventoDelHistorial e;
    e.tipo = tipo;
    e.titulo = Archivo::acortado(titulo);
    e.detalle = Archivo::acortado(detalle);
    return e;
}

bool EstudioFacade::esCotizada(const Proyecto& p, const QUuid& id) const
{
    // Two marks count: the proposal chosen for quoting and the one an existing quotation cites.
    // Either is enough to protect it.
    return p.versionCotizada == id || (p.cotizacion && p.cotizacion->version == id);
}

std::optional<Version> EstudioFacade::versionActiva() const
{
    const Proyecto* p = proyecto();
    if (!p || p->versiones.empty())
        return std::nullopt;
    // An id that no longer matches falls through to the last proposal, so the result is empty only
    // without a project or without proposals. What comes back is a copy: changing it does not
    // change the project.
    if (versionActivaID_) {
        for (const Version& v : p->versiones)
            if (v.id == *versionActivaID_)
                return v;
    }
    return p->versiones.back();
}

void EstudioFacade::asegurarVersion()
{
    const Abierto* actual = activo();
    if (!actual || !actual->proyecto.versiones.empty())
        return;
    Abierto tab = *actual;
    Version v;
    v.nombre = QStringLiteral("v1 · primera");
    // The list takes a copy of v with the same id, so v.id can still name the active proposal
    // afterwards.
    tab.proyecto.versiones = {v};
    tab.sucio = true;
    ponerActivo(tab);
    ponerVersionActivaID(v.id);
}

void EstudioFacade::cambiarVersion(const std::optional<QString>& titulo, const std::function<void(Version&)>& cambio)
{
    const std::optional<Version> activa = versionActiva();
    const Proyecto* p = proyecto();
    if (!activa || !p)
        return;
    const auto cual = std::find_if(p->versiones.begin(), p->versiones.end(),
                                   [&](const Version& v) { return v.id == activa->id; });
    if (cual == p->versiones.end())
        return;
    // An index is carried into the edit rather than the iterator, which belongs to the list seen
    // through p and not necessarily to the one in q.
    const size_t indice = cual - p->versiones.begin();
    editar([&](Proyecto& q) {
        Version& v = q.versiones[indice];
        cambio(v);
        // The name is read after cambio has run, so a change that renames the proposal is noted
        // under its new name. Without a title this adds no history line.
        if (titulo)
            q.historial.push_back(evento(EventoDelHistorial::Tipo::cambio, *titulo, v.nombre));
    });
}

qint64 EstudioFacade::siguienteNumeroDeVersion() const
{
    const Proyecto* p = proyecto();
    if (!p)
        return 1;
    std::optional<qint64> mayor;
    for (const Version& v : p->versiones) {
        const QStringList partes = v.nombre.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (partes.isEmpty())
            continue;
        bool ok = false;
        // Drops the first character of the first word and reads the rest as a number: "v3 · con
        // difusión" gives 3. Names that do not parse are passed over.
        const qint64 n = partes.front().mid(1).toLongLong(&ok, 10);
        if (ok)
            mayor = std::max(mayor.value_or(n), n);
    }
    // One past the highest number, not the count: with v1 and v3 the next is 4, which avoids a
    // second v3. Deleting the highest frees its number again.
    return mayor ? *mayor + 1 : 1;
}

void EstudioFacade::otraVersion(const QString& nombre, bool copiar)
{
    const Proyecto* p = proyecto();
    if (!p || p->versiones.size() >= maximoDePropuestas)
        return;
    const std::optional<Version> actual = versionActiva();
    // Asking for a copy with no proposal to copy from makes an empty one, and the label and notice
    // below follow this flag, not copiar.
    const bool copia = copiar && actual;
    Version nueva;
    if (copia) {
        nueva.piezas = actual->piezas;
        // Fresh ids keep the copied pieces distinct from those of the source proposal.
        for (Pieza& pieza : nueva.piezas)
            pieza.id = QUuid::createUuid();
    }
    const qint64 numero = siguienteNumeroDeVersion();
    const QString base = actual ? etiquetaDe(actual->nombre) : QString();
    QString etiqueta = recortar(nombre);
    // Checked before anything is added, so a name that does not fit leaves the project as it was.
    if (!cabeEnUnaLinea(QStringLiteral("No nació la propuesta"), QStringLiteral("Nombre"), etiqueta))
        return;
    // With "v2 · sin nube" active, v3 the highest and nothing typed, the copy is called "v4 ·
    // copia de v2": only the numbered part of the source name is used, so labels do not pile up
    // copy after copy.
    if (etiqueta.isEmpty())
        etiqueta = copia ? Idioma::formato(QStringLiteral("copia de %@"), {base}) : Idioma::traducir(QStringLiteral("vacía"));
    // The number goes first, whole; a label typed up to a line is cut short after it.
    nueva.nombre = Archivo::acortado(Idioma::formato(QStringLiteral("v%lld · "), {numero}) + etiqueta);

    editar([&](Proyecto& q) {
        q.versiones.push_back(nueva);
        q.historial.push_back(evento(EventoDelHistorial::Tipo::version,
                                     Archivo::enUnaLinea(QStringLiteral("Versión guardada · «%@»"),
                                                         {Idioma::traducir(nueva.nombre)}),
                                     QStringLiteral("propuesta")));
    });
    // Set after the edit, once the list holds a proposal with this id.
    ponerVersionActivaID(nueva.id);
    ponerPidiendoOtraVersion(false);

    Aviso aviso;
    aviso.tono = Aviso::Tono::bien;
    aviso.titulo = Idioma::formato(QStringLiteral("Nació la %@"), {Idioma::traducir(nueva.nombre)});
    aviso.cuerpo = copia ? Idioma::formato(nueva.piezas.size() == 1
                                               ? QStringLiteral("Es una copia de la **%@** con su %lld pieza: lo que cambies aquí no toca a la %@.")
                                               : QStringLiteral("Es una copia de la **%@** con sus %lld piezas: lo que cambies aquí no toca a la %@."),
                                           {Literal::enMarcas(base), qint64(nueva.piezas.size()), Literal::enMarcas(base)})
                         : Idioma::traducir(QStringLiteral("Empieza **sin piezas**: suelta las que quieras probar."));
    aviso.acciones = {{Idioma::traducir(QStringLiteral("Compararlas")), true, QStringLiteral("comparar")}};
    avisar(aviso, true);
}

void EstudioFacade::renombrarVersion(const QUuid& id, const QString& etiqueta)
{
    const Proyecto* p = proyecto();
    const QString limpia = recortar(etiqueta);
    // A blank label is refused first and without a notice; one that is too long gets the notice
    // from cabeEnUnaLinea.
    if (!p || limpia.isEmpty()
        || !cabeEnUnaLinea(QStringLiteral("No se cambió el nombre de la propuesta"), QStringLiteral("Nombre"), limpia))
        return;
    const auto cual = std::find_if(p->versiones.begin(), p->versiones.end(), [&](const Version& v) { return v.id == id; });
    if (cual == p->versiones.end())
        return;
    const size_t indice = cual - p->versiones.begin();
    editar([&](Proyecto& q) {
        Version& v = q.versiones[indice];
        // The numbered part stays and only the text after it changes: "v2 · sin nube" renamed to
        // "final" becomes "v2 · final". This keeps the numbers that siguienteNumeroDeVersion
        // reads.
        v.nombre = Archivo::acortado(etiquetaDe(v.nombre) + separador + limpia);
    });
}

std::optional<QString> EstudioFacade::porQueNoSeBorra(const QUuid& id) const
{
    const Proyecto* p = proyecto();
    if (!p)
        return QString();
    if (p->versiones.size() < 2)
        return Idioma::traducir(QStringLiteral("Es la única propuesta."));
    if (esCotizada(*p, id))
        return Idioma::traducir(QStringLiteral("Es la que está cotizada: la cotización la cita."));
    return std::nullopt;
}

void EstudioFacade::borrarVersion(const QUuid& id)
{
    const Proyecto* p = proyecto();
    // The same conditions as porQueNoSeBorra, so the two must change together. Requiring two
    // proposals also guarantees that one is left for back() after the erase.
    if (!p || p->versiones.size() < 2 || esCotizada(*p, id))
        return;
    const auto cual = std::find_if(p->versiones.begin(), p->versiones.end(), [&](const Version& v) { return v.id == id; });
    if (cual == p->versiones.end())
        return;
    const size_t indice = cual - p->versiones.begin();
    QUuid ultima;
    editar([&](Proyecto& q) {
        // Copied before the erase, since the history line is written after the proposal is gone.
        const QString nombre = q.versiones[indice].nombre;
        q.versiones.erase(q.versiones.begin() + indice);
        q.historial.push_back(evento(EventoDelHistorial::Tipo::cambio,
                                     Archivo::enUnaLinea(QStringLiteral("Borró la propuesta «%@»"), {Idioma::traducir(nombre)}),
                                     QStringLiteral("propuesta")));
        ultima = q.versiones.back().id;
    });
    // Deleting some other proposal leaves the active one alone. An unset id matches nothing here
    // and versionActiva goes on falling back to the last.
    if (versionActivaID_ == id)
        ponerVersionActivaID(ultima);
    ponerPidiendoBorrarVersion(std::nullopt);
}

void EstudioFacade::borrarVersiones(const QSet<QUuid>& ids)
{
    const Proyecto* p = proyecto();
    if (!p)
        return;
    QSet<QUuid> quitar;
    bool cotizadaPedida = false;
    for (const QUuid& id : ids) {
        // Quoted proposals drop out of the request instead of stopping it; the flag only serves
        // the notice at the end.
        if (esCotizada(*p, id))
            cotizadaPedida = true;
        else
            quitar.insert(id);
    }
    std::vector<Version> quedan;
    for (const Version& v : p->versiones)
        if (!quitar.contains(v.id))
            quedan.push_back(v);
    // A project that had proposals never ends up with none: if all three of three are asked for
    // and none is quoted, the last stays and two are deleted.
    if (quedan.empty() && !p->versiones.empty())
        quedan.push_back(p->versiones.back());
    // Counted from the lists and not from ids, so unknown ids and the one held back do not inflate
    // the number. Zero leaves no history line and no notice.
    const qint64 borradas = qint64(p->versiones.size() - quedan.size());
    if (borradas == 0)
        return;
    editar([&](Proyecto& q) {
        q.versiones = quedan;
        q.historial.push_back(evento(EventoDelHistorial::Tipo::cambio,
                                     borradas == 1 ? Idioma::traducir(QStringLiteral("Borró 1 propuesta"))
                                                   : Idioma::formato(QStringLiteral("Borró %lld propuestas"), {borradas}),
                                     QStringLiteral("limpieza")));
    });
    // Needed only when the active proposal was among those deleted. The early return above ensures
    // quedan is not empty here, because something was deleted and at least one is always kept.
    if (versionActivaID_ && std::none_of(quedan.begin(), quedan.end(), [&](const Version& v) { return v.id == *versionActivaID_; }))
        ponerVersionActivaID(quedan.back().id);

    Aviso aviso;
    aviso.tono = Aviso::Tono::bien;
    aviso.titulo = borradas == 1 ? Idioma::traducir(QStringLiteral("Se borró 1 propuesta"))
                                 : Idioma::formato(QStringLiteral("Se borraron %lld propuestas"), {borradas});
    aviso.cuerpo = quedan.size() == 1 ? Idioma::traducir(QStringLiteral("Queda 1."))
                                      : Idioma::formato(QStringLiteral("Quedan %lld."), {qint64(quedan.size())});
    // Only a quoted one asked for is kept for that reason: the last one stays for another.
    if (cotizadaPedida)
        aviso.cuerpo += Idioma::traducir(QStringLiteral(" La cotizada no se borra: la cotización la cita."));
    aviso.cuerpo += Idioma::traducir(QStringLiteral(" Queda anotado en el Historial."));
    avisar(aviso, true);
}

QSet<QUuid> EstudioFacade::copiasIdenticas() const
{
    QSet<QUuid> copias;
    const Proyecto* p = proyecto();
    if (!p)
        return copias;
    std::vector<QStringList> vistas;
    for (const Version& v : p->versiones) {
        const QStringList h = huella(v);
        // The first proposal with a given content is never reported, only later ones, so deleting
        // the whole result keeps one of each. Names play no part, and two proposals without pieces
        // count as equal.
        if (std::find(vistas.begin(), vistas.end(), h) != vistas.end()) {
            // A quoted duplicate is left out of the result, so both it and the earlier one it
            // matches remain.
            if (!esCotizada(*p, v.id))
                copias.insert(v.id);
        } else {
            vistas.push_back(h);
        }
    }
    return copias;
}

void EstudioFacade::cotizar(const QUuid& id)
{
    const bool hecho = editar([&](Proyecto& q) {
        // A quotation drawn up for another proposal is dropped, so that it cannot contradict
        // versionCotizada. Choosing the same proposal again keeps it.
        if (q.cotizacion && q.cotizacion->version != id)
            q.cotizacion.reset();
        q.versionCotizada = id;
    });
    if (!hecho)
        return;
    ponerVista(Vista::salidas);
    acomodarPaneles();
}

std::optional<Pieza> EstudioFacade::acomodarEnSuMuro(const Pieza& pieza, const std::vector<Pieza>& entre) const
{
    const Proyecto* p = proyecto();
    if (!p)
        return pieza;
    const Recinto& recinto = p->recinto();
    for (const Acustica::Muro& muro : Acustica::muros(recinto)) {
        if (muro.cara.id != pieza.cara)
            continue;
        // Taken from the wall's end points, so it also holds for walls that do not run along an
        // axis.
        const double largo = std::hypot(muro.hasta.x - muro.desde.x, muro.hasta.y - muro.desde.y);
        // Can come back empty, in which case the caller has no place for the piece.
        return Acustica::acomodar(pieza, entre, recinto.alto, largo, huecoEntrePiezas_);
    }
    return pieza;  // ceiling and floor pieces
}

void EstudioFacade::sembrarVersiones()
{
    const Abierto* actual = activo();
    if (!actual)
        return;
    const Recinto& recinto = actual->proyecto.recinto();
    const std::vector<Acustica::Muro> muros = Acustica::muros(recinto);

    auto pieza = [](Pieza::Tipo tipo, const QString& material, const QString& cara, double posicion, double ancho,
                    double alto, qint64 espesor, qint64 camara) {
        Pieza p;
        p.tipo = tipo;
        p.material = material;
        p.cara = cara;
        p.posicion = posicion;
        p.ancho = ancho;
        p.alto = alto;
        p.espesorMM = espesor;
        p.camaraMM = camara;
        return p;
    };

    // Shared by the three proposals: one trap for each wall, then side panels where a listening
    // point makes reflections computable.
    std::vector<Pieza> base;
    for (const Acustica::Muro& muro : muros)
        base.push_back(pieza(Pieza::Tipo::trampa, QStringLiteral("trampa"), muro.cara.id, 0, 0.6, 2.4, 300, 0));
    if (recinto.escucha) {
        // For each speaker, the first reflection listed on that side wall places one panel. A
        // missing wall, or a reflection without a point, just means one panel fewer.
        for (const QString lado : {QStringLiteral("este"), QStringLiteral("oeste")}) {
            const auto muro = std::find_if(muros.begin(), muros.end(), [&](const Acustica::Muro& m) { return m.cara.id == lado; });
            if (muro == muros.end())
                continue;
            for (const Bocina& bocina : recinto.bocinas) {
                const std::vector<Acustica::Reflexion> lista = Acustica::reflexiones(bocina, *recinto.escucha, 1.2, recinto);
                const auto primera = std::find_if(lista.begin(), lista.end(), [&](const Acustica::Reflexion& r) { return r.cara == lado; });
                if (primera == lista.end() || !primera->punto)
                    continue;
                const double d = std::hypot(primera->punto->x - muro->desde.x, primera->punto->y - muro->desde.y);
                // Moves back half of the 1.2 panel width so that the panel centres on the
                // reflection: at 2.0 along the wall it gets 1.4. Near the start of the wall the
                // value stops at 0.05, as with 0.5, which would give -0.1.
                base.push_back(pieza(Pieza::Tipo::panel, QStringLiteral("panel-100"), lado, std::max(d - 0.6, 0.05), 1.2, 0.6, 100, 50));
            }
        }
    }
    std::vector<Pieza> fondo;
    // The positions are 1.2 apart, exactly the width of a panel, so the three sit side by side.
    for (const double posicion : {0.9, 2.1, 3.3})
        fondo.push_back(pieza(Pieza::Tipo::panel, QStringLiteral("panel-100"), QStringLiteral("sur"), posicion, 1.2, 0.6, 100, 50));
    Pieza nube = pieza(Pieza::Tipo::nube, QStringLiteral("nube"), QStringLiteral("techo"), 0, 1.2, 1.2, 50, 200);
    // In a room 5 long and 4 wide the centre falls at 2.5 and 1.68. Its face is not a wall, so
    // acomodarEnSuMuro returns the piece unchanged.
    nube.centro = Punto{0.5 * recinto.largo(), 0.42 * recinto.ancho()};
    const Pieza difusor = pieza(Pieza::Tipo::difusor, QStringLiteral("difusor"), QStringLiteral("sur"), 2.1, 1.2, 0.6, 170, 0);

    auto propuesta = [&](const QString& nombre, std::vector<Pieza> piezas) {
        Version v;
        v.nombre = nombre;
        for (const Pieza& p : piezas)
            if (const std::optional<Pieza> puesta = acomodarEnSuMuro(p, v.piezas))
                v.piezas.push_back(*puesta);
        return v;
    };
    std::vector<Pieza> dos = base;
    dos.insert(dos.end(), fondo.begin(), fondo.end());
    std::vector<Pieza> tres = base;
    // The middle panel, fondo[1], is skipped because the diffuser takes its place at 2.1 with the
    // same width and height.
    tres.insert(tres.end(), {fondo[0], fondo[2], nube, difusor});

    Abierto tab = *actual;
    // Replaces the whole list, so proposals already in the project do not survive this call. The
    // third one ends up active.
    tab.proyecto.versiones = {propuesta(QStringLiteral("v1 · primera"), base), propuesta(QStringLiteral("v2 · sin nube"), dos),
                              propuesta(QStringLiteral("v3 · con difusión"), tres)};
    const QUuid tercera = tab.proyecto.versiones.back().id;
    ponerActivo(tab);
    ponerVersionActivaID(tercera);
}
