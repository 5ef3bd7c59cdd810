// Plan, measurements and proposal pages.

#include "Pantallas/Informe/Contenidos.h"
#include "Dominio/Comun/ListaDeBandas.h"

#include "Dominio/Comun/Bandas.h"
#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Pantallas/Informe/PlanoDePapel.h"
#include "SistemaDeDiseno/Fichas.h"

#include <algorithm>
#include <map>

using namespace Papeleria;

namespace Contenidos {

namespace {

// Both charts take the goal and the Schroeder limit from the same input here, so the pages differ
// only in the series they pass.
GraficaDePapel grafica(const EntradaDelInforme& e, std::vector<SerieDePapel> series)
{
    GraficaDePapel g;
    g.series = std::move(series);
    g.objetivo = e.objetivo;
    g.schroeder = e.schroeder;
    return g;
}

} // namespace

// Shows the room's dimensions, its plan and one row per face with the name of its material.
void plano(Hoja& h)
{
    const Recinto& r = h.e.proyecto.recinto();
    h.c.titulo(QStringLiteral("El cuarto"), Formato::medidas({r.largo(), r.ancho(), r.alto}, 2));
    // Without a version to quote the piece list is empty and the plan shows the room alone.
    PlanoDePapel plano{r, h.e.versionACotizar ? h.e.versionACotizar->piezas : std::vector<Pieza>{}};
    // The lambda borrows the local `plano`, so it must run before this function returns.
    h.c.dibujo(340, [&](QPainter& p, QSizeF t) { plano.dibujar(p, t); });
    for (const Cara& cara : r.caras)
        h.c.fila(cara.nombre, nombreEnElCatalogo(h.e.catalogo, cara.material));
}

void mediciones(Hoja& h)
{
    // The set today's figures come from: the one the promise stands on.
    std::optional<QString> subtitulo;
    // With no sweep for today the subtitle stays empty and the title stands alone.
    if (const std::optional<Barrido>& hoy = h.e.barridoDeHoy) {
        subtitulo = Idioma::formato(hoy->tomas.size() == 1 ? QStringLiteral("Barrido del %@ · %lld toma")
                                                           : QStringLiteral("Barrido del %@ · %lld tomas"),
                                    {Formato::fechaCorta(hoy->fecha), qlonglong(hoy->tomas.size())});
    }
    h.c.titulo(QStringLiteral("Cómo suena hoy"), subtitulo);
    const GraficaDePapel g = grafica(h.e, {{serie(h.e.medido), Fichas::Papel::tinta2(), QStringLiteral("medido")}});
    h.c.dibujo(200, [&](QPainter& pintor, QSizeF t) { g.dibujar(pintor, t); });
    h.c.espacio(bajoLaGrafica);
    // The order of the tests matters: a band whose centre is under the Schroeder limit shows the
    // text even when it has a measured time. With a limit of 200, a band centred at 125 gets the
    // text and one centred at 250 its figure. A centre equal to the limit counts as above it.
    for (int b = 0; b < Bandas::cuantas; ++b) {
        const auto i = static_cast<size_t>(b);
        // The dash remains for a band above the limit that has no measured value.
        QString valor = QStringLiteral("—");
        if (Bandas::centros[i] < h.e.schroeder)
            valor = Idioma::traducir(QStringLiteral("debajo de Schroeder"));
        else if (h.e.medido && i < h.e.medido->size() && (*h.e.medido)[i])
            // A band no take has a valid T20 for is read by its T30, as the promise reads it.
            valor = rellenar(QStringLiteral("%.2f s"), {numero((*h.e.medido)[i])})
                  + (i < h.e.medidoConT30.size() && h.e.medidoConT30[i] ? QStringLiteral(" · T30") : QString());
        h.c.fila(Bandas::nombre(b), valor);
    }
    // The margin and r² limits are read from the settings, so the note follows them when they
    // change.
    if (h.tecnico)
        h.c.nota(Idioma::traducir(conValores(
                     QStringLiteral("T20 por mínimos cuadrados de −5 a −25 dB sobre la integral de Schroeder; "
                                    "margen ≥ %.0f dB, r² ≥ %.2f. Schroeder: f = 2000·√(T/V)."),
                     {numero(h.e.ajustes.exigencia.margenT20), numero(h.e.ajustes.exigencia.r2Minimo)})),
                 10, 8, true);
}

// Counts pieces, not their area: each piece adds one to its material. No version gives an empty
// list, so the proposal page then writes no rows.
std::vector<Conteo> conteo(const std::optional<Version>& version, const std::vector<Material>& catalogo)
{
    // Counting goes by material key, so two keys that share a display name keep separate rows.
    std::map<QString, int> porClave;
    if (version)
        for (const Pieza& pieza : version->piezas)
            ++porClave[pieza.material];
    std::vector<Conteo> lista;
    for (const auto& [clave, cuantas] : porClave) {
        lista.push_back({nombreEnElCatalogo(catalogo, clave), cuantas});
    }
    // Largest count first, then by name: counts of A 2, B 5, C 2 come out as B, A, C. Rows equal
    // in both stay in key order because the sort is stable.
    std::stable_sort(lista.begin(), lista.end(), [](const Conteo& a, const Conteo& b) {
        return a.cuantas != b.cuantas ? a.cuantas > b.cuantas : a.nombre < b.nombre;
    });
    return lista;
}

void propuesta(Hoja& h)
{
    const auto& v = h.e.versionACotizar;
    h.c.titulo(QStringLiteral("Lo que proponemos"), v ? std::optional<QString>(v->nombre) : std::nullopt);
    // Filled only when there is a version, so a prediction without one is not handed to the chart.
    std::vector<double> prevista;
    if (v)
        for (const double x : h.e.prediccion)
            prevista.push_back(x);
    const GraficaDePapel g = grafica(h.e, {{serie(h.e.medido), Fichas::Papel::tinta3(), QStringLiteral("medido hoy")},
                                           {promesaDibujable(prevista, h.e), marca(), QStringLiteral("con la propuesta")}});
    h.c.dibujo(200, [&](QPainter& pintor, QSizeF t) { g.dibujar(pintor, t); });
    h.c.espacio(bajoLaGrafica);
    for (const Conteo& entrada : conteo(v, h.e.catalogo))
        h.c.fila(entrada.nombre, QString::number(entrada.cuantas));
    // Today's curve holds a band's T30 where no take has a valid T20 there: said, as the
    // dialog says it.
    std::vector<int> conT30;
    // The index in `medidoConT30` is the band number that `Bandas::lista` is given.
    for (size_t i = 0; i < h.e.medidoConT30.size(); ++i)
        if (h.e.medidoConT30[i])
            conT30.push_back(int(i));
    if (!conT30.empty())
        h.c.nota(Idioma::formato(QStringLiteral("Sin T20 válido en %@ · se muestra su T30"), {Bandas::lista(conT30)}), 10);
    // Kept as it was quoted: a room changed since is said, never promised anew.
    if (const std::optional<QString> otro = Tratamiento::textoDeOtroRecinto(h.e.promesa))
        h.c.nota(*otro, 10);
    h.c.nota(Idioma::traducir(QStringLiteral("Es una predicción con el catálogo de materiales. Se comprueba midiendo "
                                             "otra vez al terminar la obra.")),
             10);
}

} // namespace Contenidos
