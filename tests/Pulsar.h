#pragma once
// Clicking as a person does: only a widget that shows, at a point of it that lies inside its
// window and that no other widget covers. QTest delivers a click to any widget, even one
// laid out past the window's edge; these refuse it and fail the test instead.
//
//   PULSAR(boton);                                  // left click at its centre
//   PULSAR_EN(lienzo, punto);                       // left click at a point of it
//   PULSAR_CON(lista, Qt::RightButton, {}, punto);  // any button and modifiers
//   ESPERAR_Y_PULSAR(boton);                        // once it has slid or faded into reach

#include <QScrollArea>
#include <QString>
#include <QTest>
#include <QWidget>

namespace Pulsar {

inline QString nombreDe(const QWidget* w)
{
    const QString clase = QString::fromLatin1(w->metaObject()->className());
    return w->objectName().isEmpty() ? clase : clase + QLatin1Char(' ') + w->objectName();
}

// Why a person could not click `w` at `donde` (in its own coordinates); empty when they could.
inline QString porQueNo(const QWidget* w, QPoint donde)
{
    if (!w)
        return QStringLiteral("there is nothing to click");
    const QString nombre = nombreDe(w);
    if (!w->isVisible())
        return nombre + QStringLiteral(" is not visible");
    if (!w->rect().contains(donde))
        return nombre + QStringLiteral(": the point (%1, %2) is outside the widget").arg(donde.x()).arg(donde.y());
    // Every ancestor up to the window clips what shows of it; a window (a popup, a
    // dialog) is not clipped by the widget it belongs to.
    for (const QWidget* a = w->isWindow() ? nullptr : w->parentWidget(); a; a = a->isWindow() ? nullptr : a->parentWidget()) {
        const QPoint enA = w->mapTo(a, donde);
        if (!a->rect().contains(enA))
            return nombre + QStringLiteral(" lies outside %1 (%2, %3 in a %4 × %5 area)")
                                .arg(a->isWindow() ? QStringLiteral("its window") : nombreDe(a))
                                .arg(enA.x())
                                .arg(enA.y())
                                .arg(a->width())
                                .arg(a->height());
    }
    if (w->isWindow())
        return {};
    const QWidget* ventana = w->window();
    const QWidget* encima = ventana->childAt(w->mapTo(ventana, donde));
    if (encima != w && !(encima && w->isAncestorOf(encima)))
        return nombre + QStringLiteral(" is covered there by ") + (encima ? nombreDe(encima) : QStringLiteral("its window"));
    return {};
}

inline QPoint centro(const QWidget* w)
{
    return w ? w->rect().center() : QPoint();
}

// Scrolls every scroll area that holds `w` until it shows, as a person scrolls to a control.
inline void traerALaVista(QWidget* w)
{
    for (QWidget* a = w ? w->parentWidget() : nullptr; a; a = a->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(a))
            area->ensureWidgetVisible(w, 0, 0);
}

} // namespace Pulsar

#define PULSAR_CON(objetivo, boton, teclas, punto)                                                                    \
    do {                                                                                                               \
        QWidget* const pulsar_objetivo_ = (objetivo);                                                                  \
        const QPoint pulsar_punto_ = (punto);                                                                          \
        const QString pulsar_motivo_ = Pulsar::porQueNo(pulsar_objetivo_, pulsar_punto_);                             \
        QVERIFY2(pulsar_motivo_.isEmpty(), qPrintable(pulsar_motivo_));                                                \
        if (pulsar_objetivo_)                                                                                          \
            QTest::mouseClick(pulsar_objetivo_, boton, teclas, pulsar_punto_);                                         \
    } while (false)

// A window lays out and slides its columns on later turns of the event loop; a loaded
// machine gets there late, so wait until a person could click there.
#define ESPERAR_PULSABLE(objetivo, punto)                                                                              \
    QTRY_VERIFY2(Pulsar::porQueNo((objetivo), (punto)).isEmpty(), qPrintable(Pulsar::porQueNo((objetivo), (punto))))

#define PULSAR_EN(objetivo, punto) PULSAR_CON(objetivo, Qt::LeftButton, Qt::KeyboardModifiers(), punto)

#define PULSAR(objetivo)                                                                                               \
    do {                                                                                                               \
        QWidget* const pulsar_w_ = (objetivo);                                                                         \
        PULSAR_EN(pulsar_w_, Pulsar::centro(pulsar_w_));                                                               \
    } while (false)

// Waits (up to five seconds) until a person could click the widget's centre, as one waits for
// a control that slides or fades in, then clicks it.
#define ESPERAR_Y_PULSAR(objetivo)                                                                                     \
    do {                                                                                                               \
        QWidget* const pulsar_e_ = (objetivo);                                                                         \
        QTRY_VERIFY2(Pulsar::porQueNo(pulsar_e_, Pulsar::centro(pulsar_e_)).isEmpty(),                                 \
                     qPrintable(Pulsar::porQueNo(pulsar_e_, Pulsar::centro(pulsar_e_))));                              \
        PULSAR(pulsar_e_);                                                                                             \
    } while (false)
