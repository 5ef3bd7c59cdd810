#pragma once
// The window's own title bar: the shared close, minimise and zoom circles (`Semaforos`), the
// word-mark, the search box and the settings button; its empty parts move the window and
// zoom it.

#include "Pantallas/Estudio/Pintura.h"

class EstudioFacade;
class Semaforos;

class BarraSuperior : public Tablero {
    Q_OBJECT
public:
    enum Id { marca, buscador, ajustes };
    explicit BarraSuperior(EstudioFacade& modelo, QWidget* padre = nullptr);
    QSize sizeHint() const override { return {800, 40}; }
    // The search box's scope: the active project's name, or "Todo".
    QString ambito() const;

protected:
    void colocar() override;
    void clic(int id, QMouseEvent* evento) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    void pintarBuscador(QPainter& p, const QRectF& r, bool sobre);
    // The search box's parts, left to right: scope text, placeholder, key cap.
    struct PartesDelBuscador {
        QString ambito, lugar, tecla;
        double anchoAmbito = 0, anchoLugar = 0, anchoTecla = 0;
        // Room for all of them: the box grows past its usual width rather than cut them.
        double natural() const;
    };
    PartesDelBuscador partesDelBuscador() const;
    EstudioFacade& modelo;
    Semaforos* semaforos_;
};
