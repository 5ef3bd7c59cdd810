#include "Dominio/Comun/Importe.h"

#include "Dominio/Comun/Escrito.h"
#include "Dominio/Comun/Idioma.h"

#include <QRegularExpression>

#include <cmath>

namespace Importe {

namespace {

const Marcas puntoDecimal{QLatin1Char('.'), QLatin1Char(',')};
const Marcas comaDecimal{QLatin1Char(','), QLatin1Char('.')};

// The text read by one habit; absent when that habit does not write it so.
std::optional<double> conMarcas(const QString& texto, const Marcas& m)
{
    const QString d = QRegularExpression::escape(QString(m.decimal));
    const QString g = QRegularExpression::escape(QString(m.miles));
    // Plain digits, or groups of three after a first group that does not start with 0.
    const QRegularExpression forma(QStringLiteral("^[+-]?(?:(?:\\d+(?:%1\\d*)?|%1\\d+)|[1-9]\\d{0,2}(?:%2\\d{3})+(?:%1\\d*)?)$")
                                       .arg(d, g));
    if (!forma.match(texto).hasMatch())
        return std::nullopt;
    QString limpio = texto;
    limpio.remove(m.miles);
    limpio.replace(m.decimal, QLatin1Char('.'));
    bool bien = false;
    const double valor = limpio.toDouble(&bien);
    if (!bien || !std::isfinite(valor))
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
    const QString lengua = idioma.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0);
    if (lengua == QLatin1String("de") || lengua == QLatin1String("pt"))
        return comaDecimal;
    return puntoDecimal;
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
    if (!lectura.valor && lectura.motivo.isEmpty() && !t.isEmpty()) {
        const Marcas m = marcasEnUso();
        lectura.motivo = Idioma::formato(QStringLiteral("Escribe solo el número, sin letras: %1$@ o %2$@"),
                                         {escribir(1250, m), escribir(12.5, m)});
    }
    return lectura;
}

} // namespace Importe
