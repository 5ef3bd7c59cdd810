#include "Pantallas/Tarjetas/Colocacion.h"

#include <algorithm>
#include <cmath>

namespace Tarjetas {

namespace {

// How far from the card's top its arrow may lie when the card is free to move up or down:
// below its bar and above its foot.
std::pair<double, double> tramoDeLaFlecha(double alto)
{
    const double desde = std::min(flechaDesdeArriba, alto / 2);
    return {desde, std::max(alto - flechaDesdeAbajo, desde)};
}

// The card's top 44 above the anchor's centre, kept inside the canvas; the arrow at the
// anchor's centre, 16 from the card's ends (on its bar only when the canvas's top edge
// leaves the card no higher place).
std::pair<double, double> alturas(const QRectF& o, const QRectF& lienzo, double alto)
{
    const double y = std::min(std::max(lienzo.bottom() - alto - 8, lienzo.top() + 8),
                              std::max(o.center().y() - 44, lienzo.top() + 8));
    const double flecha = std::min(alto - 16, std::max(o.center().y() - y, 16.0));
    return {y, flecha};
}

// Whether the card at `c` lies inside the canvas and clear of its own object (a square of
// 40 around the anchor) and of everything it keeps clear of; a box that only touches the
// card's edge is clear.
bool libre(const Colocacion& c, const QRectF& objeto, const QRectF& lienzo, double alto, double w,
           const std::vector<QRectF>& estorbos)
{
    const QRectF caja(c.x, c.y, w, alto);
    if (caja.left() < lienzo.left() + 7.5 || caja.right() > lienzo.right() - 7.5 || caja.top() < lienzo.top() + 7.5
        || caja.bottom() > lienzo.bottom() - 7.5)
        return false;
    const QPointF centro = objeto.center();
    if (caja.intersects(QRectF(centro.x() - 20, centro.y() - 20, 40, 40)))
        return false;
    return std::none_of(estorbos.begin(), estorbos.end(), [&caja](const QRectF& e) {
        const QRectF comun = caja.intersected(e);
        return comun.width() > 0.5 && comun.height() > 0.5;
    });
}

// Each side's heights, nearest the usual one first, that keep the arrow within its stretch
// of the card's edge and at the anchor: the first place covering nothing, if any.
std::optional<Colocacion> lugarLibre(const Colocacion& usual, const std::vector<Colocacion>& lados, const QRectF& o,
                                     const QRectF& lienzo, double alto, double w, const std::vector<QRectF>& estorbos)
{
    const double yc = o.center().y();
    const auto [desde, hasta] = tramoDeLaFlecha(alto);
    const bool apunta = yc - usual.y >= desde - 1e-9 && yc - usual.y <= hasta + 1e-9;
    if (apunta && libre(usual, o, lienzo, alto, w, estorbos))
        return usual;
    constexpr double paso = 2;
    std::vector<double> alturas;
    for (double y = yc - hasta; y < yc - desde; y += paso)
        alturas.push_back(y);
    alturas.push_back(yc - desde);
    std::stable_sort(alturas.begin(), alturas.end(),
                     [&usual](double a, double b) { return std::abs(a - usual.y) < std::abs(b - usual.y); });
    for (const double y : alturas)
        for (const Colocacion& lado : lados) {
            Colocacion c = lado;
            c.y = y;
            c.flecha->y = yc - y;
            if (libre(c, o, lienzo, alto, w, estorbos))
                return c;
        }
    return std::nullopt;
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
    if (const auto lugar = lugarLibre(usual, cabeALaDerecha ? std::vector{derecha, izquierda} : std::vector{izquierda}, o,
                                      lienzo, alto, w, estorbos))
        return *lugar;
    // With no free place beside its object the card docks rather than hide what it is
    // about or the objects and labels around it.
    Colocacion acoplada = acoplar(lienzo, std::nullopt, conPestanas, alto, w);
    acoplada.acoplada = true;
    return acoplada;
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
