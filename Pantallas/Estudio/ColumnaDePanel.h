#pragma once
// A column of side panels: each slot a 30-px header over its content unless folded; the
// free height shared by weights, with draggable dividers between unfolded neighbours;
// panel names dropped from the activity bar dock there.

#include "Dominio/Comun/Vocabulario.h"

#include <QWidget>

#include <map>
#include <optional>
#include <vector>

class EstudioFacade;
class PasosDelProyecto;

enum class Orilla { izquierda, derecha };

class ColumnaDePanel : public QWidget {
    Q_OBJECT
public:
    ColumnaDePanel(EstudioFacade& modelo, Orilla orilla, QWidget* padre = nullptr);

    // The panels the host shows here, top first.
    std::vector<Panel> paneles() const;
    // The header and content of a panel's slot, or null while it is not in the column.
    QWidget* cabeza(Panel panel) const;
    QWidget* contenido(Panel panel) const;
    // Slot heights as laid out, top first.
    std::vector<double> altos() const;
    // The height under which some unfolded panel could not show one whole row of what it
    // lists: headers, dividers and each panel's own minimum.
    double altoMinimo() const;
    // The weight of a panel (view state; 1 when never dragged).
    double peso(Panel panel) const;
    // Moves the divider above slot `i` by `dy` px, as a drag of its grab zone does.
    void arrastrarDivisor(int i, double dy);
    void soltarDivisor();
    std::optional<int> soltandoEn() const { return soltandoEn_; }

protected:
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    struct Ranura {
        QWidget* cabeza = nullptr;
        QWidget* contenido = nullptr;
    };
    struct Reparto {
        double libre = 0, total = 0;
        std::vector<double> altos;
        std::vector<double> divisores;  // height of the divider above slot i (i ≥ 1)
    };
    Reparto repartir() const;
    // A panel's content minimum (0 for a folded one or one that asks for none).
    double minimoDe(Panel panel) const;
    void acomodar();
    Ranura& ranura(Panel panel);
    int ranuraEn(double y) const;
    bool plegado(Panel panel) const;

    EstudioFacade& modelo;
    Orilla orilla_;
    std::map<Panel::Caso, Ranura> ranuras_;
    std::map<Panel::Caso, double> pesos_;
    std::optional<std::pair<double, double>> pesosAlEmpezar_;
    std::optional<Panel::Caso> lineaViva_;
    std::optional<int> soltandoEn_;
    std::vector<QWidget*> agarres_;
    QWidget* indicador_ = nullptr;

    friend class Agarre;
};

// The right column: its panels over the steps list, which gets max(120, min(H/2, H − 170)),
// less where the panels need more than 170 to show a whole row each.
class ColumnaDerecha : public QWidget {
    Q_OBJECT
public:
    explicit ColumnaDerecha(EstudioFacade& modelo, QWidget* padre = nullptr);
    ColumnaDePanel* columna() const { return columna_; }
    PasosDelProyecto* pasos() const { return pasos_; }
    static double altoMaximoDePasos(double alto, double paneles = 0);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void medirPasos();

    ColumnaDePanel* columna_;
    PasosDelProyecto* pasos_;
};
