#pragma once
// The project data dialog of the study window: name, client, room use, room and element
// names, and the insulation requirements the results are compared against. It edits a
// copy made when it opens and hands it to the study model on "Guardar".

#include "Dominio/Aislamiento/Exigencia.h"
#include "Dominio/Proyecto/UsoDelCuarto.h"
#include "Pantallas/Inicio/Piezas.h"

#include <QSet>

#include <vector>

class EstudioFacade;
class CampoNumerico;
class Casilla;
class Desplegable;
class Teclas;

class ModalDatosDelProyecto : public Inicio::Modal {
    Q_OBJECT
public:
    explicit ModalDatosDelProyecto(EstudioFacade& modelo, QWidget* padre = nullptr);

    // What a requirement demands, for the airborne or the impact job.
    static QString pide(const Exigencia& exigencia, bool impacto);
    // The own requirement to store for the dialog's choices; none when it is off.
    static std::optional<Exigencia> propio(bool conPropio, const QString& nombre, FamiliaDeNormas familia, double valor,
                                           bool impacto);

    CampoDeTexto* campoNombre() const { return nombre_; }
    Inicio::Boton* botonGuardar() const { return guardar_; }

private:
    void guardar();
    void rehacerObjetivo();

    EstudioFacade& modelo;
    CampoDeTexto* nombre_ = nullptr;
    CampoDeTexto* cliente_ = nullptr;
    Desplegable* uso_ = nullptr;
    QWidget* objetivo_ = nullptr;
    std::vector<CampoDeTexto*> recintos_;
    CampoDeTexto* elemento_ = nullptr;
    std::vector<Casilla*> casillas_;
    Casilla* conPropio_ = nullptr;
    CampoDeTexto* propioNombre_ = nullptr;
    Teclas* propioFamilia_ = nullptr;
    CampoNumerico* propioValor_ = nullptr;
    double valorPropio_ = 50;
    Inicio::Boton* guardar_ = nullptr;
};
