/*
 * Lays out a project's history as rows whose texts, rings and buttons are all painted, with no
 * child widget per row. armar() copies the newest entries, groups them by local day and has
 * renglon() measure and describe each one. Measuring, painting and click testing go through the
 * same helpers for the button's rectangle, the text column and the title's font, so a change to
 * one of these reaches all three. Going back to an entry is handed to Historial::volver().
 */
#include "Pantallas/Paneles/PanelHistorial.h"
#include "SistemaDeDiseno/Elision.h"

#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Negocio/Estudio/Volver.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/Componente.h"
#include "SistemaDeDiseno/Componentes/VIcono.h"

#include <QPainter>

#include <cmath>
#include <map>

namespace {

constexpr double margen = 13;
// The most history entries the panel lists, newest first.
constexpr size_t kEntradasListadas = 300;
const QString textoVolver = QStringLiteral("Volver aquí");

struct Marca {
    QString icono;
    bool acento;
};

// Only a version takes the accent. There is no default case, so a compiler that checks switches
// can point out a type added later; until it has its own case it gets the grid icon.
Marca marcaDe(EventoDelHistorial::Tipo tipo)
{
    switch (tipo) {
    case EventoDelHistorial::Tipo::toma: return {QStringLiteral("play"), false};
    case EventoDelHistorial::Tipo::version: return {QStringLiteral("check"), true};
    case EventoDelHistorial::Tipo::ruido: return {QStringLiteral("clock"), false};
    case EventoDelHistorial::Tipo::cambio: break;
    }
    return {QStringLiteral("grid"), false};
}

// One description serves to measure and to paint the button. rectDeVolver() measures it with
// encima false, so the rectangle does not depend on the pointer.
CaraDeBoton caraDeVolver(bool encima)
{
    return {textoVolver, {}, Boton::Estilo::normal, Boton::Talla::s, encima};
}

} // namespace

PanelHistorial::PanelHistorial(EstudioFacade& modelo, QWidget* padre) : MarcoDePanel(modelo, padre)
{
    setObjectName(QStringLiteral("panel historial"));
    lista()->setAccessibleName(Idioma::traducir(QStringLiteral("Historial")));
    seguir(&EstudioFacade::abiertosCambio);
    seguir(&EstudioFacade::activoIDCambio);
    ponerPie(new PieDePanel(QStringLiteral("clock"), QStringLiteral("todo se guarda en el archivo del proyecto"), this));
    reconstruir();
}

// Any other day, a future one included, gets the short date. Noon is used because in some time
// zones the clock change skips midnight, and that local time would not exist.
QString PanelHistorial::dia(const QDate& dia, const QDate& hoy)
{
    if (dia == hoy)
        return Idioma::traducir(QStringLiteral("Hoy"));
    if (dia == hoy.addDays(-1))
        return Idioma::traducir(QStringLiteral("Ayer"));
    return Formato::fechaCorta(QDateTime(dia, QTime(12, 0)));
}

// Depends only on the row's rectangle, so the painter, the text column and the click test agree.
// With a button 70 wide, a row ending at 260 and starting at 100 puts its corner at (177, 110).
QRectF PanelHistorial::rectDeVolver(const QRectF& renglon)
{
    // On whole pixels, so its edges are as crisp as a button widget's.
    const QSizeF tamano = tamanoDeBoton(caraDeVolver(false));
    return QRectF(QPointF(std::round(renglon.right() - margen - tamano.width()), std::round(renglon.top() + 10)), tamano);
}

// Used both to measure the wrapped title and to draw it; with different fonts the row's height
// would not fit the text.
QFont PanelHistorial::letraDelTitulo(bool primero, bool deshecho)
{
    QFont letra = Dibujo::fuente(12, primero ? QFont::Medium : QFont::Normal);
    letra.setStrikeOut(deshecho);
    return letra;
}

// In a row from 0 to 260 the text starts at 39 and is 208 wide without the button; with a button
// 70 wide it ends at 173 and is 134 wide. The floor of 1 keeps the width positive in a very narrow
// list.
QRectF PanelHistorial::columnaDeTexto(const QRectF& renglon, bool conVolver)
{
    const double x = renglon.left() + margen + 16 + 10;
    const double derecha = conVolver ? rectDeVolver(renglon).left() - 4 : renglon.right() - margen;
    return QRectF(x, renglon.top(), std::max(1.0, derecha - x), renglon.height());
}

std::vector<RenglonDeLista> PanelHistorial::armar()
{
    std::vector<RenglonDeLista> renglones;
    const Proyecto* proyecto = modelo.proyecto();
    std::vector<EventoDelHistorial> eventos;
    // Each row is laid out when the list is built: the newest entries only, so that a
    // history of years builds as fast as a day's.
    const size_t listadas = proyecto ? std::min(proyecto->historial.size(), kEntradasListadas) : 0;
    if (proyecto)
        eventos.assign(proyecto->historial.rbegin(), proyecto->historial.rbegin() + std::ptrdiff_t(listadas));

    // Covers both no project and an empty history. Past this return the project is not null, which
    // the code below relies on when it dereferences it.
    if (eventos.empty()) {
        RenglonDeLista vacio;
        vacio.clave = QStringLiteral("vacio");
        const QString texto = QStringLiteral("Todavía no hay cambios. Cada muro que muevas y cada toma que hagas "
                                             "queda aquí, con «volver aquí».");
        QFontMetricsF medida(Dibujo::fuente(11.5));
        // The text wraps, so its height depends on the list's width. A list that has no width yet
        // counts as 260, which leaves 234 for the text.
        const double ancho = std::max(120, lista()->width() > 0 ? lista()->width() : 260) - 2 * margen;
        const QRectF caja = medida.boundingRect(QRectF(0, 0, ancho, 1000), Qt::TextWordWrap, Dibujo::t(texto));
        vacio.alto = caja.height() + 2 * margen + 6;
        vacio.pintar = [texto](QPainter& p, const QRectF& rect, bool) {
            p.setFont(Dibujo::fuente(11.5));
            p.setPen(Fichas::texto3().actual());
            p.drawText(rect.adjusted(margen, margen, -margen, -margen), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                       Dibujo::t(texto));
        };
        renglones.push_back(std::move(vacio));
        return renglones;
    }

    // Days newest first; within a day the list keeps its reversed order, whatever the dates.
    const QDate hoy = QDate::currentDate();
    // std::greater puts the latest date first. The indices are pushed in rising order, and index 0
    // is the last entry stored.
    std::map<QDate, std::vector<size_t>, std::greater<>> porDia;
    // Grouped by the local day: an entry of 23:30 UTC belongs to the next day in a zone two hours
    // ahead.
    for (size_t i = 0; i < eventos.size(); ++i)
        porDia[eventos[i].fecha.toLocalTime().date()].push_back(i);
    for (const auto& [fecha, indices] : porDia) {
        RenglonDeLista cabeza = Paneles::titulo(dia(fecha, hoy), 9, 0.14, margen, 14, 6, Fichas::texto3());
        // The key takes the date and not the caption, since the caption of one same day passes
        // from "Hoy" to "Ayer".
        cabeza.clave = QStringLiteral("dia:") + fecha.toString(Qt::ISODate);
        renglones.push_back(std::move(cabeza));
        for (size_t i : indices) {
            // The last entry stored, not the first of each day. It is the present state, so it
            // gets no button.
            const bool primero = i == 0;
            const bool conVolver = !primero && Historial::sePuedeVolver(*proyecto, eventos[i]);
            renglones.push_back(renglon(eventos[i], primero, conVolver));
        }
    }
    // listadas is at most the history's size, so the unsigned subtraction cannot wrap. With 1000
    // entries, 300 are listed and this row reports 700.
    if (const size_t omitidas = proyecto->historial.size() - listadas; omitidas > 0) {
        RenglonDeLista mas;
        mas.clave = QStringLiteral("omitidas");
        const QString texto = Idioma::formato(QStringLiteral("Y %lld cambios más antiguos, que no se listan."),
                                              {qint64(omitidas)});
        const double ancho = std::max(120, lista()->width() > 0 ? lista()->width() : 260) - 2 * margen;
        mas.alto = QFontMetricsF(Dibujo::fuente(10.5)).boundingRect(QRectF(0, 0, ancho, 1000), Qt::TextWordWrap, texto).height()
            + 2 * margen;
        mas.pintar = [texto](QPainter& p, const QRectF& rect, bool) {
            p.setFont(Dibujo::fuente(10.5));
            p.setPen(Fichas::texto3().actual());
            p.drawText(rect.adjusted(margen, margen, -margen, -margen), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                       texto);
        };
        renglones.push_back(std::move(mas));
    }
    return renglones;
}

// The row is measured here and painted later, so the painter takes copies of the entry and its
// texts; armar()'s own list of entries is gone by then.
RenglonDeLista PanelHistorial::renglon(const EventoDelHistorial& evento, bool primero, bool conVolver)
{
    RenglonDeLista r;
    r.clave = evento.id.toString(QUuid::WithoutBraces);
    const QString titulo = Idioma::traducir(evento.titulo);
    const QString detalle = Idioma::formato(QStringLiteral("%@ · %@"),
                                            {Idioma::traducir(evento.detalle), Formato::haceCuanto(evento.fecha)});
    // The title wraps and the row grows with it; the detail keeps to one line and, when it
    // has to be shortened, the row's tooltip has it whole.
    const double anchoDeLista = lista()->width() > 0 ? lista()->width() : 260;
    // Only the width is used; the 60 is a height to complete the rectangle.
    const double anchoDeTexto = columnaDeTexto(QRectF(0, 0, anchoDeLista, 60), conVolver).width();
    const double altoDelTitulo = std::max(15.0, std::ceil(QFontMetricsF(letraDelTitulo(primero, evento.deshecho))
                                                              .boundingRect(QRectF(0, 0, anchoDeTexto, 1000),
                                                                            Qt::TextWordWrap, titulo)
                                                              .height()));
    // Top margin, title, gap, detail line and bottom margin. A title of one line at the minimum of
    // 15 gives 52; one that wraps to 30 gives 67.
    r.alto = 10 + altoDelTitulo + 3 + 14 + 10;
    if (QFontMetricsF(Dibujo::fuente(10.5)).horizontalAdvance(detalle) > anchoDeTexto)
        r.ayuda = titulo + QLatin1Char('\n') + detalle;
    r.pintar = [this, evento, primero, conVolver, titulo, detalle](QPainter& p, const QRectF& rect, bool encima) {
        if (primero)
            p.fillRect(rect, Dibujo::conOpacidad(Fichas::control().actual(), 0.5));
        const Marca marca = marcaDe(evento.tipo);
        const QRectF anillo(rect.left() + margen + 0.5, rect.top() + 10 + 0.5, 15, 15);
        p.setPen(QPen(marca.acento ? Dibujo::acento() : Fichas::filete2().actual(), 1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(anillo);
        pintarIcono(p, marca.icono, anillo.center() - QPointF(4.5, 4.5), 9,
                    marca.acento ? Fichas::acentoTexto().actual() : Fichas::texto3().actual());

        const QRectF columna = columnaDeTexto(rect, conVolver);
        p.setFont(letraDelTitulo(primero, evento.deshecho));
        p.setPen(primero ? Fichas::acentoTexto().actual()
                 : evento.deshecho ? Fichas::texto3().actual()
                                   : Fichas::texto().actual());
        // Takes the same 37 off the row's height that renglon() added around the title, so the
        // title gets back the height it was measured with.
        const QRectF lineaTitulo(columna.left(), rect.top() + 10, columna.width(), rect.height() - 10 - 3 - 14 - 10);
        p.drawText(lineaTitulo, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, titulo);
        p.setFont(Dibujo::fuente(10.5));
        p.setPen(Fichas::texto3().actual());
        const QRectF lineaDetalle(columna.left(), lineaTitulo.bottom() + 3, columna.width(), 14);
        p.drawText(lineaDetalle, Qt::AlignLeft | Qt::AlignVCenter,
                   Elision::elidir(p.fontMetrics(), detalle, Qt::ElideRight, int(lineaDetalle.width())));
        if (conVolver) {
            const auto punto = lista()->puntoEncima();
            const QRectF boton = rectDeVolver(rect);
            // encima speaks for the whole row; the button lights up only when the pointer is
            // inside its own rectangle.
            pintarBoton(p, boton, caraDeVolver(encima && punto && boton.contains(*punto)));
        }
    };
    r.nombre = titulo + QStringLiteral(" · ") + detalle;
    if (conVolver) {
        r.boton = [this](const QRectF& rect) { return rectDeVolver(rect); };
        // Only the button acts; the rest of the row is text.
        r.clicEn = [this, evento](QPointF en) {
            // The row is looked up again by its key at the click, because its place in the list is
            // not known when it is built. Without a rectangle the click does nothing.
            const auto rect = lista()->rectDe(evento.id.toString(QUuid::WithoutBraces));
            if (rect && rectDeVolver(*rect).contains(en))
                Historial::volver(modelo, evento);
        };
    }
    return r;
}
