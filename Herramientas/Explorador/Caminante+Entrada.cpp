// What the walk sees of the windows and how its input goes in: where a device's does.

#include "Herramientas/Explorador/Caminante.h"

#include "Herramientas/Explorador/Cerco.h"
#include "Herramientas/Explorador/Controles.h"
#include "Herramientas/FotoDeVentana.h"
#include "SistemaDeDiseno/Componentes/Dialogo.h"

#include <QApplication>
#include <QFileDialog>
#include <QAction>
#include <QMenu>
#include <QWindow>

#include <algorithm>
#include <tuple>

// The window system's entry for pointer and key input, exported by Qt GUI for its test
// library: the events take the path a real device's do (modality, popups, grabs, double
// click synthesis, shortcuts, the focus widget).
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global, Qt::MouseButtons state,
                                      Qt::MouseButton button, QEvent::Type type, Qt::KeyboardModifiers mods, int timestamp);
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* w, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
                                    const QString& text = QString(), bool autorep = false, ushort count = 1);
QT_END_NAMESPACE

namespace Explorador {

namespace {

// With a menu open, a press or release anywhere on it goes to it, whatever window the
// walk aimed at: not on an item that ends the program.
bool caeEnUnaSalida(QPoint global)
{
    for (QWidget* abierto : QApplication::topLevelWidgets()) {
        auto* menu = qobject_cast<QMenu*>(abierto);
        if (!menu || !menu->isVisible() || !menu->geometry().contains(global))
            continue;
        if (const QAction* item = menu->actionAt(menu->mapFromGlobal(global)); terminaElPrograma(item)) {
            decir(QStringLiteral("   (clic evitado: caería en \u00AB%1\u00BB del menú abierto)").arg(QString(item->text()).remove(QLatin1Char('&'))));
            return true;
        }
    }
    return false;
}

} // namespace

// The visible windows, in an order that does not depend on where they lie in memory. File
// dialogs are not among them: only the walk's own answers go there (Caminante+Dialogos).
std::vector<QWidget*> Caminante::ventanas() const
{
    std::vector<QWidget*> lista;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowHandle() && w->windowType() != Qt::ToolTip && !w->isMinimized()
            && !qobject_cast<QFileDialog*>(w))
            lista.push_back(w);
    const auto clave = [](const QWidget* w) {
        return std::make_tuple(QString::fromLatin1(w->metaObject()->className()), FotoDeVentana::tipo(*w),
                               w->objectName(), w->windowTitle(), w->x(), w->y(), w->width(), w->height());
    };
    std::stable_sort(lista.begin(), lista.end(), [&](const QWidget* a, const QWidget* b) { return clave(a) < clave(b); });
    return lista;
}

// Where a person's input goes: a popup most of the time, a modal dialog, else any window.
QWidget* Caminante::ventanaDeTrabajo()
{
    if (QWidget* p = QApplication::activePopupWidget(); p && moneda(85))
        return p;
    if (QWidget* m = QApplication::activeModalWidget())
        return qobject_cast<QFileDialog*>(m) ? nullptr : m;
    const std::vector<QWidget*> lista = ventanas();
    if (lista.empty())
        return nullptr;
    if (QWidget* activa = QApplication::activeWindow();
        activa && std::find(lista.begin(), lista.end(), activa) != lista.end() && moneda(60))
        return activa;
    return lista[size_t(al(int(lista.size())))];
}

std::vector<QWidget*> Caminante::controlesDe(QWidget* ventana, bool superficies, bool comoSeMuestran) const
{
    const auto visto = [comoSeMuestran](const QWidget* w) { return comoSeMuestran ? seMuestra(w) : seVe(w); };
    std::vector<QWidget*> lista;
    if (esControl(ventana) && !superficies && visto(ventana))
        lista.push_back(ventana);
    for (QWidget* w : ventana->findChildren<QWidget*>()) {
        if (w->isWindow() || !visto(w) || terminaElPrograma(w))
            continue;
        if (superficies ? esSuperficie(w) : esControl(w))
            lista.push_back(w);
    }
    return lista;
}

std::vector<Modal*> Caminante::tarjetasEn(QWidget* ventana, bool comoSeMuestran) const
{
    std::vector<Modal*> lista;
    if (!ventana)
        return lista;
    for (Modal* m : ventana->findChildren<Modal*>())
        if (m->sombra() && m->window() == ventana && (comoSeMuestran ? seMuestra(m) : seVe(m)))
            lista.push_back(m);
    return lista;
}

QPoint Caminante::puntoAlAzar(const QRect& r)
{
    return {r.left() + al(std::max(1, r.width())), r.top() + al(std::max(1, r.height()))};
}

QPoint Caminante::puntoEn(QWidget* w)
{
    return puntoAlAzar(visibleEnVentana(w).translated(-w->mapTo(w->window(), QPoint(0, 0))));
}

void Caminante::raton(QWidget* ventana, QPoint enVentana, QEvent::Type tipo, Qt::MouseButton boton, Qt::MouseButtons estado,
                      Qt::KeyboardModifiers mods)
{
    QWindow* w = ventana ? ventana->windowHandle() : nullptr;
    if (!w)
        return;
    qt_handleMouseEvent(w, QPointF(enVentana), w->mapToGlobal(QPointF(enVentana)), estado, boton, tipo, mods, int(marca_));
}

// Clicks as a window manager lets one: the window comes forward first.
void Caminante::traerAlFrente(QWidget* ventana)
{
    if (!QApplication::activeModalWidget() && !QApplication::activePopupWidget() && QApplication::activeWindow() != ventana)
        ventana->activateWindow();
}

void Caminante::clic(QWidget* w, QPoint donde, Qt::MouseButton boton, Qt::KeyboardModifiers mods, int veces)
{
    // In a file dialog only its name field and its answer buttons: nothing there leads out of the
    // walk's folder.
    if (auto* archivos = qobject_cast<QFileDialog*>(w->window()); archivos && !sePuedePulsar(*archivos, *w)) {
        decir(QStringLiteral("   (clic evitado en el diálogo de archivos: %1)").arg(nombreDe(w)));
        return;
    }
    QPointer<QWidget> ventana(w->window());
    const QPoint p = w->mapTo(ventana, donde);
    if (caeEnUnaSalida(ventana->mapToGlobal(p)))
        return;
    traerAlFrente(ventana);
    marca_ += 1000;  // apart from the last click: never a double click by accident
    for (int i = 0; i < veces && ventana; ++i) {
        raton(ventana, p, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, mods);
        if (!ventana)
            break;
        raton(ventana, p, QEvent::MouseButtonPress, boton, boton, mods);
        marca_ += 40;
        if (!ventana)
            break;
        raton(ventana, p, QEvent::MouseButtonRelease, boton, Qt::NoButton, mods);
        marca_ += 60;
    }
}

void Caminante::clicEnMedio(QWidget* w)
{
    clic(w, visibleEnVentana(w).translated(-w->mapTo(w->window(), QPoint(0, 0))).center(), Qt::LeftButton, {});
}

void Caminante::arrastrar(QWidget* w, QPoint desde, QPoint hasta, Qt::MouseButton boton, Qt::KeyboardModifiers mods)
{
    if (qobject_cast<QFileDialog*>(w->window()))
        return;
    QPointer<QWidget> ventana(w->window());
    const QPoint a = w->mapTo(ventana, desde), b = w->mapTo(ventana, hasta);
    if (caeEnUnaSalida(ventana->mapToGlobal(a)) || caeEnUnaSalida(ventana->mapToGlobal(b)))
        return;
    traerAlFrente(ventana);
    marca_ += 1000;
    raton(ventana, a, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, mods);
    if (ventana)
        raton(ventana, a, QEvent::MouseButtonPress, boton, boton, mods);
    const int pasos = 3 + al(6);
    for (int i = 1; i <= pasos && ventana; ++i) {
        marca_ += 16;
        raton(ventana, a + (b - a) * i / pasos, QEvent::MouseMove, Qt::NoButton, boton, mods);
    }
    marca_ += 16;
    if (ventana)
        raton(ventana, b, QEvent::MouseButtonRelease, boton, Qt::NoButton, mods);
}

QWindow* Caminante::ventanaDelTeclado() const
{
    QWidget* w = QApplication::activePopupWidget();
    if (!w)
        w = QApplication::activeModalWidget();
    if (w && w->windowHandle())
        return w->windowHandle();
    if (QWindow* f = QGuiApplication::focusWindow())
        return f;
    QWidget* activa = QApplication::activeWindow();
    return activa ? activa->windowHandle() : nullptr;
}

void Caminante::tecla(int clave, Qt::KeyboardModifiers mods, QString texto, bool conTexto)
{
    if (!conTexto)
        texto = textoDeTecla(clave, mods);
    // Nothing a file dialog would take as a way out of the walk's folder, or as an order to
    // delete or rename, goes to one.
    if (auto* archivos = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        archivos && !teclaSegura(clave, mods, texto)) {
        decir(QStringLiteral("   (tecla evitada en el diálogo de archivos: %1)").arg(nombreDeTecla(clave, mods)));
        return;
    }
    QPointer<QWindow> w(ventanaDelTeclado());
    if (!w)
        return;
    marca_ += 30;
    qt_handleKeyEvent(w, QEvent::KeyPress, clave, mods, texto);
    if (w)
        qt_handleKeyEvent(w, QEvent::KeyRelease, clave, mods, texto);
}

void Caminante::teclear(const QString& texto)
{
    QWidget* foco = QApplication::focusWidget();
    for (const QChar c : texto) {
        const int clave = c.isLetterOrNumber() && c.unicode() < 0x80 ? c.toUpper().unicode() : (c == QLatin1Char(' ') ? int(Qt::Key_Space) : 0);
        tecla(clave, c.isUpper() ? Qt::ShiftModifier : Qt::KeyboardModifiers(), QString(c), true);
        // The walk stops typing once the focus goes elsewhere (a key closed the field).
        if (QApplication::focusWidget() != foco)
            break;
    }
}

} // namespace Explorador
