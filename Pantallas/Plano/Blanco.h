#pragma once
// What lies under the pointer on the room plan, and the small geometry the plan's
// drawing, gestures and balloons share with it. Pure reads of the study model.

#include "Dominio/Proyecto/Bocina.h"
#include "Dominio/Proyecto/Pieza.h"
#include "Dominio/Proyecto/Recinto.h"
#include "Dominio/Geometria/Cota.h"
#include "SistemaDeDiseno/Transformacion.h"

#include <QPointF>
#include <QUuid>

#include <optional>
#include <utility>
#include <vector>

class EstudioFacade;
struct Proyecto;
struct Version;

namespace Blanco {

// A hover target. Only the values of the case are set, so equality compares both.
struct Encima {
    enum class Caso {
        vertice, muro, abertura, posicion, pieza, puntaDePieza, bocina, extremo, cota, puntoDeCota,
        escucha, piso,
    };
    Caso caso = Caso::piso;
    qint64 indice = 0;  // vertice, muro, posicion (its number), puntoDeCota
    QUuid id;           // abertura, pieza, puntaDePieza, extremo, cota, puntoDeCota
    bool inicio = false;  // puntaDePieza, extremo: the end nearer the wall's start
    Bocina::Letra letra = Bocina::Letra::a;

    static Encima de(Caso caso, qint64 indice = 0)
    {
        Encima e;
        e.caso = caso;
        e.indice = indice;
        return e;
    }
    static Encima conId(Caso caso, const QUuid& id, bool inicio = false, qint64 indice = 0)
    {
        Encima e = de(caso, indice);
        e.id = id;
        e.inicio = inicio;
        return e;
    }
    static Encima deBocina(Bocina::Letra letra)
    {
        Encima e = de(Caso::bocina);
        e.letra = letra;
        return e;
    }
    bool operator==(const Encima&) const = default;
};

using Extremos = std::pair<Punto, Punto>;

// The active room of the open project; null without one.
const Recinto* recinto(const EstudioFacade& modelo);

// The span of an item `desde` metres along the wall of face `cara`; none without such a
// wall or on a wall of length 0.
std::optional<Extremos> tramo(const Recinto& recinto, const QString& cara, double desde, double ancho);
std::optional<Extremos> extremos(const Abertura& abertura, const Recinto& recinto);
std::optional<Extremos> extremosDePieza(const Pieza& pieza, const Recinto& recinto);
// The index of the first wall of that face.
std::optional<int> muroDeCara(const Recinto& recinto, const QString& cara);

bool bocinasVisibles(const EstudioFacade& modelo);

std::optional<Encima> queHay(const EstudioFacade& modelo, QPointF p, const Transformacion& t);

std::optional<std::pair<QUuid, bool>> puntaDePiezaBajo(const EstudioFacade& modelo, QPointF p,
                                                       const Transformacion& t);
std::optional<Pieza> piezaBajo(const EstudioFacade& modelo, const Punto& q, const Transformacion& t);
std::optional<std::pair<QUuid, int>> puntoDeCotaAgarrable(const EstudioFacade& modelo, QPointF p,
                                                          const Transformacion& t);
std::optional<std::pair<QUuid, int>> puntoDeCotaBajo(const EstudioFacade& modelo, QPointF p,
                                                     const Recinto& recinto, const Transformacion& t);
std::optional<Cota> cotaBajo(const EstudioFacade& modelo, QPointF p, const Recinto& recinto,
                             const Transformacion& t);
// None: nothing; some(none): the listening point; some(letter): that loudspeaker.
std::optional<std::optional<Bocina::Letra>> bocinaBajo(const EstudioFacade& modelo, QPointF p,
                                                       const Transformacion& t);
std::optional<std::pair<QUuid, bool>> extremoBajo(const EstudioFacade& modelo, QPointF p,
                                                  const Recinto& recinto, const Transformacion& t);
std::optional<int> muroBajo(QPointF p, const Recinto& recinto, const Transformacion& t);
std::optional<int> verticeBajo(QPointF p, const Recinto& recinto, const Transformacion& t);
std::optional<QUuid> aberturaBajo(QPointF p, const Recinto& recinto, const Transformacion& t);
std::optional<int> posicionBajo(const Proyecto& proyecto, QPointF p, const Transformacion& t);
// Where a new corner on wall `muro` goes near `cerca`, kept 5 cm from both corners.
std::optional<Punto> puntoDeCorte(int muro, const Punto& cerca, const Recinto& recinto);
// The wall near the point that is too short for an opening of that width: (index, length).
std::optional<std::pair<int, double>> muroSinCupo(const Punto& q, const Recinto& recinto,
                                                  const Transformacion& t, double ancho);
// The opening a new opening dropped at the point would overlap.
std::optional<Abertura> estorbo(const EstudioFacade& modelo, const Punto& q, const Recinto& recinto);
Punto centro(const std::vector<Punto>& puntos);

} // namespace Blanco
