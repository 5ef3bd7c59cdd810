#pragma once
// What the side panels share: a scrolling column of painted rows (no scroll bar drawn),
// an optional header above it and the footer line under it. A panel subclass says which
// model signals rebuild it and builds its rows in `armar()`; the rebuild waits for the
// next turn of the event loop, so a click that changes the model never replaces the rows
// under its own feet, and several signals of one change rebuild once.

#include "Pantallas/Paneles/Renglones.h"

#include <QWidget>

class EstudioFacade;
class QBoxLayout;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

// The footer: a hairline along its top edge, an optional icon and small text that wraps
// (the footer grows) when the panel is too narrow for one line.
class PieDePanel : public QWidget {
    Q_OBJECT
public:
    PieDePanel(const QString& icono, const QString& texto, QWidget* padre = nullptr);
    void setTexto(const QString& texto);
    QString texto() const { return texto_; }
    QSize sizeHint() const override { return {240, heightForWidth(240)}; }
    QSize minimumSizeHint() const override { return sizeHint(); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int ancho) const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QRectF zonaDelTexto(double ancho) const;

    QString icono_;
    QString texto_;
};

class MarcoDePanel : public QWidget {
    Q_OBJECT
public:
    explicit MarcoDePanel(EstudioFacade& modelo, QWidget* padre = nullptr);

    ListaDeRenglones* lista() const { return lista_; }
    QScrollArea* desplazable() const { return desplazable_; }
    // Rebuilds the rows now (tests call it after changing the model).
    void reconstruir();
    // The height under which the panel cannot show one whole row of what it lists; a
    // column gives it at least that much where it can. None by default.
    virtual double altoMinimo() const { return 0; }

protected:
    // The rows as the model stands now.
    virtual std::vector<RenglonDeLista> armar() = 0;
    // Rebuild on the next turn whenever `senal` fires.
    template <class Senal>
    void seguir(Senal senal) { connect(&modelo, senal, this, &MarcoDePanel::programar); }
    void ponerEncabezado(QWidget* encabezado);
    void ponerPie(QWidget* pie);
    // A widget laid over the top of the list (the library's grid, an empty state).
    QVBoxLayout* contenido() const { return contenido_; }
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

    EstudioFacade& modelo;

private slots:
    void programar();

private:
    QVBoxLayout* columna_;
    QVBoxLayout* contenido_;
    QScrollArea* desplazable_;
    ListaDeRenglones* lista_;
    bool programado_ = false;
};

namespace Paneles {
// A scroll area laid over its parent's fill: no frame, no stop of the Tab order (its
// controls are, and it scrolls to them), its widget as wide as it is, nothing sideways.
// The slim bar (`BarraFina`) comes in as it shows, unless it scrolls with no bar at all.
enum class Barra { fina, ninguna };
QScrollArea* areaDesplazable(QWidget* padre, Barra barra);
// A scrolling column without a drawn scroll bar holding a list of rows, then a stretch.
struct Desplazable {
    QScrollArea* area;
    QVBoxLayout* columna;  // the list, then the stretch
    ListaDeRenglones* lista;
};
Desplazable desplazable(QWidget* padre, int abajo = 0);
// A search field laid into `fila`: the magnifier, a plain line edit with its placeholder
// and the clear button that empties it.
struct Busqueda {
    double icono;          // side of the magnifier
    const ColorDinamico& colorDelIcono;
    double puntos;         // the text's size
    QString marcador;      // Spanish source text
    double puntosDelMarcador;
    double ladoDeBorrar;
};
QLineEdit* campoDeBusqueda(QWidget* caja, QBoxLayout* fila, const Busqueda& como);
// A soft shadow under a card: stacked rounded rectangles fading outwards.
void pintarSombra(QPainter& p, const QRectF& tarjeta, double radio, double abajo, double desenfoque, double opacidad);
// A group or section caption: small caps in `Fichas.texto3` at `tamano`, letter spacing
// `espacio` times the size, drawn at the bottom of `rect` above `abajo` points.
void pintarVersalitas(QPainter& p, const QRectF& rect, const QString& texto, double tamano, double espacio,
                      const QColor& color);
// A caption row: `alto` = above + line + below.
RenglonDeLista titulo(const QString& texto, double tamano, double espacio, double margen, double arriba, double abajo,
               const ColorDinamico& color);
} // namespace Paneles
