#pragma once
// One entry of a closed choice (segmented keys, drop-down): the value it stands for and
// the Spanish source text of its name. Any copyable type with == can be the value:
//     teclas->setOpciones(opcionesDeLista(Tema::todos(), [](Tema t) { return nombreDeTema(t); }));
//     connect(teclas, &Teclas::elegida, this, [](const QVariant& v) { usar(v.value<Tema>()); });

#include <QList>
#include <QString>
#include <QVariant>

struct Opcion {
    QVariant valor;
    QString nombre;
};

template <class Lista, class Nombre>
QList<Opcion> opcionesDeLista(const Lista& valores, Nombre nombre)
{
    QList<Opcion> opciones;
    for (const auto& valor : valores)
        opciones.append(Opcion{QVariant::fromValue(valor), nombre(valor)});
    return opciones;
}
