#pragma once
// The small painted controls the start window and its dialogs are made of: buttons, text
// labels in token colours, the dialog card, and the notice card. They read
// the design tokens when they paint, so a theme change needs only a repaint.

#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/CampoDeTexto.h"
#include "SistemaDeDiseno/Componentes/Dialogo.h"
#include "SistemaDeDiseno/Fichas.h"
#include "SistemaDeDiseno/Icono.h"

#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;
class QVBoxLayout;

class Pulsable;

namespace Inicio {

using Color = std::function<QColor()>;

// A token as a colour read at paint time.
inline Color de(const ColorDinamico& ficha)
{
    return [&ficha] { return ficha.actual(); };
}

// Text in a token colour and a design type style.
class Rotulo : public QLabel {
public:
    Rotulo(const QString& texto, double puntos, QFont::Weight peso, Color color, QWidget* padre = nullptr);
    void ponerColor(Color color);

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    Color color_;
};

// A small-capitals caption in the tertiary text colour, letter-spaced by 0.07 of its size.
QWidget* versalitas(const QString& texto, double puntos, QWidget* padre = nullptr);

// The design system's button, built the way these screens ask for it, and pressable from
// code (the dialogs' default-button key).
class Boton : public ::Boton {
public:
    Boton(const QString& titulo, Estilo estilo, Talla talla = Talla::s, std::optional<Icono> icono = std::nullopt,
          QWidget* padre = nullptr);
    // Icon and title at the left instead of centred, over the whole offered width.
    void alinearALaIzquierda(bool izquierda);
    void click() { emit pulsado(); }
};

// A link-like text button in the accent text colour: no button chrome, but the focus
// ring, Space and Return of every button.
class Enlace : public Pulsable {
public:
    Enlace(const QString& titulo, QWidget* padre = nullptr);
    QString titulo() const { return titulo_; }
    QSize sizeHint() const override;

protected:
    void pintar(QPainter& pintor) override;
    double radioDeFoco() const override { return 4; }

private:
    QString titulo_;
};

// The design system's dialog card with what the wizard dialogs share: a body layout,
// buttons made from a title and a style, a close action, and Return pressing the default
// button while it is enabled.
class Modal : public ::Modal {
public:
    Modal(Icono icono, const QString& titulo, const QString& subtitulo, int ancho, QWidget* padre = nullptr);

    QVBoxLayout* cuerpo() const { return cuerpo_; }
    void ponerNota(const QString& nota, bool markdown = false);
    Boton* agregarBoton(const QString& titulo, Boton::Estilo estilo, bool predeterminado = false);
    Boton* predeterminado() const { return predeterminado_; }
    std::function<void()> alCerrar;

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    QVBoxLayout* cuerpo_;
    Boton* predeterminado_ = nullptr;
};

// Return and Enter press a wizard dialog's default button wherever the focus stands; a
// focused choice cell, which Space chooses, leaves them to the dialog: true when it does.
bool dejarAlDialogo(QKeyEvent* evento);

// Cells that are one set of choices, as radio buttons are (the use cards, the templates):
// the shown, enabled sibling of `aqui`'s own kind that an arrow key, Home or End goes to,
// in reading order (by rows, then left to right; Up and Down to the nearest across in the
// row above or below). Null for any other key, or with no such cell; `aqui` itself at an end.
QWidget* opcionHacia(const QWidget* aqui, const QKeyEvent* evento);
// The arrow key, Home or End of `evento` moves the focus to the cell `opcionHacia` names
// and chooses it, as a click would; false for any other key.
bool elegirConFlecha(Pulsable* aqui, QKeyEvent* evento);

// A round step badge: its number in a ring, or a check mark when done.
void pintarMarcaDePaso(QPainter& pintor, const QRectF& caja, int numero, bool hecho);

// An icon of the design set at a side, centred in a box.
void pintarIcono(QPainter& pintor, Icono icono, const QRectF& caja, double lado, const QColor& color);

// A hairline in a token colour.
QWidget* filete(QWidget* padre, const ColorDinamico& color = Fichas::filete(),
                Qt::Orientation orientacion = Qt::Horizontal);

} // namespace Inicio
