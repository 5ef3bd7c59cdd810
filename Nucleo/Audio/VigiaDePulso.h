#pragma once
// Tells when an audio device appears or disappears. Qt Multimedia's own change
// signals stay silent with the PulseAudio backend of this Qt version, so the sound
// server's events are watched directly, on the server connection's own thread.

#include <QFileSystemWatcher>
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
    // After a failed connection: a server whose socket is missing is waited for by watching
    // the socket's folder; one that is there (it dropped us, or it is reached otherwise) is
    // asked again later, each time a little later.
    void esperarAlServidor();
    static void alCambiarEstado(pa_context* contexto, void* datos);

    pa_threaded_mainloop* bucle = nullptr;
    pa_context* contexto = nullptr;
    QTimer reintento;
    QFileSystemWatcher carpeta;
    int pausaMs = 0;
};
