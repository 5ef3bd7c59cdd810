/*
 * Builds a search box as a row of magnifier, line edit and clear button, and paints the rounded
 * box behind them. The line edit holds the text: callers read it through the box, which passes on
 * each change as its own signal. An event filter on the edit notes how focus arrived, and painting
 * uses that note to decide on the ring.
 */
#include "SistemaDeDiseno/Componentes/CajaDeBusqueda.h"

#include "SistemaDeDiseno/Componentes/CampoDeTexto.h"
#include "SistemaDeDiseno/Componentes/CierreYRotuloDeCampo.h"
#include "SistemaDeDiseno/Componentes/VIcono.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QFocusEvent>
#include <QPainter>

#include <cmath>

CajaDeBusqueda::CajaDeBusqueda(const QString& marcador, std::optional<double> ancho, QWidget* padre)
    : CajaDeBusqueda(marcador, Medidas{}, ancho, padre)
{
}

CajaDeBusqueda::CajaDeBusqueda(const QString& marcador, const Medidas& medidas, std::optional<double> ancho,
                               QWidget* padre)
    : Componente(padre), edicion_(new QLineEdit(this))
{
    auto* fila = new QHBoxLayout(this);
    const int relleno = int(std::round(medidas.relleno));
    fila->setContentsMargins(relleno, 0, relleno, 0);
    fila->setSpacing(int(std::round(medidas.separacion)));
    auto* lupa = new VIcono(QStringLiteral("search"), medidas.lupa, this);
    lupa->setColor(Fichas::texto3());
    fila->addWidget(lupa);
    fila->addWidget(edicion_, 1);
    auto* borrar = new BorrarBusqueda(medidas.borrar, this);
    borrar->seguir(edicion_);
    fila->addWidget(borrar);
    edicion_->setFrame(false);
    edicion_->setFont(Dibujo::fuente(medidas.puntos));
    edicion_->setTextMargins(0, 0, 0, 0);
    // The placeholder is a child of the edit, which owns it, so no pointer is kept here.
    new MarcadorDeCampo(edicion_, marcador, medidas.puntosDelMarcador);
    Dibujo::temaDeEdicion(edicion_);
    setFocusProxy(edicion_);
    setFixedHeight(int(std::round(medidas.alto)));
    // Rounded up so the box is never narrower than asked: 180.2 gives 181.
    if (ancho)
        setFixedWidth(int(std::ceil(*ancho)));
    else
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // `textChanged` also fires when code sets the text, so a caller writing through `edicion()`
    // hears its own change.
    connect(edicion_, &QLineEdit::textChanged, this, &CajaDeBusqueda::textoCambiado);
    edicion_->installEventFilter(this);
}

bool CajaDeBusqueda::conAnillo() const
{
    // `anillo_` keeps its last value after the focus leaves, so it counts only together with
    // `hasFocus()`.
    return edicion_->hasFocus() && anillo_;
}

bool CajaDeBusqueda::eventFilter(QObject* objeto, QEvent* evento)
{
    // The ring goes round the whole box, as a field's does, when the keyboard brought
    // the focus into its text.
    if (objeto == edicion_ && (evento->type() == QEvent::FocusIn || evento->type() == QEvent::FocusOut)) {
        if (evento->type() == QEvent::FocusIn)
            anillo_ = Dibujo::focoDelTeclado(static_cast<QFocusEvent*>(evento));
        // The ring belongs to this widget, and a focus change in the child edit does not by itself
        // repaint it.
        update();
    }
    return Componente::eventFilter(objeto, evento);
}

QString CajaDeBusqueda::texto() const
{
    return edicion_->text();
}

void CajaDeBusqueda::paintEvent(QPaintEvent*)
{
    QPainter pintor(this);
    Dibujo::caja(pintor, QRectF(rect()), 6, Fichas::inset().actual(), Fichas::filete2().actual());
    if (conAnillo())
        Dibujo::pintarFoco(pintor, QRectF(rect()), 6);
}
