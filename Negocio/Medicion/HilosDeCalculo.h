#pragma once
// The program's own threads for long work. Qt's own painting splits large fills and image
// conversions over the global thread pool and waits for the pieces on the GUI thread:
// seconds of analysis queued there would stall every paint behind them. Long work runs
// here instead, and the global pool stays free for the short jobs the GUI thread waits on.
//
// Two pools, so that nothing started while a measurement runs can queue ahead of it:
// - `hilosDeCalculo`: a measurement's signal work (building a take's or a step's signals,
//   analysing its recording, background-noise levels), which the person waits on;
// - `hilosDeFondo`: everything else long (reading and analysing stored takes, graph data,
//   the simulator, the report).
// A third holds one thread: `hiloDeGuardado` writes the saves' documents to disk, one after
// the other in the order they were handed over (a busy disk makes a sync wait for seconds).

class QThreadPool;

namespace Medicion {

QThreadPool& hilosDeCalculo();
QThreadPool& hilosDeFondo();
QThreadPool& hiloDeGuardado();

} // namespace Medicion
