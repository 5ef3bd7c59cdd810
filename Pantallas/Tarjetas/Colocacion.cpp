#include "Pantallas/Tarjetas/Colocacion.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tarjetas {

namespace {

// The card's top 44 above the anchor's centre, kept inside the canvas; the arrow at the
// anchor's centre, 16 from the card's ends.
std::pair<double, double> alturas(const QRectF& o, const QRectF& lienzo, double alto)
{
    const double y = std::min(std::max(lienzo.bottom() - alto - 8, lienzo.top() + 8),
                              std::max(o.center().y() - 44, lienzo.top() + 8));
    const double flecha = std::min(alto - 16, std::max(o.center().y() - y, 16.0));
    return {y, flecha};
}

constexpr double mucho = 1e9;

// How much the card at `c` covers of what it keeps clear of: each box counts by the share
// of it that is covered, so two labels hidden weigh more than a corner of a long one; the
// area covered settles ties. Its own object (a square of 40 around the anchor) and a card
// that would not fit the canvas count as covering most.
double cubierto(const Colocacion& c, const QRectF& objeto, const QRectF& lienzo, double alto, double w,
                const std::vector<QRectF>& estorbos)
{
    const QRectF caja(c.x, c.y, w, alto);
    if (caja.left() < lienzo.left() + 7.5 || caja.right() > lienzo.right() - 7.5 || caja.top() < lienzo.top() + 7.5
        || caja.bottom() > lienzo.bottom() - 7.5)
        return mucho;
    const QPointF centro = objeto.center();
    if (caja.intersects(QRectF(centro.x() - 20, centro.y() - 20, 40, 40)))
        return mucho;
    double cuanto = 0;
    for (const QRectF& e : estorbos) {
        const QRectF comun = caja.intersected(e);
        // A box that only touches the card's edge counts for nothing.
        if (comun.width() <= 0.5 || comun.height() <= 0.5)
            continue;
        const double area = comun.width() * comun.height();
        cuanto += area / std::max(e.width() * e.height(), area) + 1e-5 * area;
    }
    return cuanto;
}

// Each side's heights, nearest the usual one first, that keep the arrow on the card (16
// from its ends, or at the middle of a folded card) and at the anchor: the first place
// covering nothing, else the one covering least; with how much it covers.
std::pair<Colocacion, double> mejorLugar(const Colocacion& usual, const std::vector<Colocacion>& lados,
                                         const QRectF& o, const QRectF& lienzo, double alto, double w,
                                         const std::vector<QRectF>& estorbos)
{
    const double yc = o.center().y();
    const double bajo = std::min(16.0, alto / 2), alto16 = std::max(alto - 16, alto / 2);
    const bool apunta = yc - usual.y >= bajo - 1e-9 && yc - usual.y <= alto16 + 1e-9;
    double menos = apunta ? cubierto(usual, o, lienzo, alto, w, estorbos) : std::numeric_limits<double>::infinity();
    if (menos == 0)
        return {usual, 0};
    constexpr double paso = 2;
    std::vector<double> alturas;
    for (double y = yc - alto16; y < yc - bajo; y += paso)
        alturas.push_back(y);
    alturas.push_back(yc - bajo);
    std::stable_sort(alturas.begin(), alturas.end(),
                     [&usual](double a, double b) { return std::abs(a - usual.y) < std::abs(b - usual.y); });
    std::optional<Colocacion> mejor;
    for (const double y : alturas)
        for (const Colocacion& lado : lados) {
            Colocacion c = lado;
            c.y = y;
            c.flecha->y = yc - y;
            const double cuanto = cubierto(c, o, lienzo, alto, w, estorbos);
            if (cuanto < menos) {
                menos = cuanto;
                mejor = c;
                if (cuanto == 0)
                    return {c, 0};
            }
        }
    return {mejor.value_or(usual), menos};
}

} // namespace

Colocacion colocar(const Tarjeta::Ancla& ancla, const QRectF& lienzo, const std::optional<QRectF>& anclaje,
                   bool conPestanas, double alto, double w, const std::vector<QRectF>& estorbos)
{
    const double t = conPestanas ? 30 : 0;
    const Colocacion esquina{std::nullopt, lienzo.right() - w - 12, lienzo.top() + t + 12};
    if (ancla.caso == Tarjeta::Ancla::Caso::esquina || !anclaje)
        return esquina;
    const QRectF& o = *anclaje;
    const auto [y, flecha] = alturas(o, lienzo, alto);
    if (ancla.caso == Tarjeta::Ancla::Caso::renglon)
        return {Flecha{false, flecha}, std::max(lienzo.right() - w - 14, lienzo.left() + 8), y};
    const bool cabeALaDerecha = o.center().x() + 30 + w <= lienzo.right() - 8;
    const Colocacion derecha{Flecha{true, flecha}, o.center().x() + 30, y};
    const Colocacion izquierda{Flecha{false, flecha}, std::max(o.center().x() - 30 - w, lienzo.left() + 8), y};
    const Colocacion usual = cabeALaDerecha ? derecha : izquierda;
    if (estorbos.empty())
        return usual;
    const auto [lugar, cuanto] = mejorLugar(usual, cabeALaDerecha ? std::vector{derecha, izquierda} : std::vector{izquierda},
                                            o, lienzo, alto, w, estorbos);
    // A card that cannot move up or down out of the way covers a whole band of the plan
    // beside its object: with no free side it docks rather than hide what it is about or
    // the objects around it.
    const bool deAltoEntero = alto >= altoMaximo(lienzo, conPestanas) - 0.5;
    if (cuanto >= mucho || (cuanto > 0 && deAltoEntero)) {
        Colocacion acoplada = acoplar(lienzo, std::nullopt, conPestanas, alto, w);
        acoplada.acoplada = true;
        return acoplada;
    }
    return lugar;
}

Colocacion acoplar(const QRectF& lienzo, const std::optional<QRectF>& anclaje, bool conPestanas, double alto, double w)
{
    const double t = conPestanas ? 30 : 0;
    Colocacion c{std::nullopt, lienzo.right() - w - 12, lienzo.top() + t + 12, true};
    if (!anclaje || anclaje->center().x() > c.x - 8)
        return c;
    const auto [y, flecha] = alturas(*anclaje, lienzo, alto);
    c.y = y;
    c.flecha = Flecha{true, flecha};
    return c;
}

double altoMaximo(const QRectF& lienzo, bool conPestanas)
{
    return std::max(lienzo.height() - (conPestanas ? 30 : 0) - 24, 160.0);
}

QString identidad(const Tarjeta::Tipo& tipo, bool conFlecha)
{
    return conFlecha ? tipo.clave() : tipo.clave() + QStringLiteral("·e");
}

std::pair<QString, std::optional<QString>> partirTitulo(const QString& titulo)
{
    const qsizetype corte = titulo.indexOf(QStringLiteral(" · "));
    if (corte < 0)
        return {titulo, std::nullopt};
    return {titulo.left(corte), titulo.mid(corte + 3)};
}

double altoDelCuerpo(double contenido, double maximo, double encabezado, double pie)
{
    return std::min(contenido, std::max(maximo - encabezado - pie, 80.0));
}

} // namespace Tarjetas
