/*
 * Lays out and paints the window's title strip and turns mouse input on it into actions. colocar()
 * fills zonas_ with the rectangles of the word-mark, the search box and the settings button;
 * paintEvent() calls it first and then draws from those same rectangles, while clic() acts by zone
 * id. The box's width and its painting both start from partesDelBuscador(), so the text measured
 * is the text drawn. Presses outside the zones go to the window itself: a drag moves it, a
 * double-click switches between maximised and normal.
 */
#include "Pantallas/Estudio/BarraSuperior.h"

#include "Dominio/Pasos/Nombres.h"

#include "Pantallas/Comun/MenuDeLaMarca.h"

#include "Dominio/Comun/Idioma.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Estudio/Regiones.h"
#include "SistemaDeDiseno/Componentes/Semaforos.h"

#include <QMouseEvent>
#include <QWindow>

namespace {

void alternarZoom(QWidget* ventana)
{
    if (!ventana)
        return;
    if (ventana->isMaximized())
        ventana->showNormal();
    else
        ventana->showMaximized();
}

} // namespace

BarraSuperior::BarraSuperior(EstudioFacade& modelo, QWidget* padre)
    : Tablero(padre), modelo(modelo), semaforos_(new Semaforos(this))
{
    setObjectName(QStringLiteral("BarraSuperior"));
    // The height is fixed before the circles are placed, because the next line centres them on
    // height() and a new widget still has its default height.
    setFixedHeight(40);
    semaforos_->move(12, (height() - semaforos_->height()) / 2);
    seguir(&modelo, &EstudioFacade::activoIDCambio, &EstudioFacade::abiertosCambio);
}

QString BarraSuperior::ambito() const
{
    const Proyecto* p = modelo.proyecto();
    return p ? Nombres::delProyecto(*p) : Idioma::traducir(QStringLiteral("Todo"));
}

// Works inwards from both ends: circles and word-mark from the left, settings button and search
// box from the right. At a width of 800 the button spans 765 to 795 and the box ends at 759, 6
// before it.
void BarraSuperior::colocar()
{
    zonas_.clear();
    const double cy = height() / 2.0;
    // The window's circles are the shared ones the other frameless windows show.
    double x = semaforos_->x() + semaforos_->width() + 16;
    const QFont f = Dibujo::fuente(11, QFont::Bold);
    QFont marcaF = f;
    // paintEvent() builds this font again with the same 2.2 spacing; change both together, or the
    // zone no longer fits the word drawn in it.
    marcaF.setLetterSpacing(QFont::AbsoluteSpacing, 2.2);
    const double anchoMarca = 17 + 8 + Pintura::ancho(marcaF, Idioma::traducir(QStringLiteral("QUILVANO")));
    // With a global menu the word-mark is only a mark.
    zonas_.push_back({marca, QRectF(x, cy - 10, anchoMarca, 20), {}, false, QStringLiteral("Quilvano"),
                      !MenuDeLaMarca::enElEscritorio()});
    x += anchoMarca + 18;
    // The search box sits at the right, beside the gear; it is as wide as its texts need,
    // within what the bar leaves it.
    const double derecha = width() - 5 - 30 - 6;
    // The usual width is a minimum and the free room a hard limit. With a project active and parts
    // needing 360, the box is 360 wide rather than 334, unless less than that is left. x already
    // includes 18 after the mark, so at least 30 stays clear between the two.
    const double anchoBuscador =
        std::min(std::max(modelo.activo() ? 334.0 : 128.0, partesDelBuscador().natural()), derecha - (x + 12));
    zonas_.push_back({buscador, QRectF(derecha - anchoBuscador, cy - 15, anchoBuscador, 30), {}, true,
                      Idioma::traducir(QStringLiteral("Buscar")), true, true, 8});
    zonas_.push_back({ajustes, QRectF(width() - 5 - 30, cy - 15, 30, 30), Idioma::traducir(QStringLiteral("Ajustes (Ctrl+,)")),
                      true, Idioma::traducir(QStringLiteral("Ajustes")), true, true, 11});
}

void BarraSuperior::clic(int id, QMouseEvent*)
{
    switch (id) {
    case marca:
        // Without a global menu the word-mark opens the menus as a drop-down.
        if (!MenuDeLaMarca::enElEscritorio())
            MenuDeLaMarca::abrir(mapToGlobal(zona(marca).bottomLeft().toPoint()));
        break;
    case buscador:
        modelo.abrirBuscar();
        break;
    case ajustes:
        // With no hook set the click does nothing.
        if (const auto& abrir = Regiones::ganchos().abrirAjustes)
            abrir(QString());
        break;
    default:
        break;
    }
}

void BarraSuperior::mousePressEvent(QMouseEvent* e)
{
    // A press on a zone is left to Tablero; without this test, pressing the search box would also
    // start moving the window. windowHandle() is null until the native window exists, hence the
    // check further down.
    if (hayZonaEn(e->position()))
        return Tablero::mousePressEvent(e);
    // The empty parts are the window's title bar.
    if (e->button() == Qt::LeftButton)
        if (QWindow* w = window()->windowHandle())
            w->startSystemMove();
}

void BarraSuperior::mouseDoubleClickEvent(QMouseEvent* e)
{
    // A double-click on a zone is dropped, so two quick clicks on a button do not also zoom the
    // window.
    if (hayZonaEn(e->position()))
        return;
    if (e->button() == Qt::LeftButton)
        alternarZoom(window());
}

namespace {

// Measuring in partesDelBuscador() and drawing in pintarBuscador() share these fonts; a font set
// apart in either place would break the fit.
QFont fuenteDelAmbito() { return Dibujo::fuente(11, QFont::DemiBold); }
QFont fuenteDelLugar() { return Dibujo::fuente(11.5); }
QFont fuenteDeLaTecla() { return Dibujo::fuente(10, QFont::Medium); }

// Scope: 9 + text + 6 + chevron 9 + 9, then the hairline. Placeholder: 9 + magnifier 12 + 7
// + text + 8. Key cap: its text + 10, then 6.
constexpr double marcoDelAmbito = 9 + 6 + 9 + 9 + 1;
constexpr double marcoDelLugar = 9 + 12 + 7 + 8;
constexpr double marcoDeLaTecla = 10 + 6;

} // namespace

// Adds the text widths to the fixed gaps. Scope 60, placeholder 150 and key 36 give (60 + 34) +
// (36 + 150) + (36 + 16) = 332, just under the usual 334. An empty scope drops its gaps and
// hairline too.
double BarraSuperior::PartesDelBuscador::natural() const
{
    return (ambito.isEmpty() ? 0 : anchoAmbito + marcoDelAmbito) + marcoDelLugar + anchoLugar + anchoTecla + marcoDeLaTecla;
}

BarraSuperior::PartesDelBuscador BarraSuperior::partesDelBuscador() const
{
    PartesDelBuscador partes;
    const bool conAmbito = modelo.activo() != nullptr;
    if (conAmbito) {
        // The name is cut to 140 before it is measured, so a long project name widens the box only
        // up to that limit.
        partes.ambito = Pintura::recortar(fuenteDelAmbito(), ambito(), 140);
        partes.anchoAmbito = Pintura::ancho(fuenteDelAmbito(), partes.ambito);
    }
    partes.lugar = Idioma::traducir(conAmbito ? QStringLiteral("Materiales, tomas, comandos") : QStringLiteral("Buscar"));
    // Rounded up so that a lost fraction of a pixel does not get the placeholder cut; the painting
    // allows another 0.5 for the same reason.
    partes.anchoLugar = std::ceil(Pintura::ancho(fuenteDelLugar(), partes.lugar));
    partes.tecla = QStringLiteral("Ctrl+K");
    partes.anchoTecla = Pintura::ancho(fuenteDeLaTecla(), partes.tecla);
    return partes;
}

void BarraSuperior::pintarBuscador(QPainter& p, const QRectF& r, bool sobre)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Fichas::control().actual());
    p.drawRoundedRect(r, 11, 11);
    pintarResalte(p, buscador, r, 11);
    p.setPen(QPen(sobre ? Dibujo::acento(0.38) : QColor(Fichas::filete().actual()), 1));
    p.setBrush(Qt::NoBrush);
    // The half-pixel inset keeps a 1 px line, which is centred on its path, inside the box; the
    // radius shrinks by the same half.
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 10.5, 10.5);
    const PartesDelBuscador partes = partesDelBuscador();
    double x = r.left();
    if (!partes.ambito.isEmpty()) {
        const double w = partes.anchoAmbito;
        p.setFont(fuenteDelAmbito());
        p.setPen(Fichas::texto2().actual());
        p.drawText(QRectF(x + 9, r.top(), w + 1, r.height()), Qt::AlignVCenter | Qt::AlignLeft, partes.ambito);
        Pintura::icono(p, Icono::chev, QPointF(x + 9 + w + 6 + 4.5, r.center().y()), 9, Fichas::texto3().actual());
        // These steps and the hairline's 1 must add up to marcoDelAmbito plus the text, or
        // natural() reserves the wrong room.
        x += 9 + w + 6 + 9 + 9;
        p.fillRect(QRectF(x, r.top(), 1, r.height()), Fichas::filete().actual());
        x += 1;
    }
    // The key cap.
    const double wt = partes.anchoTecla + 10;
    const QRectF cap(r.right() - 6 - wt, r.center().y() - 9, wt, 18);
    Pintura::icono(p, Icono::search, QPointF(x + 9 + 6, r.center().y()), 12, Fichas::texto3().actual());
    p.setFont(fuenteDelLugar());
    p.setPen(Fichas::texto3().actual());
    // The placeholder gets what is left between the magnifier and the key cap. At the natural
    // width that is exactly anchoLugar; in a narrower box it shrinks, and max() stops it from
    // going negative.
    const QRectF textoR(x + 9 + 12 + 7, r.top(), std::max(0.0, cap.left() - 8 - (x + 9 + 12 + 7)), r.height());
    p.drawText(textoR, Qt::AlignVCenter | Qt::AlignLeft, Pintura::recortar(p.font(), partes.lugar, textoR.width() + 0.5));
    p.setPen(QPen(Fichas::filete2().actual(), 1));
    p.setBrush(Fichas::panel().actual());
    p.drawRoundedRect(cap, 4, 4);
    p.setFont(fuenteDeLaTecla());
    p.setPen(Fichas::texto3().actual());
    p.drawText(cap, Qt::AlignCenter, partes.tecla);
}

void BarraSuperior::paintEvent(QPaintEvent*)
{
    // The layout depends on the project's name and the language as well as the size, so it is
    // redone before each painting.
    colocar();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Fichas::marco().actual());
    for (const Zona& z : zonas_) {
        switch (z.id) {
        case marca: {
            // The product mark in the accent, then the word-mark.
            Pintura::icono(p, Icono::quilvano, QPointF(z.rect.left() + 8.5, z.rect.center().y()), 17, Dibujo::acento());
            QFont f = Dibujo::fuente(11, QFont::Bold);
            f.setLetterSpacing(QFont::AbsoluteSpacing, 2.2);
            p.setFont(f);
            p.setPen(Fichas::texto2().actual());
            p.drawText(z.rect.adjusted(17 + 8, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                       Idioma::traducir(QStringLiteral("QUILVANO")));
            break;
        }
        case buscador:
            pintarBuscador(p, z.rect, encima_ == buscador);
            break;
        case ajustes:
            if (const double f = resalte(ajustes); f > 0) {
                p.setPen(Qt::NoPen);
                p.setBrush(Dibujo::conOpacidad(Fichas::control().actual(), f));
                p.drawRoundedRect(z.rect, 11, 11);
            }
            Pintura::icono(p, Icono::gear, z.rect.center(), 15,
                           encima_ == ajustes ? Fichas::texto().actual() : Fichas::texto2().actual());
            break;
        default:
            break;
        }
    }
}
