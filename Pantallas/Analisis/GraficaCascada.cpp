/*
 * Draws a waterfall of decay slices in a false perspective and answers the pointer with levels at
 * the nearest frequency. `datosActuales` returns null while a worker is calculating and an object
 * without a cascade when there is nothing to show, and the painting and reading code rely on that
 * difference. `proyeccion` is the single source of the geometry, so the slices, the axes and the
 * readout agree. The slices go through a cached layer, while the axes, the Schroeder line and the
 * crest labels are drawn over it on each paint.
 */
#include "Pantallas/Analisis/GraficaCascada.h"
#include "Pantallas/Analisis/Calculando.h"

#include "Negocio/Estudio/Cifras.h"
#include "Dominio/Comun/Imprimir.h"
#include "Pantallas/Analisis/DatosDeGraficas.h"
#include "Pantallas/Graficas/Ejes.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPaintDevice>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr double fs = 48000;

// Where the slices of a waterfall stand on a canvas: each slice's plot and its axes.
struct Trazado {
    // Held by reference, so the cascade must outlive this object. The constructor also reads the
    // first and last frequency, so the list must not be empty; `pintar` checks that before
    // building one.
    const Analisis::Cascada& c;
    int m;
    GraficaCascada::Proyeccion pr;
    double f0, f1;

    Trazado(const Analisis::Cascada& cascada, QSizeF lienzo)
        : c(cascada), m(int(cascada.rebanadas.size())), pr(GraficaCascada::proyeccion(lienzo, m)),
          f0(cascada.frecuencias.front()), f1(cascada.frecuencias.back())
    {
    }
    // Logarithmic: with ends at 20 and 200 Hz, 63.2 Hz falls halfway across the plot.
    double x(const QRectF& r, double f) const { return r.left() + std::log10(f / f0) / std::log10(f1 / f0) * r.width(); }
    // The scale runs from 0 dB at the top to -45 dB at the bottom, so -15 dB sits two thirds of
    // the way up. Levels beyond either end are drawn on the edge.
    double y(const QRectF& r, double v) const { return std::clamp(r.bottom() - (v + 45) / 45 * r.height(), r.top(), r.bottom()); }
};

} // namespace

GraficaCascada::Proyeccion GraficaCascada::proyeccion(QSizeF lienzo, int rebanadas)
{
    // At least one, so the divisions below hold for a cascade with no slices.
    const double m = std::max(rebanadas, 1);
    Proyeccion p;
    // The steps share out a fraction of the canvas and are capped so that few slices do not spread
    // too far. On 600 by 300 with 16 slices, dx is 8.25 and dy 5.625, which leaves a base 378 wide
    // and 146 high.
    p.dx = std::min(0.22 * lienzo.width() / m, 9.0);
    p.dy = std::min(0.3 * lienzo.height() / m, 6.5);
    p.base = QRectF(40, 24, lienzo.width() - 90 - p.dx * m, lienzo.height() - 64 - p.dy * m);
    // The front plot is the base moved down by the whole depth. In the same example it moves 90,
    // from a top of 24 to 114, and its bottom is at 260, leaving 40 below for the axis labels.
    p.frente = p.base.translated(0, p.dy * m);
    // The index of the rearmost slice, so `k / a` runs from 0 to 1; the floor of 1 avoids dividing
    // by zero with a single slice.
    p.a = m < 3 ? 1 : m - 1;
    return p;
}

GraficaCascada::GraficaCascada(EstudioFacade& modelo, QWidget* padre)
    : GraficaDeAnalisis(modelo, QStringLiteral("Lo que se queda colgado"), padre)
{
    soltarAlOcultar(rebanadas_);
    textoDeCabecera = [] {
        return QStringLiteral("Cada línea es la misma medición **20 ms después**. Lo que tarda en bajar es lo que se "
                              "queda sonando.");
    };
    agregarTeclasDe(QStringLiteral("Rango"), completo_, QStringLiteral("20–200 Hz"), QStringLiteral("Completo"));
    // "All" is left out because the waterfall shows one take of one loudspeaker.
    agregarElegirBocina(true);
    ponerLienzo([this](QPainter& p, QSizeF t) { pintar(p, t); }, [this](QPointF q, QSizeF t) { return leer(q, t); });
    refrescar();
}

std::shared_ptr<const GraficaCascada::Datos> GraficaCascada::datosActuales() const
{
    // An empty object, not null: null would make `pintar` say that the data are still being
    // calculated.
    const auto tomas = modelo().tomasDeUnaBocina();
    if (tomas.empty())
        return std::make_shared<const Datos>();
    auto& datos = DatosDeGraficas::de(modelo());
    const bool completo = completo_;
    // The range is part of the key because it changes the frequencies analysed; without it,
    // switching range would return the other range's slices.
    return datos.pedir<Datos>(QStringLiteral("cascada:%1:").arg(completo) + claveDe(tomas),
                              [fuente = datos.fuente(tomas), tomas, completo] {
                                  Datos d;
                                  // The first take that yields a response is the one drawn; the
                                  // takes are not averaged, and those without a response are
                                  // passed over.
                                  for (const Toma& t : tomas)
                                      if (const auto r = fuente.ir(t)) {
                                          const auto recortada = Resultados::alDirecto(*r, fs);
                                          d.cascada = Analisis::cascada(recortada, fs, 20, completo ? 20000 : 200, 20,
                                                                        300, completo ? 40 : 160, 5);
                                          // Crests are labelled only in the 20–200 Hz range, so
                                          // the full range skips this work.
                                          if (!completo)
                                              d.crestas = Resultados::cascadaCrestas(recortada);
                                          break;
                                      }
                                  return d;
                              });
}

void GraficaCascada::pintar(QPainter& p, QSizeF tamano) const
{
    const auto datos = datosActuales();
    const bool pendiente = !datos;
    if (pendiente || !datos->cascada || datos->cascada->rebanadas.empty() || datos->cascada->frecuencias.empty()) {
        if (!pendiente)
            TextoDeGrafica::dibujar(p,
                                    Idioma::formato(QStringLiteral("Sin toma de la bocina %@ en esta posición."),
                                                    {etiquetaDeBocina(modelo())}),
                                    {tamano.width() / 2, tamano.height() / 2}, TextoDeGrafica::fuente(12), Fichas::texto3());
        else
            pintarCalculando(p, {tamano.width() / 2, tamano.height() / 2});
        return;
    }
    const Trazado t(*datos->cascada, tamano);
    const int m = t.m;
    const Proyeccion& pr = t.pr;
    const QColor acento = colorDeAcento();
    // The range goes in as part of the layer's key. The Schroeder line stays outside the layer
    // because it comes from the model, not from these data.
    rebanadas_.pintar(p, tamano, datos, QString::number(completo_), [&](QPainter& q) { pintarRebanadas(q, *datos, tamano); });
    const QRectF& f = pr.frente;
    const double s = modelo().schroederMedido();
    // Texts the crest labels must leave uncovered.
    std::vector<QRectF> ocupados;
    // Drawn only strictly inside the range: at 20–200 Hz, a value of 250 Hz would fall to the
    // right of the plot.
    if (t.f0 < s && s < t.f1) {
        QPen pluma(conOpacidad(Fichas::coral(), 0.7), 1);
        pluma.setDashPattern({3, 3});
        pluma.setCapStyle(Qt::FlatCap);
        p.setPen(pluma);
        // The line starts above the front plot by the full depth, so it spans the height of the
        // whole stack.
        p.drawLine(QPointF(t.x(f, s), f.top() - pr.dy * m), QPointF(t.x(f, s), f.bottom()));
        const QString schroeder = Cifras::rotuloDeSchroeder(modelo());
        const QFont letra = TextoDeGrafica::fuente(9.5);
        const QFontMetricsF mf(letra);
        const QPointF en(t.x(f, s) + 6, f.top() - pr.dy * m + 8);
        ocupados.emplace_back(en.x(), en.y() - mf.height() / 2, mf.horizontalAdvance(schroeder), mf.height());
        TextoDeGrafica::dibujar(p, schroeder, en, letra, TextoDeGrafica::legible(Fichas::coral()), TextoDeGrafica::Ancla::inicio);
    }
    p.setPen(QPen(acento, 1));
    p.drawRect(QRectF(f.left(), f.bottom() - 1, f.width(), 1));
    const std::vector<double> marcas = completo_ ? std::vector<double>{20, 100, 1000, 10000} : std::vector<double>{20, 50, 100, 200};
    for (double hz : marcas)
        TextoDeGrafica::dibujar(p, Idioma::traducir(formatoHz(hz)), {t.x(f, hz), f.bottom() + 12}, TextoDeGrafica::fuente(9),
                                Fichas::texto3());
    for (double db : {0.0, -15.0, -30.0, -45.0})
        TextoDeGrafica::dibujar(p, Idioma::traducir(QString::number(qint64(db))), {f.left() - 14, t.y(f, db)},
                                TextoDeGrafica::fuente(9), Fichas::texto3());
    // The 0 to 1 ranges carry no meaning: this object is used only to place the axis captions.
    Ejes::lineal(f, 0, 1, 0, 1).unidades(p, QStringLiteral("frecuencia · Hz"), QStringLiteral("dB"));
    if (completo_)
        return;
    // The crests come longest-ringing first: where two labels would cover each other in a
    // narrow graph, that one keeps its place and the other goes up or is left out.
    const QFont letra = TextoDeGrafica::fuente(10);
    const QFontMetricsF mc(letra);
    // Three lists filled in step: entry k of each belongs to the same crest, and the placing below
    // is matched to them by that index.
    std::vector<QString> textos;
    std::vector<QPointF> puntas;
    std::vector<QRectF> pedidos;
    for (size_t k = 0; k < datos->crestas.size() && k < 3; ++k) {
        const auto& cr = datos->crestas[k];
        // The same scale as `t.y` but without its limits, so the tip keeps the crest's true level.
        const double x = t.x(f, cr.f), y = f.bottom() - (cr.db + 45) / 45 * f.height();
        const QString texto = Idioma::formato(QStringLiteral("%lld Hz"), {qint64(std::lround(cr.f))});
        const double ancho = mc.horizontalAdvance(texto);
        textos.push_back(texto);
        puntas.emplace_back(x, y);
        // Clear of the level labels left of the plot; the leader stays on the crest.
        const double centro = std::max(f.left() + ancho / 2, std::min(x, tamano.width() - ancho / 2));
        // The label asks for a place centred 26 above its tip, which leaves room for the leader.
        pedidos.emplace_back(centro - ancho / 2, y - 26 - mc.height() / 2, ancho, mc.height());
    }
    const auto puestos =
        TextoDeGrafica::apilar(pedidos, QRectF(f.left(), 0, tamano.width() - f.left(), f.bottom()), ocupados);
    // An empty entry is a label that found no room; it is skipped without shifting the index of
    // the others.
    for (size_t k = 0; k < puestos.size(); ++k) {
        if (!puestos[k])
            continue;
        TextoDeGrafica::dibujar(p, textos[k], puestos[k]->center(), letra, Fichas::ambar());
        p.setPen(QPen(Fichas::ambar().actual(), 1));
        p.drawLine(QPointF(puntas[k].x(), puestos[k]->bottom() + 1), QPointF(puntas[k].x(), puntas[k].y() - 6));
    }
}

void GraficaCascada::pintarRebanadas(QPainter& p, const Datos& datos, QSizeF tamano) const
{
    const Trazado t(*datos.cascada, tamano);
    const Analisis::Cascada& c = t.c;
    const int m = t.m;
    const Proyeccion& pr = t.pr;
    const QColor acento = colorDeAcento();
    const QColor lienzo = Fichas::lienzo();
    // From back to front, since each slice's opaque fill must cover the ones behind it; the
    // reverse order would bury the front slice.
    for (int k = m - 1; k >= 0; --k) {
        const auto& rebanada = c.rebanadas[size_t(k)];
        if (rebanada.empty())
            continue;
        // Slice 0 lands on the front plot, and each later one moves dx right and dy up from there.
        const QRectF r = pr.base.translated(pr.dx * k, pr.dy * m - pr.dy * k);
        QPainterPath linea;
        for (size_t i = 0; i < rebanada.size() && i < c.frecuencias.size(); ++i) {
            const QPointF q(t.x(r, c.frecuencias[i]), t.y(r, rebanada[i]));
            i == 0 ? linea.moveTo(q) : linea.lineTo(q);
        }
        QPainterPath area = linea;
        area.lineTo(r.right(), r.bottom());
        area.lineTo(r.left(), r.bottom());
        area.closeSubpath();
        // Hiding the slices behind and tinting in one opaque fill: the tint over the canvas colour.
        const double a = std::clamp(0.1 * (1 - k / pr.a), 0.0, 1.0);
        p.setRenderHint(QPainter::Antialiasing, false);  // the stroke on top gives the edge
        // The front slice mixes one tenth of the accent into nine tenths of canvas; the rearmost
        // of 16 has `a` at 0 and is pure canvas colour.
        p.fillPath(area, QColor::fromRgbF(float(lienzo.redF() * (1 - a) + acento.redF() * a),
                                          float(lienzo.greenF() * (1 - a) + acento.greenF() * a),
                                          float(lienzo.blueF() * (1 - a) + acento.blueF() * a)));
        p.setRenderHint(QPainter::Antialiasing, true);
        // The front line is solid and thicker. Behind it the opacity falls evenly: with 16 slices,
        // about 0.80 at slice 1 and 0.15 at slice 15.
        p.setPen(QPen(conOpacidad(acento, k == 0 ? 1 : 0.85 - 0.7 * k / pr.a), k == 0 ? 1.8 : 1.1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(linea);
        // Every fourth slice gets its time, so the labels do not crowd: at 20 ms a slice, 0, 80,
        // 160 and 240 ms.
        if (k % 4 == 0 && size_t(k) < c.tiemposMS.size()) {
            // Later slices fade from the secondary to the tertiary grey, opaque, so each still reads.
            const QColor cerca = Fichas::texto2(), lejos = Fichas::texto3();
            const double f = std::clamp(double(k) / pr.a, 0.0, 1.0);
            const QColor tinta = QColor::fromRgbF(float(cerca.redF() * (1 - f) + lejos.redF() * f),
                                                  float(cerca.greenF() * (1 - f) + lejos.greenF() * f),
                                                  float(cerca.blueF() * (1 - f) + lejos.blueF() * f));
            TextoDeGrafica::dibujar(p, Idioma::formato(QStringLiteral("%lld ms"), {qint64(c.tiemposMS[size_t(k)])}),
                                    {r.right() + 6, r.bottom() - 2}, TextoDeGrafica::fuente(8.5), tinta,
                                    TextoDeGrafica::Ancla::inicio);
        }
    }
}

std::optional<LecturaDeGrafica> GraficaCascada::leer(QPointF punto, QSizeF tamano) const
{
    const auto datos = datosActuales();
    if (!datos || !datos->cascada || datos->cascada->rebanadas.empty() || datos->cascada->rebanadas.front().empty())
        return std::nullopt;
    const Analisis::Cascada& c = *datos->cascada;
    const QRectF f = proyeccion(tamano, int(c.rebanadas.size())).frente;
    // Only the horizontal position matters; the pointer may be at any height over the stack.
    if (punto.x() < f.left() || punto.x() > f.right())
        return std::nullopt;
    const double f0 = c.frecuencias.front(), f1 = c.frecuencias.back();
    // The inverse of `Trazado::x` on the front plot: halfway across 20 to 200 Hz gives 63.2 Hz.
    const double hz = f0 * std::pow(f1 / f0, (punto.x() - f.left()) / f.width());
    size_t i = 0;
    // The strict comparison keeps the lower index when two frequencies are equally near.
    for (size_t k = 1; k < c.frecuencias.size(); ++k)
        if (std::abs(c.frecuencias[k] - hz) < std::abs(c.frecuencias[i] - hz))
            i = k;
    const auto& ultima = c.rebanadas.back();
    // Slices may be shorter than the frequency list, so a missing level becomes NAN instead of a
    // read past the end.
    const double alFinal = i < ultima.size() ? ultima[i] : NAN;
    const double inicio = i < c.rebanadas.front().size() ? c.rebanadas.front()[i] : NAN;
    const QString texto = Idioma::imprimir(QStringLiteral("**%.0f Hz** · %@\nal inicio %.1f dB\na los %.0f ms %.1f dB"),
                                           c.frecuencias[i], ZonasDeFrecuencia::zona(c.frecuencias[i]), inicio,
                                           c.tiemposMS.empty() ? 0.0 : c.tiemposMS.back(), alFinal);
    // The mark stays under the pointer, while the text names the nearest analysed frequency.
    return LecturaDeGrafica{punto.x(), texto};
}
