#include "Dominio/Catalogo/Catalogo.h"

namespace Catalogo {

namespace {

// Lower case without accents: "Acústico" → "acustico", "Año" → "ano".
QString sinDiacriticos(const QString& texto)
{
    const auto descompuesto = texto.toLower().normalized(QString::NormalizationForm_KD);
    QString limpio;
    limpio.reserve(descompuesto.size());
    for (const QChar c : descompuesto)
        if (c.category() != QChar::Mark_NonSpacing && c.category() != QChar::Mark_Enclosing)
            limpio.append(c);
    return limpio.normalized(QString::NormalizationForm_C);
}

constexpr qsizetype largoDeClave = 64;

bool enUso(const std::vector<Material>& materiales, const QString& clave)
{
    for (const auto& m : materiales)
        if (m.id == clave)
            return true;
    return false;
}

} // namespace

QString claveNueva(const QString& paraNombre)
{
    QString plano;
    for (const char32_t punto : sinDiacriticos(paraNombre).toUcs4()) {
        if (QChar::isLetterOrNumber(punto))
            plano.append(QString::fromUcs4(&punto, 1));
        else
            plano.append(QLatin1Char('-'));
    }
    auto base = QStringLiteral("propio-") + plano.split(QLatin1Char('-'), Qt::SkipEmptyParts).join(QLatin1Char('-'));
    // The key goes into every project that uses the material, where a text has a cap: a
    // long name gives its first words, never half of a character of two units.
    if (base.size() > largoDeClave) {
        qsizetype corte = largoDeClave;
        if (base.at(corte - 1).isHighSurrogate())
            --corte;
        base.truncate(corte);
        while (base.endsWith(QLatin1Char('-')))
            base.chop(1);
    }
    const auto materiales = fabrica();
    if (!enUso(materiales, base))
        return base;
    for (qint64 n = 2;; ++n) {
        const auto clave = base + QLatin1Char('-') + QString::number(n);
        if (!enUso(materiales, clave))
            return clave;
    }
}

} // namespace Catalogo
