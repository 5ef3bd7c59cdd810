#pragma once
// What the selection card shows for a microphone position of the plan: the take of each
// loudspeaker with the first broken placement rule and a compact live input meter
// (`TomasDePosicion`), its one-line summary, the action buttons (`AccionesDePosicion`)
// and the compact meter itself. Every value comes from the study model.

#include "Dominio/Pasos/EstadoDePosicion.h"

#include <QWidget>

#include <functional>
#include <optional>

class Boton;
class BotonDeGrabar;
class EstudioFacade;
class MedidorDeNivel;
class QVBoxLayout;

class MedidorCompacto : public QWidget {
    Q_OBJECT
public:
    explicit MedidorCompacto(QWidget* padre = nullptr);
    void ponerEstado(double nivel, double pico, bool escuchando, std::optional<QString> fallo);
    // What the retry link does; none: no link.
    void ponerEscuchar(std::function<void()> escuchar);
    void ponerAncho(std::optional<double> ancho);

    bool conEnlace() const;
    // The read-out, or the link's label.
    QString lectura() const;
    bool lecturaVerde() const;
    QRectF enlace() const;
    // Where a scale label stands: at its value on the bar's −60 … 0 dB scale.
    static double xDeRotulo(double v, double ancho);
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int ancho) const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    double nivel_ = -90, pico_ = -90;
    bool escuchando_ = false;
    std::optional<QString> fallo_;
    std::function<void()> escuchar_;
    std::optional<double> ancho_;
    MedidorDeNivel* barra_;
};

class TomasDePosicion : public QWidget {
    Q_OBJECT
public:
    TomasDePosicion(EstudioFacade& modelo, qint64 numero, QWidget* padre = nullptr);

    // "Sin tomas todavía", "Completa · 3 de 3 bocinas" or "2 de 3 bocinas medidas · 1 con
    // banda rechazada".
    static QString resumen(const EstadoDePosicion& estado);
    // The state text of a loudspeaker's row.
    static QString textoDe(const EstadoDePosicion::DeBocina& estado);
    MedidorCompacto* medidor() const { return medidor_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent* e) override;

private:
    void refrescar();
    double altoDeFilas() const;
    double altoDeFalta() const;
    QString falta() const;

    EstudioFacade& modelo_;
    qint64 numero_;
    MedidorCompacto* medidor_;
};

class AccionesDePosicion : public QWidget {
    Q_OBJECT
public:
    AccionesDePosicion(EstudioFacade& modelo, qint64 numero, QWidget* padre = nullptr);
    BotonDeGrabar* medir() const { return medir_; }
    Boton* ver() const { return ver_; }
    Boton* repetir() const { return repetir_; }
    Boton* devolver() const { return devolver_; }

private:
    void refrescar();

    EstudioFacade& modelo_;
    qint64 numero_;
    BotonDeGrabar* medir_;
    Boton* ver_;
    Boton* repetir_;
    Boton* devolver_;
};
