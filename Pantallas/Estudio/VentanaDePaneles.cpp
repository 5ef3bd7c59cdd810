#include "Pantallas/Estudio/VentanaDePaneles.h"

#include "Dominio/Comun/Idioma.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Estudio/EncabezadoDePanel.h"
#include "Pantallas/Estudio/Pintura.h"
#include "Pantallas/Estudio/Regiones.h"
#include "Pantallas/Estudio/VentanaEstudio.h"
#include "SistemaDeDiseno/Componentes/Foco.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/Dialogo.h"
#include "SistemaDeDiseno/Componentes/Flotante.h"
#include "SistemaDeDiseno/Componentes/Superficie.h"
#include "SistemaDeDiseno/Componentes/TextoPlano.h"
#include "SistemaDeDiseno/Componentes/VIcono.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The window of one panel: a rounded column-coloured card with a hairline border.
class PanelSuelto : public QWidget {
public:
    using QWidget::QWidget;
    SigueALaAplicacion* aplicacion = nullptr;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        Dibujo::caja(p, QRectF(rect()), radio, Fichas::columna().actual(), Fichas::filete2().actual());
    }
    void resizeEvent(QResizeEvent* evento) override
    {
        QWidget::resizeEvent(evento);
        // No square window behind the rounded corners.
        redondearVentana(*this, radio);
    }

private:
    static constexpr double radio = 11;
};

// The visible top-level window that shows the study window.
const QWidget* ventanaDelEstudio()
{
    for (const QWidget* t : QApplication::topLevelWidgets()) {
        if (!t->isVisible() || (t->windowFlags() & Qt::Tool) == Qt::Tool)
            continue;
        const auto* vista = qobject_cast<const VentanaEstudio*>(t);
        if (!vista)
            vista = t->findChild<const VentanaEstudio*>();
        if (vista)
            return t;
    }
    return nullptr;
}

constexpr QSize tamanoInicial(264, 560);

// Where the n-th new panel window goes: beside the study window on screen (whichever
// window is active now: none while another program is in front, or the tray's popover),
// or nowhere when the screen leaves no room beside it. With no study window shown, Qt
// places it.
struct Sitio {
    bool hayEstudio = false;
    std::optional<QPoint> lugar;
};

Sitio sitioNuevo(int n)
{
    const QWidget* estudio = ventanaDelEstudio();
    if (!estudio)
        return {};
    const QScreen* pantalla = estudio->screen();
    const QRect disponible = pantalla ? pantalla->availableGeometry() : QRect();
    return {true, lugarDelPanel(estudio->frameGeometry(), tamanoInicial, n, disponible)};
}

} // namespace

std::optional<QPoint> lugarDelPanel(const QRect& estudio, const QSize& tamano, int n, const QRect& disponible)
{
    constexpr int separacion = 12, bajada = 40, cascada = 24;
    QPoint lugar(estudio.left() - separacion - tamano.width() + cascada * n, estudio.top() + bajada + cascada * n);
    if (!disponible.isValid())
        return lugar;
    // The cascade slides along the free strip beside the study window, never onto it.
    const int izquierda = disponible.left(), derecha = disponible.right() + 1 - tamano.width();
    if (lugar.x() >= izquierda)
        lugar.setX(std::min(lugar.x(), estudio.left() - tamano.width()));
    else if (estudio.left() - tamano.width() >= izquierda)
        lugar.setX(izquierda);
    else if (estudio.right() + 1 <= derecha)
        lugar.setX(std::min(estudio.right() + 1 + separacion + cascada * n, derecha));
    else
        return std::nullopt;
    lugar.setY(std::max(disponible.top(), std::min(lugar.y(), disponible.bottom() + 1 - tamano.height())));
    return lugar;
}

VentanaDePaneles& VentanaDePaneles::compartida()
{
    static VentanaDePaneles unica;
    return unica;
}

void VentanaDePaneles::olvidar()
{
    for (auto& [panel, v] : ventanas_)
        delete v.data();
    ventanas_.clear();
}

void VentanaDePaneles::sincronizar(EstudioFacade& modelo)
{
    // The windows belong to one model; another model starts them afresh.
    if (modelo_ != &modelo) {
        olvidar();
        modelo_ = &modelo;
        connect(&modelo, &QObject::destroyed, this, [this] { olvidar(); });
    }
    const auto& sueltos = modelo.panelesSueltos();
    for (auto& [panel, v] : ventanas_)
        if (v && !sueltos.contains(panel))
            v->hide();
    std::vector<Panel> sinSitio;
    for (Panel::Caso panel : sueltos) {
        QPointer<QWidget>& v = ventanas_[panel];
        if (!v) {
            const int n = int(std::count_if(ventanas_.begin(), ventanas_.end(), [](const auto& e) { return e.second; }));
            const Sitio sitio = sitioNuevo(n);
            if (sitio.hayEstudio && !sitio.lugar) {
                sinSitio.push_back(panel);
                continue;
            }
            v = crear(panel, modelo);
            if (sitio.lugar)
                v->move(*sitio.lugar);
            // When it comes to the keyboard, it starts on its first control: never on the
            // close circle of its bar, which the next Space would press.
            if (QWidget* primero = Foco::primeroParaTrabajar(v))
                primero->setFocus(Qt::OtherFocusReason);
        }
        static_cast<PanelSuelto*>(v.data())->aplicacion->olvidar();
        v->show();
        v->raise();
    }
    // A window over the study window would hide what the person works on: the panel docks
    // again and says why, once the verb that tore it off has finished.
    if (sinSitio.empty())
        return;
    QTimer::singleShot(0, &modelo, [m = &modelo, sinSitio] {
        for (Panel panel : sinSitio) {
            if (!m->panelesSueltos().contains(panel))
                continue;
            m->regresarPanel(panel);
            m->avisar({.tono = Aviso::Tono::cuidado,
                       .titulo = Idioma::traducir(QStringLiteral("%1 volvió a la columna"))
                                     .arg(Idioma::traducir(tituloDePanel(panel))),
                       .cuerpo = Idioma::traducir(QStringLiteral("No queda sitio en la pantalla junto a la ventana principal."))},
                      true);
        }
    });
}

void VentanaDePaneles::seguirALaAplicacion(Qt::ApplicationState estado)
{
    for (auto& [panel, v] : ventanas_)
        if (v)
            static_cast<PanelSuelto*>(v.data())->aplicacion->alCambiar(estado);
}

bool VentanaDePaneles::visible(Panel panel) const
{
    const auto v = ventanas_.find(panel);
    return v != ventanas_.end() && v->second && v->second->isVisible();
}

QWidget* VentanaDePaneles::ventana(Panel panel) const
{
    const auto v = ventanas_.find(panel);
    return v == ventanas_.end() ? nullptr : v->second.data();
}

QWidget* VentanaDePaneles::crear(Panel panel, EstudioFacade& modelo)
{
    auto* w = new PanelSuelto(nullptr);
    w->setObjectName(QStringLiteral("panelSuelto ") + panel.valor());
    w->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    w->setAttribute(Qt::WA_ShowWithoutActivating);
    w->setWindowTitle(Idioma::traducir(tituloDePanel(panel)));
    w->setMinimumSize(240, 240);
    w->resize(tamanoInicial);
    // The panel belongs to this program: it hides while another one is in front, and comes
    // back with it while it still floats.
    QPointer<EstudioFacade> dueno(&modelo);
    w->aplicacion = new SigueALaAplicacion(w, [dueno, panel] { return dueno && dueno->panelesSueltos().contains(panel); });
    auto* capa = new QVBoxLayout(w);
    capa->setContentsMargins(1, 1, 1, 1);
    capa->setSpacing(0);
    // The title bar moves the window; its double click and the pin dock the panel again,
    // its close leaves the panel neither floating nor docked.
    auto* barra = new BarraDeTitulo(Idioma::traducir(tituloDePanel(panel)), w);
    barra->setMueveLaVentana(true);
    // Esc closes it, as its close circle says.
    barra->setAtajoEsc(true);
    auto* pin = new Tocable(barra);
    pin->setObjectName(QStringLiteral("regresar"));
    pin->setRadio(7);
    pin->setFondos(Fichas::control(), Fichas::control());
    pin->setFixedSize(24, 24);
    TextoPlano::ponerAyuda(*pin, Idioma::traducir(QStringLiteral("Regresarlo a la columna (o doble clic en la barra)")));
    pin->setAccessibleName(Idioma::traducir(QStringLiteral("Regresarlo a la columna")));
    pin->cursorDeMano();
    auto* icono = new VIcono(QStringLiteral("pin"), 13, pin);
    icono->setColor(Fichas::texto3());
    connect(pin, &Tocable::encimaCambiado, icono, [icono](bool encima) {
        icono->setColor(encima ? Fichas::texto() : Fichas::texto3());
    });
    pin->disposicion()->addWidget(icono, 0, Qt::AlignCenter);
    barra->setAccesorio(pin);
    EstudioFacade* m = &modelo;
    connect(pin, &Pulsable::pulsado, m, [m, panel] { m->regresarPanel(panel); });
    connect(barra, &BarraDeTitulo::dobleClic, m, [m, panel] { m->regresarPanel(panel); });
    connect(barra, &BarraDeTitulo::cerrar, m, [m, panel] { m->cerrarSuelto(panel); });
    capa->addWidget(barra);
    capa->addWidget(Regiones::crearPanel(panel, modelo, w), 1);
    // Its edges resize it; the grips lie over the content's outermost points.
    new BordesDeVentana(w);
    return w;
}
