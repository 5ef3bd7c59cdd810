#pragma once
// The take window: a frameless, always-on-top, always-dark tool window that shows the
// screen of the study model's take state and nothing in the states without one.

#include <QWidget>

class EstudioFacade;

class VentanaDeToma : public QWidget {
    Q_OBJECT
public:
    explicit VentanaDeToma(EstudioFacade& modelo, QWidget* padre = nullptr);
    // The screen on show, null when the state has none.
    QWidget* pantalla() const { return pantalla_; }
    // The identity of the screen: a new screen only when it changes.
    QString clase() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void seguir();

    EstudioFacade& modelo;
    QWidget* pantalla_ = nullptr;
    QString clase_;
};
