/*
 * Stateless helpers that turn a material's fields into the figures and texts shown on screen. The
 * NRC is worked out only in `nrc`, and each NRC text goes through it, so they agree on when there
 * is no figure and a dash takes its place.
 */
#include "Pantallas/Catalogo/Cifras.h"

#include "Dominio/Catalogo/Catalogo.h"
#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Ajustes/Datos.h"

#include <QLocale>

#include <cmath>

namespace Cifras {

std::optional<double> nrc(const std::vector<double>& alfa)
{
    if (alfa.size() < 6)
        return std::nullopt;
    // Index 0 is the 63 Hz band, so 2 to 5 are 250 Hz to 2 kHz. Coefficients 0.10, 0.25, 0.40 and
    // 0.50 average 0.3125, which is 6.25 twentieths, rounded to 6 and returned as 0.30.
    const double veintavos = std::round((alfa[2] + alfa[3] + alfa[4] + alfa[5]) * 0.25 * 20);
    // A NaN or infinity in any of the four bands carries through the sum, so one test covers them
    // all.
    if (!std::isfinite(veintavos))
        return std::nullopt;
    return veintavos / 20;
}

QString textoNrc(const std::vector<double>& alfa)
{
    const auto n = nrc(alfa);
    return n ? QString::asprintf("%.2f", *n) : QStringLiteral("—");
}

QString textoNrc(const Material& m, GuionDeDifusor guion)
{
    // `clave` compares the material's key; `familia` also needs the class, so a finish or an
    // opening keeps its figure whatever its family.
    const bool guionAqui = guion == GuionDeDifusor::clave
                               ? m.id == QLatin1String("difusor")
                               : m.clase == Material::Clase::tratamiento && m.familiaVisible() == QLatin1String("Difusor");
    return guionAqui ? QStringLiteral("—") : textoNrc(m.alfa);
}

QString rotuloNrc(const std::vector<double>& alfa)
{
    const auto n = nrc(alfa);
    // The translated text serves as the printf format, so a translation must keep exactly one
    // conversion for a double.
    return n ? Idioma::traducir(QString::asprintf(Idioma::traducir(QStringLiteral("NRC %.2f")).toUtf8().constData(), *n))
             : QStringLiteral("NRC —");
}

QSet<QString> enUso(const std::optional<Version>& version)
{
    QSet<QString> claves;
    // The set merges pieces that share a material.
    if (version)
        for (const Pieza& pieza : version->piezas)
            claves.insert(pieza.material);
    return claves;
}

bool fechaVieja(const std::optional<QString>& fecha, qint64 meses, const QDate& hoy)
{
    // Strictly more than the limit: with 6 months, a date 6 months old is still current and one of
    // 7 is old. A date that gives no age counts as 0 months.
    return Catalogo::mesesDe(fecha, hoy).value_or(0) > meses;
}

bool fechaVieja(const std::optional<QString>& fecha)
{
    return fechaVieja(fecha, Ajustes::compartidos().d().mesesDePrecioViejo);
}

QString textoPrecio(const Material& m)
{
    // Only a missing price gives the dash; a price of 0 is shown as an amount. A price per piece,
    // or without a unit, gets no suffix.
    if (!m.precio)
        return QStringLiteral("—");
    QString texto = Formato::pesos(*m.precio);
    if (m.unidad == Material::UnidadDePrecio::m2)
        texto += QStringLiteral("/m²");
    return texto;
}


bool contiene(const QString& texto, const QString& busqueda)
{
    const QLocale local;
    // An empty search is contained in any text, so it filters nothing out.
    return local.toLower(texto).contains(local.toLower(busqueda));
}

} // namespace Cifras
