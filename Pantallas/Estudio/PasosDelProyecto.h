#pragma once
// The steps of the active job: the foldable list at the foot of the right column, the
// compact strip of badges for the activity bar, and the badge that draws a step's state.

#include "Pantallas/Estudio/Pintura.h"

#include "Dominio/Pasos/EstadoDePaso.h"
#include "Negocio/Estudio/EstudioFacade.h"

#include <map>

class Boton;
class FundidoDeResaltado;

// A step's circular badge at diameter `lado`, centred on `centro`.
void pintarMarcaDePaso(QPainter& p, QPointF centro, int numero, const EstadoDePaso& estado, double lado);

class PasosDelProyecto : public Tablero {
    Q_OBJECT
public:
    static constexpr int cabeza = 0;
    static int renglon(int i) { return 1000 + i; }
    static int accion(int i) { return 2000 + i; }

    explicit PasosDelProyecto(EstudioFacade& modelo, QWidget* padre = nullptr);
    void ponerAltoMaximo(double alto);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    // The height the rows take unfolded, and the rows area's height.
    double altoDeLaLista() const;
    double altoDeLasFilas() const;

protected:
    void colocar() override;
    void clic(int id, QMouseEvent* evento) override;
    void paintEvent(QPaintEvent* e) override;
    bool teclaEnZona(int id, QKeyEvent* e) override;
    void zonaEnfocada(int id) override;
    bool eventFilter(QObject* objeto, QEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    struct Fila {
        double y = 0, alto = 0, altoDeArriba = 0, altoDePorque = 0;
        bool actual = false;
        std::optional<QString> porque;
        std::optional<EstudioFacade::AccionDePaso> accion;  // shown
    };
    std::vector<Fila> filas(const std::vector<EstudioFacade::PasoConEstado>& pasos) const;
    QSizeF tamanoDeAccion(const EstudioFacade::AccionDePaso& accion) const;
    // Scrolls the rows so that row `i`, its action included, shows whole where it can.
    void mostrarFila(int i);
    // The real button of row `i`'s action over `rect` (clipped to the rows' area).
    Boton* botonDeAccion(int i, const EstudioFacade::AccionDePaso& accion, const QRectF& rect, bool ocupado);

    EstudioFacade& modelo;
    // Scratch of the last `colocar`, read by the paint that follows it.
    std::vector<EstudioFacade::PasoConEstado> pasos_;
    std::vector<Fila> filas_;
    double altoMaximo_ = 300;
    double desplazamiento_ = 0;
    FundidoDeResaltado* resalteDeCabeza_;  // the header is a borderless button
    std::map<int, Boton*> botones_;  // by row
    // While the rows are laid out: hiding the focused action moves the focus to the next
    // stop, which asks to show its row; that waits for this layout to end.
    bool colocando_ = false;
};

class PasosCompactos : public Tablero {
    Q_OBJECT
public:
    explicit PasosCompactos(EstudioFacade& modelo, QWidget* padre = nullptr);
    QSize sizeHint() const override;

protected:
    void colocar() override;
    void clic(int id, QMouseEvent* evento) override;
    void paintEvent(QPaintEvent* e) override;

private:
    EstudioFacade& modelo;
};
