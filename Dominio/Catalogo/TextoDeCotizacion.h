#pragma once
// The texts the program writes into a quotation from its own catalogue and templates (a
// material's name, the frames, fixings and installation lines, the air gap, the units, the
// standard exclusions) are stored in Spanish, their translation key, so that they read in
// the language of whoever opens the package and of the report. A text a person typed (a
// line of their own, an own material's name, an exclusion they added) is shown as typed,
// whatever it says: the quotation stores which texts those are. Packages written before
// stored some of the program's texts already translated ("lot", "chamber 50", "Tag"):
// those are recognised in any shipped language and shown in the one in use.

#include "Dominio/Catalogo/Cotizacion.h"

#include <QString>

namespace TextoDeCotizacion {

// A material line's concept as stored: its catalogue name, its air gap, and a note when
// the catalogue has no price for it.
QString conceptoDeMaterial(const QString& nombre, qint64 camaraMM, bool sinPrecio);

// A concept, unit or exclusion the program wrote, in the language in use; each part
// between " · " on its own. A part the program never writes is left as it is.
QString mostrado(const QString& guardado);

// Whether a line is one the person added, concept and unit typed.
bool escrita(const Cotizacion::Partida& partida);

// A line's concept and unit as shown: the program's in the language in use, the person's
// as typed. An own material's name stays as typed, the air gap after it is translated.
QString concepto(const Cotizacion::Partida& partida);
QString unidad(const Cotizacion::Partida& partida);

// An exclusion of the quotation as shown: a standard one in the language in use, one the
// person added as typed.
QString exclusion(const Cotizacion& cotizacion, const QString& texto);

} // namespace TextoDeCotizacion
