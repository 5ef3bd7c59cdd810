#include "Dominio/Comun/Importe.h"

#include "Dominio/Comun/Escrito.h"
#include "Dominio/Comun/Idioma.h"

#include <QVarLengthArray>

#include <charconv>
#include <cmath>

namespace Importe {

namespace {

const Marcas puntoDecimal{QLatin1Char('.'), QLatin1Char(',')};
const Marcas comaDecimal{QLatin1Char(','), QLatin1Char('.')};

// Whether `texto` has the shape one habit writes a number in: an optional sign, then plain
// ASCII digits with one decimal mark, or groups of three after a first group that does not
// start with 0, with decimals after them; never an exponent:
//   ^[+-]?(?:(?:\d+(?:D\d*)?|D\d+)|[1-9]\d{0,2}(?:G\d{3})+(?:D\d*)?)$
// Scanned by hand: a price list reads one a line, and compiling that pattern for each cost
// a hundred times what reading the line does.
bool tieneForma(QStringView t, const Marcas& m)
{
    const qsizetype n = t.size();
    const auto esCifra = [&](qsizetype i) { return i < n && t[i] >= u'0' && t[i] <= u'9'; };
    const auto cifras = [&](qsizetype& i) {
        const qsizetype desde = i;
        while (esCifra(i))
            ++i;
        return i - desde;
    };
    qsizetype inicio = 0;
    if (inicio < n && (t[inicio] == u'+' || t[inicio] == u'-'))
        ++inicio;

    // Plain digits, with decimals.
    qsizetype i = inicio;
    bool llana = true;
    if (cifras(i) > 0) {
        if (i < n && t[i] == m.decimal) {
            ++i;
            cifras(i);
        }
    } else if (i < n && t[i] == m.decimal) {
        ++i;
        llana = cifras(i) > 0;
    } else {
        llana = false;
    }
    if (llana && i == n)
        return true;

    // Grouped digits, with decimals.
    i = inicio;
    if (!esCifra(i) || t[i] == u'0')
        return false;
    ++i;
    for (int mas = 0; mas < 2 && esCifra(i); ++mas)
        ++i;
    int grupos = 0;
    while (i < n && t[i] == m.miles) {
        ++i;
        if (cifras(i) != 3)
            return false;
        ++grupos;
    }
    if (grupos == 0)
        return false;
    if (i < n && t[i] == m.decimal) {
        ++i;
        cifras(i);
    }
    return i == n;
}

// The text read by one habit; absent when that habit does not write it so.
std::optional<double> conMarcas(QStringView texto, const Marcas& m)
{
    if (!tieneForma(texto, m))
        return std::nullopt;
    // What is left is ASCII: digits, a sign and the marks. Read as C reads it,
    // without the grouping and the sign "+", with a point for the decimal mark.
    QVarLengthArray<char, 64> cifras;
    for (const QChar c : texto)
        if (c != m.miles && c != u'+')
            cifras.append(c == m.decimal ? '.' : char(c.unicode()));
    double valor = 0;
    const auto [fin, error] = std::from_chars(cifras.cbegin(), cifras.cend(), valor);
    if (error != std::errc() || fin != cifras.cend() || !std::isfinite(valor))
        return std::nullopt;
    return valor;
}

Lectura leerCon(const QString& texto)
{
    const Marcas propias = marcasEnUso();
    const Marcas otras = propias == puntoDecimal ? comaDecimal : puntoDecimal;
    const std::optional<double> propia = conMarcas(texto, propias);
    const std::optional<double> otra = conMarcas(texto, otras);
    if (propia && otra && *propia != *otra) {
        const QString a = escribir(*propia, propias), b = escribir(*otra, propias);
        return {std::nullopt, Idioma::formato(QStringLiteral("Puede ser %1$@ o %2$@: escribe %1$@ o %2$@"), {a, b})};
    }
    return {propia ? propia : otra, {}};
}

} // namespace

Marcas marcasDe(const QString& idioma)
{
    // The language without its region ("pt-BR", "de_AT"), asked for each number read.
    const auto es = [&idioma](QLatin1StringView lengua) {
        return idioma.startsWith(lengua)
            && (idioma.size() == lengua.size() || idioma.at(lengua.size()) == u'-' || idioma.at(lengua.size()) == u'_');
    };
    return es(QLatin1StringView("de")) || es(QLatin1StringView("pt")) ? comaDecimal : puntoDecimal;
}

Marcas marcasEnUso()
{
    return marcasDe(Idioma::enUso());
}

QString escribir(double valor, const Marcas& marcas)
{
    QString texto = QString::number(valor, 'f', 6);
    if (texto.contains(QLatin1Char('.'))) {
        while (texto.endsWith(QLatin1Char('0')))
            texto.chop(1);
        if (texto.endsWith(QLatin1Char('.')))
            texto.chop(1);
    }
    texto.replace(QLatin1Char('.'), marcas.decimal);
    return texto;
}

Lectura leerNumero(const QString& texto)
{
    return leerCon(texto);
}

Lectura leer(const QString& texto)
{
    QString t = Escrito::recortar(texto);
    if (t.startsWith(QLatin1Char('$')))
        t = Escrito::recortar(t.mid(1));
    else if (t.startsWith(QLatin1String("US$")))
        t = Escrito::recortar(t.mid(3));
    else if (t.endsWith(QChar(0x20AC)))
        t = Escrito::recortar(t.chopped(1));
    Lectura lectura = leerCon(t);
    if (!lectura.valor && lectura.motivo.isEmpty()) {
        const Marcas m = marcasEnUso();
        lectura.motivo = Idioma::formato(QStringLiteral("Escribe solo el número, sin letras: %1$@ o %2$@"),
                                         {escribir(1250, m), escribir(12.5, m)});
    }
    return lectura;
}

} // namespace Importe
