#pragma once
// The study model with one project open and a screen of the study window built on it,
// shown offscreen at a side panel's size; and the small rooms the tests use.

#include "Negocio/Estudio/EstudioFacade.h"
#include "Negocio/Medicion/Trazo.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <memory>

namespace Banco {

// A 5.4 × 4.1 × 2.7 m rectangular room with its four walls, floor and ceiling.
inline Recinto sala(double largo = 5.4)
{
    Recinto r;
    r.forma = FormaDelRecinto::rectangulo;
    r.vertices = {{0, 0}, {largo, 0}, {largo, 4.1}, {0, 4.1}};
    r.alto = 2.7;
    r.caras = Medicion::carasDeRectangulo(Medicion::materialesLlevados(Recinto{}));
    return r;
}

inline Proyecto proyecto(Trabajo trabajo = Trabajo::acondicionamiento, std::vector<Recinto> recintos = {sala()})
{
    Proyecto p;
    p.nombre = QStringLiteral("Sala");
    p.trabajo = trabajo;
    p.recintos = std::move(recintos);
    return p;
}

inline void asentar()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// A model with the project open and the screen `T` built on it.
template <class T>
struct Con {
    QTemporaryDir carpeta;
    std::unique_ptr<EstudioFacade> modelo;
    std::unique_ptr<T> vista;

    explicit Con(const std::optional<Proyecto>& p = proyecto(), QSize tamano = {300, 700})
    {
        qputenv("QUILVANO_CARPETA", carpeta.path().toUtf8());
        modelo = std::make_unique<EstudioFacade>();
        if (p)
            modelo->abrir(*p, std::nullopt);
        vista = std::make_unique<T>(*modelo);
        vista->resize(tamano);
        vista->show();
        asentar();
    }
    const Proyecto& p() const { return *modelo->proyecto(); }
    // Replaces the open project's document as an edit would.
    void cambiar(const std::function<void(Proyecto&)>& cambio)
    {
        EstudioFacade::Abierto tab = *modelo->activo();
        cambio(tab.proyecto);
        modelo->ponerActivo(tab);
        asentar();
    }
};

} // namespace Banco
