#pragma once
// Going through a window with the keyboard alone, as a person who uses no pointer does:
// Tab and Shift+Tab to a control, Space or Return on it. Where the keyboard cannot get to
// a control, the stops it passed are named.

#include "tests/Pulsar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDebug>
#include <QTest>
#include <QWidget>

#include <algorithm>

namespace Tabular {

inline QWidget* foco()
{
    return QApplication::focusWidget();
}

// What a person hears of the control with the focus.
inline QString dicho(const QWidget* w)
{
    if (!w)
        return QStringLiteral("(no focus)");
    QString texto = w->accessibleName();
    if (texto.isEmpty())
        if (const auto* b = qobject_cast<const QAbstractButton*>(w))
            texto = b->text();
    return Pulsar::nombreDe(w) + QStringLiteral(" «") + texto + QStringLiteral("»");
}

inline bool sellama(const QWidget* w, const QString& nombre)
{
    if (!w)
        return false;
    // A step's row reads its name, then its state.
    if (w->accessibleName() == nombre || w->accessibleName().startsWith(nombre + QStringLiteral(" · ")))
        return true;
    const auto* b = qobject_cast<const QAbstractButton*>(w);
    return b && b->text() == nombre;
}

// Whether `ventana` shows a control called `nombre`: what a person waits to see before
// going to it.
inline bool seVe(const QWidget* ventana, const QString& nombre)
{
    if (!ventana)
        return false;
    const auto controles = ventana->findChildren<QWidget*>();
    return std::any_of(controles.begin(), controles.end(),
                       [&](const QWidget* w) { return w->isVisible() && w->focusPolicy() != Qt::NoFocus && sellama(w, nombre); });
}

// A key where the focus is (to the active window when no widget has it).
inline void tecla(int cual, Qt::KeyboardModifiers modificadores = Qt::NoModifier)
{
    QWidget* w = foco();
    QWidget* destino = w ? w : QApplication::activeWindow();
    QVERIFY2(destino, "no window has the focus");
    QTest::keyClick(destino, Qt::Key(cual), modificadores);
}

// Tab (Shift+Tab going back) until the focus stands on the control called `nombre`.
inline bool hasta(const QString& nombre, bool adelante = true, int maximo = 200)
{
    QStringList pasadas;
    for (int i = 0; i < maximo; ++i) {
        if (sellama(foco(), nombre))
            return true;
        if (pasadas.size() < 80)
            pasadas << dicho(foco());
        QWidget* w = foco() ? foco() : QApplication::activeWindow();
        if (!w)
            break;
        QTest::keyClick(w, Qt::Key_Tab, adelante ? Qt::NoModifier : Qt::ShiftModifier);
    }
    qWarning().noquote() << "Tab never reached" << nombre << "; it passed:\n  " + pasadas.join(QStringLiteral("\n  "));
    return false;
}

} // namespace Tabular
