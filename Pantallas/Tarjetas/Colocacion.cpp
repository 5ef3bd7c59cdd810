#include "Pantallas/Tarjetas/Colocacion.h"

#include <algorithm>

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

} // namespace

Colocacion colocar(const Tarjeta::Ancla& ancla, const QRectF& lienzo, const std::optional<QRectF>& anclaje,
                   bool conPestanas, double alto, double w)
{
    const double t = conPestanas ? 30 : 0;
    const Colocacion esquina{std::nullopt, lienzo.right() - w - 12, lienzo.top() + t + 12};
    if (ancla.caso == Tarjeta::Ancla::Caso::esquina || !anclaje)
        return esquina;
    const QRectF& o = *anclaje;
    const auto [y, flecha] = alturas(o, lienzo, alto);
    if (ancla.caso == Tarjeta::Ancla::Caso::renglon)
        return {Flecha{false, flecha}, std::max(lienzo.right() - w - 14, lienzo.left() + 8), y};
    if (o.center().x() + 30 + w <= lienzo.right() - 8)
        return {Flecha{true, flecha}, o.center().x() + 30, y};
    return {Flecha{false, flecha}, std::max(o.center().x() - 30 - w, lienzo.left() + 8), y};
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
