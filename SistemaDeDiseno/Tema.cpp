/*
 * Converts a theme to its stored name and back; deTexto() compares against nombre(), so one table
 * serves both directions.
 */
#include "SistemaDeDiseno/Tema.h"

QString Tema::nombre() const
{
    // Indexed by caso_, so its order must follow Caso.
    static constexpr std::array<const char*, 3> nombres{"sistema", "oscuro", "claro"};
    return QString::fromLatin1(nombres[caso_]);
}

std::optional<Tema> Tema::deTexto(const QString& texto)
{
    for (const Tema t : todos())
        if (t.nombre() == texto)
            return t;
    return std::nullopt;
}

const std::array<Tema, 3>& Tema::todos()
{
    static const std::array<Tema, 3> casos{sistema, oscuro, claro};
    return casos;
}
