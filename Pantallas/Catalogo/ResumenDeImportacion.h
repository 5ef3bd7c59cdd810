#pragma once
// What a supplier's price list would change, before anything is stored: how many prices,
// the keys the catalogue lacks and the lines refused, each by its number with why. Accepting
// stores the prices; cancelling, Esc or the close button store nothing.

#include "Negocio/Ajustes/AjustesFacade.h"
#include "Pantallas/Catalogo/Tarjeta.h"

class ResumenDeImportacion : public TarjetaDeCatalogo {
    Q_OBJECT
public:
    ResumenDeImportacion(AjustesFacade& facade, const AjustesFacade::Importacion& importacion, QWidget* padre = nullptr);

    Inicio::Boton* aceptar() const { return aceptar_; }
    Inicio::Boton* cancelar() const { return cancelar_; }
    // Every text the card shows, in order, as shown (tests read what a person reads).
    QStringList textos() const;

private:
    Inicio::Boton* aceptar_ = nullptr;
    Inicio::Boton* cancelar_ = nullptr;
};
