#pragma once
// Where the docked selection card goes: beside the object it is about (right of it when
// there is room, else left), against the canvas's right edge for a row of the project
// tree, or in the canvas's top-right corner; with its arrow aimed at the anchor.

#include "Negocio/Estudio/Tarjeta.h"

#include <QRectF>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace Tarjetas {

inline constexpr double ancho = 300;
// Where the arrow meets a card's edge, from its top and from its foot: below the title bar
// (28 high), whose controls it would cover, and clear of the rounded foot. A card too short
// for both (folded to its bar) takes it at its middle; an arrow the canvas's edge keeps on
// the bar lies under the card.
inline constexpr double flechaDesdeArriba = 36;
inline constexpr double flechaDesdeAbajo = 16;

struct Flecha {
    bool izquierda = true;  // on the card's left edge
    double y = 0;           // from the card's top edge
    bool operator==(const Flecha&) const = default;
};

struct Colocacion {
    std::optional<Flecha> flecha;
    double x = 0;
    double y = 0;
    // Against the canvas's right edge instead of beside its object: the plan fits into the
    // part of the canvas the card leaves.
    bool acoplada = false;
    bool operator==(const Colocacion&) const = default;
};

// `anclaje`: the rectangle of the object or row the card wants, when it is on screen.
// `estorbos`: what a card beside a plan object keeps clear of (other objects, labels, where
// the next click is expected). It goes right or left of its object at the first height,
// nearest the usual one, where it covers none of them and its arrow, below its bar, reaches
// the object. With no such place it docks (`acoplada`), placed as `acoplar` says once the
// plan has made room: it never covers its own object nor what lies around it.
Colocacion colocar(const Tarjeta::Ancla& ancla, const QRectF& lienzo, const std::optional<QRectF>& anclaje,
                   bool conPestanas, double alto, double w = ancho, const std::vector<QRectF>& estorbos = {});

// An object's card docked against the canvas's right edge, its arrow on its left edge at
// the object when the object lies left of it.
Colocacion acoplar(const QRectF& lienzo, const std::optional<QRectF>& anclaje, bool conPestanas, double alto,
                   double w = ancho);

// The tallest card a canvas leaves room for (its tabs, when it has them, and margins aside).
double altoMaximo(const QRectF& lienzo, bool conPestanas);

// What makes two docked cards the same card on screen: the name of their kind, marked
// "·e" for a card in the corner. The same card moves to a new object of its kind; a new
// identity fades in, so a card that loses its anchor never slides to the corner.
QString identidad(const Tarjeta::Tipo& tipo, bool conFlecha);

// The title before the first " · " and the context after it (none without one).
std::pair<QString, std::optional<QString>> partirTitulo(const QString& titulo);

// The body's height: hugs its content, scrolls past the room the card has left, and never
// offers less than 80 points.
double altoDelCuerpo(double contenido, double maximo, double encabezado, double pie);

} // namespace Tarjetas
