#pragma once
// One status-bar reading: a label, a figure, what to compare it with and a state mark.

#include <QString>

struct Lectura {
    struct Estado {
        enum class Tipo { bien, aviso, acento, progreso, ninguno };
        Tipo tipo = Tipo::ninguno;
        QString texto;      // bien, aviso, acento
        double avance = 0;  // progreso, 0–1

        static Estado bien(const QString& t) { return {Tipo::bien, t, 0}; }
        static Estado aviso(const QString& t) { return {Tipo::aviso, t, 0}; }
        static Estado acento(const QString& t) { return {Tipo::acento, t, 0}; }
        static Estado progreso(double a) { return {Tipo::progreso, {}, a}; }
        static Estado ninguno() { return {}; }

        bool operator==(const Estado&) const = default;
    };

    QString rotulo;
    QString valor;
    QString referencia;
    Estado estado;

    bool operator==(const Lectura&) const = default;
};
