#pragma once
// Moving the study model's microphone from one room of the test sound server to another.
// A microphone left open goes on recording the input it was opened with, whatever input is
// chosen after it; so the change goes through the model's own choice of input (which
// closes it), opens it again and waits until the sound server itself shows this program
// recording from that room's source and from no other room's.

#include <QStringList>

class EstudioFacade;

namespace CambioDeSala {

// The microphone sources of the test sound server this program records from now.
QStringList grabando();

// Empty once the server shows the change; else what went wrong.
QString a(EstudioFacade& modelo, const QString& entrada, int milisegundos = 15000);

} // namespace CambioDeSala
