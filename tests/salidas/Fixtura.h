#pragma once
// What the outputs screens' tests share: preferences in a temporary folder, and projects
// with a proposal and, when asked, a stored quotation of chosen lines.

#include "Dominio/Catalogo/Cotizacion.h"
#include "Dominio/Proyecto/Proyecto.h"

#include <QString>
#include <QTemporaryDir>

#include <optional>

namespace Fixtura {

// Points QUILVANO_CARPETA and the user's preferences into `carpeta`. Call first.
void preparar(const QTemporaryDir& carpeta);

Proyecto proyecto(const QString& nombre, Trabajo trabajo = Trabajo::acondicionamiento);

// A room-conditioning project whose proposal has two panels (so a quotation is offered).
Proyecto conPropuesta(const QString& nombre = QStringLiteral("Estudio Norte"));

Cotizacion::Partida partida(const QString& id, double cantidad, double unitario, const QString& unidad = QStringLiteral("pzs"));

// `conPropuesta` with a stored quotation of these lines, folio "COT-2026-001".
Proyecto conCotizacion(std::vector<Cotizacion::Partida> partidas, double iva = 0.16,
                       std::optional<bool> ivaIncluido = std::nullopt);

} // namespace Fixtura
