// Figures of the active package for the status bar and the layers panel.

#include "Negocio/Estudio/EstudioFacade.h"

#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Negocio/Archivo/Archivo.h"
#include "Negocio/Archivo/Procedencia.h"
#include "Negocio/Estudio/EnDisco.h"
#include "Negocio/Estudio/MedidaDelPaquete.h"
#include "Negocio/Medicion/HilosDeCalculo.h"

#include <QDir>
#include <QFileInfo>
#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

namespace {

// Supplies the figures shown for the active project: package size, room modes and a count per
// layer. Sizes arrive later through a MedidaDelPaquete child and are stored by cleaned absolute
// path, with an empty value while the first measure is pending. Mode lists are computed on demand
// and shared from a small cache. The last method prepares the document's text on a worker thread
// and hands it back through the application's event loop.
QString clave(const QString& paquete)
{
    return QDir::cleanPath(QFileInfo(paquete).absoluteFilePath());
}

QString cuantos(size_t n)
{
    return QString::number(static_cast<qulonglong>(n));
}

} // namespace

void EstudioFacade::medirPaquete(const QString& paquete)
{
    // One measuring child serves the facade. It is found again on later calls, so the connection
    // below is made once and a result is not handled twice.
    auto* medida = findChild<MedidaDelPaquete*>(QString(), Qt::FindDirectChildrenOnly);
    if (!medida) {
        medida = new MedidaDelPaquete(this);
        connect(medida, &MedidaDelPaquete::medido, this, [this](const QString& medido, qint64 bytes) {
            pesoDePaquetes_[clave(medido)] = bytes;
            emit pesoDelArchivoCambio();
        });
    }
    // Asked for: opening the tab does not ask again while it runs.
    pesoDePaquetes_.try_emplace(clave(paquete), std::nullopt);
    // An earlier size stays in the map while the new measure runs, since try_emplace does not
    // overwrite; the old figure remains on display until the signal replaces it.
    medida->pedir(paquete);
}

QString EstudioFacade::pesoDelArchivo() const
{
    const auto tab = activo();
    if (!tab || !tab->archivo)
        return Idioma::traducir(QStringLiteral("sin guardar · local"));
    // No size is said until the measure arrives: "0 bytes" would be a false one.
    if (midiendoElPeso())
        return Idioma::traducir(QStringLiteral("local"));
    // at() and the dereference rely on the test above: midiendoElPeso is false for a saved package
    // only when its entry exists and holds a size.
    return Formato::bytes(*pesoDePaquetes_.at(clave(*tab->archivo))) + Idioma::traducir(QStringLiteral(" · local"));
}

bool EstudioFacade::midiendoElPeso() const
{
    const auto tab = activo();
    if (!tab || !tab->archivo)
        return false;
    const auto medido = pesoDePaquetes_.find(clave(*tab->archivo));
    return medido == pesoDePaquetes_.end() || !medido->second;
}

namespace {
constexpr double kModosHasta = 120;
constexpr size_t kCajasEnCache = 8;
} // namespace

EstudioFacade::ModosDeCaja EstudioFacade::modosDeLaCaja(double largo, double ancho, double alto, double hasta) const
{
    // The four numbers must match exactly; the slightest change in a dimension is a new entry.
    const std::array<double, 4> clave{largo, ancho, alto, hasta};
    const auto hallada = std::find_if(modosEnCache_.begin(), modosEnCache_.end(),
                                      [&](const auto& entrada) { return entrada.first == clave; });
    if (hallada != modosEnCache_.end())
        return hallada->second;
    auto lista = std::make_shared<const std::vector<Acustica::Modo>>(Acustica::modos(largo, ancho, alto, hasta));
    // The oldest entry goes first, whether or not it was used lately: a ninth box pushes out the
    // first. A caller still holding that list keeps it alive through the shared pointer.
    if (modosEnCache_.size() >= kCajasEnCache)
        modosEnCache_.erase(modosEnCache_.begin());
    modosEnCache_.emplace_back(clave, lista);
    return lista;
}

std::vector<Acustica::Modo> EstudioFacade::modos() const
{
    const Proyecto* p = proyecto();
    if (!p)
        return {};
    const Recinto& r = p->recinto();
    // Returns a copy of the cached list, so the caller may alter it without touching the cache.
    return *modosDeLaCaja(r.largo(), r.ancho(), r.alto, kModosHasta);
}

std::optional<QString> EstudioFacade::sinModos() const
{
    const Proyecto* p = proyecto();
    if (!p)
        return std::nullopt;
    const Recinto& r = p->recinto();
    // Uses the same dimensions and limit as modos(), so the explanation and the list speak of the
    // same case.
    return Acustica::sinModos(r.largo(), r.ancho(), r.alto, kModosHasta);
}

QString EstudioFacade::cuenta(Capa capa) const
{
    const auto p = proyecto();
    if (!p)
        return {};
    const Recinto& recinto = p->recinto();
    switch (capa) {
    case Capa::muros:
        return cuantos(std::count_if(recinto.caras.begin(), recinto.caras.end(),
                                     [](const Cara& c) { return c.tipo == Cara::Tipo::muro; }));
    case Capa::aberturas:
        return cuantos(recinto.aberturas.size());
    case Capa::cotas:
        // Two more than the stored dimensions: a room with none shows 2, one with three shows 5.
        return cuantos(recinto.cotas.size() + 2);
    case Capa::bocinas:
        // The listening point counts as one more when it is set: two speakers and a listener give
        // 3.
        return cuantos(recinto.bocinas.size() + (recinto.escucha ? 1 : 0));
    case Capa::reflexiones:
        return cuantos(recinto.caras.size());
    case Capa::posiciones:
        return cuantos(p->plan.posiciones.size());
    case Capa::piezas:
        // Counts the pieces of the last version in the list, or 0 when there is none.
        return cuantos(p->versiones.empty() ? 0 : p->versiones.back().piezas.size());
    case Capa::fondo:
        // The opacity is a fraction: 0.35 reads as 35 %. With no background the text is empty.
        return p->fondo ? QString::asprintf("%.0f %%", p->fondo->opacidad * 100) : QString();
    case Capa::presionDelModo: {
        const auto lista = modos();
        return lista.empty() ? QString() : QString::asprintf("%.0f Hz", lista.front().f);
    }
    case Capa::rejilla:
    case Capa::zonaPermitida:
    case Capa::cobertura:
        return {};
    }
    return {};
}

void EstudioFacade::recordarTextoDe(const QUuid& id, std::shared_ptr<const Proyecto> proyecto)
{
    // Writing a large document takes as long as reading it did: a worker does it, from
    // the project as it was read, while the window goes on.
    Medicion::hilosDeFondo().start([yo = QPointer<EstudioFacade>(this), id, proyecto = std::move(proyecto)]() mutable {
        auto texto = Archivo::textoRecordado(*proyecto);
        // The worker lets go of the project before the text travels, so it does not keep a large
        // document in memory while the call waits in the queue.
        proyecto.reset();
        if (!texto)
            return;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [yo, id, texto = std::move(*texto)]() mutable {
                // The facade may have been destroyed while the worker ran, so the pointer is
                // tested here, in the queued call, and not on the worker.
                if (!yo)
                    return;
                EnDisco& enDisco = EnDisco::de(*yo);
                // Looked up again by identifier, because the entry may have gone in the meantime;
                // then the text is dropped.
                if (const auto procedencia = enDisco.procedencias.find(id); procedencia != enDisco.procedencias.end())
                    Archivo::recordar(*procedencia, std::move(texto));
            },
            Qt::QueuedConnection);
    });
}
