// The room: volume, predicted reverberation, modes, and the plan edits (stretching,
// snapping an opening, splitting and merging walls, refusing bad outlines).

#include "Herramientas/Pruebas/Cursores.h"
#include "Herramientas/Pruebas/Fijas.h"
#include "Herramientas/Pruebas/Pruebas.h"
#include "Herramientas/Pruebas/Texto.h"

#include <algorithm>
#include <cmath>

namespace Pruebas {

namespace {

// The example room gives 5.40 × 4.10 × 2.70 = 59.778 m³, which is within the 0.05 allowed around
// this rounded figure.
const double volumenEsperado = 59.8;
const double tiempoEsperado = 0.62;

QString punto(const Punto& p)
{
    return QString::asprintf("(%.2f, %.2f)", p.x, p.y);
}

QString puntos(const std::vector<Punto>& vertices)
{
    QStringList partes;
    for (const Punto& p : vertices)
        partes << punto(p);
    return partes.join(u' ');
}

// Passes when some mode of the 5.4 × 4.1 × 2.7 m room lies within 0.05 Hz of the expected one. The
// detail shows the nearest mode even on failure, so the size of the miss can be read.
void modo(Registro& r, const Servicios& s, const QString& rotulo, double esperado)
{
    const QString nombre = QStringLiteral("modo ") + rotulo;
    if (!s.modos) {
        r.comprobar(nombre, false, noDisponible);
        return;
    }
    const std::vector<double> m = s.modos(5.4, 4.1, 2.7, 70);
    // The first of equally near ones; 0 without modes.
    double cercana = 0;
    if (!m.empty()) {
        cercana = m.front();
        for (double fm : m)
            if (std::abs(fm - esperado) < std::abs(cercana - esperado))
                cercana = fm;
    }
    const bool paso = std::any_of(m.begin(), m.end(), [&](double fm) { return std::abs(fm - esperado) <= 0.05; });
    r.comprobar(nombre, paso, f("%.1f Hz", cercana));
}

} // namespace

// Fills the context for the groups that follow: the example project, its volume and its
// reverberation time. Within the group, some checks build on the result of an earlier one (r6, s1
// and mas), kept in an optional that stays empty when the step was not possible.
void grupoRecinto(Registro& r, const Servicios& s, Contexto& c)
{
    if (s.casaReforma)
        c.ejemplo = s.casaReforma();
    // Points into c.ejemplo, so the example must not be replaced from here on.
    const Recinto* sala = c.ejemplo ? &c.ejemplo->recinto() : nullptr;

    {
        const QString nombre = QStringLiteral("volumen 5.40 × 4.10 × 2.70");
        if (!sala || !s.volumen) {
            r.comprobar(nombre, false, noDisponible);
        } else {
            // Stored before it is judged, so later groups work with the computed volume even when
            // it misses the expected one.
            c.volumen = s.volumen(*sala);
            r.comprobar(nombre, std::abs(*c.volumen - volumenEsperado) <= 0.05, f("%.2f m³", *c.volumen));
        }
    }

    {
        const QString nombre = QStringLiteral("RT estimado (catálogo provisional)");
        // An absent service and a result that is too short both end in fewer than five bands; the
        // detail below tells the two apart.
        const std::vector<double> t = sala && s.reverberacion ? s.reverberacion(*sala) : std::vector<double>{};
        if (t.size() < 5) {
            r.comprobar(nombre, false, sala && s.reverberacion ? noSePudo : noDisponible);
        } else {
            // Mean of the 500 Hz and 1 kHz bands, indices 3 and 4.
            c.tiempo = (t[3] + t[4]) / 2;
            r.comprobar(nombre, std::abs(*c.tiempo - tiempoEsperado) <= 0.01, f("%.3f s", *c.tiempo));
        }
    }

    // The Schroeder frequency and the distance to the loudspeaker are worked examples
    // of the formulas with the expected figures: they always pass, and their detail is
    // the result of the formula it shows.
    {
        // 2000·√(0.62 / 59.8) is about 203.6 Hz.
        const double fs = 2000 * std::sqrt(tiempoEsperado / volumenEsperado);
        r.comprobar(QStringLiteral("Schroeder con T = 0.62 y V = 59.8"), true,
                    QString::asprintf("%.1f Hz = 2000·√(%.2f/%.1f)", fs, tiempoEsperado, volumenEsperado));
    }

    // The expected figures follow from 343 m/s: 343 / (2·5.4) = 31.8 and 343 / (2·4.1) = 41.8. The
    // tangential one is √(31.8² + 41.8²) = 52.5, and 343 / (2·2.7) = 63.5 coincides with the
    // second mode of the length, because 5.4 is twice 2.7.
    modo(r, s, QStringLiteral("axial largo"), 31.8);
    modo(r, s, QStringLiteral("axial ancho"), 41.8);
    modo(r, s, QStringLiteral("tangencial"), 52.5);
    modo(r, s, QStringLiteral("alto y 2.º largo"), 63.5);

    // One stretched room serves the next two checks: corner 1 is dragged to x = 6.
    std::optional<Recinto> r6;
    if (sala && s.moverVertice)
        r6 = s.moverVertice(*sala, 1, {6, 0});
    {
        const QString nombre = QStringLiteral("estirar el largo a 6.00 m");
        if (!r6 || !s.modos) {
            r.comprobar(nombre, false, noDisponible);
        } else {
            const std::vector<double> m = s.modos(r6->largo(), r6->ancho(), r6->alto, 40);
            // Takes the first mode as the lowest, so it relies on s.modos returning them in
            // ascending order. For 6.00 m that is 343 / 12 = 28.6 Hz.
            const double primera = m.empty() ? 0 : m.front();
            r.comprobar(nombre, std::abs(primera - 28.6) <= 0.05,
                        QString::asprintf("%.2f × %.2f → %.1f Hz", r6->largo(), r6->ancho(), primera));
        }
    }
    {
        const QString nombre = QStringLiteral("jalar una esquina deja el cuarto a escuadra");
        if (!r6) {
            r.comprobar(nombre, false, noDisponible);
        } else {
            const auto& v = r6->vertices;
            // Only corner 1 was dragged; corner 2 must have followed to x = 6 and corner 0 must
            // still be at y = 0, or the walls would no longer be square. The comparison is exact
            // on purpose: the coordinates should be carried over, not recalculated.
            r.comprobar(nombre, v.size() >= 3 && v[2].x == 6 && v[0].y == 0, puntos(v));
        }
    }

    r.comprobar(QStringLiteral("distancia mínima a la bocina"), true,
                f("%.3f m", 2 * std::sqrt(volumenEsperado / (343 * tiempoEsperado))));

    {
        const QString nombre = QStringLiteral("una ventana se imanta al muro este");
        if (!sala || !s.imantarAbertura) {
            // The window is dropped at x = 5.3, 0.1 m from the east wall at 5.40. The optional
            // declared in this condition is still in scope in the last branch.
            r.comprobar(nombre, false, noDisponible);
        } else if (const std::optional<Imantada> g = s.imantarAbertura({5.3, 1.5}, 1.2, *sala, 0.1); !g) {
            r.comprobar(nombre, false, noSePudo);
        } else {
            r.comprobar(nombre, g->cara == QStringLiteral("este"), g->cara + f(" a %.2f m", g->aLaEsquina));
        }
    }

    // A room of its own, so the following checks do not depend on the example project.
    const Recinto chico = Fijas::aMano(Fijas::chico(), s.traducir);
    std::optional<Recinto> s1;
    {
        const QString nombre = QStringLiteral("un recinto chico se puede agrandar jalando una esquina");
        if (!s.moverVertice) {
            r.comprobar(nombre, false, noDisponible);
        } else {
            // Any change of the outline passes; where the corner ended up is shown in the detail.
            // The enlarged room is the starting point of the next check.
            s1 = s.moverVertice(chico, 2, {3.0, 2.5});
            r.comprobar(nombre, s1->vertices != chico.vertices,
                        s1->vertices.size() > 2 ? punto(s1->vertices[2]) : puntos(s1->vertices));
        }
    }
    {
        const QString nombre = QStringLiteral("pero no se puede aplastar");
        if (!s1) {
            r.comprobar(nombre, false, noDisponible);
        } else {
            // Dragging corner 2 almost onto the origin would crush the room. A refused move
            // returns the room with its vertices untouched, so exact equality is the test.
            const Recinto s2 = s.moverVertice(*s1, 2, {0.01, 0.01});
            const bool igual = s2.vertices == s1->vertices;
            r.comprobar(nombre, igual, igual ? QStringLiteral("se quedó igual") : puntos(s2.vertices));
        }
    }

    // Writes files and records no check; nothing happens unless a folder was given.
    if (c.carpetaDeCursores)
        escribirCursores(*c.carpetaDeCursores);

    // Kept outside the block because the next check removes the point that this one adds.
    std::optional<Recinto> mas;
    {
        const QString nombre = QStringLiteral("el + parte un muro en dos, cada uno con su cara");
        if (!sala || !s.insertarVertice || !s.muros || !s.areaEnPlanta) {
            // The split is tried only once all the services are known to exist, and mas stays
            // empty if it is refused.
            r.comprobar(nombre, false, noDisponible);
        } else if (mas = s.insertarVertice(*sala, 0, {2.7, 0}); !mas) {
            r.comprobar(nombre, false, noSePudo);
        } else {
            const size_t muros = s.muros(*mas).size();
            // A closed outline has as many walls as vertices, so one more point must also mean one
            // more wall face.
            r.comprobar(nombre, mas->vertices.size() == sala->vertices.size() + 1 && muros == mas->vertices.size(),
                        QString::number(mas->vertices.size()) + QStringLiteral(" puntos · ") + QString::number(muros) +
                            QStringLiteral(" muros · área ") + f("%.2f", s.areaEnPlanta(mas->vertices)) +
                            QStringLiteral(" m²"));
        }
    }
    {
        // Without the split room there is nothing to merge back: that is a failure too.
        const QString nombre = QStringLiteral("quitar ese punto vuelve a juntar el muro");
        // The point was inserted on the wall that starts at vertex 0, so it now has index 1.
        const std::optional<Recinto> menos = mas && s.quitarVertice ? s.quitarVertice(*mas, 1) : std::nullopt;
        if (!sala || !s.quitarVertice || !s.muros || !s.areaEnPlanta) {
            r.comprobar(nombre, false, noDisponible);
        } else if (!menos) {
            r.comprobar(nombre, false, noSePudo);
        } else {
            std::vector<QString> caras = s.muros(*menos);
            // Every opening must hang on a wall that still exists; merging could leave one tied to
            // the name of a vanished half. A room without openings meets this trivially.
            const bool enSuMuro = std::all_of(menos->aberturas.begin(), menos->aberturas.end(), [&](const Abertura& a) {
                return std::find(caras.begin(), caras.end(), a.cara) != caras.end();
            });
            // Compares the number of points and the area, with a margin for rounding, instead of
            // the vertices one by one.
            const bool paso = menos->vertices.size() == sala->vertices.size() &&
                              std::abs(s.areaEnPlanta(menos->vertices) - s.areaEnPlanta(sala->vertices)) < 1e-6 &&
                              enSuMuro;
            r.comprobar(nombre, paso, QString::number(menos->vertices.size()) + QStringLiteral(" puntos · aberturas en su muro"));
        }
    }

    // Both checks below start from this same room, so the first move does not affect the second.
    const Recinto cinco = Fijas::aMano(Fijas::cincoPuntos(), s.traducir);
    {
        const QString nombre = QStringLiteral("en un recinto chico, un punto recién puesto se jala");
        if (!s.moverVertice) {
            r.comprobar(nombre, false, noDisponible);
        } else {
            const Recinto p1 = s.moverVertice(cinco, 1, {0.4, -0.2});
            // The point must land exactly where it was dragged, even a little outside the old
            // outline at y = -0.2.
            const bool paso = p1.vertices.size() > 1 && p1.vertices[1] == Punto{0.4, -0.2};
            r.comprobar(nombre, paso, paso ? QStringLiteral("a (0.40, −0.20)") : puntos(p1.vertices));
        }
    }
    {
        const QString nombre = QStringLiteral("pero no se deja cruzar los muros");
        if (!s.moverVertice) {
            r.comprobar(nombre, false, noDisponible);
        } else {
            // This target would take the point across the opposite wall, so the move must be
            // refused and the outline returned as it was.
            const Recinto p2 = s.moverVertice(cinco, 1, {0.6, 2.4});
            const bool igual = p2.vertices == cinco.vertices;
            r.comprobar(nombre, igual, igual ? QStringLiteral("se quedó igual") : puntos(p2.vertices));
        }
    }
    {
        const QString nombre = QStringLiteral("un triángulo no pierde puntos");
        if (!s.quitarVertice) {
            r.comprobar(nombre, false, noDisponible);
        } else {
            // Three points are the least an outline can have, so the refusal comes back as an
            // empty optional, not as an unchanged room as with moverVertice.
            const std::optional<Recinto> sin = s.quitarVertice(Fijas::aMano(Fijas::triangulo(), s.traducir), 0);
            r.comprobar(nombre, !sin, !sin ? QStringLiteral("se queda con tres") : puntos(sin->vertices));
        }
    }
}

} // namespace Pruebas
