#include "SistemaDeDiseno/Componentes/CajaDeBusqueda.h"

#include "SistemaDeDiseno/Componentes/CampoDeTexto.h"
#include "SistemaDeDiseno/Componentes/CierreYRotuloDeCampo.h"
#include "SistemaDeDiseno/Componentes/VIcono.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>

CajaDeBusqueda::CajaDeBusqueda(const QString& marcador, std::optional<double> ancho, QWidget* padre)
    : Componente(padre), edicion_(new QLineEdit(this))
{
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(11, 0, 11, 0);
    fila->setSpacing(8);
    auto* lupa = new VIcono(QStringLiteral("search"), 12, this);
    lupa->setColor(Fichas::texto3());
    fila->addWidget(lupa);
    fila->addWidget(edicion_, 1);
    auto* borrar = new BorrarBusqueda(12, this);
    borrar->seguir(edicion_);
    fila->addWidget(borrar);
    edicion_->setFrame(false);
    edicion_->setFont(Dibujo::fuente(12));
    edicion_->setTextMargins(0, 0, 0, 0);
    new MarcadorDeCampo(edicion_, marcador, 12);
    Dibujo::temaDeEdicion(edicion_);
    setFocusProxy(edicion_);
    setFixedHeight(30);
    if (ancho)
        setFixedWidth(int(std::ceil(*ancho)));
    else
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(edicion_, &QLineEdit::textChanged, this, &CajaDeBusqueda::textoCambiado);
}

QString CajaDeBusqueda::texto() const
{
    return edicion_->text();
}

void CajaDeBusqueda::paintEvent(QPaintEvent*)
{
    QPainter pintor(this);
    Dibujo::caja(pintor, QRectF(rect()), 6, Fichas::inset().actual(), Fichas::filete2().actual());
}
