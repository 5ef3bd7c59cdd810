#pragma once
// A supplier's price list, read whole before anything is stored. Each line gives a
// catalogue key, its price and optionally its supplier, separated by commas; a field in
// quotation marks may hold commas ("1.250,00"), and two marks inside it stand for one.
// The price is read as every money field reads a typed amount, in the person's language
// (`Importe::leer`): a figure that reads two ways, or no number at all, refuses its line,
// which is told by its number with why. Nothing here stores anything: the settings model
// shows what would change and stores it once the person accepts.
//
// Whatever is quoted from the file (a key, a line) is cut short: a notice lays out what it
// quotes on the window's thread, and a file can hold a key of millions of characters.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <vector>

namespace ListaDePrecios {

// One price the list would store; a key on several lines keeps its last.
struct Precio {
    QString clave;
    double precio = 0;
    std::optional<QString> proveedor;  // none: the catalogue's own supplier shows again
    bool operator==(const Precio&) const = default;
};

// A line that stores nothing: its number (the first line is 1), a short quote of it and
// why, in the language in use.
struct Rechazo {
    qint64 linea = 0;
    QString cita;
    QString motivo;
    bool operator==(const Rechazo&) const = default;
};

struct Lectura {
    std::vector<Precio> precios;  // one per key, in the order the keys first came
    qint64 lineas = 0;            // lines whose price would be stored, repeated keys included
    qint64 sinCasar = 0;          // lines with a good price and a key the catalogue lacks
    QStringList primerasSinCasar; // the first of those keys, each cut short
    qint64 rechazadas = 0;
    std::vector<Rechazo> primerasRechazadas;  // the first of the refused lines
    bool operator==(const Lectura&) const = default;
};

// How much of a file's text a notice quotes, and how many keys and lines it names.
inline constexpr qsizetype largoDeUnaCita = 40;
inline constexpr qsizetype clavesNombradas = 4;
inline constexpr std::size_t lineasNombradas = 6;

// The file's text: by its byte-order mark (UTF-8, UTF-16 little or big endian), else as
// UTF-8, else as Windows-1252; none when the bytes are none of these.
std::optional<QString> texto(const QByteArray& bytes);

// Each line of `texto` against the catalogue's `claves`. Blank lines and lines of empty
// fields are no lines of prices; nor is a first line whose price holds no digit (a
// heading). Any thread: the numbers are read in the language in use.
Lectura leer(QStringView texto, const std::vector<QString>& claves);

} // namespace ListaDePrecios
