#pragma once
// The search palette: a card over the study window where the query typed is handed to
// the study model and its results are listed under their group headers. Keys, clicks and
// the pointer become model calls; the palette keeps only its widgets.

#include <QImage>
#include <QWidget>

class BarraDeTitulo;
class EstudioFacade;
class ListaDeRenglones;
class QLineEdit;
class QScrollArea;
class BotonDeAmbito;

class PaletaDeBusqueda : public QWidget {
    Q_OBJECT
public:
    explicit PaletaDeBusqueda(EstudioFacade& modelo, QWidget* padre = nullptr);

    QWidget* tarjeta() const { return tarjeta_; }
    QLineEdit* campo() const { return campo_; }
    ListaDeRenglones* lista() const { return lista_; }
    QScrollArea* desplazable() const { return desplazable_; }
    QWidget* ambito() const;
    BarraDeTitulo* barra() const { return barra_; }
    // The key of a result row in the list: its position in the whole result list.
    static QString clave(int posicion) { return QString::number(posicion); }

    // It takes the whole area the window offers; the card sits at its top centre.
    QSize sizeHint() const override { return {100000, 100000}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void reconstruir();
    void mostrarElegido();
    void colocar();
    static QRect areaDeSombra(const QRect& tarjeta);

    EstudioFacade& modelo;
    QWidget* tarjeta_;
    BarraDeTitulo* barra_;
    QLineEdit* campo_;
    BotonDeAmbito* ambito_;
    QScrollArea* desplazable_;
    ListaDeRenglones* lista_;
    // The card's shadow as last drawn, and the ink it was drawn in.
    QImage sombra_;
    QRgb tintaDeSombra_ = 0;
};
