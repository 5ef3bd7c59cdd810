#pragma once
// Members that a newer version wrote into "proyecto.json" and this one does not read: they
// are found by following the writer of the record read from the document over the
// document as parsed (what the writer does not write is not ours; no text is made), and put
// back into the document a save writes, in the record they belonged to. So a project
// opened here and saved never loses them.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <functional>
#include <variant>
#include <vector>

namespace Json {
class Escritor;
}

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

// The members of `leido` (a document as read) that `escribir` (the writer of the record
// read from it) leaves out. A member holding null counts as missing; `legados` are keys
// of the top object that this version reads and then writes in another form.
std::vector<MiembroAjeno> miembrosAjenos(const QJsonObject& leido, const std::function<void(Json::Escritor&)>& escribir,
                                         const QStringList& legados = {});

// Puts the members back into `documento`: each into the object its way leads to, when that
// object is still there and does not hold the key already.
void devolverAjenos(QJsonObject& documento, const std::vector<MiembroAjeno>& ajenos);

} // namespace Archivo
