/*
 * Wraps a dialog card in a frameless modal window and routes every way of answering it to `accept`
 * or `reject`. `campo` and `desplegable` fill the card's grid, and the first control created,
 * whatever its row, becomes the one focused when the window is shown. Confirming by button or key
 * reaches the same `accept`, where the optional check can hold the form open.
 */
#include "Pantallas/Comun/Formulario.h"

#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/CampoDeTexto.h"
#include "SistemaDeDiseno/Componentes/CasillaYDesplegable.h"
#include "SistemaDeDiseno/Componentes/Dialogo.h"
#include "SistemaDeDiseno/Componentes/Superficie.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr double anchoDeTarjeta = 440;
constexpr double radioDeTarjeta = 11;

} // namespace

Formulario::Formulario(const QString& icono, const QString& titulo, const QString& informativo,
                       const QString& confirmar, QWidget* sobre)
    : QDialog(sobre ? sobre->window() : QApplication::activeWindow(), Qt::Dialog | Qt::FramelessWindowHint),
      tarjeta_(new Modal(icono, titulo, informativo, anchoDeTarjeta, false)), rejilla_(new QGridLayout),
      cancelar_(new Boton(QStringLiteral("Cancelar"), Boton::Estilo::normal, Boton::Talla::m)),
      confirmar_(new Boton(confirmar, Boton::Estilo::acento, Boton::Talla::m))
{
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(Dibujo::t(titulo));
    setAccessibleName(Dibujo::t(titulo));
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    // The window always takes the card's size, so it grows as fields are added and cannot be
    // resized by hand.
    capa->setSizeConstraint(QLayout::SetFixedSize);
    capa->addWidget(tarjeta_);

    auto* cuerpo = new QWidget;
    // With the grid installed here, each control added to it later becomes a child of this widget.
    cuerpo->setLayout(rejilla_);
    rejilla_->setContentsMargins(18, 16, 18, 16);
    rejilla_->setHorizontalSpacing(10);
    rejilla_->setVerticalSpacing(8);
    tarjeta_->setCuerpo(cuerpo);
    tarjeta_->agregarBoton(cancelar_);
    tarjeta_->agregarBoton(confirmar_);
    connect(cancelar_, &Boton::pulsado, this, &QDialog::reject);
    // `accept` is virtual, so this connection runs the override below, check included.
    connect(confirmar_, &Boton::pulsado, this, &QDialog::accept);
    connect(tarjeta_, &Modal::cerrar, this, &QDialog::reject);
}

CampoDeTexto* Formulario::campo(int fila, int columna, int columnas, const QString& marcador, const QString& texto,
                                const QString& nombre)
{
    auto* c = new CampoDeTexto(marcador);
    c->setTexto(texto);
    c->edicion()->setAccessibleName(Dibujo::t(nombre.isEmpty() ? marcador : nombre));
    rejilla_->addWidget(c, fila, columna, 1, columnas);
    if (!primero_)
        primero_ = c;
    return c;
}

Desplegable* Formulario::desplegable(int fila, const QList<Opcion>& opciones, const QVariant& valor, const QString& nombre)
{
    auto* d = new Desplegable(opciones, valor);
    if (!nombre.isEmpty())
        d->setAccessibleName(Dibujo::t(nombre));
    connect(d, &Desplegable::elegida, d, [d](const QVariant& v) { d->setValor(v); });
    rejilla_->addWidget(d, fila, 0, 1, 2);
    if (!primero_)
        primero_ = d;
    return d;
}

// Runs the check, if there is one, before letting QDialog close with an accepted result. A refusal
// returns without touching the result, so the form stays open.
void Formulario::accept()
{
    // Remembered before the check, which may move the focus; QPointer turns null if the widget is
    // destroyed meanwhile.
    QPointer<QWidget> foco = focusWidget();
    if (revision_ && !revision_()) {
        // Back where the person was once the refusal is read, to correct what was typed.
        activateWindow();
        if (foco)
            foco->setFocus(Qt::OtherFocusReason);
        return;
    }
    QDialog::accept();
}

void Formulario::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // The first field holds the keyboard from the start, its text ready to be typed over,
    // so no key a person types goes to a button.
    if (!primero_)
        return;
    primero_->setFocus(Qt::OtherFocusReason);
    if (auto* c = qobject_cast<CampoDeTexto*>(primero_))
        c->edicion()->selectAll();
}

// Handles the keys itself instead of calling QDialog's handler, which would press a default button
// of its own choosing. The keypad flag is masked out so that Enter on the keypad counts as
// unmodified, whereas Ctrl+Return does not confirm.
void Formulario::keyPressEvent(QKeyEvent* evento)
{
    // Keys a field leaves unused arrive here; only Return and Enter confirm.
    const bool sinModificadores = !(evento->modifiers() & ~Qt::KeypadModifier);
    if (sinModificadores && (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter)) {
        // With the button disabled, Return is still consumed but does nothing.
        if (confirmar_->isEnabled())
            accept();
        return;
    }
    if (sinModificadores && evento->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    evento->ignore();
}

void Formulario::resizeEvent(QResizeEvent* evento)
{
    // The rounding is applied again at each new size, since the window follows its card.
    QDialog::resizeEvent(evento);
    // No square window behind the card's rounded corners.
    redondearVentana(*this, radioDeTarjeta);
}
