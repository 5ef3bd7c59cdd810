/*
 * Draws three circles in a row and lets a left click or a screen reader's press close, minimise or
 * maximise the window that holds them. Both routes meet in `accionar`: the mouse arrives through
 * `circuloEn`, the reader through an accessible part per circle that carries the same index, 0 to
 * 2. Painting, hit testing and the reader's rectangles all take their positions from `centro`, so
 * they agree.
 */
#include "SistemaDeDiseno/Componentes/Semaforos.h"

#include "SistemaDeDiseno/Componentes/AccesoConPartes.h"
#include "SistemaDeDiseno/Componentes/TextoPlano.h"
#include "SistemaDeDiseno/Componentes/VIcono.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
// Circles are 11 wide with 8 between them, so centres lie 19 apart: 5.5, 24.5 and 43.5 in the
// 49-wide strip.
QPointF centro(int i, double alto) { return {5.5 + i * 19.0, alto / 2}; }

const char* const nombresDeCirculo[] = {"Cerrar", "Minimizar", "Zoom"};

class AccesoDeCirculo : public AccesoDeParte {
public:
    using AccesoDeParte::AccesoDeParte;

    Semaforos* semaforos() const { return static_cast<Semaforos*>(dueno_.data()); }
    // The other methods ask this before using the owner or indexing the names, so a null owner
    // gives empty answers.
    bool isValid() const override { return semaforos() && indice_ >= 0 && indice_ < 3; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && isValid() ? Dibujo::t(QString::fromUtf8(nombresDeCirculo[indice_])) : QString();
    }
    QRect rect() const override { return isValid() ? enLaPantalla(semaforos()->rectDeCirculo(indice_)) : QRect(); }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override
    {
        QAccessible::State estado;
        // The order matters: `isVisible` is reached only once the owner is known to exist.
        estado.invisible = !isValid() || !semaforos()->isVisible();
        return estado;
    }
    void doAction(const QString& accion) override
    {
        if (accion == pressAction() && isValid())
            semaforos()->accionar(indice_);
    }
};

// The window's title bar, called by the window's title.
class AccesoDeSemaforos : public AccesoConPartes {
public:
    explicit AccesoDeSemaforos(Semaforos* s) : AccesoConPartes(s, QAccessible::TitleBar) {}
    QString text(QAccessible::Text t) const override
    {
        const QString texto = QAccessibleWidget::text(t);
        // The window's title stands in only for an empty name; other kinds of text pass unchanged.
        return t == QAccessible::Name && texto.isEmpty() ? widget()->window()->windowTitle() : texto;
    }

protected:
    int cuantasPartes() const override { return 3; }
    QAccessibleInterface* crearParte(int indice) const override
    {
        return new AccesoDeCirculo(static_cast<Semaforos*>(widget()), indice);
    }
};

QAccessibleInterface* accesoDeSemaforos(const QString&, QObject* objeto)
{
    auto* s = qobject_cast<Semaforos*>(objeto);
    return s ? new AccesoDeSemaforos(s) : nullptr;
}

} // namespace

Semaforos::Semaforos(QWidget* padre) : Componente(padre)
{
    // A static local runs its initialiser once, so the factory is installed with the first
    // instance and not again.
    static const bool instalado = (QAccessible::installFactory(accesoDeSemaforos), true);
    Q_UNUSED(instalado);
    setFixedSize(sizeHint());
    TextoPlano::ponerAyuda(*this, QString());
}

int Semaforos::circuloEn(QPointF punto) const
{
    // The reach of 7.5 is wider than the drawn 5.5. The first circle answers up to x = 13 and the
    // second from x = 17 at mid-height, so no point belongs to two.
    for (int i = 0; i < 3; ++i)
        if (QLineF(punto, centro(i, height())).length() <= 7.5)
            return i;
    return -1;
}

void Semaforos::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const char* const glifos[] = {"x", "minus", "plus"};
    for (int i = 0; i < 3; ++i) {
        const QPointF c = centro(i, height());
        p.setPen(Qt::NoPen);
        p.setBrush(Fichas::semaforo()[size_t(i)]);
        p.drawEllipse(c, 5.5, 5.5);
        // The glyph is 7 wide, so starting it 3.5 up and left of the centre centres it.
        if (encima())
            pintarIcono(p, QString::fromUtf8(glifos[i]), c - QPointF(3.5, 3.5), 7, QColor(0, 0, 0, 140));
    }
}

QRectF Semaforos::rectDeCirculo(int i) const
{
    const QPointF c = centro(i, height());
    return {c.x() - 5.5, c.y() - 5.5, 11, 11};
}

void Semaforos::mouseReleaseEvent(QMouseEvent* evento)
{
    if (evento->button() == Qt::LeftButton)
        accionar(circuloEn(evento->position()));
}

void Semaforos::accionar(int i)
{
    QWidget* ventana = window();
    switch (i) {
    case 0: ventana->close(); break;
    case 1: ventana->showMinimized(); break;
    case 2: ventana->isMaximized() ? ventana->showNormal() : ventana->showMaximized(); break;
    // Takes the −1 that `circuloEn` gives for a release between circles.
    default: break;
    }
}
