#pragma once
// Rooms and a study model for the plan-editing tests: a rectangle with its named faces,
// opened as a sample project (never written to disk).

#include "Entorno.h"

#include "Negocio/Estudio/EstudioFacade.h"
#include "Negocio/Medicion/Trazo.h"

#include <memory>

namespace Plano {

inline Recinto rectangulo(double largo = 4, double ancho = 3, double alto = 2.7)
{
    Recinto r;
    r.forma = FormaDelRecinto::rectangulo;
    r.vertices = {{0, 0}, {largo, 0}, {largo, ancho}, {0, ancho}};
    r.alto = alto;
    r.caras = Medicion::carasDeRectangulo(Medicion::materialesLlevados(Recinto{}));
    return r;
}

inline Proyecto proyecto(const Recinto& recinto, const QString& nombre = QStringLiteral("Plano"))
{
    Proyecto p = Entorno::proyecto(nombre);
    p.recintos = {recinto};
    return p;
}

inline Bocina bocina(Bocina::Letra letra, double x, double y)
{
    Bocina b;
    b.letra = letra;
    b.x = x;
    b.y = y;
    return b;
}

// A study model with the project open and active.
inline std::unique_ptr<EstudioFacade> abierto(const Proyecto& p)
{
    auto e = std::make_unique<EstudioFacade>();
    e->abrir(p, std::nullopt);
    return e;
}

inline const Recinto& recinto(const EstudioFacade& e)
{
    return e.proyecto()->recinto();
}

inline const EventoDelHistorial& ultimo(const EstudioFacade& e)
{
    return e.proyecto()->historial.back();
}

inline bool cerca(double a, double b)
{
    return std::abs(a - b) < 1e-9;
}

inline bool cerca(const Punto& a, const Punto& b)
{
    return cerca(a.x, b.x) && cerca(a.y, b.y);
}

} // namespace Plano
