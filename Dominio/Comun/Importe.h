#pragma once
// A sum of money as a person types it, one rule for every money field: spaces at both
// ends and a leading "$" are dropped; a comma before each group of exactly three digits
// separates thousands ("3,500" is 3500, "$1,200.50" is 1200.5) and a point marks the
// decimals ("1.250" is 1.25). Any other comma ("3,5", "12,50") could mean either, so the
// figure is refused with why rather than guessed.

#include <QString>

#include <optional>

namespace Importe {

struct Lectura {
    std::optional<double> valor;  // absent: refused
    QString motivo;               // why it was refused (a Spanish text, its own translation key)
    bool operator==(const Lectura&) const = default;
};

// A sign is read, so that a range can say why a negative is refused; no exponent.
Lectura leer(const QString& texto);

} // namespace Importe
