#pragma once
// The take window's first screen of a run: the study model's checks (microphone,
// calibration, output, output volume, background noise) with a mark each, the live
// microphone level and where the sweep will leave, and the button that starts with the
// background noise. The rows are read from the model at every redraw.

#include "Pantallas/Medicion/Tomas.h"

class MedidorConRotulo;
class FilasDeRevision;

class AntesDeMedir : public SuperficieOscura {
    Q_OBJECT
public:
    explicit AntesDeMedir(EstudioFacade& modelo, QWidget* padre = nullptr);

    // "%lld revisiones", then " · 1 aviso" or " · %lld avisos" (a row in `mal` counts).
    static QString cuenta(const std::vector<Revision>& revisiones);
    // Only a background-noise row that is not fine changes the note.
    static QString nota(const std::vector<Revision>& revisiones);
    static bool sePuedeEmpezar(const std::vector<Revision>& revisiones);

    Boton* cerrar() const { return cerrar_; }
    Boton* empezar() const { return empezar_; }
    // "Empezar a medir"; while a check stops it, the checks, read as one text.
    QWidget* accionPrincipal() const override;
    QWidget* filas() const;
    bool filasConAnillo() const;
    PieDeDialogo* pie() const { return pie_; }
    MedidorConRotulo* entrada() const { return entrada_; }
    MedidorConRotulo* salida() const { return salida_; }
    QSize sizeHint() const override;
    // The whole title and detail of the check row under `punto` when either is shortened;
    // empty elsewhere.
    QString ayudaEn(QPointF punto) const;

protected:
    bool event(QEvent* evento) override;
    void pintar(QPainter& p) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void refrescar();
    void empezarAMedir();
    int altoDelCuerpo() const;

    EstudioFacade& modelo_;
    CabeceraDeToma* cabecera_;
    MedidorConRotulo* entrada_;
    MedidorConRotulo* salida_;
    FilasDeRevision* filas_;
    Boton* cerrar_;
    Boton* empezar_;
    PieDeDialogo* pie_;
};

// The status mark of a check row, 18 × 18 pt from `esquina`.
void pintarMarca(QPainter& p, QPointF esquina, Revision::Estado estado);
