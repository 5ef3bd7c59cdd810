#pragma once
// The floating windows of torn-off panels. The model's `panelesSueltos` is the only truth:
// `sincronizar` opens, reuses or hides one window per panel to match it; a panel the screen
// has no room for beside the study window docks again, with a notice. Windows are kept for
// reuse and reappear where they were left.

#include "Dominio/Comun/Vocabulario.h"

#include <QPointer>
#include <QWidget>

#include <map>
#include <optional>

class EstudioFacade;

// Where the n-th torn-off panel window (counting from 0) of size `tamano` goes beside the
// study window's frame `estudio`: 12 px to its left and 40 px below its top, cascading
// 24 px; at its right when the screen has no room at the left; always inside `disponible`
// (the screen's available area; not checked when invalid) and never over the study
// window: none when the screen has room on neither side.
std::optional<QPoint> lugarDelPanel(const QRect& estudio, const QSize& tamano, int n, const QRect& disponible);

class VentanaDePaneles : public QObject {
    Q_OBJECT
public:
    static VentanaDePaneles& compartida();

    void sincronizar(EstudioFacade& modelo);
    bool visible(Panel panel) const;
    // The window of a panel that was torn off at least once, or null.
    QWidget* ventana(Panel panel) const;
    // The floating panels belong to this program: they hide while another one is in front
    // and come back with it.
    void seguirALaAplicacion(Qt::ApplicationState estado);

private:
    QWidget* crear(Panel panel, EstudioFacade& modelo);
    void olvidar();

    std::map<Panel::Caso, QPointer<QWidget>> ventanas_;
    QPointer<EstudioFacade> modelo_;
};
