/*
 * Measures text against a cap in UTF-16 units and either explains the refusal or cuts the text
 * with an ellipsis. enUnaLinea formats once to learn how much the format itself takes, shares the
 * rest among the parts, and has acortado cut those over their share before it formats again.
 */
#include "Negocio/Archivo/UnaLinea.h"

#include "Dominio/Comun/Idioma.h"

#include <QVariantList>

#include <algorithm>
#include <numeric>

namespace Archivo {

std::optional<QString> porQueNoCabe(const QString& campo, const QString& texto)
{
    if (texto.size() <= caracteresDeUnaLinea)
        return std::nullopt;
    return Idioma::formato(QStringLiteral("%@: no pasa de %lld caracteres; tiene %lld."),
                           {Idioma::traducir(campo), qint64(caracteresDeUnaLinea), qint64(texto.size())});
}

QString acortado(const QString& texto, qsizetype tope)
{
    if (texto.size() <= tope)
        return texto;
    const QString puntos = QStringLiteral("…");
    // The ellipsis counts towards the cap: with a cap of 10, nine units of text stay.
    qsizetype corte = std::max<qsizetype>(0, tope - puntos.size());
    // A high surrogate left at the end would lose its other half, so the cut steps back one unit.
    if (corte > 0 && texto.at(corte - 1).isHighSurrogate())
        --corte;
    return texto.left(corte) + puntos;
}

QString enUnaLinea(const QString& formato, const QStringList& partes)
{
    QVariantList valores(partes.begin(), partes.end());
    const QString entero = Idioma::formato(formato, valores);
    if (entero.size() <= caracteresDeUnaLinea)
        return entero;
    // What the format adds around the parts, then an equal share of the rest for every
    // part that is longer than that: the shorter ones stay whole and leave their room over.
    const qsizetype todas = std::accumulate(partes.begin(), partes.end(), qsizetype(0),
                                            [](qsizetype suma, const QString& p) { return suma + p.size(); });
    qsizetype libre = std::max<qsizetype>(0, caracteresDeUnaLinea - (entero.size() - todas));
    std::vector<qsizetype> largos;
    for (const QString& p : partes)
        largos.push_back(p.size());
    std::sort(largos.begin(), largos.end());
    // Shortest first. With 100 units free and lengths 10, 50 and 80, the first share is 33, so 10
    // fits and leaves 90; the next is 45, which 50 exceeds, so both long parts are cut to 45.
    qsizetype parte = libre;
    for (size_t i = 0; i < largos.size(); ++i) {
        parte = libre / qsizetype(largos.size() - i);
        if (largos[i] > parte)
            break;
        libre -= largos[i];
    }
    valores.clear();
    for (const QString& p : partes)
        valores << acortado(p, std::max<qsizetype>(1, parte));
    return Idioma::formato(formato, valores);
}

} // namespace Archivo
