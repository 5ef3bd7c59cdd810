/*
 * Shows one line of a quotation as a row, with its concept, quantity, unit price and subtotal, and
 * sends changes back to the model. Edits go through cambiarCotizacion, which hands over the
 * quotation so that the line can be found by its id; the row's own labels keep the values they
 * were built with. The price has two faces in one cell: a label, and a text field that replaces it
 * while editor_ is set. editarPrecio opens that field, and confirmarPrecio either refuses the text
 * and leaves it open or closes it and then stores the price.
 */
#include "Pantallas/Salidas/FilaDePartida.h"
#include "Dominio/Catalogo/TextoDeCotizacion.h"

#include "Dominio/Catalogo/Catalogo.h"
#include "Dominio/Comun/Escrito.h"
#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Comun/Importe.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Ajustes/Datos.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "SistemaDeDiseno/Componentes/Accesible.h"
#include "SistemaDeDiseno/Componentes/CampoNumerico.h"
#include "SistemaDeDiseno/Componentes/MenuDeRenglon.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "SistemaDeDiseno/Componentes/TextoPlano.h"

#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QRegularExpression>

#include <cmath>

namespace {

// The unit price as shown; a double click on it opens the editor, and so do Return,
// Space and F2 once Tab has reached it. Typing on it starts the editor with what is typed,
// as in a quantity field: "type, Tab, type, Return" changes a line's quantity, then its price.
class PrecioMostrado : public Texto {
public:
    // The callback receives what was typed, or an empty string when the editor should start from
    // the current price.
    PrecioMostrado(std::function<void(const QString&)> alDobleClic, QWidget* padre)
        : Texto(QString(), 12, QFont::Normal, padre), alDobleClic_(std::move(alDobleClic))
    {
        // The static runs the installation once per process, when the first price is built,
        // however many rows follow.
        static const bool instalado = (QAccessible::installFactory(acceso), true);
        Q_UNUSED(instalado);
        // The factory recognises the label by this name, so it has to be set before the interface
        // is queried below.
        setObjectName(QStringLiteral("precioMostrado"));
        // Tab reaches the price, but a single click does not give it the focus.
        setFocusPolicy(Qt::TabFocus);
        // A label's interface made while it was built would stand in for this one.
        if (QAccessibleInterface* antes = QAccessible::queryAccessibleInterface(this); antes && !dynamic_cast<Acceso*>(antes))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(antes));
    }
    void editar() { alDobleClic_({}); }

protected:
    void mouseDoubleClickEvent(QMouseEvent*) override { alDobleClic_({}); }
    void keyPressEvent(QKeyEvent* evento) override
    {
        switch (evento->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
        case Qt::Key_F2:
            alDobleClic_({});
            return;
        default:
            // Printable text without Ctrl, Alt or Meta opens the editor with that character, so
            // pressing 5 starts it at "5". Shortcuts and keys without text go on to the base
            // class. Space is printable too, but the case above catches it, so it never starts the
            // editor with a blank.
            if (const QString texto = evento->text(); !texto.isEmpty() && texto.at(0).isPrint()
                && !(evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
                alDobleClic_(texto);
                return;
            }
            Texto::keyPressEvent(evento);
        }
    }
    void focusInEvent(QFocusEvent* evento) override
    {
        Texto::focusInEvent(evento);
        // The ring is decided when the focus arrives and kept until it leaves, since paintEvent
        // cannot tell how the focus came.
        anillo_ = Dibujo::focoDelTeclado(evento);
        update();
    }
    void focusOutEvent(QFocusEvent* evento) override
    {
        Texto::focusOutEvent(evento);
        anillo_ = false;
        update();
    }
    void paintEvent(QPaintEvent* evento) override
    {
        Texto::paintEvent(evento);
        if (hasFocus() && anillo_) {
            QPainter pintor(this);
            Dibujo::pintarFoco(pintor, QRectF(rect()), 4);
        }
    }

private:
    // A button to a screen reader, that opens the editor; its name ends in the price shown.
    class Acceso : public QAccessibleWidget {
    public:
        explicit Acceso(QWidget* w) : QAccessibleWidget(w, QAccessible::Button) {}
        QString text(QAccessible::Text t) const override
        {
            const QString precio = static_cast<const QLabel*>(widget())->text();
            if (t == QAccessible::Value)
                return precio;
            // The accessible name set by the row already holds the label and the concept; the
            // price is read at each query, so it follows the text on show.
            if (t == QAccessible::Name)
                return widget()->accessibleName() + QStringLiteral(" · ") + precio;
            return QAccessibleWidget::text(t);
        }
        QStringList actionNames() const override { return {pressAction()}; }
        void doAction(const QString& accion) override
        {
            if (accion == pressAction())
                static_cast<PrecioMostrado*>(widget())->editar();
        }
    };
    static QAccessibleInterface* acceso(const QString&, QObject* objeto)
    {
        // Qt may offer any object to an installed factory, and a null answer leaves it to the
        // others. The name is a cheap first filter; the cast then confirms the class, as another
        // widget could carry the same name.
        if (objeto->objectName() != QLatin1String("precioMostrado") || !objeto->isWidgetType())
            return nullptr;
        return dynamic_cast<PrecioMostrado*>(objeto) ? new Acceso(static_cast<QWidget*>(objeto)) : nullptr;
    }

    std::function<void(const QString&)> alDobleClic_;
    bool anillo_ = false;
};

std::optional<QString> monedaDe(const EstudioFacade& modelo)
{
    // The result is empty both without a quotation and with one that names no currency.
    const std::optional<Cotizacion> c = modelo.cotizacion();
    return c ? c->moneda : std::nullopt;
}

// A concept wraps at words; a word longer than the column (a German compound at the
// window's minimum) steps the size down, to 10 at the least, rather than run out of its cell.
class Concepto : public Texto {
public:
    using Texto::Texto;

protected:
    void resizeEvent(QResizeEvent* evento) override
    {
        Texto::resizeEvent(evento);
        // Each resize starts again from 12, so the text grows back when the column widens.
        double puntos = 12;
        const auto cabe = [&] {
            const QFontMetricsF medida(Dibujo::fuente(puntos));
            // Lines break at spaces and after a hyphen.
            static const QRegularExpression corte(QStringLiteral("\\s+|(?<=-)"));
            // The lookbehind splits after a hyphen without consuming it, so the hyphen is measured
            // with the part before it, as it would be drawn.
            for (const QString& palabra : text().split(corte, Qt::SkipEmptyParts))
                if (medida.horizontalAdvance(palabra) > width())
                    return false;
            return true;
        };
        // The size goes down by half points and stops at 10 even if a word still does not fit.
        while (puntos > 10 && !cabe())
            puntos -= 0.5;
        // The style is set only when the size changes, so an ordinary resize does not restyle the
        // label.
        if (puntos != puntos_) {
            puntos_ = puntos;
            setEstilo(puntos);
        }
    }

private:
    // Has to match the size the concept is constructed with: if they differed, a result of 12
    // would be taken as already applied.
    double puntos_ = 12;
};

} // namespace

std::optional<double> FilaDePartida::leerImporte(const QString& texto)
{
    const std::optional<double> leido = Importe::leer(texto).valor;
    // Written as a negated comparison so that NaN is refused along with negative amounts.
    if (!leido || !(*leido >= 0))
        return std::nullopt;
    return *leido == 0 ? 0.0 : *leido;  // "-0" is zero, not a negative
}

bool FilaDePartida::precioViejo(const Cotizacion::Partida& partida, qint64 mesesDePrecioViejo, const QDate& hoy)
{
    const std::optional<Material> material = Catalogo::material(partida.id);
    if (!material)
        return false;
    // A price whose age cannot be worked out counts as 0 months. The comparison is strict: with a
    // limit of 6, a price 6 months old passes and one of 7 is old.
    const qint64 meses = Catalogo::mesesDe(material->fechaDelPrecio, hoy).value_or(0);
    return meses > mesesDePrecioViejo;
}

QString FilaDePartida::textoDeInicio(double unitario)
{
    // A price with cents starts the edit with them: what the editor shows is what it holds.
    if (std::isfinite(unitario) && unitario != std::trunc(unitario) && std::fabs(unitario) < 1e15)
        return CampoNumerico::mostrable(unitario, 0);
    // Beyond what a 64-bit whole number holds, the digits are printed as they are.
    const double entero = std::trunc(unitario);
    // The limit lies just below 2^63, about 9.223e18, because casting a larger double to qint64 is
    // undefined. A price of 1250 gives "1250", and a value that is not finite starts the edit at
    // "0".
    if (!std::isfinite(entero) || std::fabs(entero) >= 9.2e18)
        return QString::asprintf("%.0f", std::isfinite(entero) ? entero : 0.0);
    return QString::number(static_cast<qint64>(entero));
}

FilaDePartida::FilaDePartida(EstudioFacade& modelo, const Cotizacion::Partida& partida, QWidget* padre)
    : QWidget(padre), modelo_(modelo), partida_(partida)
{
    setObjectName(QStringLiteral("partida ") + partida.id);
    // A concept longer than its column wraps and the line grows; a short one keeps 36.
    setMinimumHeight(36);
    const std::optional<QString> moneda = monedaDe(modelo);

    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(6);

    concepto_ = new Concepto(TalCual{TextoDeCotizacion::concepto(partida)}, 12);
    concepto_->setObjectName(QStringLiteral("concepto"));
    // The width hint is ignored so that a long concept cannot push the fixed columns aside; height
    // for width lets the layout ask how tall the wrapped text becomes.
    QSizePolicy politica(QSizePolicy::Ignored, QSizePolicy::Preferred);
    politica.setHeightForWidth(true);
    concepto_->setSizePolicy(politica);
    concepto_->setWordWrap(true);
    if (precioViejo(partida, Ajustes::compartidos().d().mesesDePrecioViejo, QDate::currentDate())) {
        concepto_->setColor(Fichas::ambar());
        // The second lookup finds the material: precioViejo returns true only for an id the
        // catalogue knows.
        const std::optional<Material> material = Catalogo::material(partida.id);
        TextoPlano::ponerAyuda(*concepto_, Idioma::traducir(Idioma::formato(QStringLiteral("El precio es de %@: más viejo que lo que pide Ajustes."),
                                                               {Catalogo::fechaVisible(material->fechaDelPrecio)})));
    } else {
        concepto_->setColor(Fichas::texto());
    }
    fila->addWidget(concepto_, 1);

    auto* cantidad = new QWidget;
    cantidad->setFixedWidth(Columnas::cantidad);
    auto* filaDeCantidad = new QHBoxLayout(cantidad);
    filaDeCantidad->setContentsMargins(0, 0, 0, 0);
    filaDeCantidad->setSpacing(3);
    filaDeCantidad->addStretch(1);
    // A quantity of 2.5 gets one decimal and 3 gets none; a value that is not finite is treated as
    // whole.
    const bool fraccion = std::isfinite(partida.cantidad) && partida.cantidad != std::floor(partida.cantidad);
    cantidad_ = new CampoNumerico(partida.cantidad, {}, fraccion ? 1 : 0, 50);
    cantidad_->setObjectName(QStringLiteral("cantidad"));
    cantidad_->setImporte();
    cantidad_->setRango(Rangos::cantidad);
    connect(cantidad_, &CampoNumerico::valorCambiado, this, [this](double valor) {
        editar([valor](Cotizacion::Partida& p) {
            // Anything that is not zero or more, NaN included, is stored as 0.
            p.cantidad = valor >= 0 ? valor : 0;
            p.tocada = true;
        });
    });
    filaDeCantidad->addWidget(cantidad_);
    // Every line has a quantity and a price: each says whose it is.
    const QString deLaPartida = QStringLiteral(" · ") + TextoDeCotizacion::concepto(partida);
    Accesible::nombrar(cantidad_, Idioma::traducir(QStringLiteral("Cantidad")) + deLaPartida);
    auto* unidad = new Texto(TalCual{TextoDeCotizacion::unidad(partida)}, 10.5);
    unidad->setColor(Fichas::texto3());
    filaDeCantidad->addWidget(unidad);
    fila->addWidget(cantidad);

    // The cell is a widget with its own layout so that the editor can later take the label's place
    // without moving the other columns.
    precio_ = new QWidget;
    precio_->setObjectName(QStringLiteral("precio"));
    precio_->setFixedWidth(Columnas::unitario);
    auto* filaDePrecio = new QHBoxLayout(precio_);
    filaDePrecio->setContentsMargins(0, 0, 0, 0);
    precioMostrado_ = new PrecioMostrado([this](const QString& tecleado) { editarPrecio(tecleado); }, precio_);
    precioMostrado_->setAccessibleName(Idioma::traducir(QStringLiteral("Precio unitario")) + deLaPartida);
    precioMostrado_->setTexto(Formato::pesosExactos(partida.unitario, moneda));
    precioMostrado_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    precioMostrado_->setColor(partida.tocada ? Fichas::acentoTexto() : Fichas::texto());
    TextoPlano::ponerAyuda(*precioMostrado_, Idioma::traducir(QStringLiteral("Doble clic para cambiar el precio")));
    filaDePrecio->addWidget(precioMostrado_);
    fila->addWidget(precio_);

    subtotal_ = new Texto(Formato::pesos(partida.cantidad * partida.unitario, moneda), 12);
    subtotal_->setObjectName(QStringLiteral("subtotal"));
    subtotal_->setFixedWidth(Columnas::subtotal);
    subtotal_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    subtotal_->setColor(Fichas::texto());
    fila->addWidget(subtotal_);

    auto* menu = new MenuDeRenglon(this, [this](QMenu& m) {
        QAction* quitarla = m.addAction(Idioma::traducir(QStringLiteral("Quitar la partida")));
        quitarla->setProperty("destructiva", true);
        // With the row as context, the connection ends when the row is destroyed.
        connect(quitarla, &QAction::triggered, this, [this] { quitar(); });
    });
    menu->setFondo(Fichas::panel());
    menu->boton()->setAccessibleName(Idioma::traducir(QStringLiteral("Más acciones")) + deLaPartida);
}

void FilaDePartida::editar(const std::function<void(Cotizacion::Partida&)>& cambio)
{
    // The id is copied so that the search does not read the row's own data while the quotation is
    // being changed.
    const QString id = partida_.id;
    modelo_.cambiarCotizacion([&](Cotizacion& c) {
        for (Cotizacion::Partida& p : c.partidas) {
            // The first line with the id takes the change and the search ends there; if none has
            // it, the quotation is left as it was.
            if (p.id == id) {
                cambio(p);
                return;
            }
        }
    });
}

void FilaDePartida::quitar()
{
    const QString id = partida_.id;
    modelo_.cambiarCotizacion([&](Cotizacion& c) {
        // Unlike editar, this reaches every line that carries the id.
        std::erase_if(c.partidas, [&](const Cotizacion::Partida& p) { return p.id == id; });
    });
}

void FilaDePartida::editarPrecio(const QString& tecleado)
{
    // An editor already open is kept, with the text in it.
    if (editor_)
        return;
    precioMostrado_->hide();
    // Typed text replaces the price instead of being added to it; without any, the editor starts
    // from the current amount.
    editor_ = new QLineEdit(tecleado.isEmpty() ? textoDeInicio(partida_.unitario) : tecleado, precio_);
    editor_->setObjectName(QStringLiteral("editorDePrecio"));
    // Read as the price it stands in for.
    editor_->setAccessibleName(precioMostrado_->accessibleName());
    editor_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    editor_->setFont(Dibujo::fuente(12));
    editor_->setFrame(false);
    // The filter gives the row the editor's Esc and its loss of focus, which both close it.
    editor_->installEventFilter(this);
    // A style sheet costs a whole restyle of the editor: only a refusal taken back changes it.
    connect(editor_, &QLineEdit::textChanged, this, [this] {
        if (!invalido_)
            return;
        invalido_ = false;
        pintarEditor();
    });
    connect(editor_, &QLineEdit::returnPressed, this, [this] { confirmarPrecio(); });
    precio_->layout()->addWidget(editor_);
    pintarEditor();
    editor_->show();
    // The current price is then selected so that the first key replaces it; typed text stays
    // unselected so that the next key continues it.
    editor_->setFocus(Qt::OtherFocusReason);
    if (tecleado.isEmpty())
        editor_->selectAll();
}

void FilaDePartida::pintarEditor()
{
    if (!editor_)
        return;
    // The colours are written with their alpha, which the plain name would drop, so a translucent
    // accent stays translucent in the style sheet.
    const QString borde = invalido_ ? Fichas::rojo().actual().name(QColor::HexArgb)
                                    : Dibujo::acento(0.38).name(QColor::HexArgb);
    const QString tinta = invalido_ ? Fichas::rojo().actual().name(QColor::HexArgb) : Dibujo::acento().name(QColor::HexArgb);
    editor_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: %1; border: 1px solid %2;"
                                          " border-radius: 3px; padding: 0 4px; }")
                               .arg(tinta, borde));
    // An empty help text removes the reason left by an earlier refusal.
    TextoPlano::ponerAyuda(*editor_, invalido_ ? motivo_ : QString());
}

void FilaDePartida::confirmarPrecio()
{
    if (!editor_)
        return;
    // The text is read twice for different ends: this reading supplies the reason for a refusal,
    // the next one the amount with negatives already ruled out.
    const Importe::Lectura lectura = Importe::leer(editor_->text());
    const std::optional<double> valor = leerImporte(editor_->text());
    if (!valor || !Rangos::importe.admite(*valor)) {
        // A number no price reaches, or none at all, says where prices go; a figure that
        // reads two ways, which way to write it; anything else, how to write one.
        const bool vacio = Escrito::recortar(editor_->text()).isEmpty();
        motivo_ = valor || vacio || lectura.motivo.isEmpty() ? CampoNumerico::explicar(Rangos::importe, 0, {})
                                                             : lectura.motivo;
        // The flag and the reason are set before pintarEditor, which reads both for the colours
        // and the help text.
        invalido_ = true;
        pintarEditor();
        editor_->setFocus(Qt::OtherFocusReason);
        if (editor_->isVisible())
            TextoPlano::mostrarAyuda(editor_->mapToGlobal(QPoint(0, editor_->height() + 2)), motivo_, editor_);
        return;
    }
    // The editor closes before the model changes, and nothing after editar touches the row, so it
    // does not matter what the change does to it.
    cerrarEditor();
    const double precio = *valor;
    editar([precio](Cotizacion::Partida& p) {
        p.unitario = precio;
        p.tocada = true;
        // A typed price also clears base, which a change of quantity leaves alone.
        p.base.reset();
    });
}

void FilaDePartida::cerrarEditor()
{
    if (!editor_)
        return;
    QLineEdit* viejo = editor_;
    // Cleared, and the filter removed, before the focus moves: the focus loss caused below would
    // otherwise call this method again.
    editor_ = nullptr;
    invalido_ = false;
    viejo->removeEventFilter(this);
    // Closed by a key (Return, Esc), the focus goes back to the price, not on down the row.
    const bool conFoco = viejo->hasFocus();
    // The label has to be visible before it can take the focus.
    precioMostrado_->show();
    if (conFoco)
        precioMostrado_->setFocus(Qt::ShortcutFocusReason);
    viejo->hide();
    // Deletion waits for the event loop, because this can run inside the editor's own
    // returnPressed signal or event handling.
    viejo->deleteLater();
}

bool FilaDePartida::eventFilter(QObject* objeto, QEvent* evento)
{
    if (editor_ && objeto == editor_) {
        // Esc belongs to the editor while it is open, not to the window's dialogs.
        if (evento->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Escape) {
            // Accepting the override makes Qt deliver Esc as an ordinary key press, handled just
            // below, instead of firing a shortcut.
            evento->accept();
            return true;
        }
        if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Escape) {
            // Esc closes without confirming, so the typed text is dropped and the quotation stays
            // as it was.
            cerrarEditor();
            return true;
        }
        if (evento->type() == QEvent::FocusOut) {
            // Leaving the field also drops the text; only Return stores a price. The event still
            // goes on to the editor, which has its own work to do on losing focus.
            cerrarEditor();
            return false;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void FilaDePartida::paintEvent(QPaintEvent*)
{
    QPainter pintor(this);
    if (partida_.tocada)
        pintor.fillRect(rect(), Dibujo::acento(0.12));
    // Drawn after the tint so that the one-point line along the bottom stays visible on an edited
    // row.
    pintor.fillRect(QRectF(0, height() - 1, width(), 1), Fichas::filete().actual());
}
