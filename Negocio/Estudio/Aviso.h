#pragma once
// A notice of the study window: a tone, a one-line title (also the key that replaces an
// older notice), a Markdown body and its buttons. Notices live in memory only.

#include <QString>
#include <QUuid>

#include <vector>

struct Aviso {
    enum class Tono { bien, cuidado, mal };

    struct Accion {
        QString titulo;
        bool primaria = false;
        QString id;  // what the button runs, such as "repetir:3"
        bool operator==(const Accion&) const = default;
    };

    QUuid id = QUuid::createUuid();
    Tono tono = Tono::bien;
    QString titulo;
    QString cuerpo;
    std::vector<Accion> acciones;

    bool operator==(const Aviso&) const = default;
};
