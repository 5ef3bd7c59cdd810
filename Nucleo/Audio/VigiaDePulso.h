#pragma once
// Tells when an audio device appears or disappears. Qt Multimedia's own change
// signals stay silent with the PulseAudio backend of this Qt version, so the sound
// server's events are watched directly, on the server connection's own thread.

#include <QObject>
#include <QTimer>

struct pa_threaded_mainloop;
struct pa_context;

class VigiaDePulso : public QObject {
    Q_OBJECT
public:
    // The one watcher of the process; made on the GUI thread at first use.
    static VigiaDePulso* instancia();
    // Closes the server connection before the process leaves; a later use connects anew.
    static void soltar();
    ~VigiaDePulso() override;

Q_SIGNALS:
    void cambio();

private:
    VigiaDePulso();
    void conectar();
    static void alCambiarEstado(pa_context* contexto, void* datos);

    pa_threaded_mainloop* bucle = nullptr;
    pa_context* contexto = nullptr;
    QTimer reintento;
};
