#pragma once
// One running program per user: whoever holds the per-user lock (`Turno`) is the running
// program; a later start hands its package paths to it, which opens them (or just comes
// forward), and then ends.

#include <QByteArray>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

class QLocalServer;

class Instancia : public QObject {
    Q_OBJECT
public:
    // The server's name: per user (its number), and per test folder when QUILVANO_CARPETA
    // is set (the folder's real path, however it is spelled).
    static QString nombre();
    // The folders of this user's that nobody else can enter where the lock and the server
    // are kept: the program's folder in the user's home (~/.local/state/quilvano, home as
    // the user database has it), then the session's runtime folder under /run/user, then
    // one of the user's own in /tmp (made 0700 when missing; one someone else made is passed
    // over). Nothing in the environment chooses them: two starts of one user always look in
    // the same place, and another user can neither take the lock nor listen in it.
    static QStringList carpetas();
    // Where the server listens: in the first of them with room for a socket's address.
    static QString direccion();

    // The lock that makes its holder the running program. It is held until the process
    // ends, when the system lets it go even after a crash, and it cannot be held by two
    // processes at once, however close their starts.
    class Turno {
    public:
        // Absent when it cannot be held. Another process holds it: `motivo` stays empty.
        // The lock file can be neither made nor locked in any of the folders (a folder in
        // its place, a read-only or full folder): `motivo`, when given, says why, naming the
        // file. The holder writes its process id there, and removes the file as it ends.
        static std::unique_ptr<Turno> tomar(QString* motivo = nullptr);
        // The process id the holder wrote; 0 when none can be read.
        static qint64 quienLoTiene();
        ~Turno();
        Turno(const Turno&) = delete;
        Turno& operator=(const Turno&) = delete;

    private:
        Turno(int fd, QByteArray ruta) : fd_(fd), ruta_(std::move(ruta)) {}
        int fd_;
        QByteArray ruta_;
    };

    // Hands the paths (made absolute) to a running program of this user's. True when one
    // took them.
    // Tries again for `plazoMs` while nobody answers: the holder of the lock may not be
    // listening yet.
    static bool entregar(const QStringList& paquetes, int plazoMs = 0);

    // A relaunched run waits here until the run that started it has ended (at most
    // `plazoMs`), so that it becomes the running program instead of handing itself over.
    // Does nothing for a normal start.
    static void esperarAlAnterior(int plazoMs = 30000);

    // Listens for later starts, holding `turno`; `alRecibir` gets their paths on the GUI
    // thread.
    Instancia(std::unique_ptr<Turno> turno, std::function<void(const QStringList&)> alRecibir, QObject* padre = nullptr);
    ~Instancia() override;
    bool escuchando() const;

private:
    std::unique_ptr<Turno> turno;
    QLocalServer* servidor;
    std::function<void(const QStringList&)> alRecibir;
};
