/*
 * Shows the interface's short texts: labels, small capitals, badges, key caps, number boxes, label
 * and value rows, titled sections and notes. Labels built on Texto keep their source string and
 * rebuild the shown text and colour in refrescar, which the signals of Apariencia also trigger.
 * The painted pieces translate when measured and drawn, and publish what they show as their
 * accessible name. Measuring wrapped labels and arranging rows is repeated often during layout, so
 * both keep a small cache that compares its inputs before reusing a result.
 */
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "SistemaDeDiseno/Elision.h"

#include "SistemaDeDiseno/Apariencia.h"
#include "SistemaDeDiseno/Contraste.h"
#include "SistemaDeDiseno/Componentes/TextoConMarcas.h"

#include "SistemaDeDiseno/TextosCompuestos.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QPainter>
#include <QResizeEvent>

// Works one character at a time. The listed Greek letters pass through unchanged, so "λ max" gives
// "λ MAX".
QString versalitas(const QString& texto)
{
    static const QString griegas = QStringLiteral("αβγδεΔωλμρστ");
    QString salida;
    salida.reserve(texto.size());
    for (const QChar c : texto) {
        // "Maße" in capitals is "MAẞE": "MASSE" would read as another word ("Masse", mass).
        if (c == QChar(0x00DF))
            salida += QChar(0x1E9E);
        else
            salida += griegas.contains(c) ? QString(c) : QString(c).toUpper();
    }
    return salida;
}

Texto::Texto(const QString& fuente, double puntos, QFont::Weight peso, QWidget* padre)
    : QLabel(padre), fuente_(fuente), color_(Fichas::texto())
{
    setFont(Dibujo::fuente(puntos, peso));
    // Texts come from projects, settings and files: never guessed to be markup. A label
    // that shows rich text of its own asks for it.
    setTextFormat(Qt::PlainText);
    connect(&Apariencia::compartida(), &Apariencia::aspectoCambiado, this, &Texto::refrescar);
    connect(&Apariencia::compartida(), &Apariencia::versionCambiada, this, &Texto::refrescar);
    refrescar();
}

// Built empty first, so the literal text never goes through translation, not even in the refresh
// the delegated constructor makes.
Texto::Texto(const TalCual& texto, double puntos, QFont::Weight peso, QWidget* padre) : Texto(QString(), puntos, peso, padre)
{
    setTexto(texto);
}

void Texto::setTexto(const QString& fuente)
{
    // The same string is still applied when the stored one was literal, since it may now translate
    // to something else, and when the label shows nothing, as after being cleared through QLabel.
    if (fuente == fuente_ && !talCual_ && !text().isEmpty())
        return;
    fuente_ = fuente;
    talCual_ = false;
    refrescar();
}

void Texto::setTexto(const TalCual& texto)
{
    if (texto.texto == fuente_ && talCual_ && !text().isEmpty())
        return;
    fuente_ = texto.texto;
    talCual_ = true;
    refrescar();
}

void Texto::setColor(const ColorDinamico& color)
{
    color_ = color;
    refrescar();
}

void Texto::setEstilo(double puntos, QFont::Weight peso, double espaciado)
{
    setFont(Dibujo::fuente(puntos, peso, espaciado));
}

void Texto::refrescar()
{
    QPalette paleta = palette();
    paleta.setColor(QPalette::WindowText, color_.actual());
    paleta.setColor(QPalette::Text, color_.actual());
    // Setting the palette raises PaletteChange, and changeEvent calls back here only if the colour
    // differs from the token's. By then it matches, so the two do not loop.
    setPalette(paleta);
    setText(mostrado(talCual_ ? fuente_ : Dibujo::t(fuente_)));
}

// Layouts ask for the same few widths again and again, so heights are kept together with the text,
// font and settings they were measured under. When mismoTexto finds a difference, a new Medida
// starts with no heights. Four widths are kept and the oldest entry goes first: after 200, 210,
// 220 and 230, asking for 240 drops 200.
int Texto::heightForWidth(int ancho) const
{
    Medida ahora{text(), font(), contentsMargins(), wordWrap(), indent(), margin(), minimumWidth(), alignment(), textFormat(), {}};
    if (!medida_ || !medida_->mismoTexto(ahora))
        medida_ = std::move(ahora);
    auto& altos = medida_->altos;
    for (const auto& [medido, alto] : altos)
        if (medido == ancho)
            return alto;
    if (altos.size() >= 4)
        altos.erase(altos.begin());
    ++mediciones_;
    altos.emplace_back(ancho, medirAlto(ancho));
    return altos.back().second;
}

namespace {

// `cuenta` added up over the widgets of class `W` inside `raiz`.
template <class W, class F>
int sumaDentroDe(const QWidget* raiz, F cuenta)
{
    int n = 0;
    for (const W* w : raiz->findChildren<const W*>())
        n += cuenta(*w);
    return n;
}

} // namespace

// Counts real measurements, not answers taken from the cache. The search covers descendants, so
// `raiz` itself adds nothing.
int Texto::medicionesDentroDe(const QWidget* raiz)
{
    return sumaDentroDe<Texto>(raiz, [](const Texto& t) { return t.mediciones_; });
}

void Texto::changeEvent(QEvent* evento)
{
    QLabel::changeEvent(evento);
    // The application palette is replaced when the theme changes; keep the token colour.
    if (evento->type() == QEvent::PaletteChange && palette().color(QPalette::WindowText) != color_.actual())
        refrescar();
}

Versalitas::Versalitas(const QString& fuente, double tamano, QWidget* padre)
    : Versalitas(fuente, tamano, Fichas::texto3(), 0.07, padre)
{
}

Versalitas::Versalitas(const QString& fuente, double tamano, const ColorDinamico& color, double espacio,
                       QWidget* padre)
    : Texto(fuente, tamano, QFont::DemiBold, padre)
{
    // The spacing comes in as a fraction of the size: 10 at 0.07 asks for 0.7.
    setEstilo(tamano, QFont::DemiBold, tamano * espacio);
    setColor(color);
    setTextFormat(Qt::PlainText);
}

namespace {

// How far the accents of capitals reach above the font's ascent, in pixels.
double tintaSobreLaAltura(const QFont& letra)
{
    const QFontMetricsF m(letra);
    const QRectF tinta = m.tightBoundingRect(QStringLiteral("ÁÉÍÓÚÑÂÊ"));
    // Ink above the baseline has a negative top: a top of -12 with an ascent of 10 gives 2, and
    // ink that stays below the ascent gives 0.
    return std::max(0.0, -tinta.top() - m.ascent());
}

QSize conTintaArriba(QSize tamano, const QFont& letra)
{
    // The room is added twice because vertically centred text gets only half of any extra height
    // above it. An excess of 1.2 gives ceil(1.7) = 2, so the height grows by 4; with no excess it
    // still grows by 2. An invalid size is left as it is.
    if (tamano.isValid())
        tamano.rheight() += 2 * int(std::ceil(tintaSobreLaAltura(letra) + 0.5));
    return tamano;
}

} // namespace

QSize Versalitas::sizeHint() const
{
    return conTintaArriba(Texto::sizeHint(), font());
}

QSize Versalitas::minimumSizeHint() const
{
    return conTintaArriba(Texto::minimumSizeHint(), font());
}

int Versalitas::medirAlto(int ancho) const
{
    const int alto = Texto::medirAlto(ancho);
    // A negative height means that the label has no height for a width and must stay negative. Any
    // other gets the same extra room as the size hints, so wrapped and unwrapped titles agree.
    return alto < 0 ? alto : conTintaArriba(QSize(ancho, alto), font()).height();
}

namespace {

// Text in a rounded box with the given padding; used by the badge and the key cap.
QSize tamanoDeCajita(const QFont& letra, const QString& texto)
{
    const QFontMetricsF m(letra);
    // Leaves 5 at either side and 1 above and below, then rounds up so the text is not clipped:
    // 20.3 by 11.5 becomes 31 by 14.
    return {int(std::ceil(m.horizontalAdvance(texto) + 10)), int(std::ceil(m.height() + 2))};
}

} // namespace

namespace {

// A piece that only shows a text (a row, a badge, a key cap, a number box) is read as that
// text, kept as its accessible name by the piece itself.
class AccesoDeRotulo : public QAccessibleWidget {
public:
    explicit AccesoDeRotulo(QWidget* w) : QAccessibleWidget(w, QAccessible::StaticText) {}
};

// Answers for these four classes only; null leaves the object to the other factories and to Qt's
// own handling. A new painted piece that calls leidoComo has to be added here to be read as static
// text.
QAccessibleInterface* accesoDeRotulo(const QString&, QObject* objeto)
{
    if (qobject_cast<Estampa*>(objeto) || qobject_cast<Tecla*>(objeto) || qobject_cast<CajaNumero*>(objeto)
        || qobject_cast<Renglon*>(objeto))
        return new AccesoDeRotulo(static_cast<QWidget*>(objeto));
    return nullptr;
}

void leidoComo(QWidget* w, const QString& texto)
{
    // The initializer of a static runs once, so the factory is installed with the first piece that
    // publishes a name and not again.
    static const bool instalado = (QAccessible::installFactory(accesoDeRotulo), true);
    Q_UNUSED(instalado);
    if (w->accessibleName() != texto)
        w->setAccessibleName(texto);
}

// A row is read as its label and its value, whole.
// The label and the value as shown.
void leerRenglon(QWidget* renglon, const QString& etiqueta, const QString& valor)
{
    // An empty value also drops the separator, so the row is read as its label alone.
    leidoComo(renglon, valor.isEmpty() ? etiqueta : etiqueta + QStringLiteral(" · ") + valor);
}

} // namespace

Estampa::Estampa(const QString& texto, const ColorDinamico& tono, QWidget* padre)
    : Componente(padre), texto_(texto), tono_(tono)
{
    leidoComo(this, Dibujo::t(texto_));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void Estampa::setTexto(const QString& texto)
{
    texto_ = texto;
    leidoComo(this, Dibujo::t(texto_));
    // The size hint follows the text, so the layout must be told; update() alone would repaint the
    // new text in a box of the old size.
    updateGeometry();
    update();
}

void Estampa::setTono(const ColorDinamico& tono)
{
    tono_ = tono;
    update();
}

QColor Estampa::tinta(const QColor& tono)
{
    // The tint is laid over both the panel and the frame colour, and the ink is chosen against the
    // two results. The 0.13 must stay equal to the fill in paintEvent, or the contrast would be
    // worked out for a background that is not drawn.
    const QColor tinte = Dibujo::conOpacidad(tono, 0.13);
    return Contraste::legible(tono, {Contraste::sobre(tinte, Fichas::panel().actual()),
                                     Contraste::sobre(tinte, Fichas::marco().actual())});
}

QSize Estampa::sizeHint() const
{
    // The font has to be the one paintEvent sets, or the box would be measured for other letters.
    return tamanoDeCajita(Dibujo::fuente(9, QFont::DemiBold, 0.4), Dibujo::t(texto_));
}

void Estampa::paintEvent(QPaintEvent*)
{
    QPainter pintor(this);
    const QColor tono = tono_.actual();
    Dibujo::caja(pintor, QRectF(rect()), 4, Dibujo::conOpacidad(tono, 0.13));
    pintor.setFont(Dibujo::fuente(9, QFont::DemiBold, 0.4));
    pintor.setPen(tinta(tono));
    pintor.drawText(rect(), Qt::AlignCenter, Dibujo::t(texto_));
}

Tecla::Tecla(const QString& texto, bool activa, QWidget* padre) : Componente(padre), texto_(texto), activa_(activa)
{
    leidoComo(this, Dibujo::t(texto_));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void Tecla::setTexto(const QString& texto)
{
    texto_ = texto;
    leidoComo(this, Dibujo::t(texto_));
    updateGeometry();
    update();
}

void Tecla::setActiva(bool activa)
{
    activa_ = activa;
    update();
}

QSize Tecla::sizeHint() const
{
    return tamanoDeCajita(Dibujo::fuente(9.5, QFont::DemiBold), Dibujo::t(texto_));
}

void Tecla::paintEvent(QPaintEvent*)
{
    QPainter pintor(this);
    Dibujo::caja(pintor, QRectF(rect()), 4, Fichas::inset().actual(),
                 activa_ ? Dibujo::acento(0.38) : Fichas::filete().actual());
    pintor.setFont(Dibujo::fuente(9.5, QFont::DemiBold));
    pintor.setPen((activa_ ? Fichas::acentoTexto() : Fichas::texto3()).actual());
    pintor.drawText(rect(), Qt::AlignCenter, Dibujo::t(texto_));
}

CajaNumero::CajaNumero(const QString& texto, QWidget* padre) : Componente(padre), texto_(texto)
{
    leidoComo(this, Dibujo::t(texto_));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CajaNumero::setTexto(const QString& texto)
{
    texto_ = texto;
    leidoComo(this, Dibujo::t(texto_));
    updateGeometry();
    update();
}

QSize CajaNumero::sizeHint() const
{
    // The 16 is the inset of 8 that paintEvent leaves at either side. Short numbers share the
    // minimum width: a text 40 wide needs 56 and gets 62, while one 50.2 wide gets 67.
    const double ancho = QFontMetricsF(Dibujo::fuente(11.5, QFont::Medium)).horizontalAdvance(Dibujo::t(texto_)) + 16;
    return {int(std::ceil(std::max(62.0, ancho))), 24};
}

void CajaNumero::paintEvent(QPaintEvent*)
{
    QPainter pintor(this);
    Dibujo::caja(pintor, QRectF(rect()), 6, Fichas::inset().actual(), Fichas::filete().actual());
    pintor.setFont(Dibujo::fuente(11.5, QFont::Medium));
    pintor.setPen(Fichas::texto().actual());
    pintor.drawText(rect().adjusted(8, 0, -8, 0), Qt::AlignRight | Qt::AlignVCenter, Dibujo::t(texto_));
}

namespace {
// Measuring, cutting and painting a row take their fonts from these two functions, so a text is
// cut for the letters it is drawn with.
QFont letraDeEtiqueta() { return Dibujo::fuente(12); }
QFont letraDeValor() { return Dibujo::fuente(12, QFont::Medium, 0.24); }
constexpr int rellenoDeRenglon = 13;
} // namespace

Renglon::Renglon(const QString& etiqueta, const QString& valor, QWidget* padre)
    : Renglon(etiqueta, valor, Fichas::texto(), padre)
{
}

Renglon::Renglon(const QString& etiqueta, const QString& valor, const ColorDinamico& tono, QWidget* padre)
    : Componente(padre), etiqueta_(etiqueta), valor_(valor), tono_(tono)
{
    leerRenglon(this, etiquetaMostrada(), valorMostrado());
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

Renglon::Renglon(const QString& etiqueta, const TalCual& valor, QWidget* padre) : Renglon(etiqueta, QString(), padre)
{
    setValor(valor);
}

Renglon::Renglon(const TalCual& etiqueta, const QString& valor, QWidget* padre) : Renglon(etiqueta.texto, valor, padre)
{
    etiquetaTalCual_ = true;
    // The delegated constructor published the label while it still counted as translatable, so the
    // name is published again now that the flag is set.
    leerRenglon(this, etiquetaMostrada(), valorMostrado());
}

QString Renglon::etiquetaMostrada() const
{
    return etiquetaTalCual_ ? etiqueta_ : Dibujo::t(etiqueta_);
}

QString Renglon::valorMostrado() const
{
    return valorTalCual_ ? valor_ : Dibujo::t(valor_);
}

void Renglon::setEtiqueta(const QString& etiqueta)
{
    etiqueta_ = etiqueta;
    // The flag has to change before leerRenglon, which is given the text as shown; a plain string
    // goes back to being translated.
    etiquetaTalCual_ = false;
    leerRenglon(this, etiquetaMostrada(), valorMostrado());
    updateGeometry();
    update();
}

void Renglon::setValor(const QString& valor)
{
    valor_ = valor;
    valorTalCual_ = false;
    leerRenglon(this, etiquetaMostrada(), valorMostrado());
    updateGeometry();
    update();
}

void Renglon::setValor(const TalCual& valor)
{
    valor_ = valor.texto;
    valorTalCual_ = true;
    leerRenglon(this, etiquetaMostrada(), valorMostrado());
    updateGeometry();
    update();
}

void Renglon::setTono(const ColorDinamico& tono)
{
    tono_ = tono;
    update();
}

void Renglon::setDosLineas(bool si)
{
    if (si == dosLineas_)
        return;
    dosLineas_ = si;
    // A fixed height would cap the row at one line in a layout.
    QSizePolicy politica(QSizePolicy::Preferred, si ? QSizePolicy::Preferred : QSizePolicy::Fixed);
    // Layouts consult heightForWidth only when the policy says so; without this the row would keep
    // the one-line height of its size hint.
    politica.setHeightForWidth(si);
    setSizePolicy(politica);
    updateGeometry();
    update();
}

namespace {

constexpr int altoDeRenglon = 32;

// The width that label and value share once the margins and the fixed 18 are taken off: 300 leaves
// 256. Below 44 it stays at 0 instead of going negative.
double libreDeRenglon(double ancho)
{
    return std::max(0.0, ancho - 2 * rellenoDeRenglon - 10 - 8);
}

} // namespace

QSize Renglon::sizeHint() const
{
    // Adds back exactly what libreDeRenglon takes off, so a row at its preferred width shows both
    // texts uncut.
    const double ancho = QFontMetricsF(letraDeEtiqueta()).horizontalAdvance(etiquetaMostrada())
        + QFontMetricsF(letraDeValor()).horizontalAdvance(valorMostrado()) + 2 * rellenoDeRenglon + 10 + 8;
    return {int(std::ceil(ancho)), altoDeRenglon};
}

QSize Renglon::minimumSizeHint() const
{
    return {2 * rellenoDeRenglon + 18, altoDeRenglon};
}

int Renglon::heightForWidth(int ancho) const
{
    if (!dosLineas_)
        return Componente::heightForWidth(ancho);
    if (disposicion(ancho).lineas() < 2)
        return altoDeRenglon;
    // With a line spacing of 15.2, a row of two lines is 32 + 16 = 48 tall.
    return altoDeRenglon + int(std::ceil(QFontMetricsF(letraDeEtiqueta()).lineSpacing()));
}

// Keeps the last four arrangements, so heightForWidth and paintEvent at the same width share one.
// The key holds the texts as shown, which catches a changed translation, and also the raw value,
// because disponer chooses its case by the length of that one.
Renglon::Disposicion Renglon::disposicion(double ancho) const
{
    Dispuesta ahora{etiquetaMostrada(), valorMostrado(), valor_, letraDeEtiqueta(), letraDeValor(), dosLineas_, ancho, {}};
    for (const Dispuesta& d : dispuestas_)
        if (d.ancho == ahora.ancho && d.dosLineas == ahora.dosLineas && d.etiqueta == ahora.etiqueta && d.valor == ahora.valor
            && d.fuenteDelValor == ahora.fuenteDelValor && d.letraDeEtiqueta == ahora.letraDeEtiqueta
            && d.letraDeValor == ahora.letraDeValor)
            return d.disposicion;
    if (dispuestas_.size() >= 4)
        dispuestas_.erase(dispuestas_.begin());
    ++disposiciones_;
    ahora.disposicion = disponer(ancho);
    dispuestas_.push_back(std::move(ahora));
    return dispuestas_.back().disposicion;
}

int Renglon::disposicionesDentroDe(const QWidget* raiz)
{
    return sumaDentroDe<Renglon>(raiz, [](const Renglon& r) { return r.disposiciones_; });
}

// When both texts do not fit, the length of the value before translation decides which gives way:
// under 17 characters the label does, from 17 on the value. With 256 free, a label of 200 and a
// value of 100, a short value keeps its 100 and the label is cut to 156; a long one is cut to 56
// beside the whole label. With two lines allowed, the label wraps or the value moves below
// instead.
Renglon::Disposicion Renglon::disponer(double ancho) const
{
    const QFontMetricsF me(letraDeEtiqueta());
    const QFontMetricsF mv(letraDeValor());
    const QString etiqueta = etiquetaMostrada();
    const QString valor = valorMostrado();
    const double libre = libreDeRenglon(ancho);
    const double anchoDelValor = mv.horizontalAdvance(valor);
    const double anchoDeEtiqueta = me.horizontalAdvance(etiqueta);
    // The half pixel here and in the cuts below absorbs rounding, so a text that fits exactly does
    // not lose its end.
    const bool cabe = anchoDeEtiqueta + anchoDelValor <= libre + 0.5;
    if (dosLineas_ && !cabe) {
        if (valor_.size() < 17) {
            // The label wraps in the width the value leaves.
            const double paraEtiqueta = libre - std::min(anchoDelValor, libre);
            // Broken at words; a word too long for the line with a hyphen, never silently.
            const QStringList lineas = Elision::enLineas(etiqueta, letraDeEtiqueta(), std::max(1.0, paraEtiqueta + 0.5), 2);
            return {lineas, Elision::elidir(mv, valor, Qt::ElideRight, std::min(anchoDelValor, libre) + 0.5), false};
        }
        // A long value has the second line to itself.
        return {{Elision::elidir(me, etiqueta, Qt::ElideRight, libre + 10 + 0.5)},
                Elision::elidir(mv, valor, Qt::ElideRight, libre + 10 + 0.5), true};
    }
    // A short value keeps its place; a long one yields to the label.
    if (valor_.size() < 17) {
        // Capping the value at the free width keeps the label's share from going negative: with 60
        // free and a value of 100, the value gets 60 and the label 0.
        const double paraValor = std::min(anchoDelValor, libre);
        return {{Elision::elidir(me, etiqueta, Qt::ElideRight, libre - paraValor + 0.5)},
                Elision::elidir(mv, valor, Qt::ElideRight, paraValor + 0.5), false};
    }
    const double paraEtiqueta = std::min(anchoDeEtiqueta, libre);
    return {{Elision::elidir(me, etiqueta, Qt::ElideRight, paraEtiqueta + 0.5)},
            Elision::elidir(mv, valor, Qt::ElideRight, libre - paraEtiqueta + 0.5), false};
}

std::pair<QString, QString> Renglon::mostrados(double ancho) const
{
    // Asks for the same arrangement as paintEvent, so the strings are those drawn at that width,
    // with the label's lines joined by line breaks.
    const Disposicion d = disposicion(ancho);
    return {d.etiqueta.join(QLatin1Char('\n')), d.valor};
}

void Renglon::paintEvent(QPaintEvent*)
{
    QPainter pintor(this);
    pintor.setRenderHint(QPainter::TextAntialiasing);
    const Disposicion d = disposicion(width());
    const QRect caja = rect().adjusted(rellenoDeRenglon, 0, -rellenoDeRenglon, 0);
    const int lineas = d.lineas();
    const int renglon = int(std::ceil(QFontMetricsF(letraDeEtiqueta()).lineSpacing()));
    // The lines sit together in the middle of the row; one line fills it.
    const int arriba = lineas < 2 ? 0 : (height() - lineas * renglon) / 2;
    // In a row 48 tall with two lines of 16, `arriba` is 8 and the lines start at 8 and 24.
    const auto linea = [&](int i) { return lineas < 2 ? caja : QRect(caja.x(), arriba + i * renglon, caja.width(), renglon); };
    pintor.setFont(letraDeEtiqueta());
    pintor.setPen(Fichas::texto2().actual());
    for (int i = 0; i < d.etiqueta.size(); ++i)
        TextosCompuestos::dibujarEnCaja(pintor, linea(i), Qt::AlignLeft | Qt::AlignVCenter, d.etiqueta[i]);
    pintor.setFont(letraDeValor());
    pintor.setPen(tono_.actual());
    // Beside a wrapped label the value is centred on the full height of the row; it takes the
    // second line only when the arrangement put it there.
    TextosCompuestos::dibujarEnCaja(pintor, d.valorDebajo ? linea(1) : caja, Qt::AlignRight | Qt::AlignVCenter, d.valor);
}

Bloque::Bloque(const QString& rotulo, bool crece, QWidget* padre)
    : Componente(padre), rotulo_(new Versalitas(rotulo, 10, Fichas::texto3(), 0.07)), contenido_(new QVBoxLayout),
      exterior_(new QVBoxLayout(this))
{
    exterior_->setContentsMargins(0, 12, 0, 12);
    exterior_->setSpacing(0);
    rotulo_->setContentsMargins(13, 0, 13, 9);
    // A longer translation of the title takes a second line rather than leave the section.
    rotulo_->setWordWrap(true);
    // The title is item 0, the content item 1 and the optional stretch item 2; setCrece finds the
    // stretch by that position. Adding them to the layout also gives the title its parent.
    exterior_->addWidget(rotulo_);
    contenido_->setContentsMargins(0, 0, 0, 0);
    contenido_->setSpacing(0);
    exterior_->addLayout(contenido_);
    setCrece(crece);
}

void Bloque::setRotulo(const QString& rotulo)
{
    rotulo_->setTexto(rotulo);
}

void Bloque::setCrece(bool crece)
{
    // The count lets the constructor's call through even when `crece` equals the initial value:
    // with only two items in the layout, the size policy has not been set yet.
    if (crece == crece_ && exterior_->count() > 2)
        return;
    crece_ = crece;
    // The stretch keeps the content at the top of a growing section.
    if (exterior_->count() > 2)
        delete exterior_->takeAt(2);
    if (crece_)
        exterior_->addStretch(1);
    setSizePolicy(QSizePolicy::Preferred, crece_ ? QSizePolicy::Expanding : QSizePolicy::Maximum);
}

QSize Bloque::sizeHint() const
{
    // A section that does not grow is at most as tall as it wants to be; with wrapped text
    // inside, that is the height at its real width, not at the width it would like.
    QSize s = Componente::sizeHint();
    if (!crece_ && width() > 0 && hasHeightForWidth())
        s.setHeight(heightForWidth(width()));
    return s;
}

void Bloque::resizeEvent(QResizeEvent* evento)
{
    Componente::resizeEvent(evento);
    // The hint depends on the real width, so a new width needs another layout pass. Ignoring
    // changes of height alone keeps that pass from asking for yet another.
    if (evento->oldSize().width() != width() && hasHeightForWidth())
        updateGeometry();
}

void Bloque::paintEvent(QPaintEvent*)
{
    QPainter pintor(this);
    // The closing line is inset by 13 like the title; a section narrower than 26 gets a width of
    // 0, not a negative one.
    pintor.fillRect(QRectF(13, height() - 1, std::max(0, width() - 26), 1), Fichas::tinta(0.045).actual());
}

Filete::Filete(bool vertical, QWidget* padre) : Componente(padre), color_(Fichas::filete())
{
    if (vertical) {
        setFixedWidth(1);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    } else {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
}

void Filete::setColor(const ColorDinamico& color)
{
    color_ = color;
    update();
}

void Filete::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), color_.actual());
}

Nota::Nota(const QString& fuente, QWidget* padre) : Texto(fuente, 11, QFont::Normal, padre)
{
    // While Texto's constructor ran, mostrado was still the base version. The refresh made by
    // setColor is the first to wrap the note in its markup.
    setColor(Fichas::texto2());
    setTextFormat(Qt::RichText);
    setWordWrap(true);
    setContentsMargins(13, 9, 13, 0);
    refrescar();
}

void Nota::setColorDeNegrita(const ColorDinamico& color)
{
    negrita_ = color;
    refrescar();
}

QString Nota::mostrado(const QString& traducido) const
{
    // The colour is written into the HTML as a fixed name, so it follows the theme only because
    // refrescar builds the text again. The marks are read after translation, so they must be
    // present in the translated text.
    const QString negrita = negrita_ ? negrita_->actual().name() : QString();
    // About 3 pt of extra leading at this size.
    return QStringLiteral("<div style=\"line-height:125%\">") + TextoConMarcas::leer(traducido).html(negrita)
        + QStringLiteral("</div>");
}
