#include "SistemaDeDiseno/Componentes/Semaforos.h"

#include "SistemaDeDiseno/Componentes/TextoPlano.h"
#include "SistemaDeDiseno/Componentes/VIcono.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
QPointF centro(int i, double alto) { return {5.5 + i * 19.0, alto / 2}; }
} // namespace

Semaforos::Semaforos(QWidget* padre) : Componente(padre)
{
    setFixedSize(sizeHint());
    TextoPlano::ponerAyuda(*this, QString());
}

int Semaforos::circuloEn(QPointF punto) const
{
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
        if (encima())
            pintarIcono(p, QString::fromUtf8(glifos[i]), c - QPointF(3.5, 3.5), 7, QColor(0, 0, 0, 140));
    }
}

void Semaforos::mouseReleaseEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton)
        return;
    QWidget* ventana = window();
    switch (circuloEn(evento->position())) {
    case 0: ventana->close(); break;
    case 1: ventana->showMinimized(); break;
    case 2: ventana->isMaximized() ? ventana->showNormal() : ventana->showMaximized(); break;
    default: break;
    }
}
