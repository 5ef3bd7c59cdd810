#pragma once
// A 5.4 × 4.1 m rectangle with a window on its first wall, a stereo pair, a listening
// point and one dimension line, opened in a study model and shown in a plan offscreen.

#include "Negocio/Estudio/EstudioFacade.h"
#include "Negocio/Medicion/Trazo.h"
#include "Pantallas/Plano/Plano.h"

#include <QTemporaryDir>

#include <memory>

namespace Sala {

inline Recinto recinto()
{
    Recinto r;
    r.forma = FormaDelRecinto::rectangulo;
    r.vertices = {{0, 0}, {5.4, 0}, {5.4, 4.1}, {0, 4.1}};
    r.alto = 2.7;
    r.caras = Medicion::carasDeRectangulo(Medicion::materialesLlevados(Recinto{}));
    Abertura ventana;
    ventana.id = QUuid(QStringLiteral("{6d1e0c9a-1111-4a2b-9c3d-000000000001}"));
    ventana.cara = r.caras[0].id;
    ventana.ancho = 1.2;
    ventana.aLaEsquina = 2.0;
    r.aberturas = {ventana};
    Bocina a, b;
    a.letra = Bocina::Letra::a;
    a.x = 1.8;
    a.y = 1.0;
    b.letra = Bocina::Letra::b;
    b.x = 3.6;
    b.y = 1.0;
    r.bocinas = {a, b};
    r.escucha = Punto{2.7, 2.8};
    Cota cota;
    cota.id = QUuid(QStringLiteral("{6d1e0c9a-1111-4a2b-9c3d-000000000002}"));
    cota.puntos = {Cota::Ancla::libre({1.0, 3.0}), Cota::Ancla::libre({4.0, 3.0})};
    r.cotas = {cota};
    return r;
}

inline Proyecto proyecto()
{
    Proyecto p;
    p.nombre = QStringLiteral("Sala");
    p.recintos = {recinto()};
    return p;
}

// The room with `cuantas` measuring positions in a row, 1 m apart, numbered from 1.
inline Proyecto conPosiciones(int cuantas)
{
    Proyecto p = proyecto();
    for (int n = 1; n <= cuantas; ++n) {
        Posicion q;
        q.numero = n;
        q.x = n;
        q.y = 2;
        p.plan.posiciones.push_back(q);
    }
    return p;
}

// The model with the project open, and a 1000 × 700 plan of it on screen.
struct Banco {
    QTemporaryDir carpeta;
    std::unique_ptr<EstudioFacade> modelo;
    std::unique_ptr<Plano> plano;

    explicit Banco(const Proyecto& p = proyecto())
    {
        qputenv("QUILVANO_CARPETA", carpeta.path().toUtf8());
        modelo = std::make_unique<EstudioFacade>();
        modelo->abrir(p, std::nullopt);
        plano = std::make_unique<Plano>(*modelo);
        plano->resize(1000, 700);
        plano->show();
    }

    const Recinto& sala() const { return modelo->proyecto()->recinto(); }
    QPoint en(Punto q) const { return plano->transformacion().enPantalla(q).toPoint(); }
};

} // namespace Sala
