#pragma once
// The texts the program writes into a quotation from its own catalogue and templates (a
// material's name, the frames, fixings and installation lines, the air gap, the units, the
// standard exclusions) are stored in Spanish, their translation key, so that they read in
// the language of whoever opens the package and of the report. A text a person typed is
// kept as typed. Packages written before stored some of them already translated ("lot",
// "chamber 50", "Tag"): those are recognised in any shipped language and shown in the one
// in use.

#include <QString>

namespace TextoDeCotizacion {

// A material line's concept as stored: its catalogue name, its air gap, and a note when
// the catalogue has no price for it.
QString conceptoDeMaterial(const QString& nombre, qint64 camaraMM, bool sinPrecio);

// A stored concept, unit or exclusion in the language in use; each part between " · " on
// its own.
QString mostrado(const QString& guardado);

} // namespace TextoDeCotizacion
