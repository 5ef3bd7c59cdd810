#pragma once
// Freed heap stays with the process until the allocator hands it back: after a large free
// in the middle of the heap (a canvas's pictures, a synthesis's scratch) the memory would
// go on counting as the program's. Called right where such things are freed.

namespace Memoria {

// Gives the allocator's free pages back to the system on a worker: it walks every arena,
// milliseconds the window's thread does not spend.
void devolverAlSistema();

// The same on this thread, for a worker that has just freed its own.
void devolverAhora();

} // namespace Memoria
