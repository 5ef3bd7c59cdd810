#pragma once
// The library browser of the study window: the treatment materials of the catalogue with
// their absorption curve, NRC, price with its date and supplier, marked when the proposal
// being edited uses them. A click on a row takes the material into the hand for the
// design view. The rows scroll inside the card when they are more than the window holds.

#include "Dominio/Catalogo/Material.h"
#include "Pantallas/Catalogo/Tarjeta.h"

#include <vector>

class CajaDeBusqueda;
class Chispa;
class EstudioFacade;
class QScrollArea;
class QVBoxLayout;
class Teclas;

// One treatment of the library browser; a click anywhere on it, or Space or Return while it
// holds the focus, takes the material.
class FilaDeBiblioteca : public Pulsable {
    Q_OBJECT
public:
    static constexpr double alto = 54;

    FilaDeBiblioteca(Material m, bool enUso, QWidget* padre = nullptr);

    const Material& material() const { return m_; }
    bool enUso() const { return enUso_; }

    QSize sizeHint() const override { return {600, int(alto)}; }

Q_SIGNALS:
    void tomada();

protected:
    void pintar(QPainter& p) override;
    void resizeEvent(QResizeEvent*) override;

private:
    Material m_;
    bool enUso_;
    Chispa* chispa_;
    QWidget* estampa_ = nullptr;
};

class ModalCatalogoCompleto : public TarjetaDeCatalogo {
    Q_OBJECT
public:
    explicit ModalCatalogoCompleto(EstudioFacade& modelo, QWidget* padre = nullptr);

    // The treatments whose name holds `busqueda` (case ignored, accents and spaces as typed)
    // and whose shown family is `familia` ("Todos" lets every family through).
    static std::vector<Material> lista(const QString& busqueda, const QString& familia);

    QString familia() const { return familia_; }
    CajaDeBusqueda* busqueda() const { return busqueda_; }
    Teclas* familias() const { return familias_; }
    std::vector<FilaDeBiblioteca*> filas() const;
    QWidget* vacio() const { return vacio_; }
    QScrollArea* area() const { return area_; }

private:
    void rellenar();

    EstudioFacade& modelo;
    QString familia_ = QStringLiteral("Todos");
    CajaDeBusqueda* busqueda_;
    Teclas* familias_;
    QScrollArea* area_;
    QVBoxLayout* filas_ = nullptr;
    QWidget* vacio_ = nullptr;
};
