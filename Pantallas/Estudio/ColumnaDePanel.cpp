/*
 * Stacks side panels in a column, each a header over its content, and shares the height between
 * them by weight. Which panels are shown or folded is read from the model each time; the column
 * itself keeps the weights, the widgets made so far and the state of a drag or drop. repartir
 * computes the heights and dividers, and layout, painting, divider drags and drop targeting all
 * take their geometry from it, so they agree. Model signals, resizes and changed weights lead to
 * acomodar, while a drop just tells the model. A second widget puts such a column over the steps
 * list and caps that list by what the panels need.
 */
#include "Pantallas/Estudio/ColumnaDePanel.h"

#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Estudio/EncabezadoDePanel.h"
#include "Pantallas/Estudio/PasosDelProyecto.h"
#include "Pantallas/Estudio/Pintura.h"
#include "Pantallas/Estudio/Regiones.h"
#include "Pantallas/Paneles/MarcoDePanel.h"
#include "SistemaDeDiseno/Componentes/Foco.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {
// Must match the fixed height of 30 that both header widgets set on themselves. It is also the
// least height repartir gives a slot.
constexpr double cabezal = 30;
} // namespace

// The 8-px grab zone over an active divider; it moves the boundary point for point.
class Agarre : public QWidget {
public:
    // `indice` is the slot below the divider, so it is at least 1 and the slot above is `indice` -
    // 1.
    Agarre(ColumnaDePanel* columna, int indice) : QWidget(columna), columna_(columna), indice_(indice)
    {
        setCursor(Qt::SizeVerCursor);
        setMouseTracking(true);
    }

protected:
    void enterEvent(QEnterEvent*) override
    {
        // Holds the panel below the divider, which paintEvent compares with each slot to pick the
        // divider to light.
        columna_->lineaViva_ = columna_->paneles()[size_t(indice_)];
        columna_->update();
    }
    void leaveEvent(QEvent*) override
    {
        // Remembered weights mean a drag is under way: the line stays lit though the pointer
        // leaves the zone, and soltarDivisor puts it out.
        if (!columna_->pesosAlEmpezar_) {
            columna_->lineaViva_.reset();
            columna_->update();
        }
    }
    void mousePressEvent(QMouseEvent* e) override { desde_ = e->globalPosition().y(); }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (e->buttons() & Qt::LeftButton)
            columna_->arrastrarDivisor(indice_, e->globalPosition().y() - desde_);
    }
    void mouseReleaseEvent(QMouseEvent*) override { columna_->soltarDivisor(); }

private:
    ColumnaDePanel* columna_;
    int indice_;
    double desde_ = 0;
};

ColumnaDePanel::ColumnaDePanel(EstudioFacade& modelo, Orilla orilla, QWidget* padre)
    : QWidget(padre), modelo(modelo), orilla_(orilla)
{
    setObjectName(orilla == Orilla::izquierda ? QStringLiteral("ColumnaIzquierda") : QStringLiteral("ColumnaDerecha"));
    setAcceptDrops(true);
    indicador_ = new QWidget(this);
    indicador_->setAttribute(Qt::WA_TransparentForMouseEvents);
    indicador_->hide();
    for (auto senal : {&EstudioFacade::panelIzquierdoCambio, &EstudioFacade::panelesDerechosCambio,
                       &EstudioFacade::panelesPlegadosCambio})
        connect(&modelo, senal, this, &ColumnaDePanel::acomodar);
    // Lays out the panels the model already has, without waiting for a first signal.
    acomodar();
}

std::vector<Panel> ColumnaDePanel::paneles() const
{
    if (orilla_ == Orilla::derecha)
        return modelo.panelesDerechos();
    if (const auto p = modelo.panelIzquierdo())
        return {*p};
    return {};
}

bool ColumnaDePanel::plegado(Panel panel) const { return modelo.panelesPlegados().contains(panel); }

// Looks the weight up without inserting it, so pesos_ holds just the panels that a drag has
// touched.
double ColumnaDePanel::peso(Panel panel) const
{
    const auto w = pesos_.find(panel);
    return w == pesos_.end() ? 1.0 : w->second;
}

// Makes the header and content the first time a panel is shown and keeps them in the map for good.
// A panel that leaves the column is hidden by acomodar, not destroyed, so the same widgets come
// back with it.
ColumnaDePanel::Ranura& ColumnaDePanel::ranura(Panel panel)
{
    Ranura& r = ranuras_[panel];
    if (!r.cabeza) {
        if (panel == Panel::inspector)
            r.cabeza = new EncabezadoDePanel(modelo, panel, true, this);
        else
            r.cabeza = new PestanasDePanel(modelo, panel, this);
        r.contenido = Regiones::crearPanel(panel, modelo, this);
        // Made when first shown, after the rest of the window: it comes after the column's
        // other panels in the Tab order rather than after the status bar.
        Foco::ponerTras(this, r.cabeza);
        Foco::ponerTras(r.cabeza, r.contenido);
    }
    return r;
}

// Null too while the column itself is hidden, because isVisible depends on the parents. The same
// goes for contenido, which is also null for a folded panel.
QWidget* ColumnaDePanel::cabeza(Panel panel) const
{
    const auto r = ranuras_.find(panel);
    return r != ranuras_.end() && r->second.cabeza->isVisible() ? r->second.cabeza : nullptr;
}

QWidget* ColumnaDePanel::contenido(Panel panel) const
{
    const auto r = ranuras_.find(panel);
    return r != ranuras_.end() && r->second.contenido->isVisible() ? r->second.contenido : nullptr;
}

ColumnaDePanel::Reparto ColumnaDePanel::repartir() const
{
    Reparto r;
    const auto ps = paneles();
    const int n = int(ps.size());
    int e = 0;
    double d = 0;
    r.divisores.assign(ps.size(), 0);
    for (int i = 0; i < n; ++i) {
        if (!plegado(ps[size_t(i)])) {
            ++e;
            r.total += peso(ps[size_t(i)]);
        }
        if (i >= 1) {
            // A divider takes 4 px, and can be dragged, between two unfolded panels; beside a
            // folded one it is a 1 px line. altoMinimo repeats this rule and has to change with
            // it.
            r.divisores[size_t(i)] = !plegado(ps[size_t(i - 1)]) && !plegado(ps[size_t(i)]) ? 4 : 1;
            d += r.divisores[size_t(i)];
        }
    }
    r.libre = std::max(0.0, height() - cabezal * (n - e) - d);
    // Shared by weight, except that a panel whose share would not show one whole row of what
    // it lists takes its minimum from the others, while the column has that much.
    std::vector<double> minimos;
    double sumaDeMinimos = 0;
    for (Panel p : ps) {
        const double minimo = minimoDe(p);
        // The share covers the header as well, so the header is added to the content's minimum.
        // Zero means no minimum, and such a panel is never fixed.
        minimos.push_back(minimo > 0 ? cabezal + minimo : 0);
        sumaDeMinimos += minimos.back();
    }
    // Fixes at their minimum, one round at a time, the panels the rest would squeeze.
    std::vector<bool> fijo(ps.size(), false);
    double resto = r.libre, pesos = 0;
    // Recomputes what is left for the panels not fixed: the free height less the fixed minimums,
    // and the sum of the other weights.
    const auto repartible = [&] {
        resto = r.libre;
        pesos = 0;
        for (size_t i = 0; i < ps.size(); ++i) {
            if (plegado(ps[i]))
                continue;
            if (fijo[i])
                resto -= minimos[i];
            else
                pesos += peso(ps[i]);
        }
    };
    repartible();
    // Skipped when the minimums do not fit together; then weight alone decides. Otherwise each
    // further round needs a newly fixed panel, so the loop ends. With 600 free, equal weights and
    // minimums of 400 and 0, both start at 300; the first is fixed at 400 and the second gets the
    // remaining 200.
    for (bool cambio = sumaDeMinimos <= r.libre; cambio;) {
        cambio = false;
        for (size_t i = 0; i < ps.size(); ++i)
            if (!plegado(ps[i]) && !fijo[i] && resto * peso(ps[i]) / std::max(pesos, 0.001) < minimos[i])
                fijo[i] = cambio = true;
        repartible();
    }
    for (size_t i = 0; i < ps.size(); ++i) {
        const Panel p = ps[i];
        // The 0.001 avoids dividing by zero when every unfolded panel is fixed or folded.
        const double parte = fijo[i] ? minimos[i] : resto * peso(p) / std::max(pesos, 0.001);
        r.altos.push_back(plegado(p) ? cabezal : std::max(parte, cabezal));
    }
    return r;
}

double ColumnaDePanel::minimoDe(Panel panel) const
{
    // A panel with no slot yet counts as having no minimum, as does content that is not a
    // MarcoDePanel.
    const auto r = ranuras_.find(panel);
    if (plegado(panel) || r == ranuras_.end())
        return 0;
    const auto* marco = qobject_cast<const MarcoDePanel*>(r->second.contenido);
    return marco ? marco->altoMinimo() : 0;
}

// Folded panels add their header alone. Two unfolded panels with minimums of 40 and 0 need 30 + 40
// + 4 + 30 = 104.
double ColumnaDePanel::altoMinimo() const
{
    const auto ps = paneles();
    double alto = 0;
    for (size_t i = 0; i < ps.size(); ++i) {
        alto += cabezal + minimoDe(ps[i]);
        if (i >= 1)
            alto += !plegado(ps[i - 1]) && !plegado(ps[i]) ? 4 : 1;
    }
    return alto;
}

std::vector<double> ColumnaDePanel::altos() const { return repartir().altos; }

void ColumnaDePanel::acomodar()
{
    const auto ps = paneles();
    for (auto& [caso, r] : ranuras_) {
        const bool esta = std::find(ps.begin(), ps.end(), Panel(caso)) != ps.end();
        if (!esta) {
            r.cabeza->hide();
            r.contenido->hide();
        }
    }
    qDeleteAll(agarres_);
    agarres_.clear();
    // Made before the share, which asks each content for its minimum.
    for (Panel p : ps)
        ranura(p);
    const Reparto rep = repartir();
    // Kept as a double and rounded for each widget, so rounding errors do not add up down the
    // column.
    double y = 0;
    for (size_t i = 0; i < ps.size(); ++i) {
        if (i >= 1) {
            if (rep.divisores[i] == 4) {
                auto* agarre = new Agarre(this, int(i));
                // Centres the 8 px zone on the 4 px divider, reaching 2 px into the slot on either
                // side.
                agarre->setGeometry(0, int(y - 2), width(), 8);
                agarre->show();
                agarres_.push_back(agarre);
            }
            y += rep.divisores[i];
        }
        Ranura& r = ranura(ps[i]);
        const double h = rep.altos[i];
        r.cabeza->setGeometry(QRectF(0, y, width(), cabezal).toRect());
        r.cabeza->show();
        if (plegado(ps[i])) {
            r.contenido->hide();
        } else {
            r.contenido->setGeometry(QRectF(0, y + cabezal, width(), std::max(0.0, h - cabezal)).toRect());
            r.contenido->show();
        }
        y += h;
    }
    // The zones overlap the neighbouring slots, so they must lie above them to get the mouse
    // there.
    for (QWidget* a : agarres_)
        a->raise();
    update();
}

// `dy` is the whole distance since the drag began, not the step since the last call, because it is
// applied to the weights remembered then. soltarDivisor has to be called before another divider is
// dragged, or the old pair of weights would be used.
void ColumnaDePanel::arrastrarDivisor(int i, double dy)
{
    const auto ps = paneles();
    if (i < 1 || i >= int(ps.size()))
        return;
    const Panel a = ps[size_t(i - 1)], b = ps[size_t(i)];
    if (!pesosAlEmpezar_)
        pesosAlEmpezar_ = std::pair(peso(a), peso(b));
    const Reparto rep = repartir();
    if (rep.libre <= 0)
        return;
    const auto [g, h] = *pesosAlEmpezar_;
    // total / libre turns pixels into weight, so `m` is the weight of 90 px. With 600 free and two
    // weights of 1, `m` is 0.3 and a `dy` of 60 gives 1.2 and 0.8, that is 360 and 240 px when no
    // minimum steps in.
    const double m = 90 * rep.total / rep.libre;
    double w = g + dy * rep.total / rep.libre;
    w = std::max(w, m);
    w = std::min(w, g + h - m);
    pesos_[a] = w;
    // The pair keeps its sum, so the total does not change and the other panels keep their shares.
    pesos_[b] = g + h - w;
    acomodar();
}

void ColumnaDePanel::soltarDivisor()
{
    pesosAlEmpezar_.reset();
    lineaViva_.reset();
    update();
}

void ColumnaDePanel::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    acomodar();
}

void ColumnaDePanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Fichas::columna().actual());
    const auto ps = paneles();
    const Reparto rep = repartir();
    double y = 0;
    for (size_t i = 0; i < ps.size(); ++i) {
        if (i >= 1) {
            const double d = rep.divisores[i];
            const QRectF barra(0, y, width(), d);
            p.fillRect(barra, Fichas::hondo().actual());
            p.fillRect(QRectF(0, y, width(), 1), Fichas::sombra(0.55).actual());
            // The dark lines take the first and fourth pixel rows; the accent fills the two
            // between them.
            if (d == 4) {
                p.fillRect(QRectF(0, y + 3, width(), 1), Fichas::sombra(0.55).actual());
                if (lineaViva_ == ps[i])
                    p.fillRect(QRectF(0, y + 1, width(), 2), Dibujo::acento());
            }
            y += d;
        }
        y += rep.altos[i];
    }
}

// A divider counts as part of the slot below it: with two slots of 300 and a 4 px divider, 302
// gives slot 1. Below the last slot the answer is the last one, and in an empty column it is 0.
int ColumnaDePanel::ranuraEn(double y) const
{
    const auto ps = paneles();
    const Reparto rep = repartir();
    double arriba = 0;
    for (size_t i = 0; i < ps.size(); ++i) {
        arriba += rep.divisores[i];
        if (y < arriba + rep.altos[i])
            return int(i);
        arriba += rep.altos[i];
    }
    return std::max(0, int(ps.size()) - 1);
}

void ColumnaDePanel::dragEnterEvent(QDragEnterEvent* e)
{
    // Any text is let in here; whether it names a panel is checked in dropEvent.
    if (e->mimeData()->hasText())
        e->acceptProposedAction();
}

void ColumnaDePanel::dragMoveEvent(QDragMoveEvent* e)
{
    if (!e->mimeData()->hasText())
        return;
    // Accepted on each move, before the early return for an unchanged slot, which just saves
    // placing the mark again.
    e->acceptProposedAction();
    const int i = ranuraEn(e->position().y());
    if (soltandoEn_ == i)
        return;
    soltandoEn_ = i;
    const auto ps = paneles();
    // An empty column has no header to mark, but soltandoEn_ is already 0 and the drop goes there.
    if (ps.empty())
        return;
    // Relies on acomodar having made a slot for each panel shown; at() throws otherwise.
    const QWidget* cab = ranuras_.at(ps[size_t(i)]).cabeza;
    indicador_->setGeometry(0, cab->y(), width(), 2);
    indicador_->setStyleSheet(QStringLiteral("background: %1;").arg(Dibujo::acento().name()));
    indicador_->show();
    indicador_->raise();
}

void ColumnaDePanel::dragLeaveEvent(QDragLeaveEvent*)
{
    soltandoEn_.reset();
    indicador_->hide();
}

void ColumnaDePanel::dropEvent(QDropEvent* e)
{
    const int i = soltandoEn_.value_or(0);
    // Cleared before the text is checked, so the mark also goes away when the drop is refused.
    soltandoEn_.reset();
    indicador_->hide();
    // Only a panel's own name is a panel; any other text is refused.
    const auto panel = Panel::deTexto(e->mimeData()->text());
    if (!panel) {
        e->ignore();
        return;
    }
    // Nothing is laid out here; acomodar runs when the model signals a change.
    modelo.poner(*panel, i);
    e->acceptProposedAction();
}

// ---- ColumnaDerecha ----

ColumnaDerecha::ColumnaDerecha(EstudioFacade& modelo, QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("columnaDerecha"));
    setFixedWidth(264);
    auto* capa = new QVBoxLayout(this);
    // The 1 px on the left stays free for the edge line that paintEvent draws.
    capa->setContentsMargins(1, 0, 0, 0);
    capa->setSpacing(0);
    columna_ = new ColumnaDePanel(modelo, Orilla::derecha, this);
    pasos_ = new PasosDelProyecto(modelo, this);
    capa->addWidget(columna_, 1);
    capa->addWidget(pasos_);
    // Docking, folding or changing a panel changes what the panels need; the column has
    // laid them out by the time these arrive.
    for (auto senal : {&EstudioFacade::panelesDerechosCambio, &EstudioFacade::panelesPlegadosCambio})
        connect(&modelo, senal, this, &ColumnaDerecha::medirPasos, Qt::QueuedConnection);
}

// For a height of 800, panels needing 104 leave the steps 400, the half; panels needing 500 leave
// 300. The floor of 120 wins over the panels: at 600 with 550 needed the steps still get 120.
double ColumnaDerecha::altoMaximoDePasos(double alto, double paneles)
{
    // The steps list scrolls its rows; a panel too short for one row of its own cannot.
    return std::max(120.0, std::min(alto / 2, alto - std::max(170.0, paneles)));
}

void ColumnaDerecha::medirPasos() { pasos_->ponerAltoMaximo(altoMaximoDePasos(height(), columna_->altoMinimo())); }

void ColumnaDerecha::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    medirPasos();
}

void ColumnaDerecha::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Fichas::columna().actual());
    Pintura::filete(p, rect(), Qt::LeftEdge, Fichas::filete2().actual());
}
