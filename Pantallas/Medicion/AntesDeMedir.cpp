/*
 * Shows the checks made before a take: result rows on the left, two level meters on the right and
 * a footer whose accent button starts the run. Signals from the model, the sweep level and the
 * settings all land in refrescar, which rewrites the texts, the button state and the layout and
 * asks for a repaint; pintar then reads the rows from the model again. The row geometry is
 * repeated in pintar, ayudaEn, resizeEvent and altoDelCuerpo, so a changed margin has to reach all
 * four. Starting leads to a noise measurement or, when an earlier noise still holds, straight on
 * to the take.
 */
#include "Pantallas/Medicion/AntesDeMedir.h"

#include "Dominio/Pasos/Nombres.h"
#include "SistemaDeDiseno/Componentes/Accesible.h"
#include "SistemaDeDiseno/Componentes/TextoPlano.h"
#include "SistemaDeDiseno/Elision.h"

#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Nucleo/Audio/Tomador.h"
#include "Pantallas/Graficas/Ejes.h"
#include "Pantallas/Medicion/MedidoresDeToma.h"
#include "SistemaDeDiseno/EqIcono.h"
#include "SistemaDeDiseno/Componentes/Componente.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QAccessibleWidget>
#include <QToolTip>

namespace {

QFont letraDelTitulo()
{
    return Dibujo::fuente(12.5, QFont::Medium);
}

QFont letraDelDetalle()
{
    return Dibujo::fuente(10.5);
}

// The body starts at y = 95: a 36 header, a 58 heading and a 1 hairline. At the nominal width the
// meters get x = 20 + 348 + 22 = 390 up to 740, so 350.
constexpr int ancho = 760, alCuerpo = 36 + 58 + 1, columna = 348, filaAlta = 56, pieAlto = altoDelPieDeToma;

QColor colorDe(Revision::Estado e)
{
    switch (e) {
    case Revision::Estado::bien: return Fichas::verde();
    case Revision::Estado::aviso: return Fichas::ambar();
    case Revision::Estado::mal: return Fichas::rojo();
    }
    return Fichas::texto3();
}

// Takes in `mal` as well as `aviso`, so a row that blocks the start is also counted in the
// header's total.
bool esAviso(const Revision& r)
{
    return r.estado != Revision::Estado::bien;
}

} // namespace

// The check rows as the keyboard and a screen reader have them: one stop, read as its
// rows' titles, details and values; the screen paints the rows under it.
class FilasDeRevision : public QWidget {
public:
    explicit FilasDeRevision(QWidget* padre) : QWidget(padre)
    {
        // The function-local static installs the factory once per process, with the first
        // instance; the comma operator only gives the initialiser a value.
        static const bool instalado = (QAccessible::installFactory(acceso), true);
        Q_UNUSED(instalado);
        setFocusPolicy(Qt::TabFocus);
        // The widget lies over the painted rows, so the pointer has to pass through it to the
        // screen, which answers the tooltip requests.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void ponerTexto(const QString& nombre, const QString& texto)
    {
        // Set only on a real change: refrescar runs on many signals, and an unchanged text should
        // not be announced again to a screen reader.
        if (accessibleName() != nombre)
            setAccessibleName(nombre);
        if (accessibleDescription() != texto)
            setAccessibleDescription(texto);
    }
    // Both conditions are needed, because `anillo_` keeps its last value after the focus has gone.
    bool conAnillo() const { return hasFocus() && anillo_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!conAnillo())
            return;
        QPainter p(this);
        Dibujo::pintarFoco(p, QRectF(rect()), 6);
    }
    void focusInEvent(QFocusEvent* evento) override
    {
        anillo_ = Dibujo::focoDelTeclado(evento);
        update();
        QWidget::focusInEvent(evento);
    }
    void focusOutEvent(QFocusEvent* evento) override
    {
        // The repaint is only scheduled here; by the time it runs hasFocus is false and the ring
        // is left out.
        update();
        QWidget::focusOutEvent(evento);
    }

private:
    static QAccessibleInterface* acceso(const QString&, QObject* objeto)
    {
        // The class has no Q_OBJECT, so its meta-object name is that of QWidget and the type has
        // to be tested with a cast. Null for other objects lets Qt ask its remaining factories.
        if (auto* filas = dynamic_cast<FilasDeRevision*>(objeto))
            return new QAccessibleWidget(filas, QAccessible::StaticText);
        return nullptr;
    }
    bool anillo_ = false;
};

void pintarMarca(QPainter& p, QPointF esquina, Revision::Estado estado)
{
    const QColor color = colorDe(estado);
    // The disc has radius 9 and fills the 18 × 18 box; the check icon, 9 wide, starts 4.5 before
    // the centre so that it sits in the middle.
    const QPointF centro = esquina + QPointF(9, 9);
    p.setPen(Qt::NoPen);
    p.setBrush(conOpacidad(color, 0.15));
    p.drawEllipse(centro, 9, 9);
    if (estado == Revision::Estado::bien)
        EqIcono{Icono::check, 9}.dibujar(p, centro - QPointF(4.5, 4.5), color);
    else
        TextoDeGrafica::dibujar(p, estado == Revision::Estado::aviso ? QStringLiteral("!") : QStringLiteral("×"), centro,
                                Dibujo::fuente(10, QFont::Bold), color);
}

// Members are initialised in the order the header declares them: `pie_` has to stay after
// `cerrar_` and `empezar_`, since the footer is built from those two pointers.
AntesDeMedir::AntesDeMedir(EstudioFacade& modelo, QWidget* padre)
    : SuperficieOscura(padre), modelo_(modelo),
      cabecera_(new CabeceraDeToma({}, {}, false, [this] { cerrarPantallaDeToma(modelo_); }, this)),
      entrada_(new MedidorConRotulo(QStringLiteral("Entrada del micrófono"), {-24, -12},
                                    QStringLiteral("Habla normal cerca del micrófono. **Tiene que caer en la franja verde**: "
                                                   "más abajo se pierde en el ruido, más arriba satura."),
                                    &modelo, this)),
      salida_(new MedidorConRotulo(QStringLiteral("Salida a la bocina"), {-12, -6}, {}, nullptr, this)),
      filas_(new FilasDeRevision(this)),
      cerrar_(botonDeToma(QStringLiteral("Cerrar"), Boton::Estilo::normal, this)),
      empezar_(botonDeToma(QStringLiteral("Empezar a medir"), Boton::Estilo::acento, this)),
      pie_(pieDeToma(this, {cerrar_, empezar_}))
{
    empezar_->setAtajo(QKeySequence(Qt::Key_Return));
    connect(cerrar_, &Boton::pulsado, this, [this] { cerrarPantallaDeToma(modelo_); });
    connect(empezar_, &Boton::pulsado, this, &AntesDeMedir::empezarAMedir);
    connect(&modelo, &EstudioFacade::revisionesCambio, this, &AntesDeMedir::refrescar);
    connect(&modelo, &EstudioFacade::activoIDCambio, this, &AntesDeMedir::refrescar);
    connect(&modelo, &EstudioFacade::falloDelMicrofonoCambio, this, &AntesDeMedir::refrescar);
    connect(&modelo.tomador(), &Tomador::nivelDelBarridoCambio, this, &AntesDeMedir::refrescar);
    connect(&modelo.tomador(), &Tomador::escuchandoCambio, this, &AntesDeMedir::refrescar);
    connect(&Ajustes::compartidos(), &Ajustes::cambio, this, &AntesDeMedir::refrescar);
    // A device's volume changes unannounced: the checks are read again as the screen shows.
    modelo.revisar();
    // The first fill does not wait for a signal; until it runs the header has no text and the
    // output meter neither levels nor note.
    refrescar();
}

QWidget* AntesDeMedir::accionPrincipal() const
{
    // The cast gives both branches of the conditional a common type; the two pointer classes do
    // not convert to each other.
    return empezar_->isEnabled() ? static_cast<QWidget*>(empezar_) : filas_;
}

QWidget* AntesDeMedir::filas() const
{
    return filas_;
}

bool AntesDeMedir::filasConAnillo() const
{
    return filas_->conAnillo();
}

QString AntesDeMedir::cuenta(const std::vector<Revision>& revisiones)
{
    // With five rows, one in `aviso` and one in `mal`, this gives 2 and the text reads "5
    // revisiones · 2 avisos". With none the second part is left out.
    const qint64 avisos = std::count_if(revisiones.begin(), revisiones.end(), esAviso);
    QString texto = Idioma::formato(QStringLiteral("%lld revisiones"), {qint64(revisiones.size())});
    if (avisos == 1)
        texto += Idioma::traducir(QStringLiteral(" · 1 aviso"));
    else if (avisos > 1)
        texto += Idioma::formato(QStringLiteral(" · %lld avisos"), {avisos});
    return texto;
}

QString AntesDeMedir::nota(const std::vector<Revision>& revisiones)
{
    // The row is recognised by its untranslated title, so that title must stay the same here and
    // where the model writes it.
    for (const Revision& r : revisiones)
        if (r.titulo == QLatin1String("Ruido de fondo") && r.estado != Revision::Estado::bien)
            return Idioma::traducir(QStringLiteral("El ruido de fondo se puede medir igual y queda anotado."));
    return Idioma::traducir(QStringLiteral("Todo listo."));
}

bool AntesDeMedir::sePuedeEmpezar(const std::vector<Revision>& revisiones)
{
    // Only `mal` blocks; `aviso` lets the user go on. An empty list passes too, as none_of is true
    // for it.
    return std::none_of(revisiones.begin(), revisiones.end(), [](const Revision& r) { return r.estado == Revision::Estado::mal; });
}

void AntesDeMedir::refrescar()
{
    const auto& d = Ajustes::compartidos().d();
    // The sweep level is relative to the output cap: a cap of -6 dBFS and a level of -12 dB leave
    // at -18 dBFS.
    const double sale = d.topeDeSalida + modelo_.tomador().nivelDelBarrido();
    salida_->ponerNiveles(sale, d.topeDeSalida);
    const QString nota = traducidoCon("El barrido sale a %.0f dBFS, con el tope de seguridad en %.0f. Se cambia en **Ajustes · "
                                      "Audio**.",
                                      sale, d.topeDeSalida);
    salida_->ponerNota(nota);
    empezar_->setEnabled(sePuedeEmpezar(modelo_.revisiones()));
    QStringList leidas;
    for (const Revision& r : modelo_.revisiones()) {
        QString fila = Idioma::traducir(r.titulo);
        if (!r.detalle.isEmpty())
            fila += QStringLiteral(": ") + Idioma::traducir(r.detalle);
        // A lone dash is a placeholder for the eye: it is painted in the row but not read aloud.
        // The test is on the untranslated value.
        if (!r.valor.isEmpty() && r.valor != QStringLiteral("—"))
            fila += QStringLiteral(" (") + Idioma::traducir(r.valor) + QLatin1Char(')');
        leidas << fila;
    }
    filas_->ponerTexto(cuenta(modelo_.revisiones()), leidas.join(QStringLiteral(". ")));
    // The class name is needed because the local string `nota` hides the static method.
    pie_->setNota(AntesDeMedir::nota(modelo_.revisiones()));
    // Without an active study the pointer is null and the header shows the title alone.
    const EstudioFacade::Abierto* a = modelo_.activo();
    cabecera_->ponerTextos(Idioma::traducir(QStringLiteral("Antes de medir"))
                               + (a ? QStringLiteral(" · ") + Nombres::delProyecto(a->proyecto) : QString()),
                           cuenta(modelo_.revisiones()));
    updateGeometry();
    // The number of rows or the height of a note can change while the window keeps its size, so no
    // resize would arrive by itself. The handler ignores its argument, which is why null will do.
    resizeEvent(nullptr);
    update();
}

int AntesDeMedir::altoDelCuerpo() const
{
    // Worked out for the nominal width, not the current one, so the hint does not depend on the
    // size it leads to. Five rows take 280; if the meters need less, the body is 20 + 280 + 20 =
    // 320.
    const int filas = int(modelo_.revisiones().size()) * filaAlta;
    const int derecha = ancho - 20 - (20 + columna + 22);
    const int medidores = entrada_->alto(derecha) + 18 + salida_->alto(derecha);
    return 20 + std::max(filas, medidores) + 20;
}

QSize AntesDeMedir::sizeHint() const
{
    return {ancho, alCuerpo + altoDelCuerpo() + pieAlto};
}

void AntesDeMedir::resizeEvent(QResizeEvent*)
{
    cabecera_->setGeometry(0, 0, width(), 36);
    // Reaches 6 beyond the rows at each side and 4 above and below, which leaves room for the
    // focus ring around them: five rows give 360 × 288 at (14, 111).
    filas_->setGeometry(20 - 6, alCuerpo + 20 - 4, columna + 12,
                        std::max(1, int(modelo_.revisiones().size()) * filaAlta + 8));
    const int x = 20 + columna + 22, w = width() - 20 - x;
    entrada_->setGeometry(x, alCuerpo + 20, w, entrada_->alto(w));
    // QRect's bottom is the last row inside the rectangle, hence the + 1 before the gap of 18 that
    // altoDelCuerpo also counts.
    salida_->setGeometry(x, entrada_->geometry().bottom() + 1 + 18, w, salida_->alto(w));
    colocarPieDeToma(pie_);
}

void AntesDeMedir::pintar(QPainter& p)
{
    // Heading: the icon box and what this screen is for.
    QPainterPath caja;
    caja.addRoundedRect(QRectF(18, 36 + 14, 30, 30), 7, 7);
    p.fillPath(caja, conOpacidad(colorDeAcento(), 0.16));
    EqIcono{Icono::mic, 16}.dibujar(p, {25, 36 + 21}, colorDeAcento());
    p.setFont(Dibujo::fuente(12.5));
    p.setPen(Fichas::texto2().actual());
    const QString paraQue = Idioma::traducir(QStringLiteral("Revisa el micrófono, la bocina y el ruido antes de que suene nada."));
    // Read as the screen's instruction too.
    Accesible::ponerLecturas(this, {paraQue});
    p.drawText(QRectF(60, 36, width() - 80, 58), Qt::AlignVCenter | Qt::TextWordWrap, paraQue);
    p.fillRect(QRectF(0, alCuerpo - 1, width(), 1), Fichas::filete().actual());

    const auto& revisiones = modelo_.revisiones();
    double y = alCuerpo + 20;
    const double x = 20;
    for (size_t i = 0; i < revisiones.size(); ++i) {
        const Revision& r = revisiones[i];
        if (i > 0)
            p.fillRect(QRectF(x, y, columna, 1), Fichas::filete().actual());
        pintarMarca(p, {x, y + 11 + 3}, r.estado);
        const QFont valor = Dibujo::fuente(11);
        const QString v = Idioma::traducir(r.valor);
        // The value is measured first because title and detail share what it leaves: a value 60
        // wide leaves 348 - 30 - 60 - 8 = 250. ayudaEn repeats this sum and has to agree with it.
        const double anchoValor = QFontMetricsF(valor).horizontalAdvance(v);
        TextoDeGrafica::dibujar(p, v, {x + columna, y + 11 + 3 + 8}, valor, Fichas::texto2(), TextoDeGrafica::Ancla::fin);
        const double anchoTexto = columna - 30 - anchoValor - 8;
        // One line each; the tooltip has them whole (`ayudaEn`).
        const QString titulo = Elision::elidir(QFontMetricsF(letraDelTitulo()), Idioma::traducir(r.titulo),
                                               Qt::ElideRight, anchoTexto);
        const QString detalle = Elision::elidir(QFontMetricsF(letraDelDetalle()), Idioma::traducir(r.detalle),
                                                Qt::ElideRight, anchoTexto);
        TextoDeGrafica::dibujar(p, titulo, {x + 30, y + 11 + 9}, letraDelTitulo(), Fichas::texto(),
                                TextoDeGrafica::Ancla::inicio);
        TextoDeGrafica::dibujar(p, detalle, {x + 30, y + 11 + 29}, letraDelDetalle(), Fichas::texto3(),
                                TextoDeGrafica::Ancla::inicio);
        y += filaAlta;
    }

}

QString AntesDeMedir::ayudaEn(QPointF punto) const
{
    const auto& revisiones = modelo_.revisiones();
    const double y = punto.y() - (alCuerpo + 20);
    // Negative heights are turned away before the division, as converting one to size_t would be
    // undefined. A point at y = 180 is 65 into the rows, and 65 / 56 gives row 1, the second.
    if (punto.x() < 20 || punto.x() > 20 + columna || y < 0)
        return {};
    const size_t i = size_t(y / filaAlta);
    if (i >= revisiones.size())
        return {};
    const Revision& r = revisiones[i];
    // As the row is drawn: title and detail share what the value leaves.
    const double anchoValor = QFontMetricsF(Dibujo::fuente(11)).horizontalAdvance(Idioma::traducir(r.valor));
    const double anchoTexto = columna - 30 - anchoValor - 8;
    const QString titulo = Idioma::traducir(r.titulo), detalle = Idioma::traducir(r.detalle);
    if (QFontMetricsF(letraDelTitulo()).horizontalAdvance(titulo) <= anchoTexto &&
        QFontMetricsF(letraDelDetalle()).horizontalAdvance(detalle) <= anchoTexto)
        return {};
    return detalle.isEmpty() ? titulo : titulo + QLatin1Char('\n') + detalle;
}

bool AntesDeMedir::event(QEvent* evento)
{
    if (evento->type() == QEvent::ToolTip) {
        auto* pedido = static_cast<QHelpEvent*>(evento);
        if (const QString texto = ayudaEn(pedido->pos()); !texto.isEmpty())
            TextoPlano::mostrarAyuda(pedido->globalPos(), texto, this);
        else
            QToolTip::hideText();
        // The event counts as handled even without a text: the pointer may have come from a
        // shortened row to a whole one, and the old tooltip is hidden above.
        return true;
    }
    return SuperficieOscura::event(evento);
}

void AntesDeMedir::empezarAMedir()
{
    // The test behind the button's enabled state, made again at the press against the rows the
    // model holds now.
    if (!sePuedeEmpezar(modelo_.revisiones()))
        return;
    // A noise measured earlier in this run still holds: back from a failed take, the
    // checks lead straight to the position instead of another 30 s of silence.
    if (modelo_.ruidoVigente() && !modelo_.midiendoAlgo()) {
        modelo_.ponerPantallaDeToma(std::nullopt);
        modelo_.seguirConLaToma();
        modelo_.asegurarEscucha();
        return;
    }
    modelo_.ponerPantallaDeToma(std::nullopt);
    modelo_.ponerMostrandoRuido(true);
    // With a measurement already running the noise screen is shown but no second one is started.
    if (!modelo_.midiendoAlgo())
        modelo_.empezarRuido(RuidoDeFondo::Condicion::conClima);
}
