/*
 * Answers questions about Qt widgets and supplies the keys and texts to feed them, without
 * changing a widget. The naming functions build on each other: nombreDe appends what
 * nombreDeVentana gives, and both shorten with recortado. Visibility is layered too, seVe on
 * seMuestra and that on visibleEnVentana. Widget pointers must not be null, except in
 * terminaElPrograma, which answers false for null.
 */
#include "Herramientas/Explorador/Controles.h"

#include "Herramientas/FotoDeVentana.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTextEdit>

#include <algorithm>

namespace Explorador {

QString recortado(QString texto, int largo)
{
    texto.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // The ellipsis counts towards `largo`: 40 characters with a limit of 32 become 31 plus the
    // ellipsis.
    return texto.size() > largo ? texto.left(largo - 1) + QChar(0x2026) : texto;
}

QString nombreDeVentana(const QWidget* ventana)
{
    // A kind, when there is one, stands alone; the title is added only to a class name.
    const QString tipo = FotoDeVentana::tipo(*ventana);
    if (!tipo.isEmpty())
        return tipo;
    QString nombre = QString::fromLatin1(ventana->metaObject()->className());
    if (!ventana->windowTitle().isEmpty())
        nombre += QStringLiteral(" \u00AB") + recortado(ventana->windowTitle()) + QStringLiteral("\u00BB");
    return nombre;
}

QString nombreDe(const QWidget* w)
{
    QString nombre = QString::fromLatin1(w->metaObject()->className());
    // Names beginning with "qt_" are those Qt gives its internal widgets, and would only clutter
    // the line.
    if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
        nombre += QLatin1Char('#') + w->objectName();
    QString texto;
    if (const auto* b = qobject_cast<const QAbstractButton*>(w))
        texto = b->text();
    // A button showing just an icon has no text, so its accessible name stands in.
    if (texto.isEmpty())
        texto = w->accessibleName();
    if (!texto.isEmpty())
        nombre += QStringLiteral(" \u00AB") + recortado(texto) + QStringLiteral("\u00BB");
    return nombre + QStringLiteral(" en ") + nombreDeVentana(w->window());
}

bool terminaElPrograma(const QWidget* w)
{
    return w && w->objectName() == QLatin1String("reabrir");
}

bool terminaElPrograma(const QAction* a)
{
    if (!a)
        return false;
    // The "&" marks the mnemonic letter: "&Salir" has to compare equal to "Salir".
    const QString texto = QString(a->text()).remove(QLatin1Char('&'));
    // The shortcut recognises a quit action whose text is in another language.
    return a->shortcut() == QKeySequence(QStringLiteral("Ctrl+Q")) || texto == QLatin1String("Salir")
           || texto == QLatin1String("Quit") || texto == QLatin1String("Reabrir");
}

bool escribeTexto(const QWidget* w)
{
    // An editable combo box does not match itself, but the QLineEdit inside it does.
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w)
           || qobject_cast<const QAbstractSpinBox*>(w);
}

bool esControl(const QWidget* w)
{
    if (qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w) || qobject_cast<const QLineEdit*>(w)
        || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractSlider*>(w)
        || qobject_cast<const QTabBar*>(w) || w->inherits("Pulsable"))
        return true;
    // The rows of a list and the page of a text editor are their viewport.
    if (const auto* area = qobject_cast<const QAbstractScrollArea*>(w->parentWidget()); area && area->viewport() == w)
        return qobject_cast<const QAbstractItemView*>(area) || qobject_cast<const QTextEdit*>(area)
               || qobject_cast<const QPlainTextEdit*>(area);
    // ClickFocus is one bit, also set in StrongFocus and WheelFocus but not in TabFocus.
    // WA_SetCursor is required because cursor() otherwise reports the parent's, and each plain
    // child of a hand-cursor widget would pass. Viewports of other scroll areas have already
    // answered false above.
    return (w->focusPolicy() & Qt::ClickFocus) || (w->testAttribute(Qt::WA_SetCursor) && w->cursor().shape() == Qt::PointingHandCursor);
}

bool esSuperficie(const QWidget* w)
{
    // inherits() compares class names as text, derived classes included, so renaming a class
    // without changing this list silently drops it.
    static const char* const clases[] = {"Lienzo", "LienzoPro", "LienzoAnalisis", "Grafica", "GraficaPro",
                                         "GraficaDeOficina", "MapaSTI", "Plano", "CorteDelMuro", "DosRecintos"};
    return std::any_of(std::begin(clases), std::end(clases), [w](const char* c) { return w->inherits(c); });
}

QRect visibleEnVentana(const QWidget* w)
{
    const QWidget* ventana = w->window();
    if (w == ventana)
        return ventana->rect();
    QRect r(w->mapTo(ventana, QPoint(0, 0)), w->size());
    // Each ancestor clips its children: a widget 40 high at y 180 in a parent 200 high keeps 20.
    for (const QWidget* a = w->parentWidget(); a && a != ventana; a = a->parentWidget())
        r &= QRect(a->mapTo(ventana, QPoint(0, 0)), a->size());
    return r & ventana->rect();
}

bool seMuestra(const QWidget* w)
{
    if (!w->isVisible())
        return false;
    const QRect r = visibleEnVentana(w);
    // isVisible() stays true for a widget scrolled out of sight; its clipped rectangle is then
    // empty, with width 0, and fails here.
    return r.width() >= 3 && r.height() >= 3;
}

bool seVe(const QWidget* w)
{
    // isEnabled() is also false when a parent is disabled.
    return w->isEnabled() && seMuestra(w);
}

const QStringList& textos()
{
    // "3.5" and "2,75" try both decimal marks; 1e308 fits in a double, but doubling it overflows
    // to infinity.
    static const QStringList lista{
        QStringLiteral("Sala de juntas"), QStringLiteral("12"), QStringLiteral("0"), QStringLiteral("-3"),
        QStringLiteral("3.5"), QStringLiteral("2,75"), QStringLiteral("%s%n"), QStringLiteral("<b>x"),
        QStringLiteral("1e308"), QStringLiteral("-1e308"), QStringLiteral("nan"), QStringLiteral("ñandú \u00BF?"),
        QString(300, QLatin1Char('w')), QStringLiteral("4000"), QStringLiteral("0.0001")};
    return lista;
}

QString textoDeTecla(int clave, Qt::KeyboardModifiers mods)
{
    // Shift is left out, since it only changes the case below. Ctrl+A therefore carries no text,
    // and teclaSegura has to recognise it by its key code.
    if (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return {};
    switch (clave) {
    case Qt::Key_Space: return QStringLiteral(" ");
    case Qt::Key_Return: return QStringLiteral("\r");
    case Qt::Key_Enter: return QStringLiteral("\r");
    case Qt::Key_Tab: return QStringLiteral("\t");
    case Qt::Key_Backspace: return QStringLiteral("\b");
    case Qt::Key_Escape: return QString(QChar(0x1b));
    case Qt::Key_Delete: return QString(QChar(0x7f));
    default: break;
    }
    // In this range Qt's key codes equal ASCII and letters are capitals: Key_A is 0x41, giving "A"
    // with Shift and "a" without. Arrows and function keys lie far above it and give an empty
    // text.
    if (clave >= Qt::Key_Space && clave <= Qt::Key_AsciiTilde) {
        const QChar c(clave);
        return (mods & Qt::ShiftModifier) ? QString(c) : QString(c.toLower());
    }
    return {};
}

QString nombreDeTecla(int clave, Qt::KeyboardModifiers mods)
{
    // PortableText does not depend on platform or language, so the same key reads alike in every
    // run.
    return QKeySequence(QKeyCombination(mods, Qt::Key(clave))).toString(QKeySequence::PortableText);
}

} // namespace Explorador
