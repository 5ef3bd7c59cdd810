#pragma once
// The export dialog: the report's pages as thumbnails, the four report options of the
// study model, and "Guardar el PDF", which asks where and hands the path to the model.
// While the model draws the pages (off the GUI thread) the button reads "Generando…"
// and a bar shows the pages drawn.

#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Inicio/Piezas.h"

#include <functional>

class BarraDeAvance;
class Interruptor;
class Teclas;

class ModalExportar : public Inicio::Modal {
    Q_OBJECT
public:
    explicit ModalExportar(EstudioFacade& modelo, QWidget* padre = nullptr);

    // The save panel: the proposed file name in, the chosen path out (empty: cancelled).
    using PedirRuta = std::function<QString(QWidget* padre, const QString& propuesto)>;
    // Replaces the system's save panel (for tests); none restores it.
    static void ponerPedirRuta(PedirRuta pedir);

    // "%@ · cotización %@ y todo lo que la sostiene." or "%@ · %@ y cómo se midió.".
    static QString subtitulo(const EstudioFacade& modelo);
    QString nota() const;

    Teclas* paraQuien() const { return paraQuien_; }
    Interruptor* anexo() const { return anexo_; }
    Interruptor* firma() const { return firma_; }
    Teclas* papel() const { return papel_; }
    Boton* guardar() const { return guardar_; }
    BarraDeAvance* barra() const { return barra_; }
    QWidget* miniaturas() const { return miniaturas_; }
    QStringList paginasMostradas() const { return paginasMostradas_; }

private:
    void refrescar();
    void refrescarMiniaturas();
    void cambiarOpcion(const std::function<void(EstudioFacade::OpcionesDelInforme&)>& cambio);
    void pedirYGuardar();

    EstudioFacade& modelo_;
    Teclas* paraQuien_;
    Interruptor* anexo_;
    Interruptor* firma_;
    Texto* descripcionDeFirma_ = nullptr;
    Teclas* papel_;
    Boton* guardar_;
    BarraDeAvance* barra_;
    QWidget* miniaturas_;
    QStringList paginasMostradas_;
    bool tecnicoMostrado_ = false;
};
