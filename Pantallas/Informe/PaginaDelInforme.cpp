/*
 * Lays out and paints the frame around a report's content. The measuring helpers turn texts and an
 * available width into small structs of lines, fonts and heights, and the drawing code then places
 * those results. `areaDeContenido` and `dibujar` measure header and footer with the same helpers,
 * so `hojas` counts sheets for the same slot that `dibujar` hands to the content callback. Text
 * sizes depend on the painter's device, so measuring and drawing have to use painters on matching
 * devices. The signature block stands apart: content calls it through the page it receives.
 */
#include "Pantallas/Informe/PaginaDelInforme.h"

#include "Dominio/Comun/Idioma.h"
#include "Nucleo/Archivos/ArchivoNombrado.h"
#include "Pantallas/Comun/ImagenAcotada.h"
#include "Pantallas/Informe/Columna.h"
#include "SistemaDeDiseno/EqIcono.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTextBoundaryFinder>

#include <utility>
#include <vector>

namespace {

constexpr double espacioDeFila = 8;   // between the items of a row
constexpr double altoDelLogo = 22;
constexpr double ladoDeLaMarca = 16;
// This gap and the next one add up to 40 between header and content, with the hairline at the end
// of the first. Both `areaDeContenido` and `dibujar` count them.
constexpr double bajoLaCabecera = 18;
constexpr double sobreElContenido = 22;
constexpr double entreLineasDelPie = 3;

// Starts from the platform's general font and overrides size and weight, so a caller that gives no
// weight gets `Normal` whatever the system font carries.
QFont sistema(double puntos, QFont::Weight peso = QFont::Normal)
{
    QFont fuente = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    fuente.setPointSizeF(puntos);
    fuente.setWeight(peso);
    return fuente;
}

QFont monoespaciada(double puntos)
{
    QFont fuente = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fuente.setPointSizeF(puntos);
    return fuente;
}

// Metrics taken for the painter's own device match what it will draw; a painter with no device
// falls back to the default metrics.
QFontMetricsF medidas(QPainter& pintor, const QFont& fuente)
{
    return pintor.device() ? QFontMetricsF(fuente, pintor.device()) : QFontMetricsF(fuente);
}

// The largest logo file read: far beyond any logo.
constexpr qint64 bytesMaximosDelLogo = qint64(16) << 20;

// The logo file as an image; a PDF gives its first page. Read on every drawing, only when
// it is a regular file of a logo's size, and decoded no larger than a page shows it.
QImage imagenDelLogo(const std::optional<QString>& ruta)
{
    if (!ruta || ruta->isEmpty())
        return {};
    const auto leido = ArchivoNombrado::leer(*ruta, bytesMaximosDelLogo);
    // Reading yields a variant: anything but bytes ends in a null image, which sends `medirLogo`
    // to the mark and brand name instead.
    const QByteArray* bytes = std::get_if<QByteArray>(&leido);
    if (!bytes)
        return {};
    // Four pixels a point of its height, and a side no longer than a page's width at that.
    return ImagenAcotada::decodificar(*bytes, int(altoDelLogo * 4 * 30), altoDelLogo * 4 / 72);
}

// Qt's PDF output and its metrics on a PDF device leave out absolute letter spacing, so
// spaced text is measured and drawn one letter at a time, each letter in the plain face
// at its place in the spaced line: the page reads the same on paper as on screen.
std::vector<std::pair<QString, double>> letrasEspaciadas(QPainter& pintor, const QFont& espaciada, const QString& texto)
{
    QFont llana = espaciada;
    llana.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    // Positions come from the unspaced face, and the spacing is added by hand below, so it is
    // never counted twice.
    const QFontMetricsF m = medidas(pintor, llana);
    const double extra = espaciada.letterSpacingType() == QFont::AbsoluteSpacing ? espaciada.letterSpacing() : 0;
    std::vector<std::pair<QString, double>> letras;
    // Walks by grapheme, not by code unit, so a base letter and its combining accent stay in one
    // piece and get one spacing step.
    QTextBoundaryFinder limites(QTextBoundaryFinder::Grapheme, texto);
    qsizetype desde = 0;
    while (limites.toNextBoundary() > 0) {
        const qsizetype hasta = limites.position();
        // Each letter starts at the width of all the text before it plus one spacing per earlier
        // letter. With a spacing of 2, "ABC" puts A at 0, B at the width of "A" plus 2, and C at
        // the width of "AB" plus 4. `letras.size()` is read before the new entry goes in, so it is
        // the letter's own index.
        letras.emplace_back(texto.mid(desde, hasta - desde), m.horizontalAdvance(texto.left(desde)) + extra * double(letras.size()));
        desde = hasta;
    }
    return letras;
}

// The width ends with the last letter itself, without spacing after it: three letters spaced by 2
// add 4, not 6. Empty text has no last letter and must return early.
double anchoEspaciado(QPainter& pintor, const QFont& espaciada, const QString& texto)
{
    const auto letras = letrasEspaciadas(pintor, espaciada, texto);
    if (letras.empty())
        return 0;
    QFont llana = espaciada;
    llana.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    return letras.back().second + medidas(pintor, llana).horizontalAdvance(letras.back().first);
}

// `izquierda` is the text's left end, vertically centred.
void dibujarEspaciado(QPainter& pintor, const QFont& espaciada, const QString& texto, QPointF izquierda)
{
    QFont llana = espaciada;
    llana.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    const QFontMetricsF m = medidas(pintor, llana);
    // Turns the vertical centre into the baseline that `drawText` expects. With a height of 12, an
    // ascent of 9 and a centre at 100, the baseline is 100 - 6 + 9 = 103.
    const double base = izquierda.y() - m.height() / 2 + m.ascent();
    pintor.setFont(llana);
    // Blank letters are not drawn, but their advance is already in the positions of the letters
    // after them. The pen is the caller's to set; only the font is changed here.
    for (const auto& [letra, x] : letrasEspaciadas(pintor, espaciada, texto))
        if (!letra.trimmed().isEmpty())
            pintor.drawText(QPointF(izquierda.x() + x, base), letra);
}

// Brand and contact texts of any length stay inside the margins: the brand name steps
// down in size and then wraps, the header text and the contact line wrap.
constexpr double tamanosDeLaMarca[] = {10, 9, 8};
// The header text keeps at least this share of the row against a long brand.
constexpr double parteDeLaCabecera = 0.45;

// Words laid greedily into lines no wider than `ancho`, measured as spaced text; a word
// wider than a whole line is broken between letters.
QStringList lineasEspaciadas(QPainter& pintor, const QFont& fuente, const QString& texto, double ancho)
{
    QStringList lineas;
    QString linea;
    const auto cabe = [&](const QString& t) { return anchoEspaciado(pintor, fuente, t) <= ancho; };
    // Skipping empty parts folds runs of spaces into one and drops those at either end.
    for (const QString& palabra : texto.split(u' ', Qt::SkipEmptyParts)) {
        const QString junta = linea.isEmpty() ? palabra : linea + u' ' + palabra;
        if (cabe(junta)) {
            linea = junta;
            continue;
        }
        if (!linea.isEmpty())
            lineas << linea;
        // The word did not fit beside the line, so it starts a new one, letter by letter. A word
        // that fits alone ends up whole in `linea`; what is left of a broken word stays there too,
        // and the next word may join it.
        linea.clear();
        QTextBoundaryFinder letras(QTextBoundaryFinder::Grapheme, palabra);
        qsizetype desde = 0;
        while (letras.toNextBoundary() > 0) {
            const QString letra = palabra.mid(desde, letras.position() - desde);
            desde = letras.position();
            // An empty line takes its letter even when that letter is too wide. This keeps the
            // loop moving when `ancho` is tiny or negative: each letter then gets a line of its
            // own.
            if (!linea.isEmpty() && !cabe(linea + letra)) {
                lineas << linea;
                linea.clear();
            }
            linea += letra;
        }
    }
    // The result holds at least one line, an empty one for empty text, so callers can count on
    // `lineas.size()` being 1 or more.
    if (!linea.isEmpty() || lineas.isEmpty())
        lineas << linea;
    return lineas;
}

// What `medirLogo` decides and `dibujarLogo` paints. The lines, font and line height are filled
// only when `imagen` is null; `tamano` is set in both cases and covers the mark as well as the
// text.
struct Logo {
    QImage imagen;  // null: the brand mark and name
    QStringList lineas;
    QFont fuente;
    double altoDeLinea = 0;
    QSizeF tamano;
};

Logo medirLogo(QPainter& pintor, const PaginaDelInforme& pagina, double maximo)
{
    Logo logo;
    logo.imagen = imagenDelLogo(pagina.datos.marcaLogo);
    if (!logo.imagen.isNull() && logo.imagen.height() > 0) {
        // Fixed height, width by proportion: an image of 400 by 100 becomes 88 by 22. If `maximo`
        // were 60, the next step would make it 60 by 15, keeping the shape.
        logo.tamano = QSizeF(altoDelLogo * logo.imagen.width() / logo.imagen.height(), altoDelLogo);
        if (logo.tamano.width() > maximo && maximo > 0)  // a very wide image is made smaller
            logo.tamano = QSizeF(maximo, maximo * logo.imagen.height() / logo.imagen.width());
        return logo;
    }
    logo.imagen = QImage();
    const QString texto = Idioma::traducir(pagina.marca().toUpper());
    // The 6 is the gap between mark and text. It appears again in the total width below and in
    // `dibujarLogo`, and the three must agree.
    const double paraElTexto = maximo - ladoDeLaMarca - 6;
    // Tries 10, 9 and 8 points and stops at the first that fits on one line. When none does, the
    // font and lines of the 8 point attempt remain, wrapped.
    for (const double puntos : tamanosDeLaMarca) {
        logo.fuente = sistema(puntos, QFont::Bold);
        logo.fuente.setLetterSpacing(QFont::AbsoluteSpacing, 2);
        logo.lineas = lineasEspaciadas(pintor, logo.fuente, texto, paraElTexto);
        if (logo.lineas.size() == 1)
            break;
    }
    QFont llana = logo.fuente;
    llana.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    logo.altoDeLinea = medidas(pintor, llana).height();
    double ancho = 0;
    for (const QString& linea : logo.lineas)
        ancho = std::max(ancho, anchoEspaciado(pintor, logo.fuente, linea));
    logo.tamano = QSizeF(ladoDeLaMarca + 6 + ancho,
                         std::max(ladoDeLaMarca, logo.altoDeLinea * double(logo.lineas.size())));
    return logo;
}

void dibujarLogo(QPainter& pintor, const Logo& logo, QPointF esquina)
{
    if (!logo.imagen.isNull()) {
        pintor.drawImage(QRectF(esquina, logo.tamano), logo.imagen);
        return;
    }
    // Mark and text block are both centred on this height, whichever of the two is taller.
    const double centro = esquina.y() + logo.tamano.height() / 2;
    EqIcono{Icono::quilvano, ladoDeLaMarca}.dibujar(pintor, QPointF(esquina.x(), centro - ladoDeLaMarca / 2),
                                                   Fichas::Papel::marca());
    pintor.setPen(Fichas::Papel::tinta());
    // `y` is the centre of a line, as `dibujarEspaciado` wants it. Two lines of 12 start at
    // `centro` - 12 + 6 and so sit 6 above and 6 below the centre.
    double y = centro - logo.altoDeLinea * double(logo.lineas.size()) / 2 + logo.altoDeLinea / 2;
    for (const QString& linea : logo.lineas) {
        dibujarEspaciado(pintor, logo.fuente, linea, QPointF(esquina.x() + ladoDeLaMarca + 6, y));
        y += logo.altoDeLinea;
    }
}

struct Cabecera {
    Logo logo;
    QString texto;      // project and folio
    QRectF cajaDelTexto;  // relative to the header's top-left corner
    double alto = 0;
};

// Logo and text compete for one row, so the order matters: the text's claim is capped first, the
// logo is measured in what remains, and the text then gets all that the logo left free.
Cabecera medirCabecera(QPainter& pintor, const PaginaDelInforme& pagina, double ancho)
{
    Cabecera c;
    c.texto = pagina.textoDeCabecera();
    const QFontMetricsF m = medidas(pintor, sistema(8));
    const double natural = m.horizontalAdvance(c.texto);
    // A short text claims only its natural width. On a row of 524 a long one claims at most 235.8,
    // which leaves the logo 524 - 235.8 - 8 = 280.2.
    const double paraElTexto = std::min(natural, ancho * parteDeLaCabecera);
    c.logo = medirLogo(pintor, pagina, ancho - paraElTexto - espacioDeFila);
    // Usually more than the claim above: with a logo 88 wide, 524 - 88 - 8 = 428 is free. It stops
    // at 0, and `dibujar` then skips the text.
    const double libre = std::max(0.0, ancho - c.logo.tamano.width() - espacioDeFila);
    const double altoDelTexto = Papeleria::altoEnvuelto(pintor, sistema(8), c.texto, libre);
    c.alto = std::max(c.logo.tamano.height(), altoDelTexto);
    // The box ends at the right edge of the row and is centred in the header's height; `dibujar`
    // moves it by the margins.
    c.cajaDelTexto = QRectF(ancho - libre, (c.alto - altoDelTexto) / 2, libre, altoDelTexto);
    return c;
}

// Footer measurements: an optional notice on top, then one row shared by the contact text and the
// page number. The row is as tall as the taller of them, and without a notice the gap is dropped
// too: 20 + 3 + 10 = 33 with a notice of 20, otherwise 10.
struct Pie {
    QString aviso;
    double altoDelAviso = 0;
    QString contacto;  // with the made-with line
    QFont fuente;
    double anchoDelContacto = 0;
    double altoDelContacto = 0;
    double altoDelNumero = 0;
    double altoDeLaFila() const { return std::max(altoDelContacto, altoDelNumero); }
    double alto() const { return (aviso.isEmpty() ? 0 : altoDelAviso + entreLineasDelPie) + altoDeLaFila(); }
};

double altoEnvuelto(QPainter& pintor, const QFont& fuente, const QString& texto, double ancho)
{
    return Papeleria::altoEnvuelto(pintor, fuente, texto, ancho);
}

// Shared by `firma` and `altoDeFirma`, so the height is measured on the same name that gets drawn.
QString nombreQueFirma(const PaginaDelInforme& pagina)
{
    return pagina.datos.marcaFirma.isEmpty() ? pagina.marca() : pagina.datos.marcaFirma;
}

Pie medirPie(QPainter& pintor, const PaginaDelInforme& pagina, double ancho)
{
    Pie pie;
    if (!pagina.datos.avisoLegal.isEmpty()) {
        pie.aviso = pagina.datos.avisoLegal;
        pie.altoDelAviso = Papeleria::altoEnvuelto(pintor, sistema(7), pie.aviso, ancho);
    }
    pie.contacto = pagina.lineaDeContacto();
    if (pagina.datos.hechoConQuilvano)
        pie.contacto += u' ' + Idioma::traducir(QStringLiteral("· Hecho con Quilvano"));
    const QFontMetricsF numero = medidas(pintor, monoespaciada(8));
    pie.altoDelNumero = numero.height();
    // The number's width is set aside first, so a long contact text wraps before reaching it.
    pie.anchoDelContacto = std::max(0.0, ancho - numero.horizontalAdvance(pagina.numeroDePagina()) - espacioDeFila);
    // A long contact line first steps down to 7 points, then wraps.
    for (const double puntos : {8.0, 7.0}) {
        // Font and height are stored on each pass, so they belong together whether the loop stops
        // at 8 points or runs out at 7.
        pie.fuente = sistema(puntos);
        const QFontMetricsF m = medidas(pintor, pie.fuente);
        pie.altoDelContacto = Papeleria::altoEnvuelto(pintor, pie.fuente, pie.contacto, pie.anchoDelContacto);
        if (m.horizontalAdvance(pie.contacto) <= pie.anchoDelContacto)
            break;
    }
    return pie;
}

} // namespace

QString PaginaDelInforme::marca() const
{
    return datos.marcaNombre.isEmpty() ? Idioma::traducir(QStringLiteral("Quilvano")) : datos.marcaNombre;
}

QString PaginaDelInforme::textoDeCabecera() const
{
    // The project's name as shown (see Nombres); the folio is data.
    QString texto = proyecto;
    if (folio)
        texto += QStringLiteral(" · ") + *folio;
    return texto;
}

QString PaginaDelInforme::lineaDeContacto() const
{
    QStringList partes;
    for (const QString& parte : {marca(), datos.marcaContacto})
        if (!parte.isEmpty())
            partes << parte;
    return Idioma::hecho(partes.join(QStringLiteral(" · ")));
}

QString PaginaDelInforme::numeroDePagina() const
{
    QString texto = Idioma::traducir(QStringLiteral("%lld de %lld"));
    // Each pass fills the first placeholder still left, so the page number goes in first and the
    // total second: 2 and 5 give "2 de 5". A translation must keep that order; one with fewer
    // placeholders ends the loop early.
    for (const int valor : {numero, total}) {
        const qsizetype donde = texto.indexOf(QStringLiteral("%lld"));
        if (donde < 0)
            break;
        texto.replace(donde, 4, QString::number(valor));
    }
    return texto;
}

// Repeats the sums of `dibujar`, and a change to one needs the same change in the other. On a page
// 792 high with a header of 22 and a footer of 33, the slot runs from 44 + 22 + 18 + 22 = 106 to
// 792 - 44 - 33 = 715. The height never goes below 0.
QRectF PaginaDelInforme::areaDeContenido(QPainter& pintor, QSizeF tamano) const
{
    const double ancho = tamano.width() - 2 * margen;
    const double arriba = margen + medirCabecera(pintor, *this, ancho).alto + bajoLaCabecera + sobreElContenido;
    const double abajo = tamano.height() - margen - medirPie(pintor, *this, ancho).alto();
    return QRectF(margen, arriba, ancho, std::max(0.0, abajo - arriba));
}

int PaginaDelInforme::hojas(QPainter& pintor, QSizeF tamano) const
{
    if (!hojasDelContenido)
        return 1;
    // A count of zero or less becomes 1, so a page has at least one sheet.
    return std::max(1, hojasDelContenido(pintor, areaDeContenido(pintor, tamano), *this));
}

void PaginaDelInforme::dibujar(QPainter& pintor, QSizeF tamano) const
{
    // Paired with the `restore` at the end, so the caller's painter gets back its pen, font and
    // hints.
    pintor.save();
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setRenderHint(QPainter::TextAntialiasing);
    pintor.fillRect(QRectF(QPointF(0, 0), tamano), Fichas::Papel::fondo());
    pintor.setPen(Fichas::Papel::tinta());

    const double izquierda = margen;
    const double ancho = tamano.width() - 2 * margen;

    // Header: logo at the left, project and folio at the right, hairline below.
    const Cabecera cabecera = medirCabecera(pintor, *this, ancho);
    dibujarLogo(pintor, cabecera.logo,
                QPointF(izquierda, margen + (cabecera.alto - cabecera.logo.tamano.height()) / 2));
    if (cabecera.cajaDelTexto.width() > 0) {
        pintor.setPen(Fichas::Papel::tinta3());
        Papeleria::dibujarEnvuelto(pintor, sistema(8), cabecera.texto, cabecera.cajaDelTexto.translated(izquierda, margen),
                                   Qt::AlignRight);
    }
    const double filete = margen + cabecera.alto + bajoLaCabecera;
    // Half a unit thick, with its lower edge exactly at `filete`, from which the content gap is
    // counted.
    pintor.fillRect(QRectF(izquierda, filete - 0.5, ancho, 0.5), Fichas::Papel::filete());

    // Footer, pushed to the bottom margin.
    const Pie pie = medirPie(pintor, *this, ancho);
    double y = tamano.height() - margen - pie.alto();
    // Kept before `y` moves on past the notice: this is where the footer begins and the content
    // must end.
    const double finDelContenido = y;
    pintor.setPen(Fichas::Papel::tinta3());
    if (!pie.aviso.isEmpty()) {
        Papeleria::dibujarEnvuelto(pintor, sistema(7), pie.aviso, QRectF(izquierda, y, ancho, pie.altoDelAviso));
        y += pie.altoDelAviso + entreLineasDelPie;
    }
    Papeleria::dibujarEnvuelto(pintor, pie.fuente, pie.contacto,
                               QRectF(izquierda, y + pie.altoDeLaFila() - pie.altoDelContacto, pie.anchoDelContacto,
                                      pie.altoDelContacto));
    // The page number sits on the bottom margin, beside the contact's last line.
    pintor.setFont(monoespaciada(8));
    pintor.drawText(QRectF(izquierda, y + pie.altoDeLaFila() - pie.altoDelNumero, ancho, pie.altoDelNumero),
                    Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, numeroDePagina());

    // Content between the two, cut to its slot.
    const double arriba = filete + sobreElContenido;
    // An empty callback must not be called, and a slot with no height is left blank.
    if (contenido && finDelContenido > arriba) {
        const QRectF area(izquierda, arriba, ancho, finDelContenido - arriba);
        pintor.save();
        // Intersecting keeps a clip already set on the painter. The inner save and restore confine
        // this clip, and whatever painter state the content changes, to the content.
        pintor.setClipRect(area, Qt::IntersectClip);
        pintor.setPen(Fichas::Papel::tinta());
        contenido(pintor, area, *this);
        pintor.restore();
    }
    pintor.restore();
}

// Draws downwards from `esquina`: a rule 180 wide, the name, then the licence text if there is
// one. `altoDeFirma` adds up the same steps, so gaps and font sizes must change in both.
double PaginaDelInforme::firma(QPainter& pintor, QPointF esquina, double ancho) const
{
    pintor.save();
    double y = esquina.y();
    pintor.fillRect(QRectF(esquina.x(), y, 180, 0.5), Fichas::Papel::tinta());
    y += 0.5 + 2;
    // Measures, draws and moves `y`, which it holds by reference, so each text starts where the
    // previous one ended.
    const auto escribir = [&](const QString& texto, const QFont& fuente, const QColor& color) {
        const double alto = altoEnvuelto(pintor, fuente, texto, ancho);
        pintor.setPen(color);
        Papeleria::dibujarEnvuelto(pintor, fuente, texto, QRectF(esquina.x(), y, ancho, alto));
        y += alto;
    };
    escribir(nombreQueFirma(*this), sistema(9), Fichas::Papel::tinta());
    if (!datos.marcaCedula.isEmpty()) {
        y += 2;
        escribir(datos.marcaCedula, sistema(8), Fichas::Papel::tinta3());
    }
    pintor.restore();
    return y - esquina.y();
}

// For texts 11 and 10 high the sum is 0.5 + 2 + 11 + 2 + 10 = 25.5, the same value `firma` returns
// after drawing.
double PaginaDelInforme::altoDeFirma(QPainter& pintor, double ancho) const
{
    double alto = 0.5 + 2 + altoEnvuelto(pintor, sistema(9), nombreQueFirma(*this), ancho);
    if (!datos.marcaCedula.isEmpty())
        alto += 2 + altoEnvuelto(pintor, sistema(8), datos.marcaCedula, ancho);
    return alto;
}
