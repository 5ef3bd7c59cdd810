#include "Dominio/Comun/Importe.h"

#include "Dominio/Comun/Escrito.h"

#include <QRegularExpression>

#include <cmath>

namespace Importe {

Lectura leer(const QString& texto)
{
    QString t = Escrito::recortar(texto);
    if (t.startsWith(QLatin1Char('$')))
        t = Escrito::recortar(t.mid(1));
    static const QRegularExpression miles(QStringLiteral(R"(^[+-]?\d{1,3}(,\d{3})+(\.\d*)?$)"));
    static const QRegularExpression numero(QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)$)"));
    if (miles.match(t).hasMatch())
        t.remove(QLatin1Char(','));
    else if (t.contains(QLatin1Char(',')))
        return {std::nullopt, QStringLiteral("La coma separa miles: escribe 3,500 o 3.5")};
    bool bien = false;
    const double valor = numero.match(t).hasMatch() ? t.toDouble(&bien) : 0.0;
    if (!bien || !std::isfinite(valor))
        return {std::nullopt, QStringLiteral("Escribe solo el número, sin letras: 1250 o 1,250")};
    return {valor, {}};
}

} // namespace Importe
