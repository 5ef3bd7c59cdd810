#pragma once
// The program's contact with software updates. On this system updates come through the
// system's packages: the shared instance only reports the version, and asking it to look
// for updates says where they come from.

#include <QString>

class Actualizador {
public:
    // Made on first use and kept for the run.
    static Actualizador& compartido();
    // Whether the shared instance exists yet (a start with developer options makes none).
    static bool creado();

    // The application's short version; empty when none was set.
    QString version() const;
    // What "Buscar ahora" tells the user.
    QString buscarAhora() const;

private:
    Actualizador() = default;
};
