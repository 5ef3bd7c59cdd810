#include "Muestras.h"

#include "Dominio/Comun/Bandas.h"
#include "Dominio/Pasos/Ejemplos.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <cmath>

namespace Muestras {

namespace {

Toma toma(qint64 posicion, Bocina::Letra bocina, std::vector<std::optional<double>> t20, std::vector<double> margen)
{
    Toma t;
    t.posicion = posicion;
    t.bocina = bocina;
    t.t20 = std::move(t20);
    for (const auto& v : t.t20)
        t.valida.push_back(v.has_value());
    t.margen = std::move(margen);
    return t;
}

Pieza pieza(Pieza::Tipo tipo, const QString& material, const QString& cara, double posicion, double ancho)
{
    Pieza p;
    p.tipo = tipo;
    p.material = material;
    p.cara = cara;
    p.posicion = posicion;
    p.ancho = ancho;
    p.alto = 1.2;
    p.espesorMM = 50;
    return p;
}

} // namespace

Proyecto casaReforma()
{
    return Ejemplos::casaReforma();
}

Proyecto casaReformaMedida()
{
    Proyecto p = casaReforma();
    Barrido barrido;
    barrido.vigente = true;
    barrido.fecha = QDateTime(QDate(2026, 3, 14), QTime(10, 0), QTimeZone::utc());
    // Position 1 has every band; position 2 misses 63 Hz and 8 kHz.
    barrido.tomas = {toma(1, Bocina::Letra::a, {0.9, 0.8, 0.7, 0.6, 0.5, 0.46, 0.42, 0.38}, {31.2, 18.7, 25}),
                     toma(2, Bocina::Letra::b, {std::nullopt, 0.6, 0.5, 0.4, 0.3, 0.3, 0.3, std::nullopt}, {})};
    p.barridos = {barrido};
    Hallazgo modo;
    modo.tipo = Hallazgo::Tipo::modo;
    modo.frecuencia = 48;
    modo.magnitud = 8;
    modo.causa = QStringLiteral("el largo del cuarto");
    modo.accion = QStringLiteral("trampas en las esquinas");
    p.hallazgos = {modo};
    Version v;
    v.nombre = QStringLiteral("v1 · base");
    v.piezas = {pieza(Pieza::Tipo::panel, QStringLiteral("panel-50"), QStringLiteral("norte"), 0.5, 0.6),
                pieza(Pieza::Tipo::panel, QStringLiteral("panel-50"), QStringLiteral("norte"), 1.5, 0.6),
                pieza(Pieza::Tipo::panel, QStringLiteral("panel-50"), QStringLiteral("sur"), 2.5, 0.6),
                pieza(Pieza::Tipo::trampa, QStringLiteral("trampa"), QStringLiteral("este"), 0.1, 0.6),
                pieza(Pieza::Tipo::trampa, QStringLiteral("trampa"), QStringLiteral("oeste"), 3.0, 0.6)};
    p.versiones = {v};
    return p;
}

Proyecto aereo()
{
    return EjemplosPro::aereo();
}

Proyecto impacto()
{
    return EjemplosPro::impacto();
}

Proyecto oficina()
{
    return EjemplosPro::oficina();
}

Proyecto prediccion()
{
    return EjemplosPro::prediccion();
}

Ajustes::Datos ajustesDePrueba()
{
    Ajustes::Datos a;
    a.marcaNombre = QStringLiteral("Estudio Eco");
    a.marcaFirma = QStringLiteral("Ana Ruiz");
    a.papel = QStringLiteral("A4");
    return a;
}

QString plano(const QString& texto)
{
    static const QRegularExpression blancos(QStringLiteral("[ \\t\\r\\n]+"));
    // The PDF draws "fi" and "fl" as ligatures; read them as their letters.
    return QString(texto)
        .replace(blancos, QStringLiteral(" "))
        .replace(QChar(0xFB01), QStringLiteral("fi"))
        .replace(QChar(0xFB02), QStringLiteral("fl"));
}

} // namespace Muestras
