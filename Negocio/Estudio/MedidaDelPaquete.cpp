/*
 * Queues packages on a one-thread pool, adds up their disk blocks there and emits each total from
 * the object's own thread. The set of waiting paths is shared by both threads and touched only
 * under the mutex.
 */
#include "Negocio/Estudio/MedidaDelPaquete.h"

#include "Negocio/Archivo/Archivo.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QPointer>

#include <sys/stat.h>

MedidaDelPaquete::MedidaDelPaquete(QObject* modelo) : QObject(modelo)
{
    hilos_.setMaxThreadCount(1);
}

MedidaDelPaquete::~MedidaDelPaquete()
{
    // The queued work uses this object's mutex and set, so it must end before they are destroyed.
    hilos_.waitForDone();
}

void MedidaDelPaquete::pedir(const QString& paquete)
{
    {
        const std::lock_guard cerrado(cerrojo_);
        if (!porEmpezar_.insert(paquete).second)
            return;
    }
    QPointer<MedidaDelPaquete> yo(this);
    hilos_.start([this, yo, paquete] {
        {
            // The path leaves the set before the walk, so a request made during the walk queues a
            // new one.
            const std::lock_guard cerrado(cerrojo_);
            porEmpezar_.erase(paquete);
        }
        const qint64 bytes = tamanoEnDisco(paquete);
        QMetaObject::invokeMethod(
            this,
            [yo, paquete, bytes] {
                if (yo)
                    emit yo->medido(paquete, bytes);
            },
            Qt::QueuedConnection);
    });
}

qint64 MedidaDelPaquete::tamanoEnDisco(const QString& paquete)
{
    qint64 total = 0;
    const QString raiz = QDir::cleanPath(paquete);
    QDirIterator it(paquete, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString siguiente = it.next();
        if (Archivo::esSobrante(it.fileName()) && QDir::cleanPath(it.fileInfo().path()) == raiz)
            continue;
        // lstat measures a link itself, not its target. Blocks count 512 bytes, so 8 blocks add
        // 4096.
        const QByteArray ruta = QFile::encodeName(siguiente);
        struct stat datos {};
        if (::lstat(ruta.constData(), &datos) == 0 && datos.st_blocks > 0)
            total += static_cast<qint64>(datos.st_blocks) * 512;
    }
    return total;
}
