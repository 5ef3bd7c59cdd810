/*
 * Explains parser errors in words and finds keys repeated within one object of a JSON text. The
 * second job works on the raw bytes, since a parsed object no longer shows the repetition. One
 * walker scans the text once, tracking the open objects and lists, and reports repetitions to a
 * callback whose return value decides whether the scan goes on. The two public searches differ
 * just in that callback, and both expect text that has already parsed as valid JSON.
 */
#include "Dominio/Json/Sintaxis.h"

#include "Dominio/Comun/Idioma.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <deque>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace Json {

namespace {

// Null means there is no error to explain. A code outside the listed cases leaves the switch and
// gets the general reason at the end.
const char* texto(QJsonParseError::ParseError error)
{
    switch (error) {
    case QJsonParseError::NoError: return nullptr;
    case QJsonParseError::UnterminatedObject: return "un objeto no se cierra";
    case QJsonParseError::MissingNameSeparator: return "falta «:» después de una clave";
    case QJsonParseError::UnterminatedArray: return "una lista no se cierra";
    case QJsonParseError::MissingValueSeparator: return "falta una coma entre dos valores";
    case QJsonParseError::IllegalValue: return "hay un valor que no es válido";
    case QJsonParseError::TerminationByNumber: return "el texto termina a la mitad de un número";
    case QJsonParseError::IllegalNumber: return "hay un número que no es válido";
    case QJsonParseError::IllegalEscapeSequence: return "hay una secuencia de escape que no es válida";
    case QJsonParseError::IllegalUTF8String: return "hay un texto que no es UTF-8 válido";
    case QJsonParseError::UnterminatedString: return "un texto no se cierra";
    case QJsonParseError::MissingObject: return "falta el objeto principal";
    case QJsonParseError::DeepNesting: return "tiene demasiados niveles anidados";
    case QJsonParseError::DocumentTooLarge: return "es demasiado grande";
    case QJsonParseError::GarbageAtEnd: return "sobra texto después del final";
    }
    return "no se puede leer";
}

} // namespace

QString motivoDeSintaxis(QJsonParseError::ParseError error)
{
    const char* motivo = texto(error);
    return motivo ? Idioma::traducir(QString::fromUtf8(motivo)) : QString();
}

namespace {

// Walks a valid JSON text and calls `alRepetir(clave, miembro)` for each key an object
// holds twice, with the key of the top object's member it lies in (the key itself at the
// top); stops when `alRepetir` returns false.
template <class F>
void recorrerRepetidas(const QByteArray& texto, F alRepetir)
{
    // One set of keys per open object, reused level by level; keys are views into the
    // text unless they hold escapes, which are decoded and kept aside.
    struct Nivel {
        bool objeto = false;
        bool esperaClave = false;
        std::unordered_set<std::string_view> claves;
    };
    std::vector<Nivel> niveles;
    size_t profundidad = 0;
    // A deque because push_back leaves existing elements where they are, so the views kept in
    // `claves` and `miembro` stay valid. A vector would move its strings when growing and leave
    // those views dangling.
    std::deque<std::string> decodificadas;
    std::string_view miembro;
    const char* datos = texto.constData();
    const qsizetype n = texto.size();
    const auto abrir = [&](bool objeto) {
        // Closing a level lowers `profundidad` without shrinking `niveles`, so a sibling object
        // finds an old entry here and must reset it, keys included.
        if (niveles.size() <= profundidad)
            niveles.emplace_back();
        Nivel& nivel = niveles[profundidad++];
        nivel.objeto = objeto;
        nivel.esperaClave = objeto;
        nivel.claves.clear();
    };
    const auto enTexto = [](std::string_view v) { return QString::fromUtf8(v.data(), qsizetype(v.size())); };
    for (qsizetype i = 0; i < n;) {
        switch (datos[i]) {
        case '{': abrir(true); ++i; break;
        case '[': abrir(false); ++i; break;
        case '}':
        case ']':
            // The guard keeps the unsigned depth from wrapping round on a stray closing mark.
            if (profundidad > 0)
                --profundidad;
            ++i;
            break;
        case ',':
            if (profundidad > 0 && niveles[profundidad - 1].objeto)
                niveles[profundidad - 1].esperaClave = true;
            ++i;
            break;
        case ':':
            // Strings after the colon are values and must not be taken for keys. In
            // {"a":"b","a":1} the brace expects a key, "a" is stored, the colon makes "b" pass
            // unnoticed, the comma expects a key again, and the second "a" fails to insert and is
            // reported.
            if (profundidad > 0)
                niveles[profundidad - 1].esperaClave = false;
            ++i;
            break;
        case '"': {
            qsizetype fin = i + 1;
            bool escapes = false;
            // The byte after a backslash is skipped, so an escaped quote does not end the string.
            // Brackets, commas and colons inside strings are passed over here too and never reach
            // the switch.
            while (fin < n && datos[fin] != '"') {
                if (datos[fin] == '\\') {
                    escapes = true;
                    ++fin;
                }
                ++fin;
            }
            if (profundidad > 0 && niveles[profundidad - 1].esperaClave) {
                std::string_view clave(datos + i + 1, size_t(std::min(fin, n) - i - 1));
                if (escapes) {
                    const QByteArray lista = '[' + QByteArray(datos + i, std::min(fin + 1, n) - i) + ']';
                    decodificadas.push_back(QJsonDocument::fromJson(lista).array().at(0).toString().toStdString());
                    clave = decodificadas.back();
                }
                // Set before the repetition test, so a repeated key of the top object is reported
                // as its own member. Deeper keys leave it alone: {"x":{"k":1,"k":2}} reports "k"
                // within "x".
                if (profundidad == 1)
                    miembro = clave;
                if (!niveles[profundidad - 1].claves.insert(clave).second && !alRepetir(enTexto(clave), enTexto(miembro)))
                    return;
            }
            i = fin + 1;
            break;
        }
        default: ++i; break;
        }
    }
}

} // namespace

// Returning false ends the walk at the first repetition, so the rest of the text is not scanned.
std::optional<QString> claveRepetida(const QByteArray& texto)
{
    std::optional<QString> primera;
    recorrerRepetidas(texto, [&](const QString& clave, const QString&) {
        primera = clave;
        return false;
    });
    return primera;
}

// Returning true keeps the walk going to the end. One member can hold several repetitions, hence
// the check before appending.
QStringList miembrosConClavesRepetidas(const QByteArray& texto)
{
    QStringList miembros;
    recorrerRepetidas(texto, [&](const QString&, const QString& miembro) {
        if (!miembros.contains(miembro))
            miembros.append(miembro);
        return true;
    });
    return miembros;
}

} // namespace Json
