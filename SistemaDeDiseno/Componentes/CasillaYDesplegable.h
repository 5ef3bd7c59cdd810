#pragma once
// The labelled check box (`Casilla`) with its bare square (`CuadroDeCasilla`, also used
// alone by list rows), and the drop-down (`Desplegable`): a compact button showing the
// current option that opens a menu of all options and reports the one picked.

#include "SistemaDeDiseno/Componentes/Componente.h"
#include "SistemaDeDiseno/Componentes/Opcion.h"

#include <QPointer>

#include <QMenu>

// The 13 × 13 square at `esquina`: accent with a white tick when on, empty when off.
void pintarCuadroDeCasilla(QPainter& pintor, QPointF esquina, bool encendida);

class CuadroDeCasilla : public Componente {
    Q_OBJECT
public:
    explicit CuadroDeCasilla(bool encendida = false, QWidget* padre = nullptr);
    void setEncendida(bool encendida);
    bool encendida() const { return encendida_; }
    QSize sizeHint() const override { return {13, 13}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool encendida_;
};

// A click anywhere on the row, or Space/Return, inverts it and emits `encendidaCambiada`.
class Casilla : public Pulsable {
    Q_OBJECT
public:
    explicit Casilla(const QString& titulo = {}, bool encendida = false, QWidget* padre = nullptr);

    bool encendida() const { return encendida_; }
    // Sets the state without emitting.
    void setEncendida(bool encendida);
    void setTitulo(const QString& titulo);
    QString titulo() const { return titulo_; }
    QSize sizeHint() const override;
    // The size with the title on two lines, for a row short of width; given that size (or
    // any narrower than the hint and as tall), the box paints its title so.
    QSize tamanoEnDosLineas() const;

Q_SIGNALS:
    void encendidaCambiada(bool encendida);

protected:
    void pintar(QPainter& pintor) override;

private:
    QString titulo_;
    bool encendida_;
};

class Desplegable : public Pulsable {
    Q_OBJECT
public:
    explicit Desplegable(QWidget* padre = nullptr);
    Desplegable(const QList<Opcion>& opciones, const QVariant& valor, QWidget* padre = nullptr);

    void setOpciones(const QList<Opcion>& opciones);
    QVariant valor() const { return valor_; }
    // A value outside the options still shows its name when given one.
    void setValor(const QVariant& valor, const QString& nombreFuera = {});
    QSize sizeHint() const override;
    // The current option's name as shown: what a screen reader reads as its value.
    QString textoMostrado() const;

    // The open menu, while it is open.
    QMenu* menu() const { return menu_; }
    void abrir();

Q_SIGNALS:
    // An entry was picked (also the current one).
    void elegida(const QVariant& valor);

protected:
    void pintar(QPainter& pintor) override;

private:
    // Tells a screen reader when the shown option changed.
    void avisarValor(const QString& antes);

    QList<Opcion> opciones_;
    QVariant valor_;
    QString nombreFuera_;
    QPointer<QMenu> menu_;
};
