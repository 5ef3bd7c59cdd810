#pragma once
// The in-window dialog that explains how a room is measured in three illustrated steps,
// filled with the active project's own numbers; it can be turned off for good and can
// start the first take.

#include "SistemaDeDiseno/Componentes/Dialogo.h"

#include <array>

class Casilla;
class EstudioFacade;
class Boton;
struct Proyecto;

class GuiaDeTresPasos : public Modal {
    Q_OBJECT
public:
    explicit GuiaDeTresPasos(EstudioFacade& modelo, QWidget* padre = nullptr);

    enum class Dibujo { micro, barrido, posiciones };
    struct Paso {
        QString pie, titulo, texto;  // translated, ready to show; texto is Markdown
        bool operator==(const Paso&) const = default;
    };
    // The three steps for a project (none: the usual values) and a sweep length in s.
    static std::array<Paso, 3> pasos(const Proyecto* proyecto, double duracionDelBarrido);
    static void dibujar(QPainter& p, Dibujo dibujo, QSizeF lienzo);

    // Closing with its own controls honours the "do not show again" tick.
    void cerrarGuia();
    // Closes, then starts measuring when the plan is accepted and nothing has been taken.
    void aMedir();

    Casilla* noVolver() const { return noVolver_; }
    Boton* medir() const { return medir_; }

private:
    void refrescar();

    EstudioFacade& modelo_;
    std::array<QWidget*, 3> columnas_{};
    Casilla* noVolver_;
    Boton* medir_;
};
