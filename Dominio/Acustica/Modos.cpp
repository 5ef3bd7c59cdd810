#include "Dominio/Acustica/Modos.h"

#include "Dominio/Comun/Idioma.h"

#include <QHashFunctions>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Acustica {

namespace {
constexpr double medioDeSonido = 171.5;  // half the speed of sound

// Highest order worth searching along one dimension; guarded so a huge or non-finite
// bound never becomes an integer out of range.
qint64 ordenMaximo(double dimension, double hasta)
{
    const double orden = std::ceil(2 * dimension * hasta / 343.0);
    if (!(orden >= 2))
        return 1;
    return orden > 100000 ? 100000 : qint64(orden);
}
} // namespace

QString texto(Modo::Tipo tipo)
{
    switch (tipo) {
    case Modo::Tipo::axial: return Idioma::traducir(QStringLiteral("axial"));
    case Modo::Tipo::tangencial: return Idioma::traducir(QStringLiteral("tangencial"));
    case Modo::Tipo::oblicuo: return Idioma::traducir(QStringLiteral("oblicuo"));
    }
    return {};
}

namespace {

// The dimension an axial mode stands along, translated, and its order.
std::pair<QString, qint64> dimensionDe(const Modo& modo)
{
    if (modo.n[0] >= 1)
        return {Idioma::traducir(QStringLiteral("largo")), modo.n[0]};
    if (modo.n[1] >= 1)
        return {Idioma::traducir(QStringLiteral("ancho")), modo.n[1]};
    return {Idioma::traducir(QStringLiteral("alto")), modo.n[2]};
}

// A mode inside a row of coinciding modes: a first axial mode by its dimension alone.
QString enGrupo(const Modo& modo)
{
    if (modo.tipo == Modo::Tipo::axial)
        if (const auto [dimension, orden] = dimensionDe(modo); orden == 1)
            return dimension;
    return modo.descripcion();
}

} // namespace

QString Modo::descripcion() const
{
    if (tipo != Tipo::axial)
        return texto(tipo);
    const auto [dimension, orden] = dimensionDe(*this);
    if (orden == 1)
        return Idioma::formato(QStringLiteral("axial · %@"), {dimension});
    return Idioma::formato(QStringLiteral("%lld.º %@"), {orden, dimension});
}

std::optional<QString> sinModos(double largo, double ancho, double alto, double hasta)
{
    if (!(largo > 0) || !(ancho > 0) || !(alto > 0))
        return std::nullopt;
    if (!(largo <= kLadoMaximo) || !(ancho <= kLadoMaximo) || !(alto <= kAltoMaximo))
        return Idioma::traducir(QStringLiteral("Ninguna sala real mide %1 × %2 × %3 m: revisa las medidas del recinto."))
            .arg(QString::asprintf("%.4g", largo), QString::asprintf("%.4g", ancho), QString::asprintf("%.4g", alto));
    if (!std::isfinite(hasta))
        return std::nullopt;
    // Weyl's count of the modes of a box below `hasta`: volume, surface and edge terms.
    // It runs a little high, which is the safe side for a bound.
    const double k = std::max(hasta, 0.0) / 343.0;
    const double volumen = largo * ancho * alto;
    const double superficie = 2 * (largo * ancho + largo * alto + ancho * alto);
    const double aristas = 4 * (largo + ancho + alto);
    const double cuantos = 4 * M_PI / 3 * volumen * k * k * k + M_PI / 4 * superficie * k * k + aristas / 8 * k;
    if (cuantos > kModosMaximos)
        return Idioma::traducir(QStringLiteral("El recinto es tan grande que sus modos no se separan hasta %1 Hz: no se listan."))
            .arg(QString::asprintf("%.0f", hasta));
    return std::nullopt;
}

std::vector<Modo> modos(double largo, double ancho, double alto, double hasta)
{
    std::vector<Modo> resultado;
    if (!(largo > 0) || !(ancho > 0) || !(alto > 0) || !std::isfinite(hasta) || sinModos(largo, ancho, alto, hasta))
        return resultado;
    const qint64 nL = ordenMaximo(largo, hasta), nW = ordenMaximo(ancho, hasta), nH = ordenMaximo(alto, hasta);
    for (qint64 i = 0; i <= nL; ++i)
        for (qint64 j = 0; j <= nW; ++j)
            for (qint64 k = 0; k <= nH; ++k) {
                if (i == 0 && j == 0 && k == 0)
                    continue;
                const double a = double(i) / largo, b = double(j) / ancho, c = double(k) / alto;
                const double f = medioDeSonido * std::sqrt(a * a + b * b + c * c);
                if (!(f <= hasta))
                    continue;
                const int ceros = (i == 0) + (j == 0) + (k == 0);
                const Modo::Tipo tipo = ceros == 2 ? Modo::Tipo::axial
                                        : ceros == 1 ? Modo::Tipo::tangencial
                                                     : Modo::Tipo::oblicuo;
                resultado.push_back({f, {i, j, k}, tipo});
            }
    std::stable_sort(resultado.begin(), resultado.end(), [](const Modo& a, const Modo& b) { return a.f < b.f; });
    return resultado;
}

namespace {
bool porFrecuencia(const std::vector<Modo>& lista)
{
    return std::is_sorted(lista.begin(), lista.end(), [](const Modo& a, const Modo& b) { return a.f < b.f; });
}
} // namespace

std::vector<std::pair<Modo, Modo>> coincidencias(const std::vector<Modo>& lista)
{
    std::vector<std::pair<Modo, Modo>> pares;
    // In a sorted list the partners of a mode are the ones right after it.
    const bool ordenada = porFrecuencia(lista);
    for (size_t r = 0; r < lista.size(); ++r)
        for (size_t s = r + 1; s < lista.size(); ++s) {
            if (std::abs(lista[r].f - lista[s].f) < 1)
                pares.emplace_back(lista[r], lista[s]);
            else if (ordenada)
                break;
        }
    return pares;
}

std::vector<RenglonDeModo> renglonesDeModos(const std::vector<Modo>& lista, qint64 cuantos)
{
    std::vector<RenglonDeModo> renglones;
    std::vector<bool> usado(lista.size(), false);
    // Every mode before `a` is in a row already: in a sorted list a row's other modes are
    // the ones right after it.
    const bool ordenada = porFrecuencia(lista);
    for (size_t a = 0; a < lista.size(); ++a) {
        if (usado[a])
            continue;
        std::vector<size_t> grupo;
        for (size_t i = a; i < lista.size(); ++i) {
            if (!usado[i] && std::abs(lista[i].f - lista[a].f) < 1) {
                grupo.push_back(i);
                usado[i] = true;
            } else if (ordenada && lista[i].f - lista[a].f >= 1) {
                break;
            }
        }
        if (grupo.size() == 1) {
            renglones.push_back({lista[a].f, lista[a].descripcion(), false});
        } else {
            QString texto = enGrupo(lista[grupo.front()]);
            for (size_t k = 1; k < grupo.size(); ++k)
                texto = Idioma::formato(QStringLiteral("%@ y %@"), {texto, enGrupo(lista[grupo[k]])});
            renglones.push_back({lista[a].f, texto, true});
        }
        if (qint64(renglones.size()) == cuantos)
            break;
    }
    return renglones;
}

} // namespace Acustica

size_t qHash(const Acustica::Modo& modo, size_t semilla)
{
    return qHashMulti(semilla, modo.f, modo.n[0], modo.n[1], modo.n[2], int(modo.tipo));
}
