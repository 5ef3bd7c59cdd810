// Where dropped treatment pieces land on a wall, what a gap between panels adds, and
// lengths in feet.

#include "Herramientas/Recorridos/PendientesFases.h"

#include "Dominio/Acustica/Absorcion.h"
#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Acustica/Piezas.h"
#include "Dominio/Acustica/Posiciones.h"
#include "Dominio/Comun/Formato.h"
#include "Dominio/Pasos/Ejemplos.h"
#include "Negocio/Estudio/EstudioFacade.h"

#include <QUuid>

#include <algorithm>
#include <cmath>

namespace Recorridos::Pendientes {

namespace {

const QString este = QStringLiteral("este");

// Worked out here rather than taken from the model, so that a fault there shows.
double bajo(const Pieza& pieza)
{
    // Without an elevation of its own, a piece is centred 1.2 m above the floor but never starts
    // below it. A height of 0.6 gives 0.9; a height of 3 would give -0.3 and is held at 0.
    return pieza.elevacion ? *pieza.elevacion : std::max(1.2 - pieza.alto / 2, 0.0);
}

double arriba(const Pieza& pieza)
{
    return bajo(pieza) + pieza.alto;
}

// Pieces on different faces never overlap, nor does a trap or a cloud with anything. The
// millimetre of tolerance lets pieces touch: one from 0.5 to 1.7 and another starting at 1.7 are
// apart, because 1.7 is not below 1.699.
bool seTraslapan(const Pieza& a, const Pieza& b)
{
    const auto libre = [](const Pieza& p) { return p.tipo == Pieza::Tipo::trampa || p.tipo == Pieza::Tipo::nube; };
    if (a.cara != b.cara || libre(a) || libre(b))
        return false;
    const double t = 0.001;
    const bool aLoLargo = a.posicion < b.posicion + b.ancho - t && b.posicion < a.posicion + a.ancho - t;
    const bool enAltura = bajo(a) < arriba(b) - t && bajo(b) < arriba(a) - t;
    return aLoLargo && enAltura;
}

// The pieces keep the order of the version's list, which the caller relies on when it takes the
// first as the lower one. With no active version the result is empty.
std::vector<Pieza> enEste(const EstudioFacade& s)
{
    std::vector<Pieza> piezas;
    if (const std::optional<Version> v = s.versionActiva())
        for (const Pieza& p : v->piezas)
            if (p.cara == este)
                piezas.push_back(p);
    return piezas;
}

} // namespace

void piezasSoltadas(Corrida& corrida)
{
    EstudioFacade s;
    s.abrir(Ejemplos::casaReforma(), std::nullopt);
    s.ponerVista(Vista::diseno);
    s.asegurarVersion();
    s.ponerHerramienta(Herramienta::pieza);
    s.ponerMaterialDePieza(QStringLiteral("panel-100"));
    s.ponerImanALaReflexion(false);
    // The second check below adds this same 0.05, so the two must change together.
    s.ponerHuecoEntrePiezas(0.05);

    const Proyecto* proyecto = s.proyecto();
    std::optional<Acustica::Muro> muro;
    if (proyecto)
        for (const Acustica::Muro& m : Acustica::muros(proyecto->recinto()))
            if (m.cara.id == este) {
                // The wall is copied out because the loop's reference ends with the loop.
                muro = m;
                break;
            }
    if (!muro) {
        faltan(corrida,
               {"dos paneles en el mismo punto no se enciman", "el segundo va encima, con el hueco", "sin lugar arriba, van al lado",
                "ninguna se sale del muro ni se encima", "separadas por un hueco absorben por sus cantos",
                "y eso baja más la reverberación"},
               QStringLiteral("sin muro «este»"));
        return;
    }
    // The room is copied before the first drop, as dropping changes the study; the project pointer
    // is not read again after this.
    const Recinto r = proyecto->recinto();
    const Punto m{(muro->desde.x + muro->hasta.x) / 2, (muro->desde.y + muro->hasta.y) / 2};

    // Both drops use the very same point, the middle of the wall, so the second has to find
    // another place.
    s.soltarPieza(m);
    s.soltarPieza(m);
    const std::vector<Pieza> e = enEste(s);
    // The size is tested first, here and in the next check, because both elements are then
    // indexed.
    corrida.comprobar(QStringLiteral("dos paneles en el mismo punto no se enciman"),
                      e.size() == 2 && !Acustica::seEnciman(e[0], e[1], 0));
    QStringList tramos;
    for (const Pieza& p : e)
        tramos << QString::asprintf("%.2f–%.2f", bajo(p), arriba(p));
    // If the first panel spans 0.90 to 1.50, the second must start at 1.55. The tolerance of 0.011
    // leaves room for rounding to a centimetre. The position along the wall must be exactly the
    // same, which tells above from beside.
    corrida.comprobar(QStringLiteral("el segundo va encima, con el hueco"),
                      e.size() == 2 && std::abs(bajo(e[1]) - (arriba(e[0]) + 0.05)) < 0.011 && e[1].posicion == e[0].posicion,
                      tramos.join(QStringLiteral(" / ")));

    // Three more drops make five at the same point. It is enough that one of them ends up at
    // another position along the wall.
    for (int i = 0; i < 3; ++i)
        s.soltarPieza(m);
    const std::vector<Pieza> f = enEste(s);
    corrida.comprobar(QStringLiteral("sin lugar arriba, van al lado"),
                      !e.empty() && std::any_of(f.begin(), f.end(), [&](const Pieza& p) { return p.posicion != e[0].posicion; }),
                      QString::number(f.size()) + QStringLiteral(" piezas"));
    bool bien = !f.empty();
    // Each pair is compared once, with the overlap worked out in this file, and each top edge is
    // held against the room's height with a millimetre to spare.
    for (size_t i = 0; i < f.size(); ++i) {
        bien = bien && arriba(f[i]) <= r.alto + 0.001;
        for (size_t j = i + 1; j < f.size(); ++j)
            bien = bien && !seTraslapan(f[i], f[j]);
    }
    // No piece at all keeps inside the wall trivially: that is no pass.
    corrida.comprobar(QStringLiteral("ninguna se sale del muro ni se encima"), bien);

    // The first panel runs from 0.5 to 1.7 along the wall. The second starts at 1.7 and touches
    // it, while the third starts at 1.8 and leaves 10 cm. Size and height are equal, so only the
    // gap can make a difference. The copies need identifiers of their own, having inherited the
    // first one's.
    Pieza pA = panel(QStringLiteral("panel-100"), este, 0.5, 1.2, 0.6, 100);
    pA.elevacion = 1.0;
    Pieza pB = pA;
    pB.id = QUuid::createUuid();
    pB.posicion = 1.7;
    Pieza pC = pA;
    pC.id = QUuid::createUuid();
    pC.posicion = 1.8;
    const double j = Acustica::cantosExpuestos(pA, {pA, pB}, r.alto);
    const double g = Acustica::cantosExpuestos(pA, {pA, pC}, r.alto);
    corrida.comprobar(QStringLiteral("separadas por un hueco absorben por sus cantos"), j < g,
                      QString::asprintf("%.2f > %.2f m²", g, j));
    const std::vector<double> juntas = Acustica::absorcionDePiezas(r, {pA, pB});
    const std::vector<double> separadas = Acustica::absorcionDePiezas(r, {pA, pC});
    // The fourth value is the one reported as 500 Hz. A list that is too short shows 0 in the
    // detail, and the size tests in the check make it fail.
    const double aj = juntas.size() > 3 ? juntas[3] : 0;
    const double ag = separadas.size() > 3 ? separadas[3] : 0;
    corrida.comprobar(QStringLiteral("y eso baja más la reverberación"), juntas.size() > 3 && separadas.size() > 3 && aj < ag,
                      QString::asprintf("%.2f > %.2f sabines a 500 Hz", ag, aj));
}

// The unit is a setting shared by all formatting, so it is switched back to metres before leaving;
// otherwise later text would come out in feet.
void pies(Corrida& corrida)
{
    Formato::ponerEnPies(true);
    // A foot is 0.3048 m, so 3.048 and 1.524 give exactly 10 and 5, and the point below gives 1
    // and 2.
    const QString medidas = Formato::medidas({3.048, 1.524}, 2);
    corrida.comprobar(QStringLiteral("medidas en pies"), medidas == QStringLiteral("10.00 × 5.00 ft"), medidas);
    corrida.comprobar(QStringLiteral("un punto en pies"), Formato::punto(0.3048, 0.6096) == QStringLiteral("1.00, 2.00 ft"));
    // The rule asks for the default 1 m from a wall.
    const QString regla = Acustica::Falta::muro(0.5, Acustica::ReglasDePosicion{}.aMuro).texto();
    // Only the unit is looked for, so the wording of the rule can change without breaking this
    // check.
    corrida.comprobar(QStringLiteral("la regla del muro en pies"), regla.contains(QStringLiteral("ft")), regla);
    Formato::ponerEnPies(false);
}

} // namespace Recorridos::Pendientes
