#pragma once
// The results chart of the insulation jobs in the analysis view: the corrected band
// levels (or the predicted reduction index) against the shifted reference curve of the
// rating the settings' family chooses, with the single-number line under the legend.

#include "Dominio/Aislamiento/FamiliaDeNormas.h"
#include "Dominio/Aislamiento/ListaDeTercios.h"

#include <QString>
#include <QWidget>

#include <optional>
#include <utility>
#include <vector>

class Boton;
class EstudioFacade;
class QVBoxLayout;
struct Proyecto;

class GraficaPro : public QWidget {
    Q_OBJECT
public:
    explicit GraficaPro(EstudioFacade& modelo, QWidget* padre = nullptr);

    // What a band job hands the band chart, and the texts around it.
    struct Bandas {
        bool hayResultado = false;
        Aislamiento::ListaDeTercios valores;
        std::optional<Aislamiento::ListaDeTercios> referencia;
        bool malasArriba = false;
        std::pair<double, double> rango{100, 3150};
        std::vector<bool> alLimite;
        QString nombre;
        QString titulo;
        QString explicacion;
        std::optional<QString> lineaDelNumero;  // translated
        bool previsto = false;
    };
    static Bandas bandas(const Proyecto& proyecto, FamiliaDeNormas familia);

protected:
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    void revisar();
    void construir();
    void construirOficina();
    void colocarBoton();

    EstudioFacade& modelo;
    QVBoxLayout* columna_;
    Boton* irAlRecorrido_ = nullptr;  // over the office chart while no point is measured
    std::optional<std::pair<int, bool>> armado_;  // job and whether it had a result
    // The chart's figures, computed when the project or the settings change; the paint
    // and the hover read-out only read them.
    std::optional<Bandas> bandas_;
};
