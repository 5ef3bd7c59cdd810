#pragma once
// The canvas of the four insulation jobs: the two-room plan, the two-room plan over the
// band level panel, the results chart, the wall cross-section or the ordinary room plan,
// by view and job. Stateless: it swaps its child when the model asks for another.

#include <QPointer>
#include <QWidget>

class CascaronDeTarjeta;
class EstudioFacade;
class Programador;
struct Proyecto;
class Vista;

class LienzoPro : public QWidget {
    Q_OBJECT
public:
    enum class Contenido { nada, plano, dosRecintos, medicion, grafica, corte };

    explicit LienzoPro(EstudioFacade& modelo, QWidget* padre = nullptr);

    // Whether this canvas takes the place of the canvas area's usual content.
    static bool toca(const Proyecto* proyecto, Vista vista);
    static Contenido elegir(const EstudioFacade& modelo);

    Contenido contenido() const { return contenido_; }
    // The insulation card docked in the canvas, when the model shows one.
    CascaronDeTarjeta* tarjeta() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void revisar();
    void colocar();
    void programarTarjeta();
    void rehacerTarjeta();
    void colocarTarjeta();
    void ordenarParadas();

    EstudioFacade& modelo;
    Contenido contenido_ = Contenido::nada;
    QWidget* arriba_ = nullptr;
    QWidget* abajo_ = nullptr;  // the band level panel under the two rooms while measuring
    QPointer<CascaronDeTarjeta> tarjeta_;
    Programador* programador_ = nullptr;
};
