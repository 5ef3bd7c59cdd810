#pragma once
// The search box of lists: a magnifier, a plain field with its placeholder, and the round
// "x" that empties it, on an inset rounded box. The text is the caller's view state.

#include "SistemaDeDiseno/Componentes/Componente.h"

class QLineEdit;

class CajaDeBusqueda : public Componente {
    Q_OBJECT
public:
    // The box's sizes: the lists' box by default; a panel's header uses a smaller one.
    struct Medidas {
        double alto = 30;
        double relleno = 11;     // at either side
        double separacion = 8;   // between the magnifier, the text and the clear button
        double puntos = 12;      // the text's size
        double puntosDelMarcador = 12;
        double lupa = 12;        // side of the magnifier
        double borrar = 12;      // side of the clear button
    };

    // `ancho`: a fixed width; none takes the width offered.
    explicit CajaDeBusqueda(const QString& marcador, std::optional<double> ancho = std::nullopt,
                            QWidget* padre = nullptr);
    CajaDeBusqueda(const QString& marcador, const Medidas& medidas, std::optional<double> ancho = std::nullopt,
                   QWidget* padre = nullptr);

    QString texto() const;
    QLineEdit* edicion() const { return edicion_; }
    // Whether its text holds the focus with the ring drawn round the box.
    bool conAnillo() const;

Q_SIGNALS:
    void textoCambiado(const QString& texto);

protected:
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QLineEdit* edicion_;
    bool anillo_ = false;
};
