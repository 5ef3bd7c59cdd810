/*
 * Two helpers attach to a window as child objects and act on it from outside. One listens to the
 * application's state changes and hides or shows the window, keeping a flag that tells its own
 * hiding apart from a window that was already closed. The other lays eight invisible child widgets
 * along the edges and corners and places them again at each resize or show. A press on one of them
 * starts a resize by the desktop, or else records the pointer and geometry that later moves are
 * measured from.
 */
#include "SistemaDeDiseno/Componentes/Flotante.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QWindow>

#include <algorithm>
#include <optional>

namespace {

// Dynamic property holding a grip's edges as an int, so that grips kept as plain `QWidget`
// pointers can still be told apart.
const char* const kBordes = "bordesDelAsa";

// One grip: a press asks the desktop to resize the window from this edge; where it cannot
// (no window manager, the offscreen platform), the grip moves the edge with the pointer.
class Asa : public QWidget {
public:
    Asa(Qt::Edges bordes, QWidget* ventana) : QWidget(ventana), bordes_(bordes)
    {
        setProperty(kBordes, int(bordes));
        const bool horizontal = bordes == Qt::LeftEdge || bordes == Qt::RightEdge;
        const bool vertical = bordes == Qt::TopEdge || bordes == Qt::BottomEdge;
        const bool diagonal = bordes == (Qt::LeftEdge | Qt::TopEdge) || bordes == (Qt::RightEdge | Qt::BottomEdge);
        setCursor(horizontal ? Qt::SizeHorCursor
                  : vertical ? Qt::SizeVerCursor
                  : diagonal ? Qt::SizeFDiagCursor
                             : Qt::SizeBDiagCursor);
    }

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() != Qt::LeftButton)
            return;
        QWidget* v = window();
        // The native handle is null until the window has been created. When the desktop accepts,
        // `presion_` stays empty and the move handler does nothing.
        const bool delEscritorio = v->windowHandle() && v->windowHandle()->startSystemResize(bordes_);
        if (delEscritorio)
            return;
        // Global coordinates, since the grip itself shifts as the window is resized.
        presion_ = e->globalPosition().toPoint();
        inicio_ = v->geometry();
    }

    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (!presion_ || !(e->buttons() & Qt::LeftButton))
            return;
        QWidget* v = window();
        const QPoint d = e->globalPosition().toPoint() - *presion_;
        const QSize minimo = v->minimumSize(), maximo = v->maximumSize();
        // Each move starts from the geometry at the press, so clamped steps never add up.
        // `QRect::right()` is left + width - 1, hence the + 1 below: with left 100, width 300 and
        // minimum 200, the left edge stops at 400 - 200 = 200.
        QRect g = inicio_;
        // The edge that moves stops where the window would leave its size limits; the
        // opposite edge stays put.
        if (bordes_ & Qt::LeftEdge)
            g.setLeft(std::clamp(inicio_.left() + d.x(), inicio_.right() + 1 - maximo.width(),
                                 inicio_.right() + 1 - minimo.width()));
        if (bordes_ & Qt::RightEdge)
            g.setWidth(std::clamp(inicio_.width() + d.x(), minimo.width(), maximo.width()));
        if (bordes_ & Qt::TopEdge)
            g.setTop(std::clamp(inicio_.top() + d.y(), inicio_.bottom() + 1 - maximo.height(),
                                inicio_.bottom() + 1 - minimo.height()));
        if (bordes_ & Qt::BottomEdge)
            g.setHeight(std::clamp(inicio_.height() + d.y(), minimo.height(), maximo.height()));
        v->setGeometry(g);
    }

    void mouseReleaseEvent(QMouseEvent*) override { presion_.reset(); }

private:
    Qt::Edges bordes_;
    std::optional<QPoint> presion_;
    QRect inicio_;
};

} // namespace

SigueALaAplicacion::SigueALaAplicacion(QWidget* ventana, std::function<bool()> sigue)
    : QObject(ventana), ventana_(ventana), sigue_(std::move(sigue))
{
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &SigueALaAplicacion::alCambiar);
}

void SigueALaAplicacion::alCambiar(Qt::ApplicationState estado)
{
    if (!ventana_)
        return;
    if (estado == Qt::ApplicationActive) {
        // An empty `sigue_` counts as yes.
        if (escondida_ && (!sigue_ || sigue_()))
            ventana_->show();
        // Cleared even when the window is not wanted, so a later activation does not bring it
        // back.
        escondida_ = false;
    } else if (ventana_->isVisible()) {
        // Set only for a visible window; a second inactive state finds it hidden and leaves the
        // flag as it was.
        escondida_ = true;
        ventana_->hide();
    }
}

BordesDeVentana::BordesDeVentana(QWidget* ventana, int grosor) : QObject(ventana), ventana_(ventana), grosor_(grosor)
{
    for (Qt::Edges bordes : {Qt::Edges(Qt::LeftEdge), Qt::Edges(Qt::RightEdge), Qt::Edges(Qt::TopEdge),
                             Qt::Edges(Qt::BottomEdge), Qt::LeftEdge | Qt::TopEdge, Qt::RightEdge | Qt::TopEdge,
                             Qt::LeftEdge | Qt::BottomEdge, Qt::RightEdge | Qt::BottomEdge})
        asas_.push_back(new Asa(bordes, ventana));
    ventana->installEventFilter(this);
    colocar();
}

// Matches the exact combination: a corner is not found by one of its edges, and an unknown
// combination gives null.
QWidget* BordesDeVentana::asa(Qt::Edges bordes) const
{
    for (QWidget* a : asas_)
        if (a->property(kBordes).toInt() == int(bordes))
            return a;
    return nullptr;
}

bool BordesDeVentana::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == ventana_ && (evento->type() == QEvent::Resize || evento->type() == QEvent::Show))
        colocar();
    return QObject::eventFilter(objeto, evento);
}

void BordesDeVentana::colocar()
{
    // The corners are squares large enough to reach inside a rounded window's curve.
    const int w = ventana_->width(), h = ventana_->height(), g = grosor_, e = 2 * grosor_ + 2;
    for (QWidget* a : asas_) {
        const Qt::Edges b(a->property(kBordes).toInt());
        const bool horizontal = b & (Qt::LeftEdge | Qt::RightEdge), vertical = b & (Qt::TopEdge | Qt::BottomEdge);
        const bool esquina = horizontal && vertical;
        // With `grosor_` 5, corners are 12 by 12; in a 300 by 200 window the left grip is 5 by
        // 176, starting at y = 12, so edges and corners do not overlap.
        const int ancho = esquina ? e : horizontal ? g : w - 2 * e;
        const int alto = esquina ? e : vertical ? g : h - 2 * e;
        const int x = b & Qt::LeftEdge ? 0 : b & Qt::RightEdge ? w - ancho : e;
        const int y = b & Qt::TopEdge ? 0 : b & Qt::BottomEdge ? h - alto : e;
        a->setGeometry(x, y, ancho, alto);
        // Over the content, which may have been laid in after the grips.
        a->raise();
    }
}
