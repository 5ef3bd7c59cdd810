/*
 * Runs the check groups in a fixed order over one report and one shared context, then turns the
 * failure count into the exit status. The command-line entry does not return once the suite has
 * started.
 */
#include "Herramientas/Pruebas/Pruebas.h"

#include <cstdio>
#include <cstdlib>

namespace Pruebas {

int correr(Registro& registro, const Servicios& servicios, std::optional<QString> carpetaDeCursores)
{
    // One object serves the whole run, so group order matters: the analysis group receives it as
    // const and can only read what earlier groups left.
    Contexto contexto;
    contexto.carpetaDeCursores = std::move(carpetaDeCursores);
    registro.encabezado(QStringLiteral("F3 · el recinto"));
    grupoRecinto(registro, servicios, contexto);
    registro.encabezado(QStringLiteral("F4 · el motor de medición"));
    grupoMotor(registro, servicios);
    registro.encabezado(QStringLiteral("F5 · plan de medición"));
    grupoPlan(registro, servicios, contexto);
    registro.encabezado(QStringLiteral("F6 · análisis (con el cuarto simulado)"));
    grupoAnalisis(registro, servicios, contexto);
    registro.nota(registro.resumen());
    return registro.estado();
}

bool siSePidieron(const QStringList& argumentos)
{
    if (!argumentos.contains(QStringLiteral("--pruebas")))
        return false;
    Registro registro([](const QString& linea) {
        std::fputs(linea.toUtf8().constData(), stdout);
        std::fputc('\n', stdout);
        // Flushing each line keeps the report up to date even if a later check crashes.
        std::fflush(stdout);
    });
    std::optional<QString> cursores;
    if (qEnvironmentVariableIsSet("QUILVANO_CURSORES"))
        cursores = qEnvironmentVariable("QUILVANO_CURSORES");
    const int estado = correr(registro, serviciosReales(), cursores);
    std::fflush(stdout);
    std::exit(estado);
}

} // namespace Pruebas
