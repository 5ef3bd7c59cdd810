// Every built-in sample project must survive being written as a package and read back.

#include "Herramientas/Recorridos/Ayudas.h"
#include "Herramientas/Recorridos/Lista.h"

#include "Dominio/Json/LecturaJson.h"
#include "Dominio/Pasos/Ejemplos.h"
#include "Negocio/Archivo/Archivo.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Ajustes/Datos.h"

#include <QDir>

#include <exception>

namespace Recorridos {

namespace {

// Three samples come from fixed functions and the rest by key. A key that yields no sample adds
// nothing, and so gets no check.
std::vector<Proyecto> muestras()
{
    std::vector<Proyecto> lista{Ejemplos::casaReforma(), Ejemplos::aulaTlalpan(), Ejemplos::cafeRoma()};
    for (const char* clave : {"aereo", "impacto", "oficina", "prediccion"})
        if (std::optional<Proyecto> p = EjemplosPro::de(QString::fromLatin1(clave)))
            lista.push_back(std::move(*p));
    return lista;
}

} // namespace

// Writes each sample as a new package in the projects folder, opens it again and compares the
// result with the original. Every sample records one check, whichever step stops it.
void ejemplos(Corrida& corrida)
{
    corrida.imprimir(QStringLiteral("\nEjemplos"));
    Archivo::Opciones opciones;
    opciones.carpetaDeProyectos = Ajustes::compartidos().d().carpetaDeProyectos;
    const QString carpeta = Archivo::carpetaPorOmision(opciones);
    for (const Proyecto& p : muestras()) {
        const QString nombre = p.nombre + QStringLiteral(": ida y vuelta");
        const QString paquete = QDir(carpeta).filePath(QStringLiteral("ejemplo-") + p.nombre + Archivo::extension);
        // Stays empty when saving or opening throws, so one test after the handlers covers both.
        std::optional<Proyecto> leido;
        QString error;
        try {
            Archivo::guardar(p, paquete, Archivo::Paquete::nuevo);
            leido = Archivo::abrir(paquete);
        } catch (const Archivo::Error& e) {
            // The program's own errors are caught before std::exception so that the detail is
            // their motivo and not the text of what().
            error = e.motivo;
        } catch (const Json::ErrorDeEscritura& e) {
            error = e.motivo;
        } catch (const std::exception& e) {
            error = QString::fromLocal8Bit(e.what());
        }
        if (!leido) {
            corrida.comprobar(nombre, false, error.isEmpty() ? QStringLiteral("no se pudo leer") : error);
            continue;
        }
        // The order matters: the project read back goes first, the one in memory second.
        const std::optional<QString> distinto = diferencia(*leido, p);
        corrida.comprobar(nombre, !distinto, distinto.value_or(QString()));
    }
}

} // namespace Recorridos
