#pragma once
// Read-only gauges drawn from plain numbers: the live level meter (`MedidorDeNivel`) on a fixed
// −60 … 0 dB scale, continuous or segmented, with peak mark, wanted band and optional
// printed scale; the labelled margin row (`BarraDeMargen`) showing how far a value
// reaches against a required minimum; the thin progress bar (`BarraDeAvance`); and the
// pulse (`Latido`) of live indicators.

#include "SistemaDeDiseno/Componentes/Componente.h"

#include <QElapsedTimer>
#include <QImage>

#include <vector>

class QGraphicsOpacityEffect;
class QTimer;

class MedidorDeNivel : public Componente {
    Q_OBJECT
public:
    explicit MedidorDeNivel(QWidget* padre = nullptr);

    void setNivel(double nivel);
    void setPico(double pico);
    void setFranja(double desde, double hasta);
    void setSegmentos(int segmentos);  // 0 (or less): continuous
    void setAlto(double alto);
    void setConEscala(bool si);
    // The surface it stands on, which it then paints itself: a level that moves repaints
    // the bar alone, nothing under it. None: transparent, over whatever its parent paints.
    void setFondo(const ColorDinamico* fondo);

    // Where a level sits along the bar: 0 at −60 dB and below, 1 at 0 dB and above.
    static double fraccion(double nivel);
    enum class Tono { verde, ambar, rojo };
    // Red above −6 dB, amber above the band's top, green otherwise (strict comparisons).
    static Tono tono(double nivel, double topeDeFranja);
    // Segment n of `segmentos` stands for n × 60 / segmentos − 60 dB; lit when at or below
    // the level.
    static int segmentosEncendidos(double nivel, int segmentos);
    // "0", or U+2212 and the absolute value.
    static QString rotuloDeEscala(int nivel);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    double altoTotal() const;
    // The bar with the peak mark and the band's ticks: what a level moves.
    QRect franjaDeLaBarra() const;
    // The segments all lit and all dark over the surface, with the band's line, drawn once
    // per size and colours: a tick copies the two parts of them its level cuts.
    struct Segmentos {
        QImage encendidos, apagados;
        QSize pixeles;
        double dpr = 0, alto = 0, desde = 0, hasta = 0;
        int cuantos = 0;
        std::vector<QRgb> colores;
        bool operator==(const Segmentos& o) const
        {
            return pixeles == o.pixeles && dpr == o.dpr && alto == o.alto && desde == o.desde && hasta == o.hasta
                   && cuantos == o.cuantos && colores == o.colores;
        }
    };
    const Segmentos& segmentosPara(double dpr);
    void pintarSegmentos(QPainter& pintor, bool encendidos) const;
    Segmentos dibujados_;

    double nivel_ = -60;
    double pico_ = -60;
    double franjaDesde_ = -30;
    double franjaHasta_ = -12;
    int segmentos_ = 0;
    double alto_ = 8;
    bool conEscala_ = false;
    const ColorDinamico* fondo_ = nullptr;
};

class BarraDeMargen : public Componente {
    Q_OBJECT
public:
    BarraDeMargen(const QString& rotulo, double valor, double minimo, double tope,
                  std::optional<bool> valida = std::nullopt, QWidget* padre = nullptr);

    void setValor(double valor);
    void setMinimo(double minimo);
    void setTope(double tope);
    void setValida(std::optional<bool> valida);
    void setRotulo(const QString& rotulo);

    // Amber: below the minimum, or judged invalid from outside.
    bool enAviso() const;
    // The fill width and the minimum mark's centre on a bar `ancho` wide; nothing for a
    // ceiling that is not a positive finite number.
    struct Trazo {
        double relleno = 0;
        double marca = 0;
    };
    static std::optional<Trazo> trazo(double ancho, double valor, double minimo, double tope);
    QString textoDelValor() const;

    QSize sizeHint() const override { return {240, 21}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString rotulo_;
    double valor_;
    double minimo_;
    double tope_;
    std::optional<bool> valida_;
};

class BarraDeAvance : public Componente {
    Q_OBJECT
public:
    explicit BarraDeAvance(double avance = 0, QWidget* padre = nullptr);

    // The fraction done; outside 0 … 1 it is drawn at the nearest end. Changes slide, but
    // for steps of less than 3 px.
    void setAvance(double avance);
    double avance() const { return avance_; }
    // The fill's width on a track `ancho` wide: at least a 4-pt stub.
    static double relleno(double ancho, double avance);
    // The surface it lies on, painted under the track so that its repaints stay its own
    // (none: whatever is under it shows through).
    void setFondo(const ColorDinamico* fondo);

    QSize sizeHint() const override { return {120, 4}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    double avance_;
    double mostrado_;
    const ColorDinamico* fondo_ = nullptr;
    QVariantAnimation* animacion_;
};

// Makes `vista` pulse while it is shown: from 35 % opacity and 80 % size up to its full
// look over 0.7 s and back, forever. Widgets get the opacity; painted indicators call
// `aplicar` to get the size too, and with `pintado` the opacity as well, so that they can
// paint their own background and repaint alone.
class Latido : public QObject {
    Q_OBJECT
public:
    explicit Latido(QWidget* vista, bool pintado = false);

    // 0 faded and shrunk … 1 full.
    double fase() const { return fase_; }
    double opacidad() const { return 0.35 + 0.65 * fase_; }
    double escala() const { return 0.8 + 0.2 * fase_; }
    // Sets the painter's opacity and scale about the centre of `zona`.
    void aplicar(QPainter& pintor, const QRectF& zona) const;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void empezar();
    QWidget* vista_;
    double fase_ = 0;
    QTimer* cuadro_;
    QElapsedTimer reloj_;
    QGraphicsOpacityEffect* efecto_ = nullptr;
};
