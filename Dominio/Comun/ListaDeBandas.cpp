/*
 * Turns band places into a phrase: both namespaces hand their own label function to one shared
 * template, which tells kHz from Hz by a trailing "k" in the label.
 */
#include "Dominio/Comun/ListaDeBandas.h"

#include "Dominio/Comun/Bandas.h"
#include "Dominio/Comun/Idioma.h"

namespace {

template <class Rotulo>
QString nombrar(const std::vector<int>& indices, Rotulo rotulo)
{
    QString texto;
    for (size_t i = 0; i < indices.size(); ++i) {
        const QString r = rotulo(indices[i]);
        const bool k = r.endsWith(QLatin1Char('k'));
        if (i > 0)
            texto += i + 1 == indices.size() ? Idioma::traducir(QStringLiteral(" y ")) : QStringLiteral(", ");
        texto += k ? r.chopped(1) : r;
        // The unit is written where the next label switches between Hz and kHz, or at the end of
        // the list: labels 500, 1k and 2k give "500 Hz, 1 y 2 kHz" in Spanish.
        const bool finDeGrupo = i + 1 == indices.size() || rotulo(indices[i + 1]).endsWith(QLatin1Char('k')) != k;
        if (finDeGrupo)
            texto += Idioma::traducir(k ? QStringLiteral(" kHz") : QStringLiteral(" Hz"));
    }
    return texto;
}

} // namespace

namespace Bandas {

QString lista(const std::vector<int>& indices)
{
    return nombrar(indices, [](int i) { return rotulo(i); });
}

QString nombre(int indice)
{
    return indice >= 0 && indice < cuantas ? lista({indice}) : QString();
}

} // namespace Bandas

namespace Tercios {

QString lista(const std::vector<int>& indices)
{
    return nombrar(indices, [](int i) { return rotulo(i); });
}

QString nombre(int indice)
{
    return indice >= 0 && indice < cuantos ? lista({indice}) : QString();
}

} // namespace Tercios
