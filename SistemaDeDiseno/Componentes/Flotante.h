#pragma once
// What the program's floating tool windows share. They belong to this program: each hides
// while another program is in front and comes back with this one (`SigueALaAplicacion`).
// A frameless one that the user may resize gets its edges and corners as grips
// (`BordesDeVentana`): the desktop resizes the window where it can, and elsewhere the
// window follows the pointer itself; either way never below its minimum size.

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class SigueALaAplicacion : public QObject {
    Q_OBJECT
public:
    // `sigue` says whether the window is still wanted when the program comes back.
    SigueALaAplicacion(QWidget* ventana, std::function<bool()> sigue);

    void alCambiar(Qt::ApplicationState estado);
    // A window the program shows anew is no longer one that it hid.
    void olvidar() { escondida_ = false; }

private:
    QPointer<QWidget> ventana_;
    std::function<bool()> sigue_;
    bool escondida_ = false;
};

class BordesDeVentana : public QObject {
    Q_OBJECT
public:
    // Grips `grosor` points wide along every edge and corner of the top-level `ventana`.
    explicit BordesDeVentana(QWidget* ventana, int grosor = 5);

    // The grip of one edge (`Qt::RightEdge`) or corner (`Qt::RightEdge | Qt::BottomEdge`).
    QWidget* asa(Qt::Edges bordes) const;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void colocar();

    QWidget* ventana_;
    int grosor_;
    std::vector<QWidget*> asas_;
};
