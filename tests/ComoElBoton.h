#pragma once
// Whether a button that a painted list draws among its rows looks like a `Boton` of the
// same face: a real `Boton` is painted over the background the list shows beside its
// button, and a few points are compared (the fill, the border, the title's ink), not the
// whole picture.

#include "SistemaDeDiseno/Componentes/Boton.h"

#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QPainter>
#include <QWidget>

namespace ComoElBoton {

inline int distancia(QColor a, QColor b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

// The columns where the title's ink starts and ends, and how much ink there is.
struct Tinta {
    int desde = -1, hasta = -1;
    double cuanta = 0;
};

inline Tinta tinta(const QImage& imagen, QColor fondo)
{
    Tinta t;
    // The middle rows only: the border and the corners stay out.
    for (int x = 3; x < imagen.width() - 3; ++x)
        for (int y = 4; y < imagen.height() - 4; ++y) {
            const int d = distancia(imagen.pixelColor(x, y), fondo);
            if (d < 40)
                continue;
            t.cuanta += d;
            if (t.desde < 0)
                t.desde = x;
            t.hasta = x;
        }
    return t;
}

// What `vista` shows in `rect` (whole pixels) against a `Boton` with `cara`; empty when alike.
inline QString diferencia(QWidget* vista, const QRect& rect, const CaraDeBoton& cara)
{
    const QImage todo = vista->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage copia = todo.copy(rect);
    // The list's own background just left of the button.
    const QColor fondo = todo.pixelColor(rect.left() - 3, rect.center().y());

    Boton boton(cara.titulo, cara.estilo, cara.talla);
    boton.setIcono(cara.icono);
    boton.setFixedSize(rect.size());
    // The accent glow lies mostly outside the button and is the widget's own; inside, the
    // fill covers it.
    boton.setGraphicsEffect(nullptr);
    if (cara.encima) {
        QEnterEvent entrar(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
        QApplication::sendEvent(&boton, &entrar);
    }
    QImage referencia(rect.size(), QImage::Format_ARGB32);
    referencia.fill(fondo);
    boton.render(&referencia, QPoint(), QRegion(), QWidget::DrawChildren);

    const int w = rect.width(), h = rect.height();
    const auto punto = [&](const char* donde, QPoint p) -> QString {
        const QColor a = copia.pixelColor(p), b = referencia.pixelColor(p);
        if (distancia(a, b) <= 4)
            return {};
        return QStringLiteral("%1 (%2, %3): the list shows %4, a Boton %5")
            .arg(QLatin1String(donde))
            .arg(p.x())
            .arg(p.y())
            .arg(a.name(), b.name());
    };
    for (const auto& [donde, p] : {std::pair{"fill", QPoint(5, h / 2)}, std::pair{"top edge", QPoint(w / 2, 0)},
                                   std::pair{"left edge", QPoint(0, h / 2)}, std::pair{"bottom edge", QPoint(w / 2, h - 1)}})
        if (const QString d = punto(donde, p); !d.isEmpty())
            return d;
    const Tinta a = tinta(copia, copia.pixelColor(5, h / 2));
    const Tinta b = tinta(referencia, referencia.pixelColor(5, h / 2));
    if (a.desde < 0 || b.desde < 0)
        return QStringLiteral("no title ink");
    if (std::abs(a.desde - b.desde) > 1 || std::abs(a.hasta - b.hasta) > 1)
        return QStringLiteral("the title spans %1–%2 in the list, %3–%4 in a Boton").arg(a.desde).arg(a.hasta).arg(b.desde).arg(b.hasta);
    if (std::abs(a.cuanta - b.cuanta) > 0.1 * b.cuanta)
        return QStringLiteral("the title's ink is %1 in the list, %2 in a Boton").arg(a.cuanta).arg(b.cuanta);
    return {};
}

} // namespace ComoElBoton

#include "SistemaDeDiseno/Componentes/Resaltable.h"

#include <QTest>

namespace ComoElBoton {

// The colour a `Resaltable` shows over `fondo` once its hover tint has faded in.
inline QColor conResaltado(QColor fondo)
{
    QWidget vista;
    vista.resize(40, 40);
    Resaltable* tinte = Resaltable::sobre(&vista, 6);
    vista.show();
    QEvent entrar(QEvent::Enter);
    QApplication::sendEvent(&vista, &entrar);
    (void)QTest::qWaitFor([&] { return tinte->fase() >= 1; }, 2000);
    QImage imagen(vista.size(), QImage::Format_ARGB32);
    imagen.fill(fondo);
    vista.render(&imagen, QPoint(), QRegion(), QWidget::DrawChildren);
    return imagen.pixelColor(20, 20);
}

} // namespace ComoElBoton
