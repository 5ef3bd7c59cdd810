// The analysis of a simulated room: every take valid somewhere, the measured T20 near
// the prediction, mode peaks in the response and the waterfall's slices.

#include "Herramientas/Pruebas/Pruebas.h"
#include "Herramientas/Pruebas/Texto.h"

#include <cmath>

namespace Pruebas {

// Simulates the example project once and lets every check read that one result: the takes in b and
// the impulse responses in the cache. It needs c.ejemplo and c.posiciones filled beforehand. A
// check whose services or data are missing is recorded as failed under its own name, so it never
// drops out of the results.
void grupoAnalisis(Registro& r, const Servicios& s, const Contexto& c)
{
    const bool hayProyecto = c.ejemplo.has_value();
    Simulador::Respuestas cache;
    std::optional<Barrido> b;
    if (hayProyecto && s.simular) {
        // A copy, because the context is const and the example must keep its own plan; only this
        // copy gets the proposed positions.
        Proyecto proyecto = *c.ejemplo;
        proyecto.plan.posiciones = c.posiciones;
        b = s.simular(proyecto, QDateTime::currentDateTimeUtc(), std::nullopt, cache);
    }

    {
        const QString nombre = QStringLiteral("seis tomas simuladas, todas válidas en algo");
        if (!b) {
            r.comprobar(nombre, false, noDisponible);
        } else {
            // A take counts as soon as one of its bands is valid; a take with no bands does not.
            const auto validas = std::count_if(b->tomas.begin(), b->tomas.end(), [](const Toma& t) {
                return std::find(t.valida.begin(), t.valida.end(), true) != t.valida.end();
            });
            r.comprobar(nombre, b->tomas.size() == 6 && validas == 6,
                        QString::number(validas) + QStringLiteral(" de ") + QString::number(b->tomas.size()));
        }
    }

    {
        const QString nombre = QStringLiteral("el T20 medido del cuarto simulado cae cerca de Sabine en 500 Hz");
        if (!b || !s.reverberacion) {
            r.comprobar(nombre, false, noDisponible);
        } else {
            // A band without a single valid T20 stays empty, which shows as a dash in the detail
            // and fails the check if it is band 3.
            std::vector<std::optional<double>> medio(8);
            for (size_t banda = 0; banda < medio.size(); ++banda) {
                double suma = 0;
                int cuantas = 0;
                for (const Toma& t : b->tomas)
                    if (banda < t.valida.size() && t.valida[banda] && banda < t.t20.size() && t.t20[banda]) {
                        suma += *t.t20[banda];
                        ++cuantas;
                    }
                if (cuantas > 0)
                    medio[banda] = suma / cuantas;
            }
            // Band 3 is 500 Hz. The division needs a prediction above zero, and the limit is
            // relative: a prediction of 0.60 s accepts means between 0.51 and 0.69 s.
            const std::vector<double> sabine = s.reverberacion(c.ejemplo->recinto());
            const bool paso = medio[3] && sabine.size() > 3 && sabine[3] > 0 &&
                              std::abs(*medio[3] - sabine[3]) / sabine[3] < 0.15;
            QStringList medidos, predichos;
            for (const auto& m : medio)
                medidos << (m ? f("%.2f", *m) : QStringLiteral("\u2014"));
            for (double tiempo : sabine)
                predichos << f("%.2f", tiempo);
            r.comprobar(nombre, paso, medidos.join(u' ') + QStringLiteral(" · Sabine ") + predichos.join(u' '));
        }
    }

    // Points into the cache without owning anything, so the cache must stay alive and unchanged
    // while h is in use. It stays null when the first take has no entry, a null one or an empty
    // response.
    const std::vector<float>* h = nullptr;
    if (b && !b->tomas.empty()) {
        const auto dato = cache.constFind(b->tomas.front().id);
        if (dato != cache.constEnd() && *dato && !(*dato)->empty())
            h = dato->get();
    }

    {
        const QString nombre = QStringLiteral("la respuesta enseña picos de modos debajo de 200 Hz");
        if (!b || !s.frecuencias || !s.respuesta || !s.picos) {
            r.comprobar(nombre, false, noDisponible);
        } else if (!h) {
            r.comprobar(nombre, false, QStringLiteral("sin respuesta simulada"));
        } else {
            // The same frequency grid goes to the response and to the peak search, so that each
            // level is matched with its frequency.
            const std::vector<double> en = s.frecuencias(220, 20, 20000);
            const std::vector<Analisis::Pico> k = s.picos(s.respuesta(*h, 48000, 24, en), en, 200, 4);
            QStringList partes;
            for (size_t i = 0; i < std::min<size_t>(k.size(), 5); ++i)
                partes << QString::asprintf("%.0f Hz +%.0f", k[i].f, k[i].db);
            r.comprobar(nombre, !k.empty(), partes.join(QStringLiteral(" · ")));
        }
    }

    {
        const QString nombre = QStringLiteral("la cascada tiene 16 rebanadas de 20 ms");
        if (!b || !s.cascada) {
            r.comprobar(nombre, false, noDisponible);
        } else if (!h) {
            r.comprobar(nombre, false, QStringLiteral("sin respuesta simulada"));
        } else {
            // Only the number of slices is judged, not the levels in them.
            const Analisis::Cascada w = s.cascada(*h, 48000, 20, 200, 20, 300, 300, 5);
            r.comprobar(nombre, w.rebanadas.size() == 16, QString::number(w.rebanadas.size()) + QStringLiteral(" rebanadas"));
        }
    }
}

} // namespace Pruebas
