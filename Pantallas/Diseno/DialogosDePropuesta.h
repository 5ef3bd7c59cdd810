#pragma once
// The proposal dialogs of the study window: a new proposal (name, copy or blank, and the
// cap of 8, past which it becomes a clean-up of surplus proposals), and the confirmation
// of deleting one. They only read the study model and call its verbs.

#include "SistemaDeDiseno/Componentes/Dialogo.h"

#include <QSet>
#include <QUuid>

class Boton;
class CampoDeTexto;
class EstudioFacade;
class QVBoxLayout;

class ModalOtraVersion : public Modal {
    Q_OBJECT
public:
    static constexpr int tope = 8;
    explicit ModalOtraVersion(EstudioFacade& modelo, QWidget* padre = nullptr);

    bool limpieza() const;
    // The name the new proposal will take: "v<n> · " and the typed or the default part.
    QString nombreQueQueda() const;
    CampoDeTexto* campo() const { return nombre_; }
    // The accent button: "Crear la v…", or "Borrar …" in the clean-up form.
    Boton* crear() const { return crear_; }
    const QSet<QUuid>& marcadas() const { return marcadas_; }
    void marcar(const QUuid& id, bool si);

private:
    QString tituloDelBoton() const;
    void crearLaNueva();
    void refrescar();
    QWidget* formaDeCrear();
    QWidget* formaDeLimpiar();

    EstudioFacade& modelo_;
    CampoDeTexto* nombre_ = nullptr;
    QString texto_;
    bool copiar_ = true;
    QSet<QUuid> marcadas_;
    Boton* crear_;
    std::optional<bool> formaMostrada_;
};

class ModalBorrarVersion : public Modal {
    Q_OBJECT
public:
    ModalBorrarVersion(EstudioFacade& modelo, QUuid id, QWidget* padre = nullptr);
    Boton* confirmar() const { return confirmar_; }

private:
    void refrescar();

    EstudioFacade& modelo_;
    QUuid id_;
    Boton* cancelar_;
    Boton* confirmar_;
};
