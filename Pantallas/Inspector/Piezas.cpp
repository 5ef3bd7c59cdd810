/*
 * Gives sections their common margins, rows and stretched buttons. The wrappers are created
 * without a parent and get one when they join a layout, so whoever receives a loose widget has to
 * place it. Columna::boton goes through botonEstirado, and Filas::control ends in renglon, so a
 * control row counts for the hairlines like any other row.
 */
#include "Pantallas/Inspector/Piezas.h"

#include "SistemaDeDiseno/Componentes/Accesible.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"

#include <QHBoxLayout>

ColorDinamico acentoTenue()
{
    return Fichas::dinamico([](bool) { return Fichas::rgb(Fichas::primario().base(), 0.16); });
}

ColorDinamico acentoBase()
{
    return Fichas::dinamico([](bool) { return Fichas::rgb(Fichas::primario().base()); });
}

QWidget* conSangria(QWidget* hijo)
{
    auto* envoltura = new QWidget;
    auto* h = new QHBoxLayout(envoltura);
    h->setContentsMargins(13, 0, 13, 0);
    h->addWidget(hijo);
    return envoltura;
}

Columna::Columna(QWidget* padre)
    : QWidget(padre)
    , pila_(new QVBoxLayout(this))
{
    pila_->setContentsMargins(0, 0, 0, 0);
    pila_->setSpacing(0);
}

void Columna::agregar(QWidget* hijo, int estirar)
{
    pila_->addWidget(hijo, estirar);
}

Boton* botonEstirado(QVBoxLayout* pila, const QString& titulo, Boton::Estilo estilo, std::function<void()> accion)
{
    auto* envoltura = new QWidget;
    auto* h = new QHBoxLayout(envoltura);
    h->setContentsMargins(13, 8, 13, 8);
    auto* b = new Boton(titulo, estilo, Boton::Talla::s);
    b->setAncho(Boton::estirar);
    // The button is also the context of the connection, so the action is dropped together with it.
    QObject::connect(b, &Boton::pulsado, b, std::move(accion));
    h->addWidget(b);
    pila->addWidget(envoltura);
    return b;
}

Boton* Columna::boton(const QString& titulo, Boton::Estilo estilo, std::function<void()> accion)
{
    return botonEstirado(pila_, titulo, estilo, std::move(accion));
}

void Filas::renglon(QWidget* fila)
{
    // The hairline goes in before a row, so the last row never leaves one hanging.
    if (!primera_)
        bloque_->agregar(new Filete);
    primera_ = false;
    bloque_->agregar(fila);
}

void Filas::control(const QString& etiqueta, QWidget* control)
{
    auto* fila = new QWidget;
    fila->setFixedHeight(36);
    auto* h = new QHBoxLayout(fila);
    h->setContentsMargins(13, 0, 13, 0);
    auto* rotulo = new Texto(etiqueta, 12);
    rotulo->setColor(Fichas::texto2());
    h->addWidget(rotulo);
    h->addStretch(1);
    h->addWidget(control);
    // The visible label is a separate widget, so the control needs the same words as its
    // accessible name.
    Accesible::nombrar(control, Dibujo::t(etiqueta));
    renglon(fila);
}
