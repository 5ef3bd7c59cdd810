/*
 * Keeps a list of package paths in QSettings, adding to it on one background thread and reading it
 * back on the caller's. A note is counted as pending before it is queued; the worker rereads the
 * stored list, changes it, stores it and then lowers the count. Readers and removal go through
 * guardadas, which first waits for that count to reach zero.
 */
#include "Negocio/Archivo/Recientes.h"

#include "Negocio/Archivo/Archivo.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QThreadPool>

#include <condition_variable>
#include <mutex>

namespace Recientes {

namespace {

// The path text of a package: absolute, without a trailing "/".
QString textoDeRuta(const QString& paquete)
{
    return QDir::cleanPath(QFileInfo(paquete).absoluteFilePath());
}

void guardar(const QString& llave, const QStringList& lista)
{
    // The local QSettings writes its changes out when destroyed on return, so the worker lowers
    // its count only after that.
    QSettings preferencias;
    preferencias.setValue(llave, lista);
}

QStringList guardadasEn(const QString& llave)
{
    const QVariant valor = QSettings().value(llave);
    switch (valor.typeId()) {
    case QMetaType::QStringList:
        return valor.toStringList();
    case QMetaType::QString: // a one-entry list reads back as a plain text
        return {valor.toString()};
    case QMetaType::QVariantList: {
        QStringList lista;
        for (const QVariant& v : valor.toList()) {
            if (v.typeId() != QMetaType::QString)
                return {}; // not a list of texts: counts as empty
            lista.append(v.toString());
        }
        return lista;
    }
    default:
        return {};
    }
}

// The notes being written, one after another on a thread of their own.
struct Escrituras {
    QThreadPool hilo;
    std::mutex cerrojo;
    std::condition_variable hechas;
    int pendientes = 0;

    // With a single thread, two notes cannot read the same list and overwrite each other's entry.
    Escrituras() { hilo.setMaxThreadCount(1); }
};

Escrituras& escrituras()
{
    static Escrituras e;
    return e;
}

} // namespace

QString llave()
{
    return Archivo::carpetaDePruebas() ? QStringLiteral("recientes.pruebas") : QStringLiteral("recientes");
}

QStringList guardadas()
{
    esperarEscrituras();
    return guardadasEn(llave());
}

QStringList rutas()
{
    QStringList lista;
    for (const QString& ruta : guardadas())
        if (QFileInfo::exists(ruta + QLatin1Char('/') + Archivo::documento))
            lista.append(ruta);
    return lista;
}

std::vector<Resumen> resumenes()
{
    std::vector<Resumen> lista;
    for (const QString& ruta : rutas()) {
        try {
            Proyecto proyecto = Archivo::abrir(ruta);
            QDateTime modificado = QFileInfo(ruta + QLatin1Char('/') + Archivo::documento).lastModified();
            if (!modificado.isValid())
                modificado = proyecto.creado;
            lista.push_back({ruta, std::move(proyecto), modificado});
        } catch (const Archivo::Error&) {
            // an unreadable package is left out of the list, not removed from it
        }
    }
    return lista;
}

void anotar(const QString& paquete)
{
    Escrituras& e = escrituras();
    {
        std::lock_guard guarda(e.cerrojo);
        ++e.pendientes;
    }
    // Path and key are worked out on the caller's thread, so a later change of working directory
    // or of the test folder does not affect a queued note.
    e.hilo.start([ruta = textoDeRuta(paquete), llave = llave(), &e] {
        // Not guardadas(): it would wait here for this very note to finish, and never return.
        QStringList lista = guardadasEn(llave);
        // With 30 stored, a new path makes 31 and the last is dropped; a path already stored just
        // moves to the front.
        lista.removeAll(ruta);
        lista.prepend(ruta);
        if (lista.size() > maximo)
            lista.resize(maximo);
        guardar(llave, lista);
        std::lock_guard guarda(e.cerrojo);
        --e.pendientes;
        e.hechas.notify_all();
    });
}

void esperarEscrituras()
{
    Escrituras& e = escrituras();
    std::unique_lock guarda(e.cerrojo);
    e.hechas.wait(guarda, [&e] { return e.pendientes == 0; });
}

void quitar(const QString& paquete)
{
    QStringList lista = guardadas();
    lista.removeAll(textoDeRuta(paquete));
    guardar(llave(), lista);
}

} // namespace Recientes
