/*
 * Paints two cards over the plan: a one-line hint and a fact sheet about a treatment piece. A
 * caller can read tamano() to find room for a card; dibujar() calls it again and paints around the
 * given centre, so the measured and painted boxes agree. The fact sheet composes its texts afresh
 * from the piece, the material catalogue and the acoustic data on each call, and neither card
 * keeps anything between calls.
 */
#include "Pantallas/Plano/Globo.h"

#include "Dominio/Acustica/Absorcion.h"
#include "Dominio/Catalogo/Catalogo.h"
#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Pantallas/Plano/Capas.h"
#include "SistemaDeDiseno/Fichas.h"
#include "SistemaDeDiseno/Primario.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

// Measuring and painting both take their font from here; with two different fonts the text would
// stop matching its box.
QFont letraDeGlobo(bool acento)
{
    return Capas::letra(acento ? 10.5 : 11.5);
}

void sombra(QPainter& p, const QPainterPath& forma, double radio, double abajo)
{
    // A few widening translucent rings stand in for a blurred shadow.
    p.save();
    p.translate(0, abajo);
    // With radio 10 the widths are 10, 6.7 and 3.3 and the alphas about 0.019, 0.029 and 0.058.
    // The narrow rings add up over the wide one, so the tint is strongest along the outline.
    for (int i = 3; i >= 1; --i) {
        QColor c(0, 0, 0);
        c.setAlphaF(0.35 / 6 / i);
        p.strokePath(forma, QPen(c, radio * i / 3));
    }
    p.restore();
}

} // namespace

QSizeF Globo::tamano() const
{
    const QFontMetricsF m(letraDeGlobo(acento));
    // The 24 leaves 12 on either side of the text, which is measured in translation because that
    // is what gets painted.
    return {m.horizontalAdvance(Idioma::traducir(texto)) + 24, acento ? 20.0 : 25.0};
}

void Globo::dibujar(QPainter& p, QPointF centro) const
{
    const QSizeF s = tamano();
    const QRectF caja(centro.x() - s.width() / 2, centro.y() - s.height() / 2, s.width(), s.height());
    QPainterPath forma;
    // Pulled in by half the 1-wide pen, so the border's outer edge falls on the box and not
    // outside it.
    forma.addRoundedRect(caja.adjusted(0.5, 0.5, -0.5, -0.5), 7, 7);
    if (acento) {
        const quint32 base = Fichas::primario().base();
        p.fillPath(forma, Fichas::dinamico([base](bool claro) {
                              return Fichas::rgb(claro ? Primario::mezclar(base, 0xFFFFFF, 0.88)
                                                       : Fichas::primario().hondo());
                          }).actual());
        p.strokePath(forma, Capas::pluma(Capas::acento(0.38), 1));
    } else {
        p.fillPath(forma, QColor(Fichas::Plano::globo()));
        p.strokePath(forma, Capas::pluma(Fichas::Plano::globoBorde(), 1));
    }
    Capas::texto(p, caja.center(), Idioma::traducir(texto), letraDeGlobo(acento),
                  acento ? QColor(Fichas::acentoTexto()) : QColor(Fichas::texto()));
}

QString DetalleDePieza::titulo() const
{
    // A material the catalogue does not find falls back to the name of the piece's type, so the
    // card still gets a title.
    if (const auto material = Catalogo::material(pieza.material))
        return Catalogo::nombreMostrado(*material);
    return Idioma::traducir(Pieza::nombre(pieza.tipo));
}

QString DetalleDePieza::subtitulo() const
{
    // The face's name comes translated (`nombreDeCara`).
    QString t = Idioma::formato(QStringLiteral("%@ en el %@"), {Idioma::traducir(Pieza::nombre(pieza.tipo)), cara});
    if (reflexion)
        t += Idioma::traducir(QStringLiteral(" · en la 1.ª reflexión"));
    return Idioma::hecho(t);
}

// Labels leave here as source text and are translated in dibujar(). The number of rows depends on
// the piece, and tamano() turns it into height.
std::vector<std::pair<QString, QString>> DetalleDePieza::datos() const
{
    std::vector<std::pair<QString, QString>> filas;
    filas.emplace_back(QStringLiteral("Medida"), Formato::medidas({pieza.ancho, pieza.alto}, 2) + QStringLiteral(" · ")
                                                     + Formato::m2(pieza.ancho * pieza.alto, 2));
    QString espesor = QString::number(pieza.espesorMM) + QStringLiteral(" mm");
    if (pieza.camaraMM >= 1)
        espesor += Idioma::traducir(QStringLiteral(" + %1 de cámara")).arg(pieza.camaraMM);
    filas.emplace_back(QStringLiteral("Espesor"), espesor);
    if (pieza.tipo == Pieza::Tipo::panel || pieza.tipo == Pieza::Tipo::difusor) {
        // Without a stored elevation the piece is centred 1.2 m up, but not below the floor: one
        // 0.6 m tall runs from 0.9 to 1.5, while one 2.8 m tall would start at -0.2 and is held at
        // 0.
        const double e = pieza.elevacion.value_or(std::max(1.2 - pieza.alto / 2, 0.0));
        filas.emplace_back(QStringLiteral("Altura"), Idioma::formato(QStringLiteral("de %@ a %@"),
                                                                         {Formato::m(e, 2), Formato::m(e + pieza.alto, 2)}));
    }
    if (pieza.tipo != Pieza::Tipo::difusor) {
        const auto alfa = Acustica::alfaMontada(pieza);
        // Four bands are needed for the 125 Hz and 500 Hz values; a shorter list reads 0.
        const double a125 = alfa.size() > 1 ? alfa[1] : 0, a500 = alfa.size() > 3 ? alfa[3] : 0;
        filas.emplace_back(QStringLiteral("Absorbe"),
                           Idioma::formato(QStringLiteral("α %@ a 125 Hz · %@ a 500"),
                                           {QString::asprintf("%.2f", a125), QString::asprintf("%.2f", a500)}));
    }
    if (const auto material = Catalogo::material(pieza.material); material && material->precio)
        filas.emplace_back(QStringLiteral("Precio"),
                           Formato::pesos(*material->precio)
                               + Idioma::traducir(material->unidad == Material::UnidadDePrecio::m2
                                                      ? QStringLiteral(" / m²")
                                                      : QStringLiteral(" / pieza")));
    return filas;
}

QString DetalleDePieza::nota() const
{
    return Idioma::traducir(pieza.tipo == Pieza::Tipo::nube
                                ? QStringLiteral("Arrastra para moverla.")
                                : QStringLiteral("Arrastra para moverla · elegida, jala sus puntas para estirarla."));
}

QSizeF DetalleDePieza::tamano() const
{
    const double fila = QFontMetricsF(Capas::letra(10.5)).height();
    // Adds up the same steps dibujar() takes down the card, so a gap changed there must change
    // here too. Four rows give 64 of fixed spacing, plus the title, five lines at 10.5 and the
    // note.
    const double alto = 11 + QFontMetricsF(Capas::letra(12, QFont::DemiBold)).height() + 5 + fila + 5 + 5 + 5
                        + double(datos().size()) * (fila + 5) + 2 + QFontMetricsF(Capas::letra(10)).height() + 11;
    return {ancho, alto};
}

void DetalleDePieza::dibujar(QPainter& p, QPointF centro) const
{
    const QSizeF s = tamano();
    const QRectF caja(centro.x() - s.width() / 2, centro.y() - s.height() / 2, s.width(), s.height());
    QPainterPath forma;
    forma.addRoundedRect(caja, 9, 9);
    sombra(p, forma, 10, 4);
    p.fillPath(forma, QColor(Fichas::panel()));
    p.strokePath(forma, Capas::pluma(Fichas::filete2(), 1));

    double y = caja.top() + 11;
    const double x = caja.left() + 11;
    // Takes y as the top of the line and adds the ascent to reach the baseline. It returns the
    // height without moving y, so the caller decides when to advance.
    auto linea = [&](const QString& t, const QFont& f, const QColor& c, double dx = 0) {
        const QFontMetricsF m(f);
        p.setFont(f);
        p.setPen(c);
        p.drawText(QPointF(x + dx, y + m.ascent()), t);
        return m.height();
    };
    y += linea(titulo(), Capas::letra(12, QFont::DemiBold), Fichas::texto()) + 5;
    y += linea(subtitulo(), Capas::letra(10.5), Fichas::texto3()) + 5;
    y += 2;
    p.fillRect(QRectF(x, y, ancho - 22, 1), QColor(Fichas::filete()));
    y += 3 + 5;
    for (const auto& [rotulo, valor] : datos()) {
        // This height is not added to y, so the value lands on the same line, 58 further right.
        linea(Idioma::traducir(rotulo), Capas::letra(10.5), Fichas::texto3());
        y += linea(Idioma::traducir(valor), Capas::letra(10.5), Fichas::texto2(), 58) + 5;
    }
    y += 2;
    linea(nota(), Capas::letra(10), Fichas::texto3());
}
