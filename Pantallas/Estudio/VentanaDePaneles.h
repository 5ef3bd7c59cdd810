#pragma once
// The floating windows of torn-off panels. The model's `panelesSueltos` is the only truth:
// `sincronizar` opens, reuses or hides one window per panel to match it. Windows are kept
// for reuse and reappear where they were left.

#include "Dominio/Comun/Vocabulario.h"

#include <QPointer>
#include <QWidget>

#include <map>

class EstudioFacade;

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
