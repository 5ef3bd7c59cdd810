/*
 * Builds the sample room and the table of service functions that the tests run the suite against.
 * The sample is a fresh value on each call, so a test can alter its copy without touching
 * another's. The service table starts as the real one, and the room entries are then overwritten,
 * some with fixed answers and some with the small plane geometry helpers kept private here.
 * Vertices and wall faces are parallel lists, and code that edits one has to edit the other at the
 * same index.
 */
#include "Falsos.h"

#include <algorithm>
#include <cmath>

namespace Falsos {

namespace {

// Shoelace sum, closed by wrapping to the first vertex. For the 5.4 × 4.1 rectangle the cross
// products add up to 44.28, so the area is 22.14. The absolute value makes the winding irrelevant,
// and an empty list gives 0.
double area(const std::vector<Punto>& v)
{
    double doble = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        const Punto& a = v[i];
        const Punto& b = v[(i + 1) % v.size()];
        doble += a.x * b.y - b.x * a.y;
    }
    return std::abs(doble) / 2;
}

// Rigid box modes, sorted, with c = 343 m/s. Orders stop at 9 per axis: a 5.4 m side gives 31.8 Hz
// for order 1 and about 286 Hz for order 9, so a much higher limit would leave modes out.
std::vector<double> modosDeCaja(double l, double w, double h, double hasta)
{
    std::vector<double> f;
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j)
            for (int k = 0; k < 10; ++k) {
                // Order (0, 0, 0) is 0 Hz, not a mode.
                if (i + j + k == 0)
                    continue;
                const double fm = 343.0 / 2 * std::sqrt(std::pow(i / l, 2) + std::pow(j / w, 2) + std::pow(k / h, 2));
                if (fm <= hasta)
                    f.push_back(fm);
            }
    std::sort(f.begin(), f.end());
    return f;
}

// Each segment's ends must lie strictly on opposite sides of the other. Touching or collinear
// points give a product of 0 and do not count as a crossing.
bool cruzan(const Punto& a, const Punto& b, const Punto& c, const Punto& d)
{
    const auto lado = [](const Punto& p, const Punto& q, const Punto& r) {
        return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
    };
    return lado(a, b, c) * lado(a, b, d) < 0 && lado(c, d, a) * lado(c, d, b) < 0;
}

bool seCruza(const std::vector<Punto>& v)
{
    const size_t n = v.size();
    // Edges that share a vertex are skipped: j starts two ahead, and the modulo test drops the
    // last edge against the first. With four vertices only pairs 0–2 and 1–3 are compared.
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 2; j < n; ++j)
            if ((j + 1) % n != i && cruzan(v[i], v[(i + 1) % n], v[j], v[(j + 1) % n]))
                return true;
    return false;
}

// Corners of a rectangle drag their neighbours along; nothing below 0.05 m² is kept.
Recinto mover(const Recinto& r, qint64 i, const Punto& a)
{
    if (i < 0 || size_t(i) >= r.vertices.size())
        return r;
    Recinto nuevo = r;
    auto& v = nuevo.vertices;
    const size_t n = v.size(), k = size_t(i);
    if (r.forma == FormaDelRecinto::rectangulo) {
        // Adding n before subtracting keeps the unsigned index from wrapping below zero when k is
        // 0.
        for (size_t vecino : {(k + n - 1) % n, (k + 1) % n}) {
            // Compares with the old corner, so v[k] may only be overwritten after this loop.
            // Moving (5.4, 0) to (6, 0.5) gives (0, 0) the new y and (5.4, 4.1) the new x.
            if (std::abs(v[vecino].y - v[k].y) < 1e-9)
                v[vecino].y = a.y;
            else
                v[vecino].x = a.x;
        }
    }
    v[k] = a;
    return area(v) > 0.05 && !seCruza(v) ? nuevo : r;
}

} // namespace

Proyecto casa()
{
    Proyecto p;
    Recinto r;
    r.vertices = {{0, 0}, {5.4, 0}, {5.4, 4.1}, {0, 4.1}};
    r.alto = 2.7;
    // Wall i runs from vertex i to the next one, so the four walls come first and in vertex order,
    // ahead of floor and ceiling.
    for (const char* id : {"norte", "este", "sur", "oeste"})
        r.caras.push_back({QString::fromLatin1(id), QString::fromLatin1(id), Cara::Tipo::muro,
                           QStringLiteral("tablaroca-13"), {}});
    r.caras.push_back({QStringLiteral("piso"), QStringLiteral("Piso"), Cara::Tipo::piso, QStringLiteral("alfombra"), {}});
    r.caras.push_back(
        {QStringLiteral("techo"), QStringLiteral("Techo"), Cara::Tipo::techo, QStringLiteral("tablaroca-13"), {}});
    Abertura ventana, puerta;
    ventana.cara = QStringLiteral("este");
    ventana.ancho = 1.2;
    ventana.alto = 1.5;
    ventana.alfeizar = 0.9;
    ventana.aLaEsquina = 0.95;
    ventana.material = QStringLiteral("vidrio");
    puerta.tipo = Abertura::Tipo::puerta;
    puerta.cara = QStringLiteral("oeste");
    puerta.ancho = 0.82;
    puerta.alto = 2.1;
    puerta.alfeizar = 0;
    puerta.aLaEsquina = 0.5;
    puerta.material = QStringLiteral("puerta-madera");
    r.aberturas = {ventana, puerta};
    Bocina a, b;
    // Both loudspeakers stand 1.26 m from their side wall, since 5.4 − 4.14 = 1.26.
    a.x = 1.26;
    a.y = 0.71;
    b.letra = Bocina::Letra::b;
    b.x = 4.14;
    b.y = 0.71;
    r.bocinas = {a, b};
    p.recintos = {r};
    return p;
}

Pruebas::Servicios servicios()
{
    // Entries not assigned below, such as `simular` and the engine ones, stay real.
    Pruebas::Servicios s = Pruebas::serviciosReales();
    s.casaReforma = [] { return casa(); };
    // For `casa()` this is 22.14 × 2.7 = 59.778 m³.
    s.volumen = [](const Recinto& r) { return area(r.vertices) * r.alto; };
    s.reverberacion = [](const Recinto&) { return std::vector<double>(8, 0.62); };
    s.modos = modosDeCaja;
    s.muros = [](const Recinto& r) {
        std::vector<QString> caras;
        for (const Cara& c : r.caras)
            if (c.tipo == Cara::Tipo::muro && caras.size() < r.vertices.size())
                caras.push_back(c.id);
        return caras;
    };
    s.areaEnPlanta = area;
    s.moverVertice = mover;
    // `enMuro` must be the index of an existing wall. Splitting wall 1 puts the new vertex and the
    // new face both at index 2, which keeps the lists aligned.
    s.insertarVertice = [](const Recinto& r, qint64 enMuro, const Punto& en) -> std::optional<Recinto> {
        Recinto nuevo = r;
        nuevo.vertices.insert(nuevo.vertices.begin() + enMuro + 1, en);
        nuevo.caras.insert(nuevo.caras.begin() + enMuro + 1,
                           {QStringLiteral("muro-5"), QStringLiteral("Muro 5"), Cara::Tipo::muro, {}, {}});
        return nuevo;
    };
    // Undoes an insertion when given the new vertex's index. A triangle is refused, as two points
    // enclose nothing.
    s.quitarVertice = [](const Recinto& r, qint64 i) -> std::optional<Recinto> {
        if (r.vertices.size() <= 3)
            return std::nullopt;
        Recinto nuevo = r;
        nuevo.vertices.erase(nuevo.vertices.begin() + i);
        nuevo.caras.erase(nuevo.caras.begin() + i);
        return nuevo;
    };
    s.imantarAbertura = [](const Punto&, double, const Recinto&, std::optional<double>) {
        return std::optional<Pruebas::Imantada>(Pruebas::Imantada{QStringLiteral("este"), 0.9});
    };
    s.proponerPosiciones = [](const Recinto&, qint64, const Pruebas::Reglas&, double) {
        return std::vector<Posicion>{{1, 1.05, 3.0}, {2, 2.3, 1.15}, {3, 4.4, 2.8}};
    };
    s.faltasEnPunto = [](const Punto&, const Recinto&, const Pruebas::Reglas&) { return std::vector<Pruebas::Falta>{}; };
    s.faltasDePosicion = [](const Posicion& de, const std::vector<Posicion>&, const Recinto&, const Pruebas::Reglas&) {
        std::vector<Pruebas::Falta> faltas;
        // Measures only to the east wall of the sample room, whatever room is passed. The text is
        // fixed and matches x = 4.66.
        if (5.4 - de.x < 1)
            faltas.push_back({true, QStringLiteral("0.74 m del muro · pide 1.00 m")});
        return faltas;
    };
    return s;
}

} // namespace Falsos
