#pragma once
// A measurement microphone's calibration: the maker's text file read into its
// sensitivity, serial and correction points, kept in the settings as JSON.

#include <QJsonObject>
#include <QString>

#include <optional>
#include <vector>

struct Calibracion {
    QString archivo;
    std::optional<QString> serie;
    std::optional<double> sensibilidad;
    // Each point is [frequency in Hz, correction in dB], in file order.
    std::vector<std::vector<double>> puntos;

    bool operator==(const Calibracion&) const = default;

    // Nothing when the file cannot be read or holds fewer than five usable points.
    static std::optional<Calibracion> leer(const QString& ruta);

    // The correction in dB to subtract from a level measured at `frecuencia`.
    double correccion(double frecuencia) const;
    // The largest |dB| among the points; 0 without points.
    double desviacionMaxima() const;

    static QJsonObject aJson(const Calibracion& calibracion);
    static Calibracion deJson(const QJsonObject& objeto);  // throws Json::ErrorDeLectura
};
