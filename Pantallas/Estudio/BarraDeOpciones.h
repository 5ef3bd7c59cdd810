#pragma once
// The option bar under the tabs: back and forward over the places, then either the
// current tool with its options (the plan on the canvas) or the context of the canvas.

#include "Pantallas/Estudio/Pintura.h"

#include <QPointer>

#include <functional>
#include <limits>

class EstudioFacade;
class Programador;

class BarraDeOpciones : public Tablero {
    Q_OBJECT
public:
    static constexpr int atras = 1;
    static constexpr int adelante = 2;

    explicit BarraDeOpciones(EstudioFacade& modelo, QWidget* padre = nullptr);
    QSize sizeHint() const override { return {800, 38}; }

    // One element of the bar, left to right. Controls carry what they do.
    struct Elemento {
        enum class Tipo { icono, titulo, rotulo, hecho, tecla, casilla, desplegable, numero, caja, divisor, espacio, lectura };
        Tipo tipo = Tipo::rotulo;
        QString texto;
        QString icono;
        QColor color;
        double tamano = 11;
        bool activo = false;  // a key that is highlighted, a ticked box
        QString ayuda;
        std::function<void()> accion;                                           // key, box
        std::function<std::vector<std::pair<QString, std::function<void()>>>()> opciones;  // drop-down
        std::function<void(double)> escribir;                                   // numeric field
        double valor = 0;
        std::pair<double, double> rango{0, std::numeric_limits<double>::infinity()};  // lower end excluded
        double x = 0, ancho = 0;  // laid out
        QStringList lineas;       // a hint laid out on two lines; empty: one
        int id = 0;
        QWidget* control = nullptr;  // the component standing for a key, box, drop-down or field
    };
    // The elements after the place buttons, as the model stands.
    std::vector<Elemento> elementos() const;
    // The elements' texts in order, for tests.
    QStringList textos() const;
    // The component of the first element whose text is `texto` (a key group answers for
    // each of its keys), or null.
    QWidget* control(const QString& texto) const;
    // The canvas whose size gives the plan's scale read-out; its resizes refresh the bar.
    void ponerLienzo(QWidget* lienzo);

protected:
    void colocar() override;
    void clic(int id, QMouseEvent* evento) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    std::vector<Elemento> plano() const;
    std::vector<Elemento> contexto() const;
    std::vector<Elemento> opcionesDeLaHerramienta() const;
    std::vector<Elemento> selectorDeRecinto() const;
    double medir(Elemento& e) const;
    // Builds the elements afresh from the model, keeps the components that already show
    // what an element asks for, makes the others, then places them.
    void reconstruir();
    QWidget* crearControl(size_t i);
    // Connects the component of element `i` to what its element does.
    void conectar(size_t i);
    void acomodar();
    bool eventFilter(QObject* objeto, QEvent* evento) override;

    QPointer<QWidget> lienzo_;

    EstudioFacade& modelo;
    Programador* programador_;
    std::vector<Elemento> puestos_;
};
