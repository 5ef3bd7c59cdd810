#pragma once
// Rebuilding a subtree of widgets without taking anything from the user. A subtree is
// busy while a widget inside it holds typed text not yet committed or has a popup open;
// what a rebuild would otherwise lose (the focus and its cursor, how far each scrolling
// area is scrolled, the tab each tab bar shows) is remembered by position in the tree
// and handed to the equivalent widgets of the new one.

#include <QPointer>
#include <QString>

#include <optional>

#include <vector>

class QAbstractScrollArea;
class QWidget;

namespace Reconstruccion {

// Whether `hijo` is `raiz` or lies under it, popups and other windows included.
bool dentro(const QWidget* raiz, const QWidget* hijo);
// The widget that keeps `raiz` from being rebuilt now, or null.
QWidget* ocupante(const QWidget* raiz);
// Ends every entry typed and not yet committed, in every window, as leaving its field
// does: the field's host commits it (or refuses it with its message). What a host does not
// take is dropped, so no entry outlives the project or object it was typed for.
void confirmarPendientes();

struct Lugar {
    // From the root down: class, object name and rank among the siblings sharing both.
    struct Paso {
        QString clase, nombre;
        int rango = 0;
    };
    std::vector<Paso> pasos;
};

// Where `w` stands under `raiz`, and the widget that stands there now (null when none).
Lugar lugarDe(const QWidget* raiz, const QWidget* w);
QWidget* enLugar(QWidget* raiz, const Lugar& lugar);

struct Memoria {
    struct Desplazamiento {
        Lugar lugar;
        int horizontal = 0, vertical = 0;
    };
    struct Pestana {
        Lugar lugar;
        int indice = 0;
    };
    std::vector<Desplazamiento> desplazamientos;
    // The scrolling areas the subtree lies in, which outlive it.
    struct Contenedor {
        QPointer<QAbstractScrollArea> area;
        int horizontal = 0, vertical = 0;
    };
    std::vector<Contenedor> contenedores;
    std::vector<Pestana> pestanas;
    std::optional<Lugar> foco;
    int cursor = 0, inicioDeSeleccion = -1, largoDeSeleccion = 0;
    // A field whose whole text was selected (as Tab leaves it) has its new text selected.
    bool todoElegido = false;
};

Memoria recordar(const QWidget* raiz);
// Applies what was remembered to the widgets of the new tree at the same places; a
// scroll position the new tree cannot take yet is taken once its layout allows it.
void restaurar(QWidget* raiz, const Memoria& memoria);

} // namespace Reconstruccion
