#pragma once
// The check of missing translations tells interface text from data. Labels translate
// whatever they are given, so a project's name reaches the translation layer like any
// other text; with QUILVANO_FALTAN=<file> set, a run that ends by itself also writes
// "<file>.datos": every text of the data it held (the open projects, the recents, the
// settings, the program's name and version), one a line, a line break written as "\n".
// Without the variable nothing here runs.

class EstudioFacade;
class InicioFacade;

namespace DatosVistos {

void anotar(const EstudioFacade& estudio, const InicioFacade& inicio);

} // namespace DatosVistos
