#pragma once
// A short form of the program's own look: the dialog card (title bar, icon, informative
// text, fields, footer with "Cancelar" and the confirming button) as the whole content of
// a small application-modal window over the window that asked. The focus starts in the
// first field and Tab stays inside the card; Return presses the confirming button (a
// typed letter or Space never does), Esc and "Cancelar" close it unconfirmed.

#include "SistemaDeDiseno/Componentes/Opcion.h"

#include <QDialog>

#include <functional>

class Boton;
class CampoDeTexto;
class Desplegable;
class Modal;
class QGridLayout;

class Formulario : public QDialog {
    Q_OBJECT
public:
    // Texts are Spanish sources, shown translated; `icono` names an icon of the set.
    Formulario(const QString& icono, const QString& titulo, const QString& informativo, const QString& confirmar,
               QWidget* sobre = nullptr);

    // A text field in the grid of two columns; `columnas` 2 spans both. A screen reader
    // calls it `nombre`, or by its placeholder when that says what the field asks for (not
    // when it is an example of an answer).
    CampoDeTexto* campo(int fila, int columna, int columnas, const QString& marcador, const QString& texto = {},
                        const QString& nombre = {});
    // A drop-down over both columns, called `nombre`; it shows the option picked.
    Desplegable* desplegable(int fila, const QList<Opcion>& opciones, const QVariant& valor, const QString& nombre = {});

    // Asked when the form is confirmed: false keeps it open with what was typed (the check
    // says why, as the model's refusals do).
    void ponerRevision(std::function<bool()> revision) { revision_ = std::move(revision); }
    void accept() override;

    Modal* tarjeta() const { return tarjeta_; }
    Boton* botonConfirmar() const { return confirmar_; }
    Boton* botonCancelar() const { return cancelar_; }

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    Modal* tarjeta_;
    QGridLayout* rejilla_;
    Boton* cancelar_;
    Boton* confirmar_;
    QWidget* primero_ = nullptr;
    std::function<bool()> revision_;
};
