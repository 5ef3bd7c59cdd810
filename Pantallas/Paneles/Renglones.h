#pragma once
// The painted column the side panels and the search palette are made of: a list of rows,
// each with its own height, painter, click and optional row menu. The list keeps only the
// hovered row; the panels rebuild the rows from the study model whenever it changes.
// A row is found by its key (tests, hover and the scrolling of the palette).

#include "SistemaDeDiseno/Fichas.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class BotonDePuntos;
class FundidoDeResaltado;
class QMenu;

struct RenglonDeLista {
    QString clave;  // identity within the list; empty for rows nobody needs to find
    double alto = 25;
    // Paints the row in `rect`; `encima` while the pointer is over it.
    std::function<void(QPainter&, const QRectF& rect, bool encima)> pintar;
    std::function<void()> clic;  // none: the row takes no click
    // In place of `clic` for rows with parts of their own: the point, in the list's coordinates.
    std::function<void(QPointF)> clicEn;
    // The row's menu: a right click anywhere on the row, or the dots at its trailing end,
    // which show while the pointer is over the row (always with `menuSiempre`).
    std::function<void(QMenu&)> menu;
    bool menuSiempre = false;
    // A borderless button: the list lays the shared hover tint over the whole row with this
    // corner radius, fading and pressing as `Pulsable::setResaltado` does.
    std::optional<double> resaltado;
    // Or parts of the row that each take the hover tint of `Resaltable` (cards of a grid):
    // their rectangles for the row's `rect`, and their corner radius.
    std::function<std::vector<QRectF>(const QRectF& rect)> partes;
    double radioDePartes = 6;
    // Shown as the row's tooltip: the whole of a text the row had to shorten.
    QString ayuda;
    // What a screen reader calls the row (empty: its tooltip), or each of its parts.
    QString nombre;
    std::vector<QString> nombresDePartes;
    // A fold's header says whether it is open, a row with a check box whether it is on;
    // a row drawn as the chosen one says so.
    std::optional<bool> abierto;
    std::optional<bool> marcado;
    bool elegido = false;
    // The part of the row a key presses (a button within it); the whole row when absent.
    std::function<QRectF(const QRectF& rect)> boton;
};

namespace Renglones {
// The trailing square where a row's dots button sits.
QRectF cajaDelMenu(const QRectF& renglon);
// A figure in the panels' small type at the trailing edge of `rect`.
void pintarCifra(QPainter& p, const QRectF& rect, const QString& texto, const QColor& color, double puntos = 10);
} // namespace Renglones

class ListaDeRenglones : public QWidget {
    Q_OBJECT
public:
    explicit ListaDeRenglones(QWidget* padre = nullptr);

    void setRenglones(std::vector<RenglonDeLista> renglones);
    const std::vector<RenglonDeLista>& renglones() const { return renglones_; }
    QStringList claves() const;
    std::optional<QRectF> rectDe(const QString& clave) const;
    // The hovered row's key; empty when none.
    QString claveEncima() const;
    // The pointer's place while it is over the list.
    std::optional<QPointF> puntoEncima() const { return punto_; }
    // Whether the dots of that row show now (hovered or always).
    bool muestraMenu(const QString& clave) const;
    // Fills `menu` with the items of that row (tests and the dots button).
    bool armarMenu(const QString& clave, QMenu& menu) const;
    // The dots button of that row; none for a row without a menu.
    QWidget* botonDeMenu(const QString& clave) const;

    QSize sizeHint() const override;

    // The keyboard's place in the list: the rows (and cards of a row) that act, in order.
    struct Parada {
        int renglon = -1;
        int parte = -1;  // −1: the whole row
        bool operator==(const Parada&) const = default;
    };
    std::vector<Parada> paradas() const;
    std::optional<Parada> actual() const { return actual_; }
    QRectF rectDe(const Parada& parada) const;
    QString nombreDe(const Parada& parada) const;
    // What Space or Return does on a stop: the click at its centre.
    void pulsar(const Parada& parada);

Q_SIGNALS:
    // The pointer entered a row (its key).
    void entro(const QString& clave);

protected:
    bool event(QEvent* evento) override;
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void contextMenuEvent(QContextMenuEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void focusInEvent(QFocusEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;

private:
    void ponerActual(std::optional<Parada> parada);
    int indiceEn(QPointF punto) const;
    QRectF rectDe(int indice) const;
    void ponerEncima(int indice);
    // The name of the tinted zone under `punto`: a row, or a part of one; empty for none.
    QString zonaDeResalte(int indice, QPointF punto) const;
    QString zonaDe(int indice) const;
    QString zonaDeParte(int indice, size_t parte) const;
    void abrirMenu(int indice, QPoint global);
    // One shared dots button per row with a menu, discreet while the row is not hovered.
    void ponerPuntos();
    void colocarPuntos();

    std::vector<RenglonDeLista> renglones_;
    int encima_ = -1;
    int presionado_ = -1;
    std::optional<QPointF> punto_;
    std::vector<BotonDePuntos*> puntos_;
    std::vector<int> filasDePuntos_;
    FundidoDeResaltado* resalte_;
    std::optional<Parada> actual_;
    bool anillo_ = false;  // the focus came from the keyboard: the current stop shows the ring
};
