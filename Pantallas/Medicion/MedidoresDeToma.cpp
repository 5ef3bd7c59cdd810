/*
 * Turns levels and per-band margins into the read-outs, notes and drawings the take screens show.
 * Notes pass through a rich-text document, built afresh by the free functions and kept between
 * paints by the caching class. The meter receives levels from the study model's input, or from its
 * owner when it has no model, gives them to its bar and repaints its read-out only where text or
 * colour changed. Measuring and painting must use the same widths, letter sizes and offsets, since
 * the height is worked out separately from the drawing. The margin chart holds no drawing state
 * and derives its counts, note and colours from its bands at every call.
 */
#include "Pantallas/Medicion/MedidoresDeToma.h"

#include "Dominio/Comun/Bandas.h"
#include "Dominio/Comun/Imprimir.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Negocio/Medicion/CifraDeMargen.h"
#include "Nucleo/Audio/Tomador.h"
#include "Pantallas/Graficas/Ejes.h"
#include "SistemaDeDiseno/Componentes/Accesible.h"
#include "SistemaDeDiseno/Componentes/Medidores.h"
#include "SistemaDeDiseno/Componentes/TextoConMarcas.h"
#include "SistemaDeDiseno/Componentes/Componente.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextDocument>

#include <cmath>

namespace LecturaDeNivel {

QString texto(double nivel, bool microfono)
{
    // Rounding comes after the comparison, so −88.6 reads "-89 dB" while exactly −89 gets the
    // words. The −90 that the labelled meter rests at falls under the threshold too, so an idle
    // meter shows no number.
    if (nivel > -89)
        return Idioma::traducir(QString::asprintf("%.0f dB", nivel));
    return Idioma::traducir(microfono ? QStringLiteral("escuchando…") : QStringLiteral("—"));
}

bool enFranja(double nivel, std::pair<double, double> franja)
{
    // A pair given the wrong way round holds no level at all, and neither does NaN pass.
    return franja.first <= nivel && nivel <= franja.second;
}

} // namespace LecturaDeNivel

namespace {

// Fills `d` with a note ready to measure or draw. The style sheet has to be set before the HTML,
// because a QTextDocument applies its default sheet to content set afterwards, not to what it
// already holds.
void documento(QTextDocument& d, const QString& traducida, double ancho, double puntos, const QColor& color)
{
    d.setDocumentMargin(0);
    d.setDefaultFont(Dibujo::fuente(puntos));
    // The colour is written into the sheet here, so this layout serves one colour;
    // NotaCompuesta::componer leaves it out in order to reuse its layout.
    d.setDefaultStyleSheet(QStringLiteral("body { color: %1; line-height: 120%; }").arg(color.name()));
    d.setHtml(QStringLiteral("<body>") + TextoConMarcas::leer(traducida).html() + QStringLiteral("</body>"));
    d.setTextWidth(ancho);
}

// A laid-out note from its top left corner, its text in `color` where it names none.
void dibujar(QPainter& p, QTextDocument& d, QPointF en, const QColor& color)
{
    // The layout draws from its own origin, so the painter is moved to the note's corner, and the
    // save and restore keep that shift from reaching the caller's later drawing.
    p.save();
    p.translate(en);
    QAbstractTextDocumentLayout::PaintContext contexto;
    // Text without a colour of its own takes the palette's Text role, which lets one kept layout
    // be painted in a new theme colour without being composed again.
    contexto.palette.setColor(QPalette::Text, color);
    d.documentLayout()->draw(&p, contexto);
    p.restore();
}

} // namespace

// Lays the note out in a throwaway document. Black is a filler, as colour has no bearing on the
// height, and the result is rounded up so that a fraction of a line is not lost.
double altoDeNota(const QString& traducida, double ancho, double puntos)
{
    if (traducida.isEmpty())
        return 0;
    QTextDocument d;
    documento(d, traducida, ancho, puntos, Qt::black);
    return std::ceil(d.size().height());
}

// Reads the width and top left corner of `marco` and ignores its height: a long note runs on below
// the rectangle rather than being cut.
void pintarNota(QPainter& p, const QString& traducida, const QRectF& marco, double puntos, const QColor& color)
{
    if (traducida.isEmpty())
        return;
    QTextDocument d;
    documento(d, traducida, marco.width(), puntos, color);
    dibujar(p, d, marco.topLeft(), color);
}

NotaCompuesta::NotaCompuesta() = default;
NotaCompuesta::~NotaCompuesta() = default;

// Returns the kept document, composing it again when text, width or letter size differ from the
// last call. The reference shows the latest note asked for, so a caller must finish with it before
// asking for another.
QTextDocument& NotaCompuesta::componer(const QString& traducida, double ancho, double puntos)
{
    // The widths are compared exactly. Measuring at 300 and painting at 300 share one layout, but
    // alternating between 300 and 301 composes the note at each call.
    if (!documento_ || traducida != texto_ || ancho != ancho_ || puntos != puntos_) {
        if (!documento_)
            documento_ = std::make_unique<QTextDocument>();
        QTextDocument& d = *documento_;
        d.setDocumentMargin(0);
        d.setDefaultFont(Dibujo::fuente(puntos));
        // No colour goes in this sheet; pintar supplies it through the palette, and it is
        // therefore no part of the key.
        d.setDefaultStyleSheet(QStringLiteral("body { line-height: 120%; }"));
        d.setHtml(QStringLiteral("<body>") + TextoConMarcas::leer(traducida).html() + QStringLiteral("</body>"));
        d.setTextWidth(ancho);
        texto_ = traducida;
        ancho_ = ancho;
        puntos_ = puntos;
        ++composiciones_;
    }
    return *documento_;
}

double NotaCompuesta::alto(const QString& traducida, double ancho, double puntos)
{
    if (traducida.isEmpty())
        return 0;
    // Leaves the layout ready for a pintar with the same text, width and size, so measuring and
    // then painting composes once.
    return std::ceil(componer(traducida, ancho, puntos).size().height());
}

void NotaCompuesta::pintar(QPainter& p, const QString& traducida, const QRectF& marco, double puntos, const QColor& color)
{
    if (traducida.isEmpty())
        return;
    dibujar(p, componer(traducida, marco.width(), puntos), marco.topLeft(), color);
}

// ---- Labelled level meter ----

MedidorConRotulo::MedidorConRotulo(QString rotulo, std::pair<double, double> franja, QString nota, EstudioFacade* modelo,
                                   QWidget* padre)
    : SuperficieOscura(padre), rotulo_(std::move(rotulo)), textoDeNota_(std::move(nota)), franja_(franja), modelo_(modelo),
      barra_(new MedidorDeNivel(this))
{
    pintarOscuro(barra_);
    barra_->setFondo(&Fichas::lcd());
    barra_->setSegmentos(48);
    barra_->setAlto(12);
    barra_->setConEscala(true);
    barra_->setFranja(franja.first, franja.second);
    // Without a model nothing is connected: the levels change only through ponerNiveles, and
    // apagado() stays false.
    if (modelo_) {
        Tomador& t = modelo_->tomador();
        connect(&t, &Tomador::nivelCambio, this, [this] { ponerNiveles(modelo_->tomador().nivel(), modelo_->tomador().pico()); });
        // The stored levels are sent again because ponerNiveles asks apagado() anew, which drops
        // the bar to −90 or brings it back. It sees the same read-out before and after, so the
        // change between figure and link needs the full repaint asked for here.
        connect(&t, &Tomador::escuchandoCambio, this, [this] {
            ponerNiveles(nivel_, pico_);
            update();
        });
        // The failure text takes room in alto(), so its arrival or departure changes the height
        // and the layout has to be told as well as the painting.
        connect(modelo_, &EstudioFacade::falloDelMicrofonoCambio, this, [this] {
            leer();
            updateGeometry();
            update();
        });
        nivel_ = t.nivel();
        pico_ = t.pico();
    }
    setAccessibleName(Idioma::traducir(rotulo_));
    ponerNiveles(nivel_, pico_);
    // Called by hand because the ponerNiveles above was given the levels already stored, finds no
    // change in the read-out and so skips its own call.
    leer();
}

void MedidorConRotulo::leer()
{
    // A screen reader finds what it paints: the level as read, and its note.
    QStringList textos{lectura()};
    // The failure is read out only while the input is off, as in pintar. The bold marks are
    // removed because they would otherwise be heard as asterisks.
    if (apagado() && modelo_->falloDelMicrofono())
        textos << Idioma::traducir(*modelo_->falloDelMicrofono()).remove(QStringLiteral("**"));
    if (!textoDeNota_.isEmpty())
        textos << Idioma::traducir(textoDeNota_).remove(QStringLiteral("**"));
    Accesible::leerComo(this, QAccessible::Grouping, textos);
}

void MedidorConRotulo::ponerNiveles(double nivel, double pico)
{
    // Text and colour are taken before the levels change, to be compared afterwards. Both matter:
    // in a band that starts at −20, the levels −20.2 and −19.9 both read "-20 dB", yet only the
    // second is green.
    const QString antes = lectura();
    const bool verdeAntes = lecturaVerde();
    nivel_ = nivel;
    pico_ = pico;
    // The bar repaints itself; of the rest only the read-out follows the level, beside a
    // label that stays.
    barra_->setNivel(apagado() ? -90 : nivel);
    barra_->setPico(apagado() ? -90 : pico);
    const QString ahora = lectura();
    // Repaints from the label's right end to the edge, and down to the top of the bar. Before the
    // first paint the label's width is 0, so the whole row is covered.
    if (ahora != antes || lecturaVerde() != verdeAntes)
        update(anchoDelRotulo_, 0, width() - anchoDelRotulo_, barra_->y());
    if (ahora != antes)
        leer();
}

void MedidorConRotulo::ponerNota(QString nota)
{
    // The text is part of the kept layout's key, so the new note is composed at the next measure
    // or paint without being announced here.
    textoDeNota_ = std::move(nota);
    leer();
    update();
}

bool MedidorConRotulo::apagado() const
{
    // A meter with no model is never off, which also means that code reached after this returns
    // true may use modelo_ without checking it.
    return modelo_ && !modelo_->tomador().escuchando();
}

QString MedidorConRotulo::lectura() const
{
    // While off, this text doubles as the link: enlace() measures it to find where a click counts.
    if (apagado())
        return Idioma::traducir(modelo_->falloDelMicrofono() ? QStringLiteral("no abrió · Reintentar")
                                                             : QStringLiteral("sin escuchar · Escuchar"));
    return LecturaDeNivel::texto(nivel_, modelo_ != nullptr);
}

bool MedidorConRotulo::lecturaVerde() const
{
    return !apagado() && LecturaDeNivel::enFranja(nivel_, franja_);
}

QRectF MedidorConRotulo::enlace() const
{
    if (!apagado())
        return {};
    // The font must be the one pintar gives the link, or the clickable area drifts from the words.
    // In a meter 300 wide, a label 100 wide answers from x 200 to 300, over the 18-high top row.
    const double ancho = QFontMetricsF(Dibujo::fuente(11.5, QFont::Medium)).horizontalAdvance(lectura());
    return {width() - ancho, 0, ancho, 18};
}

int MedidorConRotulo::alto(int ancho) const
{
    // The read-out row of 18, a gap of 6, the bar and another gap of 6: the same sum pintar starts
    // its notes from. A change to one has to be made in the other.
    double h = 18 + 6 + barra_->height() + 6;
    // The failure counts with its own gap of 6 below it. Both layouts are mutable, so this const
    // method can compose them and leave them for pintar.
    if (apagado() && modelo_->falloDelMicrofono())
        h += fallo_.alto(Idioma::traducir(*modelo_->falloDelMicrofono()), ancho, 10.5) + 6;
    return int(std::ceil(h + nota_.alto(Idioma::traducir(textoDeNota_), ancho, 10.5)));
}

void MedidorConRotulo::resizeEvent(QResizeEvent*)
{
    // The 24 is the read-out row plus its gap. The bar's y() is then the lower limit of what a
    // level change repaints.
    barra_->setGeometry(0, 24, width(), barra_->height());
}

void MedidorConRotulo::pintar(QPainter& p)
{
    // The bar paints itself: a paint of its strip alone (the level moved) draws no text here.
    if (porPintar(QRect(0, 0, width(), barra_->y()))) {
        // The width is at least 1 so that the rectangle asked about is not empty before the first
        // paint, when the label has not been measured. The drawn width is kept as the starting
        // point of later partial repaints.
        if (porPintar(QRect(0, 0, std::max(anchoDelRotulo_, 1), barra_->y())))
            anchoDelRotulo_ = int(std::ceil(TextoDeGrafica::dibujar(p, Idioma::traducir(rotulo_), {0, 9}, Dibujo::fuente(11),
                                                                    Fichas::texto2(), TextoDeGrafica::Ancla::inicio)));
        if (apagado()) {
            const QColor color = modelo_->falloDelMicrofono() ? Fichas::rojo().actual() : Fichas::acentoTexto().actual();
            TextoDeGrafica::dibujar(p, lectura(), {double(width()), 9}, Dibujo::fuente(11.5, QFont::Medium), color,
                                    TextoDeGrafica::Ancla::fin);
        } else {
            TextoDeGrafica::dibujar(p, lectura(), {double(width()), 9}, Dibujo::fuente(13, QFont::Medium),
                                    lecturaVerde() ? Fichas::verde().actual() : Fichas::texto2().actual(),
                                    TextoDeGrafica::Ancla::fin);
        }
    }
    double y = 24 + barra_->height() + 6;
    // A paint that stops above the notes ends here, so a moving read-out does not even look at
    // their layouts.
    if (!porPintar(QRect(0, int(y), width(), height())))
        return;
    if (apagado() && modelo_->falloDelMicrofono()) {
        const QString fallo = Idioma::traducir(*modelo_->falloDelMicrofono());
        fallo_.pintar(p, fallo, QRectF(0, y, width(), 200), 10.5, Fichas::rojo());
        // Asks with the text, width and size just painted, so the height comes from the kept
        // layout and pushes the note below the failure.
        y += fallo_.alto(fallo, width(), 10.5) + 6;
    }
    nota_.pintar(p, Idioma::traducir(textoDeNota_), QRectF(0, y, width(), 200), 10.5, Fichas::texto3());
}

void MedidorConRotulo::mousePressEvent(QMouseEvent* e)
{
    // Outside the off state enlace() is an empty rectangle, which contains no point, so clicks on
    // a listening meter do nothing.
    if (modelo_ && enlace().contains(e->position()))
        modelo_->asegurarEscucha();
}

// ---- Microphone drawing ----

void pintarMicrofono(QPainter& p, QSizeF tamano)
{
    // Only the width is read, to centre the figure; the vertical positions are fixed, down to 170
    // at the feet. In a box 60 wide cx is 30 and the feet stand at 12 and 48.
    const double cx = tamano.width() / 2;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const auto redondo = [&](QRectF r, double radio, const QBrush& relleno) {
        QPainterPath forma;
        forma.addRoundedRect(r, radio, radio);
        p.fillPath(forma, relleno);
    };
    QLinearGradient cuerpo(cx - 8, 0, cx + 8, 0);
    cuerpo.setColorAt(0, QColor(0x3A, 0x3F, 0x48));
    cuerpo.setColorAt(1, QColor(0x1E, 0x21, 0x27));
    // The order makes the overlaps: the body from 8 to 144 goes first, the head covers its top as
    // far as 38, and the ring painted later hides the joint.
    redondo({cx - 8, 8, 16, 136}, 7, cuerpo);
    redondo({cx - 9, 0, 18, 38}, 8, QColor(0x2B, 0x30, 0x38));
    p.setBrush(QColor(0x55, 0x5C, 0x68));
    // Eleven rows, from 5 to 35 by threes, of five dots each make the grille over the head.
    for (double y = 5; y <= 35; y += 3)
        for (double o : {-6.0, -3.0, 0.0, 3.0, 6.0})
            p.drawEllipse(QRectF(cx + o - 0.7, y, 1.4, 1.4));
    redondo({cx - 11, 38, 22, 5}, 1.5, QColor(0x4A, 0x50, 0x5A));
    p.setBrush(colorDeAcento());
    p.drawEllipse(QRectF(cx - 2.5, 48, 5, 5));
    TextoDeGrafica::dibujar(p, QStringLiteral("UMIK"), {cx, 108}, Dibujo::fuente(6.5, QFont::DemiBold), Fichas::texto3());
    p.setPen(QPen(QColor(0x3A, 0x3F, 0x48), 2));
    p.drawLine(QPointF(cx, 144), QPointF(cx, 162));
    p.drawLine(QPointF(cx, 158), QPointF(cx - 18, 170));
    p.drawLine(QPointF(cx, 158), QPointF(cx + 18, 170));
    p.restore();
}

// ---- Margins of the previous take ----

std::vector<int> MargenPorBanda::cortas() const
{
    // Indices come out in ascending order, and a margin equal to `pide` is not short: with 35
    // required, 35.0 passes and 34.9 is listed.
    std::vector<int> c;
    for (size_t i = 0; i < bandas.size(); ++i)
        if (bandas[i].margen < pide)
            c.push_back(int(i));
    return c;
}

QString MargenPorBanda::lectura(size_t banda) const
{
    // The figure the take's own result shows; the bar stops at the top, the number does not.
    return Medicion::cifraDeMargen(bandas[banda].margen);
}

QString MargenPorBanda::nota() const
{
    // Missing margin takes precedence: the reasons for rejection are composed only when no band
    // falls short of `pide`.
    const auto c = cortas();
    if (!c.empty()) {
        double falta = 0;
        // The worst shortfall is the one told. With 35 required and margins of 30 and 22, the gaps
        // are 5 and 13 and the note says 13 dB.
        for (int i : c)
            falta = std::max(falta, pide - bandas[size_t(i)].margen);
        // The labels carry their own unit: "8 kHz", never "8k Hz".
        return Idioma::imprimir(QStringLiteral("Les falta margen a **%@**, hasta %.0f dB. Sube el nivel del barrido o "
                                               "baja el ruido del cuarto."),
                                listaDeBandas(c), falta);
    }
    // Every rejected band is named, grouped by its reason as the take's result groups them;
    // a reason that only one band gives is said whole.
    QStringList partes;
    for (const GrupoDeRechazo& g : gruposDeRechazo(bandas, pide)) {
        // A group of one prefers the band's own reason and falls back on the group's when it has
        // none. With no groups the joined text is empty, which the callers take as no note.
        const QString motivo = g.bandas.size() == 1 ? bandas[size_t(g.bandas.front())].motivo.value_or(g.motivo) : g.motivo;
        partes << Idioma::formato(QStringLiteral("%@: %@"), {listaDeBandas(g.bandas), motivo});
    }
    return partes.join(QStringLiteral("; "));
}

QString MargenPorBanda::cuenta() const
{
    const auto n = qint64(bandas.size());
    QString texto = Idioma::formato(QStringLiteral("%lld de %lld bandas con margen"), {qint64(pasan()), n});
    // Validity is counted apart from the margin. Eight bands with seven clear and three valid read
    // "7 de 8 bandas con margen · 3 válidas"; one valid band has its own singular text, and none
    // uses the plural.
    const auto validas = qint64(std::count_if(bandas.begin(), bandas.end(), [](const auto& b) { return b.valida; }));
    if (validas < n)
        texto += validas == 1 ? Idioma::traducir(QStringLiteral(" · 1 válida"))
                              : Idioma::formato(QStringLiteral(" · %lld válidas"), {validas});
    return texto;
}

bool MargenPorBanda::notaEnAmbar() const
{
    // True for the note about rejected bands alone. The note about missing margin stays in the
    // ordinary text colour, as the short bands already show in amber.
    return cortas().empty() && !nota().isEmpty();
}

double MargenPorBanda::altoTotal(double ancho) const
{
    const QString n = nota();
    // With the default `alto` of 48 this is 102, plus 8 and the note's height when there is one.
    // The note must be measured at the 11.5 letter that pintar uses.
    return 16 + 8 + alto + 16 + 14 + (n.isEmpty() ? 0 : 8 + altoDeNota(n, ancho, 11.5));
}

void MargenPorBanda::pintar(QPainter& p, const QRectF& marco) const
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double n = double(bandas.size());
    TextoDeGrafica::dibujar(p, Idioma::traducir(QStringLiteral("Margen sobre el ruido · toma anterior")),
                            {marco.left(), marco.top() + 8}, Dibujo::fuente(11), Fichas::texto3(), TextoDeGrafica::Ancla::inicio);
    const bool todasValidas = std::all_of(bandas.begin(), bandas.end(), [](const auto& b) { return b.valida; });
    // Green needs both conditions, every margin reached and every band valid; either one failing
    // turns the count amber.
    TextoDeGrafica::dibujar(p, cuenta(), {marco.right(), marco.top() + 8}, Dibujo::fuente(11, QFont::Medium),
                            cortas().empty() && todasValidas ? Fichas::verde().actual() : Fichas::ambar().actual(),
                            TextoDeGrafica::Ancla::fin);
    const double arriba = marco.top() + 24;  // top of the bars row
    TextoDeGrafica::dibujar(p, QString::asprintf("%lld dB", qint64(pide)), {marco.left() + 40, arriba + y0() + 10},
                            Dibujo::fuente(9), Fichas::texto3(), TextoDeGrafica::Ancla::fin);
    const double x0 = marco.left() + 48, ancho = marco.right() - x0;
    // Guards the division when there are no bands. With 400 of width and eight bands a column
    // takes 50, and the first centre lies 25 past x0.
    const double columna = n > 0 ? ancho / n : ancho;
    for (size_t i = 0; i < bandas.size(); ++i) {
        const bool pasa = bandas[i].margen >= pide;
        const QColor texto = pasa ? Fichas::texto3().actual() : Fichas::ambar().actual();
        const double cx = x0 + columna * (double(i) + 0.5);
        TextoDeGrafica::dibujar(p, lectura(i), {cx, arriba + 6}, Dibujo::fuente(10, QFont::Medium), texto);
        const QRectF pista(cx - 3, arriba + 16, 6, alto);
        QPainterPath forma;
        forma.addRoundedRect(pista, 3, 3);
        p.fillPath(forma, Fichas::tinta(0.05).actual());
        // The margin is held between 0 and `tope` before scaling, with a stub of 3 so that a zero
        // or negative one still shows. At the defaults 35 gives 28 of 48, which ends exactly at
        // the dashed line, and 90 fills the track.
        const double h = std::max(alto * std::min(std::max(bandas[i].margen, 0.0), tope) / tope, 3.0);
        QPainterPath barra;
        barra.addRoundedRect(QRectF(cx - 3, pista.bottom() - h, 6, h), 3, 3);
        p.fillPath(barra, pasa ? conOpacidad(Fichas::verde(), 0.7) : Fichas::ambar().actual());
        TextoDeGrafica::dibujar(p, Idioma::traducir(Bandas::rotulo(int(i))), {cx, pista.bottom() + 4 + 7},
                                Dibujo::fuente(9.5), texto);
    }
    QPen raya(conOpacidad(Fichas::texto3(), 0.8), 1);
    raya.setDashPattern({3, 3});
    p.setPen(raya);
    // Drawn after the bars so that it crosses over them. With the defaults y0() is 20 below the
    // top of the tracks.
    p.drawLine(QPointF(marco.left(), arriba + 16 + y0()), QPointF(marco.right(), arriba + 16 + y0()));
    const QString n2 = nota();
    if (!n2.isEmpty())
        pintarNota(p, n2, QRectF(marco.left(), arriba + 16 + alto + 16 + 8, marco.width(), 200), 11.5,
                   notaEnAmbar() ? Fichas::ambar().actual() : Fichas::texto2().actual());
    p.restore();
}
