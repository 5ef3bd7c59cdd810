#pragma once
// The application's icons, drawn from SVG path data in a 24 × 24 box (origin top left,
// y downwards) so they scale to any size and take the colour of whoever draws them.

#include <QHashFunctions>
#include <QString>
#include <QtCore/qnamespace.h>

#include <optional>
#include <vector>

// One piece of an icon: a filled or outlined path.
struct TrazoDeIcono {
    QString d;
    bool relleno = true;
    double grosor = 0;  // outline width in icon-box units; 0 when filled
    bool parImpar = false;
    Qt::PenCapStyle remate = Qt::FlatCap;
    Qt::PenJoinStyle union_ = Qt::MiterJoin;  // `union` is a C++ keyword
    bool operator==(const TrazoDeIcono&) const = default;
};

class Icono {
public:
    enum Caso {
        mic, spk, hp, lap, mon, chev, check, x, plus, gear, vol, mute, clock, power, shield, lock,
        key, info, sliders, grid, play, undo, kbd, wifi, batt, search, importar, sun, moon, dots,
        edit, copy, export_, trash, chevr, bars, curve, chevl, settings2, contraer, expandir, pin,
        cursor, mano, pluma, ventana, regla, diana, onda, caja, capas, cuadros, marco, minus,
        lupamas, lupamenos, menoscirculo, mascirculo, plumilla, plumamas, plumamenos, texto,
        recibo, casa, trazo, pincel, quilvano, panelmuro, trampaesquina, difusorqrd, cobertura
    };
    static constexpr int cuantos = 71;

    constexpr Icono(Caso caso) : caso_(caso) {}
    constexpr operator Caso() const { return caso_; }

    // The case name, except "import" for `importar` and "export" for `export_` (a keyword).
    QString nombre() const;
    static std::optional<Icono> deTexto(const QString& texto);
    // Every icon in declaration order.
    static const std::vector<Icono>& todos();

    // The pieces in drawing order (later over earlier); a new list on each call.
    std::vector<TrazoDeIcono> trazos() const;

private:
    Caso caso_;
};

inline size_t qHash(Icono valor, size_t semilla = 0)
{
    return ::qHash(int(Icono::Caso(valor)), semilla);
}
