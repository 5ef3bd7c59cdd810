#pragma once
// What the frame's painted bars share beside the components' drawing helpers (`Dibujo`):
// icons in a box, hairlines, captions and badges, and a board that knows its clickable zones, hover and tooltips.

#include "SistemaDeDiseno/Componentes/Accesible.h"
#include "SistemaDeDiseno/Componentes/Componente.h"
#include "SistemaDeDiseno/Fichas.h"
#include "SistemaDeDiseno/Icono.h"

#include <QAccessible>
#include <QFont>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace Pintura {

// An icon of the set in a square of side `lado` centred on `centro`; an unknown name
// draws a red dashed square.
void icono(QPainter& p, const QString& nombre, QPointF centro, double lado, const QColor& color, double giro = 0);
void icono(QPainter& p, Icono icono, QPointF centro, double lado, const QColor& color, double giro = 0);
// A 1-px hairline along an edge of `r`.
void filete(QPainter& p, const QRectF& r, Qt::Edge borde, const QColor& color);
// Text elided to `ancho` in the given mode.
QString recortar(const QFont& f, const QString& texto, double ancho, Qt::TextElideMode modo = Qt::ElideRight);
double ancho(const QFont& f, const QString& texto);
// Widths that fit `total` together: unchanged when they already fit, else the widest ones
// are brought down to one common width and the narrow ones keep theirs.
std::vector<double> repartirAnchos(std::vector<double> anchos, double total);
// Small-caps caption: translated, upper-cased, letter-spaced.
void versalitas(QPainter& p, const QRectF& r, const QString& texto, double tamano, const QColor& color, double espacio,
                Qt::Alignment alineado = Qt::AlignVCenter | Qt::AlignLeft);
// A tinted badge of a short text; answers its width.
double estampa(QPainter& p, QPointF izquierdaCentro, const QString& texto, const QColor& tono);
double anchoDeEstampa(const QString& texto);

} // namespace Pintura

class Tablero;

// The keyboard's side of a board's zone: a focusable component laid over the zone. The
// pointer passes through it to the board; Tab reaches it, it shows the focus ring, Space
// or Return does what a click on the zone does, and it carries the zone's accessible name.
class TeclaDeZona : public Pulsable {
    Q_OBJECT
public:
    TeclaDeZona(Tablero* tablero, int id);
    int id() const { return id_; }
    // Whether it shows the focus ring: focused, and the focus came from the keyboard.
    bool conAnillo() const { return hasFocus() && anillo_; }

protected:
    void pintar(QPainter&) override {}
    double radioDeFoco() const override { return radio_; }
    void focusInEvent(QFocusEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;
    // The context-menu key does what a right click does.
    void keyPressEvent(QKeyEvent* evento) override;

private:
    friend class Tablero;
    int id_;
    double radio_ = 6;
    bool anillo_ = false;
};

// A painted bar whose clickable parts are zones, rebuilt by `colocar()` from the model.
// It keeps only the view's own state: the zone under the pointer and the one pressed.
// Each zone that acts has a `TeclaDeZona` over it, placed again whenever the zones are.
class Tablero : public QWidget {
    Q_OBJECT
public:
    explicit Tablero(QWidget* padre = nullptr);

    // The rectangle of a zone (tests press there); empty when the zone is absent.
    QRectF zona(int id);
    int encima() const { return encima_; }
    // The key stop over a zone; null when the zone is absent or is no stop.
    TeclaDeZona* teclaDe(int id);

protected:
    struct Zona {
        int id = 0;
        QRectF rect;
        QString ayuda;
        bool mano = true;
        // What a screen reader calls the zone (empty: its help text).
        QString nombre = {};
        // Whether the zone acts (a key stop) or only explains itself in a tooltip.
        bool tecla = true;
        bool activa = true;
        double radio = 6;
        // A widget of the board's own that stands for the zone (a real button): it takes
        // the zone's place in the Tab chain and no key stop is made for it.
        QWidget* control = nullptr;
        // A tab of a strip or an option of a set (a tool): its key stop tells a screen
        // reader so, and whether it is the chosen one.
        Accesible::Eleccion eleccion = Accesible::Eleccion::ninguna;
        bool elegida = false;
        // Where its key stop lies when that is not the zone: a row scrolled out of a list's
        // shown part keeps its stop there, and scrolls in when the stop takes the focus.
        QRectF lugarDeLaParada = {};
    };
    // Fills `zonas_`; runs before every paint and pointer event.
    virtual void colocar() = 0;
    // `evento` is null when the click comes from the keyboard.
    virtual void clic(int id, QMouseEvent* evento) = 0;
    virtual void clicDerecho(int, QMouseEvent*) {}  // null event: from the keyboard
    virtual void dobleClic(int id, QMouseEvent* evento) { clic(id, evento); }
    // Pressed long enough on a zone without moving away.
    virtual void presionLarga(int) {}
    // Space or Return on a zone's key stop: its click unless said otherwise.
    virtual void teclaPulsada(int id) { clic(id, nullptr); }
    // Any other key on a zone's key stop, before the stop's own handling; true when taken.
    virtual bool teclaEnZona(int, QKeyEvent*) { return false; }
    // A zone's key stop took the focus (a list scrolls the zone into sight).
    virtual void zonaEnfocada(int) {}
    // Whether a zone's key stop shows the ring (painting may want to know).
    bool conFoco(int id) const;
    // How much of a zone's hover look shows (0 … 1): it fades in and out over 0.12 s.
    double resalte(int id) const;
    // The shared hover tint of borderless controls (`Dibujo::pintarResaltado`) over a zone,
    // fading with it and deeper while the zone is pressed.
    void pintarResalte(QPainter& p, int id, const QRectF& rect, double radio) const;
    // The zones that light up as one under the pointer (a project tab with its dot and
    // its close button); by default each zone alone.
    virtual int grupoDeResalte(int id) const { return id; }
    // Redraws on each of the model's signals.
    template <class Modelo, class... Senales>
    void seguir(Modelo* modelo, Senales... senales)
    {
        (connect(modelo, senales, this, &Tablero::refrescar), ...);
    }
    void refrescar();
    // A zone as last placed, without placing again (for painting right after `colocar`).
    QRectF ya(int id) const
    {
        for (const Zona& z : zonas_)
            if (z.id == id)
                return z.rect;
        return {};
    }
    // Whether a zone lies under the point: the rest of a title bar moves the window.
    bool hayZonaEn(QPointF punto) { return en(punto) != nullptr; }
    // What a screen reader calls the board as a whole (a tab list, a tool bar) and its
    // name before translation; a board without one is read as a plain area.
    void ponerGrupo(QAccessible::Role rol, const QString& nombre);

    std::vector<Zona> zonas_;
    // Left and Right (Home, End) move the focus between the board's key stops, as in a
    // tab list or a tool bar; Space or Return still acts.
    bool flechas_ = false;
    int encima_ = -1;
    int apretada_ = -1;

    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    bool event(QEvent* e) override;
    void timerEvent(QTimerEvent* e) override;

private:
    friend class TeclaDeZona;
    friend QAccessibleInterface* accesoDeTablero(const QString&, QObject* objeto);
    const Zona* en(QPointF punto);
    // Moves the focus from `desde` to the stop an arrow key (Home, End) points at.
    void moverFoco(TeclaDeZona* desde, int tecla);
    // Places a key stop over each zone that acts, in the zones' order in the Tab chain.
    void colocarTeclas();
    void ponerTeclas();
    std::vector<TeclaDeZona*> teclas_;
    FundidoDeResaltado* fundido_;
    std::vector<QPointer<QWidget>> cadena_;  // the Tab chain last set, to set it again only on a change
    int reloj_ = 0;
    std::optional<QAccessible::Role> rolDeGrupo_;
    QString nombreDeGrupo_;
    bool largaHecha_ = false;
    QPointF desde_;
};
