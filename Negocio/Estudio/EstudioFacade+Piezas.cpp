// Treatment pieces of the active proposal: where a dropped or dragged piece goes, and
// the plan's piece gestures. Every change goes through cambiarVersion; a gesture rewrites
// the piece at every pointer change and records one history entry on release.

#include "Negocio/Estudio/EstudioFacade.h"

#include "Dominio/Catalogo/Catalogo.h"

#include "Dominio/Comun/EnMedioDeFrase.h"
#include "Dominio/Acustica/Absorcion.h"
#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Tratamiento/Colocacion.h"
#include "Dominio/Tratamiento/Piezas.h"

namespace {

// Places, moves, stretches, raises and removes pieces of the active version. Lookups return
// copies, so a gesture computes the new geometry on a copy and then writes it to the stored piece
// by identifier through cambiarVersion. Pointer moves pass no title; the release passes one with
// an empty change, which is how a long drag becomes a single history entry. Geometry questions go
// to Tratamiento, and an empty answer from it means nothing is changed.
std::optional<Pieza> piezaDe(const std::optional<Version>& version, const QUuid& id)
{
    if (!version)
        return std::nullopt;
    const auto pieza = std::find_if(version->piezas.begin(), version->piezas.end(),
                                    [&](const Pieza& p) { return p.id == id; });
    if (pieza == version->piezas.end())
        return std::nullopt;
    return *pieza;
}

// Applies a change to every stored piece with that identifier.
std::function<void(Version&)> enLaPieza(const QUuid& id, std::function<void(Pieza&)> cambio)
{
    return [id, cambio = std::move(cambio)](Version& v) {
        for (Pieza& p : v.piezas)
            if (p.id == id)
                cambio(p);
    };
}

std::optional<Acustica::Muro> muroDe(const QString& cara, const Recinto& recinto)
{
    // Empty when the face is not among the room's walls, for example a piece whose face is a
    // different kind of surface; stretching then does nothing.
    for (const Acustica::Muro& muro : Acustica::muros(recinto))
        if (muro.cara.id == cara)
            return muro;
    return std::nullopt;
}

// "panel", "trampa", … in the user's language, for titles that run the name into a sentence.
QString nombreEnFrase(Pieza::Tipo tipo)
{
    return Idioma::enMedioDeFrase(Idioma::traducir(Pieza::nombre(tipo)));
}

Aviso cuidado(const char* titulo, const char* cuerpo)
{
    // Both texts are the Spanish source strings, translated here, so callers pass them
    // untranslated.
    Aviso aviso;
    aviso.tono = Aviso::Tono::cuidado;
    aviso.titulo = Idioma::traducir(QString::fromUtf8(titulo));
    aviso.cuerpo = Idioma::traducir(QString::fromUtf8(cuerpo));
    return aviso;
}

} // namespace

Pieza EstudioFacade::piezaNueva() const
{
    // Any tool other than trap or diffuser gives the generic piece, so this can be called whatever
    // the active tool is.
    Tratamiento::HerramientaDePieza cual = Tratamiento::HerramientaDePieza::pieza;
    if (herramienta() == Herramienta::trampa)
        cual = Tratamiento::HerramientaDePieza::trampa;
    else if (herramienta() == Herramienta::difusor)
        cual = Tratamiento::HerramientaDePieza::difusor;
    return Tratamiento::piezaNueva(cual, materialDePieza_, camaraDePieza_, Acustica::materialDelCatalogo);
}

std::optional<Pieza> EstudioFacade::colocacion(const Pieza& pieza, const Punto& cerca) const
{
    const Proyecto* p = proyecto();
    if (!p)
        return std::nullopt;
    const std::optional<Version> activa = versionActiva();
    // The new place depends on the pieces already in the version and on the grid, reflection and
    // gap settings, so the same point can give another result after one of them changes.
    return Tratamiento::colocacion(pieza, cerca, p->recinto(), activa ? activa->piezas : std::vector<Pieza>{},
                                   {imanARejilla_, imanALaReflexion_, huecoEntrePiezas_});
}

std::optional<Pieza> EstudioFacade::simetrica(const Pieza& pieza) const
{
    const Proyecto* p = proyecto();
    return p ? Tratamiento::simetrica(pieza, p->recinto()) : std::nullopt;
}

std::optional<Punto> EstudioFacade::primeraReflexion(const QString& cara) const
{
    const Proyecto* p = proyecto();
    return p ? Tratamiento::primeraReflexion(cara, p->recinto()) : std::nullopt;
}

bool EstudioFacade::enLaReflexion(const Pieza& pieza) const
{
    const Proyecto* p = proyecto();
    return p && Tratamiento::enLaReflexion(pieza, p->recinto());
}

QString EstudioFacade::nombreDeCara(const QString& cara) const
{
    const Proyecto* p = proyecto();
    // Without a project there is no room to name the face from, so the identifier itself is
    // returned.
    return p ? Tratamiento::nombreDeCara(cara, p->recinto()) : cara;
}

void EstudioFacade::soltarPieza(const Punto& en)
{
    // Comes first so that there is a version to receive the piece and to check its neighbours
    // against.
    asegurarVersion();
    const std::optional<Pieza> puesta = colocacion(piezaNueva(), en);
    if (!puesta) {
        const Pieza::Tipo tipo = piezaNueva().tipo;
        const Proyecto* p = proyecto();
        // The notice speaks of a full wall, so it is given only for wall pieces and only when the
        // outline has at least three vertices; otherwise the drop ends silently.
        if ((tipo == Pieza::Tipo::panel || tipo == Pieza::Tipo::difusor) && p && p->recinto().vertices.size() >= 3)
            avisar(cuidado("Ese muro ya no tiene lugar",
                           "Ni encima ni al lado cabe otra pieza. Prueba en otro muro o achica el hueco entre piezas."),
                   true);
        return;
    }
    std::vector<Pieza> nuevas{*puesta};
    if (simetrico_) {
        if (const std::optional<Pieza> espejo = simetrica(*puesta)) {
            // The piece just placed is not in the version yet, so it is added by hand to the
            // neighbours the mirror must avoid. Without it, a mirror landing on the same wall
            // could overlap its own original.
            std::vector<Pieza> entre{*puesta};
            const std::optional<Version> activa = versionActiva();
            if (activa)
                entre.insert(entre.end(), activa->piezas.begin(), activa->piezas.end());
            // A mirror that does not fit is left out, and the first piece is still placed.
            if (const std::optional<Pieza> cabe = acomodarEnSuMuro(*espejo, entre))
                nuevas.push_back(*cabe);
        }
    }
    // Taken before the change and stored after it, so that ultimaPrediccion_ holds the figures
    // from before the drop. Reading it later would give the new ones.
    std::vector<double> antes = prediccion();
    // Piece and mirror go in with one change, so they share one history entry, titled after the
    // piece that was dropped.
    cambiarVersion(Idioma::formato(QStringLiteral("%@ en %@"),
                                   {Idioma::traducir(Pieza::nombre(puesta->tipo)), nombreDeCara(puesta->cara)}),
                   [&](Version& v) { v.piezas.insert(v.piezas.end(), nuevas.begin(), nuevas.end()); });
    asignar(ultimaPrediccion_, std::move(antes), &EstudioFacade::ultimaPrediccionCambio);
    ponerPiezaElegida(puesta->id);
}

void EstudioFacade::moverPieza(const QUuid& id, const Punto& a)
{
    const std::optional<Pieza> pieza = piezaDe(versionActiva(), id);
    if (!pieza)
        return;
    const std::optional<Pieza> puesta = colocacion(*pieza, a);
    if (!puesta)
        return;
    // Only the placement fields are copied. Material, size and the rest stay as stored, even if
    // the placement returned them different.
    cambiarVersion(std::nullopt, enLaPieza(id, [&](Pieza& p) {
                       p.cara = puesta->cara;
                       p.posicion = puesta->posicion;
                       p.centro = puesta->centro;
                       p.elevacion = puesta->elevacion;
                   }));
    ponerPiezaElegida(id);
}

void EstudioFacade::soltarPiezaArrastrada()
{
    if (!piezaArrastrada_)
        return;
    const QUuid id = *piezaArrastrada_;
    // Cleared before the lookup, so the drag ends even if the piece is no longer in the version.
    ponerPiezaArrastrada(std::nullopt);
    const std::optional<Pieza> pieza = piezaDe(versionActiva(), id);
    if (!pieza)
        return;
    // The piece already lies in its final place from the moves, so the change is empty and only
    // the title matters.
    cambiarVersion(Idioma::formato(QStringLiteral("Movió %@ al %@"), {nombreEnFrase(pieza->tipo), nombreDeCara(pieza->cara)}),
                   [](Version&) {});
    ponerPiezaElegida(id);
}

void EstudioFacade::ponerPiezaEstirada(std::optional<PiezaEstirada> valor)
{
    asignar(piezaEstirada_, std::move(valor), &EstudioFacade::piezaEstiradaCambio);
}

void EstudioFacade::estirarPieza(const Punto& a)
{
    const Proyecto* p = proyecto();
    if (!piezaEstirada_ || !p)
        return;
    const std::optional<Version> activa = versionActiva();
    const std::optional<Pieza> pieza = piezaDe(activa, piezaEstirada_->id);
    if (!pieza)
        return;
    const std::optional<Acustica::Muro> muro = muroDe(pieza->cara, p->recinto());
    if (!muro)
        return;
    // The stretched end stops at the first neighbour on the face; no change fits: none.
    const std::optional<Pieza> estirada = Tratamiento::estirar(*pieza, piezaEstirada_->inicio, a, *muro, activa->piezas);
    if (!estirada)
        return;
    // Position and width change together: stretching one end shifts the piece's position too, and
    // writing only one would move the end that should stay fixed.
    cambiarVersion(std::nullopt, enLaPieza(pieza->id, [&](Pieza& q) {
                       q.posicion = estirada->posicion;
                       q.ancho = estirada->ancho;
                   }));
}

void EstudioFacade::soltarPiezaEstirada()
{
    if (!piezaEstirada_)
        return;
    const QUuid id = piezaEstirada_->id;
    ponerPiezaEstirada(std::nullopt);
    const std::optional<Pieza> pieza = piezaDe(versionActiva(), id);
    if (!pieza)
        return;
    // The width is read from the stored piece, so the title gives the size reached after stops at
    // neighbours, not where the pointer was let go.
    cambiarVersion(Idioma::formato(QStringLiteral("Estiró %@ a %@"), {nombreEnFrase(pieza->tipo), Formato::m(pieza->ancho, 2)}),
                   [](Version&) {});
    ponerPiezaElegida(id);
}

void EstudioFacade::subirPieza(const QUuid& id, double altura)
{
    const Proyecto* p = proyecto();
    const std::optional<Version> activa = versionActiva();
    const std::optional<Pieza> pieza = piezaDe(activa, id);
    // A height that is not a number or is infinite is refused before it reaches the elevation rule
    // or the stored piece.
    if (!p || !pieza || !std::isfinite(altura))
        return;
    const std::optional<double> elevacion = Tratamiento::elevacion(*pieza, altura, p->recinto().alto, activa->piezas);
    // Unlike a blocked stretch, which is silent, a height with no free place is explained to the
    // user and the piece keeps its old elevation.
    if (!elevacion) {
        avisar(cuidado("Ahí ya hay otra pieza",
                       "Las piezas de un muro no se enciman: muévela a un lado o elige otra altura."),
               true);
        return;
    }
    cambiarVersion(std::nullopt, enLaPieza(id, [&](Pieza& q) { q.elevacion = *elevacion; }));
}

void EstudioFacade::cambiarPieza(const QUuid& id, const std::function<void(Pieza&)>& cambio)
{
    if (!piezaDe(versionActiva(), id))
        return;
    // The caller's function is applied as it is, with no placement or overlap check; changes of
    // position belong in moverPieza, estirarPieza or subirPieza.
    cambiarVersion(std::nullopt, enLaPieza(id, cambio));
}

void EstudioFacade::quitarPieza(const QUuid& id)
{
    cambiarVersion(Idioma::traducir(QStringLiteral("Quitó una pieza")),
                   [&](Version& v) { std::erase_if(v.piezas, [&](const Pieza& p) { return p.id == id; }); });
    // The selection is dropped with the piece, so it does not point at an identifier that is gone.
    // Another selected piece stays selected.
    if (piezaElegida_ == id)
        ponerPiezaElegida(std::nullopt);
}

void EstudioFacade::traerDeLaBiblioteca(const Material& material)
{
    if (vista_ != Vista::diseno) {
        ponerVista(Vista::diseno);
        acomodarPaneles();
    }
    // Trap and diffuser have tools of their own and leave the chosen material as it was. Any other
    // entry becomes the material of the generic piece, which piezaNueva reads when the user
    // clicks.
    if (material.id == QLatin1String("trampa")) {
        ponerHerramienta(Herramienta::trampa);
    } else if (material.id == QLatin1String("difusor")) {
        ponerHerramienta(Herramienta::difusor);
    } else {
        ponerMaterialDePieza(material.id);
        ponerHerramienta(Herramienta::pieza);
    }
    Aviso aviso;
    aviso.tono = Aviso::Tono::bien;
    aviso.titulo = Idioma::formato(QStringLiteral("%@ en la mano"), {Catalogo::nombreMostrado(material)});
    aviso.cuerpo = Idioma::traducir(QStringLiteral("Haz clic junto a un muro para ponerla."));
    avisar(aviso, true);
}
