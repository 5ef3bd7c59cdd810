#pragma once
// The take window: a frameless, always-on-top, always-dark tool window that shows the
// screen of the study model's take state and nothing in the states without one.

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <memory>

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
        Saliente(VentanaDeToma& ventana, QImage foto, QPoint donde);

    protected:
        void paintEvent(QPaintEvent* evento) override;

    private:
        VentanaDeToma& ventana;
        QImage entrante;  // the new screen, from the first frame that drew it whole
        QImage foto;
        QPoint donde;  // of the leaving picture, in this widget
        double opacidad = 1;
    };

    // The memory of a fade's two pictures, kept from one fade to the next and first
    // written by a worker: fresh memory costs the thread that first writes it a fault a
    // page, milliseconds of the window's thread for each picture just as a take starts. Two
    // pictures of the window's size at most.
    struct Reserva;

    void seguir();
    void enfocar();
    void reservar();
    // The pixels `pixeles` of `imagen`, in the kept memory `cual` where it is free and large
    // enough.
    QImage copiar(int cual, const QImage& imagen, const QRect& pixeles) const;
    QImage copiaDe(const QImage& imagen, const QWidget& w, const QRect& donde, int cual) const;
    QImage comoSeVe(const QRect& donde) const;

    EstudioFacade& modelo;
    QWidget* pantalla_ = nullptr;
    QString clase_;
    QPointer<Saliente> sale_;
    std::shared_ptr<Reserva> reserva_;
};
