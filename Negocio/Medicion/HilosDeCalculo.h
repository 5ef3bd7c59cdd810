#pragma once
// The threads that build a take's signals and analyse its recording. Qt's own painting
// splits large fills and image conversions over the global thread pool and waits for the
// pieces on the GUI thread: seconds of analysis queued there would stall every paint
// behind them. Long signal work runs here instead, and the global pool stays free for
// the short jobs the GUI thread waits on.

class QThreadPool;

namespace Medicion {

QThreadPool& hilosDeCalculo();

} // namespace Medicion
