#pragma once
// The catalogue dialog of the settings window: every material of the catalogue in use,
// filtered by a search text, a class and a supplier, one editable line each. Its filters
// are view state that starts afresh each time it is shown.

#include "Dominio/Catalogo/Material.h"
#include "Pantallas/Catalogo/Tarjeta.h"

#include <optional>
#include <vector>

class AjustesFacade;
class CajaDeBusqueda;
class Desplegable;
class FilaDeCatalogo;
class Programador;
class QScrollArea;
class QVBoxLayout;
class Teclas;

class ModalCatalogoDeAjustes : public TarjetaDeCatalogo {
    Q_OBJECT
public:
    explicit ModalCatalogoDeAjustes(AjustesFacade& facade, QWidget* padre = nullptr);

    // The materials of the catalogue, in its order, of class `clase` (none: all) whose name
    // or detail holds `busqueda` (case ignored, accents counted) and whose supplier is
    // `proveedor` ("Todos": any; "Sin proveedor": none; otherwise exactly that name).
    static std::vector<Material> lista(const QString& busqueda, std::optional<Material::Clase> clase,
                                       const QString& proveedor);

    std::optional<Material::Clase> clase() const { return clase_; }
    QString proveedor() const { return proveedor_; }
    CajaDeBusqueda* busqueda() const { return busqueda_; }
    Teclas* clases() const { return clases_; }
    Desplegable* proveedores() const { return proveedores_; }
    std::vector<FilaDeCatalogo*> filas() const;
    QWidget* vacio() const { return vacio_; }

private:
    void rellenar();

    AjustesFacade& facade;
    std::optional<Material::Clase> clase_ = Material::Clase::tratamiento;
    QString proveedor_ = QStringLiteral("Todos");
    CajaDeBusqueda* busqueda_;
    Teclas* clases_;
    Desplegable* proveedores_;
    QScrollArea* area_;
    QVBoxLayout* filas_ = nullptr;
    QWidget* vacio_ = nullptr;
    Programador* programador_ = nullptr;
};
