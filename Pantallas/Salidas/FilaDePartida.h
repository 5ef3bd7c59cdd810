#pragma once
// One line of the quotation sheet: its concept (amber when the catalogue price behind it
// is older than the settings allow), its quantity edited in place, its unit price edited
// after a double click, and its subtotal. Every edit is one quotation edit of the model.

#include "Dominio/Catalogo/Cotizacion.h"

#include <QDate>
#include <QWidget>

#include <optional>

class CampoNumerico;
class EstudioFacade;
class QLineEdit;
class Texto;

// The widths of the sheet's columns after the concept, shared by the headings.
namespace Columnas {
inline constexpr int cantidad = 96;
inline constexpr int unitario = 100;
inline constexpr int subtotal = 100;
} // namespace Columnas

class FilaDePartida : public QWidget {
    Q_OBJECT
public:
    FilaDePartida(EstudioFacade& modelo, const Cotizacion::Partida& partida, QWidget* padre = nullptr);

    const Cotizacion::Partida& partida() const { return partida_; }

    // A quantity or a price as typed, by the money rule (`Importe::leer`): "1,250.00" is
    // 1250, "12,50" is 12.5, "1,250" reads two ways and is refused; so are a negative, an
    // empty or a non-numeric text. What is read is then held to its range (a quantity's, a
    // price's) by the field.
    static std::optional<double> leerImporte(const QString& texto);
    // Whether a line's catalogue price is older than `mesesDePrecioViejo` allow.
    static bool precioViejo(const Cotizacion::Partida& partida, qint64 mesesDePrecioViejo, const QDate& hoy);
    // The price as the editor starts it: the whole part, as digits.
    static QString textoDeInicio(double unitario);

    // The unit-price editor; null while the price is shown.
    QLineEdit* editor() const { return editor_; }
    bool invalido() const { return invalido_; }
    CampoNumerico* campoDeCantidad() const { return cantidad_; }
    QWidget* precio() const { return precio_; }
    Texto* concepto() const { return concepto_; }
    Texto* subtotal() const { return subtotal_; }

    // Opens the price editor on the price, or on `tecleado` when the person began to type.
    void editarPrecio(const QString& tecleado = {});
    void quitar();

    QSize sizeHint() const override { return {600, 36}; }

protected:
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void editar(const std::function<void(Cotizacion::Partida&)>& cambio);
    void confirmarPrecio();
    void cerrarEditor();
    void pintarEditor();

    EstudioFacade& modelo_;
    Cotizacion::Partida partida_;
    Texto* concepto_;
    CampoNumerico* cantidad_;
    QWidget* precio_;
    Texto* precioMostrado_;
    QLineEdit* editor_ = nullptr;
    Texto* subtotal_;
    bool invalido_ = false;
    QString motivo_;  // why the last price typed was refused
};
