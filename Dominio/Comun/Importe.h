#pragma once
// A number as a person types it, one rule for every number field of the program.
//
// Each language has its marks: Spanish (as written in Mexico), English, Japanese and
// Korean write the decimals after a point and group thousands with a comma ("1,250.5");
// German and Brazilian Portuguese the other way round ("1.250,5"). A typed text is read by
// both habits: when only one of them reads it as a number, or both read the same value,
// that is the value ("3,2" and "12,50" can only be decimals, "2.75" only a decimal,
// "1,250,000" and "1.250,5" only groupings). When the two readings differ, which happens
// with a single mark followed by exactly three digits ("3,500", "1.500"), one reading is a
// thousand times the other: the text is refused and the message, in the person's
// language, shows both accepted forms written with that language's marks. Nothing is
// guessed, and no field takes an exponent ("1e3" is refused everywhere). Numbers are shown
// as before (a point before the decimals, no grouping in a field), and what a field shows
// always reads back as itself.

#include <QChar>
#include <QString>

#include <optional>

namespace Importe {

struct Lectura {
    std::optional<double> valor;  // absent: refused
    QString motivo;               // why it was refused, in the language in use; may be empty
    bool operator==(const Lectura&) const = default;
};

// The marks a language writes its numbers with.
struct Marcas {
    QChar decimal;
    QChar miles;
    bool operator==(const Marcas&) const = default;
};
Marcas marcasDe(const QString& idioma);  // a code of `Idioma::localizaciones()`
Marcas marcasEnUso();

// A number in any field: an optional sign and digits with the marks above; nothing else,
// not even a space. Only a text that reads two ways gets a `motivo`; the field says itself
// what else it takes.
Lectura leerNumero(const QString& texto);

// A sum of money: spaces at both ends and the currency sign ("$", "US$", a trailing "€")
// are dropped, then the number is read as above. Every refusal says why.
Lectura leer(const QString& texto);

// A number as the messages show it: its digits without grouping and the decimal mark of
// `marcas` ("3,5" in German).
QString escribir(double valor, const Marcas& marcas);

} // namespace Importe
