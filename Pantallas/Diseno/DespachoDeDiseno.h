#pragma once
// Which section the design inspector shows and which buttons its footer offers, decided
// from the study model's state alone, so each rule can be checked case by case.

#include "Dominio/Comun/Vocabulario.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "SistemaDeDiseno/Componentes/Boton.h"

#include <optional>
#include <vector>

struct EstadoDeDiseno {
    bool hayFreno = false;                  // a brake is shown for the active proposal
    std::optional<double> aflojarA;         // the first relaxed target among its ways out
    EstudioFacade::PestanaDeDiseno pestana = EstudioFacade::PestanaDeDiseno::plano;
    Herramienta::Caso herramienta = Herramienta::elegir;
    bool hayVersion = false;
    QString nombreCorto;                    // of the active proposal
    bool conPiezas = false;                 // the active proposal holds a piece
    bool operator==(const EstadoDeDiseno&) const = default;

    static EstadoDeDiseno de(const EstudioFacade& modelo);
};

enum class SeccionDeDiseno { freno, coberturaPorCara, lasVersiones, loQuePromete, soltando, propuesta };

SeccionDeDiseno seccionDeDiseno(const EstadoDeDiseno& estado);

struct BotonDeDiseno {
    enum class Que { aflojar, seguir, verPiezaPorPieza, otraPropuesta, cotizar };
    QString titulo;  // as shown (already translated and filled)
    Boton::Estilo estilo = Boton::Estilo::linea;
    bool activo = true;
    Que que = Que::seguir;
    QString ayuda;
    bool operator==(const BotonDeDiseno&) const = default;
};

// Empty when there is no footer.
std::vector<BotonDeDiseno> pieDeDiseno(const EstadoDeDiseno& estado);
