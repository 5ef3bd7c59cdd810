#pragma once
// Whether a quotation holds only figures a job can have: the reader refuses a file whose
// quotation does not, and the model never stores one.

#include "Dominio/Catalogo/Cotizacion.h"

#include <QString>

#include <optional>

namespace Rangos {

// A figure outside its range, named by the key that holds it.
struct ValorFuera {
    QString clave;
    double valor = 0;
    bool operator==(const ValorFuera&) const = default;
};

// The first quantity, price, share or rate of `c` that no job holds; none when every one
// is within its range.
std::optional<ValorFuera> fueraDeRango(const Cotizacion& c);

} // namespace Rangos
