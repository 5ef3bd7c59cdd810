/*
 * Builds the dark screen shown before a take: the position to stand at, where it lies in the room,
 * a microphone meter, and buttons that start the take here or repeat the previous one. Its texts
 * are derived again from the study model, the current project and the settings. Changes in the
 * model, the settings or the listening state all land in refrescar, which rewrites the texts, lays
 * the children out and repaints. Child widgets carry the header, meter and footer, while pintar
 * draws the rest at offsets that have to agree with resizeEvent and altoDeColumna.
 */
#include "Dominio/Bocinas/Bocinas.h"
#include "Dominio/Comun/EnMedioDeFrase.h"
#include "Dominio/Comun/Imprimir.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Nucleo/Audio/Tomador.h"
#include "Nucleo/Medicion/Excitacion.h"
#include "Pantallas/Graficas/Ejes.h"
#include "Pantallas/Medicion/MedidoresDeToma.h"
#include "Pantallas/Medicion/Tomas.h"
#include "SistemaDeDiseno/Componentes/Accesible.h"
#include "SistemaDeDiseno/Componentes/Componente.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QPainter>

namespace {

// columnaX adds the left margin of 20, the 60 wide microphone drawing and a gap of 30. The text
// column so starts at 110 and, on a screen 620 wide, has 620 - 110 - 20 = 490 to itself.
constexpr int ancho = 620, cabeza = 36, pieAlto = altoDelPieDeToma, columnaX = 20 + 60 + 30;

// The result points into the project's own plan, so use it at once and don't keep it across a
// change of the plan. It is null without a project and for a number the plan doesn't hold.
const Posicion* posicionDelPlan(const Proyecto* p, qint64 numero)
{
    if (!p)
        return nullptr;
    for (const Posicion& q : p->plan.posiciones)
        if (q.numero == numero)
            return &q;
    return nullptr;
}

MargenPorBanda margenes(const EstudioFacade& modelo)
{
    return {modelo.ultimaToma(), Ajustes::compartidos().d().exigencia.margenT20, 60, 48};
}

QString dondePararse(qint64 posicion)
{
    return Idioma::formato(QStringLiteral("Ponte en la %lld"), {posicion});
}

} // namespace

ModoCampo::ModoCampo(EstudioFacade& modelo, qint64 posicion, QWidget* padre)
    : SuperficieOscura(padre), modelo_(modelo), posicion_(posicion),
      cabecera_(new CabeceraDeToma({}, {}, false, [this] { cerrarPantallaDeToma(modelo_); }, this)),
      medidor_(new MedidorConRotulo(QStringLiteral("Entrada del micrófono"), {-24, -12},
                                    QStringLiteral("Con el micrófono ya en su sitio, **que caiga en la franja verde** antes "
                                                   "de tocar «Medir aquí»."),
                                    &modelo, this)),
      repetir_(botonDeToma(QStringLiteral("Repetir la anterior"), Boton::Estilo::normal, this)),
      medir_(botonDeToma(QStringLiteral("Medir aquí"), Boton::Estilo::acento, this)),
      pie_(pieDeToma(this, {repetir_, medir_}))
{
    medir_->setAtajo(QKeySequence(Qt::Key_Return));
    connect(medir_, &Boton::pulsado, this, [this] { modelo_.empezarToma(posicion_); });
    connect(repetir_, &Boton::pulsado, this, [this] {
        // The previous position is asked for at the click, not captured here, so the button
        // follows the model's state at that moment; without one, nothing starts.
        if (const auto anterior = modelo_.posicionAnterior())
            modelo_.empezarToma(*anterior);
    });
    for (auto senal : {&EstudioFacade::ultimaTomaCambio, &EstudioFacade::abiertosCambio, &EstudioFacade::activoIDCambio,
                       &EstudioFacade::falloDelMicrofonoCambio})
        connect(&modelo, senal, this, &ModoCampo::refrescar);
    // The sweep length and the T20 margin come from the settings, so a change there alters the
    // seconds in the footer and the strips under the meter.
    connect(&Ajustes::compartidos(), &Ajustes::cambio, this, &ModoCampo::refrescar);
    connect(&modelo.tomador(), &Tomador::escuchandoCambio, this, &ModoCampo::refrescar);
    refrescar();
}

QString ModoCampo::titulo() const
{
    QString nivel;
    if (const Proyecto* p = modelo_.proyecto())
        nivel = p->plan.nivel == NivelISO::control      ? QStringLiteral("Control")
                : p->plan.nivel == NivelISO::ingenieria ? QStringLiteral("Ingeniería")
                                                        : QStringLiteral("Precisión");
    return Idioma::formato(QStringLiteral("Modo campo · precisión %@"), {Idioma::enMedioDeFrase(Idioma::traducir(nivel))});
}

QString ModoCampo::derecha() const
{
    const Proyecto* p = modelo_.proyecto();
    const qint64 N = p ? qint64(p->plan.posiciones.size()) : 0;
    // Without a project the usual pair of loudspeakers is assumed.
    const qint64 S = p ? qint64(Bocinas::bocinasQueSuenan(*p).size()) : 2;
    // Takes are numbered through the positions in order, S to each: position 3 with two
    // loudspeakers covers (3 - 1) * 2 + 1 = 5 to 3 * 2 = 6. With S at 0 the range would run
    // backwards, so that case names no takes.
    const qint64 n = posicion_, primera = (n - 1) * S + 1, ultima = n * S;
    if (S == 2)
        return Idioma::formato(QStringLiteral("posición %lld de %lld · tomas %lld y %lld"), {n, N, primera, ultima});
    if (S == 1)
        return Idioma::formato(QStringLiteral("posición %lld de %lld · toma %lld"), {n, N, primera});
    if (S == 0)
        return Idioma::formato(QStringLiteral("posición %lld de %lld"), {n, N});
    return Idioma::formato(QStringLiteral("posición %lld de %lld · tomas %lld a %lld"), {n, N, primera, ultima});
}

QString ModoCampo::lugar() const
{
    const Posicion* q = posicionDelPlan(modelo_.proyecto(), posicion_);
    if (!q)
        return Idioma::traducir(QString());
    QString donde = modelo_.lugar(*q);
    if (!donde.isEmpty())
        donde[0] = donde[0].toUpper();
    // The translated text serves as the printf format itself, so every translation must keep
    // exactly one floating-point conversion for q->z.
    const QString alto = QString::asprintf(Idioma::traducir(QStringLiteral("%.2f")).toUtf8().constData(), q->z);
    return Idioma::formato(QStringLiteral("%@, a un metro de los muros y a %@ del piso."), {donde, alto});
}

double segundosDelTurno(const Proyecto& proyecto, double barrido, double cola)
{
    // Each loudspeaker: its signal, the tail recorded after it, and about a second and a
    // half of opening, pre-roll and the output queue.
    double segundos = 0;
    // With a 10 s sweep and a 2 s tail, a loudspeaker adds 10 + 2 + 1.5 = 13.5 s. The sub swaps
    // only the sweep for its own signal length.
    for (Bocina::Letra letra : Bocinas::bocinasQueSuenan(proyecto))
        segundos += (letra == Bocina::Letra::sub ? Medicion::duracionDelSub : barrido) + cola + 1.5;
    return segundos;
}

QString ModoCampo::nota() const
{
    const auto& d = Ajustes::compartidos().d();
    const Proyecto* p = modelo_.proyecto();
    if (p && p->recinto().bocinas.empty())
        return Idioma::traducir(QStringLiteral("No hay bocinas en el plano: pon al menos una en Recinto."));
    // Without a project two loudspeakers are assumed, at the sweep plus 2.5 s each: a 10 s sweep
    // gives 25 s.
    const double segundos = p ? segundosDelTurno(*p, d.duracionDelBarrido, modelo_.colaDeLaToma())
                              : (d.duracionDelBarrido + 2.5) * 2;
    const qint64 S = p ? qint64(Bocinas::bocinasQueSuenan(*p).size()) : 2;
    // One loudspeaker plays alone: no plural and no "one after the other".
    if (S == 1)
        return traducidoCon("Suena la bocina · unos %.0f s", segundos);
    const QString cuales = S == 2 ? Idioma::traducir(QStringLiteral("las dos bocinas"))
                                  : Idioma::formato(QStringLiteral("las %lld bocinas"), {S});
    return Idioma::imprimir(QStringLiteral("Suenan %@, una tras otra · unos %.0f s"), cuales, segundos);
}

// Adds up the heading (40), a gap, the line with the place (18), a gap and the meter, then the
// strips only once there is a last take. resizeEvent and pintar repeat these numbers, so change
// them together.
double ModoCampo::altoDeColumna() const
{
    const int w = ancho - columnaX - 20;
    double h = 40 + 4 + 18 + 22 + medidor_->alto(w);
    if (!modelo_.ultimaToma().empty())
        h += 18 + margenes(modelo_).altoTotal(w);
    return h;
}

QSize ModoCampo::sizeHint() const
{
    // The left side needs 10 + 180 for the microphone drawing, which sets the least height when
    // the text column is shorter.
    return {ancho, int(cabeza + 20 + std::max(10.0 + 180, altoDeColumna()) + 20 + pieAlto)};
}

void ModoCampo::refrescar()
{
    // Where to stand, for a screen reader too, from before the screen first shows: the
    // screen is called by it.
    Accesible::ponerLecturas(this, {dondePararse(posicion_), lugar()});
    cabecera_->ponerTextos(titulo(), derecha());
    repetir_->setEnabled(modelo_.posicionAnterior().has_value());
    pie_->setNota(nota());
    updateGeometry();
    // Called directly because new content may need a new layout while the widget keeps its size;
    // the handler ignores its event, so null will do.
    resizeEvent(nullptr);
    update();
}

void ModoCampo::resizeEvent(QResizeEvent*)
{
    cabecera_->setGeometry(0, 0, width(), cabeza);
    const int w = width() - columnaX - 20;
    medidor_->setGeometry(columnaX, cabeza + 20 + 40 + 4 + 18 + 22, w, medidor_->alto(w));
    colocarPieDeToma(pie_);
}

void ModoCampo::pintar(QPainter& p)
{
    p.save();
    p.translate(20, cabeza + 20 + 10);
    pintarMicrofono(p, {60, 180});
    p.restore();
    const double x = columnaX, y = cabeza + 20;
    QFont grande = Dibujo::fuente(32, QFont::DemiBold);
    grande.setLetterSpacing(QFont::AbsoluteSpacing, -0.6);
    const QString donde = dondePararse(posicion_);
    TextoDeGrafica::dibujar(p, donde, {x, y + 20}, grande, Fichas::texto(), TextoDeGrafica::Ancla::inicio);
    TextoDeGrafica::dibujar(p, lugar(), {x, y + 40 + 4 + 9}, Dibujo::fuente(12.5), Fichas::texto2(),
                            TextoDeGrafica::Ancla::inicio);
    // QRect::bottom() is the top plus the height minus 1, so the 1 reaches the meter's real lower
    // edge before the gap of 18 that altoDeColumna counts.
    if (!modelo_.ultimaToma().empty())
        margenes(modelo_).pintar(p, QRectF(x, medidor_->geometry().bottom() + 1 + 18, width() - x - 20, 200));
}
