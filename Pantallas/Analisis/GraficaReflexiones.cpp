/*
 * Plots the energy that follows the direct sound, with the measured curve below and a numbered
 * stem for each calculated reflection on top. datos() gathers take, loudspeaker and room, and asks
 * a cache for the result; painting and the pointer reading both start from it and must cope with
 * work still pending. The static helpers convert between curve index and milliseconds and spread
 * the badges, so the two views agree on times and numbers. The label of the target zone is placed
 * by a separate memo that avoids the measured curve.
 */
#include "Pantallas/Analisis/GraficaReflexiones.h"
#include "Pantallas/Analisis/Calculando.h"

#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Imprimir.h"
#include "Nucleo/Analisis/Analisis.h"
#include "Pantallas/Analisis/DatosDeGraficas.h"
#include "Pantallas/Graficas/Ejes.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QJsonDocument>

#include <cmath>

namespace {

// The helpers that take a parameter of the same name hide this constant; pintar, lugarDeBusca and
// leer pass it to them, so curve and reading share one time scale.
constexpr double fs = Resultados::fsDeAnalisis;

// Used by both pintar and leer, so that pointer and drawing agree. The 40 px above the plot are
// room for badges that rise over strong reflections.
QRectF plotDe(QSizeF t)
{
    return {36, 40, t.width() - 44, t.height() - 72};
}

} // namespace

double GraficaReflexiones::msPorValor(double fs)
{
    const double bloque = std::max(std::floor(fs * 1e-4), 1.0);
    return bloque / fs * 1000;
}

// At 48 kHz value 24 falls on the direct sound, 24 / 12 − 2 = 0, and value 504 on 40 ms.
double GraficaReflexiones::tiempoDelValor(size_t i, double fs)
{
    return double(i) * msPorValor(fs) - 2;
}

// Inverse of tiempoDelValor: 10 ms at 48 kHz gives 12 × 12 = 144. Times earlier than the curve's
// start give negative numbers, which is why the result is signed and callers check it before
// indexing.
long long GraficaReflexiones::valorEn(double ms, double fs)
{
    return std::llround((ms + 2) / msPorValor(fs));
}

// Each badge is compared with its predecessor, not with the foot of the stack. On 800 px over 40
// ms, delays of 5, 5.5, 6 and 9 ms lie at 100, 110, 120 and 180 px and get levels 0, 1, 2 and 0.
// Reflections beyond T get a level too, because pintar indexes this list with the reflection's own
// index.
std::vector<int> GraficaReflexiones::pisos(const std::vector<Acustica::Reflexion>& calculadas, double ancho, double T)
{
    std::vector<int> pisos;
    double anterior = 0;
    for (size_t k = 0; k < calculadas.size(); ++k) {
        const double x = calculadas[k].retrasoMS / T * ancho;
        // The test on k guards back() on an empty list and keeps the first reflection from being
        // compared with the initial zero, which is no reflection.
        pisos.push_back(k > 0 && std::abs(x - anterior) < 16 ? pisos.back() + 1 : 0);
        anterior = x;
    }
    return pisos;
}

GraficaReflexiones::GraficaReflexiones(EstudioFacade& modelo, QWidget* padre)
    : GraficaDeAnalisis(modelo, QStringLiteral("Rebotes tempranos"), padre)
{
    soltarAlOcultar(curvas_);
    textoDeCabecera = [] {
        return QStringLiteral("Lo que llega en los **primeros 20 ms** y a menos de 20 dB del directo se confunde con él "
                              "y ensucia la imagen. Cada número es una superficie.");
    };
    agregarTeclasDe(QStringLiteral("Rango"), largo_, QStringLiteral("0–40 ms"), QStringLiteral("0–200 ms"));
    agregarElegirBocina(true);
    ponerLienzo([this](QPainter& p, QSizeF t) { pintar(p, t); }, [this](QPointF q, QSizeF t) { return leer(q, t); });
    ponerLeyenda([] {
        return std::vector<Clave>{
            {Fichas::ambar(), QStringLiteral("calculado: pronto y fuerte"), false, true},
            {Fichas::texto3(), QStringLiteral("calculado: aceptable"), false, true},
            {conOpacidad(Fichas::texto3(), 0.55), QStringLiteral("energía medida")},
            {conOpacidad(Fichas::verde(), 0.4), QStringLiteral("zona que se quiere limpia"), false, true},
        };
    });
    refrescar();
}

// An empty result means there is nothing to show, or that nothing can be said yet; the flag tells
// the two apart. A result with empty lists can also be a pending one, so callers that show
// messages need the flag.
std::optional<GraficaReflexiones::Datos> GraficaReflexiones::datos(bool* pendiente) const
{
    // Cleared first, so every early return leaves the caller's flag meaningful.
    if (pendiente)
        *pendiente = false;
    const Proyecto* p = modelo().proyecto();
    if (!p)
        return std::nullopt;
    // With no position chosen for analysis, number 1 is taken; if the plan has no such position
    // the function gives up just below.
    const qint64 numero = modelo().posicionEnAnalisis().value_or(1);
    const auto posicion = std::find_if(p->plan.posiciones.begin(), p->plan.posiciones.end(),
                                       [&](const Posicion& x) { return x.numero == numero; });
    if (posicion == p->plan.posiciones.end())
        return std::nullopt;
    const Bocina::Letra letra = modelo().letraEnAnalisis();
    // Holds no take or one. It is a vector because the cache's source and the key builder are
    // given a list of takes.
    std::vector<Toma> toma;
    if (const auto barrido = modelo().barridoEnAnalisis()) {
        const auto t = std::find_if(barrido->tomas.begin(), barrido->tomas.end(),
                                    [&](const Toma& t) { return t.posicion == numero && t.bocina == letra; });
        if (t != barrido->tomas.end())
            toma.push_back(*t);
    }
    const Recinto& r = p->recinto();
    // The loop does not stop at a match, so the last loudspeaker with that letter would win. None
    // found leaves it empty, and the calculation is still requested.
    std::optional<Bocina> bocina;
    for (const Bocina& b : r.bocinas)
        if (b.letra == letra)
            bocina = b;
    // The reflections depend on the room as drawn, the loudspeaker and the microphone point.
    const QString clave = QStringLiteral("reflexiones:%1:%2:%3:%4:").arg(int(letra)).arg(posicion->x).arg(posicion->y).arg(posicion->z)
                          + QString::number(qHash(r))
                          + QLatin1Char(':') + claveDe(toma);
    auto& cache = DatosDeGraficas::de(modelo());
    // The answer may come after this function has returned, so the lambda captures take,
    // loudspeaker, point and room as copies rather than references to the project. Anything new it
    // reads must also enter the key, or an old result would be served for changed input.
    const auto listo = cache.pedir<std::optional<Datos>>(
        clave, [fuente = cache.fuente(toma), toma, bocina, q = Punto{posicion->x, posicion->y}, z = posicion->z, r]()
                   -> std::optional<Datos> {
            // Without a take the response is null and the calculation receives a null pointer,
            // leaving the reflections from the plan.
            Resultados::Respuesta respuesta = toma.empty() ? nullptr : fuente.ir(toma.front());
            const auto calculo = Resultados::reflexionesEnAnalisis(respuesta.get(), bocina, q, z, r);
            // An empty result is an answer too: the outer pointer is then set with an empty
            // optional inside, which is distinct from still pending.
            if (!calculo)
                return std::nullopt;
            return Datos{calculo->etc, calculo->calculadas};
        });
    if (!listo) {
        if (pendiente)
            *pendiente = true;
        // While waiting, a drawn loudspeaker is enough to promise a chart, so empty data are
        // returned. Without one the result is empty although the flag is set.
        return bocina ? std::optional(Datos{}) : std::nullopt;
    }
    return *listo;
}

namespace {

// One font for measuring the label's box and for drawing it; if they differed, the place found
// free would not fit the text.
QFont letraDeBusca()
{
    return TextoDeGrafica::fuente(9.5);
}

QString textoDeBusca()
{
    return Idioma::traducir(QStringLiteral("lo que se busca: debajo de −20 dB"));
}

// The measured curve through the plot, clamped to its height, broken where it is not finite.
QPainterPath curvaMedida(const std::vector<double>& etc, const Ejes& e, const QRectF& r, double T, double fs)
{
    QPainterPath curva;
    bool abierto = false;
    // The time test ends the loop at the visible span, so a long curve costs nothing beyond T.
    for (size_t i = 0; i < etc.size() && GraficaReflexiones::tiempoDelValor(i, fs) <= T; ++i) {
        // Before the direct sound the curve would run left of the axis, through its labels.
        if (GraficaReflexiones::tiempoDelValor(i, fs) < 0)
            continue;
        // A silent block can have a level of minus infinity. The path is closed there and the next
        // finite value opens a new piece with moveTo, instead of a line bridging the gap.
        if (!std::isfinite(etc[i])) {
            abierto = false;
            continue;
        }
        // Levels under −40 dB run along the bottom edge and those over 0 along the top one, rather
        // than leaving the plot.
        const QPointF punto(e.x(GraficaReflexiones::tiempoDelValor(i, fs)), std::clamp(e.y(etc[i]), r.top(), r.bottom()));
        abierto ? curva.lineTo(punto) : curva.moveTo(punto);
        abierto = true;
    }
    return curva;
}

} // namespace

const GraficaReflexiones::LugarDeBusca& GraficaReflexiones::lugarDeBusca(const QString& clave, const std::vector<double>& etc,
                                                                          const QRectF& r) const
{
    // The box and the language are part of the key because both decide where the text fits. The
    // key always holds the box's numbers, so it cannot equal the empty one the memo starts with.
    const QString llave = clave + QString::asprintf(":%g:%g:%g:%g", r.x(), r.y(), r.width(), r.height())
                          + Idioma::locale().name();
    if (busca_.clave == llave)
        return busca_;
    // Must stay equal to the axes in pintar, or the label would dodge a curve that is drawn
    // elsewhere.
    const Ejes e = Ejes::lineal(r, 0, T(), -40, 0);
    const QString busca = textoDeBusca();
    using TextoDeGrafica::Ancla;
    // Right of the 20 ms line, low in the clean zone; over the −20 dB line at the right end;
    // at the top right corner.
    const std::vector<QRectF> lugares{
        TextoDeGrafica::caja(busca, {e.x(20) + 8, r.bottom() - 0.075 * r.height()}, letraDeBusca(), Ancla::inicio),
        TextoDeGrafica::caja(busca, {r.right(), e.y(-20) - 8}, letraDeBusca(), Ancla::fin),
        TextoDeGrafica::caja(busca, {r.right(), r.top() + 10}, letraDeBusca(), Ancla::fin)};
    std::vector<QPolygonF> lineas;
    // With no measured curve there are no lines to avoid.
    if (!etc.empty())
        for (const QPolygonF& l : curvaMedida(etc, e, r, T(), fs).toSubpathPolygons())
            lineas.push_back(l);
    const auto libre = TextoDeGrafica::libreDeLineas(lugares, r, lineas, {}, 1);
    // When the curve crosses every candidate, the label takes the first place if that lies wholly
    // inside the plot, else the one over the −20 dB line, and is marked as needing a plate.
    const bool primeraCabe = r.contains(lugares[0]);
    busca_ = {llave, libre.value_or(primeraCabe ? lugares[0] : lugares[1]), !libre};
    return busca_;
}

void GraficaReflexiones::pintar(QPainter& p, QSizeF tamano) const
{
    const QRectF r = plotDe(tamano);
    const double T = this->T();
    const Ejes e = Ejes::lineal(r, 0, T, -40, 0);
    bool pendiente = false;
    const auto d = datos(&pendiente);
    const QString bocina = etiquetaDeBocina(modelo());
    // Pending is tested before missing data, because datos() may return nothing while the work
    // goes on; the other order would announce a missing take too soon.
    if (pendiente)
        pintarCalculando(p, r.center());
    else if (!d)
        TextoDeGrafica::dibujar(p, Idioma::formato(QStringLiteral("Sin toma de la bocina %@ en esta posición."), {bocina}),
                                r.center(), TextoDeGrafica::fuente(12), Fichas::texto3());
    // The zone covers 0 to 20 ms from −20 dB down to the plot's bottom. It is painted before the
    // data are examined, so it appears without a take as well.
    p.fillRect(QRectF(QPointF(e.x(0), e.y(-20)), QPointF(e.x(20), r.bottom())), conOpacidad(Fichas::verde(), 0.06));
    QPen borde(conOpacidad(Fichas::verde(), 0.7), 1);
    borde.setDashPattern({3, 3});
    p.setPen(borde);
    p.setBrush(Qt::NoBrush);
    // Just the top and right edges are outlined; the other two coincide with the plot's own sides.
    p.drawPolyline(QPolygonF{{e.x(0), e.y(-20)}, {e.x(20), e.y(-20)}, {e.x(20), r.bottom()}});
    // A short plot labels fewer levels rather than piling them on each other.
    const double paso = r.height() >= 4 * 12 ? 10 : r.height() >= 2 * 12 ? 20 : 40;
    // The steps of 10, 20 and 40 dB give five, three and two levels, and the height limits of 48
    // and 24 px leave at least 12 px between neighbours for the first two.
    std::vector<double> niveles;
    for (double v = -40; v <= 0; v += paso)
        niveles.push_back(v);
    e.rejillaY(p, niveles, [](double v) { return QString::number(qint64(v)); });
    std::vector<double> xs;
    // Both spans end up with nine marks: 0 to 40 by fives, 0 to 200 by twenty-fives.
    for (double t = 0; t <= T; t += T > 40 ? 25 : 5)
        xs.push_back(t);
    e.rejillaX(p, xs, [](double v) { return QString::number(qint64(v)); });
    e.unidades(p, QStringLiteral("después del directo · ms"), QStringLiteral("dB"));
    // Drawn over the curve: on a plate of the surface where the curve leaves no free place.
    const auto ponerBusca = [&](const QString& clave, const std::vector<double>& etc) {
        const LugarDeBusca& busca = lugarDeBusca(clave, etc, r);
        if (busca.tapa)
            p.fillRect(busca.caja.adjusted(-3, 0, 3, 0), Fichas::lienzo().actual());
        TextoDeGrafica::dibujar(p, textoDeBusca(), busca.caja.center(), letraDeBusca(),
                                TextoDeGrafica::legible(Fichas::menta()));
    };
    // Everything below dereferences the data. The target label is still drawn, with no curve to
    // avoid.
    if (!d) {
        ponerBusca(QString(), {});
        return;
    }
    const auto texto = [&](const QString& t, QRectF caja) {
        p.setFont(TextoDeGrafica::fuente(11.5));
        p.setPen(Fichas::texto2().actual());
        p.drawText(caja, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, t);
    };
    // Identifies the curve by content and span; the cached layer and the label's memo both use it.
    const QString clave = QStringLiteral("%1:%2").arg(qHashRange(d->etc.begin(), d->etc.end())).arg(T);
    if (!d->etc.empty()) {
        // The data are a local copy, so there is no lasting object to pass as identity; the key
        // alone tells whether the curve changed.
        curvas_.pintar(p, tamano, nullptr, clave, [&](QPainter& q) {
            const QPainterPath curva = curvaMedida(d->etc, e, r, T, fs);
            QPen pluma(conOpacidad(Fichas::texto3(), 0.55), 0.8);
            pluma.setJoinStyle(Qt::RoundJoin);
            // A hairline: the cosmetic stroker draws a dense curve far faster and looks the same.
            pluma.setCosmetic(true);
            q.setPen(pluma);
            q.drawPath(curva);
        });
    } else if (!pendiente) {
        // Reached once the work is done: pending data also have an empty curve, but that says
        // nothing about the take.
        texto(Idioma::formato(QStringLiteral("Sin toma de la bocina %@ en esta posición: los números son solo el cálculo "
                                             "desde el plano."),
                              {bocina}),
              QRectF(r.center().x() - 180, r.top() + 6, 360, 40));
    }
    // While pending the list is empty as well, so the advice waits for the final answer.
    if (d->calculadas.empty() && !pendiente)
        texto(Idioma::formato(QStringLiteral("Sin la bocina %@ en el plano no se sabe qué superficie es cada rebote. Ponla "
                                             "con la herramienta Bocina en Recinto."),
                              {bocina}),
              QRectF(r.center().x() - 170, r.top() + 6, 340, 40));
    // Comes after the curve so that the plate, when one is needed, hides the stretch under the
    // text.
    ponerBusca(clave, d->etc);
    p.setPen(QPen(colorDeAcento(), 2));
    p.drawLine(QPointF(e.x(0), r.top()), QPointF(e.x(0), r.bottom()));
    // Qualified because the local variable hides the method. Width and span are those used for the
    // stems, so the levels fit the distances on screen.
    const auto pisos = GraficaReflexiones::pisos(d->calculadas, r.width(), T);
    // A stack of badges taller than the room above the plot goes on along the top row,
    // each badge right of the one before, rather than piling on the top one.
    const double techo = std::max(r.top() - 34, 8.0);
    // Far to the left, so the first badge in the top row keeps its own position.
    double ultimoEnTecho = -1e9;
    for (size_t k = 0; k < d->calculadas.size(); ++k) {
        const auto& c = d->calculadas[k];
        // Skipped reflections still use up their number, so a surface keeps the same one in both
        // ranges and in the pointer reading.
        if (c.retrasoMS > T)
            continue;
        const QColor color = prontoYFuerte(c) ? Fichas::ambar().actual() : Fichas::texto3().actual();
        const double x = r.left() + c.retrasoMS / T * r.width();
        // A level of −10 dB reaches 30 / 40 of the height. Weaker than −40 dB is held at the
        // bottom edge, where the dot remains visible.
        const double y = r.bottom() - (std::max(c.nivelDB, -40.0) + 40) / 40 * r.height();
        p.setPen(QPen(color, 1.6));
        p.drawLine(QPointF(x, y), QPointF(x, r.bottom()));
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(QPointF(x, y), 2.5, 2.5);
        // The badge's centre is 14 px above the stem's tip, and each level adds 17: the 14 px of
        // the circle plus a gap of 3.
        double yb = y - 14 - 17 * pisos[k], xb = x;
        // The extra 17 px catch badges that would partly overlap the top row. With that row at 8,
        // a tip at y 50 and level 2 give 50 − 14 − 34 = 2, so the badge goes to 8; if the previous
        // one there is at x 110 and this stem at 120, it moves to 126.
        if (yb < techo + 17) {
            yb = techo;
            xb = std::max(x, ultimoEnTecho + 16);
            ultimoEnTecho = xb;
        }
        p.setPen(QPen(color, 1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(xb, yb), 7, 7);
        TextoDeGrafica::dibujar(p, QString::number(k + 1), {xb, yb}, TextoDeGrafica::fuente(9, QFont::DemiBold), color);
    }
}

std::optional<LecturaDeGrafica> GraficaReflexiones::leer(QPointF punto, QSizeF tamano) const
{
    const QRectF r = plotDe(tamano);
    const auto d = datos();
    // Both coordinates must lie in the plot. While the work is pending the data may be empty, and
    // then the reading gives just time and distance.
    if (!r.contains(punto) || !d)
        return std::nullopt;
    const double T = this->T();
    const double t = T * (punto.x() - r.left()) / r.width();
    // Sound covers about 0.343 m per millisecond, so 10 ms read as 3.4 m of extra path.
    QString texto = traducidoCon("**%.1f ms** después del directo · ", t) + Formato::m(t * 0.343, 1)
                    + Idioma::traducir(QStringLiteral(" más de camino"));
    const long long i = valorEn(t, fs);
    // The curve can be empty or end before the visible span does; the sign is checked first
    // because the cast would turn a negative index into a huge one.
    if (i >= 0 && size_t(i) < d->etc.size())
        texto += QLatin1Char('\n') + traducidoCon("medido %.1f dB", d->etc[size_t(i)]);
    if (!d->calculadas.empty()) {
        const auto cerca = std::min_element(d->calculadas.begin(), d->calculadas.end(), [&](const auto& a, const auto& b) {
            return std::abs(a.retrasoMS - t) < std::abs(b.retrasoMS - t);
        });
        // One fortieth of the span is the same distance on screen in both ranges: 1 ms of 40, 5 ms
        // of 200. The number shown is the index plus one, as on the badge.
        if (std::abs(cerca->retrasoMS - t) < T / 40) {
            texto += QLatin1Char('\n')
                     + Idioma::imprimir(QStringLiteral("rebote %d · %@ · %.1f dB (calculado)"),
                                        int(cerca - d->calculadas.begin()) + 1, cerca->nombre, cerca->nivelDB);
        }
    }
    return LecturaDeGrafica{punto.x(), texto};
}
