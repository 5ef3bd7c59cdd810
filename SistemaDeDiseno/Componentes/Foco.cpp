#include "SistemaDeDiseno/Componentes/Foco.h"

#include "SistemaDeDiseno/Componentes/Dialogo.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace Foco {

namespace {

bool loToma(const QWidget* w, const QWidget* ventana, Qt::FocusPolicy como)
{
    return (w->focusPolicy() & como) == como && w->isEnabled() && w->isVisibleTo(ventana) && !w->focusProxy();
}

// The stops under `raiz` (itself included) in the window's Tab chain, wherever they stand
// in it; a widget that hands its focus to another is passed over by Tab.
std::vector<QWidget*> paradasBajo(QWidget* raiz)
{
    std::vector<QWidget*> r;
    QWidget* ventana = raiz->window();
    QWidget* w = ventana;
    do {
        if ((w == raiz || raiz->isAncestorOf(w)) && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy())
            r.push_back(w);
        w = w->nextInFocusChain();
    } while (w && w != ventana);
    return r;
}


// Runs `hacer` while `w` takes the focus by Tab: `setTabOrder` moves only widgets that
// take it. A focus proxy takes the policy given to its widget, so it gets its own back.
template <class F>
void comoParada(QWidget* w, F&& hacer)
{
    QWidget* proxy = w->focusProxy();
    const Qt::FocusPolicy suya = w->focusPolicy();
    const Qt::FocusPolicy deProxy = proxy ? proxy->focusPolicy() : Qt::NoFocus;
    if (!(suya & Qt::TabFocus))
        w->setFocusPolicy(Qt::TabFocus);
    hacer();
    if (w->focusPolicy() != suya)
        w->setFocusPolicy(suya);
    if (proxy && proxy->focusPolicy() != deProxy)
        proxy->setFocusPolicy(deProxy);
}



} // namespace

std::vector<QWidget*> nodosBajo(QWidget* raiz)
{
    std::vector<QWidget*> r;
    QWidget* ventana = raiz->window();
    QWidget* w = ventana;
    do {
        if (w == raiz || raiz->isAncestorOf(w))
            r.push_back(w);
        w = w->nextInFocusChain();
    } while (w && w != ventana);
    return r;
}

void encadenarTras(QWidget* tras, const std::vector<QWidget*>& nodos)
{
    // While linked, no widget hands its focus on: `setTabOrder` would move the proxy in
    // its place and leave the widget behind (Tab then jumps from there to the proxy while
    // Shift+Tab passes it by), and a proxy set again puts its widget back before it.
    std::vector<std::pair<QWidget*, QPointer<QWidget>>> proxies;
    for (QWidget* w : nodos)
        if (QWidget* p = w->focusProxy())
            proxies.emplace_back(w, p);
    if (QWidget* p = tras->focusProxy())
        proxies.emplace_back(tras, p);
    for (const auto& [w, p] : proxies)
        w->setFocusProxy(nullptr);
    for (QWidget* w : nodos) {
        if (w == tras || w->window() != tras->window())
            continue;
        comoParada(tras, [&] { comoParada(w, [&] { QWidget::setTabOrder(tras, w); }); });
        tras = w;
    }
    for (const auto& [w, p] : proxies)
        if (p)
            w->setFocusProxy(p);
}

QWidget* primeroEn(QWidget* raiz, Qt::FocusPolicy como)
{
    if (!raiz)
        return nullptr;
    const QWidget* ventana = raiz->window();
    if (loToma(raiz, ventana, como))
        return raiz;
    // The Tab chain is the window's order; walk it from the root through its descendants.
    for (QWidget* w = raiz->nextInFocusChain(); w && w != raiz; w = w->nextInFocusChain())
        if (raiz->isAncestorOf(w) && loToma(w, ventana, como))
            return w;
    return nullptr;
}

void ponerTras(QWidget* antes, QWidget* grupo)
{
    if (!antes || !grupo || antes->window() != grupo->window())
        return;
    if (grupo == antes || grupo->isAncestorOf(antes))
        return;
    // Its own stops, when it lies under `antes`, are not what it goes after.
    QWidget* ultima = antes;
    for (QWidget* w : paradasBajo(antes))
        if (w != grupo && !grupo->isAncestorOf(w))
            ultima = w;
    encadenarTras(ultima, nodosBajo(grupo));
}

void ponerEn(QWidget* lugar, QWidget* grupo)
{
    if (!lugar || !grupo || lugar->window() != grupo->window() || grupo->isAncestorOf(lugar))
        return;
    encadenarTras(lugar, nodosBajo(grupo));
}

bool esCierre(const QWidget* w)
{
    for (const QWidget* a = w ? w->parentWidget() : nullptr; a; a = a->parentWidget())
        if (const auto* barra = qobject_cast<const BarraDeTitulo*>(a))
            return barra->botonDeCierre() == w;
    return false;
}

QWidget* primeroParaTrabajar(QWidget* raiz)
{
    if (!raiz)
        return nullptr;
    const QWidget* ventana = raiz->window();
    // The content first: a title bar's keys (its pin, its close circle) act on the whole
    // window at the next Space.
    const auto enBarra = [](const QWidget* w) {
        for (const QWidget* a = w->parentWidget(); a; a = a->parentWidget())
            if (qobject_cast<const BarraDeTitulo*>(a))
                return true;
        return false;
    };
    QWidget* deLaBarra = nullptr;
    for (QWidget* w : paradasBajo(raiz)) {
        if (!loToma(w, ventana, Qt::TabFocus) || esCierre(w))
            continue;
        if (!enBarra(w))
            return w;
        if (!deLaBarra)
            deLaBarra = w;
    }
    return deLaBarra;
}

namespace {

// Held by the application object, where the focus itself is kept.
constexpr const char* conTecladoAhora = "quilvanoConTeclado";

} // namespace

bool conTeclado()
{
    return qApp && qApp->property(conTecladoAhora).toBool();
}

VigiaDelTeclado::VigiaDelTeclado(QObject* padre) : QObject(padre)
{
    qApp->installEventFilter(this);
}

VigiaDelTeclado::~VigiaDelTeclado()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

bool VigiaDelTeclado::eventFilter(QObject* objeto, QEvent* evento)
{
    switch (evento->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
        if (!conTeclado())
            qApp->setProperty(conTecladoAhora, true);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        if (conTeclado())
            qApp->setProperty(conTecladoAhora, false);
        break;
    default:
        break;
    }
    return QObject::eventFilter(objeto, evento);
}

void empezarEn(QWidget* w)
{
    if (w)
        w->setFocus(Qt::OtherFocusReason);
}

} // namespace Foco
