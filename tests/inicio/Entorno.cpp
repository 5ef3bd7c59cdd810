#include "Entorno.h"

#include "Negocio/Archivo/Archivo.h"

#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QSettings>

namespace Entorno {

void preparar(const QTemporaryDir& carpeta)
{
    const QString preferencias = carpeta.filePath(QStringLiteral("preferencias"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, preferencias);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, preferencias);
    qputenv("QUILVANO_CARPETA", carpeta.filePath(QStringLiteral("proyectos")).toUtf8());
    QSettings().clear();
}

QString carpetaDeProyectos(const QTemporaryDir& carpeta)
{
    static int cuenta = 0;
    const QString ruta = carpeta.filePath(QStringLiteral("proyectos-%1").arg(++cuenta));
    QDir().mkpath(ruta);
    qputenv("QUILVANO_CARPETA", ruta.toUtf8());
    return ruta;
}

QString paquete(const QString& carpeta, const Proyecto& proyecto, const QString& nombre)
{
    const QString ruta = carpeta + QLatin1Char('/') + nombre + QStringLiteral(".qlv");
    Archivo::guardar(proyecto, ruta, Archivo::Paquete::nuevo);
    return ruta;
}

QStringList contenido(const QString& carpeta)
{
    QStringList lista;
    const QDir base(carpeta);
    QDirIterator it(carpeta, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        lista.append(base.relativeFilePath(it.next()));
    lista.sort();
    return lista;
}

QString imagen(const QString& carpeta, const QString& nombre, int ancho, int alto)
{
    QImage imagen(ancho, alto, QImage::Format_RGB32);
    imagen.fill(Qt::white);
    const QString ruta = carpeta + QLatin1Char('/') + nombre;
    imagen.save(ruta, "PNG");
    return ruta;
}

} // namespace Entorno
