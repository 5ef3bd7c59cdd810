#pragma once
// The design view's canvas: a thin tab bar (the plan, every proposal compared, the active
// proposal before and after) over the content of the current tab, with a caption at its
// right saying what is being looked at. The current tab lives in the study model.

#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Estudio/Pintura.h"

#include <QWidget>

class CascaronDeTarjeta;
class CurvasDeVersiones;
class Programador;
class Plano;

// The tabs are a tab list to the keyboard and a screen reader: Tab reaches them, the
// arrows move between them, Space or Return shows the one that holds the focus.
class BarraDeDiseno : public Tablero {
    Q_OBJECT
public:
    explicit BarraDeDiseno(EstudioFacade& modelo, QWidget* padre = nullptr);
    QRect rectDe(EstudioFacade::PestanaDeDiseno pestana) const;
    QSize sizeHint() const override { return {400, 30}; }
    QSize minimumSizeHint() const override { return {0, 30}; }

    // The caption at the right of the bar, before translation.
    static QString derecha(const EstudioFacade& modelo);
    static QString nombre(EstudioFacade::PestanaDeDiseno pestana);

protected:
    void colocar() override;
    void clic(int id, QMouseEvent* evento) override;
    void paintEvent(QPaintEvent*) override;

private:
    std::vector<QRectF> pestanas() const;
    EstudioFacade& modelo_;
};

class LienzoDiseno : public QWidget {
    Q_OBJECT
public:
    explicit LienzoDiseno(EstudioFacade& modelo, QWidget* padre = nullptr);

    BarraDeDiseno* barra() const { return barra_; }
    // The content under the bar: the plan or the chart, whichever the tab shows.
    Plano* plano() const { return plano_; }
    CurvasDeVersiones* curvas() const { return curvas_; }
    // The docked selection card of the design view, when it is shown.
    CascaronDeTarjeta* tarjeta() const { return tarjeta_; }
    void rehacerTarjeta();

protected:
    void resizeEvent(QResizeEvent* e) override;
    // Delete or Backspace over the plan takes the selected piece away (one undo step).
    void keyPressEvent(QKeyEvent* e) override;

private:
    void seguirPestana();
    void colocarTarjeta();
    void dejarSitioALaTarjeta();
    void ordenarParadas();

    EstudioFacade& modelo_;
    BarraDeDiseno* barra_;
    QWidget* area_;
    Plano* plano_ = nullptr;
    CurvasDeVersiones* curvas_ = nullptr;
    std::optional<EstudioFacade::PestanaDeDiseno> mostrada_;
    CascaronDeTarjeta* tarjeta_ = nullptr;
    bool plegadaMostrada_ = false;
    Programador* programador_ = nullptr;
};
