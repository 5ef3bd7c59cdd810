/*
 * Turns measures, sums and dates into the text shown to people. Lengths, areas and volumes arrive
 * in metric units and are converted only here, according to a program-wide switch; the currency is
 * a second shared setting, used when a caller names none. Dates take a template and a locale, by
 * default the interface's, and are shown in local time. Wording that depends on the language goes
 * through `Idioma`.
 */
#include "Dominio/Comun/Formato.h"

#include "Dominio/Comun/Idioma.h"

#include <QLocale>
#include <QMutex>
#include <QMutexLocker>

#include <atomic>
#include <cmath>

namespace Formato {

namespace {

std::atomic<bool> piesActivos{false};

struct Moneda {
    // Guards `codigo`, a string that cannot be read and replaced atomically as the flag above can.
    QMutex cerrojo;
    QString codigo = QStringLiteral("MXN");
};

Moneda& monedaActual()
{
    // Built on first use, which the language makes safe between threads.
    static Moneda m;
    return m;
}

QString fijo(double valor, int decimales)
{
    // A negative precision would count as none given and print six decimals; `m2` can pass -1,
    // which is raised to 0 here.
    return QString::asprintf("%.*f", std::max(decimales, 0), valor);
}

// Outside this range a double has no exact 64-bit integer text.
bool cabeEnEntero(double valor)
{
    // A signed 64-bit integer ends near 9.22e18, so the casts that rely on this test stay below
    // overflow.
    return std::isfinite(valor) && std::fabs(valor) < 9.2e18;
}

// Month names abbreviated by the locale lose their point ("sep.", "set."), but in German,
// which writes the point of an abbreviation and of the day's number ("5. Dez. 2026").
QString sinPuntos(QString texto, const QLocale& idioma)
{
    if (idioma.language() != QLocale::German)
        texto.remove(QLatin1Char('.'));
    return texto;
}

} // namespace

bool enPies() { return piesActivos.load(); }
void ponerEnPies(bool valor) { piesActivos.store(valor); }

QString moneda()
{
    auto& m = monedaActual();
    QMutexLocker cerrado(&m.cerrojo);
    // The copy is made while the lock is still held.
    return m.codigo;
}

void ponerMoneda(const QString& codigo)
{
    auto& m = monedaActual();
    QMutexLocker cerrado(&m.cerrojo);
    m.codigo = codigo;
}

const QStringList& monedas()
{
    static const QStringList lista{QStringLiteral("MXN"), QStringLiteral("USD"), QStringLiteral("EUR")};
    return lista;
}

QString m(double metros, int decimales)
{
    if (enPies())
        return fijo(metros / metrosPorPie, decimales) + QStringLiteral(" ft");
    return fijo(metros, decimales) + QStringLiteral(" m");
}

QString m2(double metrosCuadrados, int decimales)
{
    // Square feet are shown with one decimal fewer than square metres: 1 becomes 0.
    if (enPies())
        return fijo(metrosCuadrados / metrosCuadradosPorPie, decimales - 1) + QStringLiteral(" ft²");
    return fijo(metrosCuadrados, decimales) + QStringLiteral(" m²");
}

QString m3(double metrosCubicos, int decimales)
{
    // Cubic feet are always whole, whatever `decimales` says.
    if (enPies())
        return QString::asprintf("%.0f ft³", metrosCubicos / metrosCubicosPorPie);
    return fijo(metrosCubicos, decimales) + QStringLiteral(" m³");
}

QString medidas(const std::vector<double>& metros, int decimales)
{
    // Read once, so the figures and the unit agree even if the switch changes midway.
    const bool pies = enPies();
    QStringList partes;
    for (double v : metros)
        partes.append(fijo(pies ? v * piesPorMetro : v, decimales));
    return partes.join(QStringLiteral(" × ")) + (pies ? QStringLiteral(" ft") : QStringLiteral(" m"));
}

QString punto(double x, double y)
{
    if (enPies())
        return QString::asprintf("%.2f, %.2f ft", x * piesPorMetro, y * piesPorMetro);
    return QString::asprintf("%.2f, %.2f m", x, y);
}

QString hz(double frecuencia)
{
    if (frecuencia < 1000)
        return QString::asprintf("%.0f Hz", frecuencia);
    // The template is the translation key. The number is put in by replacing text, so a
    // translation is never used as a printf format: 2500 gives "2.5 kHz" from the key itself.
    const QString plantilla = QStringLiteral("%.1f kHz");
    QString texto = Idioma::traducir(plantilla);
    if (!texto.contains(QLatin1String("%.1f")))
        texto = plantilla; // a translation without the number is of no use
    return texto.replace(QLatin1String("%.1f"), fijo(frecuencia / 1000, 1));
}

QString numero(double valor)
{
    // 12 reads "12" and 12.34 reads "12.3". The range test comes first because the cast is
    // undefined for NaN or a value too large.
    if (cabeEnEntero(valor) && valor == std::round(valor))
        return QString::number(static_cast<qint64>(valor));
    return fijo(valor, 1);
}

QString bytes(qint64 cuantos)
{
    // Counts in steps of 1000 and writes a decimal point in every language: 1500000 gives "1.5
    // MB".
    return QLocale::c().formattedDataSize(cuantos, 1, QLocale::DataSizeSIFormat);
}

namespace {

QString conMoneda(const QString& cifra, const std::optional<QString>& codigo)
{
    // An absent code means the currency in use; a given one wins over it.
    const QString c = codigo.value_or(moneda());
    if (c == QLatin1String("USD"))
        return Idioma::traducir(QStringLiteral("US$")) + cifra;
    if (c == QLatin1String("EUR"))
        return cifra + QStringLiteral(" €");
    // MXN and any code other than the two above.
    return QStringLiteral("$") + cifra;
}

} // namespace

QString pesos(double cantidad, const std::optional<QString>& codigo)
{
    // A sum that cannot be computed is no amount of money.
    if (!std::isfinite(cantidad))
        return QStringLiteral("—");
    // Whole units, ties to the even neighbour, thousands grouped as in Mexico.
    const double redondeada = std::nearbyint(cantidad);
    // 12344.5 rounds to 12344 and reads "12,344"; the grouping stays Mexican in every interface
    // language and currency.
    QString cifra = QLocale(QStringLiteral("es_MX")).toString(redondeada, 'f', 0);
    // Should the locale give no text, the amount is still written, without grouping.
    if (cifra.isEmpty())
        cifra = cabeEnEntero(cantidad) ? QString::number(static_cast<qint64>(cantidad)) : fijo(cantidad, 0);
    return conMoneda(cifra, codigo);
}

QString pesosExactos(double cantidad, const std::optional<QString>& codigo)
{
    // Cents appear only when they count: 12.004 is 1200 cents on both sides and goes to `pesos`,
    // while 12.5 compares 1250 with 1200 and reads "12.50". From 1e15 a double moves in steps of
    // 0.125 or more and cannot hold cents; a sum that is not finite gets its dash from `pesos`.
    if (!std::isfinite(cantidad) || std::nearbyint(cantidad * 100) == std::nearbyint(cantidad) * 100
        || std::fabs(cantidad) >= 1e15)
        return pesos(cantidad, codigo);
    return conMoneda(QLocale(QStringLiteral("es_MX")).toString(cantidad, 'f', 2), codigo);
}

QString hora(const QDateTime& f)
{
    return Idioma::locale().toString(f.toLocalTime(), QStringLiteral("HH:mm"));
}

QString fecha(const QDateTime& f, const QString& plantilla, const QLocale& idioma)
{
    // Already in the interface language: a label that translates it again finds nothing to do.
    return Idioma::hecho(sinPuntos(idioma.toString(f.toLocalTime(), plantilla), idioma));
}

QString fecha(const QDateTime& f, const QString& plantilla)
{
    return fecha(f, plantilla, Idioma::locale());
}

QString fechaCorta(const QDateTime& f, const QLocale& idioma)
{
    // The month leads the day in English; Japanese and Korean write "9月18日" / "9월 18일";
    // every other shipped language puts the day first.
    switch (idioma.language()) {
    case QLocale::English: return fecha(f, QStringLiteral("MMM d"), idioma);
    // The characters 月 and 日 are not template letters, so they come out as written.
    case QLocale::Japanese: return fecha(f, QStringLiteral("M月d日"), idioma);
    case QLocale::Korean: return fecha(f, QStringLiteral("M월 d일"), idioma);
    case QLocale::German: return fecha(f, QStringLiteral("d. MMM"), idioma);
    default: return fecha(f, QStringLiteral("d MMM"), idioma);
    }
}

QString fechaCorta(const QDateTime& f)
{
    return fechaCorta(f, Idioma::locale());
}

QString fechaConAno(const QDateTime& f, const QLocale& idioma)
{
    // Japanese and Korean write dates by numbers, year first, each number with its unit.
    switch (idioma.language()) {
    case QLocale::English: return fecha(f, QStringLiteral("MMM d, yyyy"), idioma);
    case QLocale::Japanese: return fecha(f, QStringLiteral("yyyy年M月d日"), idioma);
    case QLocale::Korean: return fecha(f, QStringLiteral("yyyy년 M월 d일"), idioma);
    case QLocale::German: return fecha(f, QStringLiteral("d. MMM yyyy"), idioma);
    default: return fecha(f, QStringLiteral("d MMM yyyy"), idioma);
    }
}

QString fechaConAno(const QDateTime& f)
{
    return fechaConAno(f, Idioma::locale());
}

QString haceCuanto(const QDateTime& f, const QDateTime& ahora)
{
    // Negative when `f` lies after `ahora`, which the first test then shows as "ahora".
    const double segundos = f.msecsTo(ahora) / 1000.0;
    if (segundos < 60)
        return Idioma::traducir(QStringLiteral("ahora"));
    if (segundos < 3600)
        return Idioma::formato(QStringLiteral("hace %lld min"), {static_cast<qint64>(segundos / 60)});
    // Compares calendar days in local time, not 24 hours: at 01:00, something from 23:00 is two
    // hours old but gets its date.
    if (f.toLocalTime().date() == ahora.toLocalTime().date())
        return Idioma::traducir(QStringLiteral("hoy")) + QLatin1Char(' ') + hora(f);
    return fechaCorta(f) + QStringLiteral(" · ") + hora(f);
}

} // namespace Formato
