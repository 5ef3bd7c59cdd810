// The actions a person takes anywhere in the program's windows.

#include "Herramientas/Explorador/Caminante.h"

#include "Dominio/Pasos/Ejemplos.h"
#include "Dominio/Pasos/Plantilla.h"
#include "Herramientas/Explorador/Controles.h"
#include "Herramientas/FotoDeVentana.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Archivo/Archivo.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Negocio/Inicio/InicioFacade.h"
#include "SistemaDeDiseno/Componentes/Dialogo.h"

#include <QApplication>
#include <QFileInfo>
#include <QMenu>

#include <algorithm>
#include <utility>

namespace Explorador {

namespace {

// Beyond this many open projects the walk opens no more.
constexpr int maximoDePestanas = 7;
// The largest window size the walk gives a resizable window.
constexpr QSize tamanoGrande(2400, 1500);

} // namespace

bool Caminante::masPestanas() const
{
    // The limit itself is excluded: with six projects open another may come, with seven none.
    return int(estudio_.abiertos().size()) < maximoDePestanas;
}

// A person facing a card over a window (an in-window dialog, even one on its way out)
// clicks in it most of the time, and half of that on its footer's buttons; else anywhere
// in the window, where the veil takes what falls outside the card.
QWidget* Caminante::controlAlAzar(QWidget* ventana, bool comoSeMuestran)
{
    // Each stage runs only while the list is still empty: the footer, then the whole card, then
    // the window. With a card present the footer is tried in about 40 % of the draws (80 % of 50
    // %), and one without usable controls falls back to its card. Null means that the window
    // offers no control either.
    std::vector<QWidget*> lista;
    if (const std::vector<Modal*> tarjetas = tarjetasEn(ventana, comoSeMuestran); !tarjetas.empty() && moneda(80)) {
        Modal* tarjeta = tarjetas[size_t(al(int(tarjetas.size())))];
        if (moneda(50))
            lista = controlesDe(tarjeta->pie(), false, comoSeMuestran);
        if (lista.empty())
            lista = controlesDe(tarjeta, false, comoSeMuestran);
    }
    if (lista.empty())
        lista = controlesDe(ventana, false, comoSeMuestran);
    return lista.empty() ? nullptr : lista[size_t(al(int(lista.size())))];
}

void Caminante::clicEnControl()
{
    // Chosen as the last action came back, where the control stood then.
    if (enMovimiento_) {
        // The exchange empties clicPrevisto_, so one forecast serves one click at most and a later
        // action cannot repeat it.
        const std::optional<Previsto> previsto = std::exchange(clicPrevisto_, std::nullopt);
        if (!previsto || !previsto->ventana)
            return anotar(QStringLiteral("nada que pulsar mientras se mueve"));
        anotar(QStringLiteral("clic donde estaba %1 (%2, %3)").arg(previsto->nombre).arg(previsto->punto.x()).arg(previsto->punto.y()));
        return clic(previsto->ventana, previsto->punto, Qt::LeftButton, {});
    }
    QWidget* ventana = ventanaDeTrabajo();
    if (!ventana)
        return anotar(QStringLiteral("nada que pulsar"));
    // The entries of a menu are actions, not child widgets, so they need a way of choosing of
    // their own.
    if (auto* menu = qobject_cast<QMenu*>(ventana))
        return elegirEnMenu(menu);
    QWidget* w = controlAlAzar(ventana);
    if (!w)
        return anotar(QStringLiteral("sin controles en ") + nombreDeVentana(ventana));
    // visibleEnVentana answers in window coordinates, while the click is given in those of the
    // control. Taking away the control's origin converts them: a visible part at (110, 60) of a
    // control placed at (100, 50) starts at (10, 10).
    const QRect r = visibleEnVentana(w).translated(-w->mapTo(w->window(), QPoint(0, 0)));
    const QPoint p = moneda(50) ? r.center() : puntoAlAzar(r);
    anotar(QStringLiteral("clic en %1 (%2, %3)").arg(nombreDe(w)).arg(p.x()).arg(p.y()));
    clic(w, p, Qt::LeftButton, {});
}

// Picks in advance the next click and the next card to close, with points in window coordinates.
// clicEnControl and cerrarTarjeta use these instead of looking again while enMovimiento_ is set.
// Both old forecasts are dropped first, so an early return leaves no stale target behind.
void Caminante::prever()
{
    clicPrevisto_.reset();
    cierrePrevisto_.reset();
    QWidget* ventana = ventanaDeTrabajo();
    if (!ventana || qobject_cast<QMenu*>(ventana))
        return;
    // As they show: a dialog on its way out no longer takes input, but a person who saw
    // its button a moment ago clicks there all the same.
    if (QWidget* w = controlAlAzar(ventana, true)) {
        const QRect r = visibleEnVentana(w);
        clicPrevisto_ = Previsto{ventana, moneda(50) ? r.center() : puntoAlAzar(r), nombreDe(w)};
    }
    if (const std::vector<Modal*> tarjetas = tarjetasEn(ventana, true); !tarjetas.empty()) {
        Modal* tarjeta = tarjetas[size_t(al(int(tarjetas.size())))];
        QWidget* circulo = tarjeta->barra() ? tarjeta->barra()->botonDeCierre() : nullptr;
        // A forecast with a window means a click on the circle; one with a null window means Esc.
        // cerrarTarjeta tells the two apart by that pointer alone, and the name only feeds the
        // log.
        if (circulo && seMuestra(circulo) && moneda(50))
            cierrePrevisto_ = Previsto{ventana, visibleEnVentana(circulo).center(), nombreDe(tarjeta)};
        else
            cierrePrevisto_ = Previsto{nullptr, {}, nombreDe(tarjeta)};
    }
}

// Closes one card at random, by its circle half the time if that can be seen, and by Esc
// otherwise. Without a card, or without a forecast while things move, it presses a loose key so
// that the turn is still used.
void Caminante::cerrarTarjeta()
{
    if (enMovimiento_) {
        const std::optional<Previsto> previsto = std::exchange(cierrePrevisto_, std::nullopt);
        if (!previsto)
            return teclaSuelta();
        if (previsto->ventana) {
            anotar(QStringLiteral("cierra con su círculo %1").arg(previsto->nombre));
            return clic(previsto->ventana, previsto->punto, Qt::LeftButton, {});
        }
        anotar(QStringLiteral("tecla Esc en %1").arg(previsto->nombre));
        return tecla(Qt::Key_Escape, {});
    }
    QWidget* ventana = ventanaDeTrabajo();
    // A menu in front counts as having no cards, which leads to teclaSuelta and its precautions
    // for menus.
    const std::vector<Modal*> tarjetas = qobject_cast<QMenu*>(ventana) ? std::vector<Modal*>{} : tarjetasEn(ventana);
    if (tarjetas.empty())
        return teclaSuelta();
    Modal* tarjeta = tarjetas[size_t(al(int(tarjetas.size())))];
    QWidget* circulo = tarjeta->barra() ? tarjeta->barra()->botonDeCierre() : nullptr;
    if (circulo && seVe(circulo) && moneda(50)) {
        anotar(QStringLiteral("cierra con su círculo %1").arg(nombreDe(tarjeta)));
        return clicEnMedio(circulo);
    }
    anotar(QStringLiteral("tecla Esc en %1").arg(nombreDe(tarjeta)));
    tecla(Qt::Key_Escape, {});
}

void Caminante::elegirEnMenu(QMenu* menu)
{
    std::vector<QAction*> lista;
    // Entries that would end the program are left out because they would cut the walk short, and
    // those without geometry because there is no place to click. Disabled entries stay in, as a
    // person may click them too.
    for (QAction* a : menu->actions())
        if (!a->isSeparator() && a->isVisible() && !terminaElPrograma(a) && !menu->actionGeometry(a).isEmpty())
            lista.push_back(a);
    // One time in ten the menu is left without choosing; with no eligible entry that is the only
    // way out.
    if (lista.empty() || moneda(10)) {
        anotar(QStringLiteral("Esc en el menú"));
        return tecla(Qt::Key_Escape, {});
    }
    QAction* a = lista[size_t(al(int(lista.size())))];
    // The "&" marks the mnemonic letter in a Qt action's text and would only clutter the log.
    anotar(QStringLiteral("elige \u00AB%1\u00BB en el menú").arg(QString(a->text()).remove(QLatin1Char('&'))));
    clic(menu, menu->actionGeometry(a).center(), Qt::LeftButton, {});
}

// Asks controlesDe for the other kind of target, with true where the control actions pass false.
// It returns null with a menu in front, with no window or with no such surface, so callers need a
// fallback.
QWidget* Caminante::superficieAlAzar()
{
    QWidget* ventana = ventanaDeTrabajo();
    if (!ventana || qobject_cast<QMenu*>(ventana))
        return nullptr;
    const std::vector<QWidget*> lista = controlesDe(ventana, true);
    return lista.empty() ? nullptr : lista[size_t(al(int(lista.size())))];
}

Qt::KeyboardModifiers Caminante::modificadores()
{
    // The draw runs from 0 to 7: three values give one modifier each, and the other five give
    // none.
    switch (al(8)) {
    case 0: return Qt::ShiftModifier;
    case 1: return Qt::ControlModifier;
    case 2: return Qt::AltModifier;
    default: return {};
    }
}

void Caminante::clicEnSuperficie()
{
    QWidget* w = superficieAlAzar();
    if (!w)
        return clicEnControl();
    const QPoint p = puntoEn(w);
    const Qt::KeyboardModifiers mods = modificadores();
    anotar(QStringLiteral("clic%1 en %2 (%3, %4)").arg(mods ? QStringLiteral(" con ") + nombreDeTecla(0, mods) : QString())
               .arg(nombreDe(w)).arg(p.x()).arg(p.y()));
    clic(w, p, Qt::LeftButton, mods);
}

// Half the time the plan or a chart, else a control of the window in front.
void Caminante::pulsarSuperficieOControl(const QString& como, Qt::MouseButton boton, int veces)
{
    QWidget* w = moneda(50) ? superficieAlAzar() : nullptr;
    if (!w) {
        QWidget* ventana = ventanaDeTrabajo();
        if (!ventana || qobject_cast<QMenu*>(ventana))
            return anotar(QStringLiteral("nada donde hacer ") + como);
        const std::vector<QWidget*> lista = controlesDe(ventana, false);
        if (lista.empty())
            return anotar(QStringLiteral("sin controles en ") + nombreDeVentana(ventana));
        w = lista[size_t(al(int(lista.size())))];
    }
    const QPoint p = puntoEn(w);
    anotar(QStringLiteral("%1 en %2 (%3, %4)").arg(como, nombreDe(w)).arg(p.x()).arg(p.y()));
    clic(w, p, boton, {}, veces);
}

void Caminante::arrastre()
{
    QWidget* w = superficieAlAzar();
    if (!w)
        return clicEnControl();
    // Three times in ten the end lies at most 4 pixels from the start on each axis (al(9) - 4 runs
    // from -4 to 4), which tries drags hardly longer than a click. Such an end may fall just
    // outside the surface.
    const QPoint a = puntoEn(w), b = moneda(30) ? a + QPoint(al(9) - 4, al(9) - 4) : puntoEn(w);
    // The left button takes 85 %; the second draw splits the remaining 15 % evenly between the
    // middle and the right one.
    const Qt::MouseButton boton = moneda(85) ? Qt::LeftButton : (moneda(50) ? Qt::MiddleButton : Qt::RightButton);
    const Qt::KeyboardModifiers mods = modificadores();
    anotar(QStringLiteral("arrastra%1%2 en %3 de (%4, %5) a (%6, %7)")
               .arg(boton == Qt::LeftButton ? QString() : boton == Qt::MiddleButton ? QStringLiteral(" con el botón central")
                                                                                    : QStringLiteral(" con el botón derecho"))
               .arg(mods ? QStringLiteral(" con ") + nombreDeTecla(0, mods) : QString())
               .arg(nombreDe(w)).arg(a.x()).arg(a.y()).arg(b.x()).arg(b.y()));
    arrastrar(w, a, b, boton, mods);
}

void Caminante::pasarPorEncima()
{
    QWidget* ventana = ventanaDeTrabajo();
    if (!ventana)
        return anotar(QStringLiteral("nada por donde pasar"));
    const QPoint p = puntoAlAzar(ventana->rect());
    anotar(QStringLiteral("pasa el puntero por %1 (%2, %3)").arg(nombreDeVentana(ventana)).arg(p.x()).arg(p.y()));
    marca_ += 200;
    raton(ventana, p, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, {});
}

void Caminante::teclaSuelta()
{
    // Tab and Space stand twice in the table so that they come up twice as often as the others.
    static const int claves[] = {Qt::Key_Tab,   Qt::Key_Tab,    Qt::Key_Backtab, Qt::Key_Space,    Qt::Key_Space,
                                 Qt::Key_Return, Qt::Key_Escape, Qt::Key_Left,    Qt::Key_Right,    Qt::Key_Up,
                                 Qt::Key_Down,  Qt::Key_Delete, Qt::Key_Backspace, Qt::Key_Home,   Qt::Key_End,
                                 Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_F6, Qt::Key_M, Qt::Key_V, Qt::Key_P,
                                 Qt::Key_R,     Qt::Key_C,      Qt::Key_A};
    int clave = claves[al(int(std::size(claves)))];
    Qt::KeyboardModifiers mods;
    // Qt reports Shift+Tab as Key_Backtab, so that key goes with its modifier. The four arrow keys
    // have consecutive codes from Key_Left to Key_Down, which lets one range test cover them; a
    // quarter of them are sent with Shift.
    if (clave == Qt::Key_Backtab)
        mods = Qt::ShiftModifier;
    else if (clave >= Qt::Key_Left && clave <= Qt::Key_Down && moneda(25))
        mods = Qt::ShiftModifier;
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    // A letter in an open menu picks an item by its initial; the walk's menu choices
    // avoid the items that end the program, so letters stay out of menus.
    if (menu && clave >= Qt::Key_A && clave <= Qt::Key_Z)
        clave = Qt::Key_Down;
    // Space and Return trigger the focused button or the active menu entry. When either would end
    // the program, a harmless Tab goes out instead. This test has to follow the letter replacement
    // above, so that it judges the key really sent.
    const bool acepta = clave == Qt::Key_Space || clave == Qt::Key_Return;
    if (acepta && (terminaElPrograma(QApplication::focusWidget()) || (menu && terminaElPrograma(menu->activeAction()))))
        clave = Qt::Key_Tab;
    const QWidget* foco = QApplication::focusWidget();
    anotar(QStringLiteral("tecla %1 (foco: %2)").arg(nombreDeTecla(clave, mods), foco ? nombreDe(foco) : QStringLiteral("ninguno")));
    tecla(clave, mods);
}

void Caminante::atajo()
{
    // Ctrl+Q is not in the table: like the menu choices, the shortcuts must not end the program.
    // Keep that in mind when adding one.
    static const QKeyCombination atajos[] = {
        Qt::CTRL | Qt::Key_1, Qt::CTRL | Qt::Key_2, Qt::CTRL | Qt::Key_3, Qt::CTRL | Qt::Key_4, Qt::CTRL | Qt::Key_5,
        Qt::CTRL | Qt::Key_N, Qt::CTRL | Qt::Key_W, Qt::CTRL | Qt::Key_Z, Qt::CTRL | Qt::SHIFT | Qt::Key_Z,
        Qt::CTRL | Qt::Key_K, Qt::CTRL | Qt::Key_E, Qt::CTRL | Qt::Key_Comma, Qt::CTRL | Qt::Key_S,
        Qt::CTRL | Qt::Key_F, Qt::CTRL | Qt::Key_Tab};
    const QKeyCombination c = atajos[al(int(std::size(atajos)))];
    if (qobject_cast<QMenu*>(QApplication::activePopupWidget()))
        return teclaSuelta();
    // PortableText writes the shortcut the same way on every platform and in every language, so
    // logs can be compared.
    anotar(QStringLiteral("atajo %1").arg(QKeySequence(c).toString(QKeySequence::PortableText)));
    tecla(c.key(), c.keyboardModifiers());
}

void Caminante::escribir()
{
    QWidget* foco = QApplication::focusWidget();
    if (qobject_cast<QMenu*>(QApplication::activePopupWidget()) || !foco)
        return teclaSuelta();
    const QString texto = textos()[al(int(textos().size()))];
    const int despues = al(3);  // 0 nothing, 1 Return, 2 Tab
    anotar(QStringLiteral("escribe \u00AB%1\u00BB%2 en %3")
               .arg(recortado(texto, 40), despues == 1 ? QStringLiteral(" y Return") : despues == 2 ? QStringLiteral(" y Tab") : QString(),
                    nombreDe(foco)));
    // Asked before any key goes out: the keys may close the window that holds foco, so the pointer
    // is not used after this line.
    const bool campo = escribeTexto(foco);
    // Selecting everything first makes the text replace the field's content; in the other cases it
    // goes in at the cursor. Outside a text field the characters are sent as plain key presses.
    if (campo && moneda(70))
        tecla(Qt::Key_A, Qt::ControlModifier);
    teclear(texto);
    if (despues == 1)
        tecla(Qt::Key_Return, {});
    else if (despues == 2)
        tecla(Qt::Key_Tab, {});
}

void Caminante::pestanaDeProyecto()
{
    // If several windows or strips match, the last one found is used.
    QWidget* estudio = nullptr;
    for (QWidget* w : ventanas())
        if (FotoDeVentana::tipo(*w) == QLatin1String("estudio"))
            estudio = w;
    QWidget* tira = nullptr;
    if (estudio)
        for (QWidget* w : estudio->findChildren<QWidget*>())
            if (w->inherits("PestanasDeProyecto") && seVe(w))
                tira = w;
    // An open modal window or popup would keep the click from reaching the strip, so the turn goes
    // to whatever is in front.
    if (!tira || QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return clicEnControl();
    std::vector<QWidget*> teclas;
    for (QWidget* w : tira->findChildren<QWidget*>())
        if (w->inherits("Pulsable") && seVe(w))
            teclas.push_back(w);
    if (teclas.empty())
        return clicEnControl();
    QWidget* w = teclas[size_t(al(int(teclas.size())))];
    if (moneda(15)) {
        anotar(QStringLiteral("Espacio en la pestaña %1").arg(nombreDe(w)));
        // The focus has to move first, since the key is sent without naming a target.
        w->setFocus(Qt::TabFocusReason);
        return tecla(Qt::Key_Space, {});
    }
    const QPoint p = w->rect().center();
    anotar(QStringLiteral("clic en la pestaña %1 (%2, %3)").arg(nombreDe(w)).arg(p.x()).arg(p.y()));
    clic(w, p, Qt::LeftButton, {});
}

const Proyecto& Caminante::muestraAlAzar()
{
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid.
    static const std::vector<Proyecto> muestras{Ejemplos::casaReforma(), Ejemplos::aulaTlalpan(), Ejemplos::cafeRoma(),
                                                EjemplosPro::aereo(),     EjemplosPro::impacto(),   EjemplosPro::oficina(),
                                                EjemplosPro::prediccion()};
    return muestras[size_t(al(int(muestras.size())))];
}

QString Caminante::escribirMuestra(const Proyecto& p)
{
    const Ajustes::Datos& d = Ajustes::compartidos().d();
    // The path follows the project folder and the file naming of the current settings, as a saved
    // project's would.
    const QString paquete = Archivo::rutaLibre(p.nombre, QString(), Archivo::Opciones{d.carpetaDeProyectos, d.nombreDelArchivo});
    try {
        Archivo::guardar(p, paquete, Archivo::Paquete::nuevo);
    } catch (const Archivo::Error& e) {
        // A failed write is noted as a finding and does not stop the walk; the path is returned
        // either way.
        hallazgo(QStringLiteral("la muestra no se pudo escribir: ") + e.motivo);
    }
    return paquete;
}

void Caminante::abrirOtro()
{
    // With the window busy or the limit of projects reached, the turn goes to changing tabs
    // instead.
    if (!libre() || !masPestanas())
        return pestanaDeProyecto();
    if (moneda(40))
        return proyectoNuevo();
    // The sample is written to disk and opened from there, so the walk also exercises saving and
    // reading a package.
    const Proyecto& p = muestraAlAzar();
    const QString paquete = escribirMuestra(p);
    anotar(QStringLiteral("abre la muestra \u00AB%1\u00BB (%2)").arg(p.nombre, QFileInfo(paquete).fileName()));
    inicio_.abrir(paquete);
}

void Caminante::proyectoNuevo()
{
    // The first kind of job stands twice, so it comes up in two of six draws.
    static const Trabajo trabajos[] = {Trabajo::acondicionamiento, Trabajo::acondicionamiento, Trabajo::aislamientoAereo,
                                       Trabajo::impacto, Trabajo::oficinaAbierta, Trabajo::prediccion};
    const Trabajo trabajo = trabajos[al(int(std::size(trabajos)))];
    const std::vector<Plantilla>& plantillas = Plantilla::deFabrica();
    const Plantilla& plantilla = plantillas[size_t(al(int(plantillas.size())))];
    // The counter gives each project of the walk its own name and client number.
    ++nuevos_;
    const QString nombre = QStringLiteral("Explorado %1").arg(nuevos_);
    anotar(QStringLiteral("crea el proyecto \u00AB%1\u00BB (%2%3) desde la ventana de inicio")
               .arg(nombre, InicioFacade::nombreDelTrabajo(trabajo),
                    trabajo != Trabajo::prediccion ? QStringLiteral(", ") + plantilla.nombre : QString()),
           numero_ > 0);  // the start of a walk from a new project is no action of it
    // Drives the start window's model directly, without clicks, in the order a person would
    // follow: begin, kind of job, name and client, and only then the next step.
    inicio_.empezarNuevo();
    inicio_.elegir(trabajo);
    inicio_.ponerNombre(nombre);
    inicio_.ponerCliente(QStringLiteral("Cliente %1").arg(nuevos_));
    if (trabajo == Trabajo::acondicionamiento)
        inicio_.aPlantillas();
    else
        inicio_.trasQuienYDonde();
    // The template is applied only if the flow really stands at that step, since the route depends
    // on the job. The template was drawn in any case, used or not.
    if (inicio_.paso() == InicioFacade::Paso::plantilla) {
        inicio_.ponerPlantilla(plantilla);
        inicio_.usarPlantilla();
    }
}

void Caminante::redimensionar()
{
    std::vector<QWidget*> lista;
    // Equal minimum and maximum sizes mean a window of fixed size, which cannot be resized.
    for (QWidget* w : ventanas())
        if (w->minimumSize() != w->maximumSize() && !qobject_cast<QMenu*>(w))
            lista.push_back(w);
    if (lista.empty() || !libre())
        return esperar();
    QWidget* w = lista[size_t(al(int(lista.size())))];
    // The maximum is cut to tamanoGrande and then raised to the minimum again, in that order, so
    // it cannot fall below it even for a window whose minimum is larger. That keeps the argument
    // of al at 1 or more.
    const QSize minimo = w->minimumSize().expandedTo(QSize(1, 1));
    const QSize maximo = w->maximumSize().boundedTo(tamanoGrande).expandedTo(minimo);
    // The + 1 makes the maximum reachable: from 800 to 2400 the draw is al(1601), 0 to 1600, and
    // the width runs from 800 to 2400.
    QSize tamano(minimo.width() + al(maximo.width() - minimo.width() + 1), minimo.height() + al(maximo.height() - minimo.height() + 1));
    // A quarter of the time the exact minimum, a quarter the exact maximum, where layouts are most
    // strained; otherwise the random size stays.
    switch (al(4)) {
    case 0: tamano = minimo; break;
    case 1: tamano = maximo; break;
    default: break;
    }
    anotar(QStringLiteral("redimensiona %1 a %2×%3").arg(nombreDeVentana(w)).arg(tamano.width()).arg(tamano.height()));
    w->resize(tamano);
}

void Caminante::esperar()
{
    // Only records the pause, from 200 to 2499 ms; nothing blocks here.
    esperaSiguiente_ = 200 + al(2300);
    anotar(QStringLiteral("espera %1 ms (autoguardado y relojes)").arg(esperaSiguiente_));
}

} // namespace Explorador
