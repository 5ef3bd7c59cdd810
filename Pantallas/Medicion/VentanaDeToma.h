#pragma once
// The take window: a frameless, always-on-top, always-dark tool window that shows the
// screen of the study model's take state and nothing in the states without one.

#include <QPixmap>
#include <QPointer>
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
    void showEvent(QShowEvent* evento) override;

private:
    // A picture of the screen that left, fading out over one of the new screen copied from
    // its first frame: the new screen itself paints again only once the fade is over.
    class Saliente : public QWidget {
    public:
        Saliente(QPixmap foto, QPoint donde, QWidget* padre);

    protected:
        void paintEvent(QPaintEvent* evento) override;

    private:
        QPixmap entrante;  // the new screen, from the first frame that drew it whole
        QPixmap foto;
        QPoint donde;  // of the leaving picture, in this widget
        double opacidad = 1;
    };

    void seguir();
    void enfocar();

    EstudioFacade& modelo;
    QWidget* pantalla_ = nullptr;
    QString clase_;
    QPointer<Saliente> sale_;
};
