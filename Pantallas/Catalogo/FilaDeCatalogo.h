#pragma once
// One line of the settings catalogue: a material with its name, detail, absorption curve,
// NRC, price with its date, and supplier. The price and the supplier are changed in place;
// "Editar" or a double click opens the material editor. Every change is one call of the
// settings model; the line keeps nothing of its own.

#include "Dominio/Catalogo/Material.h"
#include "SistemaDeDiseno/Componentes/Componente.h"

#include "Pantallas/Catalogo/Piezas.h"

class AjustesFacade;
class Boton;
class CampoNumerico;
class Chispa;
class Desplegable;
class Texto;

class FilaDeCatalogo : public Componente {
    Q_OBJECT
public:
    static constexpr double alto = 52;
    // The columns, shared with the dialog's heading.
    // The edit column is as wide as its button's title in the interface language.
    static std::vector<PiezasDeCatalogo::Columna> columnas();

    FilaDeCatalogo(AjustesFacade& facade, Material m, QWidget* padre = nullptr);

    const Material& material() const { return m_; }
    // The detail and, for a treatment, its family in lower case, joined by " · ".
    static QString lineaDeDetalle(const Material& m);
    // Whether the price date is older than the settings allow.
    bool precioViejo() const;

    CampoNumerico* precio() const { return precio_; }
    Texto* fecha() const { return fecha_; }
    Desplegable* proveedor() const { return proveedor_; }
    Boton* editar() const { return editar_; }
    QWidget* estampa() const { return estampa_; }

    QSize sizeHint() const override { return {700, int(alto)}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent* evento) override;

private:
    void abrirEditor();

    AjustesFacade& facade;
    Material m_;
    CampoNumerico* precio_;
    Texto* fecha_;
    Desplegable* proveedor_;
    Boton* editar_;
    QWidget* estampa_ = nullptr;
};
