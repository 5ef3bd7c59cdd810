#pragma once
// The outputs view's canvas: the quotation of the active project as an editable sheet
// (headings, one line per item, the add row and the totals); for an insulation job with
// a result, small previews of its report pages; else an empty state with one way on.

#include "Dominio/Catalogo/Cotizacion.h"
#include "Dominio/Proyecto/Trabajo.h"

#include <QWidget>

#include <optional>

class EstudioFacade;
class FilaDePartida;
class Programador;

class LienzoSalidas : public QWidget {
    Q_OBJECT
public:
    enum class Contenido { hoja, paginas, nadaQueEntregar, nadaQueCotizar };

    explicit LienzoSalidas(EstudioFacade& modelo, QWidget* padre = nullptr);

    Contenido contenido() const { return contenido_; }
    std::vector<FilaDePartida*> filas() const;
    // The totals as shown: subtotal, VAT and total, in the quotation's currency.
    struct Totales {
        double subtotal = 0;
        double iva = 0;
        double total = 0;
        bool operator==(const Totales&) const = default;
    };
    static Totales totales(const Cotizacion& cotizacion);
    // The free room kept on the right for the docked selection card.
    int margenDerecho() const;

private:
    // What the content depends on; the canvas is rebuilt only when it changes, so a
    // save or an unrelated edit never closes a line's open editor.
    struct Clave {
        Contenido contenido = Contenido::nadaQueCotizar;
        std::optional<Cotizacion> cotizacion;
        QStringList paginas;
        std::optional<Trabajo> trabajo;
        bool tarjetaAcoplada = false;
        qint64 mesesDePrecioViejo = 0;
        QString monedaDelCatalogo;
        bool operator==(const Clave&) const = default;
    };
    Clave claveActual() const;
    void revisar();
    QWidget* hoja(const Cotizacion& cotizacion);
    QWidget* paginas(const QStringList& nombres);

    EstudioFacade& modelo_;
    Contenido contenido_ = Contenido::nadaQueCotizar;
    std::optional<Clave> clave_;
    QWidget* actual_ = nullptr;
    bool revisando_ = false;
    Programador* programador_ = nullptr;
};
