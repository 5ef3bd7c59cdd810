#include "Pantallas/Paneles/Renglones.h"

#include "SistemaDeDiseno/Componentes/Componente.h"
#include "SistemaDeDiseno/Componentes/FundidoDeResaltado.h"
#include "SistemaDeDiseno/Componentes/MenuDeRenglon.h"
#include "SistemaDeDiseno/Componentes/TextoPlano.h"
#include "SistemaDeDiseno/Componentes/VIcono.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>

#include <cmath>

namespace Renglones {

QRectF cajaDelMenu(const QRectF& renglon)
{
    return QRectF(renglon.right() - 30, renglon.center().y() - 11, 24, 22);
}

void pintarCifra(QPainter& p, const QRectF& rect, const QString& texto, const QColor& color, double puntos)
{
    p.setFont(Dibujo::fuente(puntos, QFont::Medium));
    p.setPen(color);
    p.drawText(rect, Qt::AlignRight | Qt::AlignVCenter, Dibujo::t(texto));
}

} // namespace Renglones

ListaDeRenglones::ListaDeRenglones(QWidget* padre) : QWidget(padre), resalte_(new FundidoDeResaltado(this))
{
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ListaDeRenglones::setRenglones(std::vector<RenglonDeLista> renglones)
{
    // The hovered row keeps its hover when it is still there after the rebuild.
    const QString antes = claveEncima();
    renglones_ = std::move(renglones);
    encima_ = -1;
    presionado_ = -1;
    if (!antes.isEmpty())
        for (size_t i = 0; i < renglones_.size(); ++i)
            if (renglones_[i].clave == antes)
                encima_ = int(i);
    resalte_->ponerEncima(punto_ ? zonaDeResalte(encima_, *punto_) : QString());
    updateGeometry();
    setMinimumHeight(sizeHint().height());
    setMaximumHeight(sizeHint().height());
    ponerPuntos();
    update();
}

void ListaDeRenglones::ponerPuntos()
{
    std::vector<int> filas;
    for (size_t i = 0; i < renglones_.size(); ++i)
        if (renglones_[i].menu)
            filas.push_back(int(i));
    // The buttons are kept across rebuilds, so one that has the focus keeps it.
    while (puntos_.size() > filas.size()) {
        delete puntos_.back();
        puntos_.pop_back();
    }
    while (puntos_.size() < filas.size()) {
        auto* boton = new BotonDePuntos(this);
        const size_t k = puntos_.size();
        connect(boton, &Pulsable::pulsado, this, [this, k] {
            if (k < filasDePuntos_.size()) {
                const QWidget* b = puntos_[k];
                abrirMenu(filasDePuntos_[k], b->mapToGlobal(QPoint(0, b->height() + 2)));
            }
        });
        connect(boton, &BotonDePuntos::focoCambiado, this, [this] { update(); });
        puntos_.push_back(boton);
        boton->show();
    }
    filasDePuntos_ = filas;
    colocarPuntos();
}

void ListaDeRenglones::colocarPuntos()
{
    for (size_t k = 0; k < puntos_.size(); ++k) {
        const int i = filasDePuntos_[k];
        puntos_[k]->move(Renglones::cajaDelMenu(rectDe(i)).topLeft().toPoint());
        puntos_[k]->setDiscreto(!renglones_[size_t(i)].menuSiempre && i != encima_);
    }
}

QWidget* ListaDeRenglones::botonDeMenu(const QString& clave) const
{
    for (size_t k = 0; k < puntos_.size(); ++k)
        if (renglones_[size_t(filasDePuntos_[k])].clave == clave)
            return puntos_[k];
    return nullptr;
}

bool ListaDeRenglones::event(QEvent* evento)
{
    if (evento->type() == QEvent::ToolTip) {
        auto* ayuda = static_cast<QHelpEvent*>(evento);
        const int i = indiceEn(ayuda->pos());
        if (i >= 0 && !renglones_[size_t(i)].ayuda.isEmpty())
            TextoPlano::mostrarAyuda(ayuda->globalPos(), renglones_[size_t(i)].ayuda, this, rectDe(i).toAlignedRect());
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(evento);
}

void ListaDeRenglones::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    colocarPuntos();
}

QStringList ListaDeRenglones::claves() const
{
    QStringList lista;
    for (const RenglonDeLista& r : renglones_)
        if (!r.clave.isEmpty())
            lista << r.clave;
    return lista;
}

QRectF ListaDeRenglones::rectDe(int indice) const
{
    double y = 0;
    for (int i = 0; i < indice; ++i)
        y += renglones_[size_t(i)].alto;
    return QRectF(0, y, width(), renglones_[size_t(indice)].alto);
}

std::optional<QRectF> ListaDeRenglones::rectDe(const QString& clave) const
{
    for (size_t i = 0; i < renglones_.size(); ++i)
        if (renglones_[i].clave == clave)
            return rectDe(int(i));
    return std::nullopt;
}

QString ListaDeRenglones::claveEncima() const
{
    return encima_ >= 0 && encima_ < int(renglones_.size()) ? renglones_[size_t(encima_)].clave : QString();
}

bool ListaDeRenglones::muestraMenu(const QString& clave) const
{
    for (size_t k = 0; k < puntos_.size(); ++k)
        if (renglones_[size_t(filasDePuntos_[k])].clave == clave)
            return puntos_[k]->seVe();
    return false;
}

bool ListaDeRenglones::armarMenu(const QString& clave, QMenu& menu) const
{
    for (const RenglonDeLista& r : renglones_)
        if (r.clave == clave && r.menu) {
            r.menu(menu);
            return true;
        }
    return false;
}

QSize ListaDeRenglones::sizeHint() const
{
    double alto = 0;
    for (const RenglonDeLista& r : renglones_)
        alto += r.alto;
    return {240, int(std::ceil(alto))};
}

int ListaDeRenglones::indiceEn(QPointF punto) const
{
    double y = 0;
    for (size_t i = 0; i < renglones_.size(); ++i) {
        if (punto.y() >= y && punto.y() < y + renglones_[i].alto)
            return int(i);
        y += renglones_[i].alto;
    }
    return -1;
}

void ListaDeRenglones::ponerEncima(int indice)
{
    if (indice == encima_)
        return;
    encima_ = indice;
    const bool mano = indice >= 0 && (renglones_[size_t(indice)].clic || renglones_[size_t(indice)].clicEn);
    setCursor(mano ? Qt::PointingHandCursor : Qt::ArrowCursor);
    colocarPuntos();
    update();
    if (indice >= 0)
        emit entro(renglones_[size_t(indice)].clave);
}

void ListaDeRenglones::paintEvent(QPaintEvent* evento)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    for (size_t i = 0; i < renglones_.size(); ++i) {
        const RenglonDeLista& r = renglones_[i];
        const QRectF rect = rectDe(int(i));
        // Only the rows in view are drawn: a long list costs what a screenful costs.
        if (!rect.intersects(QRectF(evento->rect())))
            continue;
        if (r.pintar) {
            p.save();
            r.pintar(p, rect, int(i) == encima_);
            p.restore();
        }
        if (r.resaltado)
            Dibujo::pintarResaltado(p, rect, *r.resaltado, resalte_->fase(zonaDe(int(i))),
                                    int(i) == presionado_ && int(i) == encima_);
        if (r.partes) {
            const std::vector<QRectF> partes = r.partes(rect);
            for (size_t k = 0; k < partes.size(); ++k)
                Dibujo::pintarResaltado(p, partes[k], r.radioDePartes, resalte_->fase(zonaDeParte(int(i), k)));
        }
    }
}

QString ListaDeRenglones::zonaDe(int indice) const
{
    // By key, so a tint carries over a rebuild that moves its row.
    const QString& clave = renglones_[size_t(indice)].clave;
    return clave.isEmpty() ? QLatin1Char('#') + QString::number(indice) : clave;
}

QString ListaDeRenglones::zonaDeParte(int indice, size_t parte) const
{
    return zonaDe(indice) + QLatin1Char('/') + QString::number(parte);
}

QString ListaDeRenglones::zonaDeResalte(int indice, QPointF punto) const
{
    if (indice < 0)
        return {};
    const RenglonDeLista& r = renglones_[size_t(indice)];
    if (r.resaltado)
        return zonaDe(indice);
    if (r.partes) {
        const std::vector<QRectF> partes = r.partes(rectDe(indice));
        for (size_t k = 0; k < partes.size(); ++k)
            if (partes[k].contains(punto))
                return zonaDeParte(indice, k);
    }
    return {};
}

void ListaDeRenglones::mouseMoveEvent(QMouseEvent* evento)
{
    punto_ = evento->position();
    const int i = indiceEn(evento->position());
    ponerEncima(i);
    resalte_->ponerEncima(zonaDeResalte(i, evento->position()));
    update();
}

void ListaDeRenglones::leaveEvent(QEvent* evento)
{
    QWidget::leaveEvent(evento);
    punto_.reset();
    ponerEncima(-1);
    resalte_->ponerEncima(QString());
}

void ListaDeRenglones::mousePressEvent(QMouseEvent* evento)
{
    punto_ = evento->position();
    presionado_ = evento->button() == Qt::LeftButton ? indiceEn(evento->position()) : -1;
    evento->accept();
    update();
}

void ListaDeRenglones::mouseReleaseEvent(QMouseEvent* evento)
{
    const int i = indiceEn(evento->position());
    const bool mismo = evento->button() == Qt::LeftButton && i >= 0 && i == presionado_;
    presionado_ = -1;
    update();
    if (!mismo)
        return;
    const RenglonDeLista& r = renglones_[size_t(i)];
    // The click may rebuild the rows: run a copy.
    if (const auto clicEn = r.clicEn)
        clicEn(evento->position());
    else if (const auto clic = r.clic)
        clic();
}

void ListaDeRenglones::contextMenuEvent(QContextMenuEvent* evento)
{
    const int i = indiceEn(evento->pos());
    if (i >= 0 && renglones_[size_t(i)].menu)
        abrirMenu(i, evento->globalPos());
}

void ListaDeRenglones::abrirMenu(int indice, QPoint global)
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    renglones_[size_t(indice)].menu(*menu);
    menu->popup(global);
}
