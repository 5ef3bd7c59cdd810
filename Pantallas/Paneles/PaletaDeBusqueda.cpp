/*
 * Puts a search card over the window and turns typing, arrow keys, Enter, clicks and hovering into
 * calls on `EstudioFacade`. The query, the scope, the results and the chosen position live in the
 * model; the handlers here change the model and not the rows. Its `busquedaCambio` and
 * `abiertosCambio` signals run `reconstruir()`, which copies the state back into the widgets,
 * builds the rows, fixes the list's height, places the card and scrolls to the chosen row, in that
 * order. The palette itself paints only the card's shadow, from a cached image, while the card and
 * its parts are child widgets.
 */
#include "Pantallas/Paneles/PaletaDeBusqueda.h"
#include "SistemaDeDiseno/Componentes/TextoPlano.h"
#include "SistemaDeDiseno/Elision.h"

#include "Dominio/Comun/Idioma.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Paneles/MarcoDePanel.h"
#include "Pantallas/Paneles/Renglones.h"
#include "SistemaDeDiseno/Componentes/CampoDeTexto.h"
#include "SistemaDeDiseno/Componentes/CierreYRotuloDeCampo.h"
#include "SistemaDeDiseno/Componentes/Componente.h"
#include "SistemaDeDiseno/Componentes/Dialogo.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "SistemaDeDiseno/Componentes/VIcono.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr double anchoDeTarjeta = 440;
constexpr double arribaDeTarjeta = 54;
// Caps the scrolling results alone; the title bar, the query line and the hints add their heights
// to the card. It is an int because `std::min` compares it with a size hint's height.
constexpr int altoMaximo = 330;

// The card: panel fill and a hairline border inside its rounded edge.
class TarjetaDePaleta : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        Dibujo::caja(p, QRectF(rect()), 11, Fichas::panel().actual(), Fichas::filete2().actual());
    }
    // A plain widget passes a press on to its parent; accepting it ends the press at the card.
    void mousePressEvent(QMouseEvent* evento) override { evento->accept(); }
};

// The hint bar: "↑↓ moverse", "↩ abrir" and "esc" at the right.
class Pistas : public QWidget {
public:
    explicit Pistas(QWidget* padre) : QWidget(padre) { setFixedHeight(30); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setPen(Fichas::texto3().actual());
        double x = 14;
        // `x` runs on from one call to the next, so the hints must be drawn in reading order. Each
        // width is measured right after its font is set, and the 200 is only room to draw in: the
        // advance comes from the measured text.
        const auto pista = [&](const QString& tecla, const QString& significado) {
            p.setFont(Dibujo::fuente(10));
            const QString t1 = Dibujo::t(tecla);
            p.drawText(QRectF(x, 0, 200, height()), Qt::AlignLeft | Qt::AlignVCenter, t1);
            x += p.fontMetrics().horizontalAdvance(t1) + 4;
            p.setFont(Dibujo::fuente(10.5));
            const QString t2 = Dibujo::t(significado);
            p.drawText(QRectF(x, 0, 200, height()), Qt::AlignLeft | Qt::AlignVCenter, t2);
            x += p.fontMetrics().horizontalAdvance(t2) + 14;
        };
        pista(QStringLiteral("↑↓"), QStringLiteral("moverse"));
        pista(QStringLiteral("↩"), QStringLiteral("abrir"));
        p.setFont(Dibujo::fuente(10));
        // Laid out from the right edge, so it does not depend on where `x` ended.
        p.drawText(QRectF(0, 0, width() - 14, height()), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("esc"));
    }
};

} // namespace

// The scope button: the scope's name and a chevron on a control-coloured key.
class BotonDeAmbito : public Pulsable {
public:
    explicit BotonDeAmbito(QWidget* padre) : Pulsable(padre)
    {
        setResaltado(6);
        TextoPlano::ponerAyuda(*this, Dibujo::t(QStringLiteral("Buscar en este proyecto o en todos los abiertos")));
        // Reachable with Tab but not focused by a click, so switching scope with the mouse leaves
        // the keyboard in the search field.
        setFocusPolicy(Qt::TabFocus);
        cursorDeMano();
    }
    void setTexto(const QString& texto)
    {
        // Every rebuild of the palette calls this, mostly with the same name, and then no new
        // layout or repaint is asked for.
        if (texto == texto_)
            return;
        texto_ = texto;
        // The width hint follows the text, so the row has to be laid out again and not only
        // repainted.
        updateGeometry();
        update();
    }
    QString texto() const { return texto_; }
    QSize sizeHint() const override
    {
        const QFontMetricsF m(Dibujo::fuente(11, QFont::DemiBold));
        // Left padding, text, gap, chevron and right padding, the same offsets `pintar()` uses. A
        // text 50.3 wide gives 80.3, rounded up to 81 so that nothing is cut.
        return {int(std::ceil(8 + m.horizontalAdvance(Dibujo::t(texto_)) + 5 + 9 + 8)), 24};
    }

protected:
    void pintar(QPainter& p) override
    {
        Dibujo::caja(p, QRectF(rect()), 6, Fichas::control().actual());
        p.setFont(Dibujo::fuente(11, QFont::DemiBold));
        p.setPen(Fichas::texto2().actual());
        const QString texto = Dibujo::t(texto_);
        const double ancho = p.fontMetrics().horizontalAdvance(texto);
        p.drawText(QRectF(8, 0, ancho + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, texto);
        pintarIcono(p, QStringLiteral("chev"), QPointF(8 + ancho + 5, height() / 2.0 - 4.5), 9,
                    Fichas::texto3().actual());
    }

private:
    QString texto_;
};

PaletaDeBusqueda::PaletaDeBusqueda(EstudioFacade& modelo, QWidget* padre) : QWidget(padre), modelo(modelo)
{
    setObjectName(QStringLiteral("dialogo buscar"));
    tarjeta_ = new TarjetaDePaleta(this);
    tarjeta_->setObjectName(QStringLiteral("tarjeta"));
    auto* columna = new QVBoxLayout(tarjeta_);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);

    barra_ = new BarraDeTitulo(QStringLiteral("Buscar"), tarjeta_);
    barra_->setFondoPropio(false);
    // The lambda captures only `this`, and the constructor's parameter hides the member of the
    // same name, hence `this->modelo` here and in the handlers below.
    connect(barra_, &BarraDeTitulo::cerrar, this, [this] { this->modelo.ponerMostrandoBuscar(false); });
    columna->addWidget(barra_);

    auto* consulta = new QWidget(tarjeta_);
    consulta->setFixedHeight(44);
    auto* fila = new QHBoxLayout(consulta);
    fila->setContentsMargins(14, 0, 14, 0);
    fila->setSpacing(10);
    campo_ = Paneles::campoDeBusqueda(
        consulta, fila, {15, Fichas::texto2(), 14, QStringLiteral("Materiales, tomas, comandos"), 14, 13});
    campo_->setObjectName(QStringLiteral("consulta"));
    // Lets `eventFilter()` see the arrows and Escape before the line edit does.
    campo_->installEventFilter(this);
    ambito_ = new BotonDeAmbito(consulta);
    ambito_->setObjectName(QStringLiteral("ambito"));
    fila->addWidget(ambito_, 0, Qt::AlignVCenter);
    columna->addWidget(consulta);
    columna->addWidget(new Filete(false, tarjeta_));

    // The 8 under the rows is counted again in `reconstruir()` when the area's height is fixed;
    // the two must change together.
    const Paneles::Desplazable resultados = Paneles::desplazable(tarjeta_, 8);
    desplazable_ = resultados.area;
    lista_ = resultados.lista;
    lista_->setAccessibleName(Idioma::traducir(QStringLiteral("Buscar")));
    columna->addWidget(desplazable_);
    columna->addWidget(new Filete(false, tarjeta_));
    columna->addWidget(new Pistas(tarjeta_));

    // This also fires when `reconstruir()` calls `setText()`. The round trip ends there, because
    // by then the field and the model hold the same text.
    connect(campo_, &QLineEdit::textChanged, this, [this](const QString& texto) {
        this->modelo.ponerTextoDeBusqueda(texto);
    });
    // Enter sends no position, while a click on a row sends that row's own.
    connect(campo_, &QLineEdit::returnPressed, this, [this] { this->modelo.abrirResultado(std::nullopt); });
    connect(ambito_, &BotonDeAmbito::pulsado, this,
            [this] { this->modelo.ponerBuscarEnTodos(!this->modelo.buscarEnTodos()); });
    // Result rows have a number as their key, so a row such as "vacio" fails the conversion and is
    // passed over. Comparing first keeps a pointer that enters the chosen row from setting off
    // another change.
    connect(lista_, &ListaDeRenglones::entro, this, [this](const QString& clave) {
        bool numero = false;
        const int posicion = clave.toInt(&numero);
        if (numero && posicion != this->modelo.resultadoElegido())
            this->modelo.ponerResultadoElegido(posicion);
    });
    connect(&modelo, &EstudioFacade::busquedaCambio, this, &PaletaDeBusqueda::reconstruir);
    connect(&modelo, &EstudioFacade::abiertosCambio, this, &PaletaDeBusqueda::reconstruir);
    // Fills the widgets from the model's present state. It has to come last, since it uses the
    // field, the scope button, the list and its scroll area.
    reconstruir();
}

// Defined here because the header only declares `BotonDeAmbito` forward, and turning its pointer
// into a `QWidget*` needs the full class.
QWidget* PaletaDeBusqueda::ambito() const { return ambito_; }

void PaletaDeBusqueda::reconstruir()
{
    // `setText()` moves the cursor to the end, so writing back an equal text would disturb someone
    // typing in the middle of the query.
    if (campo_->text() != modelo.textoDeBusqueda())
        campo_->setText(modelo.textoDeBusqueda());
    ambito_->setTexto(modelo.ambitoDeBusqueda());

    // One read of the results serves the empty text and every group.
    const std::vector<EstudioFacade::Hallado> resultados = modelo.resultadosDeBusqueda();
    const int elegido = modelo.resultadoElegido();
    std::vector<RenglonDeLista> renglones;
    if (resultados.empty()) {
        RenglonDeLista vacio;
        vacio.clave = QStringLiteral("vacio");
        const QString texto = Idioma::formato(
            QStringLiteral("Nada con «%@» en %@, el catálogo ni las acciones."),
            {modelo.textoDeBusqueda(), Idioma::traducir(modelo.buscarEnTodos() ? QStringLiteral("los proyectos abiertos")
                                                                                 : QStringLiteral("este proyecto"))});
        const QFontMetricsF medida(Dibujo::fuente(12));
        vacio.alto = medida.boundingRect(QRectF(0, 0, anchoDeTarjeta - 32, 400), Qt::TextWordWrap, texto).height() + 32;
        vacio.pintar = [texto](QPainter& p, const QRectF& rect, bool) {
            p.setFont(Dibujo::fuente(12));
            p.setPen(Fichas::texto3().actual());
            p.drawText(rect.adjusted(16, 16, -16, -16), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, texto);
        };
        renglones.push_back(std::move(vacio));
    }
    using Grupo = EstudioFacade::Hallado::Grupo;
    // One pass per group puts the groups in this order whatever order the results come in, while
    // `i` stays the position in the whole list. If result 0 is an action and results 1 and 2
    // belong to the project, the rows read 1, 2, 0 and carry those keys.
    for (Grupo grupo : {Grupo::proyecto, Grupo::catalogo, Grupo::acciones}) {
        bool cabeza = false;
        for (size_t i = 0; i < resultados.size(); ++i) {
            const EstudioFacade::Hallado& h = resultados[i];
            if (h.grupo != grupo)
                continue;
            // The caption waits for the first hit of its group, so a group without results shows
            // nothing.
            if (!cabeza) {
                RenglonDeLista titulo = Paneles::titulo(EstudioFacade::valor(grupo), 9, 0.07, 14, 12, 6, Fichas::texto3());
                renglones.push_back(std::move(titulo));
                cabeza = true;
            }
            RenglonDeLista r;
            const int posicion = int(i);
            r.clave = clave(posicion);
            r.alto = 30;
            const bool esElegido = posicion == elegido;
            const QString derecha = Idioma::traducir(h.atajo ? *h.atajo : h.tipo);
            const double puntos = h.atajo ? 10 : 10.5;
            r.nombre = Idioma::traducir(h.titulo) + QStringLiteral(" · ") + derecha;
            r.elegido = esElegido;
            // The row outlives `resultados`, which is local to this call, so the painter keeps its
            // own copy of the result and of the texts worked out from it.
            r.pintar = [h, esElegido, derecha, puntos](QPainter& p, const QRectF& rect, bool) {
                const QRectF fondo = rect.adjusted(6, 0, -6, 0);
                if (esElegido)
                    Dibujo::caja(p, fondo, 7, Dibujo::acento(0.12));
                const QColor tinta = esElegido ? Fichas::acentoTexto().actual() : Fichas::texto().actual();
                pintarIcono(p, h.icono, QPointF(fondo.left() + 10, fondo.center().y() - 6.5), 13,
                            esElegido ? Fichas::acentoTexto().actual() : Fichas::texto3().actual());
                p.setFont(Dibujo::fuente(puntos));
                // The right-hand text is measured first, because the title only gets what it
                // leaves.
                const double anchoDerecha = p.fontMetrics().horizontalAdvance(derecha);
                p.setPen(Fichas::texto3().actual());
                p.drawText(QRectF(fondo.right() - 10 - anchoDerecha - 1, fondo.top(), anchoDerecha + 1, fondo.height()),
                           Qt::AlignRight | Qt::AlignVCenter, derecha);
                p.setFont(Dibujo::fuente(12.5));
                p.setPen(tinta);
                const double x = fondo.left() + 10 + 13 + 10;
                // In a row 440 wide the fill runs from 6 to 434 and the title starts at 39. With a
                // right-hand text 40 wide, 434 - 10 - 40 - 8 - 39 leaves 337 for the title, which
                // is elided beyond that.
                const double ancho = fondo.right() - 10 - anchoDerecha - 8 - x;
                p.drawText(QRectF(x, fondo.top(), ancho, fondo.height()), Qt::AlignLeft | Qt::AlignVCenter,
                           Elision::elidir(p.fontMetrics(), Idioma::traducir(h.titulo), Qt::ElideRight, int(ancho)));
            };
            r.clic = [this, posicion] { modelo.abrirResultado(posicion); };
            renglones.push_back(std::move(r));
        }
    }
    lista_->setRenglones(std::move(renglones));
    // Rows 92 high give an area of 100, and rows 500 high stop at 330 and scroll. This must come
    // before `colocar()`, which reads the card's size hint.
    desplazable_->setFixedHeight(std::min(altoMaximo, lista_->sizeHint().height() + 8));
    colocar();
    mostrarElegido();
}

void PaletaDeBusqueda::mostrarElegido()
{
    // There is no such row when the results are empty, and the scroll position then stays as it
    // is.
    const auto rect = lista_->rectDe(clave(modelo.resultadoElegido()));
    if (!rect)
        return;
    // Brings the content to its new size now: `ensureVisible()` is bounded by the scroll range,
    // which would otherwise still be that of the previous rows.
    desplazable_->widget()->adjustSize();
    // Aiming at the centre with half the height as margin shows the whole row: one from 300 to 330
    // is asked for as 315 with 15 on either side.
    desplazable_->ensureVisible(0, int(rect->center().y()), 0, int(rect->height() / 2));
}

void PaletaDeBusqueda::colocar()
{
    // Resized only to its place: a detour through its natural size would repaint the veil
    // around it on every key.
    const QRect antes = tarjeta_->geometry();
    // The height hint follows the rows just set; width and top are fixed, and the left edge
    // centres the card. A window 1000 wide puts it at 280.
    const int alto = tarjeta_->sizeHint().height();
    tarjeta_->setGeometry(int((width() - anchoDeTarjeta) / 2), int(arribaDeTarjeta), int(anchoDeTarjeta), alto);
    // The shadow is all the palette paints: a key that leaves the card as it was repaints
    // only the card's own parts, never the veil and the window behind it.
    if (tarjeta_->geometry() != antes)
        update(areaDeSombra(antes).united(areaDeSombra(tarjeta_->geometry())));
}

QRect PaletaDeBusqueda::areaDeSombra(const QRect& tarjeta)
{
    // What pintarSombra(…, 14 down, 30 of blur) reaches, with a pixel of antialiasing.
    return tarjeta.adjusted(-16, -2, 16, 30);
}

void PaletaDeBusqueda::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    colocar();
}

void PaletaDeBusqueda::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    colocar();
    // Asks for the focus again on the next turn of the event loop, after the rest of the showing
    // has run. With `campo_` as its context, the call is dropped if the field is destroyed first.
    QTimer::singleShot(0, campo_, [c = campo_] { c->setFocus(Qt::OtherFocusReason); });
    campo_->setFocus(Qt::OtherFocusReason);
}

void PaletaDeBusqueda::mousePressEvent(QMouseEvent* evento)
{
    // Any click outside the card closes the palette without running anything.
    if (!tarjeta_->geometry().contains(evento->position().toPoint()))
        modelo.ponerMostrandoBuscar(false);
    // Keeps the press from going on to the widget under the palette.
    evento->accept();
}

bool PaletaDeBusqueda::eventFilter(QObject* objeto, QEvent* evento)
{
    // Only these three keys are consumed. Letters, Left, Right and Enter go on to the line edit,
    // which is what makes `textChanged` and `returnPressed` fire.
    if (objeto == campo_ && evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        switch (tecla->key()) {
        case Qt::Key_Up: modelo.moverEnBusqueda(-1); return true;
        case Qt::Key_Down: modelo.moverEnBusqueda(1); return true;
        case Qt::Key_Escape: modelo.ponerMostrandoBuscar(false); return true;
        default: break;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void PaletaDeBusqueda::paintEvent(QPaintEvent*)
{
    // Ten soft layers over a large area cost more than the rest of the palette together:
    // drawn once for the card's size and copied after.
    const QRect tarjeta = tarjeta_->geometry();
    const QRect area = areaDeSombra(tarjeta);
    const qreal escala = devicePixelRatioF();
    const QRgb tinta = Fichas::sombra(0.05).actual().rgba();
    // Redrawn when the card's size, the screen's scale or the shadow's ink changes. The position
    // is not compared, so a card that only moves reuses the picture.
    if (sombra_.isNull() || sombra_.size() != area.size() * escala || sombra_.devicePixelRatio() != escala
        || tintaDeSombra_ != tinta) {
        // Sized in device pixels: an area of 472 by 332 at scale 2 takes 944 by 664. Setting the
        // ratio before the painter opens lets the drawing below use the widget's own units.
        sombra_ = QImage(area.size() * escala, QImage::Format_ARGB32_Premultiplied);
        sombra_.setDevicePixelRatio(escala);
        // A new `QImage` holds undefined pixels, so it must be cleared before translucent layers
        // go over it.
        sombra_.fill(Qt::transparent);
        QPainter q(&sombra_);
        // The image starts at the area's corner, so the card is moved into its coordinates and
        // lands at 16, 2.
        Paneles::pintarSombra(q, QRectF(tarjeta.translated(-area.topLeft())), 11, 14, 30, 0.5);
        tintaDeSombra_ = tinta;
    }
    QPainter p(this);
    p.drawImage(area.topLeft(), sombra_);
}
