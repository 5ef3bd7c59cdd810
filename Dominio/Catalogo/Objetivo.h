#pragma once
// The target of a room use: reverberation time with its tolerance and the highest NC.

#include <QJsonObject>
#include <QString>

struct Objetivo {
    double t = 0;           // seconds
    double tolerancia = 0;  // seconds either side of t
    qint64 nc = 0;
    QString referencia;

    bool operator==(const Objetivo&) const = default;

    static QJsonObject aJson(const Objetivo& objetivo);
    static Objetivo deJson(const QJsonObject& objeto);
};

size_t qHash(const Objetivo& objetivo, size_t semilla = 0);
