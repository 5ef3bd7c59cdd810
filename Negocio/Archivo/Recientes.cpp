#include "Negocio/Archivo/Recientes.h"

#include "Negocio/Archivo/Archivo.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace Recientes {

namespace {

// The path text of a package: absolute, without a trailing "/".
QString textoDeRuta(const QString& paquete)
{
    return QDir::cleanPath(QFileInfo(paquete).absoluteFilePath());
}

void guardar(const QStringList& lista)
{
    QSettings preferencias;
    preferencias.setValue(llave(), lista);
}

} // namespace

QString llave()
{
    return Archivo::carpetaDePruebas() ? QStringLiteral("recientes.pruebas") : QStringLiteral("recientes");
}

QStringList guardadas()
{
    const QVariant valor = QSettings().value(llave());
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
    const QString ruta = textoDeRuta(paquete);
    QStringList lista = guardadas();
    lista.removeAll(ruta);
    lista.prepend(ruta);
    if (lista.size() > maximo)
        lista.resize(maximo);
    guardar(lista);
}

void quitar(const QString& paquete)
{
    QStringList lista = guardadas();
    lista.removeAll(textoDeRuta(paquete));
    guardar(lista);
}

} // namespace Recientes
