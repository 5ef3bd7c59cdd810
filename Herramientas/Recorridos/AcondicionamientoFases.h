#pragma once
// One run of the room-conditioning walkthrough, phase by phase, on a study model of its
// own. The active room is read afresh at every use, since every verb may replace it.

#include "Herramientas/Recorridos/Corrida.h"
#include "Negocio/Estudio/EstudioFacade.h"

#include <QString>

#include <vector>

namespace Recorridos {

class FasesDeAcondicionamiento {
public:
    FasesDeAcondicionamiento(Corrida& corrida, EstudioFacade& estudio, QString prefijo)
        : corrida_(corrida), estudio_(estudio), p_(std::move(prefijo))
    {
    }

    // Room, openings, loudspeakers, dimension lines, plan and measurement guards.
    void recinto();
    void aberturas();
    void bocinas();
    void cotas();
    void plan();
    void guardas();
    // Simulated sweep and its analysis, treatment, proposals, quotation and report,
    // installation and verification, steps, and the history of places.
    void barrido();
    void diseno();
    void propuestas();
    void cotizacion();
    void verificacion();
    void pasos();
    void lugares();

private:
    void comprobar(const QString& nombre, bool paso, const QString& detalle = {});
    // A check whose precondition is missing is recorded as failed, naming what is missing.
    void falta(const QString& nombre, const QString& que);
    Recinto sala() const;
    double volumen() const;
    const Proyecto* proyecto() const { return estudio_.proyecto(); }
    // Remembers the place, makes the move, and reports the place left, as the window does.
    template <class F>
    void mover(F&& movimiento)
    {
        const LugarDelEstudio antes = estudio_.lugarActual();
        movimiento();
        estudio_.anotarLugar(antes);
    }

    Corrida& corrida_;
    EstudioFacade& estudio_;
    QString p_;
    double va_ = 0;
};

// The short label of each letter, joined with single spaces.
QString rotulos(const std::vector<Bocina::Letra>& letras);

} // namespace Recorridos
