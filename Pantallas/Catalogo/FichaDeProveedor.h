#pragma once
// The supplier card of the settings window: one supplier's record (name, contact, phone,
// e-mail, notes) and the catalogue materials bought from it, stored together through the
// settings model. A material has one supplier: ticking one of another supplier moves it
// here when the card is stored; unticking one of this supplier leaves it without one.

#include "Dominio/Catalogo/Catalogo.h"
#include "Pantallas/Catalogo/Tarjeta.h"

#include <QSet>

class AjustesFacade;
class CampoDeTexto;
class QVBoxLayout;
class Texto;
class Tocable;
class Versalitas;

class FichaDeProveedor : public TarjetaDeCatalogo {
    Q_OBJECT
public:
    FichaDeProveedor(AjustesFacade& facade, const Catalogo::Proveedor& proveedor, QWidget* padre = nullptr);

    // Whether a stored supplier has this card's id.
    bool existe() const;
    // The stored name of this id, else the name as typed: the materials' name for it.
    QString nombreOriginal() const;
    // The catalogue materials offered: treatments and anything with a price.
    static std::vector<Material> candidatos();

    const Catalogo::Proveedor& copia() const { return p_; }
    const QSet<QString>& suyos() const { return suyos_; }
    CampoDeTexto* campo(int i) const { return campos_[size_t(i)]; }
    Tocable* linea(const QString& clave) const;
    // The note under a line's name ("se lo quita a …" or "hoy: …"); empty when none.
    QString notaDe(const QString& clave) const;
    Inicio::Boton* quitar() const { return quitar_; }
    Inicio::Boton* guardar() const { return guardar_; }

private:
    void construirLista();
    void refrescar();
    void alternar(const QString& clave);
    void guardarFicha();

    AjustesFacade& facade;
    Catalogo::Proveedor p_;
    QSet<QString> suyos_;
    std::array<CampoDeTexto*, 5> campos_{};
    Versalitas* leCompras_ = nullptr;
    QVBoxLayout* lineas_ = nullptr;
    Inicio::Boton* quitar_ = nullptr;
    Inicio::Boton* guardar_ = nullptr;
};
