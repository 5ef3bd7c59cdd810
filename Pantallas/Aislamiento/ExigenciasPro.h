#pragma once
// "Contra lo que se pide": the measured single numbers of an airborne or impact result
// against every requirement chosen for the project, one row per requirement that asks
// for one of them, and the way to choose others.
//
// A requirement stated for the laboratory (STC, IIC) is not something a field measurement
// shows: its row says it is a laboratory rating and is never judged as met or short.

#include "Dominio/Aislamiento/Exigencia.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"

#include <optional>
#include <vector>

class EstudioFacade;

class ExigenciasPro : public Bloque {
    Q_OBJECT
public:
    // The card's numbers in whole dB: the airborne card gives the ISO and ASTM field
    // ratings `aereo` and `stc`, the impact card `impacto` and `iic`.
    struct Numeros {
        std::optional<int> aereo;
        std::optional<int> stc;
        std::optional<int> impacto;
        std::optional<int> iic;
        // The result lacks something (a reverberation, positions): every verdict says so.
        bool preliminar = false;
        bool esAereo() const { return aereo || stc; }
    };

    struct Fila {
        enum class Estado { cumple, falta, laboratorio, noLoRegula };
        QString etiqueta;
        QString valor;  // translated
        QString ayuda;  // translated
        Estado estado = Estado::cumple;
        int faltan = 0;
        bool operator==(const Fila&) const = default;
    };
    static std::vector<Fila> filas(const std::vector<Exigencia>& exigencias, Numeros numeros);

    ExigenciasPro(EstudioFacade& modelo, Numeros numeros, QWidget* padre = nullptr);

private:
    void construir();

    EstudioFacade& modelo;
    Numeros numeros_;
};
