#pragma once
// The separating element's name and description as the person reads them.

#include <QString>

// A template's own (stored in Spanish, its translation key, as written or as it reads
// mid-sentence) in the interface's language; the person's own words as typed.
QString textoDelElemento(const QString& guardado);
