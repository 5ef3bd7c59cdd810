/*
 * Shows the results of the current job as a column: a heading, a chart, its legend and, for band
 * jobs, a line with the single number. The model, the settings and the appearance all lead to
 * revisar(), which recomputes the band figures and then either rebuilds the column or only
 * repaints it. The widgets hold callbacks rather than data, so a repaint picks up the new figures
 * without new widgets. Band jobs read the cached bandas_, while the open-plan office job leaves it
 * empty and reads the project directly.
 */
#include "Pantallas/Aislamiento/GraficaPro.h"
#include "Dominio/Aislamiento/NombreDelNumero.h"

#include "Dominio/Aislamiento/Resultados.h"
#include "Dominio/Comun/Idioma.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Aislamiento/Barras.h"
#include "Pantallas/Aislamiento/GraficaDeOficina.h"
#include "Pantallas/Estudio/Pintura.h"
#include "Pantallas/Graficas/Ejes.h"
#include "Pantallas/Graficas/Grafica.h"
#include "Pantallas/Plano/Vacio.h"
#include "SistemaDeDiseno/Apariencia.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QResizeEvent>

#include <algorithm>
#include <array>
#include <cmath>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Title and explanation over the chart.
class Encabezado : public QWidget {
public:
    // The callback runs at each measurement and each paint, so the heading follows the data
    // without being told. It must hand over the explanation untranslated, because the translation
    // happens here.
    Encabezado(std::function<std::pair<QString, QString>()> textos, QWidget* padre)
        : QWidget(padre), textos_(std::move(textos))
    {
        // Beside a docked card the chart is narrow: the explanation wraps instead of losing its end.
        QSizePolicy politica(QSizePolicy::Preferred, QSizePolicy::Fixed);
        politica.setHeightForWidth(true);
        setSizePolicy(politica);
    }

    bool hasHeightForWidth() const override { return true; }
    // 17 px hold the title (14 px and a 3 px gap) and the rest is the wrapped explanation.
    // Rounding up keeps the last line whole: a text 30.4 px high gives 47.4, so 48.
    int heightForWidth(int ancho) const override { return int(std::ceil(17 + altoDelTexto(ancho))); }
    QSize sizeHint() const override { return {200, heightForWidth(width() > 0 ? width() : 600)}; }

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QWidget::resizeEvent(e);
        // A new layout pass is asked for only when the wrap changes the height, not on every pixel
        // of a resize. The first event can carry an old width of -1, which altoDelTexto() raises
        // to 1.
        if (heightForWidth(e->size().width()) != heightForWidth(e->oldSize().width()))
            updateGeometry();
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const auto [titulo, explicacion] = textos_();
        Pintura::versalitas(p, QRectF(0, 0, width(), 14), titulo, 10, Fichas::texto3().actual(), 0.07);
        p.setFont(TextoDeGrafica::fuente(11.5));
        p.setPen(Fichas::texto3().actual());
        // The font, the wrap flag and the 17 px offset must match altoDelTexto() and
        // heightForWidth(), or the text would outgrow the height reserved for it.
        p.drawText(QRectF(0, 17, width(), height() - 17), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                   Idioma::traducir(explicacion));
    }

private:
    double altoDelTexto(int ancho) const
    {
        const QFontMetricsF m(TextoDeGrafica::fuente(11.5));
        // The 1000 px height is only room to wrap in; the result that counts is the height the
        // text really takes at this width.
        const QRectF r = m.boundingRect(QRectF(0, 0, std::max(ancho, 1), 1000), Qt::AlignLeft | Qt::TextWordWrap,
                                        Idioma::traducir(textos_().second));
        // An explanation of one line, or an empty one, still reserves 17 px, so the heading is
        // never lower than 34 px.
        return std::max(17.0, r.height());
    }

private:
    std::function<std::pair<QString, QString>()> textos_;
};

// The single-number line under the legend.
class Linea : public QWidget {
public:
    // The height is fixed even when the callback returns nothing: the line then stays blank and
    // the chart above keeps its size.
    Linea(std::function<std::optional<QString>()> texto, QWidget* padre) : QWidget(padre), texto_(std::move(texto))
    {
        setFixedHeight(18);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const auto t = texto_();
        if (!t)
            return;
        QPainter p(this);
        p.setFont(TextoDeGrafica::fuente(11, QFont::DemiBold));
        p.setPen(Fichas::texto().actual());
        p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, *t);
    }

private:
    std::function<std::optional<QString>()> texto_;
};

// Keeps the flags in the order of the bands. A prediction never calls this, so its alLimite stays
// empty.
std::vector<bool> limites(const Aislamiento::Limites& l)
{
    // Parentheses: braces would read the two iterators as a list of two flags.
    return std::vector<bool>(l.begin(), l.end());
}

// The single-number line of a measured job: the field class under ASTM; under ISO the
// rating's own name.
QString lineaMedida(const NumeroUnico& n, bool astm, const char* formatoAstm, const QString& nombre)
{
    // Under ASTM the format carries the name and nombre is ignored. With a value of 52 and a sum
    // of 28.4, "NNIC = %lld" gives "NNIC = 52 · desviación desfavorable 28.4 dB" before
    // translation; under ISO the name is followed by "= 52 dB".
    const QString inicio = astm ? traducidoCon(formatoAstm, qint64(n.valor))
                                : Idioma::traducir(nombre) + QString::asprintf(" = %lld dB", qint64(n.valor));
    return inicio + Idioma::traducir(QStringLiteral(" · desviación desfavorable "))
        + QString::asprintf("%.1f dB", n.sumaDesfavorable);
}

// The chart's subtitle says only what was done to the levels: the four texts are for both
// corrections, the noise alone, the reverberation alone and neither.
QString explicacion(bool ruido, bool tiempo, const std::array<const char*, 4>& textos)
{
    // The callers' arrays must keep this order: both, noise alone, reverberation alone, neither.
    // With ruido false and tiempo true the index is 2, the text that says no background noise was
    // measured.
    return QString::fromUtf8(textos[ruido && tiempo ? 0 : ruido ? 1 : tiempo ? 2 : 3]);
}

FamiliaDeNormas familia()
{
    return Ajustes::compartidos().d().familiaDeNormas;
}

} // namespace

// Depends only on its arguments, and fills the name and texts even when there is no result. The
// last branch takes every job that is neither impact nor prediction, so the open-plan office must
// be kept out by the caller, as revisar() does.
GraficaPro::Bandas GraficaPro::bandas(const Proyecto& proyecto, FamiliaDeNormas familia)
{
    const bool astm = familia == FamiliaDeNormas::astm;
    Bandas b;
    std::optional<NumeroUnico> numero;
    if (proyecto.trabajo == Trabajo::impacto) {
        b.malasArriba = true;
        b.nombre = QStringLiteral("L'nT");
        b.titulo = QStringLiteral("L'nT por banda · corregido");
        const bool ruido = proyecto.impacto && proyecto.impacto->ruido;
        const bool tiempo = proyecto.impacto && proyecto.impacto->reverberacion;
        b.explicacion = explicacion(ruido, tiempo,
                                    {"Ruido de fondo descontado y corregido por la reverberación de abajo. Aquí más bajo es mejor.",
                                     "Ruido de fondo descontado; sin la reverberación de abajo no se corrige. Aquí más bajo es mejor.",
                                     "Corregido por la reverberación de abajo; sin ruido de fondo medido. Aquí más bajo es mejor.",
                                     "Sin ruido de fondo ni reverberación de abajo: el nivel tal como se midió. Aquí más bajo es mejor."});
        // Without a result hayResultado stays false and the values stay empty. A result may also
        // come without a single number: the bars are then drawn with neither reference curve nor
        // number line.
        if (const auto r = Aislamiento::resultadoImpacto(proyecto)) {
            b.hayResultado = true;
            b.valores = r->lnt;
            b.alLimite = limites(r->alLimite);
            numero = astm ? r->iic : r->lntw;
            if (numero)
                b.lineaDelNumero = lineaMedida(*numero, astm, "NISR = %lld", Aislamiento::nombreDelNumero(*r));
        }
    } else if (proyecto.trabajo == Trabajo::prediccion) {
        b.previsto = true;
        b.nombre = QStringLiteral("R");
        b.titulo = QStringLiteral("R por banda · previsto");
        b.explicacion = QStringLiteral("Sin medir: sale de la masa y la rigidez de cada capa.");
        // STC is rated from 125 to 4000 Hz, one third octave above the default range. The impact
        // branch keeps 100 to 3150 Hz under both families.
        if (astm)
            b.rango = {125, 4000};
        if (const auto r = Aislamiento::resultadoPrediccion(proyecto)) {
            b.hayResultado = true;
            b.valores = r->r;
            numero = astm ? r->stc : r->rw;
            if (numero)
                b.lineaDelNumero = astm ? traducidoCon("STC previsto = %lld", qint64(numero->valor))
                                        : traducidoCon("R_w previsto = %lld dB", qint64(numero->valor));
        }
    } else {
        b.nombre = QStringLiteral("DnT");
        b.titulo = QStringLiteral("D por banda · corregido");
        const bool ruido = proyecto.aislamiento && proyecto.aislamiento->ruido;
        const bool tiempo = proyecto.aislamiento && proyecto.aislamiento->reverberacion;
        b.explicacion = explicacion(ruido, tiempo,
                                    {"Ruido de fondo descontado y corregido por la reverberación del receptor.",
                                     "Ruido de fondo descontado; sin la reverberación del receptor no se corrige.",
                                     "Corregido por la reverberación del receptor; sin ruido de fondo medido.",
                                     "Sin ruido de fondo ni reverberación del receptor: la diferencia tal como se midió."});
        if (astm)
            b.rango = {125, 4000};
        if (const auto r = Aislamiento::resultadoAereo(proyecto)) {
            b.hayResultado = true;
            b.valores = r->dnt;
            b.alLimite = limites(r->alLimite);
            numero = astm ? r->stc : r->dntw;
            if (numero)
                b.lineaDelNumero = lineaMedida(*numero, astm, "NNIC = %lld", Aislamiento::nombreDelNumero(*r));
        }
    }
    // The curve comes from the same number as the line of text, so both belong to the rating of
    // the chosen family.
    if (numero)
        b.referencia = numero->referenciaDesplazada;
    return b;
}

GraficaPro::GraficaPro(EstudioFacade& modelo, QWidget* padre) : QWidget(padre), modelo(modelo)
{
    setObjectName(QStringLiteral("GraficaPro"));
    columna_ = new QVBoxLayout(this);
    columna_->setContentsMargins(24, 24, 24, 24);
    columna_->setSpacing(10);
    for (auto senal : {&EstudioFacade::abiertosCambio, &EstudioFacade::activoIDCambio, &EstudioFacade::vistaCambio})
        connect(&modelo, senal, this, &GraficaPro::revisar);
    connect(&Ajustes::compartidos(), &Ajustes::cambio, this, &GraficaPro::revisar);
    connect(&Apariencia::compartida(), &Apariencia::aspectoCambiado, this, &GraficaPro::revisar);
    // Runs last because it fills columna_, which must exist by then.
    revisar();
}

void GraficaPro::revisar()
{
    // The order matters: bandas_ is computed first, armado is derived from it, and construir()
    // then reads both.
    const Proyecto* proyecto = modelo.proyecto();
    std::optional<std::pair<int, bool>> armado;
    bandas_.reset();
    if (proyecto && proyecto->trabajo != Trabajo::oficinaAbierta)
        bandas_ = bandas(*proyecto, familia());
    // The office job counts as having a result even with no points, since its empty state is a
    // button over the chart. For the other jobs bandas_ has just been filled, so it can be read
    // here.
    if (proyecto)
        armado = std::pair{int(proyecto->trabajo), proyecto->trabajo == Trabajo::oficinaAbierta || bandas_->hayResultado};
    // Going from no levels to a first result changes the pair from (job, false) to (job, true) and
    // rebuilds. Editing a level afterwards leaves the pair equal, so the widgets survive and are
    // only repainted.
    if (armado != armado_) {
        armado_ = armado;
        construir();
    }
    // Needed without a rebuild too: the first measured point or a change of view alters whether
    // the button shows.
    colocarBoton();
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        w->update();
    update();
}

void GraficaPro::construir()
{
    // The button is a child of the old canvas and dies with it, so the pointer is cleared before
    // colocarBoton() or eventFilter() can use it.
    irAlRecorrido_ = nullptr;
    while (QLayoutItem* item = columna_->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            // Deletion is deferred because the change may start from a click inside one of these
            // widgets, such as an action of the empty state. takeAt() hands over only the layout
            // item, which is deleted separately.
            w->deleteLater();
        }
        delete item;
    }
    if (!armado_)
        return;
    auto textos = [this]() -> std::pair<QString, QString> {
        const Proyecto* p = modelo.proyecto();
        if (!p)
            return {};
        if (p->trabajo == Trabajo::oficinaAbierta)
            return {QStringLiteral("STI a lo largo del recorrido"),
                    QStringLiteral("La marca es 0.50, donde deja de distraer. La recta es la regresión de ISO 3382-3 "
                                   "(puntos de 2 a 16 m).")};
        if (!bandas_)
            return {};
        return {bandas_->titulo, bandas_->explicacion};
    };
    columna_->addWidget(new Encabezado(textos, this));
    const auto [trabajo, hayResultado] = *armado_;
    if (Trabajo(trabajo) == Trabajo::oficinaAbierta)
        return construirOficina();
    // The empty state stands in for canvas, legend and number line. When a result appears, armado_
    // changes and construir() puts the chart in its place.
    if (!hayResultado) {
        Vacio* vacio = Trabajo(trabajo) == Trabajo::prediccion
            ? new Vacio(QStringLiteral("Todavía no hay predicción"), QStringLiteral("Agrega al menos un panel en Capas."),
                        std::nullopt,
                        Vacio::Accion{QStringLiteral("Empezar con un muro de yeso"), [this] { modelo.muroDeEjemplo(); }},
                        Vacio::Accion{QStringLiteral("Ir a Capas"), [this] { modelo.irAlPaso(Vista(Vista::diseno)); }}, this)
            : new Vacio(QStringLiteral("Todavía no hay resultado"),
                        QStringLiteral("Sale solo en cuanto estén medidos los niveles."), std::nullopt,
                        Vacio::Accion{QStringLiteral("Ir a medir"),
                                      [this] { modelo.irAlPaso(Vista(Vista::medicion)); }},
                        std::nullopt, this);
        columna_->addWidget(vacio, 1, Qt::AlignCenter);
        return;
    }
    auto* lienzo = new LienzoDeGrafica(
        [this](QPainter& p, QSizeF t) {
            if (!bandas_)
                return;
            const Bandas& b = *bandas_;
            Barras::dibujar(p, t, b.valores, b.referencia, b.malasArriba, b.rango, b.alLimite);
        },
        [this](QPointF q, QSizeF t) -> std::optional<LecturaDeGrafica> {
            if (!bandas_)
                return std::nullopt;
            const Bandas& b = *bandas_;
            return Barras::lectura(q, t, b.valores, b.referencia, b.nombre);
        },
        this);
    // The title is already available here because revisar() fills bandas_ before building.
    lienzo->leerConTeclas(Idioma::traducir(textos().first));
    columna_->addWidget(lienzo, 1);
    columna_->addWidget(new FilaDeClaves(
        [this]() -> std::vector<Clave> {
            const bool previsto = bandas_ && bandas_->previsto;
            const QColor acento = colorDeAcento();
            return {Clave(acento, previsto ? QStringLiteral("previsto") : QStringLiteral("medido"), false, true),
                    Clave(conOpacidad(acento, 0.30), QStringLiteral("fuera de la evaluación"), false, true),
                    Clave(Fichas::texto().actual(), QStringLiteral("referencia desplazada"), false, true),
                    Clave(Fichas::ambar().actual(), QStringLiteral("desviación desfavorable"), false, true)};
        },
        this));
    columna_->addWidget(new Linea(
        [this]() -> std::optional<QString> {
            return bandas_ ? bandas_->lineaDelNumero : std::nullopt;
        },
        this));
}

void GraficaPro::construirOficina()
{
    auto* lienzo = new LienzoDeGrafica(
        [this](QPainter& p, QSizeF t) {
            if (const Proyecto* proyecto = modelo.proyecto())
                GraficaDeOficina::dibujar(p, t, *proyecto);
        },
        [this](QPointF q, QSizeF t) -> std::optional<LecturaDeGrafica> {
            if (const Proyecto* proyecto = modelo.proyecto())
                return GraficaDeOficina::lectura(q, t, *proyecto);
            return std::nullopt;
        },
        this);
    lienzo->leerConTeclas(Idioma::traducir(QStringLiteral("STI a lo largo del recorrido")));
    columna_->addWidget(lienzo, 1);
    // The button belongs to the canvas and not to the layout, so colocarBoton() has to place it by
    // hand, in the canvas's coordinates.
    irAlRecorrido_ = new Boton(QStringLiteral("Ir a medir el recorrido"), Boton::Estilo::acento, Boton::Talla::m, lienzo);
    connect(irAlRecorrido_, &Boton::pulsado, this, [this] { modelo.irAlPaso(Vista(Vista::medicion)); });
    // The layout sizes the canvas later and on its own, so its resize events are watched to keep
    // the button centred.
    lienzo->installEventFilter(this);
    columna_->addWidget(new FilaDeClaves(
        [] {
            return std::vector<Clave>{Clave(colorDeAcento(), QStringLiteral("STI medido por punto"), false, true),
                                      Clave(Fichas::texto2().actual(), QStringLiteral("regresión (ISO 3382-3)"), false, true),
                                      Clave(Fichas::ambar().actual(), QStringLiteral("0.50 · distrae (r_D)"), false, true),
                                      Clave(Fichas::texto3().actual(), QStringLiteral("0.20 · privacidad (r_P)"), false, true)};
        },
        this));
    colocarBoton();
}

void GraficaPro::colocarBoton()
{
    if (!irAlRecorrido_)
        return;
    const Proyecto* proyecto = modelo.proyecto();
    // Shown only while no point is measured, and not in the measuring view, where the button would
    // lead to the view already open.
    irAlRecorrido_->setVisible(proyecto && GraficaDeOficina::puntos(*proyecto).empty()
                               && modelo.vista() != Vista::medicion);
    const QWidget* lienzo = irAlRecorrido_->parentWidget();
    const QSize b = irAlRecorrido_->sizeHint();
    // Centred across and 34 px below the middle: in a 600 × 400 canvas a 180 × 32 button lands at
    // x 210, y 218.
    irAlRecorrido_->setGeometry((lienzo->width() - b.width()) / 2, (lienzo->height() - b.height()) / 2 + 34, b.width(),
                                b.height());
}

bool GraficaPro::eventFilter(QObject* objeto, QEvent* e)
{
    // The pointer is tested first because it is null outside the office chart. The event is only
    // observed and goes on to the canvas as usual.
    if (irAlRecorrido_ && objeto == irAlRecorrido_->parentWidget() && e->type() == QEvent::Resize)
        colocarBoton();
    return QWidget::eventFilter(objeto, e);
}

void GraficaPro::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Fichas::lienzo().actual());
}
