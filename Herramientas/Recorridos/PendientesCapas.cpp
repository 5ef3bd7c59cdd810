// The layers of a wall build-up: thickness and mass, order, and an own layer.

#include "Herramientas/Recorridos/PendientesFases.h"

#include "Dominio/Aislamiento/Prediccion.h"
#include "Dominio/Aislamiento/Resultados.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Pasos/Ejemplos.h"
#include "Herramientas/Recorridos/Ayudas.h"
#include "Negocio/Estudio/EstudioFacade.h"

#include <QUuid>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace Recorridos::Pendientes {

namespace {

const QString prueba = QStringLiteral("prueba");

// Twice the thickness; the surface mass follows so that the density stays. A layer
// without thickness is left as it is.
void dobleEspesor(Prediccion::Capa& capa)
{
    const double nuevo = 2 * capa.espesorMM;
    if (capa.espesorMM > 0 && nuevo > 0) {
        // The mass goes first because it needs the old thickness. For 10 mm and a mass of 8, the
        // result is 20 * 8 / 10 = 16; had the thickness been replaced already, 20 * 8 / 20 would
        // leave the mass at 8.
        capa.masaSuperficial = nuevo * capa.masaSuperficial / capa.espesorMM;
        capa.espesorMM = nuevo;
    }
}

// An empty optional means there is no project or no wall, while an empty list means a wall without
// layers.
std::optional<QStringList> nombresDeCapas(const Proyecto* p)
{
    if (!p || !p->muro)
        return std::nullopt;
    QStringList nombres;
    for (const Prediccion::Capa& c : p->muro->capas)
        nombres << c.nombre;
    return nombres;
}

// A missing project, a missing prediction and a missing rating all come back as 0, so the caller
// can't tell them apart.
int rw(const Proyecto* p)
{
    if (!p)
        return 0;
    const auto r = Aislamiento::resultadoPrediccion(*p);
    return r && r->rw ? r->rw->valor : 0;
}

// The layers are indexed without a look at their number, so the caller must first make sure there
// are two. A second call undoes the first.
void intercambiarLasDosPrimeras(EstudioFacade& s)
{
    s.cambiarMuro(prueba, [](Prediccion::Elemento& m) { std::swap(m.capas[0], m.capas[1]); });
}

// A mass of 11.2 over 8 mm is 11.2 / 0.008 = 1400, the density the last check expects. Change one
// figure and the other must follow. Each call makes a new identifier, so two results are never the
// same layer.
Prediccion::Capa fibrocemento()
{
    Prediccion::Capa c;
    c.id = QUuid::createUuid();
    c.nombre = QStringLiteral("Fibrocemento 8 mm");
    c.tipo = Prediccion::Capa::Tipo::panel;
    c.espesorMM = 8;
    c.masaSuperficial = 11.2;
    c.moduloElastico = 6.0e9;
    c.perdida = 0.02;
    return c;
}

} // namespace

// Each branch records its checks, failed ones included, so the total stays at four: one from the
// catalogue and three from the sample wall.
void capas(Corrida& corrida)
{
    const auto& catalogo = Prediccion::catalogo();
    if (catalogo.empty()) {
        faltan(corrida, {"otro espesor lleva otra masa"}, QStringLiteral("sin capas de catálogo"));
    } else {
        // Doubling works on a copy, which leaves the catalogue entry intact as the base of the
        // comparison.
        Prediccion::Capa capa = catalogo.front();
        dobleEspesor(capa);
        // A preset without thickness or mass would keep 0 against 0: that is no pass.
        const Prediccion::Capa& base = catalogo.front();
        corrida.comprobar(QStringLiteral("otro espesor lleva otra masa"),
                          base.espesorMM > 0 && base.masaSuperficial > 0
                              && std::abs(capa.masaSuperficial - 2 * base.masaSuperficial) < 0.01);
    }

    // The names are held once so that a failed precondition and a real check report under the same
    // text. The indices follow the order of the checks below.
    const char* resto[] = {"las capas se reordenan", "un panel más grueso aísla más",
                           "una capa propia entra al muro con su densidad"};
    const std::optional<Proyecto> ejemplo = EjemplosPro::de(QStringLiteral("prediccion"));
    if (!ejemplo) {
        faltan(corrida, {resto[0], resto[1], resto[2]}, QStringLiteral("sin el ejemplo «prediccion»"));
        return;
    }
    EstudioFacade s;
    s.abrir(*ejemplo, std::nullopt);

    // No wall becomes an empty list here, so it takes the same path as a wall with too few layers.
    const QStringList n0 = nombresDeCapas(s.proyecto()).value_or(QStringList());
    if (n0.size() < 2) {
        faltan(corrida, {resto[0]}, QStringLiteral("el muro tiene menos de dos capas"));
    } else {
        intercambiarLasDosPrimeras(s);
        const std::optional<QStringList> n1 = nombresDeCapas(s.proyecto());
        QStringList esperado = n0;
        esperado.swapItemsAt(0, 1);
        // Two equal names swapped look the same: the order must show the swap.
        corrida.comprobar(QString::fromUtf8(resto[0]), n1 && *n1 == esperado && esperado != n0);
        // The original order is put back whatever the check said, so the rating below starts from
        // the sample's own wall.
        intercambiarLasDosPrimeras(s);
    }

    const int w0 = rw(s.proyecto());
    // An index is kept, not a pointer, because the change below works on the wall it is handed,
    // which need not be the vector searched here. The index holds as long as no layer is added,
    // removed or moved in between.
    std::optional<size_t> k;
    if (const Proyecto* p = s.proyecto(); p && p->muro) {
        const auto& capas = p->muro->capas;
        const auto panel = std::find_if(capas.begin(), capas.end(),
                                        [](const Prediccion::Capa& c) { return c.tipo == Prediccion::Capa::Tipo::panel; });
        if (panel != capas.end())
            k = size_t(panel - capas.begin());
    }
    if (!k) {
        faltan(corrida, {resto[1]}, QStringLiteral("el muro no tiene un panel"));
    } else {
        s.cambiarMuro(prueba, [&](Prediccion::Elemento& m) { dobleEspesor(m.capas[*k]); });
        // The rating is asked for again after the change; the one taken before serves as the
        // reference, and an equal value does not pass.
        const int w1 = rw(s.proyecto());
        corrida.comprobar(QString::fromUtf8(resto[1]), w0 < w1,
                          QStringLiteral("Rw ") + QString::number(w0) + QStringLiteral(" → ") + QString::number(w1));
    }

    // The layer is built once and kept, because its identifier is what proves that the last layer
    // of the wall is this one.
    const Prediccion::Capa propia = fibrocemento();
    s.cambiarMuro(prueba, [&](Prediccion::Elemento& m) { m.capas.push_back(propia); });
    const Prediccion::Capa* u = nullptr;
    if (const Proyecto* p = s.proyecto(); p && p->muro && !p->muro->capas.empty())
        u = &p->muro->capas.back();
    // The last layer must be the one added, not one that happened to have that density.
    corrida.comprobar(QString::fromUtf8(resto[2]),
                      u && u->id == propia.id && u->espesorMM > 0
                          && std::abs(u->masaSuperficial / (u->espesorMM / 1000) - 1400) < 1);
}

} // namespace Recorridos::Pendientes
