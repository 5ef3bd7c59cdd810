#pragma once
// Saving a package that stays open without reading it back. What a later save needs of
// the document as it was read (or last written) here is kept by whoever keeps the package
// open: the members a newer version wrote, to be put back, and the document's mark on
// disk, to tell whether someone else saved the package since.

#include "Dominio/Json/Escritor.h"
#include "Dominio/Proyecto/Proyecto.h"
#include "Negocio/Archivo/MiembrosAjenos.h"

#include <QString>

#include <optional>
#include <vector>

namespace Archivo {

// Which file the document on disk is, as far as can be told without reading it: a save
// replaces the file, and an edit in place changes its size or its time.
struct Huella {
    quint64 dispositivo = 0, nodo = 0;
    qint64 tamano = 0, modificadoNs = 0;
    bool operator==(const Huella&) const = default;
};

struct Procedencia {
    // The members a newer version wrote, found as the project was read.
    std::vector<MiembroAjeno> ajenos;
    std::optional<Huella> huella; // absent: whatever is on disk may be replaced
    // A digest of the document's bytes as read: a document touched or rewritten with the
    // same bytes is nobody else's save. Empty: unknown, or the bytes are in `escrito`.
    QByteArray suma;
    // The document's bytes as last written here, kept rather than digested: they are
    // compared with the document on disk only when its mark changed, so a save digests
    // nothing.
    QByteArray escrito;
    // The takes, rooms and history entries of the last save here, as written: the next
    // save copies those that have not changed.
    Json::Recuerdo recuerdo;
    // Memory the next save writes its text into: the text before the last one, or, after
    // opening, memory already touched. A save then costs the system no fresh pages, which
    // it would otherwise pay after an opening returned the parse's memory.
    QByteArray lienzo;
};

// The document on disk is not the one read or last written here: someone else saved the
// package since. Nothing was written.
struct CambiadoEnDisco {
    QString motivo;
};

// A package read to be kept open: its project, and what its later saves need. Throws
// Error as `abrir` does.
struct Leido {
    Proyecto proyecto;
    Procedencia procedencia;
};
Leido leer(const QString& paquete);

// Saves an open package, which must exist, reading nothing: the members of `procedencia`
// are put back, and the document on disk must still be the one it marks (else
// CambiadoEnDisco; a document that is gone is written anew). Throws Error and
// Json::ErrorDeEscritura as the other save does. On success `procedencia` marks the
// document just written.
void guardar(const Proyecto& proyecto, const QString& paquete, Procedencia& procedencia);

// The same save in two halves, so that the disk's part runs away from the window's thread.
// First, on the thread that owns `procedencia`: the text written and checked, and the
// document on disk checked to be the one `procedencia` marks (throws as `guardar`); the
// text's records are remembered for the next save. Then, on any thread: the text written
// beside the document, synced and renamed over it, and the new document's mark returned
// (throws Error, the document then as it was). Last, back on the first thread, the mark is
// taken into `procedencia`.
struct TextoAGuardar {
    QString paquete;
    QByteArray texto;
    Json::Recuerdo anterior;  // of the text before, whose memory the next save writes into
};
TextoAGuardar prepararGuardado(const Proyecto& proyecto, const QString& paquete, Procedencia& procedencia);
std::optional<Huella> escribirGuardado(const TextoAGuardar& guardado);
void tomarGuardado(Procedencia& procedencia, TextoAGuardar& guardado, std::optional<Huella> huella);

// Writes the project's text as a save would, touching nothing on disk, and remembers it in
// `procedencia` when it passes a save's checks: the first save after an edit then copies
// what did not change, as every later save does.
void recordarTexto(const Proyecto& proyecto, Procedencia& procedencia);

// The same in two steps, so that the writing runs on any thread, away from the window's:
// what a save would remember of the project's text, with memory already touched for the
// first save to write into; none when the text does not pass a save's checks.
struct TextoRecordado {
    Json::Recuerdo recuerdo;
    QByteArray lienzo;
};
std::optional<TextoRecordado> textoRecordado(const Proyecto& proyecto);
// Keeps it in `procedencia`, unless a save there already remembered what it wrote.
void recordar(Procedencia& procedencia, TextoRecordado texto);

} // namespace Archivo
