#pragma once
// The accent colour the user picks, and the colours derived from it.

#include <QHashFunctions>
#include <QString>

#include <array>
#include <optional>

class Primario {
public:
    enum Caso { violeta, indigo, cielo, turquesa, rosa };

    constexpr Primario(Caso caso = violeta) : caso_(caso) {}
    constexpr operator Caso() const { return caso_; }

    // Stored by its case name; an unknown text is no accent.
    QString nombre() const;
    static std::optional<Primario> deTexto(const QString& texto);
    static const std::array<Primario, 5>& todos();

    quint32 base() const;
    quint32 encima() const;   // hover of accent-filled controls
    quint32 apagado() const;  // muted accent
    quint32 hondo() const;    // deep accent background
    quint32 texto() const;    // accent text on dark backgrounds

    // Each channel moved `k` of the way toward `hacia`, rounded half away from zero.
    static quint32 mezclar(quint32 color, quint32 hacia, double k);

private:
    Caso caso_;
};

inline size_t qHash(Primario valor, size_t semilla = 0)
{
    return ::qHash(int(Primario::Caso(valor)), semilla);
}
