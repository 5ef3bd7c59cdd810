#pragma once
// The segmented control: a strip of keys, one per option, the key of the current value
// lit by a raised key that slides (with the thumb spring) when a click or an arrow key
// makes the caller change the value. It shows `valor` and reports `elegida`; the caller
// sets the value, so a click alone lights nothing.

#include "SistemaDeDiseno/Componentes/Componente.h"
#include "SistemaDeDiseno/Componentes/Opcion.h"

class Teclas : public Componente {
    Q_OBJECT
public:
    explicit Teclas(QWidget* padre = nullptr);
    Teclas(const QList<Opcion>& opciones, const QVariant& valor, QWidget* padre = nullptr);

    void setOpciones(const QList<Opcion>& opciones);
    const QList<Opcion>& opciones() const { return opciones_; }
    QVariant valor() const { return valor_; }
    void setValor(const QVariant& valor);
    // The keys share the offered width instead of keeping their natural widths.
    void setCrece(bool crece);

    // The key of the current value (−1 when the value is not an option).
    int indiceElegido() const;
    // The key's rectangle, in widget coordinates.
    QRectF rectDeTecla(int indice) const;
    int teclaEncima() const { return encima_; }
    // The lit key as drawn now (between two keys while it slides); none when no key is lit.
    std::optional<QRectF> rectDelPulgar() const { return pulgar_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    // A key was clicked (also the lit one) or an arrow key moved to a neighbour.
    void elegida(const QVariant& valor);

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void focusInEvent(QFocusEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;

private:
    // The keys' widths and letter at a width, kept while the labels, their letter and the
    // width stay: a paint asks for every key's rectangle, and each measured every label.
    struct Medidas {
        QStringList nombres;
        QString letra;
        int ancho = -1;
        double puntos = 0;
        std::vector<double> anchos;
        double natural = 0; // the whole strip at the full letter and padding
    };
    const Medidas& medidas() const;
    QRectF rectDeTecla(const Medidas& m, int indice) const;
    int teclaEn(QPointF punto) const;
    void elegir(int indice);
    void moverPulgar(bool animado);

    QList<Opcion> opciones_;
    QVariant valor_;
    bool crece_ = false;
    int encima_ = -1;
    int presionada_ = -1;
    bool animarLoQueSigue_ = false;
    bool focoDelTeclado_ = false;
    std::optional<QRectF> pulgar_;
    QVariantAnimation* animacion_;
    mutable Medidas medidas_;
};
