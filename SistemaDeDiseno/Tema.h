#pragma once
// The theme the user picks: follow the desktop, always dark or always light.

#include <QHashFunctions>
#include <QString>

#include <array>
#include <optional>

class Tema {
public:
    enum Caso { sistema, oscuro, claro };

    constexpr Tema(Caso caso = sistema) : caso_(caso) {}
    constexpr operator Caso() const { return caso_; }

    // Stored by its case name; an unknown text is no theme.
    QString nombre() const;
    static std::optional<Tema> deTexto(const QString& texto);
    static const std::array<Tema, 3>& todos();

private:
    Caso caso_;
};

inline size_t qHash(Tema valor, size_t semilla = 0)
{
    return ::qHash(int(Tema::Caso(valor)), semilla);
}
