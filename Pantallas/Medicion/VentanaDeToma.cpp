#include "Pantallas/Medicion/VentanaDeToma.h"

#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Medicion/AntesDeMedir.h"
#include "Pantallas/Medicion/Tomas.h"
#include "SistemaDeDiseno/Apariencia.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

VentanaDeToma::VentanaDeToma(EstudioFacade& modelo, QWidget* padre) : QWidget(padre), modelo(modelo)
{
    if (!padre)
        setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(1, 1, 1, 1);
    capa->setSizeConstraint(QLayout::SetFixedSize);
    connect(&modelo, &EstudioFacade::pantallaDeTomaCambio, this, &VentanaDeToma::seguir);
    seguir();
}

QString VentanaDeToma::clase() const
{
    const auto& t = modelo.pantallaDeToma();
    if (!t)
        return {};
    using Caso = PantallaDeToma::Caso;
    switch (t->caso) {
    case Caso::antesDeMedir: return QStringLiteral("antes");
    case Caso::campo: return QStringLiteral("campo%1").arg(t->posicion);
    case Caso::sonando: return QStringLiteral("sonando%1").arg(t->posicion);
    case Caso::terminada: return QStringLiteral("terminada%1").arg(t->posicion);
    case Caso::falla: return QStringLiteral("falla");
    case Caso::ruido:
    case Caso::ruidoNoDa: return {};
    }
    return {};
}

void VentanaDeToma::seguir()
{
    const QString clase = this->clase();
    if (clase == clase_ && (pantalla_ || clase.isEmpty())) {
        if (pantalla_)
            pantalla_->update();
        return;
    }
    clase_ = clase;
    if (pantalla_) {
        // The state is often changed by a slot of the screen shown, which still runs: the
        // old screen leaves the window now and is destroyed once control is back in the loop.
        layout()->removeWidget(pantalla_);
        pantalla_->hide();
        pantalla_->deleteLater();
        pantalla_ = nullptr;
    }
    const auto& t = modelo.pantallaDeToma();
    if (t) {
        using Caso = PantallaDeToma::Caso;
        switch (t->caso) {
        case Caso::campo: pantalla_ = new ModoCampo(modelo, t->posicion, this); break;
        case Caso::sonando: pantalla_ = new Sonando(modelo, this); break;
        case Caso::terminada: pantalla_ = new TomaTerminada(modelo, t->posicion, this); break;
        case Caso::falla: pantalla_ = new FallaDeToma(modelo, t->texto, this); break;
        case Caso::antesDeMedir: pantalla_ = new AntesDeMedir(modelo, this); break;
        default: break;
        }
    }
    if (!pantalla_)
        return;
    layout()->addWidget(pantalla_);
    pantalla_->show();
    // The new screen fades in over the motion token's time; not one that holds an effect
    // of its own (a pulsing light): effects inside effects paint into one device twice.
    const auto conEfecto = pantalla_->findChildren<QWidget*>();
    if (std::any_of(conEfecto.begin(), conEfecto.end(), [](const QWidget* w) { return w->graphicsEffect(); }))
        return;
    auto* efecto = new QGraphicsOpacityEffect(pantalla_);
    pantalla_->setGraphicsEffect(efecto);
    auto* animacion = new QVariantAnimation(pantalla_);
    animacion->setStartValue(0.0);
    animacion->setEndValue(1.0);
    animacion->setDuration(int(Fichas::Movimiento::suave.duracion * 1000));
    animacion->setEasingCurve(Fichas::Movimiento::suave.tipo);
    connect(animacion, &QVariantAnimation::valueChanged, efecto, [efecto](const QVariant& v) { efecto->setOpacity(v.toDouble()); });
    connect(animacion, &QVariantAnimation::finished, pantalla_, [p = pantalla_] { p->setGraphicsEffect(nullptr); });
    animacion->start(QAbstractAnimation::DeleteWhenStopped);
}

void VentanaDeToma::paintEvent(QPaintEvent*)
{
    Apariencia::Forzado oscuro(Aspecto::oscuro);
    QPainter p(this);
    p.fillRect(rect(), Fichas::lcd().actual());
    p.setPen(QPen(Fichas::filete2().actual(), 1));
    p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}
