#pragma once
// Standing waves of the rectangular box a room fits in: every axial, tangential and
// oblique mode up to a frequency, their labels, the pairs that nearly coincide and the
// rows of the modes table with coinciding modes merged.

#include <QString>

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace Acustica {

struct Modo {
    enum class Tipo { axial, tangencial, oblicuo };

    double f = 0;                   // Hz
    std::array<qint64, 3> n{0, 0, 0};  // half wavelengths along length, width and height
    Tipo tipo = Tipo::axial;

    // "axial · largo", "2.º ancho", "tangencial", "oblicuo".
    QString descripcion() const;

    bool operator==(const Modo&) const = default;
};

QString texto(Modo::Tipo tipo);

// One row of the modes table; `doble` when it merges modes within 1 Hz.
struct RenglonDeModo {
    double f = 0;
    QString texto;
    bool doble = false;
    bool operator==(const RenglonDeModo&) const = default;
};

// No real room is longer or wider than this, nor higher than `kAltoMaximo` (metres).
constexpr double kLadoMaximo = 500;
constexpr double kAltoMaximo = 100;
// The most modes a list holds; a box with more below the frequency asked for is refused.
constexpr double kModosMaximos = 200000;

// Why a box gives no modes list: measures no real room has, or more modes than a list
// can hold below `hasta`; none when `modos` can list them.
std::optional<QString> sinModos(double largo, double ancho, double alto, double hasta);

// Lowest first; empty when a dimension is not positive, or when `sinModos` gives a reason.
std::vector<Modo> modos(double largo, double ancho, double alto, double hasta);
// Pairs (in list order) whose frequencies differ by less than 1 Hz.
std::vector<std::pair<Modo, Modo>> coincidencias(const std::vector<Modo>& modos);
// At most `cuantos` rows; 0 or less gives every row.
std::vector<RenglonDeModo> renglonesDeModos(const std::vector<Modo>& modos, qint64 cuantos);

} // namespace Acustica

size_t qHash(const Acustica::Modo& modo, size_t semilla = 0);
