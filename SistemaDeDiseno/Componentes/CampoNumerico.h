#pragma once
// Editing one number: the compact right-aligned field with fixed decimals and a unit
// caption (`CampoNumerico`), and the thin horizontal slider over a closed range
// (`Deslizador`). The caller owns the value: it sets it with `setValor` and hears
// `valorCambiado` when the user changes it.

#include "Dominio/Comun/Importe.h"
#include "Dominio/Comun/Rango.h"
#include "SistemaDeDiseno/Componentes/Componente.h"

#include <functional>

class QLineEdit;
class Texto;

class CampoNumerico : public Componente {
    Q_OBJECT
public:
    explicit CampoNumerico(double valor = 0, const QString& unidad = {}, int decimales = 2, double ancho = 80,
                           QWidget* padre = nullptr);

    double valor() const { return valor_; }
    // A value from outside: shown at once unless the user is typing in the field.
    void setValor(double valor);
    void setUnidad(const QString& unidad);  // empty: no caption
    void setDecimales(int decimales);
    void setAncho(double ancho);
    // What to do with a number outside the range: refuse it, or hold it at the nearest
    // end (for a value whose rule is to be limited, such as a count of days).
    enum class Fuera { rehusar, acotar };
    // Entries outside the range, and any entry that is no number, are refused: nothing is
    // written and the field says which values it takes (`mensaje`). Refused with Return,
    // the entry stays for correction; once the field is left, the last good value comes
    // back. With `minimoExcluido` the lower end itself is refused (a length above
    // 0). None (the default) takes any finite number.
    void setRango(const Rango& rango, Fuera fuera = Fuera::rehusar);
    void setRango(std::optional<std::pair<double, double>> rango, bool minimoExcluido = false);
    std::optional<Rango> rango() const { return rango_; }
    // The field's own words for a refused entry, instead of the range spelled out.
    void setMensaje(const QString& mensaje) { mensajePropio_ = mensaje; }
    // What the field says after an entry it refused; empty once the user types again.
    QString mensaje() const { return mensaje_; }
    // Whether `v` is inside the range.
    bool admite(double v) const;
    // How a committed entry is read; `Importe::leerNumero` by default. An entry it refuses
    // changes nothing and the field says the reader's reason (already in the person's
    // language), or what it takes when the reader gives none.
    using Lector = std::function<Importe::Lectura(const QString&)>;
    void setLector(Lector lector);
    // A sum of money: read by the money rule (`Importe::leer`) that every money field shares.
    void setImporte() { setLector(&Importe::leer); }

    QLineEdit* edicion() const { return edicion_; }
    QString textoMostrado() const;

    // What a field with `rango` says of an entry it refuses, its numbers written with at
    // least `decimales` digits and followed by `unidad` (empty: none).
    static QString explicar(const Rango& rango, int decimales, const QString& unidad);

    // A whole entry as a finite number, by the rule every number field shares
    // (`Importe::leerNumero`): "3,2" is 3.2, "3,500" reads two ways and is refused; "nan",
    // "inf", "5 m", " 5" and "" are refused too.
    static std::optional<double> leer(const QString& texto);
    // Fixed-point with `decimales` digits and a point, as printf writes it.
    static QString formatear(double valor, int decimales);
    // How the field shows a value: with `decimales` digits, or the few more (up to six) a
    // value needs to read back as itself.
    static QString mostrable(double valor, int decimales);

Q_SIGNALS:
    // Only for an entry the user typed and committed (Return or leaving the field)
    // that changes the value; never while typing.
    void valorCambiado(double valor);
    // Every committed entry that reads as a number, also one equal to the value (a
    // confirmation that matters to the caller, such as re-dating a price).
    void confirmado(double valor);
    // A refused entry (a number outside the range, or no number), with what the field says.
    void rehusado(const QString& mensaje);
    // The number of a refused entry that read as one, before `rehusado`.
    void fueraDeRango(double valor);

protected:
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void confirmar();
    void mostrar();
    void rehusar(const QString& motivo = {});
    void decir();
    QString textoDelRango() const;

    double valor_;
    int decimales_;
    std::optional<Rango> rango_;
    Fuera fuera_ = Fuera::rehusar;
    QString mensajePropio_;
    QString mensaje_;
    QString rehusado_;  // an entry refused with Return and kept for correction
    Lector lector_;
    bool editado_ = false;
    bool diciendo_ = false;
    QLineEdit* edicion_;
    Texto* unidad_;
};

class Deslizador : public Componente {
    Q_OBJECT
public:
    explicit Deslizador(double valor = 0, double minimo = 0, double maximo = 1, QWidget* padre = nullptr);

    double valor() const { return valor_; }
    void setValor(double valor);
    // The values at the leading and trailing ends; a range whose upper end is not above
    // its lower end draws an empty track and ignores the pointer and the keys.
    void setRango(double minimo, double maximo);
    double minimo() const { return minimo_; }
    double maximo() const { return maximo_; }

    QSize sizeHint() const override { return {160, 16}; }

Q_SIGNALS:
    // At the first touch and at every movement of a drag, and on each arrow key.
    void valorCambiado(double valor);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    bool valido() const;
    void poner(double valor);
    void desdePunto(double x);

    double valor_;
    double minimo_;
    double maximo_;
};
