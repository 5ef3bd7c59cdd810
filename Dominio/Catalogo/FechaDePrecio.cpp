/*
 * Writes, reads and ages the month-and-year text that dates a price. The stored form uses fixed
 * Spanish abbreviations, whatever the language in use; fechaVisible turns it into the user's
 * language. Text that cannot be read gives no age and is shown as it stands.
 */
#include "Dominio/Catalogo/Catalogo.h"

#include "Dominio/Comun/Idioma.h"

#include <array>

namespace Catalogo {

namespace {

// Indexed by month minus one, both when writing and when reading, so the order matters.
constexpr std::array<const char*, 12> meses{"ene", "feb", "mar", "abr", "may", "jun",
                                            "jul", "ago", "sep", "oct", "nov", "dic"};

struct MesYAnio {
    int mes;  // 1 … 12
    int anio;
};

// "sep 2026": exactly two pieces between blanks, a known month (any case), an integer year.
std::optional<MesYAnio> leer(const QString& fecha)
{
    const auto piezas = fecha.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (piezas.size() != 2)
        return std::nullopt;
    bool ok = false;
    const int anio = piezas[1].toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    const auto abreviatura = piezas[0].toLower();
    for (int i = 0; i < 12; ++i)
        if (abreviatura == QLatin1String(meses[i]))
            return MesYAnio{i + 1, anio};
    return std::nullopt;
}

} // namespace

QString fechaDeHoy(const QDate& dia)
{
    // An invalid date has month 0, which would index before the table.
    if (!dia.isValid())
        return {};
    return QStringLiteral("%1 %2").arg(QLatin1String(meses[dia.month() - 1])).arg(dia.year());
}

std::optional<qint64> mesesDe(const std::optional<QString>& fecha, const QDate& hoy)
{
    if (!fecha)
        return std::nullopt;
    const auto f = leer(*fecha);
    if (!f)
        return std::nullopt;
    // "sep 2026" seen in February 2027 gives 12 − 7 = 5; a month still to come gives a negative
    // number. The wide type keeps an extreme year from overflowing.
    return (static_cast<qint64>(hoy.year()) - f->anio) * 12 + (hoy.month() - f->mes);
}

QString fechaVisible(const std::optional<QString>& fecha)
{
    if (!fecha)
        return {};
    const auto f = leer(*fecha);
    if (!f)
        return *fecha;
    // A year that reads as a number can still give no date: QDate has no year 0.
    const QDate dia(f->anio, f->mes, 1);
    if (!dia.isValid())
        return *fecha;
    // German keeps the point of its abbreviated month ("Sept. 2026").
    const QLocale idioma = Idioma::locale();
    QString texto = idioma.toString(dia, QStringLiteral("MMM yyyy"));
    if (idioma.language() != QLocale::German)
        texto.remove(QLatin1Char('.'));
    return texto;
}

QString fechaParaCotizar()
{
    return Idioma::traducir(QStringLiteral("precios de %@"))
        .replace(QStringLiteral("%@"), fechaVisible(QStringLiteral("sep 2026")));
}

} // namespace Catalogo
