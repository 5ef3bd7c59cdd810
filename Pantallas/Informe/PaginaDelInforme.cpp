#include "Pantallas/Informe/PaginaDelInforme.h"

#include "Dominio/Comun/Idioma.h"
#include "SistemaDeDiseno/EqIcono.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QTextBoundaryFinder>

#include <utility>
#include <vector>

namespace {

constexpr double espacioDeFila = 8;   // between the items of a row
constexpr double altoDelLogo = 22;
constexpr double ladoDeLaMarca = 16;
constexpr double bajoLaCabecera = 18;
constexpr double sobreElContenido = 22;
constexpr double entreLineasDelPie = 3;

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

QFontMetricsF medidas(QPainter& pintor, const QFont& fuente)
{
    return pintor.device() ? QFontMetricsF(fuente, pintor.device()) : QFontMetricsF(fuente);
}

// The logo file as an image; a PDF gives its first page. Read on every drawing.
QImage imagenDelLogo(const std::optional<QString>& ruta)
{
    if (!ruta || ruta->isEmpty() || !QFileInfo(*ruta).isFile())
        return {};
    if (QFileInfo(*ruta).suffix().compare(QStringLiteral("pdf"), Qt::CaseInsensitive) == 0) {
        QPdfDocument documento;
        if (documento.load(*ruta) != QPdfDocument::Error::None || documento.pageCount() < 1)
            return {};
        const QSizeF puntos = documento.pagePointSize(0);
        if (puntos.height() <= 0 || puntos.width() <= 0)
            return {};
        const double escala = altoDelLogo * 4 / puntos.height();
        return documento.render(0, (puntos * escala).toSize());
    }
    return QImage(*ruta);
}

// Qt's PDF output and its metrics on a PDF device leave out absolute letter spacing, so
// spaced text is measured and drawn one letter at a time, each letter in the plain face
// at its place in the spaced line: the page reads the same on paper as on screen.
std::vector<std::pair<QString, double>> letrasEspaciadas(QPainter& pintor, const QFont& espaciada, const QString& texto)
{
    QFont llana = espaciada;
    llana.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    const QFontMetricsF m = medidas(pintor, llana);
    const double extra = espaciada.letterSpacingType() == QFont::AbsoluteSpacing ? espaciada.letterSpacing() : 0;
    std::vector<std::pair<QString, double>> letras;
    QTextBoundaryFinder limites(QTextBoundaryFinder::Grapheme, texto);
    qsizetype desde = 0;
    while (limites.toNextBoundary() > 0) {
        const qsizetype hasta = limites.position();
        letras.emplace_back(texto.mid(desde, hasta - desde), m.horizontalAdvance(texto.left(desde)) + extra * double(letras.size()));
        desde = hasta;
    }
    return letras;
}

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
    const double base = izquierda.y() - m.height() / 2 + m.ascent();
    pintor.setFont(llana);
    for (const auto& [letra, x] : letrasEspaciadas(pintor, espaciada, texto))
        if (!letra.trimmed().isEmpty())
            pintor.drawText(QPointF(izquierda.x() + x, base), letra);
}

struct Logo {
    QImage imagen;  // null: the brand mark and name
    QString texto;
    QFont fuente;
    QSizeF tamano;
};

Logo medirLogo(QPainter& pintor, const PaginaDelInforme& pagina)
{
    Logo logo;
    logo.imagen = imagenDelLogo(pagina.datos.marcaLogo);
    if (!logo.imagen.isNull() && logo.imagen.height() > 0) {
        logo.tamano = QSizeF(altoDelLogo * logo.imagen.width() / logo.imagen.height(), altoDelLogo);
        return logo;
    }
    logo.imagen = QImage();
    logo.texto = Idioma::traducir(pagina.marca().toUpper());
    logo.fuente = sistema(10, QFont::Bold);
    logo.fuente.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    logo.tamano = QSizeF(ladoDeLaMarca + 6 + anchoEspaciado(pintor, logo.fuente, logo.texto),
                         std::max(ladoDeLaMarca, medidas(pintor, logo.fuente).height()));
    return logo;
}

void dibujarLogo(QPainter& pintor, const Logo& logo, QPointF esquina)
{
    if (!logo.imagen.isNull()) {
        pintor.drawImage(QRectF(esquina, logo.tamano), logo.imagen);
        return;
    }
    const double centro = esquina.y() + logo.tamano.height() / 2;
    EqIcono{Icono::quilvano, ladoDeLaMarca}.dibujar(pintor, QPointF(esquina.x(), centro - ladoDeLaMarca / 2),
                                                   Fichas::Papel::marca());
    pintor.setPen(Fichas::Papel::tinta());
    dibujarEspaciado(pintor, logo.fuente, logo.texto, QPointF(esquina.x() + ladoDeLaMarca + 6, centro));
}

struct Pie {
    QString aviso;
    double altoDelAviso = 0;
    double altoDeLaFila = 0;
    double alto() const { return (aviso.isEmpty() ? 0 : altoDelAviso + entreLineasDelPie) + altoDeLaFila; }
};

Pie medirPie(QPainter& pintor, const PaginaDelInforme& pagina, double ancho)
{
    Pie pie;
    if (!pagina.datos.avisoLegal.isEmpty()) {
        pie.aviso = Idioma::traducir(pagina.datos.avisoLegal);
        pie.altoDelAviso = medidas(pintor, sistema(7))
                               .boundingRect(QRectF(0, 0, ancho, 1e6), Qt::TextWordWrap | Qt::AlignLeft, pie.aviso)
                               .height();
    }
    pie.altoDeLaFila = std::max(medidas(pintor, sistema(8)).height(), medidas(pintor, monoespaciada(8)).height());
    return pie;
}

double altoDeCabecera(QPainter& pintor, const Logo& logo)
{
    return std::max(logo.tamano.height(), medidas(pintor, sistema(8)).height());
}

} // namespace

QString PaginaDelInforme::marca() const
{
    return datos.marcaNombre.isEmpty() ? Idioma::traducir(QStringLiteral("Quilvano")) : datos.marcaNombre;
}

QString PaginaDelInforme::textoDeCabecera() const
{
    QString texto = proyecto;
    if (folio)
        texto += QStringLiteral(" · ") + *folio;
    return Idioma::traducir(texto);
}

QString PaginaDelInforme::lineaDeContacto() const
{
    QStringList partes;
    for (const QString& parte : {marca(), datos.marcaContacto})
        if (!parte.isEmpty())
            partes << parte;
    return Idioma::traducir(partes.join(QStringLiteral(" · ")));
}

QString PaginaDelInforme::numeroDePagina() const
{
    QString texto = Idioma::traducir(QStringLiteral("%lld de %lld"));
    for (const int valor : {numero, total}) {
        const qsizetype donde = texto.indexOf(QStringLiteral("%lld"));
        if (donde < 0)
            break;
        texto.replace(donde, 4, QString::number(valor));
    }
    return texto;
}

QRectF PaginaDelInforme::areaDeContenido(QPainter& pintor, QSizeF tamano) const
{
    const double ancho = tamano.width() - 2 * margen;
    const double arriba = margen + altoDeCabecera(pintor, medirLogo(pintor, *this)) + bajoLaCabecera + sobreElContenido;
    const double abajo = tamano.height() - margen - medirPie(pintor, *this, ancho).alto();
    return QRectF(margen, arriba, ancho, std::max(0.0, abajo - arriba));
}

void PaginaDelInforme::dibujar(QPainter& pintor, QSizeF tamano) const
{
    pintor.save();
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setRenderHint(QPainter::TextAntialiasing);
    pintor.fillRect(QRectF(QPointF(0, 0), tamano), Fichas::Papel::fondo());
    pintor.setPen(Fichas::Papel::tinta());

    const double izquierda = margen;
    const double ancho = tamano.width() - 2 * margen;
    const double derecha = izquierda + ancho;

    // Header: logo at the left, project and folio at the right, hairline below.
    const Logo logo = medirLogo(pintor, *this);
    const double altoCabecera = altoDeCabecera(pintor, logo);
    dibujarLogo(pintor, logo, QPointF(izquierda, margen + (altoCabecera - logo.tamano.height()) / 2));
    const double libre = ancho - logo.tamano.width() - espacioDeFila;
    if (libre > 0) {
        const QFont fuente = sistema(8);
        pintor.setFont(fuente);
        pintor.setPen(Fichas::Papel::tinta3());
        const QString texto = medidas(pintor, fuente).elidedText(textoDeCabecera(), Qt::ElideRight, libre);
        pintor.drawText(QRectF(derecha - libre, margen, libre, altoCabecera),
                        Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, texto);
    }
    const double filete = margen + altoCabecera + bajoLaCabecera;
    pintor.fillRect(QRectF(izquierda, filete - 0.5, ancho, 0.5), Fichas::Papel::filete());

    // Footer, pushed to the bottom margin.
    const Pie pie = medirPie(pintor, *this, ancho);
    double y = tamano.height() - margen - pie.alto();
    const double finDelContenido = y;
    pintor.setPen(Fichas::Papel::tinta3());
    if (!pie.aviso.isEmpty()) {
        pintor.setFont(sistema(7));
        pintor.drawText(QRectF(izquierda, y, ancho, pie.altoDelAviso), Qt::TextWordWrap | Qt::AlignLeft, pie.aviso);
        y += pie.altoDelAviso + entreLineasDelPie;
    }
    const QFont fuentePie = sistema(8);
    const QFont fuenteNumero = monoespaciada(8);
    const QString numeroTexto = numeroDePagina();
    const double anchoNumero = medidas(pintor, fuenteNumero).horizontalAdvance(numeroTexto);
    const double libreEnPie = std::max(0.0, ancho - anchoNumero - espacioDeFila);
    const QFontMetricsF medidasPie = medidas(pintor, fuentePie);
    const QString hecho = datos.hechoConQuilvano ? Idioma::traducir(QStringLiteral("· Hecho con Quilvano")) : QString();
    const double anchoHecho = hecho.isEmpty() ? 0 : medidasPie.horizontalAdvance(hecho) + espacioDeFila;
    const double anchoContacto = std::max(0.0, libreEnPie - anchoHecho);
    const QString contacto = medidasPie.elidedText(lineaDeContacto(), Qt::ElideRight, anchoContacto);
    const double usadoPorContacto = medidasPie.horizontalAdvance(contacto);
    pintor.setFont(fuentePie);
    const auto alineado = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    pintor.drawText(QRectF(izquierda, y, anchoContacto, pie.altoDeLaFila), alineado, contacto);
    if (!hecho.isEmpty())
        pintor.drawText(QRectF(izquierda + usadoPorContacto + espacioDeFila, y, anchoHecho, pie.altoDeLaFila), alineado,
                        hecho);
    pintor.setFont(fuenteNumero);
    pintor.drawText(QRectF(derecha - anchoNumero, y, anchoNumero, pie.altoDeLaFila),
                    Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, numeroTexto);

    // Content between the two, cut to its slot.
    const double arriba = filete + sobreElContenido;
    if (contenido && finDelContenido > arriba) {
        const QRectF area(izquierda, arriba, ancho, finDelContenido - arriba);
        pintor.save();
        pintor.setClipRect(area, Qt::IntersectClip);
        pintor.setPen(Fichas::Papel::tinta());
        contenido(pintor, area, *this);
        pintor.restore();
    }
    pintor.restore();
}

double PaginaDelInforme::firma(QPainter& pintor, QPointF esquina) const
{
    pintor.save();
    double y = esquina.y();
    pintor.fillRect(QRectF(esquina.x(), y, 180, 0.5), Fichas::Papel::tinta());
    y += 0.5 + 2;
    const QFont fuenteNombre = sistema(9);
    const QString nombre = Idioma::traducir(datos.marcaFirma.isEmpty() ? marca() : datos.marcaFirma);
    const double altoNombre = medidas(pintor, fuenteNombre).height();
    pintor.setFont(fuenteNombre);
    pintor.setPen(Fichas::Papel::tinta());
    pintor.drawText(QRectF(esquina.x(), y, 1e4, altoNombre), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, nombre);
    y += altoNombre;
    if (!datos.marcaCedula.isEmpty()) {
        y += 2;
        const QFont fuenteCedula = sistema(8);
        const double altoCedula = medidas(pintor, fuenteCedula).height();
        pintor.setFont(fuenteCedula);
        pintor.setPen(Fichas::Papel::tinta3());
        pintor.drawText(QRectF(esquina.x(), y, 1e4, altoCedula), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                        Idioma::traducir(datos.marcaCedula));
        y += altoCedula;
    }
    pintor.restore();
    return y - esquina.y();
}
