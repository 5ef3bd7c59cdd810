#pragma once
// A row's actions, offered two equivalent ways: a context menu on a right click anywhere
// on the row, and a small dots button at the row's trailing end that shows while the
// pointer is over the row (or always). Both open the same items, built each time by the
// caller's function. The row's own content asks `MenuDeRenglon::visibleEn(widget)`
// (or listens to `visibleCambiado`) to make room for the button.

#include "SistemaDeDiseno/Componentes/Componente.h"

#include <QPointer>

#include <functional>

#include <QMenu>
class BotonDePuntos;

class MenuDeRenglon : public QObject {
    Q_OBJECT
public:
    using Armar = std::function<void(QMenu& menu)>;

    // Installs itself on `renglon`; owned by it.
    MenuDeRenglon(QWidget* renglon, Armar armar, bool siempre = false);

    void setSiempre(bool siempre);
    void setFondo(const ColorDinamico& fondo);
    // The dots button shows (hovered or `siempre`).
    bool visible() const { return visible_; }
    QWidget* boton() const;
    // The menu open now, from either way.
    QMenu* menu() const { return menu_; }

    // Whether the dots button of the row that holds `w` shows; false outside any row menu.
    static bool visibleEn(const QWidget* w);

Q_SIGNALS:
    void visibleCambiado(bool visible);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void abrir(QPoint global);
    void actualizar();
    void colocar();

    QWidget* renglon_;
    Armar armar_;
    bool siempre_;
    bool encima_ = false;
    bool visible_ = false;
    BotonDePuntos* boton_;
    QPointer<QMenu> menu_;
};
