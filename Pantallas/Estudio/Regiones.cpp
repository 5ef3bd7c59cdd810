/*
 * Builds the widgets that fill the study window, each call making a new object over the shared
 * model and handing it back. Which class is made depends on the function called and, for panels
 * and dialogs, on an enum value. A dialog leaves with its key as object name, and a modal with
 * nothing to show becomes a labelled card instead. The hooks are the one thing kept between calls.
 */
#include "Pantallas/Estudio/Regiones.h"

#include "Pantallas/Diseno/DialogosDePropuesta.h"
#include "Pantallas/Catalogo/ModalCatalogo.h"
#include "Pantallas/Catalogo/ModalCatalogoCompleto.h"
#include "Pantallas/Estudio/Pintura.h"
#include "Pantallas/Inicio/ModalDatosDelProyecto.h"
#include "Pantallas/Inspector/DialogosDelRecinto.h"
#include "Pantallas/Inspector/Inspector.h"
#include "Pantallas/Medicion/AvisoDeRuido.h"
#include "Pantallas/Medicion/GuiaDeTresPasos.h"
#include "Pantallas/Medicion/Mezcladora.h"
#include "Pantallas/Medicion/VentanaDeToma.h"
#include "Pantallas/Paneles/PaletaDeBusqueda.h"
#include "Pantallas/Paneles/PanelBiblioteca.h"
#include "Pantallas/Paneles/PanelCapas.h"
#include "Pantallas/Paneles/PanelHistorial.h"
#include "Pantallas/Paneles/PanelProyecto.h"
#include "Pantallas/Paneles/PilaDeAvisos.h"
#include "Pantallas/Plano/Lienzo.h"
#include "Pantallas/Salidas/ModalExportar.h"
#include "Pantallas/Salidas/ModalVerificacion.h"
#include "Pantallas/Tarjetas/ColocadorDeTarjeta.h"

#include <QLabel>
#include <QPainter>
#include <QWidget>

namespace {

// A dialog card placeholder: rounded panel with its key.
class TarjetaProvisional : public QWidget {
public:
    // The key is both the drawn text and the object name, so whoever returns this card need not
    // name it again.
    TarjetaProvisional(const QString& nombre, QWidget* padre) : QWidget(padre), nombre_(nombre) { setObjectName(nombre); }
    // A bare QWidget without a layout has no valid size hint, and the frame sizes dialogs by
    // theirs.
    QSize sizeHint() const override { return {420, 220}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Fichas::filete2().actual(), 1));
        p.setBrush(Fichas::panel().actual());
        // A 1 px pen is centred on its path, so the half-pixel inset keeps the border whole: at
        // 420 x 220 the path runs from 0.5 to 419.5 across.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        p.setFont(Dibujo::fuente(12, QFont::DemiBold));
        p.setPen(Fichas::texto2().actual());
        p.drawText(rect(), Qt::AlignCenter, nombre_);
    }

private:
    QString nombre_;
};

} // namespace

namespace Regiones {

QWidget* crearLienzo(EstudioFacade& modelo, QWidget* padre)
{
    auto* lienzo = new Lienzo(modelo, padre);
    // Every placement of the selection card is computed inside the canvas.
    Tarjetas::publicarAncla(lienzo, QStringLiteral("lienzo"));
    return lienzo;
}

QObject* crearColocadorDeTarjeta(EstudioFacade& modelo, QWidget* filaMedia)
{
    return new ColocadorDeTarjeta(modelo, filaMedia);
}

QWidget* crearInspector(EstudioFacade& modelo, QWidget* padre)
{
    return new Inspector(modelo, padre);
}

QWidget* crearPanel(Panel panel, EstudioFacade& modelo, QWidget* padre)
{
    // With no default label, a compiler that checks enum switches can point out a panel added
    // without a widget.
    switch (panel) {
    case Panel::inspector: return crearInspector(modelo, padre);
    case Panel::proyecto: return new PanelProyecto(modelo, padre);
    case Panel::capas: return new PanelCapas(modelo, padre);
    case Panel::biblioteca: return new PanelBiblioteca(modelo, padre);
    case Panel::historial: return new PanelHistorial(modelo, padre);
    }
    // Reaching this is undefined behaviour, not a null result, so a new panel needs its case
    // above.
    Q_UNREACHABLE();
    return nullptr;
}

QWidget* crearMezcladora(EstudioFacade& modelo, bool suelta, QWidget* padre)
{
    return new Mezcladora(modelo, suelta, padre);
}

QWidget* crearTiraDeBandas(EstudioFacade& modelo, QWidget* padre)
{
    return new TiraDeBandas(modelo, padre);
}

// The window's `actualizarModal` calls this only when the veil is hidden or its key changes, so a
// refresh under the same key keeps the dialog already built.
QWidget* crearDialogo(EstudioFacade::Modal modal, EstudioFacade& modelo, QWidget* padre)
{
    const QString nombre = QStringLiteral("dialogo ") + EstudioFacade::valor(modal);
    QWidget* dialogo = nullptr;
    switch (modal) {
    case EstudioFacade::Modal::ruido:
        dialogo = new AvisoDeRuido(modelo, padre);
        break;
    case EstudioFacade::Modal::guia:
        dialogo = new GuiaDeTresPasos(modelo, padre);
        break;
    case EstudioFacade::Modal::datos:
        dialogo = new ModalDatosDelProyecto(modelo, padre);
        break;
    case EstudioFacade::Modal::version:
        dialogo = new ModalOtraVersion(modelo, padre);
        break;
    case EstudioFacade::Modal::borrarVersion:
        // With no version pending, the dialog receives a null QUuid rather than the read of an
        // empty optional.
        dialogo = new ModalBorrarVersion(modelo, modelo.pidiendoBorrarVersion().value_or(QUuid()), padre);
        break;
    case EstudioFacade::Modal::buscar:
        dialogo = new PaletaDeBusqueda(modelo, padre);
        break;
    case EstudioFacade::Modal::exportar:
        dialogo = new ModalExportar(modelo, padre);
        break;
    case EstudioFacade::Modal::verificacion:
        dialogo = new ModalVerificacion(modelo, padre);
        break;
    case EstudioFacade::Modal::forma:
        dialogo = new ModalNuevaForma(modelo, padre);
        break;
    case EstudioFacade::Modal::borrar:
        dialogo = new ModalBorrarRecinto(modelo, padre);
        break;
    case EstudioFacade::Modal::cara:
        // The face is optional: without one there is nothing to dereference, and the card returns
        // at once because it already carries its name.
        if (const auto cara = modelo.caraDelCatalogo())
            dialogo = new ModalCatalogo(modelo, *cara, padre);
        else
            return new TarjetaProvisional(nombre, padre);
        break;
    case EstudioFacade::Modal::catalogo:
        dialogo = new ModalCatalogoCompleto(modelo, padre);
        break;
    // A modal without its own case still compiles and lands here.
    default:
        return new TarjetaProvisional(nombre, padre);
    }
    // The frame and its tests know a dialog by its key.
    dialogo->setObjectName(nombre);
    return dialogo;
}

QWidget* crearPilaDeAvisos(EstudioFacade& modelo, QWidget* padre)
{
    return new PilaDeAvisos(modelo, padre);
}

QWidget* crearVentanaDeToma(EstudioFacade& modelo, QWidget* padre)
{
    return new VentanaDeToma(modelo, padre);
}

Ganchos& ganchos()
{
    // Built on the first call and shared by all callers, so a hook set through the reference is
    // seen everywhere. Calling an empty std::function throws, hence callers test a hook first.
    static Ganchos g;
    return g;
}

} // namespace Regiones
