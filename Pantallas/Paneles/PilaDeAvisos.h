#pragma once
// The notices of the study window: `TarjetaDeAviso` draws one notice (tone badge, title,
// Markdown body, buttons) and hands its buttons to its owner; `PilaDeAvisos` shows the
// study model's notices as a column of cards, oldest at the top, in the window's
// bottom-right corner. Neither keeps a notice of its own: the stack rebuilds from the
// model whenever its list changes. `AvisoEnEsquina` shows a single card in a window's
// corner, for windows that have one message at a time (the start window's failure).

#include "Negocio/Estudio/Aviso.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class EstudioFacade;

class TarjetaDeAviso : public QWidget {
    Q_OBJECT
public:
    using Cerrar = std::function<void()>;
    using Hacer = std::function<void(const Aviso::Accion&)>;
    static constexpr int ancho = 392;

    TarjetaDeAviso(const Aviso& aviso, Cerrar cerrar, Hacer hacer, QWidget* padre = nullptr);
    const Aviso& aviso() const { return aviso_; }

    // The tone's icon and colour.
    static QString iconoDe(Aviso::Tono tono);
    static QColor colorDe(Aviso::Tono tono);

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent* evento) override;

private:
    Aviso aviso_;
};

class PilaDeAvisos : public QWidget {
    Q_OBJECT
public:
    explicit PilaDeAvisos(EstudioFacade& modelo, QWidget* padre = nullptr);

    QList<TarjetaDeAviso*> tarjetas() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void reconstruir();
    void entrar(TarjetaDeAviso* tarjeta);
    // A picture of the card slides out to the right while it fades; the card itself goes
    // at once, so nothing that leaves can be clicked or found among the cards.
    void salir(TarjetaDeAviso* tarjeta);
    void colocar();
    static int altoDe(const TarjetaDeAviso* tarjeta);

    EstudioFacade& modelo;
    QList<QPointer<TarjetaDeAviso>> tarjetas_;  // in the order of the notices
};

// One notice card in the bottom-right corner of `ventana`, `margen` from its edges and
// above its other children: it slides in from the right edge while fading in, and leaves
// the same way, taking no input on its way out.
class AvisoEnEsquina : public QObject {
    Q_OBJECT
public:
    AvisoEnEsquina(QWidget* ventana, int margen);

    // The card shown, if any; one on its way out is not.
    TarjetaDeAviso* tarjeta() const { return tarjeta_; }
    // Shows `tarjeta` (taking it); a card shown before leaves.
    void venir(TarjetaDeAviso* tarjeta);
    void irse();
    // Places the cards again (after the window's size changed) and over their siblings.
    void colocar();
    void alFrente();

private:
    // Slides `tarjeta` between its place (1) and past the right edge (0).
    void deslizar(TarjetaDeAviso* tarjeta, double desde, double hasta);
    void colocar(TarjetaDeAviso* tarjeta);

    QWidget* ventana_;
    int margen_;
    QPointer<TarjetaDeAviso> tarjeta_;
};
