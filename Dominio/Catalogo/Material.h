#pragma once
// A material of the catalogue: absorption per octave band, mounting and price.

#include "Dominio/Proyecto/Montaje.h"

#include <QJsonObject>
#include <QString>

#include <optional>
#include <vector>

struct Pieza;

struct Material {
    enum class Clase { acabado, abertura, tratamiento };
    enum class UnidadDePrecio { pieza, m2 };

    QString id;
    QString nombre;
    Clase clase = Clase::acabado;
    std::vector<double> alfa;  // eight octave bands, 63 Hz … 8 kHz
    Montaje montaje;
    std::optional<double> precio;  // per price unit, in the catalogue currency
    std::optional<QString> fechaDelPrecio;  // "sep 2026"
    std::optional<QString> proveedor;
    bool propio = false;
    std::optional<QString> detalle;
    std::optional<QString> familia;
    std::optional<qint64> espesorMM;
    std::optional<UnidadDePrecio> unidad;  // absent: per piece

    bool operator==(const Material&) const = default;

    // The family shown in lists: the stored one, else derived from the key.
    QString familiaVisible() const;

    // Square metres to the hundredth when priced per m², else the number of pieces.
    double cantidad(const std::vector<Pieza>& piezas) const;

    static QJsonObject aJson(const Material& m);
    static Material deJson(const QJsonObject& objeto);

    static QString textoDe(Clase clase);
    static QString textoDe(UnidadDePrecio unidad);
    static std::optional<UnidadDePrecio> unidadDeTexto(const QString& texto);
};

size_t qHash(const Material& material, size_t semilla = 0);
