#pragma once
// The standard push button of every screen (`Boton`), the red record button
// (`BotonDeGrabar`) and the generic clickable tile (`Tocable`) on which screens build
// their own selectable rows. Each emits `pulsado()` once per click or Space/Return.

#include "SistemaDeDiseno/Componentes/Componente.h"

#include <QBoxLayout>
#include <QKeySequence>

#include <optional>

struct CaraDeBoton;

class Boton : public Pulsable {
    Q_OBJECT
public:
    enum class Estilo { normal, acento, linea, fantasma, peligro };
    enum class Talla { s, m };
    // `setAncho(estirar)` stretches the button over the width it is offered.
    static constexpr double estirar = std::numeric_limits<double>::infinity();

    explicit Boton(const QString& titulo = {}, QWidget* padre = nullptr);
    Boton(const QString& titulo, Estilo estilo, Talla talla = Talla::s, QWidget* padre = nullptr);

    QString titulo() const { return titulo_; }
    void setTitulo(const QString& titulo);
    QString icono() const { return icono_; }
    void setIcono(const QString& nombre);  // empty for none
    Estilo estilo() const { return estilo_; }
    void setEstilo(Estilo estilo);
    Talla talla() const { return talla_; }
    void setTalla(Talla talla);
    // The size in effect: forced by an ancestor (`forzarTallaDeBoton`) or its own.
    Talla tallaEfectiva() const;
    // None: natural width; a finite value: exactly that; `estirar`: the offered width.
    void setAncho(std::optional<double> ancho);
    void setActivo(bool activo) { setEnabled(activo); }
    void setAlIzquierda(bool si);
    // A key that presses the button from anywhere in its window while it shows and is active.
    void setAtajo(const QKeySequence& tecla);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void pintar(QPainter& pintor) override;
    double radioDeFoco() const override { return 7; }
    bool event(QEvent* evento) override;

private:
    void ajustar();
    void altoParaElAncho();
    void ponerResplandor();
    CaraDeBoton cara() const;

    QString titulo_;
    QString icono_;
    Estilo estilo_ = Estilo::normal;
    Talla talla_ = Talla::s;
    std::optional<double> ancho_;
    bool alIzquierda_ = false;
};

// One look of a `Boton`. `Boton` paints itself through `pintarBoton`, and a painted list
// that shows a button among its rows calls the same function, so both look alike.
struct CaraDeBoton {
    QString titulo;  // source text, shown translated
    QString icono;   // empty for none
    Boton::Estilo estilo = Boton::Estilo::normal;
    Boton::Talla talla = Boton::Talla::s;
    bool encima = false;  // hovered and enabled
    bool alIzquierda = false;
};
// The natural size: the title's width padded, at least the style's minimum width.
QSizeF tamanoDeBoton(const CaraDeBoton& cara);
// The size within `anchoMaximo`: a title too long for one line there goes on two, broken
// at words (a word broken with a hyphen), and the button grows in height instead.
QSizeF tamanoDeBoton(const CaraDeBoton& cara, double anchoMaximo);
// The button filling `marco`; a title that does not fit its width goes on two lines when
// `marco` is tall enough for them, else it is elided. Inactive, it is dimmed as a disabled
// `Boton` is; the glow of `acento` is the widget's own and is not drawn here.
void pintarBoton(QPainter& pintor, const QRectF& marco, const CaraDeBoton& cara, bool activo = true);

// Forces one size on every `Boton` below `raiz` (none restores each button's own).
void forzarTallaDeBoton(QWidget* raiz, std::optional<Boton::Talla> talla);

class BotonDeGrabar : public Pulsable {
    Q_OBJECT
public:
    explicit BotonDeGrabar(const QString& titulo = {}, QWidget* padre = nullptr);

    void setTitulo(const QString& titulo);
    void setActivo(bool activo) { setEnabled(activo); }
    // None: natural width; a value: at most that; `Boton::estirar`: the offered width.
    void setAncho(std::optional<double> ancho);

    QSize sizeHint() const override;

protected:
    void pintar(QPainter& pintor) override;
    double radioDeFoco() const override { return 7; }
    void changeEvent(QEvent* evento) override;

private:
    void ponerResplandor();

    QString titulo_;
    std::optional<double> ancho_;
};

// A clickable container: put widgets in `disposicion()`; it paints `fondoActivo` while
// `activo` (the chosen tile), `fondoEncima` while hovered, and presses like a key.
// Content that depends on hover listens to `encimaCambiado`.
class Tocable : public Pulsable {
    Q_OBJECT
public:
    explicit Tocable(QWidget* padre = nullptr, QBoxLayout::Direction direccion = QBoxLayout::LeftToRight);

    QBoxLayout* disposicion() const { return disposicion_; }
    void setRadio(double radio);
    bool activo() const { return activo_; }
    void setActivo(bool activo);
    void setFondos(const ColorDinamico& activo, const ColorDinamico& encima);
    // The fill while neither active nor under the pointer (none: transparent).
    void setFondoEnReposo(std::optional<ColorDinamico> fondo);
    // A 1-point line inside the shape while active (none: no line).
    void setBordeActivo(std::optional<ColorDinamico> borde);

protected:
    void pintar(QPainter& pintor) override;
    double radioDeFoco() const override { return radio_; }

private:
    QBoxLayout* disposicion_;
    double radio_ = 6;
    bool activo_ = false;
    ColorDinamico fondoActivo_;
    ColorDinamico fondoEncima_;
    std::optional<ColorDinamico> fondoEnReposo_;
    std::optional<ColorDinamico> bordeActivo_;
};
