#pragma once
// Members that a newer version wrote into "proyecto.json" and this one does not read: they
// are found by reading the document on disk the way it is opened and writing it back (what
// does not come back is not ours), and put back into the document a save writes, in the
// record they belonged to. So a project opened here and saved never loses them.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <variant>
#include <vector>

namespace Archivo {

struct MiembroAjeno {
    // The way to the object that holds it: keys of objects, and elements of lists, which
    // are found again by their "id" (or "numero") when they have one, else by position.
    struct Elemento {
        qsizetype indice = 0;
        QJsonValue id;      // the element's "id", else its "numero", else undefined
    };
    std::vector<std::variant<QString, Elemento>> camino;
    QString clave;
    QJsonValue valor;
};

// The members of `leido` (a document as read) that `escrito` (the same document as this
// version writes it) leaves out. A member holding null counts as missing; `legados` are
// keys of the top object that this version reads and then writes in another form.
std::vector<MiembroAjeno> miembrosAjenos(const QJsonObject& leido, const QJsonObject& escrito,
                                         const QStringList& legados = {});

// Puts the members back into `documento`: each into the object its way leads to, when that
// object is still there and does not hold the key already.
void devolverAjenos(QJsonObject& documento, const std::vector<MiembroAjeno>& ajenos);

} // namespace Archivo
