#pragma once
// The band mixer under the canvas (one fader-like channel per band against the target),
// its folded strip, and the floating window that carries it out of the study window.
// All three draw the study model's mixer model and store the presentation state through
// the model's verb.

#include "Negocio/Estudio/EstudioFacade.h"

#include "SistemaDeDiseno/Componentes/Boton.h"

#include <QImage>
#include <QWidget>

#include <optional>
#include <utility>
#include <vector>

class BarraDeAvance;
class BarraDeTitulo;
class QPainter;

// The small icon button of the mixer and the strip: the shared clickable tile, never
// chosen, with the icon turned by `giro` degrees.
class BotonDeMezcladora : public Tocable {
    Q_OBJECT
public:
    BotonDeMezcladora(const QString& icono, double giro, const QString& ayuda, QWidget* padre = nullptr);
    QSize sizeHint() const override { return {22, 22}; }

protected:
    void pintar(QPainter& p) override;

private:
    QString icono_;
    double giro_;
};

// Diagonal hatching over a rectangle.
void pintarRayado(QPainter& p, const QRectF& marco, const QColor& color);

class Mezcladora : public QWidget {
    Q_OBJECT
public:
    Mezcladora(EstudioFacade& modelo, bool suelta, QWidget* padre = nullptr);
    BotonDeMezcladora* botonSoltar() const { return soltar_; }
    BotonDeMezcladora* botonPlegar() const { return plegar_; }
    QSize sizeHint() const override { return {820, suelta_ ? 150 : 180}; }

    // Height of a value above a fader's bottom, and the fader's scale.
    static std::pair<double, double> escala(const EstudioFacade::Mezcla& m);
    static double altura(double v, std::pair<double, double> escala, double alto);
    // The value text of a channel.
    static QString lectura(const EstudioFacade::Mezcla::Banda& banda, const EstudioFacade::Mezcla& m);
    // Ctrl+J: opens the bands, or folds them into their strip when they are open.
    static void alternar(EstudioFacade& modelo);
    // How many times the bands have been drawn rather than copied from a kept picture.
    int dibujos() const { return dibujos_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void pintar(QPainter& p, const EstudioFacade::Mezcla& m);
    // What a picture of `m` is kept by: all it shows, the size and the pixel ratio.
    QString claveDe(const EstudioFacade::Mezcla& m) const;
    void pintarCanal(QPainter& p, const QRectF& celda, const QString& rotulo, const EstudioFacade::Mezcla::Banda& banda,
                     const EstudioFacade::Mezcla& m) const;
    EstudioFacade& modelo_;
    bool suelta_;
    BotonDeMezcladora* soltar_ = nullptr;
    BotonDeMezcladora* plegar_ = nullptr;
    // The last few mixes as drawn, by what they show: the analysis tabs swap between a
    // couple of mixes, and a repaint that shows one again copies it.
    std::vector<std::pair<QString, QImage>> dibujadas_;
    // The picture on the screen now.
    QString mostrada_;
    int dibujos_ = 0;
};

class TiraDeBandas : public QWidget {
    Q_OBJECT
public:
    explicit TiraDeBandas(EstudioFacade& modelo, QWidget* padre = nullptr);
    QSize sizeHint() const override { return {820, 44}; }
    // What the status part says now.
    QString estado() const;
    bool escuchando() const;
    Boton* irAMedir() const { return irAMedir_; }
    // The pulsing dot and the progress bar of a noise measurement.
    QWidget* puntoEnVivo() const { return punto_; }
    BarraDeAvance* avance() const { return avance_; }
    BotonDeMezcladora* botonSoltar() const { return soltar_; }
    BotonDeMezcladora* botonAbrir() const { return abrir_; }
    BotonDeMezcladora* botonFijar() const { return fijar_; }
    // Height of a live noise bar in a 22-pt silhouette.
    static double alturaDeRuido(double nivel);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    // What the strip shows of a noise measurement, and where.
    struct EnVivo {
        QString nc, escuchando;
        double xNc = 0, xBarras = 0, xTexto = 0;
        std::vector<std::optional<double>> alturas;
    };
    void refrescar();
    EnVivo enVivo() const;
    // The `i`-th of `n` bars of a silhouette starting at `x`.
    QRectF barra(double x, size_t i, size_t n) const;
    // The noise's progress or live levels moved.
    void alLatir();
    bool suelta() const;
    EstudioFacade& modelo_;
    // What the last refresh or beat showed of the noise measurement, while one shows.
    std::optional<EnVivo> enVivo_;
    bool encima_ = false;
    BotonDeMezcladora* soltar_;
    BotonDeMezcladora* abrir_;
    BotonDeMezcladora* fijar_;
    Boton* irAMedir_;
    QWidget* punto_;
    BarraDeAvance* avance_;
};

// The floating window of the open mixer: created on the first show, kept for the
// process, shown exactly while the state is `suelta`.
class VentanaDeBandas : public QWidget {
    Q_OBJECT
public:
    static VentanaDeBandas& compartida();
    void mostrar(bool mostrar, EstudioFacade& modelo);
    Mezcladora* mezcladora() const { return mezcladora_; }
    // The shared title bar: "Bandas", the view, the pin and the close circle (also Esc).
    BarraDeTitulo* barra() const { return barra_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    VentanaDeBandas();
    EstudioFacade* modelo_ = nullptr;
    Mezcladora* mezcladora_ = nullptr;
    BarraDeTitulo* barra_ = nullptr;
    BotonDeMezcladora* fijar_ = nullptr;
};
