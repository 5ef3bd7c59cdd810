/*
 * Lays out the settings as a sidebar with a search field next to a column with a heading, the
 * current page and a notice banner, all behind a veil that can carry an overlay. Clicks and typed
 * text go to AjustesFacade, and its signals come back to refresh the part concerned, so the model
 * and not the widgets decides what shows. A change of section marks and centres its row, builds a
 * new page and starts or stops the listening that the audio sections need. Showing the window
 * reloads the devices, and hiding it writes pending settings. Esc is resolved in one method,
 * reached from the key handler and from an event filter.
 */
#include "Pantallas/Ajustes/VentanaAjustes.h"

#include "Dominio/Comun/Idioma.h"
#include "Negocio/Ajustes/AjustesFacade.h"
#include "Pantallas/Ajustes/Paginas.h"
#include "Pantallas/Paneles/MarcoDePanel.h"
#include "Pantallas/Inicio/FilaReciente.h"
#include "SistemaDeDiseno/Componentes/Accesible.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/CierreYRotuloDeCampo.h"
#include "SistemaDeDiseno/Componentes/CampoDeTexto.h"
#include "SistemaDeDiseno/Componentes/Dialogo.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "SistemaDeDiseno/Componentes/Semaforos.h"
#include "SistemaDeDiseno/Componentes/Superficie.h"
#include "SistemaDeDiseno/Componentes/VIcono.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>

using Seccion = AjustesFacade::Seccion;

namespace {

// The sidebar's top block: the window can be dragged by it (a double click zooms).
class Arrastre : public Superficie {
public:
    using Superficie::Superficie;

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        // Only the left button drags. The native handle is missing until the window has been
        // created, hence the check; from startSystemMove on, the window system moves the window by
        // itself.
        if (e->button() == Qt::LeftButton)
            if (QWindow* w = window()->windowHandle())
                w->startSystemMove();
    }
    void mouseDoubleClickEvent(QMouseEvent*) override
    {
        QWidget* v = window();
        v->isMaximized() ? v->showNormal() : v->showMaximized();
    }
};

// The last 26 points of the section list fade into the sidebar.
class Desvanecido : public QWidget {
public:
    // Transparent to the mouse because it lies over the last rows, which would otherwise lose
    // their clicks and hover.
    explicit Desvanecido(QWidget* padre) : QWidget(padre) { setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QColor fondo = Fichas::columna().actual();
        QLinearGradient g(0, 0, 0, height());
        QColor claro = fondo;
        // Both ends of the gradient are the sidebar's own colour and differ only in alpha, so the
        // rows fade out without a change of tint. The colour is read at each paint and so follows
        // the theme.
        claro.setAlphaF(0);
        g.setColorAt(0, claro);
        g.setColorAt(1, fondo);
        p.fillRect(rect(), g);
    }
};

// A sidebar row; the selected one carries a 1-pt accent outline.
class FilaDeSeccion : public Tocable {
public:
    using Tocable::Tocable;

protected:
    void pintar(QPainter& p) override
    {
        // The base paints first; the outline goes last so that the row's background does not cover
        // it.
        Tocable::pintar(p);
        if (activo())
            Dibujo::caja(p, QRectF(rect()), 7, Qt::transparent, Dibujo::acento(0.38));
    }
};

// The sections that need live input. showEvent and alCambiarSeccion both ask here, so that opening
// the window on such a section and moving to it behave alike.
bool esAudio(Seccion s) { return s == Seccion::audio || s == Seccion::microfono; }

} // namespace

// The two crear methods must run before the calls at the end, which use the fields they fill in:
// grupos_, desplazablePagina_, banner_ and the rest.
VentanaAjustes::VentanaAjustes(AjustesFacade& modelo, QWidget* padre) : QWidget(padre), modelo_(modelo)
{
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    velo_ = new ConVelo(this);
    raiz->addWidget(velo_);

    auto* cuerpo = new Superficie(Fichas::region());
    auto* fila = new QHBoxLayout(cuerpo);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(0);
    fila->addWidget(crearLista());
    auto* filete = new Filete(true);
    filete->setFixedWidth(1);
    fila->addWidget(filete);
    fila->addWidget(crearColumna(), 1);
    velo_->setFondo(cuerpo);

    connect(&modelo_, &AjustesFacade::busquedaCambio, this, [this] {
        // The field's own textChanged leads back here through the model. Writing the same text
        // again would be useless and would send the cursor to the end while the user types in the
        // middle, so only a different text is set.
        if (busqueda_->text() != modelo_.busqueda())
            busqueda_->setText(modelo_.busqueda());
        rehacerLista();
    });
    connect(&modelo_, &AjustesFacade::seccionCambio, this, &VentanaAjustes::alCambiarSeccion);
    connect(&modelo_, &AjustesFacade::avisoCambio, this, &VentanaAjustes::mostrarAviso);
    connect(&modelo_, &AjustesFacade::overlaysCambio, this, &VentanaAjustes::mostrarOverlay);
    connect(&modelo_, &AjustesFacade::exportado, this, &FilaReciente::mostrarEnLaCarpeta);

    // The signals report later changes only, so the first state is painted by hand.
    rehacerLista();
    mostrarPagina();
    mostrarAviso();
    mostrarOverlay();
}

QWidget* VentanaAjustes::crearLista()
{
    auto* lista = new Superficie(Fichas::columna());
    lista->setFixedWidth(214);
    auto* columna = new QVBoxLayout(lista);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);

    auto* arriba = new Arrastre(Fichas::columna());
    // The same height as the heading in crearColumna, which makes the two dividing lines meet.
    arriba->setFixedHeight(96);
    auto* bloque = new QVBoxLayout(arriba);
    bloque->setContentsMargins(0, 0, 0, 0);
    bloque->setSpacing(0);
    auto* titulo = new QHBoxLayout;
    titulo->setContentsMargins(14, 14, 0, 0);
    titulo->setSpacing(12);
    titulo->addWidget(new Semaforos);
    auto* ajustes = new Texto(QString(), 13, QFont::DemiBold);
    // Looked up directly in the string table, as the title of the window.
    ajustes->setTexto(QStringLiteral("Ajustes"));
    ajustes->setColor(Fichas::texto());
    titulo->addWidget(ajustes);
    titulo->addStretch(1);
    bloque->addLayout(titulo);
    bloque->addStretch(1);

    auto* campo = new Superficie(Fichas::inset());
    campo->setRadio(6);
    campo->setBorde(Fichas::filete2());
    campo->setFixedHeight(28);
    auto* enCampo = new QHBoxLayout(campo);
    enCampo->setContentsMargins(10, 0, 10, 0);
    enCampo->setSpacing(7);
    enCampo->addWidget(new VIcono(QStringLiteral("search"), 12));
    busqueda_ = new QLineEdit(campo);
    busqueda_->setFrame(false);
    busqueda_->setFont(Dibujo::fuente(11.5));
    Dibujo::temaDeEdicion(busqueda_);
    new MarcadorDeCampo(busqueda_, QStringLiteral("Buscar un ajuste"), 11.5);
    // Set before textChanged is connected, so restoring the model's search does not send it back
    // as if it had been typed.
    busqueda_->setText(modelo_.busqueda());
    enCampo->addWidget(busqueda_, 1);
    auto* borrar = new BorrarBusqueda(12);
    borrar->seguir(busqueda_);
    enCampo->addWidget(borrar);
    connect(busqueda_, &QLineEdit::textChanged, &modelo_, &AjustesFacade::fijarBusqueda);
    auto* margen = new QHBoxLayout;
    margen->setContentsMargins(12, 0, 12, 14);
    margen->addWidget(campo);
    bloque->addLayout(margen);
    columna->addWidget(arriba);
    columna->addWidget(new Filete);
    columna->addSpacing(6);

    desplazableLista_ = Paneles::areaDesplazable(lista, Paneles::Barra::ninguna);
    auto* contenido = new Superficie(Fichas::columna());
    grupos_ = new QVBoxLayout(contenido);
    grupos_->setContentsMargins(0, 0, 0, 22);
    grupos_->setSpacing(2);
    desplazableLista_->setWidget(contenido);
    columna->addWidget(desplazableLista_, 1);
    // A child of the scroll area and not of its content, so it stays at the bottom while the rows
    // move beneath it.
    auto* fundido = new Desvanecido(desplazableLista_);
    fundido->setFixedHeight(26);
    // No layout places this strip, so it is put back whenever the scroll range changes, as happens
    // when the list is rebuilt or resized. In an area 400 high it starts at 374; raise() keeps it
    // above the viewport.
    connect(desplazableLista_->verticalScrollBar(), &QScrollBar::rangeChanged, fundido, [this, fundido] {
        fundido->setGeometry(0, desplazableLista_->height() - 26, desplazableLista_->width(), 26);
        fundido->raise();
    });
    // At this point the area has no final size yet. A zero timer waits for the event loop, and
    // using the strip as context cancels the call if it is destroyed before.
    QTimer::singleShot(0, fundido, [this, fundido] {
        fundido->setGeometry(0, desplazableLista_->height() - 26, desplazableLista_->width(), 26);
        fundido->raise();
    });
    return lista;
}

QWidget* VentanaAjustes::crearColumna()
{
    auto* columna = new QWidget;
    auto* capa = new QVBoxLayout(columna);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(0);

    // The panel colour of each theme at 40 % of its own alpha, so an alpha of 1 becomes 0.4 and
    // the region behind shows through.
    auto* cabecera = new Superficie(Fichas::dinamico([](bool claro) {
        QColor c = claro ? Fichas::panel().en(Aspecto::claro) : Fichas::panel().en(Aspecto::oscuro);
        c.setAlphaF(c.alphaF() * 0.4);
        return c;
    }));
    cabecera->setFixedHeight(96);
    auto* textos = new QVBoxLayout(cabecera);
    textos->setContentsMargins(20, 0, 20, 14);
    textos->setSpacing(5);
    textos->addStretch(1);
    nombre_ = new Texto(QString(), 15, QFont::DemiBold);
    nombre_->setColor(Fichas::texto());
    subtitulo_ = new Texto(QString(), 11.5);
    subtitulo_->setColor(Fichas::texto2());
    subtitulo_->setWordWrap(true);
    // At most two lines.
    subtitulo_->setMaximumHeight(QFontMetrics(Dibujo::fuente(11.5)).lineSpacing() * 2 + 1);
    textos->addWidget(nombre_);
    textos->addWidget(subtitulo_);
    capa->addWidget(cabecera);
    capa->addWidget(new Filete);

    desplazablePagina_ = Paneles::areaDesplazable(columna, Paneles::Barra::ninguna);
    capa->addWidget(desplazablePagina_, 1);

    fileteDelBanner_ = new Filete;
    capa->addWidget(fileteDelBanner_);
    banner_ = new QWidget;
    auto* fila = new QHBoxLayout(banner_);
    fila->setContentsMargins(20, 10, 20, 10);
    fila->setSpacing(8);
    iconoDelAviso_ = new VIcono(QStringLiteral("check"), 13);
    iconoDelAviso_->setObjectName(QStringLiteral("iconoDelAviso"));
    fila->addWidget(iconoDelAviso_);
    textoDelAviso_ = new Texto(QString(), 11);
    textoDelAviso_->setColor(Fichas::texto2());
    textoDelAviso_->setWordWrap(true);
    fila->addWidget(textoDelAviso_, 1);
    auto* entendido = new Boton(QStringLiteral("Entendido"), Boton::Estilo::normal, Boton::Talla::s);
    entendido->setObjectName(QStringLiteral("entendido"));
    fila->addWidget(entendido);
    // Only clears the notice in the model; the banner itself is hidden by mostrarAviso when
    // avisoCambio arrives.
    connect(entendido, &Boton::pulsado, &modelo_, [this] { modelo_.quitarAviso(); });
    capa->addWidget(banner_);
    return columna;
}

// Returns null when the section has no row in the list, so callers have to check the result.
Tocable* VentanaAjustes::fila(const QString& seccion) const
{
    for (const auto& [id, f] : filas_)
        if (id == seccion)
            return f;
    return nullptr;
}

// Throws away the whole list and builds it again from modelo_.grupos(). It runs at each change of
// the search, so no pointer to a row may be kept outside filas_.
void VentanaAjustes::rehacerLista()
{
    // takeAt hands over the layout item but not its widget, so each is released on its own. The
    // widget waits for deleteLater because one of its own signals may still be running.
    while (QLayoutItem* item = grupos_->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    // Emptied together with the layout: its pointers refer to rows that are about to be destroyed.
    filas_.clear();
    const auto grupos = modelo_.grupos();
    for (const AjustesFacade::Grupo& g : grupos) {
        auto* titulo = new Versalitas(g.titulo, 8.5, Fichas::texto3(), 0.07);
        titulo->setContentsMargins(18, 10, 18, 5);
        grupos_->addWidget(titulo);
        for (Seccion s : g.secciones) {
            // The frame exists for its side margins: in a sidebar 214 wide, 8 on each side leave
            // the highlighted row 198 and keep it off the edges.
            auto* marco = new QWidget;
            auto* margen = new QHBoxLayout(marco);
            margen->setContentsMargins(8, 0, 8, 0);
            auto* f = new FilaDeSeccion;
            f->setRadio(7);
            f->setFixedHeight(30);
            f->setFondos(Fichas::dinamico([](bool) { return Dibujo::acento(0.12); }), Fichas::control());
            f->cursorDeMano();
            f->disposicion()->setContentsMargins(10, 0, 10, 0);
            f->disposicion()->setSpacing(10);
            auto* icono = new VIcono(AjustesFacade::icono(s), 13);
            auto* nombre = new Texto(AjustesFacade::nombre(s), 12);
            // marcarFila finds the icon and the label by these two object names, so both places
            // must change together.
            icono->setObjectName(QStringLiteral("icono"));
            nombre->setObjectName(QStringLiteral("nombre"));
            f->disposicion()->addWidget(icono);
            f->disposicion()->addWidget(nombre);
            f->disposicion()->addStretch(1);
            f->setObjectName(AjustesFacade::id(s));
            connect(f, &Tocable::pulsado, &modelo_, [this, s] { modelo_.fijarSeccion(s); });
            margen->addWidget(f);
            grupos_->addWidget(marco);
            filas_.emplace_back(AjustesFacade::id(s), f);
        }
    }
    grupos_->addStretch(1);
    // New rows start unmarked, so the current section has to be marked again after each rebuild.
    marcarFila();
}

// Goes through all the rows, not just the new one, so that the row chosen before loses its mark.
// If the current section is not in the list, no row ends up marked.
void VentanaAjustes::marcarFila()
{
    const QString elegida = AjustesFacade::id(modelo_.seccion());
    for (const auto& [id, f] : filas_) {
        const bool activa = id == elegida;
        f->setActivo(activa);
        // The sidebar is a strip of tabs: a screen reader says which section shows.
        Accesible::ponerEleccion(f, Accesible::Eleccion::pestana, activa);
        // Neither result is checked for null: this relies on rehacerLista having given both
        // children their names.
        auto* icono = f->findChild<VIcono*>(QStringLiteral("icono"));
        auto* nombre = f->findChild<Texto*>(QStringLiteral("nombre"));
        icono->setColor(activa ? Fichas::acentoTexto() : Fichas::texto3());
        nombre->setColor(activa ? Fichas::acentoTexto() : Fichas::texto2());
        f->update();
    }
}

// Asks for a vertical margin of half the viewport around the row, 200 in one 400 high, which
// brings the row to the middle or as near as the ends of the list allow.
void VentanaAjustes::centrarFila()
{
    if (Tocable* f = fila(AjustesFacade::id(modelo_.seccion())))
        desplazableLista_->ensureWidgetVisible(f, 0, desplazableLista_->viewport()->height() / 2);
}

// Builds the page anew each time, even for a section visited before, so nothing that lives only in
// the old page's widgets survives a change of section.
void VentanaAjustes::mostrarPagina()
{
    const Seccion s = modelo_.seccion();
    nombre_->setTexto(AjustesFacade::nombre(s));
    subtitulo_->setTexto(AjustesFacade::subtitulo(s));
    auto* envoltura = new Superficie(Fichas::region());
    auto* capa = new QVBoxLayout(envoltura);
    capa->setContentsMargins(0, 0, 0, 24);
    capa->setSpacing(0);
    pagina_ = Paginas::crear(s, modelo_);
    pagina_->setObjectName(AjustesFacade::id(s));
    capa->addWidget(pagina_);
    capa->addStretch(1);
    // setWidget would delete the old page at once. Taking it out first and using deleteLater keeps
    // it alive until the event loop runs, in case the signal being handled started in one of its
    // controls.
    if (QWidget* vieja = desplazablePagina_->takeWidget())
        vieja->deleteLater();
    desplazablePagina_->setWidget(envoltura);
}

void VentanaAjustes::mostrarAviso()
{
    const auto aviso = modelo_.aviso();
    banner_->setVisible(aviso.has_value());
    fileteDelBanner_->setVisible(aviso.has_value());
    if (!aviso)
        return;
    // The icon is reused from one notice to the next, so each tone has to set both its shape and
    // its colour; otherwise one of them would remain from the notice before.
    switch (modelo_.tonoDelAviso()) {
    case Aviso::Tono::bien:
        iconoDelAviso_->setNombre(QStringLiteral("check"));
        iconoDelAviso_->setColor(Fichas::verde());
        break;
    case Aviso::Tono::cuidado:
        iconoDelAviso_->setNombre(QStringLiteral("info"));
        iconoDelAviso_->setColor(Fichas::ambar());
        break;
    case Aviso::Tono::mal:
        iconoDelAviso_->setNombre(QStringLiteral("x"));
        iconoDelAviso_->setColor(Fichas::rojo());
        break;
    }
    textoDelAviso_->setTexto(*aviso);
}

// The key tells which overlay the model asks for, and an empty one means none. If no widget can be
// made for a key, the veil is left as it was.
void VentanaAjustes::mostrarOverlay()
{
    const QString clave = claveDeOverlayDeAjustes(modelo_);
    if (clave.isEmpty()) {
        velo_->ocultar();
        return;
    }
    // The signal may arrive with the same overlay already showing. Building it again would lose
    // whatever its widgets hold, such as half-typed text.
    if (velo_->mostrando() && velo_->clave() == clave)
        return;
    if (QWidget* encima = crearOverlayDeAjustes(clave, modelo_))
        velo_->mostrar(clave, encima);
}

// The list is only marked here, not rebuilt. Moving between the two audio sections calls escuchar
// again without stopping in between; moving to any other section stops the listening.
void VentanaAjustes::alCambiarSeccion()
{
    marcarFila();
    centrarFila();
    mostrarPagina();
    if (esAudio(modelo_.seccion()))
        modelo_.escuchar();
    else
        modelo_.dejarDeEscuchar();
}

void VentanaAjustes::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    // Done before listening starts, so that a device plugged in while the window was hidden is
    // already known.
    modelo_.recargarDispositivos();
    if (esAudio(modelo_.seccion()))
        modelo_.escuchar();
    // Installed here because the top-level window is known for certain only once the widget is
    // shown. Repeating it is harmless: Qt keeps a single entry for the same filter object.
    window()->installEventFilter(this);
    // The window opens with no field being edited, so that Esc closes it: on the row of
    // the section it shows, which a screen reader names; the search field takes the keys
    // once the user goes to it.
    if (Tocable* actual = fila(AjustesFacade::id(modelo_.seccion())); actual && actual->isVisibleTo(this))
        actual->setFocus(Qt::ActiveWindowFocusReason);
    else
        setFocus(Qt::ActiveWindowFocusReason);
    // Deferred because the viewport's height, on which the centring depends, may not be settled
    // during the show event.
    QTimer::singleShot(0, this, &VentanaAjustes::centrarFila);
}

// Returning true swallows the key; when alPulsarEsc declines it, the false lets the window handle
// it as usual.
bool VentanaAjustes::eventFilter(QObject* objeto, QEvent* evento)
{
    // With nothing focused the window itself receives the keys.
    if (objeto == window() && evento->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Escape)
        return alPulsarEsc();
    return QWidget::eventFilter(objeto, evento);
}

void VentanaAjustes::hideEvent(QHideEvent* evento)
{
    QWidget::hideEvent(evento);
    // A text typed just before closing is written as the window goes.
    modelo_.ajustes().guardarLoPendiente();
    // A spontaneous hide comes from the window system, for example on minimising, and leaves the
    // listening on; only a hide made by the program stops it.
    if (!evento->spontaneous())
        modelo_.dejarDeEscuchar();
}

// Each press undoes one step, from the innermost outwards: import, material, supplier, catalogue,
// search field, window. With a material open over the catalogue, the first Esc closes the
// material, the second the catalogue and the third the window. The order of the checks is that
// nesting, so a new overlay needs its place in it. Returns true when the key was used.
bool VentanaAjustes::alPulsarEsc()
{
    // Closing an overlay gives the keys back to the window, not to a field behind it,
    // so that a further Esc closes the next overlay or the window.
    const auto cerrado = [this] {
        setFocus(Qt::OtherFocusReason);
        return true;
    };
    if (modelo_.importacion()) {
        modelo_.cancelarImportacion();
        return cerrado();
    }
    if (modelo_.materialAbierto()) {
        modelo_.fijarMaterialAbierto(std::nullopt);
        return cerrado();
    }
    if (modelo_.proveedorAbierto()) {
        modelo_.fijarProveedorAbierto(std::nullopt);
        return cerrado();
    }
    if (modelo_.mostrandoCatalogo()) {
        modelo_.fijarMostrandoCatalogo(false);
        return cerrado();
    }
    // Esc in the search field leaves it, keeping the search; any other field being
    // edited keeps the key.
    if (QApplication::focusWidget() == busqueda_) {
        setFocus(Qt::OtherFocusReason);
        return true;
    }
    // The ancestor test limits this to fields of this window. With no widget focused the cast
    // gives null, and the method goes on to close the window.
    if (qobject_cast<QLineEdit*>(QApplication::focusWidget()) && window()->isAncestorOf(QApplication::focusWidget()))
        return false;
    window()->close();
    return true;
}

void VentanaAjustes::keyPressEvent(QKeyEvent* evento)
{
    // An Esc that alPulsarEsc declines goes to the base class like any other key, which leaves it
    // unaccepted so that it can reach the parent.
    if (evento->key() == Qt::Key_Escape && alPulsarEsc())
        return evento->accept();
    QWidget::keyPressEvent(evento);
}
