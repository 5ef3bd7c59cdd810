#pragma once
// The material editor of the settings window. It works on a copy of one material: a new
// own material, an own material, or a factory material of which only the price, its unit
// and the supplier may change (the rest is shown dimmed and locked). Nothing reaches the
// settings until the save button, except "Volver al precio de fábrica" and the removal.

#include "Dominio/Catalogo/Material.h"
#include "Pantallas/Catalogo/Tarjeta.h"

#include <array>

class AjustesFacade;
class CampoDeTexto;
class CampoNumerico;
class Chispa;
class Desplegable;
class Teclas;
class Texto;

class EditorDeMaterial : public TarjetaDeCatalogo {
    Q_OBJECT
public:
    enum class Tipo { nuevo, fabrica, propio };

    EditorDeMaterial(AjustesFacade& facade, const Material& material, QWidget* padre = nullptr);

    static Tipo tipoDe(const Material& m);
    // What a committed number writes: a band within 0 … 1.3, an air gap within 0 … 500 mm,
    // a thickness within 1 … 600 mm (whole millimetres, the fraction dropped).
    static double banda(double x);
    static qint64 camara(double x);
    static qint64 espesor(double x);

    const Material& copia() const { return m_; }
    Tipo tipo() const { return tipoDe(m_); }

    CampoDeTexto* nombre() const { return nombre_; }
    CampoDeTexto* detalle() const { return detalle_; }
    Teclas* clase() const { return clase_; }
    Teclas* familia() const { return familia_; }
    QWidget* campoDeFamilia() const { return campoDeFamilia_; }
    CampoNumerico* banda(int i) const { return bandas_[size_t(i)]; }
    Chispa* chispa() const { return chispa_; }
    Texto* nrc() const { return nrc_; }
    Teclas* montaje() const { return montaje_; }
    CampoNumerico* camara() const { return camara_; }
    CampoNumerico* espesor() const { return espesor_; }
    CampoNumerico* precio() const { return precio_; }
    Teclas* unidad() const { return unidad_; }
    Texto* fecha() const { return fecha_; }
    Desplegable* proveedor() const { return proveedor_; }
    Texto* advertencia() const { return advertencia_; }
    Inicio::Boton* quitar() const { return quitar_; }
    Inicio::Boton* volverAFabrica() const { return volver_; }
    Inicio::Boton* guardar() const { return guardar_; }

private:
    void construirCuerpo();
    void refrescar();
    void volverAlPrecioDeFabrica();

    AjustesFacade& facade;
    Material m_;
    CampoDeTexto* nombre_ = nullptr;
    CampoDeTexto* detalle_ = nullptr;
    Teclas* clase_ = nullptr;
    Teclas* familia_ = nullptr;
    QWidget* campoDeFamilia_ = nullptr;
    std::array<CampoNumerico*, 8> bandas_{};
    Chispa* chispa_ = nullptr;
    Texto* nrc_ = nullptr;
    Teclas* montaje_ = nullptr;
    CampoNumerico* camara_ = nullptr;
    CampoNumerico* espesor_ = nullptr;
    CampoNumerico* precio_ = nullptr;
    Teclas* unidad_ = nullptr;
    Texto* fecha_ = nullptr;
    Desplegable* proveedor_ = nullptr;
    Texto* advertencia_ = nullptr;
    Inicio::Boton* quitar_ = nullptr;
    Inicio::Boton* volver_ = nullptr;
    Inicio::Boton* guardar_ = nullptr;
};
