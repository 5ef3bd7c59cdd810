// The measurement plan: three positions that keep the rules, spread apart, and a moved
// position that breaks the wall rule and says why.

#include "Herramientas/Pruebas/Pruebas.h"
#include "Herramientas/Pruebas/Texto.h"

#include <cmath>
#include <limits>

namespace Pruebas {

namespace {

double distancia(const Posicion& a, const Posicion& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// 0 with fewer than two positions.
double laMasCercana(const std::vector<Posicion>& p)
{
    double menor = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < p.size(); ++i)
        for (size_t j = i + 1; j < p.size(); ++j)
            menor = std::min(menor, distancia(p[i], p[j]));
    return std::isfinite(menor) ? menor : 0;
}

} // namespace

// Runs after grupoRecinto, which leaves the example, volume and time in the context, and before
// grupoAnalisis, which simulates with the positions stored here.
void grupoPlan(Registro& r, const Servicios& s, Contexto& c)
{
    const Recinto* sala = c.ejemplo ? &c.ejemplo->recinto() : nullptr;
    const double v = c.volumen.value_or(0);
    const double t = c.tiempo.value_or(0);
    Reglas reglas;
    reglas.aMuro = 1.0;
    reglas.entrePosiciones = 2.0;
    // With 59.8 m³ and 0.62 s this is 2·√(59.8 / 212.66) = 1.06 m. Without a time the rule drops
    // to 0 instead of dividing by zero.
    reglas.aBocina = t > 0 ? 2 * std::sqrt(v / (343 * t)) : 0;
    reglas.aEje = 0.25;

    const bool hayPropuesta = sala && s.proponerPosiciones;
    if (hayPropuesta)
        c.posiciones = s.proponerPosiciones(*sala, 3, reglas, 1.2);
    const std::vector<Posicion>& p = c.posiciones;

    {
        const QString nombre = QStringLiteral("tres posiciones que cumplen las cinco reglas");
        if (!hayPropuesta || !s.faltasEnPunto) {
            r.comprobar(nombre, false, noDisponible);
        } else {
            // The tiny allowance accepts a pair placed exactly at the limit despite rounding. The
            // spacing is checked here because faltasEnPunto below gets one point and knows nothing
            // of the other positions.
            bool paso = p.size() == 3 && laMasCercana(p) >= reglas.entrePosiciones - 1e-9;
            QStringList partes;
            for (const Posicion& pos : p) {
                paso = paso && s.faltasEnPunto({pos.x, pos.y}, *sala, reglas).empty();
                partes << QString::asprintf("(%.2f, %.2f)", pos.x, pos.y);
            }
            r.comprobar(nombre, paso, partes.join(u' '));
        }
    }

    {
        const QString nombre = QStringLiteral(
            "maximizando la separación (el manual dice (1.05, 3.00) (2.30, 1.15) (4.40, 2.80), que separa 2.23 m)");
        if (!hayPropuesta) {
            r.comprobar(nombre, false, noDisponible);
        } else {
            // The closest pair sets the separation, so the proposal must do at least as well as
            // the manual's example.
            const double d = laMasCercana(p);
            r.comprobar(nombre, d >= 2.23, f("la más cercana a %.2f m", d));
        }
    }

    {
        const QString nombre = QStringLiteral("arrastrar la 3 a 0.74 m del muro la marca y explica el costo");
        if (!hayPropuesta || !s.faltasDePosicion) {
            r.comprobar(nombre, false, noDisponible);
        } else if (p.size() < 3) {
            r.comprobar(nombre, false, QStringLiteral("no hay tercera posición"));
        } else {
            // Moves the third position in a copy, since the context's positions are still needed
            // by the simulation.
            std::vector<Posicion> q = p;
            // The room is 5.40 m long, so x = 4.66 leaves 0.74 m to the east wall, less than the
            // 1.0 m of aMuro.
            q[2].x = 4.66;
            const std::vector<Falta> faltas = s.faltasDePosicion(q[2], q, *sala, reglas);
            QStringList textos;
            bool deMuro = false;
            for (const Falta& falta : faltas) {
                textos << falta.texto;
                deMuro = deMuro || falta.deMuro;
            }
            // One wall fault is enough; other broken rules may appear beside it and are listed
            // too.
            r.comprobar(nombre, deMuro, textos.join(QStringLiteral(" · ")));
        }
    }
}

} // namespace Pruebas
