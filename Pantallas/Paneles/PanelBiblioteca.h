#pragma once
// The library panel: a searchable two-column grid of the catalogue's treatment pieces or
// openings; a click takes one into the hand. "Materiales" opens the full catalogue dialog.
// Its own state is only the chosen list and the search text.

#include "Dominio/Catalogo/Material.h"
#include "Pantallas/Paneles/MarcoDePanel.h"

class QLineEdit;
class Teclas;

class PanelBiblioteca : public MarcoDePanel {
    Q_OBJECT
public:
    enum class Pestana { piezas, aberturas, materiales };
    static QString valor(Pestana pestana);

    explicit PanelBiblioteca(EstudioFacade& modelo, QWidget* padre = nullptr);

    Pestana pestana() const { return pestana_; }
    QString busqueda() const { return busqueda_; }
    QLineEdit* campo() const { return campo_; }
    Teclas* teclas() const { return teclas_; }
    PieDePanel* pie() const { return pie_; }

    // The materials listed for a list and a search, in catalogue order.
    static std::vector<Material> elementos(Pestana pestana, const QString& busqueda);
    // "NRC 0.15" and the price after it, as the card's second line.
    static QString detalle(const Material& material);
    bool enLaMano(const Material& material) const;
    // The card of a material, in the list's coordinates.
    std::optional<QRectF> rectDe(const QString& clave) const;
    // Short panels drop the cards' swatches and the footer's hint, so the list keeps
    // whole rows in view.
    bool compacta() const { return compacta_; }
    // The header over one row of short cards.
    double altoMinimo() const override;

protected:
    std::vector<RenglonDeLista> armar() override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void elegirPestana(Pestana pestana);
    void ponerCompacta();
    // The lines the names of a grid row's cards (one or two materials) take, at most two.
    int lineasDeNombre(const std::vector<Material>& par, bool compacta) const;

    Pestana pestana_ = Pestana::piezas;
    QString busqueda_;
    QLineEdit* campo_;
    Teclas* teclas_;
    PieDePanel* pie_;
    QWidget* cabeza_;
    bool compacta_ = false;
};
