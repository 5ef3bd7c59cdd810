#pragma once
// Zoom out, the zoom read-out (back to 100 %), zoom in and fit, in the plan's bottom-right
// corner. The keys named in the tooltips belong to the application menus.

#include <QWidget>

#include <optional>

class EstudioFacade;
class FundidoDeResaltado;

class ControlesDeVista : public QWidget {
    Q_OBJECT

public:
    enum class Boton { alejar, lectura, acercar, encuadrar };

    explicit ControlesDeVista(EstudioFacade& modelo, QWidget* padre = nullptr);

    QSize sizeHint() const override;
    // "100 %": the zoom rounded to whole percent.
    QString lectura() const;
    QRectF zona(Boton boton) const;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    bool event(QEvent* evento) override;

private:
    std::optional<Boton> botonEn(QPointF p) const;
    void pulsar(Boton boton);
    void ponerEncima(std::optional<Boton> boton);

    EstudioFacade& modelo;
    std::optional<Boton> encima;
    std::optional<Boton> apretado;
    FundidoDeResaltado* resalte;
};
