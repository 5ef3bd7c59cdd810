#include "Pantallas/Estudio/EncabezadoDePanel.h"

#include "Dominio/Comun/Idioma.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "SistemaDeDiseno/Componentes/MenuDeRenglon.h"
#include "SistemaDeDiseno/Componentes/Resaltable.h"
#include "SistemaDeDiseno/Componentes/TextoPlano.h"

#include <QMenu>
#include <QTimer>
#include <QMouseEvent>

QString tituloDePanel(Panel panel) { return panel.nombre(); }

EncabezadoDePanel::EncabezadoDePanel(EstudioFacade& modelo, Panel panel, bool conControles, QWidget* padre)
    : Tablero(padre), modelo(modelo), panel_(panel), conControles_(conControles)
{
    setObjectName(QStringLiteral("EncabezadoDePanel"));
    setFixedHeight(30);
    seguir(&modelo, &EstudioFacade::panelesPlegadosCambio);
    // The whole row answers the pointer as one borderless button.
    Resaltable::sobre(this, 0);
}

void EncabezadoDePanel::colocar()
{
    zonas_.clear();
    const bool plegado = modelo.panelesPlegados().contains(panel_);
    double derecha = width() - 13;
    QRectF x, chev;
    if (conControles_) {
        x = QRectF(derecha - 22 + 4, 4, 22, 22);
        derecha = x.left() - 8;
    }
    chev = QRectF(derecha - 22, 4, 22, 22);
    // The title folds as the chevron does: the keyboard has the chevron.
    zonas_.push_back({titulo, QRectF(0, 0, chev.left() - 8, 30),
                      Idioma::traducir(plegado ? QStringLiteral("Desplegar") : QStringLiteral("Plegar")), true, {}, false});
    zonas_.push_back({pliegue, chev,
                      Idioma::traducir(plegado ? QStringLiteral("Desplegar el panel") : QStringLiteral("Plegar el panel"))});
    if (conControles_)
        zonas_.push_back({cerrar, x, Idioma::traducir(QStringLiteral("Cerrar el panel"))});
}

void EncabezadoDePanel::clic(int id, QMouseEvent*)
{
    if (id == cerrar)
        modelo.cerrar(panel_);
    else
        modelo.plegar(panel_);
}

void EncabezadoDePanel::paintEvent(QPaintEvent*)
{
    colocar();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool plegado = modelo.panelesPlegados().contains(panel_);
    for (const Zona& z : zonas_) {
        if (z.id == titulo) {
            Pintura::versalitas(p, z.rect.adjusted(13, 0, 0, 0), tituloDePanel(panel_), 9.5, Fichas::texto3().actual(), 0.07);
            continue;
        }
        pintarResalte(p, z.id, z.rect.adjusted(4, 4, -4, -4), 6);
        if (z.id == pliegue)
            Pintura::icono(p, Icono::chev, z.rect.center(), 11, Fichas::texto3().actual(), plegado ? 0 : 180);
        else
            Pintura::icono(p, Icono::x, z.rect.center(), 11, Fichas::texto3().actual());
    }
    Pintura::filete(p, rect(), Qt::BottomEdge, Fichas::filete().actual());
}

// ---- PestanasDePanel ----

PestanasDePanel::PestanasDePanel(EstudioFacade& modelo, Panel panel, QWidget* padre)
    : Tablero(padre), modelo(modelo), panel_(panel)
{
    setObjectName(QStringLiteral("PestanasDePanel"));
    setFixedHeight(30);
    seguir(&modelo, &EstudioFacade::panelesSueltosCambio, &EstudioFacade::panelesDerechosCambio,
           &EstudioFacade::activoIDCambio, &EstudioFacade::abiertosCambio);
    if (panel_ == Panel::proyecto) {
        opciones_ = new BotonDePuntos(this);
        opciones_->setObjectName(QStringLiteral("opciones"));
        const QString ayuda = Idioma::traducir(QStringLiteral("Opciones del panel"));
        TextoPlano::ponerAyuda(*opciones_, ayuda);
        opciones_->setAccessibleName(ayuda);
        connect(opciones_, &Pulsable::pulsado, this, &PestanasDePanel::abrirOpciones);
    }
}

QWidget* PestanasDePanel::botonDeOpciones() const { return opciones_; }

void PestanasDePanel::resizeEvent(QResizeEvent* evento)
{
    Tablero::resizeEvent(evento);
    if (opciones_)
        opciones_->move(width() - 8 - opciones_->width(), (height() - opciones_->height()) / 2);
}

void PestanasDePanel::colocar()
{
    zonas_.clear();
    const QRectF boton = opciones_ ? QRectF(width() - 8 - opciones_->width(), (30 - opciones_->height()) / 2.0,
                                            opciones_->width(), opciones_->height())
                                   : QRectF(width() - 8 - 22, 4, 22, 22);
    const QFont f = Dibujo::fuente(11, QFont::DemiBold);
    const auto pestanas = modelo.pestanasEnColumna();
    const double disponible = std::max(0.0, boton.left() - 4);
    std::vector<double> anchos;
    double textos = 0;
    for (Panel t : pestanas) {
        anchos.push_back(Pintura::ancho(f, Idioma::traducir(tituloDePanel(t))));
        textos += anchos.back();
    }
    // The tabs end before the panel's button: a narrow column first tightens the space
    // around the names (12 down to 4), then takes from the widest tabs, and a tab cut short
    // says its whole name in its tooltip.
    const double margen = pestanas.empty() ? 12 : std::clamp((disponible - textos) / double(pestanas.size()), 4.0, 12.0);
    for (double& w : anchos)
        w += margen;
    for (size_t i = 0; i < pestanas.size(); ++i)
        zonas_.push_back({int(Panel::Caso(pestanas[i])), {}, {}, true, Idioma::traducir(tituloDePanel(pestanas[i])), true, true,
                          0, nullptr, Accesible::Eleccion::pestana, pestanas[i] == panel_});
    const auto repartidos = Pintura::repartirAnchos(anchos, disponible);
    double x = 0;
    for (size_t i = 0; i < pestanas.size(); ++i) {
        zonas_[i].rect = QRectF(x, 0, repartidos[i], 30);
        if (repartidos[i] + 0.5 < anchos[i])
            zonas_[i].ayuda = Idioma::traducir(tituloDePanel(pestanas[i]));
        x += repartidos[i];
    }
    if (!opciones_)
        zonas_.push_back({sacar, boton,
                          // The whole sentence is the key: a title translated first
                          // would leave "Sacar" and "a su ventana" in Spanish.
                          Idioma::traducir(QStringLiteral("Sacar ") + tituloDePanel(panel_) + QStringLiteral(" a su ventana")),
                          true, {}, true, true, 7});
}

void PestanasDePanel::clic(int id, QMouseEvent*)
{
    if (id == sacar) {
        modelo.soltarPanel(panel_);
        return;
    }
    modelo.elegirPestana(Panel(Panel::Caso(id)));
}

namespace {

bool enfocar(PestanasDePanel* tira, int id)
{
    TeclaDeZona* tecla = tira->isVisible() ? tira->teclaDe(id) : nullptr;
    if (!tecla || !tecla->isVisible())
        return false;
    tecla->setFocus(Qt::TabFocusReason);
    return true;
}

// Gives the focus to a strip's key once the strip is wide enough to show it: a column
// shown again opens over a few frames. Left undone if the column has not opened by then.
class EnfocarAlAbrirse : public QObject {
public:
    EnfocarAlAbrirse(PestanasDePanel* tira, int id) : QObject(tira), id_(id)
    {
        tira->installEventFilter(this);
        QTimer::singleShot(2000, this, [this] { deleteLater(); });
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Resize || evento->type() == QEvent::Show)
            QTimer::singleShot(0, this, [this, tira = static_cast<PestanasDePanel*>(objeto)] {
                if (enfocar(tira, id_))
                    deleteLater();
            });
        return false;
    }

private:
    int id_;
};

// Gives the focus to the key `id` of the strip shown under `columna` (of the panel
// `panel`, if given, waiting for its column to open), once the column has settled.
void enfocarTeclaDeTira(QPointer<QWidget> columna, int id, std::optional<Panel> panel = std::nullopt)
{
    QTimer::singleShot(0, columna, [columna, id, panel] {
        if (!columna)
            return;
        for (PestanasDePanel* tira : columna->findChildren<PestanasDePanel*>())
            if (tira->isVisible() && (!panel || tira->panel() == *panel)) {
                if (enfocar(tira, id))
                    return;
                if (panel)
                    new EnfocarAlAbrirse(tira, id);
            }
    });
}

} // namespace

void PestanasDePanel::teclaPulsada(int id)
{
    QPointer<QWidget> columna = parentWidget();
    clic(id, nullptr);
    if (id == sacar) {
        // A tear-off with no room beside the study window docks the panel again once the
        // verb has finished: the focus comes back to the key that asked for it.
        QTimer::singleShot(0, columna, [columna, m = &modelo, panel = panel_] {
            if (!m->panelesSueltos().contains(panel) && m->donde(panel) == EstudioFacade::DondeEsta::aqui)
                enfocarTeclaDeTira(columna, sacar, panel);
        });
        return;
    }
    // The chosen panel shows under a strip of its own, and the one pressed hides with its
    // panel: the focus goes to the same tab on the strip now shown, not on down the window.
    enfocarTeclaDeTira(columna, id);
}

void PestanasDePanel::abrirOpciones()
{
    if (menu_)
        menu_->close();
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    llenarOpciones(*menu);
    menu_ = menu;
    menu->popup(opciones_->mapToGlobal(QPoint(0, opciones_->height() + 2)));
}

void PestanasDePanel::llenarOpciones(QMenu& menu)
{
    menu.addAction(Idioma::traducir(QStringLiteral("Datos del proyecto…")), this, [this] { modelo.ponerMostrandoDatos(true); });
    menu.addSeparator();
    menu.addAction(Idioma::traducir(QStringLiteral("Plegar todo")), this,
                   [this] { modelo.ponerGruposPlegados(modelo.gruposDelArbol()); });
    menu.addAction(Idioma::traducir(QStringLiteral("Desplegar todo")), this, [this] { modelo.ponerGruposPlegados({}); });
    menu.addSeparator();
    menu.addAction(Idioma::traducir(QStringLiteral("Sacar Proyecto a su ventana")), this,
                   [this] { modelo.soltarPanel(panel_); });
}

void PestanasDePanel::paintEvent(QPaintEvent*)
{
    colocar();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    for (const Zona& z : zonas_) {
        if (z.id == sacar) {
            if (const double f = resalte(z.id); f > 0) {
                p.setPen(Qt::NoPen);
                p.setBrush(Dibujo::conOpacidad(Fichas::control().actual(), f));
                p.drawRoundedRect(z.rect, 7, 7);
            }
            const QColor c = z.id == encima_ ? Fichas::texto().actual() : Fichas::texto3().actual();
            Pintura::icono(p, Icono::ventana, z.rect.center(), 12, c);
            continue;
        }
        const Panel t(Panel::Caso(z.id));
        const bool actual = t == panel_;
        pintarResalte(p, z.id, z.rect, 0);
        p.setFont(Dibujo::fuente(11, actual ? QFont::DemiBold : QFont::Normal));
        p.setPen(actual ? Fichas::texto().actual() : z.id == encima_ ? Fichas::texto2().actual() : Fichas::texto3().actual());
        p.drawText(z.rect, Qt::AlignCenter,
                   Pintura::recortar(p.font(), Idioma::traducir(tituloDePanel(t)), std::max(0.0, z.rect.width() - 2)));
        if (actual)
            p.fillRect(QRectF(z.rect.left(), 28, z.rect.width(), 2), Dibujo::acento());
    }
    Pintura::filete(p, rect(), Qt::BottomEdge, Fichas::filete().actual());
}
