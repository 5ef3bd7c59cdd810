#include "Dominio/Comun/Idioma.h"

namespace Idioma {

QLocale locale()
{
    return QLocale(QStringLiteral("es"));
}

QString traducir(const QString& texto)
{
    return texto;
}

} // namespace Idioma
