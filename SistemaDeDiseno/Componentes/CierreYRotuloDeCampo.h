#pragma once
// Small pieces of forms and search fields: the square "x" close button
// (`BotonDeCierre`), the round "x" that empties a search field while it holds text
// (`BorrarBusqueda`), and a form field's caption with a red asterisk when required
// (`RotuloDeCampo`).

#include "SistemaDeDiseno/Componentes/Componente.h"

class QLineEdit;
class Texto;

class BotonDeCierre : public Pulsable {
    Q_OBJECT
public:
    // `lado` is the glyph's side, `caja` the square button's.
    explicit BotonDeCierre(double lado = 10, double caja = 22, QWidget* padre = nullptr);
    QSize sizeHint() const override;

protected:
    void pintar(QPainter& pintor) override;

private:
    double lado_;
    double caja_;
};

// Hidden (taking no space) while the text is empty; pressing it emits `borrar` and hides.
class BorrarBusqueda : public Pulsable {
    Q_OBJECT
public:
    // The disc is `lado` + 6 across, the glyph `lado` − 2.
    explicit BorrarBusqueda(double lado = 10, QWidget* padre = nullptr);

    // Follows `campo`: shows while it holds text, empties it when pressed.
    void seguir(QLineEdit* campo);
    void setTexto(const QString& texto);
    QSize sizeHint() const override;

Q_SIGNALS:
    void borrar();

protected:
    void pintar(QPainter& pintor) override;
    void mousePressEvent(QMouseEvent* evento) override;
    double radioDeFoco() const override { return (lado_ + 6) / 2; }

private:
    bool enElDisco(QPointF punto) const;

    double lado_;
};

class RotuloDeCampo : public QWidget {
    Q_OBJECT
public:
    explicit RotuloDeCampo(const QString& texto, bool obligatorio = false, QWidget* padre = nullptr);
    void setTexto(const QString& texto);
    void setObligatorio(bool obligatorio);
    bool obligatorio() const;

private:
    Texto* texto_;
    Texto* asterisco_;
};
