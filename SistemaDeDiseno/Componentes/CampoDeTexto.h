#pragma once
// The single-line text field of dialogs and settings (`CampoDeTexto`), and the
// placeholder (`MarcadorDeCampo`) any line edit can lay over itself while it is empty (the
// search fields use it too).

#include "SistemaDeDiseno/Componentes/Componente.h"

class QLineEdit;
class BorrarBusqueda;

// Shows a translated placeholder over `campo`, at its leading edge, while it is empty.
// It takes no clicks, so they reach the field.
class MarcadorDeCampo : public QWidget {
    Q_OBJECT
public:
    MarcadorDeCampo(QLineEdit* campo, const QString& texto, double tamano);
    void setTexto(const QString& texto);
    bool visibleAhora() const;

protected:
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void seguir();

    QLineEdit* campo_;
    QString texto_;
    double tamano_;
};

class CampoDeTexto : public Componente {
    Q_OBJECT
public:
    explicit CampoDeTexto(const QString& marcador = {}, QWidget* padre = nullptr);

    QString texto() const;
    // Replaces the text without emitting `textoCambiado` when it is equal.
    void setTexto(const QString& texto);
    void setMarcador(const QString& marcador);
    // Tabular digits, for numbers and codes.
    void setMono(bool mono);
    // Takes the focus 0.15 s after it is shown.
    void setEnfocarAlAbrir(bool si) { enfocarAlAbrir_ = si; }
    // A round "x" at the trailing end, shown while there is text, that empties it.
    void setBorrable(bool si);
    QLineEdit* edicion() const { return edicion_; }
    QWidget* borrar() const;

    QSize sizeHint() const override { return {200, 32}; }

Q_SIGNALS:
    void textoCambiado(const QString& texto);
    // Return pressed.
    void aceptado();

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent* evento) override;

private:
    QLineEdit* edicion_;
    MarcadorDeCampo* marcador_;
    BorrarBusqueda* borrar_ = nullptr;
    bool enfocarAlAbrir_ = false;
};
