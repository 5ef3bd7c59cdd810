#pragma once
// The search box of lists: a magnifier, a plain field with its placeholder, and the round
// "x" that empties it, on an inset rounded box. The text is the caller's view state.

#include "SistemaDeDiseno/Componentes/Componente.h"

class QLineEdit;

class CajaDeBusqueda : public Componente {
    Q_OBJECT
public:
    // `ancho`: a fixed width; none takes the width offered.
    explicit CajaDeBusqueda(const QString& marcador, std::optional<double> ancho = std::nullopt,
                            QWidget* padre = nullptr);

    QString texto() const;
    QLineEdit* edicion() const { return edicion_; }

Q_SIGNALS:
    void textoCambiado(const QString& texto);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QLineEdit* edicion_;
};
