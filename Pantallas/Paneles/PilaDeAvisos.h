#pragma once
// The notices of the study window: `TarjetaDeAviso` draws one notice (tone badge, title,
// Markdown body, buttons) and hands its buttons to its owner; `PilaDeAvisos` shows the
// study model's notices as a column of cards, oldest at the top, in the window's
// bottom-right corner. Neither keeps a notice of its own: the stack rebuilds from the
// model whenever its list changes.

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
    void colocar();
    static int altoDe(const TarjetaDeAviso* tarjeta);

    EstudioFacade& modelo;
    QList<QPointer<TarjetaDeAviso>> tarjetas_;  // in the order of the notices
};
