#include "Pantallas/Paneles/PilaDeAvisos.h"

#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Paneles/MarcoDePanel.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/CierreYRotuloDeCampo.h"
#include "SistemaDeDiseno/Componentes/Componente.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "SistemaDeDiseno/Componentes/VIcono.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int relleno = 16;
constexpr int lado = 30;
// Room around the cards for their shadows.
constexpr int sombraIzquierda = 22;
constexpr int sombraArriba = 10;

// The tone badge: the tone's icon on a tinted rounded square.
class Insignia : public QWidget {
public:
    Insignia(Aviso::Tono tono, QWidget* padre) : QWidget(padre), tono_(tono) { setFixedSize(lado, lado); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor tono = TarjetaDeAviso::colorDe(tono_);
        Dibujo::caja(p, QRectF(rect()), 7, Dibujo::conOpacidad(tono, 0.14), Dibujo::conOpacidad(tono, 0.45));
        pintarIcono(p, TarjetaDeAviso::iconoDe(tono_), QRectF(rect()).center() - QPointF(6.5, 6.5), 13, tono);
    }

private:
    Aviso::Tono tono_;
};

} // namespace

TarjetaDeAviso::TarjetaDeAviso(const Aviso& aviso, Cerrar cerrar, Hacer hacer, QWidget* padre)
    : QWidget(padre), aviso_(aviso)
{
    setObjectName(QStringLiteral("aviso ") + aviso.titulo);
    setFixedWidth(ancho);
    setAttribute(Qt::WA_StyledBackground, false);

    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(relleno, relleno, relleno, relleno);
    fila->setSpacing(12);
    fila->setAlignment(Qt::AlignTop);
    fila->addWidget(new Insignia(aviso.tono, this), 0, Qt::AlignTop);

    auto* columna = new QVBoxLayout;
    columna->setSpacing(6);
    columna->setContentsMargins(0, 0, 0, 0);
    fila->addLayout(columna, 1);

    auto* cabeza = new QHBoxLayout;
    cabeza->setSpacing(8);
    cabeza->setContentsMargins(0, 0, 0, 0);
    auto* titulo = new Texto(aviso.titulo, 12.5, QFont::DemiBold, this);
    titulo->setObjectName(QStringLiteral("titulo"));
    titulo->setColor(Fichas::texto());
    titulo->setWordWrap(true);
    cabeza->addWidget(titulo, 1, Qt::AlignTop);
    auto* cierre = new BotonDeCierre(13, 24, this);
    cierre->setObjectName(QStringLiteral("cerrar"));
    cierre->setToolTip(Dibujo::t(QStringLiteral("Cerrar el aviso")));
    cabeza->addWidget(cierre, 0, Qt::AlignTop);
    columna->addLayout(cabeza);
    connect(cierre, &BotonDeCierre::pulsado, this, [cerrar] {
        if (cerrar)
            cerrar();
    });

    if (!aviso.cuerpo.isEmpty()) {
        auto* cuerpo = new Nota(aviso.cuerpo, this);
        cuerpo->setObjectName(QStringLiteral("cuerpo"));
        cuerpo->setEstilo(11.5);
        cuerpo->setColor(Fichas::texto2());
        cuerpo->setWordWrap(true);
        cuerpo->setContentsMargins(0, 0, 0, 0);
        columna->addWidget(cuerpo);
    }

    if (!aviso.acciones.empty()) {
        auto* botones = new QHBoxLayout;
        botones->setSpacing(8);
        botones->setContentsMargins(0, 8, 0, 0);
        botones->addStretch(1);
        for (const Aviso::Accion& accion : aviso.acciones) {
            auto* boton = new Boton(accion.titulo, accion.primaria ? Boton::Estilo::acento : Boton::Estilo::normal,
                                    Boton::Talla::m, this);
            boton->setObjectName(accion.id);
            botones->addWidget(boton);
            connect(boton, &Boton::pulsado, this, [accion, cerrar, hacer] {
                if (accion.id == QLatin1String("cerrar")) {
                    if (cerrar)
                        cerrar();
                } else if (hacer) {
                    hacer(accion);
                }
            });
        }
        columna->addLayout(botones);
    }
}

QString TarjetaDeAviso::iconoDe(Aviso::Tono tono)
{
    switch (tono) {
    case Aviso::Tono::cuidado: return QStringLiteral("info");
    case Aviso::Tono::mal: return QStringLiteral("x");
    case Aviso::Tono::bien: break;
    }
    return QStringLiteral("check");
}

QColor TarjetaDeAviso::colorDe(Aviso::Tono tono)
{
    switch (tono) {
    case Aviso::Tono::cuidado: return Fichas::ambar().actual();
    case Aviso::Tono::mal: return Fichas::rojo().actual();
    case Aviso::Tono::bien: break;
    }
    return Dibujo::acento();
}

void TarjetaDeAviso::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    Dibujo::caja(p, QRectF(rect()), 11, Fichas::panel().actual(), Fichas::filete2().actual());
}

PilaDeAvisos::PilaDeAvisos(EstudioFacade& modelo, QWidget* padre) : QWidget(padre), modelo(modelo)
{
    setObjectName(QStringLiteral("avisos"));
    columna_ = new QVBoxLayout(this);
    columna_->setContentsMargins(sombraIzquierda, sombraArriba, 0, 0);
    columna_->setSpacing(10);
    columna_->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // At once, so the window places the stack by its new size; a card removed under its
    // own button's click is deleted later.
    connect(&modelo, &EstudioFacade::avisosCambio, this, &PilaDeAvisos::reconstruir);
    reconstruir();
}

QList<TarjetaDeAviso*> PilaDeAvisos::tarjetas() const
{
    QList<TarjetaDeAviso*> lista;
    for (int i = 0; i < columna_->count(); ++i)
        if (auto* t = qobject_cast<TarjetaDeAviso*>(columna_->itemAt(i)->widget()))
            lista << t;
    return lista;
}

void PilaDeAvisos::reconstruir()
{
    // Cards whose notice is still there stay; the others go, the new ones come in order.
    QList<TarjetaDeAviso*> viejas = tarjetas();
    for (TarjetaDeAviso* t : viejas) {
        columna_->removeWidget(t);
        t->hide();
        t->deleteLater();
    }
    for (const Aviso& aviso : modelo.avisos()) {
        const QUuid id = aviso.id;
        QPointer<EstudioFacade> m(&modelo);
        auto* tarjeta = new TarjetaDeAviso(
            aviso,
            [m, id] {
                if (m)
                    m->cerrarAviso(id);
            },
            [m, aviso](const Aviso::Accion& accion) {
                if (m)
                    m->accionDeAviso(aviso, accion);
            },
            this);
        columna_->addWidget(tarjeta, 0, Qt::AlignRight);
        tarjeta->show();
    }
    setVisible(!modelo.avisos().empty());
    columna_->activate();
    updateGeometry();
    adjustSize();
    update();
}

QSize PilaDeAvisos::sizeHint() const
{
    if (modelo.avisos().empty())
        return {TarjetaDeAviso::ancho, 0};
    int alto = sombraArriba;
    int n = 0;
    for (TarjetaDeAviso* t : tarjetas()) {
        if (t->isHidden())
            continue;
        alto += t->heightForWidth(TarjetaDeAviso::ancho) > 0 ? t->heightForWidth(TarjetaDeAviso::ancho)
                                                               : t->sizeHint().height();
        ++n;
    }
    alto += std::max(0, n - 1) * columna_->spacing();
    return {TarjetaDeAviso::ancho + sombraIzquierda, alto};
}

void PilaDeAvisos::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    for (TarjetaDeAviso* t : tarjetas())
        Paneles::pintarSombra(p, QRectF(t->geometry()), 11, 5, 16, 0.3);
}
