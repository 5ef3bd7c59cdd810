#pragma once
// The start window's content: the brand and the three main actions on the left, the
// recent projects with their search on the right, and over both the wizard dialog of the
// model's current step under a veil, plus a notice card for the model's last failure.
//
// The window controller connects `abrir` (choose a package and open it) and
// `medirSinProyecto` (the quick measurement), and the model's `abrirEnElEstudio` and
// `alNacer`. The content reloads the recent list each time it is shown. Ctrl+N and Ctrl+O
// are the program's menu commands, which do what "Proyecto nuevo" and "Abrir…" do here.

#include "Negocio/Inicio/InicioFacade.h"
#include "Pantallas/Inicio/ModalImportar.h"

#include <QWidget>

class AvisoEnEsquina;
class ConVelo;
class QLineEdit;
class QStackedWidget;
class QVBoxLayout;
class TarjetaDeAviso;

namespace Inicio {
class Modal;
}

class VentanaInicio : public QWidget {
    Q_OBJECT
public:
    explicit VentanaInicio(InicioFacade& modelo, QWidget* padre = nullptr);

    // The open panel of the import dialog's "Elegir…"; tests hand in a file instead.
    void ponerPedirArchivo(ModalImportar::PedirArchivo pedir);

    // The dialog shown for the current step, if any.
    Inicio::Modal* dialogo() const;
    QLineEdit* campoDeBusqueda() const { return busqueda_; }
    // The notice card of the model's failure, if any (not one on its way out).
    TarjetaDeAviso* aviso() const;
    QSize sizeHint() const override { return {780, 560}; }

signals:
    void abrir();
    void medirSinProyecto();

protected:
    void showEvent(QShowEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;

private:
    QWidget* izquierda();
    QWidget* derecha();
    void rehacerLista();
    void alCambiarElPaso();
    void alCambiarElError();
    void acomodar();

    InicioFacade& modelo;
    ModalImportar::PedirArchivo pedirArchivo_;
    QWidget* columnas_ = nullptr;
    ConVelo* velo_ = nullptr;
    InicioFacade::Paso pasoMostrado_ = InicioFacade::Paso::nada;
    AvisoEnEsquina* aviso_ = nullptr;
    QLineEdit* busqueda_ = nullptr;
    QStackedWidget* cuerpo_ = nullptr;
    QWidget* sinCoincidencias_ = nullptr;
    class QLabel* tituloSinCoincidencias_ = nullptr;
    QVBoxLayout* filas_ = nullptr;
};
