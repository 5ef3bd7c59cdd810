/*
 * Lays out the start window in two columns and keeps it in step with an InicioFacade. User actions
 * call the facade or this window's own members; the facade's change signals come back to
 * rehacerLista, alCambiarElPaso and alCambiarElError, which read its current state and rebuild the
 * list, the dialog or the notice from it. The view therefore holds little state of its own: the
 * step last shown and pointers to the widgets it refills. A veil carries the dialogs above the
 * columns, and the notice is kept above both.
 */
#include "Pantallas/Inicio/VentanaInicio.h"

#include "SistemaDeDiseno/Componentes/Componente.h"

#include "Dominio/Comun/Idioma.h"
#include "Negocio/Inicio/InicioFacade.h"
#include "Pantallas/Inicio/FilaReciente.h"
#include "Pantallas/Inicio/ImagenDelPlano.h"
#include "Pantallas/Inicio/ModalPlantillas.h"
#include "Pantallas/Inicio/ModalProyectoNuevo.h"
#include "Pantallas/Inicio/ModalTrabajo.h"
#include "Pantallas/Inicio/Piezas.h"
#include "Pantallas/Paneles/PilaDeAvisos.h"
#include "SistemaDeDiseno/Apariencia.h"
#include "SistemaDeDiseno/Componentes/CajaDeBusqueda.h"
#include "SistemaDeDiseno/Componentes/Dialogo.h"
#include "SistemaDeDiseno/Componentes/Semaforos.h"
#include "SistemaDeDiseno/Componentes/VIcono.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// The left column's background: a faint wash from the top and a hairline at the right.
class Columna : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // The wash covers the upper half only: in a column 560 high it reaches transparent at 280
        // and stays so below.
        QLinearGradient degradado(0, 0, 0, height() / 2.0);
        degradado.setColorAt(0, Fichas::tinta(0.03).actual());
        degradado.setColorAt(1, Qt::transparent);
        p.fillRect(rect(), degradado);
        p.fillRect(QRectF(width() - 1, 0, 1, height()), Fichas::filete2().actual());
    }
};

// The brand row: the shared mark in the accent colour, then the name.
class Marca : public QWidget {
public:
    explicit Marca(QWidget* padre) : QWidget(padre)
    {
        // Mark 25, gap 10, name 100. The 35 where paintEvent starts the name is the first two
        // added, so the three places change together.
        setFixedSize(25 + 10 + 100, 25);
        auto* marca = new MarcaQuilvano(25, this);
        // The function ignores the theme flag and reads the accent colour each time it is called,
        // so the mark is not tied to the accent in use when it was built.
        marca->setColor(ColorDinamico([](bool) { return Fichas::rgb(Fichas::primario().base()); }));
        marca->setGeometry(0, 0, 25, 25);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QFont f = Dibujo::fuente(13, QFont::Bold);
        f.setLetterSpacing(QFont::AbsoluteSpacing, 3);
        p.setFont(f);
        p.setPen(Fichas::texto().actual());
        p.drawText(QRectF(35, 0, width() - 35, 25), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("QUILVANO"));
    }
};

// The right column's header and body background.
class Fondo : public QWidget {
public:
    Fondo(const ColorDinamico& color, bool fileteAbajo, QWidget* padre)
        : QWidget(padre), color_(color), fileteAbajo_(fileteAbajo)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), color_.actual());
        // Drawn inside the last pixel row, over the fill, so it takes no room from the layout.
        if (fileteAbajo_)
            p.fillRect(QRectF(0, height() - 1, width(), 1), Fichas::filete().actual());
    }

private:
    // Held by reference and read at each paint: the colour passed in must outlive the widget, so a
    // temporary would not do.
    const ColorDinamico& color_;
    bool fileteAbajo_;
};

// The right column's header bar is the window's title bar: dragging it moves the window.
// Where the platform cannot move windows itself, the window follows the pointer.
class Cabeza : public Fondo {
public:
    explicit Cabeza(QWidget* padre) : Fondo(Fichas::columna(), true, padre) {}

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() != Qt::LeftButton)
            return;
        QWindow* ventana = window()->windowHandle();
        // The platform is asked first. Only when there is no native window, or startSystemMove
        // reports failure, does the move fall to mouseMoveEvent.
        aMano_ = !ventana || !ventana->startSystemMove();
        // The pointer's offset inside the window. Pressed at (500, 320) with the window at (400,
        // 300), it is (100, 20); a pointer at (510, 330) then puts the window at (410, 310).
        agarre_ = e->globalPosition().toPoint() - window()->pos();
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        // The button is tested again, so a plain hover never drags the window.
        if (aMano_ && (e->buttons() & Qt::LeftButton))
            window()->move(e->globalPosition().toPoint() - agarre_);
    }
    void mouseReleaseEvent(QMouseEvent*) override { aMano_ = false; }

private:
    bool aMano_ = false;
    QPoint agarre_;
};

// An empty state: a title, an explanation and optional buttons, centred.
QWidget* vacio(const QString& titulo, const QString& texto, std::optional<Icono> icono, QLabel** rotuloTitulo,
               QWidget* padre)
{
    // Callers add their buttons by casting this widget's layout to QVBoxLayout, so the layout has
    // to stay of that type.
    auto* caja = new QWidget(padre);
    auto* columna = new QVBoxLayout(caja);
    columna->setAlignment(Qt::AlignCenter);
    columna->setSpacing(8);
    if (icono) {
        auto* marca = new QLabel(caja);
        QPixmap imagen(28, 28);
        imagen.fill(Qt::transparent);
        {
            // The inner block ends the painter before the pixmap is handed to the label; a pixmap
            // should not be copied while it is being painted on. The 22 icon in the 28 box leaves
            // 3 on each side.
            QPainter p(&imagen);
            Inicio::pintarIcono(p, *icono, QRectF(0, 0, 28, 28), 22, Fichas::texto3().actual());
        }
        marca->setPixmap(imagen);
        columna->addWidget(marca, 0, Qt::AlignHCenter);
    }
    auto* t = new Inicio::Rotulo(titulo, 14, QFont::DemiBold, Inicio::de(Fichas::texto()), caja);
    t->setAlignment(Qt::AlignHCenter);
    columna->addWidget(t, 0, Qt::AlignHCenter);
    auto* explicacion = new Inicio::Rotulo(texto, 11.5, QFont::Normal, Inicio::de(Fichas::texto2()), caja);
    explicacion->setWordWrap(true);
    explicacion->setAlignment(Qt::AlignHCenter);
    // Wrapped text has no height until its width is known; the fixed width settles both.
    explicacion->setFixedWidth(320);
    columna->addWidget(explicacion, 0, Qt::AlignHCenter);
    // Hands the title label to a caller that has to rewrite it later; null when the title is
    // final.
    if (rotuloTitulo)
        *rotuloTitulo = t;
    return caja;
}

} // namespace

// The order counts. The columns come first because they create the search field, the stack and the
// row layout that rehacerLista uses, then the veil and the notice that the other two handlers use;
// only then are signals connected. The facade is kept by reference and must outlive this window.
VentanaInicio::VentanaInicio(InicioFacade& modelo, QWidget* padre)
    : QWidget(padre), modelo(modelo), pedirArchivo_(&ModalImportar::panelDeImagen)
{
    modelo.ponerMedirImagen(ImagenDelPlano::medir);
    resize(780, 560);
    columnas_ = new QWidget(this);
    auto* fila = new QHBoxLayout(columnas_);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(0);
    fila->addWidget(izquierda());
    fila->addWidget(derecha(), 1);

    // The wizard's dialogs come and go over the columns under the shared veil.
    velo_ = new ConVelo(this);
    velo_->setObjectName(QStringLiteral("velo"));
    velo_->setFondo(columnas_);
    aviso_ = new AvisoEnEsquina(this, 18);

    connect(&modelo, &InicioFacade::recientesCambio, this, &VentanaInicio::rehacerLista);
    connect(&modelo, &InicioFacade::busquedaCambio, this, &VentanaInicio::rehacerLista);
    connect(&modelo, &InicioFacade::pasoCambio, this, &VentanaInicio::alCambiarElPaso);
    connect(&modelo, &InicioFacade::errorCambio, this, &VentanaInicio::alCambiarElError);
    // Colours are read while painting, so a new appearance needs no rebuilding: a repaint of every
    // descendant, at whatever depth, picks it up.
    connect(&Apariencia::compartida(), &Apariencia::aspectoCambiado, this, [this] {
        for (QWidget* w : findChildren<QWidget*>())
            w->update();
    });
    // Signals only tell of later changes. These three calls bring the view to whatever list, step
    // and error the facade already has.
    rehacerLista();
    alCambiarElPaso();
    alCambiarElError();
}

void VentanaInicio::ponerPedirArchivo(ModalImportar::PedirArchivo pedir)
{
    // The import dialog's callback reads this member when it asks for a file, so a replacement
    // also reaches a dialog that is already open.
    pedirArchivo_ = std::move(pedir);
}

QWidget* VentanaInicio::izquierda()
{
    auto* columna = new Columna(this);
    columna->setFixedWidth(240);
    auto* capa = new QVBoxLayout(columna);
    // The window's own close, minimise and zoom buttons, their circles 14 points from the
    // top and 16 from the left; the brand 22 points under them.
    auto* semaforos = new Semaforos(columna);
    // The widget is placed by hand, outside the layout, and may be taller than its 11-point
    // circles. With a height of 21 it goes to 14 - 5 = 9, and centred circles then begin at 14.
    semaforos->move(16, 14 - (semaforos->height() - 11) / 2);
    // The top margin of 14 + 11 + 22 = 47 reserves the room of those buttons, which the layout
    // does not know about.
    capa->setContentsMargins(24, 14 + 11 + 22, 24, 26);
    capa->setSpacing(0);
    capa->addWidget(new Marca(columna));
    capa->addSpacing(28);
    // The two lines are translated separately and then joined, so each is a text of its own for
    // the translations.
    auto* lema = new Inicio::Rotulo(Idioma::traducir(QStringLiteral("Mide el recinto,")) + QLatin1Char('\n')
                                        + Idioma::traducir(QStringLiteral("sale la cotización")),
                                    17, QFont::DemiBold, Inicio::de(Fichas::texto()), columna);
    lema->setWordWrap(true);
    capa->addWidget(lema);
    capa->addSpacing(14);
    auto* descripcion = new Inicio::Rotulo(
        Idioma::traducir(QStringLiteral("Un proyecto por trabajo, con sus mediciones, sus versiones de propuesta y sus "
                                        "salidas. Todo en un archivo, todo en esta computadora.")),
        11, QFont::Normal, Inicio::de(Fichas::texto2()), columna);
    descripcion->setWordWrap(true);
    capa->addWidget(descripcion);
    capa->addStretch(1);

    // Adds each button to the layout as it makes it, so the order of the calls is the order on
    // screen. It captures by reference and must not be kept beyond this method.
    const auto boton = [&](const char* titulo, Icono icono, Inicio::Boton::Estilo estilo) {
        auto* b = new Inicio::Boton(QString::fromUtf8(titulo), estilo, Inicio::Boton::Talla::m, icono, columna);
        b->alinearALaIzquierda(true);
        capa->addWidget(b);
        return b;
    };
    auto* nuevo = boton("Proyecto nuevo", Icono::plus, Inicio::Boton::Estilo::acento);
    capa->addSpacing(8);
    auto* abrir = boton("Abrir…", Icono::edit, Inicio::Boton::Estilo::linea);
    capa->addSpacing(8);
    auto* medir = boton("Medir sin proyecto", Icono::mic, Inicio::Boton::Estilo::linea);
    connect(nuevo, &::Boton::pulsado, &modelo, &InicioFacade::empezarNuevo);
    connect(abrir, &::Boton::pulsado, this, &VentanaInicio::abrir);
    connect(medir, &::Boton::pulsado, this, &VentanaInicio::medirSinProyecto);

    return columna;
}

QWidget* VentanaInicio::derecha()
{
    auto* columna = new Fondo(Fichas::columna(), false, this);
    auto* capa = new QVBoxLayout(columna);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(0);

    auto* cabeza = new Cabeza(columna);
    cabeza->setFixedHeight(40);
    auto* filaCabeza = new QHBoxLayout(cabeza);
    filaCabeza->setContentsMargins(18, 0, 14, 0);
    filaCabeza->addWidget(Inicio::versalitas(QStringLiteral("Recientes"), 9.5, cabeza));
    filaCabeza->addStretch(1);
    auto* campo = new CajaDeBusqueda(QStringLiteral("Buscar"), 294, cabeza);
    // The inner edit field is kept so that rehacerLista can write the facade's search text back
    // into it.
    busqueda_ = campo->edicion();
    filaCabeza->addWidget(campo);
    capa->addWidget(cabeza);
    // Typing goes to the facade, whose busquedaCambio leads to rehacerLista. The texts are equal
    // by then, so the field is not written again and the circle ends.
    connect(campo, &CajaDeBusqueda::textoCambiado, &modelo, &InicioFacade::ponerBusqueda);

    // The order in which pages are added fixes their numbers: 0 for no projects, 1 for no matches,
    // 2 for the list. rehacerLista selects them by these numbers.
    cuerpo_ = new QStackedWidget(columna);
    auto* sinProyectos = vacio(Idioma::traducir(QStringLiteral("Todavía no hay proyectos")),
                               Idioma::traducir(QStringLiteral("Cada trabajo es un archivo .qlv. Empieza con «Proyecto nuevo» "
                                                               "o abre uno que ya tengas.")),
                               std::nullopt, nullptr, cuerpo_);
    auto* botones = new QHBoxLayout;
    botones->setAlignment(Qt::AlignHCenter);
    auto* nuevo = new Inicio::Boton(QStringLiteral("Proyecto nuevo"), Inicio::Boton::Estilo::acento, Inicio::Boton::Talla::s,
                                    std::nullopt, sinProyectos);
    auto* abrir = new Inicio::Boton(QStringLiteral("Abrir…"), Inicio::Boton::Estilo::normal, Inicio::Boton::Talla::s,
                                    std::nullopt, sinProyectos);
    botones->addWidget(nuevo);
    botones->addWidget(abrir);
    static_cast<QVBoxLayout*>(sinProyectos->layout())->addSpacing(6);
    static_cast<QVBoxLayout*>(sinProyectos->layout())->addLayout(botones);
    connect(nuevo, &::Boton::pulsado, &modelo, &InicioFacade::empezarNuevo);
    connect(abrir, &::Boton::pulsado, this, &VentanaInicio::abrir);
    cuerpo_->addWidget(sinProyectos);

    // The title starts empty because it quotes the search; rehacerLista fills it each time before
    // showing this page.
    sinCoincidencias_ = vacio(QString(), Idioma::traducir(QStringLiteral("Se busca por el nombre del proyecto y por el cliente.")),
                              Icono::search, &tituloSinCoincidencias_, cuerpo_);
    auto* borrar = new Inicio::Boton(QStringLiteral("Borrar la búsqueda"), Inicio::Boton::Estilo::linea,
                                     Inicio::Boton::Talla::s, std::nullopt, sinCoincidencias_);
    static_cast<QVBoxLayout*>(sinCoincidencias_->layout())->addSpacing(6);
    static_cast<QVBoxLayout*>(sinCoincidencias_->layout())->addWidget(borrar, 0, Qt::AlignHCenter);
    // Clears the search in the facade, not in the field; the field follows through rehacerLista.
    connect(borrar, &::Boton::pulsado, this, [this] { modelo.ponerBusqueda(QString()); });
    cuerpo_->addWidget(sinCoincidencias_);

    auto* desplazable = new QScrollArea(cuerpo_);
    // No stop of the Tab order: its controls are, and it scrolls to them.
    desplazable->setFocusPolicy(Qt::NoFocus);
    desplazable->setFrameShape(QFrame::NoFrame);
    // Lets the list take the width of the view, so the rows fit it without sideways scrolling.
    desplazable->setWidgetResizable(true);
    desplazable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    desplazable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* lista = new Fondo(Fichas::columna(), false, desplazable);
    filas_ = new QVBoxLayout(lista);
    filas_->setContentsMargins(0, 0, 0, 0);
    filas_->setSpacing(0);
    // The stretch pushes the rows to the top. It must remain the last item: rehacerLista inserts
    // rows before it and empties the layout down to this one item.
    filas_->addStretch(1);
    desplazable->setWidget(lista);
    cuerpo_->addWidget(desplazable);
    capa->addWidget(cuerpo_, 1);
    return columna;
}

void VentanaInicio::rehacerLista()
{
    // Setting equal text would still move the cursor to the end while the user is typing, so the
    // field is written only when it differs.
    if (busqueda_->text() != modelo.busqueda())
        busqueda_->setText(modelo.busqueda());
    // Rows go later: one of them may be running the menu action that led here.
    while (filas_->count() > 1) {
        // Only rows stand before the stretch, so each item taken here has a widget.
        QLayoutItem* item = filas_->takeAt(0);
        // Hidden at once, since deleteLater waits for the event loop and the old row would
        // otherwise show among the new ones until then.
        item->widget()->hide();
        item->widget()->deleteLater();
        // takeAt gives the layout item to the caller. Deleting it leaves the widget alone, which
        // is why the two are released separately.
        delete item;
    }
    // Tested before the filter: with no projects at all, the first page shows even if a search
    // text is set.
    if (modelo.recientes().empty()) {
        cuerpo_->setCurrentIndex(0);
        return;
    }
    const auto filtrados = modelo.filtrados();
    if (filtrados.empty()) {
        tituloSinCoincidencias_->setText(Idioma::formato(QStringLiteral("Nada con «%@»"), {modelo.busqueda()}));
        cuerpo_->setCurrentIndex(1);
        return;
    }
    int i = 0;
    for (const auto& r : filtrados) {
        auto* f = new FilaReciente(modelo, r, filas_->parentWidget());
        // The index grows with each row, which keeps the facade's order and leaves the stretch
        // behind the last one.
        filas_->insertWidget(i++, f);
        // A child made after its parent is visible starts hidden, so each row is shown explicitly.
        f->show();
    }
    cuerpo_->setCurrentIndex(2);
}

TarjetaDeAviso* VentanaInicio::aviso() const
{
    return aviso_->tarjeta();
}

// Null also when the veil holds a dialog of some other type. alCambiarElPaso relies on this
// answer: if a step comes back while its old dialog is leaving, null makes it build a new one.
Inicio::Modal* VentanaInicio::dialogo() const
{
    // A dialog on its way out is no longer the step's.
    return velo_->mostrando() ? dynamic_cast<Inicio::Modal*>(velo_->dialogo()) : nullptr;
}

void VentanaInicio::alCambiarElPaso()
{
    const InicioFacade::Paso paso = modelo.paso();
    // The same step keeps its dialog as it is.
    if (dialogo() && pasoMostrado_ == paso)
        return;
    // Recorded even for the step without a dialog. A repeated signal for that step passes the
    // check above, since dialogo() is null, and just hides the veil again.
    pasoMostrado_ = paso;
    Inicio::Modal* nuevo = nullptr;
    switch (paso) {
    case InicioFacade::Paso::nada:
        break;
    case InicioFacade::Paso::trabajo:
        nuevo = new ModalTrabajo(modelo, velo_);
        break;
    case InicioFacade::Paso::nuevo:
        nuevo = new ModalProyectoNuevo(modelo, velo_);
        break;
    case InicioFacade::Paso::plantilla:
        nuevo = new ModalPlantillas(modelo, velo_);
        break;
    case InicioFacade::Paso::importar:
        // The stored function is called through `this` rather than copied, so the dialog uses the
        // one in force when it asks.
        nuevo = new ModalImportar(modelo, velo_, [this](QWidget* sobre) { return pedirArchivo_(sobre); });
        break;
    }
    // The veil fades in and out with the first and the last dialog; between steps only the
    // dialog changes, fading in from a slightly smaller size.
    if (nuevo)
        velo_->mostrar(QString::number(int(paso)), nuevo);
    else
        velo_->ocultar();
    // Last, after the veil has changed, so that a notice already on screen stays above the dialog.
    aviso_->alFrente();
}

void VentanaInicio::alCambiarElError()
{
    const auto& error = modelo.error();
    if (!error) {
        aviso_->irse();
        return;
    }
    // The title holds the error text, so an equal title means this failure is already on screen,
    // and its card is left undisturbed.
    if (aviso_->tarjeta() && aviso_->tarjeta()->aviso().titulo == *error)
        return;
    aviso_->irse();
    // The start window's failure, in the study window's notice card.
    Aviso aviso;
    aviso.id = QUuid::createUuid();
    aviso.tono = Aviso::Tono::mal;
    aviso.titulo = *error;
    // A pointer for the card's closing callback, which clears the error in the facade instead of
    // only removing the card; otherwise the facade would still hold a failure the user has
    // dismissed. The notice offers no actions, so the second callback is empty.
    InicioFacade* m = &modelo;
    aviso_->venir(new TarjetaDeAviso(aviso, [m] { m->ponerError(std::nullopt); }, [](const Aviso::Accion&) {}, this));
}

// The veil and the notice float over the columns outside any layout, so each resize has to place
// them again: the veil over the whole window, the notice by its own rule.
void VentanaInicio::acomodar()
{
    velo_->setGeometry(rect());
    aviso_->colocar();
}

void VentanaInicio::showEvent(QShowEvent*)
{
    // Asked on every show, not just the first, so a window that returns after being hidden does
    // not keep an old list. A change comes back through recientesCambio.
    modelo.recargarRecientes();
}

void VentanaInicio::resizeEvent(QResizeEvent*)
{
    acomodar();
}

void VentanaInicio::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Fichas::region().actual());
}
