#include "Pantallas/Estudio/VentanaDePaneles.h"

#include "Dominio/Comun/Idioma.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Estudio/EncabezadoDePanel.h"
#include "Pantallas/Estudio/Pintura.h"
#include "Pantallas/Estudio/Regiones.h"

#include <QApplication>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// The floating window's title bar: its title, the dock pin and the close button; the
// rest moves the window, and a double click docks the panel again.
class BarraDeTitulo : public Tablero {
public:
    enum Id { pin, cerrar };
    BarraDeTitulo(EstudioFacade& modelo, Panel panel, QWidget* padre) : Tablero(padre), modelo(modelo), panel_(panel)
    {
        setObjectName(QStringLiteral("BarraDeTitulo"));
        setFixedHeight(36);
    }

protected:
    void colocar() override
    {
        zonas_.clear();
        zonas_.push_back({pin, QRectF(width() - 10 - 24 - 6 - 24, 6, 24, 24),
                          Idioma::traducir(QStringLiteral("Regresarlo a la columna (o doble clic en la barra)"))});
        zonas_.push_back({cerrar, QRectF(width() - 10 - 24, 6, 24, 24), Idioma::traducir(QStringLiteral("Cerrar"))});
    }
    void clic(int id, QMouseEvent*) override
    {
        if (id == pin)
            modelo.regresarPanel(panel_);
        else
            modelo.cerrarSuelto(panel_);
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        if (hayZonaEn(e->position()))
            return Tablero::mousePressEvent(e);
        if (e->button() == Qt::LeftButton && window()->windowHandle())
            window()->windowHandle()->startSystemMove();
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        if (hayZonaEn(e->position()))
            return;
        modelo.regresarPanel(panel_);
    }
    void paintEvent(QPaintEvent*) override
    {
        colocar();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setFont(Dibujo::fuente(12, QFont::DemiBold));
        p.setPen(Fichas::texto().actual());
        p.drawText(QRectF(14, 0, width() - 80, height()), Qt::AlignVCenter | Qt::AlignLeft, Idioma::traducir(tituloDePanel(panel_)));
        for (const Zona& z : zonas_) {
            if (z.id == encima_) {
                p.setPen(Qt::NoPen);
                p.setBrush(Fichas::control().actual());
                p.drawRoundedRect(z.rect, 7, 7);
            }
            const QColor c = z.id == encima_ ? Fichas::texto().actual() : Fichas::texto3().actual();
            Pintura::icono(p, z.id == pin ? Icono::pin : Icono::x, z.rect.center(), z.id == pin ? 13 : 11, c);
        }
        Pintura::filete(p, rect(), Qt::BottomEdge, Fichas::filete().actual());
    }

private:
    EstudioFacade& modelo;
    Panel panel_;
};

class Flotante : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), Fichas::columna().actual());
        p.setPen(QPen(Fichas::filete2().actual(), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
};

} // namespace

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
    for (Panel::Caso panel : sueltos) {
        QPointer<QWidget>& v = ventanas_[panel];
        if (!v)
            v = crear(panel, modelo);
        v->show();
        v->raise();
    }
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
    const int n = int(std::count_if(ventanas_.begin(), ventanas_.end(), [](const auto& e) { return e.second; }));
    auto* w = new Flotante(nullptr);
    w->setObjectName(QStringLiteral("panelSuelto ") + panel.valor());
    w->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    w->setAttribute(Qt::WA_ShowWithoutActivating);
    w->setWindowTitle(Idioma::traducir(tituloDePanel(panel)));
    w->setMinimumSize(240, 240);
    w->resize(264, 560);
    auto* capa = new QVBoxLayout(w);
    capa->setContentsMargins(1, 1, 1, 1);
    capa->setSpacing(0);
    capa->addWidget(new BarraDeTitulo(modelo, panel, w));
    capa->addWidget(Regiones::crearPanel(panel, modelo, w), 1);

    // Beside the main window: 12 px to its left, 40 px below its top, cascading 24 px.
    QWidget* referencia = QApplication::activeWindow();
    if (!referencia || (referencia->windowFlags() & Qt::Tool) == Qt::Tool) {
        referencia = nullptr;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->isVisible() && (t->windowFlags() & Qt::Tool) != Qt::Tool && t != w) {
                referencia = t;
                break;
            }
    }
    if (referencia) {
        const QRect r = referencia->frameGeometry();
        w->move(std::max(0, r.left() - 264 - 12 + 24 * n), r.top() + 40 + 24 * n);
    }
    return w;
}
