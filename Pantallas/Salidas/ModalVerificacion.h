#pragma once
// The verification act: before, promise and after per octave band, how many counted
// bands stayed within the promise, the sentence for the client, and the way to export
// the act and close the job. Every figure is read from the study model when it changes.

#include "Pantallas/Salidas/GraficaVerificacion.h"

#include <QWidget>

#include <optional>

class Boton;
class CabeceraDeToma;
class EstudioFacade;
class LienzoDeGrafica;
class PieDeDialogo;
class Texto;

class ModalVerificacion : public QWidget {
    Q_OBJECT
public:
    explicit ModalVerificacion(EstudioFacade& modelo, QWidget* padre = nullptr);

    // What the act shows, worked out from the model.
    struct Cuentas {
        GraficaVerificacion grafica;
        std::vector<int> contadas;  // band indices at or above the Schroeder limit
        std::vector<int> dentro;
        std::vector<int> fuera;
        std::optional<double> medida;   // mean of 500 Hz and 1 kHz after; absent unless both measured
        bool medidaConT30 = false;      // one of them by its T30, no take having a valid T20 there
        std::optional<double> promesa;  // mean of 500 Hz and 1 kHz promised
        // The promise was made for another room than the one drawn now: why, and the mean
        // the room as it is would be promised.
        std::optional<QString> otroRecinto;
        std::optional<double> promesaDeHoy;
        bool hayVerificacion = false;
        QString frase;                // Markdown
        std::optional<QString> aviso; // the first band outside
    };
    static Cuentas cuentas(const EstudioFacade& modelo);
    // "instalado el %@ · medido %@".
    static QString derecha(const EstudioFacade& modelo);

    // The save panel: the proposed file name in, the chosen path out (empty: cancelled).
    using PedirRuta = std::function<QString(QWidget* padre, const QString& propuesto)>;
    static void ponerPedirRuta(PedirRuta pedir);

    Boton* ahoraNo() const { return ahoraNo_; }
    Boton* exportarActa() const { return exportar_; }
    Boton* cerrarElTrabajo() const { return cerrar_; }
    QString textoDeBandas() const;
    QString textoDeMedida() const;
    QString textoDePromesa() const;
    // Empty while the promise is for the room as it is.
    QString textoDeOtroRecinto() const;
    QString frase() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private Q_SLOTS:
    void programar();

private:
    void refrescar();

    EstudioFacade& modelo_;
    Cuentas cuentas_;
    CabeceraDeToma* cabecera_;
    LienzoDeGrafica* grafica_;
    Texto* medida_;
    Texto* promesa_;
    Texto* otroRecinto_;
    Texto* bandas_;
    Texto* aviso_;
    Texto* frase_;
    QWidget* claves_;
    Boton* ahoraNo_;
    Boton* exportar_;
    Boton* cerrar_;
    std::optional<QPoint> arrastre_;
    bool programado_ = false;
};
