/*
 * Turns a template into the first room of a project and then seeds the project for its job kind.
 * Factory templates carry only measures and material keys, from which the outline and faces are
 * built; a template made from a saved room carries that room whole and returns a copy of it. The
 * user's templates sit in one list shared by the whole process, replaced in one go. Preparing a
 * job comes after the room is in the project, because the second room and the separating element's
 * area are taken from the first room.
 */
#include "Dominio/Pasos/Plantilla.h"

#include "Dominio/Aislamiento/Prediccion.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Comun/Rango.h"
#include "Dominio/Json/Casos.h"
#include "Dominio/Proyecto/Proyecto.h"

#include <QHashFunctions>

#include <cmath>

namespace {

// Halves round away from zero. A control room wall of 4.1 × 2.7 = 11.07 becomes 11.1.
double aLaDecima(double x) { return std::round(x * 10) / 10; }

// The separating element's area from the room's measures. A room still to be drawn has
// none: the element then starts at a plain 10 m² the person corrects, never at a figure no
// wall or slab has (the project could not be opened again).
double areaDelElemento(double medida)
{
    // Rounded before the range test, so the figure that is checked is the one that gets stored.
    const double area = aLaDecima(medida);
    if (Rangos::areaDeElemento.admite(area))
        return area;
    // A rejected area above the maximum is held at the maximum. Whatever else was rejected becomes
    // 10.0: an area of 0 from an undrawn room, a negative one, or NaN, for which the comparison is
    // false.
    return area > Rangos::areaDeElemento.maximo ? Rangos::areaDeElemento.maximo : 10.0;
}

Cara cara(const QString& id, const QString& nombre, Cara::Tipo tipo, const QString& material)
{
    return Cara{id, nombre, tipo, material, Montaje::directo()};
}

// Hands out a mutable reference to the single list. Being a function static, it is built on first
// use and does not depend on the initialisation order of other files.
std::vector<Plantilla>& propiasGuardadas()
{
    static std::vector<Plantilla> lista;
    return lista;
}

QString cifra(double x)
{
    // Whole numbers from 10 up lose their decimal and the rest keep one: 14 gives "14", 9 gives
    // "9.0", 10.5 gives "10.5". The test looks at the unrounded value, so 9.96 prints as "10.0".
    const bool entera = std::isfinite(x) && x == std::floor(x) && x >= 10;
    return QString::asprintf(entera ? "%.0f" : "%.1f", x);
}

// The first face of the kind stands for them all, so a room with mixed wall materials reports just
// the first one. Without such a face the key is empty.
QString materialDe(const Recinto& r, Cara::Tipo tipo)
{
    for (const Cara& c : r.caras)
        if (c.tipo == tipo)
            return c.material;
    return {};
}

std::vector<Prediccion::Capa> capasDelMuroTipo()
{
    std::vector<Prediccion::Capa> capas;
    for (const char* prefijo : {"Yeso 13", "Lana mineral 90", "Cámara", "Lana mineral 90", "Yeso 13"}) {
        const QString inicio = QString::fromUtf8(prefijo);
        // The first catalogue layer whose name starts with the prefix is taken. A prefix without a
        // match is skipped, leaving a shorter build-up, so renaming a catalogue layer can silently
        // thin this wall.
        for (const Prediccion::Capa& c : Prediccion::catalogo())
            if (c.nombre.startsWith(inicio)) {
                capas.push_back(c);
                // Stops at one layer per prefix. The repeated prefixes are looked up again, which
                // gives the wall its two equal sides.
                break;
            }
    }
    return capas;
}

} // namespace

const std::vector<Plantilla>& Plantilla::deFabrica()
{
    static const std::vector<Plantilla> lista = [] {
        using U = UsoDelCuarto;
        using F = FormaDelRecinto;
        // The names hold accented letters, so the literals are decoded as UTF-8.
        const auto t = [](const char* s) { return QString::fromUtf8(s); };
        // The last field stays empty in each row, which makes recinto() build the room from the
        // measures. The hand-drawn row has length and width 0 because its outline does not exist
        // yet, but it does have a height.
        return std::vector<Plantilla>{
            {t("control"), t("Sala de control"), U::salaDeControl, F::rectangulo, 5.4, 4.1, 2.7, t("tablaroca-13"), t("alfombra"), t("tablaroca-13"), {}},
            {t("aula"), t("Aula"), U::aula, F::rectangulo, 9.0, 7.0, 3.2, t("block-aplanado"), t("loseta"), t("concreto"), {}},
            {t("restaurante"), t("Restaurante"), U::restaurante, F::enL, 14.0, 9.0, 3.6, t("block-aplanado"), t("loseta"), t("concreto"), {}},
            {t("cine"), t("Cine en casa"), U::cineEnCasa, F::rectangulo, 6.5, 4.4, 2.6, t("tablaroca-13"), t("alfombra"), t("tablaroca-13"), {}},
            {t("grabacion"), t("Estudio de grabación"), U::grabacion, F::enL, 6.0, 5.0, 3.0, t("tablaroca-doble"), t("duela"), t("tablaroca-13"), {}},
            {t("mano"), t("Recinto a mano"), std::nullopt, F::aMano, 0, 0, 2.7, t("tablaroca-13"), t("duela"), t("tablaroca-13"), {}},
        };
    }();
    return lista;
}

const std::vector<Plantilla>& Plantilla::propias() { return propiasGuardadas(); }

// The list object stays the same, so a reference from propias() sees the new contents, while
// iterators and references to its elements must not be kept across this call.
void Plantilla::ponerPropias(std::vector<Plantilla> plantillas) { propiasGuardadas() = std::move(plantillas); }

Plantilla Plantilla::dePropia(const QUuid& id, const QString& nombre, const Recinto& r)
{
    // The whole room travels in the last field, and recinto() returns that. The measures and
    // materials copied beside it describe the room without opening it, and medidas() prints them.
    return Plantilla{Json::textoDeUuid(id),
                     nombre,
                     std::nullopt,
                     r.forma,
                     r.largo(),
                     r.ancho(),
                     r.alto,
                     materialDe(r, Cara::Tipo::muro),
                     materialDe(r, Cara::Tipo::piso),
                     materialDe(r, Cara::Tipo::techo),
                     r};
}

Recinto Plantilla::recinto() const
{
    if (propio)
        return *propio;
    Recinto r;
    r.forma = forma;
    r.alto = alto;
    const double l = largo, a = ancho;
    switch (forma) {
    case FormaDelRecinto::rectangulo:
        // The outline starts at the origin and runs along x first. The walls below follow the same
        // order: norte for the side y = 0, este for x = l, sur for y = a, oeste for x = 0.
        r.vertices = {{0, 0}, {l, 0}, {l, a}, {0, a}};
        r.caras = {cara(QStringLiteral("norte"), QStringLiteral("Muro norte"), Cara::Tipo::muro, muros),
                   cara(QStringLiteral("este"), QStringLiteral("Muro este"), Cara::Tipo::muro, muros),
                   cara(QStringLiteral("sur"), QStringLiteral("Muro sur"), Cara::Tipo::muro, muros),
                   cara(QStringLiteral("oeste"), QStringLiteral("Muro oeste"), Cara::Tipo::muro, muros)};
        break;
    case FormaDelRecinto::enL: {
        // The inner corner sits at 60 % of each measure, rounded to the decimetre. For the 14 × 9
        // restaurant it is (8.4, 5.4), so a 5.6 × 3.6 piece is missing where x and y are largest.
        // Six vertices give the six walls below.
        const double codoX = aLaDecima(0.6 * l), codoY = aLaDecima(0.6 * a);
        r.vertices = {{0, 0}, {l, 0}, {l, codoY}, {codoX, codoY}, {codoX, a}, {0, a}};
        for (qint64 k = 1; k <= 6; ++k)
            r.caras.push_back(cara(QStringLiteral("muro-%1").arg(k),
                                   Idioma::formato(QStringLiteral("Muro %lld"), {QVariant::fromValue<qlonglong>(k)}),
                                   Cara::Tipo::muro, muros));
        break;
    }
    // Neither vertices nor walls are added here; the room gets its height, floor and ceiling.
    case FormaDelRecinto::aMano:
        break;
    }
    r.caras.push_back(cara(QStringLiteral("piso"), QStringLiteral("Piso"), Cara::Tipo::piso, piso));
    r.caras.push_back(cara(QStringLiteral("techo"), QStringLiteral("Techo"), Cara::Tipo::techo, techo));
    return r;
}

QString Plantilla::medidas() const
{
    // A saved room that was drawn by hand does have measures, so it falls through to the figures.
    if (forma == FormaDelRecinto::aMano && !propio)
        return Idioma::traducir(QStringLiteral("lo dibujas tú"));
    return cifra(largo) + QStringLiteral(" × ") + cifra(ancho) + QStringLiteral(" × ") + cifra(alto);
}

void Plantilla::prepararTrabajo(Proyecto& p, Trabajo trabajo)
{
    p.trabajo = trabajo;
    if (trabajo == Trabajo::acondicionamiento)
        return;
    // A copy, not a reference: dos() replaces the vector this room lives in and then still reads
    // from it, as do the area calculations after it.
    const Recinto base = p.recintos.front();
    const auto dos = [&](const char* primero, const char* segundo) {
        Recinto a = base, b = base;
        a.nombre = QString::fromUtf8(primero);
        b.nombre = QString::fromUtf8(segundo);
        // Both rooms start as copies of the first one under new names, and any other rooms the
        // project had are dropped.
        p.recintos = {a, b};
    };
    switch (trabajo) {
    case Trabajo::aislamientoAereo:
        dos("Sala 201", "Sala 202");
        // The partition is taken as width × height of the first room: 4.1 × 2.7 m gives 11.1 m².
        p.elemento = ElementoSeparador{QStringLiteral("Muro divisorio"), QStringLiteral("Tabique 14 cm aplanado dos caras"),
                                       areaDelElemento(base.ancho() * base.alto), 248.0, base.alto, true, true, false};
        p.aislamiento = MedicionDeAislamiento{};
        p.aislamiento->posicionesEmisor = 3;
        p.aislamiento->posicionesReceptor = 5;
        break;
    case Trabajo::impacto:
        dos("Depto 301", "Depto 201");
        // A slab takes the floor plan instead, length × width: 5.4 × 4.1 = 22.14 gives 22.1 m².
        p.elemento = ElementoSeparador{QStringLiteral("Losa"), QStringLiteral("Losa de concreto 12 cm"),
                                       areaDelElemento(base.largo() * base.ancho()), 288.0, std::nullopt, true, false, false};
        p.impacto = MedicionDeImpacto{};
        p.impacto->posicionesDeMaquina = 4;
        break;
    case Trabajo::oficinaAbierta:
        p.recintos.front().nombre = QStringLiteral("Planta abierta");
        p.oficina = MedicionDeOficina{};
        break;
    // The rooms are left as they are. The element has a fixed area and height, and the build-up
    // carries the same name as the element.
    case Trabajo::prediccion:
        p.elemento = ElementoSeparador{QStringLiteral("Muro M-1"), QStringLiteral("Muro doble de yeso"), 10.0,
                                       std::nullopt, 2.6, true, true, false};
        p.muro = Prediccion::Elemento{QStringLiteral("Muro M-1"), capasDelMuroTipo(), true};
        break;
    // Already returned above; listed so that the switch names this job kind too.
    case Trabajo::acondicionamiento:
        break;
    }
    // The room list may have just been cut to two, so an earlier index could point past its end.
    p.recintoActivo = 0;
}

size_t qHash(const Plantilla& t, size_t semilla)
{
    // Presence is hashed beside each optional's value, and the fields are those the defaulted
    // equality compares, so equal templates hash alike. A field added to the struct belongs here
    // too.
    return qHashMulti(semilla, t.id, t.nombre, t.uso.has_value(), t.uso ? int(*t.uso) : -1, int(t.forma), t.largo,
                      t.ancho, t.alto, t.muros, t.piso, t.techo, t.propio.has_value(),
                      t.propio ? qHash(*t.propio) : size_t(0));
}
