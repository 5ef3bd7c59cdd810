/*
 * Shows the three steps of measuring a room as side-by-side columns, each with a drawing, a
 * caption, a numbered title and a note. The texts are worked out by a static function from the
 * project and the sweep length, so they can be built without the dialog. A refresh hands each
 * column its step, at construction and again when the open projects, the active one or the
 * settings change. The button and the Return key close the guide and then try to start measuring;
 * closing goes through the model, which holds whether the guide is showing.
 */
#include "Pantallas/Medicion/GuiaDeTresPasos.h"

#include "Dominio/Bocinas/Bocinas.h"
#include "Dominio/Comun/Formato.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Graficas/Ejes.h"
#include "Pantallas/Graficas/Grafica.h"
#include "Pantallas/Medicion/MedidoresDeToma.h"
#include "SistemaDeDiseno/Apariencia.h"
#include "SistemaDeDiseno/Componentes/Accesible.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/CasillaYDesplegable.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "SistemaDeDiseno/Componentes/Componente.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QShortcut>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int anchoDeColumna = 193;  // (640 − 2 × 18 − 2 × 12) / 3
// Adds up to 113: 10 of margin, 72 of drawing, 8 of gap, 13 for the caption line and 10 of margin.
// The painting repeats these numbers by hand, so a change here must be carried there too.
constexpr double panelAlto = 10 + 72 + 8 + 13 + 10;

QFont fuenteDelTitulo()
{
    return Dibujo::fuente(12.5, QFont::Medium);
}

// Measures the title wrapped at 167 (193 less the 26 kept for the number's circle), the same width
// and font it is painted with. If the two differed, the note below would overlap the title or
// drift away from it. The 400 is only a generous limit for the wrapping.
double altoDelTitulo(const QString& titulo)
{
    return QFontMetricsF(fuenteDelTitulo())
        .boundingRect(QRectF(0, 0, anchoDeColumna - 26, 400), Qt::TextWordWrap, titulo)
        .height();
}

// One step's column. Its width never changes and its height follows the text, so it has to be
// given a step before its size means anything. The colours are read while painting, which is why a
// change of appearance needs only a repaint.
class ColumnaDePaso : public QWidget {
public:
    ColumnaDePaso(int numero, GuiaDeTresPasos::Dibujo dibujo, QWidget* padre)
        : QWidget(padre), numero_(numero), dibujo_(dibujo)
    {
        setFixedWidth(anchoDeColumna);
        connect(&Apariencia::compartida(), &Apariencia::aspectoCambiado, this, qOverload<>(&QWidget::update));
        connect(&Apariencia::compartida(), &Apariencia::versionCambiada, this, qOverload<>(&QWidget::update));
    }

    void ponerPaso(const GuiaDeTresPasos::Paso& paso)
    {
        // Kept for the paint, which reads the caption, title and text from this copy.
        paso_ = paso;
        // Read as what it paints: its number and title, its text and the drawing's caption.
        Accesible::leerComo(this, QAccessible::Section,
                            {QString::number(numero_) + QStringLiteral(". ") + paso.titulo, QString(paso.texto).remove(QStringLiteral("**")), paso.pie});
        // Mirrors the vertical layout of the paint: panel, 10, title row, 10, note. The title row
        // is at least 18, the height of the circle, so a title 15 high gives 113 + 10 + 18 + 10 =
        // 151 plus the note. Rounding up keeps a fraction of a pixel from cutting the last line.
        setFixedHeight(int(std::ceil(panelAlto + 10 + std::max(18.0, altoDelTitulo(paso.titulo)) + 10
                                     + altoDeNota(paso.texto, anchoDeColumna, 11))));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath panel;
        // The half-pixel inset centres the one-pixel outline on whole pixels, so it stays sharp
        // and inside the widget.
        panel.addRoundedRect(QRectF(0.5, 0.5, width() - 1, panelAlto - 1), 8, 8);
        p.fillPath(panel, Fichas::lcd().actual());
        p.setPen(QPen(Fichas::filete().actual(), 1));
        p.drawPath(panel);
        p.save();
        p.translate(0, 10);
        GuiaDeTresPasos::dibujar(p, dibujo_, {double(width()), 72});
        p.restore();
        // The caption is placed by its centre: 96.5 is the middle of the 13-high line that starts
        // at 90.
        TextoDeGrafica::dibujar(p, paso_.pie, {width() / 2.0, 10 + 72 + 8 + 6.5}, Dibujo::fuente(10),
                                Fichas::texto3());
        const double y = panelAlto + 10;
        const QColor acento = colorDeAcento();
        p.setPen(QPen(conOpacidad(acento, 0.38), 1));
        p.setBrush(Qt::NoBrush);
        // A 17-wide circle plus its one-pixel pen fills an 18 square, whose centre (9, y + 9) is
        // where the number goes.
        p.drawEllipse(QRectF(0.5, y + 0.5, 17, 17));
        TextoDeGrafica::dibujar(p, QString::number(numero_), {9, y + 9}, Dibujo::fuente(9.5, QFont::DemiBold), Fichas::acentoTexto());
        p.setFont(fuenteDelTitulo());
        p.setPen(Fichas::texto().actual());
        p.drawText(QRectF(26, y, width() - 26, 400), Qt::TextWordWrap, paso_.titulo);
        // The note starts below the taller of circle and title, with the same expression that set
        // the column's height; keep both alike.
        pintarNota(p, paso_.texto,
                   QRectF(0, y + std::max(18.0, altoDelTitulo(paso_.titulo)) + 10, width(), 400), 11, Fichas::texto2());
    }

private:
    int numero_;
    GuiaDeTresPasos::Dibujo dibujo_;
    GuiaDeTresPasos::Paso paso_;
};

} // namespace

// Builds the captions, titles and texts from four values: microphone height, whole seconds of
// sweep, positions and sounding speakers. With no project it uses 1.2 m, 3 positions and 2
// speakers, which the last step shows as 6 takes.
std::array<GuiaDeTresPasos::Paso, 3> GuiaDeTresPasos::pasos(const Proyecto* proyecto, double duracionDelBarrido)
{
    const double H = proyecto ? proyecto->plan.altura : 1.2;
    // Casting NaN or infinity to an integer is undefined, so those become 0. The cast drops
    // decimals: 6.9 reads as 6 s.
    const qint64 D = std::isfinite(duracionDelBarrido) ? qint64(duracionDelBarrido) : 0;
    // A plan with no positions yet counts as one, so the last step then uses the single-position
    // wording.
    const qint64 P = proyecto ? std::max<qint64>(qint64(proyecto->plan.posiciones.size()), 1) : 3;
    const qint64 B = proyecto ? qint64(Bocinas::bocinasQueSuenan(*proyecto).size()) : 2;

    std::array<Paso, 3> r;
    r[0].pie = Idioma::formato(QStringLiteral("a %@ · %@ del muro"), {Formato::m(H, 2), Formato::m(1, 0)});
    r[0].titulo = Idioma::traducir(QStringLiteral("Pon el micrófono donde se escucha"));
    r[0].texto = traducidoCon("A la altura de la oreja —**%.2f m** sentado, 1.60 de pie— y a un metro largo de cualquier "
                              "muro. Si lo pegas a la pared mides la pared, no el recinto.",
                              H);
    r[1].pie = Idioma::formato(QStringLiteral("%lld s por posición"), {D});
    r[1].titulo = Idioma::traducir(QStringLiteral("Deja que suene el barrido completo"));
    r[1].texto = Idioma::formato(QStringLiteral("%lld s de un tono que sube. **No hables, no te muevas**: el micrófono no "
                                                "distingue tu silla de una reflexión."),
                                 {D});
    // With one position the takes equal the speakers, hence B passed twice: 2 speakers read as 2
    // takes. A count of 0 or 1 speakers uses the singular sentence.
    if (P == 1) {
        r[2].pie = Idioma::traducir(QStringLiteral("una posición"));
        r[2].titulo = Idioma::traducir(QStringLiteral("Con Control, una basta"));
        r[2].texto = B > 1 ? Idioma::formato(QStringLiteral("**Una posición y %lld bocinas son %lld tomas**: sirve para un "
                                                            "diagnóstico rápido. Para el informe completo la norma pide tres."),
                                             {B, B})
                           : Idioma::traducir(QStringLiteral("**Una posición y una bocina son una toma**: sirve para un "
                                                             "diagnóstico rápido. Para el informe completo la norma pide tres."));
    } else {
        r[2].pie = Idioma::traducir(QStringLiteral("igual en cada una"));
        // The title counts the positions left after the first: 2 gives "la otra", 3 gives the word
        // "dos", and 5 gives the figure 4.
        r[2].titulo = P == 2 ? Idioma::traducir(QStringLiteral("Repite en la otra"))
                             : Idioma::formato(QStringLiteral("Repite en las otras %@"),
                                               {P == 3 ? Idioma::traducir(QStringLiteral("dos")) : QString::number(P - 1)});
        // Takes are positions times speakers, 3 × 2 = 6. In the singular sentence they equal the
        // positions, so P fills both places.
        r[2].texto = B > 1 ? Idioma::formato(QStringLiteral("Una sola posición es una anécdota. **%lld lugares con %lld bocinas "
                                                            "son %lld tomas**: ya se puede promediar y la norma te las acepta."),
                                             {P, B, P * B})
                           : Idioma::formato(QStringLiteral("Una sola posición es una anécdota. **%lld lugares con una bocina "
                                                            "son %lld tomas**: ya se puede promediar y la norma te las acepta."),
                                             {P, P});
    }
    return r;
}

void GuiaDeTresPasos::dibujar(QPainter& p, Dibujo dibujo, QSizeF lienzo)
{
    // A 100 × 56 frame centred across the canvas. With the 72-high canvas the columns use, the 8
    // above leaves 8 below.
    const QRectF r(lienzo.width() / 2 - 50, 8, 100, 56);
    const QColor acento = colorDeAcento();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    switch (dibujo) {
    case Dibujo::micro: {
        p.setPen(QPen(Fichas::texto2().actual(), 1.2));
        p.drawRect(r);
        const QPointF micro(r.left() + 25, r.bottom() - 12);
        p.setPen(QPen(acento, 1.4));
        p.drawEllipse(micro, 5, 5);
        QPen raya(acento, 1);
        // Dashes are measured in pen widths, so with a pen of 1 they are 3 long and 3 apart.
        raya.setDashPattern({3, 3});
        p.setPen(raya);
        p.drawLine(micro, QPointF(r.right() - 22, r.top() + 12));
        p.setPen(QPen(Fichas::texto2().actual(), 1));
        p.drawRect(QRectF(r.right() - 22, r.top() + 6, 12, 10));
        break;
    }
    case Dibujo::barrido: {
        QPolygonF tono;
        tono << QPointF(r.left(), r.center().y());
        // Sixty segments trace 1.1 turns of a sine with a swing of 16. The minus makes it rise
        // first, since y grows downwards; at i = 60 it ends about 9.4 above the middle.
        for (int i = 1; i <= 60; ++i)
            tono << QPointF(r.left() + i / 60.0 * r.width(), r.center().y() - 16 * std::sin(2.2 * M_PI * i / 60));
        p.setPen(QPen(acento, 1.5));
        p.drawPolyline(tono);
        p.setPen(QPen(Fichas::texto3().actual(), 1));
        p.drawPolyline(QPolygonF{r.topLeft(), r.bottomLeft(), r.bottomRight()});
        break;
    }
    case Dibujo::posiciones: {
        p.setPen(QPen(Fichas::texto2().actual(), 1.2));
        p.drawRect(r);
        // Three dots are drawn whatever the number of positions in the plan; only the texts follow
        // the project.
        const QPointF puntos[] = {{r.left() + 20, r.bottom() - 14}, {r.center().x(), r.top() + 14}, {r.right() - 18, r.bottom() - 18}};
        QFont numero;
        numero.setPointSizeF(6.5);
        numero.setBold(true);
        for (int i = 0; i < 3; ++i) {
            // Pen and brush are set again on each turn, so a disc does not depend on what drawing
            // the previous number left in the painter.
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(Fichas::rellenoDeAcento()));
            p.drawEllipse(puntos[i], 5, 5);
            TextoDeGrafica::dibujar(p, QString::number(i + 1), puntos[i], numero, Qt::white);
        }
        break;
    }
    }
    p.restore();
}

// The columns must exist before the closing refresh, which fills all three slots without checking
// them.
GuiaDeTresPasos::GuiaDeTresPasos(EstudioFacade& modelo, QWidget* padre)
    : Modal(QStringLiteral("info"), QStringLiteral("¿Cómo se mide un recinto?"),
            QStringLiteral("Tres cosas, y ninguna es difícil. La app te avisa si algo no cuadra antes de que sea tarde."), 640,
            true, padre),
      modelo_(modelo), noVolver_(new Casilla(QStringLiteral("No volver a enseñarlo"))),
      medir_(new Boton(QStringLiteral("Entendido, a medir"), Boton::Estilo::acento))
{
    setDato(QStringLiteral("3 pasos"));
    auto* cuerpo = new QWidget;
    auto* columna = new QVBoxLayout(cuerpo);
    columna->setContentsMargins(18, 18, 18, 18);
    columna->setSpacing(16);
    auto* fila = new QHBoxLayout;
    fila->setSpacing(12);
    const Dibujo dibujos[] = {Dibujo::micro, Dibujo::barrido, Dibujo::posiciones};
    for (int i = 0; i < 3; ++i) {
        columnas_[size_t(i)] = new ColumnaDePaso(i + 1, dibujos[i], cuerpo);
        // Aligned at the top because each column sets its own height from its text.
        fila->addWidget(columnas_[size_t(i)], 0, Qt::AlignTop);
    }
    columna->addLayout(fila);
    auto* nota = new Nota(QStringLiteral("Esto sale **la primera vez y cuando lo pidas** desde «¿Cómo se mide?» en la tarjeta "
                                         "de Posiciones. Si ya mediste cien recintos, lo apagas en Ajustes y no vuelve a "
                                         "aparecer."),
                          cuerpo);
    nota->setEstilo(11.5);
    nota->setWordWrap(true);
    columna->addWidget(nota);
    setCuerpo(cuerpo);

    // The tick stands at the footer's left, the button at its right.
    if (auto* pie = qobject_cast<QHBoxLayout*>(this->pie()->layout())) {
        // The tick was created without a parent; entering the footer's layout gives it one. The
        // stretch after it pushes the button to the right.
        pie->insertWidget(0, noVolver_);
        pie->insertStretch(1, 1);
    }
    agregarBoton(medir_);
    // The keyboard starts on the way on, not on the tick that Space would turn.
    setFocusProxy(medir_);
    connect(medir_, &Boton::pulsado, this, &GuiaDeTresPasos::aMedir);
    connect(this, &Modal::cerrar, this, &GuiaDeTresPasos::cerrarGuia);
    // Esc is the study window's: it closes through the model without honouring the tick.
    barra()->setAtajoEsc(false);
    auto* entrar = new QShortcut(QKeySequence(Qt::Key_Return), this);
    // Window context lets Return work wherever the keyboard focus is in the window, not just on
    // the button.
    entrar->setContext(Qt::WindowShortcut);
    connect(entrar, &QShortcut::activated, this, &GuiaDeTresPasos::aMedir);

    for (auto senal : {&EstudioFacade::abiertosCambio, &EstudioFacade::activoIDCambio})
        connect(&modelo, senal, this, &GuiaDeTresPasos::refrescar);
    connect(&Ajustes::compartidos(), &Ajustes::cambio, this, &GuiaDeTresPasos::refrescar);
    refrescar();
}

void GuiaDeTresPasos::refrescar()
{
    const auto p = pasos(modelo_.proyecto(), Ajustes::compartidos().d().duracionDelBarrido);
    // The cast holds because the constructor puts only these columns in the array, which is
    // declared with plain widgets since their class is local to this file.
    for (size_t i = 0; i < 3; ++i)
        static_cast<ColumnaDePaso*>(columnas_[i])->ponerPaso(p[i]);
}

void GuiaDeTresPasos::cerrarGuia()
{
    // An unset tick leaves the stored preference as it was; it does not turn the guide back on.
    if (noVolver_->encendida()) {
        Ajustes& a = Ajustes::compartidos();
        a.cambiar([](Ajustes::Datos& d) { d.mostrarLaGuia = false; });
        a.guardar();
    }
    modelo_.ponerMostrandoGuia(false);
}

void GuiaDeTresPasos::aMedir()
{
    // Closing comes first, so the guide goes away and the tick is honoured even when one of the
    // checks below stops the measurement.
    cerrarGuia();
    const Proyecto* p = modelo_.proyecto();
    if (!p || !p->plan.aceptado || modelo_.pantallaDeToma())
        return;
    // A sweep already under way that holds takes is left alone; one with none yet does not stop
    // the start.
    if (const auto abierto = modelo_.barridoEnCurso(); abierto && !abierto->tomas.empty())
        return;
    // Position 1 is used when the model proposes no next one.
    modelo_.medirEn(modelo_.siguientePosicion().value_or(1));
}
