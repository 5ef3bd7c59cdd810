#pragma once
// Work a start can leave until the person sees a window: it runs once the first of the
// program's windows has painted its first frame, or after a while when no window shows.

#include <QObject>

#include <functional>

namespace TrasElPrimerCuadro {

// `hacer` runs once, in the event loop, unless `dueno` is gone by then.
void hacer(QObject* dueno, std::function<void()> hacer, int topeMs = 2000);

// With QUILVANO_AVISAR_PRIMER_CUADRO set, writes "primer cuadro: N" on standard output once
// the first frame is painted, N the steady clock's nanoseconds (CLOCK_MONOTONIC): the start
// benchmarks set it against the moment they started the program.
void avisarSiSePide(QObject* dueno);

} // namespace TrasElPrimerCuadro
