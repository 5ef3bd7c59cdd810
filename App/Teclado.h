#pragma once
// The study window's keys: Delete removes the selection, Return finishes a trace or a
// dimension line, Esc closes the innermost open thing, and a letter picks the tool of the
// current view with that shortcut. Nothing is taken while a text field has the focus or
// Ctrl, Alt or Meta is held; keys of other windows pass by. Esc also closes the settings
// window when no text field has the focus.

#include <QObject>

#include <functional>

class EstudioFacade;
class QKeyEvent;
class Ventanas;

class TecladoDelEstudio : public QObject {
    Q_OBJECT
public:
    explicit TecladoDelEstudio(std::function<Ventanas*()> ventanas, QObject* padre = nullptr);

    // Acts on the model for a key of the study window; answers whether it took the key.
    static bool tecla(EstudioFacade& estudio, int clave, const QString& texto);

    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    std::function<Ventanas*()> ventanas;
};
