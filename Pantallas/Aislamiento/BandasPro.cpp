/*
 * Shows the measured third-octave bars beside a caption, or a message and a button while nothing
 * has been measured. Changes in the model or the appearance lead to revisar, which recomputes
 * datos_, picks chart or button and lays them out. Painting and the hover read-out then work from
 * datos_ alone. The chart and the button are child widgets, while the caption and the empty
 * message are painted by the strip itself.
 */
#include "Pantallas/Aislamiento/BandasPro.h"

#include "Dominio/Aislamiento/Resultados.h"
#include "Dominio/Comun/Idioma.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Aislamiento/Barras.h"
#include "Pantallas/Graficas/Ejes.h"
#include "Pantallas/Graficas/Grafica.h"
#include "SistemaDeDiseno/Apariencia.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/Componente.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QPainter>

namespace {

constexpr double relleno = 16;
constexpr double columna = 170;
// The level panel is evaluated over the same range for both jobs.
constexpr std::pair<double, double> rango{100, 3150};

// The chart's place: right of the caption column, left of what a card covers.
QRectF derecha(QSizeF t, int tapado)
{
    // The chart starts at 16 + 170 + 16 = 202. A strip 900 wide with 300 covered leaves 900 − 300
    // − 202 − 16 = 382 for it; the clamps to 0 keep a narrow strip from giving a negative size.
    const double x = relleno + columna + relleno;
    return {x, relleno, std::max(0.0, t.width() - tapado - x - relleno), std::max(0.0, t.height() - 2 * relleno)};
}

} // namespace

BandasPro::BandasPro(EstudioFacade& modelo, QWidget* padre) : QWidget(padre), modelo(modelo)
{
    setObjectName(QStringLiteral("BandasPro"));
    grafica_ = new LienzoDeGrafica(
        [this](QPainter& p, QSizeF t) {
            // No reference and no limit flags are passed, so only plain bars appear, without
            // curve, amber or bound marks.
            Barras::dibujar(p, t, datos_.valores, std::nullopt, datos_.malasArriba, rango, {});
        },
        [this](QPointF q, QSizeF t) {
            return Barras::lectura(q, t, datos_.valores, std::nullopt, Idioma::traducir(datos_.nombre));
        },
        this);
    irAMedir_ = new Boton(QStringLiteral("Ir a medir"), Boton::Estilo::acento, Boton::Talla::m, this);
    // this-> is needed because the constructor parameter has the same name and is not captured.
    connect(irAMedir_, &Boton::pulsado, this, [this] { this->modelo.irAlPaso(Vista(Vista::medicion)); });
    for (auto senal : {&EstudioFacade::abiertosCambio, &EstudioFacade::activoIDCambio})
        connect(&modelo, senal, this, &BandasPro::revisar);
    connect(&Apariencia::compartida(), &Apariencia::aspectoCambiado, this, &BandasPro::revisar);
    // Fills datos_ and sets visibility before the first paint.
    revisar();
}

// Texts are stored untranslated, and their readers translate them on use. When the project has no
// result, valores keeps its default and only the texts are set.
BandasPro::Datos BandasPro::datos(const Proyecto* proyecto)
{
    Datos d;
    if (proyecto && proyecto->trabajo == Trabajo::impacto) {
        if (const auto r = Aislamiento::resultadoImpacto(*proyecto))
            d.valores = r->li;
        d.malasArriba = true;
        d.nombre = QStringLiteral("Li");
        d.titulo = QStringLiteral("Nivel de impacto por banda");
        d.explicacion = QStringLiteral("Lo que llega abajo. Aquí las barras altas son malas.");
        return d;
    }
    if (proyecto)
        if (const auto r = Aislamiento::resultadoAereo(*proyecto))
            d.valores = r->d;
    d.nombre = QStringLiteral("D");
    d.titulo = QStringLiteral("Diferencia por banda");
    d.explicacion = QStringLiteral("Emisor menos receptor. Sin corregir todavía.");
    return d;
}

// One measured band is enough to replace the empty state; an empty list counts as nothing
// measured.
bool BandasPro::hayValores(const Aislamiento::ListaDeTercios& valores)
{
    return std::any_of(valores.begin(), valores.end(), [](const auto& v) { return v.has_value(); });
}

void BandasPro::revisar()
{
    // This goes first, since the chart's label, the visibility and both repaints below depend on
    // it.
    datos_ = datos(modelo.proyecto());
    grafica_->leerConTeclas(Idioma::traducir(datos_.titulo));
    const bool hay = hayValores(datos_.valores);
    grafica_->setVisible(hay);
    irAMedir_->setVisible(!hay);
    colocar();
    grafica_->update();
    update();
}

void BandasPro::ponerTapado(int ancho)
{
    if (ancho == tapado_)
        return;
    tapado_ = ancho;
    colocar();
    // The empty message is painted by the strip and centred on the uncovered area, so moving the
    // children is not enough.
    update();
}

void BandasPro::colocar()
{
    const QRectF r = derecha(size(), tapado_);
    grafica_->setGeometry(r.toRect());
    const QSize b = irAMedir_->sizeHint();
    // The button's top lies 5 below the centre of the chart's place and the message 14 above it.
    // Both use derecha with the same tapado_, so they move together.
    irAMedir_->setGeometry(int(r.center().x() - b.width() / 2.0), int(r.center().y() + 5), b.width(), b.height());
}

void BandasPro::resizeEvent(QResizeEvent*)
{
    colocar();
}

void BandasPro::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Fichas::hondo().actual());
    p.fillRect(QRectF(0, 0, width(), 1), Fichas::filete().actual());
    const Datos& d = datos_;
    // The caption wraps rather than losing its end in the narrow column.
    QFont versalitas = Dibujo::fuente(9.5, QFont::DemiBold);
    versalitas.setLetterSpacing(QFont::AbsoluteSpacing, 9.5 * 0.07);
    p.setFont(versalitas);
    p.setPen(Fichas::texto3().actual());
    const QRectF caja(relleno, relleno, columna, height() - 2 * relleno);
    QRectF titulo;
    // drawText reports in titulo the space the wrapped title took, and the explanation starts 4
    // below that: a title 24 high puts it 28 under the top of caja. The :: reaches the function,
    // which the local font of the same name hides.
    p.drawText(caja, Qt::TextWordWrap | Qt::AlignTop | Qt::AlignLeft, ::versalitas(Idioma::traducir(d.titulo)), &titulo);
    p.setFont(TextoDeGrafica::fuente(11));
    p.drawText(caja.adjusted(0, titulo.height() + 4, 0, 0), Qt::TextWordWrap | Qt::AlignTop,
               Idioma::traducir(d.explicacion));
    // The same test as in revisar, so the message appears exactly when the chart is hidden.
    if (!hayValores(d.valores)) {
        const QRectF r = derecha(size(), tapado_);
        TextoDeGrafica::dibujar(p, Idioma::traducir(QStringLiteral("Todavía no hay niveles medidos.")),
                                {r.center().x(), r.center().y() - 14}, TextoDeGrafica::fuente(12),
                                Fichas::texto3().actual());
    }
}
