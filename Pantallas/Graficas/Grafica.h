#pragma once
// The widgets of the chart kit: the canvas with its hover read-out, the chart header,
// the legend row of keys, and `Grafica`, the column
// every analysis graph is (header, canvas, optional legend). Everything is painted from
// functions the graph supplies, read again on every paint.

#include "Dominio/Comun/Idioma.h"
#include "Pantallas/Graficas/LecturaDeGrafica.h"

#include <QAbstractButton>
#include <QColor>
#include <QImage>
#include <QRegion>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class CapaEnCache;
class QLabel;
class QHBoxLayout;
class QVBoxLayout;

// "**x**" as bold, the rest escaped, for rich-text labels.
QString markdownEnHtml(const QString& texto);
// The opaque base colour of the current accent.
QColor colorDeAcento();
QColor conOpacidad(QColor color, double opacidad);
// A printf format translated as a whole and then filled with numbers.
template <class... A>
QString traducidoCon(const char* formato, A... valores)
{
    return Idioma::hecho(QString::asprintf(Idioma::traducir(QString::fromUtf8(formato)).toUtf8().constData(), valores...));
}

class LienzoDeGrafica : public QWidget {
    Q_OBJECT
public:
    using Pintar = std::function<void(QPainter&, QSizeF)>;
    LienzoDeGrafica(Pintar pintar, Leer leer, QWidget* padre = nullptr);
    // The hovered point, none while the pointer is outside.
    const std::optional<QPointF>& punto() const { return punto_; }
    // What the read-out shows now, if anything.
    std::optional<LecturaDeGrafica> lecturaActual() const;
    // The chart alone, as its paint draws it, at any size (benchmarks, pictures).
    void pintarEn(QPainter& p, QSizeF tamano) const;
    // Makes the chart a Tab stop that a screen reader reads as a chart named `nombre`
    // (translated: the title a person reads over it), its value the read-out shown. Left
    // and Right move the read-out from one reading to the next as the pointer does, Home
    // and End to the ends.
    void leerConTeclas(const QString& nombre);
    // How many times the chart's still content (all but the read-out and the focus ring)
    // has been drawn: a paint that only the read-out or the ring asked for copies it.
    int dibujosQuietos() const { return dibujosQuietos_; }
    // From now on the still content is drawn again only after `rehacer()` (or a change of
    // size or theme): any other paint, a show among them, copies it.
    void guardarHastaRehacer() { hastaRehacer_ = true; }
    // The data the chart draws changed: the next paint draws it.
    void rehacer();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent*) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    std::optional<QPointF> puntoLeido() const;
    // The point of the next reading from the one shown, forwards or back; from an end
    // when none shows (`desdeElBorde`).
    std::optional<QPointF> vecino(bool adelante, bool desdeElBorde) const;
    void leerEn(std::optional<QPointF> punto);
    // The read-out at `punto` (none: gone), repainting only where it was and where it goes.
    void moverLectura(std::optional<QPointF> punto);
    QRegion areaDeLectura() const;
    QRegion areaDelAnillo() const;
    // A repaint that leaves the still content as it is.
    void repintarEncima(const QRegion& region);
    Pintar pintar_;
    Leer leer_;
    std::optional<QPointF> punto_;
    bool anillo_ = false;  // the focus came from the keyboard
    // The still content as last drawn. A paint whose region lies wholly in what the
    // read-out and the ring asked for since the last paint copies it; any other paint
    // (the chart's own update after its data, size, theme or language changed) draws it.
    QImage quieto_;
    QRgb tinta_ = 0, acento_ = 0;  // the theme it was drawn in
    QRegion pedidoEncima_;
    QRegion lecturaPintada_;  // where the read-out was last painted
    int dibujosQuietos_ = 0;
    bool hastaRehacer_ = false;
    bool rehecho_ = true;  // the still content answers the data as they are
};

class CabeceraDeGrafica : public QWidget {
    Q_OBJECT
public:
    CabeceraDeGrafica(const QString& titulo, QWidget* padre = nullptr);
    // Markdown text, translated first.
    void ponerTexto(const QString& texto);
    QString texto() const;
    // The title as shown, translated.
    QString titulo() const;
    QHBoxLayout* controles() const { return controles_; }
    void tematizar();
    // Controls beside the title where both fit that width, else under it.
    void orientarPara(int ancho);
    // The explanation's size in points: a short graph steps it down.
    void ponerLetraDelTexto(double puntos);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QLabel* titulo_;
    QLabel* texto_;
    QHBoxLayout* controles_;
};

// One item of a legend row: a key (swatch and text), or a plain text without swatch.
struct Clave {
    Clave(QColor color, QString texto, bool punteada = false, bool bloque = false, bool sinMuestra = false)
        : color(std::move(color)), texto(std::move(texto)), punteada(punteada), bloque(bloque), sinMuestra(sinMuestra)
    {
    }
    QColor color;
    QString texto;
    bool punteada = false;
    bool bloque = false;
    bool sinMuestra = false;            // a plain caption in texto3
    std::function<void()> alClic;       // keys that choose something
    QString ayuda;
};

// The keys that choose something are reached with Tab (one stop each) and pressed with
// Space or Return, as a click presses them; the focused one wears the focus ring and
// gives the row its accessible name. To a screen reader the row is a legend whose keys
// are its children.
class FilaDeClaves : public QWidget {
    Q_OBJECT
public:
    explicit FilaDeClaves(std::function<std::vector<Clave>()> claves, QWidget* padre = nullptr);
    std::vector<Clave> claves() const { return claves_(); }
    // Where key i was last painted, for tests that click it.
    QRect rectDe(int i) const;
    // The key that holds the keyboard focus while the row has it; −1: none.
    int claveConFoco() const { return hasFocus() ? foco_ : -1; }
    QSize sizeHint() const override;
    // Keys that do not fit the width go on further lines.
    bool hasHeightForWidth() const override;
    int heightForWidth(int ancho) const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    bool event(QEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    bool focusNextPrevChild(bool siguiente) override;

private:
    std::vector<QRectF> disponer(const std::vector<Clave>& claves) const;
    static std::vector<QRectF> disponer(const std::vector<Clave>& claves, double ancho, double altoTotal);
    // The next key after `desde` that can be pressed, in that direction; −1: none.
    static int pulsableDesde(const std::vector<Clave>& claves, int desde, bool adelante);
    void enfocar(int i);
    std::function<std::vector<Clave>()> claves_;
    int encima_ = -1;
    int foco_ = -1;
    bool focoDelTeclado_ = false;
};

class Teclas;

// Binds segmented keys to functions read again on every call of the returned refresher:
// the names of the keys, in order, and the index of the lit one (−1: none). A click or an
// arrow key calls `elegir` with the key's index; the keys then show what `elegida` answers.
std::function<void()> atarTeclas(Teclas& teclas, std::function<QStringList()> nombres, std::function<int()> elegida,
                                 std::function<void(int)> elegir);

// A graph: header, canvas and legend row, redrawn together.
class Grafica : public QWidget {
    Q_OBJECT
public:
    explicit Grafica(const QString& titulo, QWidget* padre = nullptr);
    CabeceraDeGrafica* cabecera() const { return cabecera_; }
    LienzoDeGrafica* lienzo() const { return lienzo_; }
    FilaDeClaves* leyenda() const { return leyenda_; }
    // Header text, legend and canvas again from the graph's functions; a graph kept hidden
    // behind another tab does it when it shows again.
    void refrescar();
    // The graph's own choices (a range, a resolution) back to what they were when it was
    // built: the canvas shows a kept graph as if new.
    void empezarDeNuevo();

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    // A layer of the graph's chart that goes while the graph is hidden: shown again, the
    // graph copies its chart as last drawn, and only a change draws the layer anew.
    void soltarAlOcultar(CapaEnCache& capa) { capas_.push_back(&capa); }
    // A choice of the graph's own, which empezarDeNuevo() puts back to its present value.
    template <class T>
    void propio(T& valor)
    {
        inicios_.push_back([&valor, inicial = valor] {
            const bool cambia = !(valor == inicial);
            valor = inicial;
            return cambia;
        });
    }
    // A choice kept elsewhere (in the study model): `volver` puts it back and says whether
    // it changed.
    void alEmpezarDeNuevo(std::function<bool()> volver) { inicios_.push_back(std::move(volver)); }
    void ponerLienzo(LienzoDeGrafica::Pintar pintar, Leer leer);
    void ponerLeyenda(std::function<std::vector<Clave>()> claves);
    // Segmented keys in the header over the graph's functions, refreshed with the graph;
    // `nombre` (a source text) says to a screen reader what they choose.
    Teclas* agregarTeclas(const QString& nombre, std::function<QStringList()> nombres, std::function<int()> elegida,
                          std::function<void(int)> elegir);
    // Two keys over a flag of the graph's own; the first key shows `primero`.
    Teclas* agregarTeclasDe(const QString& nombre, bool& valor, const QString& uno, const QString& dos,
                            bool primero = false);
    void agregarControl(QWidget* control);
    // The header's Markdown text, read on every refresh.
    std::function<QString()> textoDeCabecera;

private:
    QVBoxLayout* columna_;
    CabeceraDeGrafica* cabecera_;
    LienzoDeGrafica* lienzo_ = nullptr;
    FilaDeClaves* leyenda_ = nullptr;
    std::vector<std::function<void()>> refrescarTeclas_;
    bool pendiente_ = false;
    std::vector<std::function<bool()>> inicios_;
    std::vector<CapaEnCache*> capas_;
};
