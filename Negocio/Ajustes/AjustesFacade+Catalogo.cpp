// The catalogue page's import of a supplier's price list.

#include "Negocio/Ajustes/AjustesFacade.h"

#include "Dominio/Comun/Idioma.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Nucleo/Archivos/ArchivoNombrado.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QPointer>
#include <QThreadPool>

#include <memory>

QString AjustesFacade::fechaDeImportacion(const QDate& dia)
{
    return QLocale(QStringLiteral("es_MX")).toString(dia, QStringLiteral("MMM yyyy")).remove(u'.').toLower();
}

std::vector<QString> AjustesFacade::clavesDelCatalogo()
{
    std::vector<QString> claves;
    for (const Material& m : Catalogo::fabrica())
        claves.push_back(m.id);
    return claves;
}

AjustesFacade::ListaLeida AjustesFacade::leerListaDePrecios(const QString& ruta, const std::vector<QString>& claves)
{
    auto leido = ArchivoNombrado::leer(ruta, bytesMaximosDeUnaLista);
    if (const auto* motivo = std::get_if<QString>(&leido))
        return {std::nullopt, *motivo};
    const std::optional<QString> texto = ListaDePrecios::texto(std::get<QByteArray>(leido));
    if (!texto)
        return {std::nullopt, Idioma::formato(QStringLiteral("No se pudo leer «%@»."), {ruta})};
    return {Importacion{QFileInfo(ruta).fileName(), ListaDePrecios::leer(*texto, claves)}, QString()};
}

void AjustesFacade::importarPreciosDe(const QString& ruta)
{
    QPointer<AjustesFacade> yo(this);
    const quint64 turno = ++turnoDeImportacion_;
    // The keys are taken here: the catalogue lives on this thread.
    QThreadPool::globalInstance()->start([yo, ruta, turno, claves = clavesDelCatalogo()] {
        ListaLeida lista = leerListaDePrecios(ruta, claves);
        // Back on the window's thread, where the model lives and may have gone meanwhile.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [yo, turno, lista = std::move(lista)]() mutable {
                if (yo && yo->turnoDeImportacion_ == turno)
                    yo->proponerImportacion(std::move(lista));
            },
            Qt::QueuedConnection);
    });
}

void AjustesFacade::proponerImportacion(ListaLeida lista)
{
    if (!lista.importacion) {
        fijarAviso(lista.motivo, Aviso::Tono::mal);
        emit preciosImportados();
        return;
    }
    if (lista.importacion->lectura.lineas == 0) {
        // Nothing to accept: what came of the list is all there is to say.
        if (importacion_) {
            importacion_.reset();
            emit overlaysCambio();
        }
        avisarDeLaLista(lista.importacion->lectura, 0);
        emit preciosImportados();
        return;
    }
    importacion_ = std::move(lista.importacion);
    importacion_->numero = ++importaciones_;
    emit overlaysCambio();
}

void AjustesFacade::cancelarImportacion()
{
    if (!importacion_)
        return;
    importacion_.reset();
    emit overlaysCambio();
    emit preciosImportados();
}

void AjustesFacade::aceptarImportacion()
{
    if (!importacion_)
        return;
    const ListaDePrecios::Lectura lectura = std::move(importacion_->lectura);
    importacion_.reset();
    emit overlaysCambio();
    // Told last, whatever came of it.
    const std::shared_ptr<void> alFinal(nullptr, [this](void*) { emit preciosImportados(); });
    const QString fecha = fechaDeImportacion(QDate::currentDate());
    // One write for the whole list: a save per line would make a long list crawl.
    const bool escrito = ajustes_.cambiar([&](Ajustes::Datos& d) {
        for (const ListaDePrecios::Precio& p : lectura.precios)
            d.preciosPropios[p.clave] = Catalogo::PrecioPropio{p.precio, fecha, p.proveedor, std::nullopt};
    });
    if (!escrito)
        return; // the settings' error is already the notice
    avisarDeLaLista(lectura, lectura.lineas);
}

void AjustesFacade::avisarDeLaLista(const ListaDePrecios::Lectura& lectura, qint64 guardados)
{
    // Each count agrees in number: a single one has its own text. Keys and lines from the
    // file come already cut short.
    QString aviso = guardados == 1 ? Idioma::traducir(QStringLiteral("Se actualizó 1 precio."))
                                   : Idioma::traducir(QStringLiteral("Se actualizaron %1 precios.")).arg(guardados);
    const QString claves = lectura.primerasSinCasar.join(QStringLiteral(", "));
    if (lectura.sinCasar == 1)
        aviso += Idioma::traducir(QStringLiteral(" No casó 1 clave: %1.")).arg(claves);
    else if (lectura.sinCasar > 1)
        aviso += Idioma::traducir(QStringLiteral(" No casaron %1 claves: %2.")).arg(QString::number(lectura.sinCasar), claves);
    QStringList lineas;
    for (const ListaDePrecios::Rechazo& r : lectura.primerasRechazadas)
        if (lineas.size() < ListaDePrecios::clavesNombradas)
            lineas.append(QString::number(r.linea));
    if (lectura.rechazadas == 1)
        aviso += Idioma::traducir(QStringLiteral(" No se importó la línea %1.")).arg(lineas.join(QString()));
    else if (lectura.rechazadas > 1)
        aviso += Idioma::traducir(QStringLiteral(" No se importaron %1 líneas: %2."))
                     .arg(QString::number(lectura.rechazadas), lineas.join(QStringLiteral(", ")));
    Aviso::Tono tono = guardados == 0 || lectura.sinCasar + lectura.rechazadas > 0 ? Aviso::Tono::cuidado : Aviso::Tono::bien;
    // The prices are in the record but did not reach the disk: that must stay visible.
    if (guardados > 0 && !ajustes_.error().isEmpty()) {
        aviso = Idioma::traducir(QStringLiteral("No se pudo guardar el ajuste: %1. ")).arg(ajustes_.error()) + aviso;
        tono = Aviso::Tono::mal;
    }
    fijarAviso(aviso, tono);
}
