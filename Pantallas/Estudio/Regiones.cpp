#include "Pantallas/Estudio/Regiones.h"

#include "Pantallas/Catalogo/ModalCatalogo.h"
#include "Pantallas/Catalogo/ModalCatalogoCompleto.h"
#include "Pantallas/Estudio/Pintura.h"
#include "Pantallas/Inicio/ModalDatosDelProyecto.h"
#include "Pantallas/Inspector/Inspector.h"
#include "Pantallas/Medicion/AvisoDeRuido.h"
#include "Pantallas/Medicion/Mezcladora.h"
#include "Pantallas/Medicion/VentanaDeToma.h"
#include "Pantallas/Plano/Lienzo.h"

#include <QLabel>
#include <QPainter>
#include <QWidget>

namespace {

// A region whose screen is not plugged in yet: its name on its token background.
class Marcador : public QWidget {
public:
    Marcador(const QString& nombre, const ColorDinamico& fondo, QSize tamano, QWidget* padre)
        : QWidget(padre), nombre_(nombre), fondo_(fondo), tamano_(tamano)
    {
        setObjectName(nombre);
    }
    QSize sizeHint() const override { return tamano_.isValid() ? tamano_ : QWidget::sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), fondo_.actual());
        p.setFont(Dibujo::fuente(11, QFont::Medium));
        p.setPen(Fichas::texto3().actual());
        p.drawText(rect(), Qt::AlignCenter, nombre_);
    }

private:
    QString nombre_;
    ColorDinamico fondo_;
    QSize tamano_;
};

// A dialog card placeholder: rounded panel with its key.
class TarjetaProvisional : public QWidget {
public:
    TarjetaProvisional(const QString& nombre, QWidget* padre) : QWidget(padre), nombre_(nombre) { setObjectName(nombre); }
    QSize sizeHint() const override { return {420, 220}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Fichas::filete2().actual(), 1));
        p.setBrush(Fichas::panel().actual());
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        p.setFont(Dibujo::fuente(12, QFont::DemiBold));
        p.setPen(Fichas::texto2().actual());
        p.drawText(rect(), Qt::AlignCenter, nombre_);
    }

private:
    QString nombre_;
};

// The notices as plain cards, newest at the bottom, until the notice stack is plugged in.
class PilaProvisional : public QWidget {
public:
    PilaProvisional(EstudioFacade& modelo, QWidget* padre) : QWidget(padre), modelo(modelo)
    {
        setObjectName(QStringLiteral("avisos"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(&modelo, &EstudioFacade::avisosCambio, this, [this] {
            updateGeometry();
            update();
        });
    }
    QSize sizeHint() const override { return {340, int(modelo.avisos().size()) * 56}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        double y = 0;
        for (const Aviso& a : modelo.avisos()) {
            const QRectF r(0.5, y + 0.5, width() - 1, 48);
            p.setPen(QPen(Fichas::filete2().actual(), 1));
            p.setBrush(Fichas::panel().actual());
            p.drawRoundedRect(r, 10, 10);
            const QColor tono = a.tono == Aviso::Tono::mal ? Fichas::rojo().actual()
                                : a.tono == Aviso::Tono::cuidado ? Fichas::ambar().actual()
                                                                 : Fichas::verde().actual();
            p.setPen(Qt::NoPen);
            p.setBrush(tono);
            p.drawEllipse(QPointF(r.left() + 16, r.center().y()), 4, 4);
            p.setFont(Dibujo::fuente(12, QFont::DemiBold));
            p.setPen(Fichas::texto().actual());
            p.drawText(r.adjusted(30, 0, -10, 0), Qt::AlignVCenter | Qt::AlignLeft, a.titulo);
            y += 56;
        }
    }

private:
    EstudioFacade& modelo;
};

} // namespace

namespace Regiones {

QWidget* crearLienzo(EstudioFacade& modelo, QWidget* padre)
{
    return new Lienzo(modelo, padre);
}

QWidget* crearInspector(EstudioFacade& modelo, QWidget* padre)
{
    return new Inspector(modelo, padre);
}

QWidget* crearPanel(Panel panel, EstudioFacade& modelo, QWidget* padre)
{
    if (panel == Panel::inspector)
        return crearInspector(modelo, padre);
    return new Marcador(QStringLiteral("panel ") + panel.valor(), Fichas::columna(), {}, padre);
}

QWidget* crearMezcladora(EstudioFacade& modelo, bool suelta, QWidget* padre)
{
    return new Mezcladora(modelo, suelta, padre);
}

QWidget* crearTiraDeBandas(EstudioFacade& modelo, QWidget* padre)
{
    return new TiraDeBandas(modelo, padre);
}

QWidget* crearDialogo(EstudioFacade::Modal modal, EstudioFacade& modelo, QWidget* padre)
{
    const QString nombre = QStringLiteral("dialogo ") + EstudioFacade::valor(modal);
    QWidget* dialogo = nullptr;
    switch (modal) {
    case EstudioFacade::Modal::ruido:
        dialogo = new AvisoDeRuido(modelo, padre);
        break;
    case EstudioFacade::Modal::datos:
        dialogo = new ModalDatosDelProyecto(modelo, padre);
        break;
    case EstudioFacade::Modal::cara:
        if (const auto cara = modelo.caraDelCatalogo())
            dialogo = new ModalCatalogo(modelo, *cara, padre);
        else
            return new TarjetaProvisional(nombre, padre);
        break;
    case EstudioFacade::Modal::catalogo:
        dialogo = new ModalCatalogoCompleto(modelo, padre);
        break;
    default:
        return new TarjetaProvisional(nombre, padre);
    }
    // The frame and its tests know a dialog by its key.
    dialogo->setObjectName(nombre);
    return dialogo;
}

QWidget* crearPilaDeAvisos(EstudioFacade& modelo, QWidget* padre)
{
    return new PilaProvisional(modelo, padre);
}

QWidget* crearVentanaDeToma(EstudioFacade& modelo, QWidget* padre)
{
    return new VentanaDeToma(modelo, padre);
}

Ganchos& ganchos()
{
    static Ganchos g;
    return g;
}

} // namespace Regiones
