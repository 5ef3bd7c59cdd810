#pragma once
// The small Markdown subset of the application's notes, notices and dialog footers: a
// source text is translated, then **bold**, *italic* (or _italic_), `code`, "- " list
// items, line breaks and blank-line paragraphs are read. A text the reader cannot take
// (an emphasis left open) shows as the plain translation, never partly styled.

#include <QList>
#include <QString>

struct TextoConMarcas {
    struct Tramo {
        QString texto;
        bool negrita = false;
        bool cursiva = false;
        bool codigo = false;
        bool operator==(const Tramo&) const = default;
    };

    // Translates `fuente` and reads it.
    static TextoConMarcas de(const QString& fuente);
    // Reads an already translated text.
    static TextoConMarcas leer(const QString& texto);

    bool valido = true;   // false: the text is shown plain
    QString plano;        // the characters shown, without markers
    QList<Tramo> tramos;  // in order; line breaks are "\n" inside a run

    // Rich text for labels and painters (escaped, with <b>, <i>, <code>, <br>); bold runs
    // take `negrita` when given, else the text's own colour.
    QString html(const QString& negrita = {}) const;
    bool operator==(const TextoConMarcas&) const = default;
};
