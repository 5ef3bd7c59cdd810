#pragma once
// The plan-image import: choose the file, mark two points a known distance apart, type
// that distance, straighten the image and put it under a hand-drawn room.

#include "Pantallas/Inicio/Piezas.h"

#include <functional>

class InicioFacade;
class LienzoDeImportar;
class CampoNumerico;
class Deslizador;

class ModalImportar : public Inicio::Modal {
    Q_OBJECT
public:
    // `pedirArchivo` asks the user for the image (the open panel); tests hand in a file.
    using PedirArchivo = std::function<QString(QWidget* sobre)>;
    explicit ModalImportar(InicioFacade& modelo, QWidget* padre = nullptr, PedirArchivo pedirArchivo = {});

    LienzoDeImportar* lienzo() const { return lienzo_; }
    CampoNumerico* campoDistancia() const { return distancia_; }
    Deslizador* deslizador() const { return giro_; }
    Inicio::Boton* botonElegir() const { return elegir_; }

    // The open panel for PDF, JPEG, PNG and HEIC files; empty when cancelled.
    static QString panelDeImagen(QWidget* sobre);

private:
    void refrescar();
    void tomarDistancia(double metros);

    InicioFacade& modelo;
    LienzoDeImportar* lienzo_;
    CampoNumerico* distancia_;
    Deslizador* giro_;
    Inicio::Boton* elegir_;
    Inicio::Boton* poner_;
    QWidget* filas_[4] = {};
};
