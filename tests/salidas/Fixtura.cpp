/*
 * Prepares what the outputs screens' tests start from: settings redirected into a temporary folder
 * and emptied, and projects built up in layers. `conCotizacion` starts from `conPropuesta`, which
 * starts from `proyecto`, so a change to the base room or its two panels reaches the quoted
 * project too.
 */
#include "Fixtura.h"

#include <QSettings>

namespace Fixtura {

void preparar(const QTemporaryDir& carpeta)
{
    qputenv("QUILVANO_CARPETA", carpeta.path().toUtf8());
    const QString preferencias = carpeta.filePath(QStringLiteral("preferencias"));
    // Redirecting affects only QSettings objects created afterwards, so both calls have to come
    // before the `clear()` below, which would otherwise empty the user's real preferences.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, preferencias);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, preferencias);
    QSettings().clear();
}

Proyecto proyecto(const QString& nombre, Trabajo trabajo)
{
    Proyecto p;
    p.nombre = nombre;
    p.trabajo = trabajo;
    // Relies on a fresh `Proyecto` already holding a room, as `front()` on an empty list is
    // undefined.
    p.recintos.front().vertices = {{0, 0}, {5, 0}, {5, 4}, {0, 4}};
    p.recintos.front().alto = 3;
    return p;
}

namespace {

Pieza panel(double posicion)
{
    Pieza p;
    p.tipo = Pieza::Tipo::panel;
    p.material = QStringLiteral("panel-100");
    p.cara = QStringLiteral("norte");
    p.posicion = posicion;
    p.ancho = 1.2;
    p.alto = 0.6;
    p.espesorMM = 100;
    p.camaraMM = 50;
    return p;
}

} // namespace

Proyecto conPropuesta(const QString& nombre)
{
    Proyecto p = proyecto(nombre);
    Version v;
    v.nombre = QStringLiteral("v2 · con paneles");
    v.piezas = {panel(0.5), panel(2.0)};
    p.versiones = {v};
    return p;
}

Cotizacion::Partida partida(const QString& id, double cantidad, double unitario, const QString& unidad)
{
    Cotizacion::Partida p;
    p.id = id;
    p.concepto = QStringLiteral("Partida ") + id;
    p.cantidad = cantidad;
    p.unidad = unidad;
    p.unitario = unitario;
    return p;
}

Proyecto conCotizacion(std::vector<Cotizacion::Partida> partidas, double iva, std::optional<bool> ivaIncluido)
{
    Proyecto p = conPropuesta();
    Cotizacion c;
    c.folio = QStringLiteral("COT-2026-001");
    // `versionCotizada` below takes this same id, so both name the version being quoted.
    c.version = p.versiones.front().id;
    c.partidas = std::move(partidas);
    c.iva = iva;
    c.ivaIncluido = ivaIncluido;
    c.moneda = QStringLiteral("MXN");
    c.tipoDeCambio = 1;
    c.vigenciaDias = 15;
    c.anticipo = 0.5;
    p.cotizacion = c;
    p.versionCotizada = c.version;
    return p;
}

} // namespace Fixtura
