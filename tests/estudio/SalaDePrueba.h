#pragma once
// A 5 × 4 × 3 m room with loudspeakers along the front wall and numbered microphone
// positions across the middle, for the measurement tests.

#include "Entorno.h"

#include <vector>

inline Proyecto salaConBocinas(const QString& nombre, const std::vector<Bocina::Letra>& letras, int posiciones)
{
    Proyecto p = Entorno::proyecto(nombre);
    double x = 1;
    for (Bocina::Letra letra : letras) {
        Bocina b;
        b.letra = letra;
        b.x = x;
        b.y = 0.5;
        if (letra == Bocina::Letra::sub)
            b.rango = Bocina::Rango::sub;
        p.recinto().bocinas.push_back(b);
        x += 1.5;
    }
    if (letras.size() > 2)
        p.recinto().sistema = SistemaDeBocinas::dosUno;
    for (int n = 1; n <= posiciones; ++n) {
        Posicion pos;
        pos.numero = n;
        pos.x = n;
        pos.y = 2.5;
        p.plan.posiciones.push_back(pos);
    }
    return p;
}
