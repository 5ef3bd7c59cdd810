#pragma once
// A Spanish text that reads one way in one place and another way elsewhere ("Margen": a
// quotation's mark-up, a take's distance above the noise) has one entry per meaning: its
// key is the context, U+0004 and the text, as gettext writes one.

#include <QString>

namespace Idioma {

// The translation of `texto` where `contexto` says what it means. On a miss the text is
// returned unchanged and the contextual key is recorded. A hit is marked as `hecho`, so a
// label that translates what it is given takes it as it is.
QString traducirEn(const QString& contexto, const QString& texto);

} // namespace Idioma
