/*
 * Decides whether the treatment a target time asks for would cover too much of the room and, if
 * so, builds the ways out to offer. Volume and band times give the absorption already present
 * through Sabine's formula; what is missing, divided by what a square metre of piece adds, becomes
 * a share of the non-floor surface. When that share or the present coverage passes coberturaSana,
 * freno offers a longer target, then a lower ceiling where one works, then plain coverage. The
 * catalogue may be empty: fallback coefficients then stand in for the piece and the faces.
 */
#include "Dominio/Tratamiento/Freno.h"

#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Catalogo/Material.h"
#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"

#include <cmath>

namespace Tratamiento {

namespace {

constexpr double sabine = 0.161;
const std::vector<double> alfaDePiezaDesconocida{0.2, 0.6, 0.95, 1.0, 1.0, 1.0, 1.0, 1.0};
const std::vector<double> alfaDeCaraDesconocida(8, 0.05);

constexpr double coberturaAflojada = 0.55;
constexpr double pasoDeObjetivo = 0.05;
constexpr double areaDePieza = 0.72;
constexpr int pasoDeTechoCM = 10;
constexpr int techoMinimoCM = 240;
constexpr int techoAltoCM = 320;

// The fallback is read without a bounds check, so siFalta must reach index i; for alfaMedia that
// means at least five entries. A coefficient that is not finite is replaced just like a missing
// one.
double valorEn(const std::vector<double>& lista, size_t i, const std::vector<double>& siFalta)
{
    if (i < lista.size() && std::isfinite(lista[i]))
        return lista[i];
    return siFalta[i];
}

// Heights are compared in whole centimetres, so a lowering by repeated tenths that
// lands a hair below a limit still counts as reaching it.
long centimetros(double metros)
{
    return std::lround(metros * 100);
}

// The height after `pasos` lowerings; a height in whole centimetres stays exact.
double bajado(double alto, int pasos)
{
    // Counting in whole centimetres avoids the drift of repeated tenths: 2.70 m after three steps
    // is 270 − 30 = 240, exactly 2.4. A height such as 2.755 m keeps its fraction and becomes
    // 2.455.
    const double cm = alto * 100;
    if (std::abs(cm - std::round(cm)) < 1e-6)
        return double(std::lround(cm) - long(pasos) * pasoDeTechoCM) / 100;
    return alto - pasos * pasoDeTechoCM / 100.0;
}

std::optional<double> costoRedondeado(double area, double precioPorM2)
{
    // Written as a negation so that a price that is not a number also ends without a cost.
    // Otherwise 12.3 m² at 450 gives 5535, shown as 5500.
    if (!(precioPorM2 > 0))
        return std::nullopt;
    const double costo = std::round(area * precioPorM2 / 100) * 100;
    return std::isfinite(costo) ? std::optional<double>(costo) : std::nullopt;
}

// The pattern, translated or not, must hold exactly one floating-point conversion, because
// asprintf takes its argument types from it; the overload below needs two.
QString formatear(const QString& patron, double a)
{
    return QString::asprintf(patron.toUtf8().constData(), a);
}

QString formatear(const QString& patron, double a, double b)
{
    return QString::asprintf(patron.toUtf8().constData(), a, b);
}

} // namespace

double alfaMedia(const std::vector<double>& alfa, const std::vector<double>& siFalta)
{
    return (valorEn(alfa, 3, siFalta) + valorEn(alfa, 4, siFalta)) / 2;
}

std::optional<FrenoDeCobertura> freno(const Recinto& recinto, const EntradaDelFreno& entrada,
                                      const Acustica::BuscarMaterial& catalogo)
{
    const auto buscar = [&](const QString& clave) -> std::optional<Material> {
        return catalogo ? catalogo(clave) : std::nullopt;
    };
    const double v = Acustica::volumen(recinto);
    std::vector<const Cara*> tratables;
    double s = 0;
    // The floor is neither treated nor counted in s, so every coverage below is a share of walls,
    // ceiling and other non-floor faces.
    for (const Cara& cara : recinto.caras) {
        if (cara.tipo == Cara::Tipo::piso)
            continue;
        tratables.push_back(&cara);
        s += Acustica::areaNeta(cara, recinto);
    }
    const double t = entrada.objetivo;
    if (tratables.empty() || !(v > 0) || !(s > 0) || !(t > 0) || !std::isfinite(v) || !std::isfinite(s)
        || !std::isfinite(t))
        return std::nullopt;

    // The bare-room estimate is computed once at most, and only if 500 Hz or 1 kHz lacks a
    // measurement.
    std::optional<std::vector<double>> desnudo;
    double tiempos[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
        const size_t banda = size_t(3 + k);
        if (banda < entrada.medido.size() && entrada.medido[banda]) {
            tiempos[k] = *entrada.medido[banda];
        } else {
            if (!desnudo)
                desnudo = Acustica::reverberacion(recinto);
            tiempos[k] = banda < desnudo->size() ? (*desnudo)[banda] : 0;
        }
        if (!(tiempos[k] > 0) || !std::isfinite(tiempos[k]))
            return std::nullopt;
    }
    // Absorption in m², averaged over the two bands as absorption and not as time: 100 m³ with 1.0
    // s and 0.8 s gives (16.1 + 20.125) / 2 = 18.11.
    const double a = (sabine * v / tiempos[0] + sabine * v / tiempos[1]) / 2;

    const auto material = buscar(entrada.materialDePieza);
    const double alfaPieza = alfaMedia(material ? material->alfa : alfaDePiezaDesconocida, alfaDePiezaDesconocida);
    double suma = 0;
    for (const Cara* cara : tratables) {
        const auto suyo = buscar(cara->material);
        suma += Acustica::areaNeta(*cara, recinto)
            * alfaMedia(suyo ? suyo->alfa : alfaDeCaraDesconocida, alfaDeCaraDesconocida);
    }
    // What a covered square metre gains over the area-weighted mean of the present faces. The
    // floor of 0.1 keeps the divisions below positive when the faces already absorb about as much
    // as the piece.
    const double ganancia = std::max(alfaPieza - suma / s, 0.1);

    // With v = 100 m³, a = 16.1 m², ganancia = 0.95 and s = 100 m², a target of 0.2 s needs (80.5
    // − 16.1) / 0.95 / 100 = 0.68, which brakes. A room already below the target needs 0.
    const auto coberturaPara = [&](double tiempo) {
        const double c = (sabine * v / tiempo - a) / ganancia / s;
        return std::isfinite(c) ? std::max(c, 0.0) : 0.0;
    };
    const double necesaria = coberturaPara(t);
    const double actual = std::isfinite(entrada.actual) ? entrada.actual : 0;
    // A need of exactly 60 % does not brake, also when the arithmetic lands a hair above it.
    constexpr double pelo = 1e-9;
    // Either figure brakes alone: pieces already covering more than 60 % stop the design even when
    // the target needs less.
    if (necesaria <= coberturaSana + pelo && actual <= coberturaSana + pelo)
        return std::nullopt;

    double precio = 0;
    // A price that is not per square metre is spread over one piece's area: 720 per piece becomes
    // 1000 per m². Without a price it stays 0 and costoRedondeado leaves the cost absent.
    if (material && material->precio && std::isfinite(*material->precio))
        precio = *material->precio / (material->unidad == Material::UnidadDePrecio::m2 ? 1 : areaDePieza);

    FrenoDeCobertura f;
    f.necesaria = necesaria;
    f.actual = actual;
    f.objetivo = t;

    // Relax the target to what 55 % coverage reaches, rounded up to 0.05 s.
    const double crudo = sabine * v / (a + coberturaAflojada * s * ganancia);
    // The small subtraction keeps a time already on a step from being pushed to the next one. In
    // the example above, 16.1 / (16.1 + 52.25) = 0.236 s becomes 0.25 s.
    const double aflojado = std::ceil(crudo / pasoDeObjetivo - 1e-9) * pasoDeObjetivo;
    if (std::isfinite(aflojado) && aflojado > 0) {
        FrenoDeCobertura::Salida salida;
        // Taken again for the rounded target, so it lands at or under 55 %: 0.25 s needs (64.4 −
        // 16.1) / 95 = 0.51.
        salida.cobertura = coberturaPara(aflojado);
        salida.titulo = formatear(Idioma::traducir(QStringLiteral("Aflojar el objetivo a %.2f s")), aflojado);
        salida.detalle = formatear(
            Idioma::traducir(QStringLiteral(
                "Pasa de %.2f a %.2f s. Es la salida más barata; revisa que la norma de este uso lo admita.")),
            t, aflojado);
        salida.costo = costoRedondeado(s * salida.cobertura, precio);
        salida.que = FrenoDeCobertura::Salida::Que::aflojar(aflojado);
        salida.recomendada = true;
        f.salidas.push_back(salida);
    }

    // Lower the ceiling in 0.1 m steps until 55 % coverage would do, never below 2.4 m.
    const double alto = recinto.alto;
    // The upper bound also limits the loop below to about ten thousand steps.
    if (std::isfinite(alto) && alto > 0 && alto < 1000) {
        const double planta = Acustica::areaEnPlanta(recinto.vertices);
        double perimetro = 0;
        for (const auto& muro : Acustica::muros(recinto))
            perimetro += Acustica::largoDe(muro);
        // Need at height h: the volume shrinks to planta · h, the walls lose a strip of perimetro
        // · (alto − h), and the present absorption is scaled by the surface left. Lowering a 30 m
        // perimeter from 3.0 m to 2.7 m takes 9 m² off s.
        const auto necesidad = [&](double h) {
            const double sp = s - perimetro * (alto - h);
            return (sabine * planta * h / t - a * sp / s) / ganancia / sp;
        };
        int pasos = 0;
        double h = alto;
        // Stops at the first height needing 55 % or less, or a need that is not a number. The last
        // step can pass the minimum, as 2.45 m going to 2.35 m; the check after the loop discards
        // that.
        while (centimetros(h) > techoMinimoCM) {
            ++pasos;
            h = bajado(alto, pasos);
            const double need = necesidad(h);
            if (!(need > coberturaAflojada))
                break;
        }
        const double sp = s - perimetro * (alto - h);
        const double need = necesidad(h);
        // The loop aims at 55 %, but a room that ends at 2.4 m needing 58 % is still offered,
        // since the limit here is 60 %. At least one step must have been taken.
        if (pasos >= 1 && centimetros(h) >= techoMinimoCM && sp > 0 && std::isfinite(need)
            && std::max(need, 0.0) <= coberturaSana) {
            FrenoDeCobertura::Salida salida;
            salida.cobertura = std::max(need, 0.0);
            salida.titulo = Idioma::traducir(QStringLiteral("Bajar el techo a ")) + Formato::m(h, 2);
            salida.detalle = Idioma::traducir(QStringLiteral("Le quitas ")) + Formato::m3(v - planta * h, 0)
                + Idioma::traducir(QStringLiteral(
                    " de volumen. Resuelve de raíz, pero es obra: el plafón se cotiza aparte."));
            salida.que = FrenoDeCobertura::Salida::Que::bajarTecho(h);
            f.salidas.push_back(salida);
        }
    }

    // Cover everything that is needed, at most the whole surface.
    {
        // The cap applies to this way out only; f.necesaria keeps the full figure. As this block
        // has no condition, salidas is never empty when a brake is returned.
        const double c = std::min(necesaria, 1.0);
        FrenoDeCobertura::Salida salida;
        salida.cobertura = c;
        salida.titulo = formatear(Idioma::traducir(QStringLiteral("Cubrir el %.0f %%")), c * 100);
        salida.detalle = QStringLiteral("No lo recomiendo: mucho más gasto para que suene apagado.");
        salida.costo = costoRedondeado(s * c, precio);
        salida.que = FrenoDeCobertura::Salida::Que::cubrirTodo();
        f.salidas.push_back(salida);
    }

    // The explanation is given from 3.20 m up, with a hair of tolerance; below that porQue stays
    // absent.
    if (std::isfinite(alto) && alto >= techoAltoCM / 100.0 - 1e-9) {
        f.porQue = Idioma::traducir(QStringLiteral("El recinto tiene ")) + Formato::m3(v, 0)
            + Idioma::traducir(QStringLiteral(" con techo de ")) + Formato::m(alto, 2)
            + Idioma::traducir(QStringLiteral(
                ": mucho aire para poca superficie donde pegar paneles. En cuartos altos casi siempre "
                "conviene bajar el techo antes que forrar las paredes."));
    }
    return f;
}

} // namespace Tratamiento
