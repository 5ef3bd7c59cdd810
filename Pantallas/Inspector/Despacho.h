#pragma once
// What the properties panel shows and which actions its footer offers, decided from the
// study model's state alone. Both are pure functions of `EstadoDelInspector`, so the panel
// keeps nothing of its own and the rules can be checked case by case.

#include "Negocio/Estudio/EstudioFacade.h"
#include "SistemaDeDiseno/Componentes/Boton.h"

#include <QDateTime>

#include <optional>
#include <vector>

// The part of the study model's state the panel decides on.
struct EstadoDelInspector {
    using Seleccion = EstudioFacade::Seleccion;

    bool hayProyecto = false;
    bool recienAbierto = false;
    Vista::Caso vista = Vista::recinto;
    std::optional<int> puntosDelTrazo;  // none when nothing is being traced
    bool arrastrando = false;
    bool justoSolto = false;
    Herramienta::Caso herramienta = Herramienta::elegir;
    bool hayBarridoEnAnalisis = false;
    bool mostrandoRuido = false;
    std::optional<int> posicionArrastrada;
    Seleccion seleccion;
    bool planConPosiciones = false;
    bool planAceptado = false;

    // Read by the footer only.
    std::optional<Punto> puntoDelPuntero;  // cursor, else the last cursor
    bool aberturaCabe = false;             // the new opening fits at that point
    bool puedeDeshacer = false;
    bool hayRuidos = false;
    std::optional<double> escuchandoRuido;  // progress of a noise measurement under way
    bool posicionElegidaMovida = false;     // the selected position was moved by hand
    // The analysis footer.
    bool mostrandoHallazgos = false;
    std::optional<EstudioFacade::PestanaDeAnalisis> pestana;
    bool hallazgosViejos = false;
    std::optional<QUuid> barridoNoVigente;  // the set in analysis, when it is not the current one
    QDateTime fechaDelBarrido;

    bool operator==(const EstadoDelInspector&) const = default;

    static EstadoDelInspector de(const EstudioFacade& modelo);
};

// The one section of the content area, with the arguments the panel hands it.
struct Contenido {
    enum class Seccion {
        sinProyecto, recienAbierto, trazando, alSoltar, resumen, abertura, analisis, diseno, salidas,
        ruido, posicion, comoSeEligieron, plan, superficies, geometria, punto, bocina, cota, posiciones,
    };
    Seccion seccion = Seccion::sinProyecto;
    bool nueva = false;              // abertura: the template of the next opening
    int numero = 0;                  // posicion: its number; punto: the vertex index
    Bocina::Letra letra = Bocina::Letra::a;  // bocina
    QUuid id;                        // abertura, cota
    std::optional<int> punta;        // cota: the chosen point
    bool operator==(const Contenido&) const = default;
};

Contenido contenido(const EstadoDelInspector& estado);

// One footer button and what it does.
struct AccionDelPie {
    enum class Que {
        empezarPorLasMedidas, deshacer, soltarAbertura, planearLaMedicion, medirRuido, seguirConElPlan,
        pararRuido, devolverPosicion, verGuia, aceptarPlan, proponerPosiciones, cambiarMaterial,
        sacarHallazgos, volverASacarlos, proponerTratamiento, verModosEnPlano, dejarVigente, ninguna,
    };
    QString titulo;  // Spanish source text
    Boton::Estilo estilo = Boton::Estilo::linea;
    bool activo = true;
    Que que = Que::ninguna;
    QString icono;
    QUuid barrido;  // dejarVigente: the set to make current
    bool operator==(const AccionDelPie&) const = default;
};

// The footer: its buttons, or the listening group while background noise is measured, or
// (`ajeno`) the footer of the design or outputs view.
struct Pie {
    std::vector<AccionDelPie> botones;
    std::optional<double> escuchando;
    QString aviso;  // an amber line above the buttons
    bool ajeno = false;
    bool vacio() const { return botones.empty() && !escuchando; }
    bool operator==(const Pie&) const = default;
};

Pie pie(const EstadoDelInspector& estado);
// The footer of the analysis view while a sweep set is open.
Pie pieDeAnalisis(const EstadoDelInspector& estado);
