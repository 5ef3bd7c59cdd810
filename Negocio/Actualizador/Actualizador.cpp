/*
 * Hands out one shared instance that reports the application's version; a flag raised once it is
 * built lets callers ask whether it exists without the question creating it.
 */
#include "Negocio/Actualizador/Actualizador.h"

#include <QCoreApplication>

#include <atomic>

namespace {
std::atomic<bool> hecho{false};
}

Actualizador& Actualizador::compartido()
{
    static Actualizador unico;
    hecho = true;
    return unico;
}

bool Actualizador::creado()
{
    return hecho;
}

QString Actualizador::version() const
{
    return QCoreApplication::applicationVersion();
}

QString Actualizador::buscarAhora() const
{
    return QStringLiteral("Las versiones nuevas llegan con los paquetes del sistema: actualízalo desde su gestor de "
                          "programas.");
}
