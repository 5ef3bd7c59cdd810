/*
 * Builds fixed projects for the tests: identifiers, dates and figures come from constants and
 * running numbers, with no clock or chance in them, so two calls with the same arguments give
 * equal data. The minimal project holds a single room. The full one starts from it, replaces its
 * rooms with numbered ones and adds a sweep of takes, a background plan, a colour and a target.
 */
#include "Ejemplos.h"

#include "Dominio/Comun/Bandas.h"

namespace Ejemplos {

namespace {

Recinto sala(int n)
{
    Recinto r;
    r.vertices = {{0, 0}, {5.4, 0}, {5.4, 4.1}, {0, 4.1}};
    r.alto = 2.7;
    // The walls go in first, numbered from 0 in the identifier and from 1 in the name (muro-0 is
    // Muro 1), so faces 0 to 3 are walls, then floor and ceiling.
    for (int k = 0; k < 4; ++k)
        r.caras.push_back(Cara{QStringLiteral("muro-%1").arg(k), QStringLiteral("Muro %1").arg(k + 1), Cara::Tipo::muro,
                               QStringLiteral("tablaroca-13"), {}});
    r.caras.push_back(Cara{QStringLiteral("piso"), QStringLiteral("Piso"), Cara::Tipo::piso, QStringLiteral("alfombra"), {}});
    r.caras.push_back(Cara{QStringLiteral("techo"), QStringLiteral("Techo"), Cara::Tipo::techo, QStringLiteral("tablaroca-13"), {}});
    r.nombre = QStringLiteral("Sala %1").arg(n);
    return r;
}

Toma toma(int n)
{
    Toma t;
    t.id = QUuid(QStringLiteral("{00000000-0000-4000-8000-%1}").arg(n, 12, 10, QLatin1Char('0')));
    t.posicion = 1 + n % 6;
    t.bocina = n % 2 ? Bocina::Letra::b : Bocina::Letra::a;
    t.audio = QStringLiteral("audio/p%1-%2-%3.caf").arg(t.posicion).arg(n % 2 ? "B" : "A").arg(1700000000 + n);
    for (int b = 0; b < Bandas::cuantas; ++b) {
        // Leaves one band in seven without figures, shifting with the take: take 0 lacks band 0,
        // take 3 lacks band 4. Such a band still gets its margin, and a reason in motivo, so the
        // lists stay the same length.
        const bool hay = (n + b) % 7 != 0;
        t.margen.push_back(35.0 + b * 1.25 + n * 0.01);
        t.t20.push_back(hay ? std::optional<double>(0.4 + 0.013 * b + n * 0.0001) : std::nullopt);
        t.t30.push_back(hay ? std::optional<double>(0.42 + 0.011 * b) : std::nullopt);
        t.edt.push_back(hay ? std::optional<double>(0.38 + 0.017 * b) : std::nullopt);
        t.valida.push_back(hay);
        t.motivo.push_back(hay ? std::nullopt : std::optional<QString>(QStringLiteral("poco margen sobre el ruido")));
    }
    t.lugar = Punto{1.5 + n * 0.01, 2.0};
    t.bocinaEn = Punto{0.5, 0.5};
    return t;
}

} // namespace

Proyecto minimo()
{
    Proyecto p;
    p.id = QUuid(QStringLiteral("{9F1C2D3E-4A5B-4C6D-8E7F-A0B1C2D3E4F5}"));
    p.nombre = QStringLiteral("Sala A");
    p.cliente = QStringLiteral("Foro Sur");
    p.creado = QDateTime(QDate(2025, 3, 14), QTime(16, 5, 9), Qt::UTC);
    p.recintos = {sala(1)};
    return p;
}

Proyecto completo(int recintos, int tomas)
{
    Proyecto p = minimo();
    p.recintos.clear();
    for (int i = 0; i < recintos; ++i)
        p.recintos.push_back(sala(i + 1));
    Barrido b;
    b.id = QUuid(QStringLiteral("{11111111-2222-4333-8444-555555555555}"));
    b.fecha = QDateTime(QDate(2025, 3, 15), QTime(10, 0), Qt::UTC);
    b.vigente = true;
    for (int n = 0; n < tomas; ++n)
        b.tomas.push_back(toma(n));
    p.barridos = {b};
    PlanoDeFondo fondo;
    fondo.archivo = QStringLiteral("fondo/plano.png");
    fondo.nombreOriginal = QStringLiteral("plano.png");
    fondo.puntoB = Punto{1, 0};
    fondo.metros = 5.4;
    fondo.anchoImagen = 1200;
    fondo.altoImagen = 900;
    p.fondo = fondo;
    p.color = ColorDeProyecto::azul;
    p.objetivoPropio = 0.45;
    return p;
}

} // namespace Ejemplos
