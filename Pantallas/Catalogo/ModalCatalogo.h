#pragma once
// The face material picker of the study window: the finishes of the catalogue with their
// mounting, NRC and absorption curve, searchable by name. Choosing a row only changes the
// dialog's choice; "Asignar a la cara" (or a double click) is one call of the study model.

#include "Dominio/Catalogo/Material.h"
#include "Dominio/Proyecto/Recinto.h"
#include "Pantallas/Catalogo/Tarjeta.h"

#include <vector>

class CajaDeBusqueda;
class Chispa;
class EstudioFacade;
class QVBoxLayout;
class QScrollArea;

// One finish of the picker. A click chooses it, a double click assigns it.
class FilaDeMaterial : public Componente {
    Q_OBJECT
public:
    static constexpr double alto = 54;

    FilaDeMaterial(Material m, bool elegido, QWidget* padre = nullptr);

    const Material& material() const { return m_; }
    bool elegido() const { return elegido_; }
    void setElegido(bool elegido);
    Chispa* chispa() const { return chispa_; }

    QSize sizeHint() const override { return {400, int(alto)}; }

Q_SIGNALS:
    void elegida();
    void dobleClic();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseDoubleClickEvent(QMouseEvent* evento) override;
    void alCambiarEncima() override { update(); }

private:
    Material m_;
    bool elegido_;
    Chispa* chispa_;
};

class ModalCatalogo : public TarjetaDeCatalogo {
    Q_OBJECT
public:
    ModalCatalogo(EstudioFacade& modelo, const Cara& cara, QWidget* padre = nullptr);

    // The finishes of the catalogue whose name holds `busqueda` (case ignored, accents
    // counted, also with every space removed from both), in catalogue order.
    static std::vector<Material> lista(const QString& busqueda);
    // "12 m²" and where this face stands among the room's surfaces.
    static QString textoDeArea(const Cara& cara, const Recinto& recinto);

    QString elegido() const { return elegido_; }
    CajaDeBusqueda* busqueda() const { return busqueda_; }
    std::vector<FilaDeMaterial*> filas() const;
    QWidget* vacio() const { return vacio_; }
    QScrollArea* area() const { return area_; }
    Inicio::Boton* botonAsignar() const { return asignar_; }

private:
    void rellenar();
    void elegir(const QString& clave);
    void asignar(const QString& clave);

    EstudioFacade& modelo;
    Cara cara_;
    QString elegido_;
    CajaDeBusqueda* busqueda_;
    QScrollArea* area_;
    QVBoxLayout* filas_ = nullptr;
    QWidget* vacio_ = nullptr;
    Inicio::Boton* asignar_;
};
