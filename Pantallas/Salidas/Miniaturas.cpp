/*
 * Paints report pages into images and shows each image in a frame with its name below. dibujar
 * takes the sheets of a Letter document and keeps an image of those numbered zero, the first sheet
 * of each page. Callers pair the images with their names by index and hand each pair to a
 * Miniatura, which afterwards only copies its stored image to the screen.
 */
#include "Pantallas/Salidas/Miniaturas.h"

#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Informe/DelEstudio.h"
#include "Pantallas/Informe/PaginasDelInforme.h"
#include "SistemaDeDiseno/Apariencia.h"
#include "SistemaDeDiseno/Elision.h"

#include "SistemaDeDiseno/Componentes/Rotulos.h"

#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace Miniaturas {

namespace {

// A page's name under its picture, broken into two lines (a long word with a hyphen) when
// it is wider than the picture.
class NombreDePagina : public Texto {
public:
    // The name is set in the body because a virtual call made while the base is being built would
    // not reach this class's mostrado, and ancho_ would not be set yet.
    NombreDePagina(const QString& nombre, double puntos, double ancho) : Texto(QString(), puntos), ancho_(ancho)
    {
        setTexto(nombre);
    }

protected:
    QString mostrado(const QString& traducido) const override
    {
        return Elision::enLineas(traducido, font(), ancho_, 2).join(QLatin1Char('\n'));
    }

private:
    double ancho_;
};

} // namespace

std::vector<QImage> dibujar(const EstudioFacade& modelo, const QStringList& nombres, bool tecnico, double ancho,
                            double escalaDePantalla)
{
    std::vector<QImage> imagenes;
    const Proyecto* proyecto = modelo.proyecto();
    if (!proyecto)
        return imagenes;
    const auto entrada = std::make_shared<const EntradaDelInforme>(Informe::entradaDe(modelo, *proyecto));
    Informe::Opciones opciones = Informe::opcionesDe(modelo);
    opciones.paraQuien = tecnico ? QStringLiteral("Técnico") : QStringLiteral("Cliente");
    const QSizeF carta(612, 792);
    const double escala = ancho / carta.width();
    // Rounded to whole pixels: a width of 220.32 gives a scale of 0.36, so the page takes 220 ×
    // 285 pixels at a screen ratio of 1 and 441 × 570 at 2.
    const QSize pixeles((carta * escala * escalaDePantalla).toSize());
    const Apariencia::Forzado claro(Aspecto::claro);
    // One picture per name: the first sheet of each, numbered as the document numbers it.
    for (const PaginaDelInforme& pagina : Informe::hojas(entrada, nombres, opciones, QStringLiteral("Carta"))) {
        if (pagina.hoja != 0)
            continue;
        QImage imagen(pixeles, QImage::Format_ARGB32_Premultiplied);
        // From here the painter works in screen points, so the scale below leaves escalaDePantalla
        // out; applying it twice would draw the page too large.
        imagen.setDevicePixelRatio(escalaDePantalla);
        imagen.fill(Qt::white);
        QPainter pintor(&imagen);
        pintor.setRenderHint(QPainter::Antialiasing);
        pintor.setRenderHint(QPainter::TextAntialiasing);
        pintor.scale(escala, escala);
        pintor.setClipRect(QRectF(QPointF(0, 0), carta));
        pagina.dibujar(pintor, carta);
        pintor.end();
        imagenes.push_back(std::move(imagen));
    }
    return imagenes;
}

Miniatura::Miniatura(QImage imagen, const QString& nombre, QSizeF marco, double puntos, int espacio, QWidget* padre)
    : QWidget(padre), imagen_(std::move(imagen)), marco_(marco)
{
    setObjectName(nombre);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(espacio);
    l->addSpacing(int(std::ceil(marco.height())));
    auto* rotulo = new NombreDePagina(nombre, puntos, marco.width());
    rotulo->setColor(Fichas::texto3());
    rotulo->setAlignment(Qt::AlignHCenter);
    l->addWidget(rotulo);
    setFixedWidth(int(std::ceil(marco.width())));
}

void Miniatura::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF marco(QPointF(0, 0), marco_);
    p.save();
    // Rounding can leave the image larger than the frame: 441 pixels at a ratio of 2 are 220.5
    // points, trimmed here to 220.32.
    p.setClipRect(marco);
    p.drawImage(QPointF(0, 0), imagen_);
    p.restore();
    p.setPen(QPen(Fichas::filete2().actual(), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(marco.adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
}

} // namespace Miniaturas
