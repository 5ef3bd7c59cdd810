#pragma once
// Settings no window shows: the firm's mark and the report's dressing, where projects and
// copies go, what happens when a take ends. Only the documents, the files and the system
// read them, when they are made or needed.

class Ajustes;

// Whether the last change of the settings (the one `Ajustes::cambio` is telling) touched
// nothing but those: nothing on screen need be redone for it (a key typed in the firm's
// name). With `yLaCotizacion`, the quotation's terms too (its folio, validity, advance,
// exclusions and addressee), which only the outputs view and the documents show.
bool soloParaDocumentos(const Ajustes& ajustes, bool yLaCotizacion = false);
