#pragma once
// Once a process has drawn through Qt's GUI, the upper halves of the 256-bit registers can
// be left dirty, and every thread started later inherits that state. Plain SSE code then
// pays a heavy transition penalty on each call into the AVX/FMA variants of the maths
// library (sin, exp, log). Jobs that do per-sample maths clear the state before they start.

namespace DSP {

// Clears the upper halves of the vector registers on a CPU with AVX; nothing elsewhere.
void limpiarMitadesAltas();

} // namespace DSP
