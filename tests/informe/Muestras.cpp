#include "Muestras.h"

#include "Dominio/Comun/Bandas.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <cmath>

namespace Muestras {

namespace {

Recinto rectangulo(double l, double a, double h, const QString& muros, const QString& piso, const QString& techo)
{
    Recinto r;
    r.vertices = {{0, 0}, {l, 0}, {l, a}, {0, a}};
    r.alto = h;
    const auto cara = [](const char* id, const char* nombre, Cara::Tipo tipo, const QString& material) {
        Cara c;
        c.id = QString::fromUtf8(id);
        c.nombre = QString::fromUtf8(nombre);
        c.tipo = tipo;
        c.material = material;
        return c;
    };
    r.caras = {cara("norte", "Muro norte", Cara::Tipo::muro, muros), cara("este", "Muro este", Cara::Tipo::muro, muros),
               cara("sur", "Muro sur", Cara::Tipo::muro, muros),     cara("oeste", "Muro oeste", Cara::Tipo::muro, muros),
               cara("piso", "Piso", Cara::Tipo::piso, piso),         cara("techo", "Techo", Cara::Tipo::techo, techo)};
    return r;
}

NivelMedido nivel(qint64 posicion, const std::function<double(double)>& f)
{
    NivelMedido n;
    n.posicion = posicion;
    for (const double c : Tercios::centros)
        n.niveles.push_back(f(c));
    return n;
}

std::vector<std::optional<double>> porTercio(const std::function<double(double)>& f)
{
    std::vector<std::optional<double>> v;
    for (const double c : Tercios::centros)
        v.push_back(f(c));
    return v;
}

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
    Proyecto p;
    p.nombre = QStringLiteral("Casa Reforma");
    p.cliente = QStringLiteral("Estudio Acústico");
    p.uso = UsoDelCuarto::salaDeControl;
    Recinto r = rectangulo(5.4, 4.1, 2.7, QStringLiteral("tablaroca-13"), QStringLiteral("alfombra"),
                           QStringLiteral("tablaroca-13"));
    Abertura ventana;
    ventana.tipo = Abertura::Tipo::ventana;
    ventana.cara = QStringLiteral("este");
    ventana.ancho = 1.2;
    ventana.alto = 1.5;
    ventana.alfeizar = 0.9;
    ventana.aLaEsquina = 0.95;
    ventana.material = QStringLiteral("vidrio");
    Abertura puerta;
    puerta.tipo = Abertura::Tipo::puerta;
    puerta.cara = QStringLiteral("oeste");
    puerta.ancho = 0.82;
    puerta.alto = 2.1;
    puerta.alfeizar = 0;
    puerta.aLaEsquina = 0.5;
    puerta.material = QStringLiteral("puerta-madera");
    r.aberturas = {ventana, puerta};
    Bocina a;
    a.letra = Bocina::Letra::a;
    a.x = 1.26;
    a.y = 0.71;
    Bocina b = a;
    b.letra = Bocina::Letra::b;
    b.x = 4.14;
    r.bocinas = {a, b};
    r.escucha = Punto{2.7, 2.35};
    p.recintos = {r};
    return p;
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
    Proyecto p;
    p.nombre = QStringLiteral("Depto 201 → 202");
    p.cliente = QStringLiteral("Vevozidiruzu Divav");
    p.uso = UsoDelCuarto::otro;
    p.trabajo = Trabajo::aislamientoAereo;
    Recinto r = rectangulo(4.8, 4.0, 2.65, QStringLiteral("block-aplanado"), QStringLiteral("loseta"),
                           QStringLiteral("concreto"));
    r.nombre = QStringLiteral("Sala 201");
    Recinto s = r;
    s.nombre = QStringLiteral("Sala 202");
    p.recintos = {r, s};
    ElementoSeparador e;
    e.nombre = QStringLiteral("Muro divisorio");
    e.descripcion = QStringLiteral("Muro divisorio");
    e.area = 10.6;
    e.losaContinua = true;
    e.ductoCompartido = true;
    p.elemento = e;
    const auto base = [](double f) { return 94 - 2 * std::abs(std::log2(f / 500)); };
    MedicionDeAislamiento m;
    for (qint64 k = 1; k <= 3; ++k)
        m.emisor.push_back(nivel(k, [&](double f) { return base(f) + 0.6 * double(k % 2); }));
    for (qint64 k = 1; k <= 5; ++k)
        m.receptor.push_back(nivel(k, [&](double f) {
            double d = 36 + 5.2 * std::log2(f / 50);
            if (std::abs(std::log2(f / 2500)) < 0.3)
                d -= 3;
            return base(f) - std::min(d, 60.0) + 0.4 * double(k % 3);
        }));
    m.ruido = porTercio([](double f) { return 32 - 2 * std::log2(f / 50); });
    m.reverberacion = porTercio([](double f) { return f < 200 ? 0.83 : 0.68; });
    m.posicionesEmisor = 3;
    m.posicionesReceptor = 5;
    p.aislamiento = m;
    return p;
}

Proyecto impacto()
{
    Proyecto p;
    p.nombre = QStringLiteral("Depto 301 ↓ 201");
    p.cliente = QStringLiteral("Vevozidiruzu Divav");
    p.uso = UsoDelCuarto::otro;
    p.trabajo = Trabajo::impacto;
    Recinto r = rectangulo(6.2, 3.0, 2.6, QStringLiteral("block-aplanado"), QStringLiteral("loseta"),
                           QStringLiteral("concreto"));
    r.nombre = QStringLiteral("Depto 301");
    Recinto s = r;
    s.nombre = QStringLiteral("Depto 201");
    p.recintos = {r, s};
    ElementoSeparador e;
    e.descripcion = QStringLiteral("Losa");
    e.area = 18.6;
    p.elemento = e;
    MedicionDeImpacto m;
    for (qint64 k = 1; k <= 4; ++k)
        m.golpes.push_back(nivel(k, [&](double f) { return 70 - 4.2 * std::log2(f / 50) + 0.8 * double(k % 2); }));
    m.ruido = porTercio([](double f) { return 28 - 4.0 / 3.0 * std::log2(f / 50); });
    m.reverberacion = porTercio([](double) { return 0.62; });
    m.posicionesDeMaquina = 4;
    p.impacto = m;
    return p;
}

Proyecto oficina()
{
    Proyecto p;
    p.nombre = QStringLiteral("Piso 4 · Revodadivur Uvovo");
    p.cliente = QStringLiteral("Revodadivur Uvovo");
    p.uso = UsoDelCuarto::oficina;
    p.trabajo = Trabajo::oficinaAbierta;
    Recinto r = rectangulo(26, 16, 3.0, QStringLiteral("tablaroca-13"), QStringLiteral("alfombra"),
                           QStringLiteral("concreto"));
    r.nombre = QStringLiteral("Planta abierta");
    p.recintos = {r};
    MedicionDeOficina m;
    m.fuente = Punto{3, 8};
    for (int i = 0; i < 8; ++i) {
        m.recorrido.push_back(Punto{5.0 + 2 * i, 8});
        const double d = 2.0 + 2 * i;
        m.medidos[i] = PuntoDeOficina{d, std::max(0.75 - 0.034 * d, 0.1), 51 - 5.2 * std::log2(d / 2)};
    }
    m.ruidoA = 38;
    p.oficina = m;
    return p;
}

Proyecto prediccion()
{
    Proyecto p;
    p.nombre = QStringLiteral("Muro tipo · Torre Aluna");
    p.cliente = QStringLiteral("Vevozidiruzu Divav");
    p.uso = UsoDelCuarto::otro;
    p.trabajo = Trabajo::prediccion;
    p.recintos = {rectangulo(4.0, 3.0, 2.6, QStringLiteral("tablaroca-13"), QStringLiteral("loseta"),
                             QStringLiteral("concreto"))};
    Prediccion::Elemento muro;
    muro.nombre = QStringLiteral("Muro M-1");
    const auto capa = [](const char* nombre, Prediccion::Capa::Tipo tipo, double mm, double masa,
                         std::optional<double> modulo) {
        Prediccion::Capa c;
        c.id = QUuid::createUuid();
        c.nombre = QString::fromUtf8(nombre);
        c.tipo = tipo;
        c.espesorMM = mm;
        c.masaSuperficial = masa;
        c.moduloElastico = modulo;
        c.perdida = 0.03;
        return c;
    };
    muro.capas = {capa("Tablaroca 12.7", Prediccion::Capa::Tipo::panel, 12.7, 8.26, 2.5e9),
                  capa("Lana mineral", Prediccion::Capa::Tipo::absorbente, 50, 0, std::nullopt),
                  capa("Tablaroca 12.7 b", Prediccion::Capa::Tipo::panel, 12.7, 8.26, 2.5e9)};
    p.muro = muro;
    ElementoSeparador e;
    e.nombre = QStringLiteral("Muro M-1");
    p.elemento = e;
    return p;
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
