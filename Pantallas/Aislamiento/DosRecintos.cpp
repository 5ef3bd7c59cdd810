/*
 * Draws a project's two rooms with the element between them, stacked for an impact job and side by
 * side otherwise, and lets the user pick one. marcos computes both frames from the project and the
 * widget's size; painting, hit testing and the accessible parts all go through it, so what is
 * seen, pressed and read out stays in step. Mouse, keys and assistive tools all end in elegir,
 * which changes the model, and the model's signals bring the repaint. The widget keeps no copy of
 * the active room; the state of its own that changes is whether the focus ring shows.
 */
#include "Pantallas/Aislamiento/DosRecintos.h"
#include "Dominio/Pasos/Nombres.h"

#include "Dominio/Comun/EnMedioDeFrase.h"
#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Aislamiento/PosicionesPro.h"
#include "Pantallas/Graficas/Ejes.h"
#include "Pantallas/Graficas/Grafica.h"
#include "SistemaDeDiseno/Apariencia.h"
#include "SistemaDeDiseno/Componentes/AccesoConPartes.h"
#include "SistemaDeDiseno/Componentes/Componente.h"
#include "SistemaDeDiseno/Componentes/TextoPlano.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Free border around the rooms, where titles and volumes are written. marcos takes it off before
// choosing the scale.
constexpr double margen = 70;
// Distance between the two frames, in which the separating element is drawn.
constexpr double hueco = 26;

using TextoDeGrafica::Ancla;
using TextoDeGrafica::fuente;

void texto(QPainter& p, const QString& t, QPointF en, const QFont& f, const QColor& c)
{
    TextoDeGrafica::dibujar(p, t, en, f, c, Ancla::centro);
}

// The source's symbol, and its name under it, else above it or beside it: wherever it
// keeps clear of `estorbos` inside the room (`marco`).
void fuenteSonora(QPainter& p, QPointF en, const QString& rotulo, const QRectF& marco, const std::vector<QRectF>& estorbos)
{
    const QRectF simbolo(en.x() - 12, en.y() - 9, 24, 18);
    QPainterPath caja;
    caja.addRoundedRect(simbolo, 3, 3);
    p.fillPath(caja, Fichas::Plano::muro().actual());
    p.strokePath(caja, QPen(Fichas::Plano::globoBorde().actual(), 1));
    const QString nombre = Idioma::traducir(rotulo);
    std::vector<QRectF> ocupados = estorbos;
    // The name has to keep clear of its own symbol as well as of the caller's obstacles.
    ocupados.push_back(simbolo);
    // A longer name in a crowded room steps down before it moves further off; in the last
    // resort it sits on a plate under the symbol.
    const auto lugar = [&](double puntos, double alcance) -> std::optional<QRectF> {
        const QFont f = fuente(puntos);
        const QRectF debajo = TextoDeGrafica::caja(nombre, {en.x(), en.y() + 20}, f);
        // Half of each width plus 4 px of air: a name 40 px wide beside the 24 px symbol is
        // shifted 20 + 12 + 4 = 36 px. The shift of 20 px up brings it level with the symbol.
        const double lado = debajo.width() / 2 + simbolo.width() / 2 + 4;
        std::vector<QRectF> lugares{debajo, debajo.translated(0, -40), debajo.translated(lado, -20),
                                    debajo.translated(-lado, -20)};
        // The nearest free place around the first.
        const auto cerca = TextoDeGrafica::alrededor(debajo, 3, alcance);
        // The first entry is skipped, and begin() + 1 needs cerca to hold at least one. The four
        // preferred places stay at the front of the list, ahead of those found by distance.
        lugares.insert(lugares.end(), cerca.begin() + 1, cerca.end());
        return TextoDeGrafica::primeraLibre(lugares, marco, ocupados);
    };
    constexpr double menor = 8;
    // Tries 9.5, 9, 8.5 and 8 pt, each over all its places within reach, before going smaller.
    // Halves are exact in binary, so the loop does arrive at 8.
    for (double puntos = 9.5; puntos >= menor; puntos -= 0.5)
        if (const auto libre = lugar(puntos, 30))
            return texto(p, nombre, libre->center(), fuente(puntos), Fichas::texto3().actual());
    // Only at the smallest size may the name go further off, as far as the room's longer side.
    if (const auto libre = lugar(menor, std::max(marco.width(), marco.height())))
        return texto(p, nombre, libre->center(), fuente(menor), Fichas::texto3().actual());
    const QRectF debajo = TextoDeGrafica::caja(nombre, {en.x(), en.y() + 20}, fuente(menor));
    TextoDeGrafica::placa(p, debajo);
    texto(p, nombre, debajo.center(), fuente(menor), Fichas::texto3().actual());
}

// Squares of 22 px around the same centres that posiciones uses, 1 px more on each side than its
// 20 px circles so that their outline is covered too.
std::vector<QRectF> circulosDe(const QRectF& marco, qint64 n)
{
    std::vector<QRectF> r;
    for (const QPointF& c : DosRecintos::centrosDePosiciones(marco, n))
        r.emplace_back(c.x() - 11, c.y() - 11, 22, 22);
    return r;
}

// A room's title on one line when it fits `ancho`; else its role and its name on two,
// stepping down from 12 pt as far as 9.5 pt until both fit.
std::pair<QStringList, QFont> titulo(const QString& rol, const QString& nombre, double ancho)
{
    const QString entero = rol + QStringLiteral(" · ") + nombre;
    QFont f = fuente(12, QFont::DemiBold);
    if (QFontMetricsF(f).horizontalAdvance(entero) <= ancho || nombre.isEmpty())
        return {{entero}, f};
    const QStringList lineas{rol, nombre};
    // Captures f by reference, so each call measures the size the loop has just set.
    const auto cabe = [&] {
        const QFontMetricsF m(f);
        return m.horizontalAdvance(rol) <= ancho && m.horizontalAdvance(nombre) <= ancho;
    };
    // Stops at 9.5 pt whether or not the lines fit, so a very long name can still come out wider
    // than ancho.
    for (double puntos = 12; !cabe() && puntos > 9.5;) {
        puntos -= 0.5;
        f = fuente(puntos, QFont::DemiBold);
    }
    return {lineas, f};
}

// Draws n numbered circles, green and solid where measured, dashed in the accent colour where
// still pending. The set holds numbers counted from 1, while the centres are indexed from 0.
void posiciones(QPainter& p, const QRectF& marco, qint64 n, const std::set<qint64>& medidas)
{
    const auto centros = DosRecintos::centrosDePosiciones(marco, n);
    const QColor verde = Fichas::verde().actual();
    for (size_t t = 0; t < centros.size(); ++t) {
        const QRectF circulo(centros[t].x() - 10, centros[t].y() - 10, 20, 20);
        const bool medida = medidas.contains(qint64(t + 1));
        QPen borde(medida ? verde : colorDeAcento(), 1.6);
        // Qt takes dash lengths in pen widths; dividing by 1.6 makes them 3 px drawn and 2 px
        // blank.
        if (!medida)
            borde.setDashPattern({3 / 1.6, 2 / 1.6});
        p.setPen(borde);
        p.setBrush(medida ? conOpacidad(verde, 0.18) : Fichas::lienzo().actual());
        p.drawEllipse(circulo);
        texto(p, QString::asprintf("%lld", qint64(t + 1)), centros[t], fuente(10, QFont::DemiBold),
              medida ? verde : Fichas::acentoTexto().actual());
    }
}

void tacos(QPainter& p, const QRectF& arriba, qint64 m, const std::set<qint64>& medidos)
{
    for (qint64 k = 1; k <= m; ++k) {
        // Dividing by m + 1 spaces the blocks evenly and keeps them off the walls: four in a room
        // 500 px wide are centred at 100, 200, 300 and 400. With a height of 12 px and a top 14 px
        // above the floor, they stand 2 px clear of it.
        const QRectF r(arriba.left() + arriba.width() * double(k) / double(m + 1) - 11, arriba.bottom() - 14, 22, 12);
        QPainterPath taco;
        taco.addRoundedRect(r, 2, 2);
        p.fillPath(taco, (medidos.contains(k) ? Fichas::verde() : Fichas::ambar()).actual());
        texto(p, QString::asprintf("%lld", k), r.center(), fuente(9, QFont::Bold), Fichas::lienzo().actual());
    }
}

} // namespace

// The two rooms read as a list of two, the active one selected; pressing one makes it active.
class AccesoDeRecinto : public AccesoDeParte {
public:
    using AccesoDeParte::AccesoDeParte;
    // Can be null, so each use below tests it first.
    DosRecintos* vista() const { return static_cast<DosRecintos*>(dueno_.data()); }
    // marcoDe is empty without a project or with fewer than two rooms, which makes the part
    // invalid at those times.
    bool isValid() const override { return vista() && !vista()->marcoDe(indice_).isEmpty(); }
    QString text(QAccessible::Text t) const override { return t == QAccessible::Name && vista() ? vista()->tituloDe(indice_) : QString(); }
    QRect rect() const override { return vista() ? enLaPantalla(vista()->marcoDe(indice_)) : QRect(); }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State estado;
        estado.selectable = true;
        estado.selected = vista() && vista()->activo() == indice_;
        estado.invisible = !vista() || !vista()->isVisible();
        return estado;
    }
    void doAction(const QString& accion) override
    {
        // Pressing selects the room but stays in this view, as a single click does.
        if (vista() && accion == pressAction())
            vista()->elegir(indice_, false);
    }
};

class AccesoDeDosRecintos : public AccesoConPartes {
public:
    explicit AccesoDeDosRecintos(DosRecintos* vista) : AccesoConPartes(vista, QAccessible::List) {}
    QString text(QAccessible::Text t) const override
    {
        const QString texto = QAccessibleWidget::text(t);
        return t == QAccessible::Name && texto.isEmpty() ? Idioma::traducir(QStringLiteral("Recintos")) : texto;
    }

protected:
    // Fixed at two whatever the project holds; a part without a frame reports itself as not valid.
    int cuantasPartes() const override { return 2; }
    QAccessibleInterface* crearParte(int indice) const override { return new AccesoDeRecinto(widget(), indice); }
};

// Qt offers the factory objects of other classes too; null leaves those to the rest of the chain.
static QAccessibleInterface* accesoDeDosRecintos(const QString&, QObject* objeto)
{
    if (auto* vista = qobject_cast<DosRecintos*>(objeto))
        return new AccesoDeDosRecintos(vista);
    return nullptr;
}

DosRecintos::DosRecintos(EstudioFacade& modelo, bool conPosiciones, QWidget* padre)
    : QWidget(padre), modelo(modelo), conPosiciones_(conPosiciones)
{
    setObjectName(QStringLiteral("DosRecintos"));
    // A static local is initialised once, so the factory is installed by the first instance and
    // not again by later ones.
    static const bool instalado = (QAccessible::installFactory(accesoDeDosRecintos), true);
    Q_UNUSED(instalado);
    setFocusPolicy(Qt::StrongFocus);
    // Nothing has to be recomputed here, since paintEvent reads project, active room and selection
    // afresh.
    for (auto senal : {&EstudioFacade::abiertosCambio, &EstudioFacade::activoIDCambio, &EstudioFacade::seleccionCambio})
        connect(&modelo, senal, this, qOverload<>(&QWidget::update));
    connect(&Apariencia::compartida(), &Apariencia::aspectoCambiado, this, qOverload<>(&QWidget::update));
}

// Gives the untranslated text; callers pass it through Idioma::traducir. Index 0 is the source
// room, which in an impact job is the upper one.
QString DosRecintos::rol(const Proyecto& proyecto, int indice)
{
    if (proyecto.trabajo == Trabajo::aislamientoAereo)
        return indice == 0 ? QStringLiteral("Emisor") : QStringLiteral("Receptor");
    if (proyecto.trabajo == Trabajo::impacto)
        return indice == 0 ? QStringLiteral("Arriba") : QStringLiteral("Abajo");
    return QStringLiteral("Recinto");
}

// Gives the frames of the first two rooms, centred in the view, or none when there are fewer than
// two. Both share one scale, so their drawn sizes can be compared.
std::optional<std::array<QRectF, 2>> DosRecintos::marcos(const Proyecto& proyecto, QSizeF tamano)
{
    if (proyecto.recintos.size() < 2)
        return std::nullopt;
    const Recinto& a = proyecto.recintos[0];
    const Recinto& b = proyecto.recintos[1];
    const double W = tamano.width();
    const double H = tamano.height();
    const double la = a.largo(), lb = b.largo();
    if (proyecto.trabajo == Trabajo::impacto) {
        // Stacked rooms are seen from the side, length by height. Two rooms 5 m long and 2.5 m
        // high in 800 x 600 px allow (600 - 140 - 26) / 5 = 86.8 px per metre by height and 660 /
        // 5 = 132 by width; the smaller is taken, and y0 comes out at 70.
        const double s = std::min((H - 2 * margen - hueco) / (a.alto + b.alto), (W - 2 * margen) / std::max(la, lb));
        const double x = (W - s * std::max(la, lb)) / 2;
        const double y0 = (H - s * (a.alto + b.alto) - hueco) / 2;
        return std::array{QRectF(x, y0, s * la, s * a.alto), QRectF(x, y0 + s * a.alto + hueco, s * lb, s * b.alto)};
    }
    const double aa = a.ancho(), ab = b.ancho();
    // Side by side they are seen from above, length by width. Rooms of 5 x 4 m and 4 x 3 m in 800
    // x 600 px allow 460 / 4 = 115 px per metre by height and 634 / 9 = 70.4 by width, so 70.4 is
    // used. Both frames share their top edge.
    const double s = std::min((H - 2 * margen) / std::max(aa, ab), (W - 2 * margen - hueco) / (la + lb));
    const double x0 = (W - s * (la + lb) - hueco) / 2;
    const double y = (H - s * std::max(aa, ab)) / 2;
    return std::array{QRectF(x0, y, s * la, s * aa), QRectF(x0 + s * la + hueco, y, s * lb, s * ab)};
}

// Spreads n points over the frame row by row, in a grid as near to square as possible; none for n
// of zero or less. posiciones and circulosDe both rely on it, so the obstacles lie where the
// circles are drawn.
std::vector<QPointF> DosRecintos::centrosDePosiciones(const QRectF& marco, qint64 n)
{
    std::vector<QPointF> centros;
    if (n <= 0)
        return centros;
    // The columns are the root of n rounded up, the rows what is then needed: n = 5 gives 3
    // columns and (5 + 2) / 3 = 2 rows, holding three points and two.
    const qint64 c = std::max<qint64>(1, qint64(std::ceil(std::sqrt(double(n)))));
    const qint64 r = (n + c - 1) / c;
    for (qint64 t = 0; t < n; ++t) {
        const qint64 fila = t / c, columna = t % c;
        // Every second row moves a quarter of a column to the right. The factor 0.9 and the 5 %
        // added keep points off the side walls: with 3 columns the first row falls at 20, 50 and
        // 80 % of the width, the second starts at 27.5 %.
        const double desfase = fila % 2 == 1 ? 0.25 : 0;
        centros.emplace_back(marco.left() + marco.width() * (desfase + double(columna) + 0.5) / double(c) * 0.9
                                 + marco.width() * 0.05,
                             marco.top() + (double(fila) + 0.5) * marco.height() / double(r));
    }
    return centros;
}

void DosRecintos::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Fichas::lienzo().actual());
    const Proyecto* proyecto = modelo.proyecto();
    if (!proyecto)
        return;
    const auto m = marcos(*proyecto, size());
    if (!m)
        return;
    p.setRenderHint(QPainter::Antialiasing);
    const QColor acento = colorDeAcento();
    const bool apilados = proyecto->trabajo == Trabajo::impacto;

    // The frames are filled first, because everything painted later lies on top of them or between
    // them.
    for (int i = 0; i < 2; ++i) {
        const QRectF& r = (*m)[size_t(i)];
        const bool activo = proyecto->recintoActivo == i;
        p.fillRect(r, Fichas::panel().actual());
        p.setPen(activo ? QPen(acento, 2) : QPen(Fichas::Plano::muroBorde().actual(), 1.4));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
        // The keys act on the active room: the ring shows which.
        if (activo && anillo_ && hasFocus())
            Dibujo::pintarFoco(p, r.adjusted(-4, -4, 4, 4), 4);
    }

    const QRectF& a = (*m)[0];
    const QRectF& b = (*m)[1];
    // The element leaves 4 px free towards each room: 18 px of the 26 px gap. Stacked, it starts
    // at the common left edge and is as long as the longer room; side by side, it is as tall as
    // the taller one.
    const QRectF muro = apilados ? QRectF(b.left(), a.bottom() + 4, std::max(a.width(), b.width()), b.top() - a.bottom() - 8)
                                 : QRectF(a.right() + 4, std::min(a.top(), b.top()), b.left() - a.right() - 8,
                                          std::max(a.height(), b.height()));
    const bool elegido = modelo.seleccion().caso == EstudioFacade::Seleccion::Caso::elemento;
    QPainterPath pared;
    pared.addRoundedRect(muro, 2, 2);
    p.fillPath(pared, elegido ? conOpacidad(acento, 0.55) : Fichas::Plano::muro().actual());
    p.strokePath(pared, QPen(elegido ? acento : Fichas::Plano::muroBorde().actual(), 1));
    // The element's own name is the person's, as typed; the stand-in, and a template's name,
    // are translated and read as inside a sentence.
    const QString porDefecto = Idioma::traducir(apilados ? QStringLiteral("losa") : QStringLiteral("elemento separador"));
    QString nombre = porDefecto;
    if (proyecto->elemento)
        nombre = Nombres::nombreDelPrograma(*proyecto->elemento)
            ? Idioma::hecho(Idioma::enMedioDeFrase(Nombres::delElemento(*proyecto->elemento)))
            : Nombres::delElemento(*proyecto->elemento);
    // Stacked, the gap between the rooms is the slab's: the lower room is titled under its
    // frame and both volumes go beside their rooms, so no caption hides under the slab.
    // Side by side, each title keeps to its own room and half the gap.
    std::array<std::pair<QStringList, QFont>, 2> titulos;
    double subida = 0;  // how far a title on two lines reaches above one on one
    // Titles are settled before any text is written, because the element's name has to sit above
    // the tallest of them.
    for (int i = 0; i < 2; ++i) {
        const QRectF& r = (*m)[size_t(i)];
        // Side by side, a title may pass its room by 18 px, 9 on each side, so two full-width
        // titles still keep 8 px between them. Stacked, it may use the canvas less 8 px at each
        // edge.
        titulos[size_t(i)] = titulo(Idioma::traducir(rol(*proyecto, i)),
                                    Nombres::delRecinto(proyecto->recintos[size_t(i)]).value_or(QString()),
                                    apilados ? width() - 16.0 : r.width() + hueco - 8);
        // The lower stacked room is left out, since its title goes below the frame and pushes
        // nothing up.
        if (!(apilados && i == 1))
            subida = std::max(subida, QFontMetricsF(titulos[size_t(i)].second).lineSpacing()
                                          * double(titulos[size_t(i)].first.size() - 1));
    }
    texto(p, nombre,
          apilados ? QPointF(muro.right() + 30, muro.center().y()) : QPointF(muro.center().x(), muro.top() - 30 - subida),
          fuente(10), Fichas::texto3().actual());
    for (int i = 0; i < 2; ++i) {
        const QRectF& r = (*m)[size_t(i)];
        const Recinto& recinto = proyecto->recintos[size_t(i)];
        const bool debajo = apilados && i == 1;
        const auto& [lineas, letra] = titulos[size_t(i)];
        const double paso = QFontMetricsF(letra).lineSpacing();
        // Above a frame the last line stays 16 px from it and earlier lines stack upwards; below a
        // frame the first line is 16 px away and the rest follow downwards.
        double y = debajo ? r.bottom() + 16 : r.top() - 16 - paso * double(lineas.size() - 1);
        for (const QString& linea : lineas) {
            texto(p, linea, {r.center().x(), y}, letra,
                  (proyecto->recintoActivo == i ? Fichas::acentoTexto() : Fichas::texto2()).actual());
            y += paso;
        }
        const QString volumen = Idioma::traducir(Formato::m3(Acustica::volumen(recinto), 1));
        if (apilados)
            TextoDeGrafica::dibujar(p, volumen, {r.right() + 14, r.center().y()}, fuente(10.5), Fichas::texto3().actual(),
                                    Ancla::inicio);
        else
            texto(p, volumen, {r.center().x(), r.bottom() + 14}, fuente(10.5), Fichas::texto3().actual());
    }
    if (!apilados) {
        // Dash lengths are in pen widths again, 5 px drawn and 4 px blank. The flat cap keeps the
        // strokes from growing into the blanks. The line goes in before the positions, which are
        // painted over it.
        QPen raya(conOpacidad(acento, 0.35), 1.2, Qt::SolidLine, Qt::FlatCap);
        raya.setDashPattern({5 / 1.2, 4 / 1.2});
        p.setPen(raya);
        p.drawLine(a.center(), b.center());
    }

    // Without positions the view ends with rooms, element, titles and volumes.
    if (!conPosiciones_)
        return;
    if (proyecto->trabajo == Trabajo::aislamientoAereo) {
        const auto& med = proyecto->aislamiento;
        // Until there is a measurement record, 3 source positions and 5 receiver positions are
        // shown, all pending.
        const qint64 emisor = med ? med->posicionesEmisor : 3;
        posiciones(p, a, emisor, med ? PosicionesPro::medidas(med->emisor) : std::set<qint64>{});
        // Clear of the circles and of the dashed line from room to room.
        std::vector<QRectF> estorbos = circulosDe(a, emisor);
        // normalized() is needed when the second centre lies higher than the first, which would
        // give a negative height. At equal heights the box would have no height at all, so 1 px is
        // added above and below. On a slanted line it covers the whole rectangle between the
        // centres.
        estorbos.push_back(QRectF(a.center(), b.center()).normalized().adjusted(0, -1, 0, 1));
        fuenteSonora(p, {a.left() + 0.2 * a.width(), a.center().y()}, QStringLiteral("bocina"), a, estorbos);
        posiciones(p, b, med ? med->posicionesReceptor : 5, med ? PosicionesPro::medidas(med->receptor) : std::set<qint64>{});
    } else if (apilados) {
        const auto& med = proyecto->impacto;
        // Four machine positions stand in while there is no impact record.
        tacos(p, a, med ? med->posicionesDeMaquina : 4, med ? PosicionesPro::medidas(med->golpes) : std::set<qint64>{});
        texto(p, Idioma::traducir(QStringLiteral("máquina de golpeteo")), a.center(), fuente(10), Fichas::texto3().actual());
        // The lower room's four positions are not tracked one by one: a single entry in golpes
        // turns them all green.
        const bool alguno = med && !med->golpes.empty();
        posiciones(p, b, 4, alguno ? std::set<qint64>{1, 2, 3, 4} : std::set<qint64>{});
    }
}

// Uses the frames for the current size, so a point in the gap or the border belongs to no room.
std::optional<int> DosRecintos::recintoEn(QPointF punto) const
{
    const Proyecto* proyecto = modelo.proyecto();
    if (!proyecto)
        return std::nullopt;
    const auto m = marcos(*proyecto, size());
    if (!m)
        return std::nullopt;
    for (int i = 0; i < 2; ++i)
        if ((*m)[size_t(i)].contains(punto))
            return i;
    return std::nullopt;
}

// -1 when there is no pair of rooms to choose from; keyPressEvent takes that as a sign to leave
// the keys alone.
int DosRecintos::activo() const
{
    const Proyecto* proyecto = modelo.proyecto();
    return proyecto && proyecto->recintos.size() >= 2 ? int(proyecto->recintoActivo) : -1;
}

// An empty rectangle stands for no project, fewer than two rooms or an index other than 0 and 1.
QRectF DosRecintos::marcoDe(int indice) const
{
    const Proyecto* proyecto = modelo.proyecto();
    const auto m = proyecto ? marcos(*proyecto, size()) : std::nullopt;
    return m && (indice == 0 || indice == 1) ? (*m)[size_t(indice)] : QRectF();
}

// Puts role and name together as the title on one line does, for assistive tools. It asks only
// that this room exists, not that there are two.
QString DosRecintos::tituloDe(int indice) const
{
    const Proyecto* proyecto = modelo.proyecto();
    if (!proyecto || indice < 0 || size_t(indice) >= proyecto->recintos.size())
        return {};
    const QString nombre = Nombres::delRecinto(proyecto->recintos[size_t(indice)]).value_or(QString());
    const QString suyo = Idioma::traducir(rol(*proyecto, indice));
    return nombre.isEmpty() ? suyo : suyo + QStringLiteral(" · ") + nombre;
}

// The one way in for changing the active room. With abrir it also turns off the view of both
// rooms.
void DosRecintos::elegir(int indice, bool abrir)
{
    modelo.elegirRecinto(indice);
    if (abrir)
        modelo.ponerVerLosDosRecintos(false);
    // Sent after the model has changed, so a screen reader that asks back finds the new room
    // selected. The child number is the room's index, counted from 0 like the parts.
    if (QAccessible::isActive()) {
        QAccessibleEvent evento(this, QAccessible::Selection);
        evento.setChild(indice);
        QAccessible::updateAccessibility(&evento);
    }
}

void DosRecintos::mousePressEvent(QMouseEvent* e)
{
    if (const auto i = recintoEn(e->position()); i && e->button() == Qt::LeftButton)
        elegir(*i, false);
}

// Qt delivers an ordinary press before the double click, so the room is usually active by now and
// the new effect is opening it.
void DosRecintos::mouseDoubleClickEvent(QMouseEvent* e)
{
    const auto i = recintoEn(e->position());
    if (!i || e->button() != Qt::LeftButton)
        return;
    elegir(*i, true);
}

// Keys with a modifier, or pressed when there is no pair of rooms, go on to QWidget, so shortcuts
// and parent widgets still get them.
void DosRecintos::keyPressEvent(QKeyEvent* e)
{
    const int actual = activo();
    if (actual < 0 || e->modifiers() != Qt::NoModifier)
        return QWidget::keyPressEvent(e);
    switch (e->key()) {
    // Both arrow axes work in both layouts. The arrows do not wrap: Left on the first room stays
    // there.
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Home:
        return elegir(0, false);
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_End:
        return elegir(1, false);
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return elegir(actual, true);
    default:
        QWidget::keyPressEvent(e);
    }
}

// Only the ring shows the focus: without it (a click, another window) nothing changes, so
// QWidget's handlers, which repaint the whole widget, are left out.
void DosRecintos::focusInEvent(QFocusEvent* e)
{
    anillo_ = Dibujo::focoDelTeclado(e);
    if (anillo_)
        update();
}

void DosRecintos::focusOutEvent(QFocusEvent*)
{
    // exchange clears the flag and tells whether the ring was showing, so losing the focus after a
    // click costs no repaint.
    if (std::exchange(anillo_, false))
        update();
}

bool DosRecintos::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        auto* ayuda = static_cast<QHelpEvent*>(e);
        // A room found here implies a project, which is why modelo.proyecto() can be dereferenced
        // below without a test.
        if (const auto i = recintoEn(ayuda->pos()))
            TextoPlano::mostrarAyuda(ayuda->globalPos(),
                               Idioma::traducir(rol(*modelo.proyecto(), *i))
                                   + Idioma::traducir(QStringLiteral(" · doble clic para editarlo en el plano")),
                               this);
        else
            QToolTip::hideText();
        // The event counts as handled even away from the rooms, where any help still showing has
        // been hidden.
        return true;
    }
    return QWidget::event(e);
}
