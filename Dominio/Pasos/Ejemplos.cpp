/*
 * Builds complete sample projects in code, with their rooms and, for the professional samples,
 * made-up measurements. Each starts from the same rectangular room builder; then it gains either a
 * stereo pair with a listening point or the record for its kind of job. The measurement curves are
 * formulas of frequency or distance, so the samples come out the same on each call.
 * Plantilla::prepararTrabajo has to run before a measurement is filled in, because the code then
 * writes through the project's optional record.
 */
#include "Dominio/Pasos/Ejemplos.h"

#include "Dominio/Comun/Bandas.h"
#include "Dominio/Pasos/Plantilla.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Filled by position in the samples below, so reordering these fields would silently swap
// dimensions or materials.
struct Sala {
    const char* nombre;
    const char* cliente;
    UsoDelCuarto uso;
    double largo, ancho, alto;
    const char* muros;
    const char* piso;
    const char* techo;
};

// Yields a project with exactly one room, made active, which is what conBocinas relies on when it
// takes the front one.
Proyecto base(const Sala& s)
{
    Proyecto p;
    // The samples' names are the program's, shown in the language in use.
    p.nombre = QString::fromUtf8(s.nombre);
    p.cliente = QString::fromUtf8(s.cliente);
    p.nombreDelPrograma = true;
    p.clienteDelPrograma = true;
    p.uso = s.uso;
    Plantilla rectangulo;
    rectangulo.forma = FormaDelRecinto::rectangulo;
    rectangulo.largo = s.largo;
    rectangulo.ancho = s.ancho;
    rectangulo.alto = s.alto;
    rectangulo.muros = QString::fromUtf8(s.muros);
    rectangulo.piso = QString::fromUtf8(s.piso);
    rectangulo.techo = QString::fromUtf8(s.techo);
    p.recintos = {rectangulo.recinto()};
    p.recintoActivo = 0;
    return p;
}

// Both speakers share height, orientation, output and range; the letter and the position in plan
// are what tells them apart.
Bocina bocina(Bocina::Letra letra, double x, double y)
{
    Bocina b;
    b.letra = letra;
    b.x = x;
    b.y = y;
    b.z = 1.2;
    b.orientacion = 0;
    b.salida = QStringLiteral("Salida 1");
    b.rango = Bocina::Rango::amplio;
    return b;
}

// Takes the project by value and returns the changed copy, so it can wrap base() directly. The
// project must already hold a room, since front() on an empty list is undefined.
Proyecto conBocinas(Proyecto p, Punto a, Punto b, Punto escucha)
{
    Recinto& r = p.recintos.front();
    r.bocinas = {bocina(Bocina::Letra::a, a.x, a.y), bocina(Bocina::Letra::b, b.x, b.y)};
    r.escucha = escucha;
    r.sistema = SistemaDeBocinas::estereo;
    return p;
}

// Four lengths in a row share one type, so a swapped pair would compile: width, height, sill, then
// distance to the corner.
Abertura abertura(Abertura::Tipo tipo, const char* cara, double ancho, double alto, double alfeizar, double esquina,
                  const char* material)
{
    Abertura a;
    a.tipo = tipo;
    a.cara = QString::fromUtf8(cara);
    a.ancho = ancho;
    a.alto = alto;
    a.alfeizar = alfeizar;
    a.aLaEsquina = esquina;
    a.material = QString::fromUtf8(material);
    return a;
}

// One value per third-octave band, 50 Hz to 5 kHz.
std::vector<std::optional<double>> porTercio(const std::function<double(double)>& valor)
{
    std::vector<std::optional<double>> lista;
    // One entry per centre, in the order of Tercios::centros, so the lists built here line up band
    // by band.
    for (double f : Tercios::centros)
        lista.emplace_back(valor(f));
    return lista;
}

NivelMedido nivel(qint64 posicion, const std::function<double(double)>& valor)
{
    NivelMedido n;
    n.posicion = posicion;
    n.niveles = porTercio(valor);
    return n;
}

const char* const vevozidiruzu = "Vevozidiruzu Divav";

} // namespace

namespace Ejemplos {

// The speakers stand at x = 1.26 and 4.14, both 1.44 from the listening point at 2.7, which is
// half the room's length of 5.4. The other two stereo samples keep the same symmetry.
Proyecto casaReforma()
{
    Proyecto p = conBocinas(base({"Casa Reforma", "Estudio Acústico", UsoDelCuarto::salaDeControl, 5.4, 4.1, 2.7,
                                  "tablaroca-13", "alfombra", "tablaroca-13"}),
                            {1.26, 0.71}, {4.14, 0.71}, {2.7, 2.35});
    // The window's top lies at 0.9 + 1.5 = 2.4, below the 2.7 ceiling; the door has no sill and
    // starts at the floor.
    p.recintos.front().aberturas = {
        abertura(Abertura::Tipo::ventana, "este", 1.2, 1.5, 0.9, 0.95, "vidrio"),
        abertura(Abertura::Tipo::puerta, "oeste", 0.82, 2.1, 0, 0.5, "puerta-madera")};
    return p;
}

Proyecto aulaTlalpan()
{
    return conBocinas(base({"Aula 4 · Prepa Tlalpan", "SEP Jalisco", UsoDelCuarto::aula, 9.2, 6.8, 3.0,
                            "block-aplanado", "loseta", "concreto"}),
                      {2.4, 0.9}, {6.8, 0.9}, {4.6, 4.2});
}

Proyecto cafeRoma()
{
    return conBocinas(base({"Café Roma", "Grupo Roma", UsoDelCuarto::restaurante, 14.0, 7.6, 3.2, "block-aplanado",
                            "loseta", "concreto"}),
                      {3.5, 1.0}, {10.5, 1.0}, {7.0, 4.0});
}

} // namespace Ejemplos

namespace EjemplosPro {

Proyecto aereo()
{
    Proyecto p = base({"Depto 201 → 202", vevozidiruzu, UsoDelCuarto::otro, 4.8, 4.0, 2.65, "block-aplanado",
                       "loseta", "concreto"});
    // base() leaves the insulation record unset, and the dereference below depends on this call
    // having created it.
    Plantilla::prepararTrabajo(p, Trabajo::aislamientoAereo);
    // A level that peaks at 94 at 500 Hz and loses 2 per octave to either side, so 92 at both 250
    // Hz and 1 kHz.
    const auto emitido = [](double f) { return 94 - 2 * std::fabs(std::log2(f / 500)); };
    const auto diferencia = [](double f) {
        const double d = 36 + 5.2 * std::log2(f / 50);
        return std::fabs(std::log2(f / 2500)) < 0.3 ? d - 3 : d;
    };
    MedicionDeAislamiento& m = *p.aislamiento;
    // Small offsets keep the positions from being identical: source positions 1 and 3 sit 0.6
    // higher than 2, and receiver positions 1 to 5 get 0.4, 0.8, 0, 0.4 and 0.8.
    for (qint64 k = 1; k <= 3; ++k)
        m.emisor.push_back(nivel(k, [&](double f) { return emitido(f) + 0.6 * double(k % 2); }));
    for (qint64 k = 1; k <= 5; ++k)
        m.receptor.push_back(
            nivel(k, [&](double f) { return emitido(f) - std::min(diferencia(f), 60.0) + 0.4 * double(k % 3); }));
    m.ruido = porTercio([](double f) { return 32 - 2 * std::log2(f / 50); });
    m.reverberacion = porTercio([](double f) { return f < 200 ? 0.83 : 0.68; });
    // These counts repeat the limits of the two loops above and must change with them.
    m.posicionesEmisor = 3;
    m.posicionesReceptor = 5;
    return p;
}

Proyecto impacto()
{
    Proyecto p = base({"Depto 301 ↓ 201", vevozidiruzu, UsoDelCuarto::otro, 6.2, 3.0, 2.6, "block-aplanado",
                       "loseta", "concreto"});
    Plantilla::prepararTrabajo(p, Trabajo::impacto);
    MedicionDeImpacto& m = *p.impacto;
    // Falls 4.2 per octave from 70 at 50 Hz, so 65.8 at 100 Hz, with 0.8 more for positions 1 and
    // 3.
    for (qint64 k = 1; k <= 4; ++k)
        m.golpes.push_back(nivel(k, [&](double f) { return 70 - 4.2 * std::log2(f / 50) + 0.8 * double(k % 2); }));
    // The slope is 4/3 per octave; written with integers, the division would give 1.
    m.ruido = porTercio([](double f) { return 28 - 4.0 / 3.0 * std::log2(f / 50); });
    m.reverberacion = porTercio([](double) { return 0.62; });
    m.posicionesDeMaquina = 4;
    return p;
}

Proyecto oficina()
{
    Proyecto p = base({"Piso 4 · Revodadivur Uvovo", "Revodadivur Uvovo", UsoDelCuarto::oficina, 26, 16, 3.0,
                       "tablaroca-13", "alfombra", "concreto"});
    Plantilla::prepararTrabajo(p, Trabajo::oficinaAbierta);
    MedicionDeOficina& m = *p.oficina;
    const Punto fuente{3, 8};
    m.fuente = fuente;
    // The index `k` is both the place in the path and the key in `medidos`, so the two must be
    // filled together.
    for (qint64 k = 0; k < 8; ++k) {
        // Points share the source's y of 8 and start 2 m away, so the distances run 2, 4, … 16 m.
        const Punto punto{5.0 + 2.0 * double(k), 8};
        m.recorrido.push_back(punto);
        const double d = std::hypot(punto.x - fuente.x, punto.y - fuente.y);
        // At 2 m this gives an STI of 0.682 and 51 dB, at 4 m 0.614 and 45.8 dB. The floor of 0.1
        // would matter beyond about 19 m, past the last point.
        m.medidos[k] = PuntoDeOficina{d, std::max(0.75 - 0.034 * d, 0.1), 51 - 5.2 * std::log2(d / 2)};
    }
    m.ruidoA = 38;
    return p;
}

// Adds no measurements of its own: the project keeps whatever prepararTrabajo sets up for a
// prediction.
Proyecto prediccion()
{
    Proyecto p = base({"Muro tipo · Torre Aluna", vevozidiruzu, UsoDelCuarto::otro, 4.0, 3.0, 2.6, "tablaroca-13",
                       "loseta", "concreto"});
    Plantilla::prepararTrabajo(p, Trabajo::prediccion);
    return p;
}

// Names match exactly, case included, and an unknown one gives no project. A new sample needs its
// own branch here to be found by name.
std::optional<Proyecto> de(const QString& nombre)
{
    if (nombre == QLatin1String("aereo"))
        return aereo();
    if (nombre == QLatin1String("impacto"))
        return impacto();
    if (nombre == QLatin1String("oficina"))
        return oficina();
    if (nombre == QLatin1String("prediccion"))
        return prediccion();
    return std::nullopt;
}

} // namespace EjemplosPro
