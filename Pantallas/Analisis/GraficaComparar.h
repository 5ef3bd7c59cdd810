#pragma once
// Two sweep sets side by side per octave band (mean T20, T30 or EDT of their valid takes)
// against the project's target and tolerance; bands under the Schroeder frequency get
// no bars.

#include "Pantallas/Analisis/ElegirBocina.h"

class GraficaComparar : public GraficaDeAnalisis {
    Q_OBJECT
public:
    explicit GraficaComparar(EstudioFacade& modelo, QWidget* padre = nullptr);

    // 0 T20, 1 T30, 2 EDT.
    static std::vector<std::optional<double>> valores(const std::optional<Barrido>& barrido, int cual);
    static QString fechaDe(const Barrido& barrido);
    // Bands whose centre lies below the frequency.
    static int bajoSchroeder(double schroeder);
    static double tope(const std::vector<std::optional<double>>& a, const std::vector<std::optional<double>>& b,
                       const Objetivo& objetivo);
    Objetivo objetivo() const;
    int cual() const { return cual_; }

private:
    void pintar(QPainter& p, QSizeF tamano) const;
    std::optional<LecturaDeGrafica> leer(QPointF punto, QSizeF tamano) const;
    std::vector<Clave> claves() const;

    int cual_ = 0;
};
