#pragma once
// The pieces the take screens share: the labelled level meter (the live microphone, or
// where the sweep will leave), the drawing of the measurement microphone on its stand,
// and the compact per-band margin chart of the previous take.

#include "Nucleo/Analisis/Decaimiento.h"
#include "Pantallas/Medicion/Tomas.h"

#include <QRect>
#include <QTextDocument>

#include <memory>

class EstudioFacade;
class MedidorDeNivel;

namespace LecturaDeNivel {
// A level shows as a number only above −89 dBFS; below, the microphone says it listens
// and any other meter shows a dash.
QString texto(double nivel, bool microfono);
// Both ends of the band count as inside.
bool enFranja(double nivel, std::pair<double, double> franja);
} // namespace LecturaDeNivel

// A Markdown note ("**bold**") wrapped to a width: its height, and painting it.
double altoDeNota(const QString& traducida, double ancho, double puntos);
void pintarNota(QPainter& p, const QString& traducida, const QRectF& marco, double puntos, const QColor& color);

// The same note laid out once and kept: its height and its painting read that layout
// until its text, width or size changes. The colour is the painter's, not the layout's.
class NotaCompuesta {
public:
    NotaCompuesta();
    ~NotaCompuesta();
    double alto(const QString& traducida, double ancho, double puntos);
    void pintar(QPainter& p, const QString& traducida, const QRectF& marco, double puntos, const QColor& color);
    // How many times it has been laid out.
    int composiciones() const { return composiciones_; }

private:
    QTextDocument& componer(const QString& traducida, double ancho, double puntos);
    std::unique_ptr<QTextDocument> documento_;
    QString texto_;
    double ancho_ = -1, puntos_ = 0;
    int composiciones_ = 0;
};

class MedidorConRotulo : public SuperficieOscura {
    Q_OBJECT
public:
    // With `modelo` the meter is the live microphone input: it shows whether the input
    // listens and offers to open it.
    MedidorConRotulo(QString rotulo, std::pair<double, double> franja, QString nota, EstudioFacade* modelo,
                     QWidget* padre = nullptr);
    void ponerNiveles(double nivel, double pico);
    void ponerNota(QString nota);
    // The microphone is not listening.
    bool apagado() const;
    // The read-out, or the link's label while off.
    QString lectura() const;
    bool lecturaVerde() const;
    // Where the link is, empty when there is none.
    QRectF enlace() const;
    // The height the meter needs at a width.
    int alto(int ancho) const;
    MedidorDeNivel* barra() const { return barra_; }
    // How many times its notes have been laid out: a level that moves lays out none.
    int notasCompuestas() const { return nota_.composiciones() + fallo_.composiciones(); }

protected:
    void pintar(QPainter& p) override;
    void mousePressEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void leer();

    QString rotulo_, textoDeNota_;
    mutable NotaCompuesta nota_, fallo_;
    std::pair<double, double> franja_;
    EstudioFacade* modelo_;
    double nivel_ = -90, pico_ = -90;
    // How far the label reached when last drawn: a read-out that moves repaints beyond it.
    int anchoDelRotulo_ = 0;
    MedidorDeNivel* barra_;
};

// The measurement microphone on its stand, drawn into a 60 × 180 box.
void pintarMicrofono(QPainter& p, QSizeF tamano);

// The per-band margins of the previous take against the required one, as short bars.
struct MargenPorBanda {
    std::vector<Decaimiento::Banda> bandas;
    double pide = 35, tope = 60, alto = 48;

    // Line of the required margin, down from the top of the bars' area.
    double y0() const { return alto * (1 - pide / tope); }
    std::vector<int> cortas() const;
    int pasan() const { return int(bandas.size() - cortas().size()); }
    // "n de N bandas con margen", and how many are valid when not all: a take can clear
    // the noise in every band and still have none valid (a dry loop has no decay).
    QString cuenta() const;
    // "60+" at or above the top.
    QString lectura(size_t banda) const;
    // The note under the bars, Markdown; empty when none.
    QString nota() const;
    bool notaEnAmbar() const;
    double altoTotal(double ancho) const;
    void pintar(QPainter& p, const QRectF& marco) const;
};
