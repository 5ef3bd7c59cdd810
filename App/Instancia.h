#pragma once
// One running program per user: a second start hands its package paths to the first,
// which opens them (or just comes forward), and then ends.

#include <QObject>
#include <QStringList>

#include <functional>

class QLocalServer;

class Instancia : public QObject {
    Q_OBJECT
public:
    // The server's name: per user, and per test folder when QUILVANO_CARPETA is set.
    static QString nombre();

    // Hands the paths (made absolute) to a running program. True when one took them.
    static bool entregar(const QStringList& paquetes);

    // A relaunched run waits here until the run that started it has ended (at most
    // `plazoMs`), so that it becomes the running program instead of handing itself over.
    // Does nothing for a normal start.
    static void esperarAlAnterior(int plazoMs = 30000);

    // Listens for later starts; `alRecibir` gets their paths on the GUI thread.
    explicit Instancia(std::function<void(const QStringList&)> alRecibir, QObject* padre = nullptr);
    bool escuchando() const;

private:
    QLocalServer* servidor;
    std::function<void(const QStringList&)> alRecibir;
};
