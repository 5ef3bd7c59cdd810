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

    // Checked when the person confirms: a non-empty answer is why the entries are refused.
    // It is said in an alert over the form, which stays open with everything typed.
    void setValidar(std::function<QString()> validar) { validar_ = std::move(validar); }
    // The alert's title for a refusal.
    void setTituloDelRechazo(const QString& titulo) { tituloDelRechazo_ = titulo; }

    Modal* tarjeta() const { return tarjeta_; }
    Boton* botonConfirmar() const { return confirmar_; }
    Boton* botonCancelar() const { return cancelar_; }

    void accept() override;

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
    std::function<QString()> validar_;
    QString tituloDelRechazo_;
};
