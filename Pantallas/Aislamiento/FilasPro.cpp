/*
 * Builds the small widgets that the insulation cards stack: texts, columns, labelled rows, rating
 * figures, buttons and measurement steps. The free functions return widgets without a parent, and
 * placing them in a layout that belongs to a widget hands over their ownership. Callbacks are
 * copied into the signal connections, so whatever they capture by reference must outlive the row.
 * PasoPro settles at construction whether it can be measured, and nothing here updates it later: a
 * change of state needs a new widget.
 */
#include "Pantallas/Aislamiento/FilasPro.h"

#include "Dominio/Comun/Idioma.h"
#include "Pantallas/Estudio/PasosDelProyecto.h"
#include "SistemaDeDiseno/Componentes/Accesible.h"
#include "SistemaDeDiseno/Componentes/Interruptor.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "SistemaDeDiseno/Componentes/TextoPlano.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace TarjetasPro {

namespace {

constexpr int lado = 13;
// Used both to indent the step's text and to paint its badge, so the two stay aligned when the
// size changes.
constexpr double marca = 18;

} // namespace

QWidget* texto(const QString& fuente, double puntos, QFont::Weight peso, const ColorDinamico& color)
{
    auto* t = new Texto(fuente, puntos, peso);
    t->setColor(color);
    return t;
}

QWidget* texto(const TalCual& tal, double puntos, QFont::Weight peso, const ColorDinamico& color)
{
    auto* t = new Texto(tal, puntos, peso);
    t->setColor(color);
    return t;
}

// The children are stacked from top to bottom in the order given, and the column becomes their
// parent.
QWidget* columna(std::initializer_list<QWidget*> hijos)
{
    auto* w = new QWidget;
    auto* c = new QVBoxLayout(w);
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(0);
    for (QWidget* h : hijos)
        c->addWidget(h);
    return w;
}

// Accepts only a widget whose layout is a QVBoxLayout, such as one made by columna(): the cast is
// not checked.
void poner(QWidget* columna, QWidget* hijo)
{
    static_cast<QVBoxLayout*>(columna->layout())->addWidget(hijo);
}

QWidget* fila(const QString& etiqueta, QWidget* control)
{
    auto* f = new QWidget;
    f->setFixedHeight(40);
    auto* caja = new QHBoxLayout(f);
    caja->setContentsMargins(lado, 0, lado, 0);
    // The caption goes in untranslated because texto() translates it. The accessible name set
    // below has no such step and is translated by hand.
    caja->addWidget(texto(etiqueta, 12, QFont::Normal, Fichas::texto2()), 0, Qt::AlignVCenter);
    caja->addStretch();
    caja->addWidget(control, 0, Qt::AlignVCenter);
    // The caption beside it names it for a screen reader.
    Accesible::nombrar(control, Idioma::traducir(etiqueta));
    return f;
}

// The title does two jobs: untranslated it is the switch's object name, and it is also the row's
// caption. The starting value is given before the signal is connected, so building the row does
// not call cambiar.
QWidget* interruptor(const QString& titulo, bool valor, std::function<void(bool)> cambiar)
{
    auto* s = new Interruptor(valor);
    s->setObjectName(titulo);
    QObject::connect(s, &Interruptor::encendidoCambiado, s, [cambiar](bool v) { cambiar(v); });
    return fila(titulo, s);
}

// A secondary figure differs from the main one only in its colours. The sizes match, so two of
// them side by side line up.
QWidget* cifra(const QString& norma, const QString& figura, const QString& nombre, bool principal)
{
    auto* c = new QWidget;
    auto* col = new QVBoxLayout(c);
    col->setContentsMargins(lado, 0, lado, 0);
    col->setSpacing(2);
    col->addWidget(new Versalitas(norma, 9, principal ? Fichas::acentoTexto() : Fichas::texto3(), 0.07));
    col->addWidget(texto(figura, 34, QFont::DemiBold, principal ? Fichas::texto() : Fichas::texto2()));
    col->addWidget(texto(nombre, 10.5, QFont::Normal, Fichas::texto3()));
    return c;
}

QWidget* botonDeVacio(const QString& titulo, std::function<void()> accion)
{
    auto* f = new QWidget;
    auto* caja = new QHBoxLayout(f);
    caja->setContentsMargins(lado, 0, lado, 8);
    auto* b = new Boton(titulo, Boton::Estilo::acento, Boton::Talla::m);
    QObject::connect(b, &Boton::pulsado, b, [accion] { accion(); });
    caja->addWidget(b);
    caja->addStretch();
    return f;
}

// A running measurement outranks the rest: a step that is done and repeatable still says to wait
// while ocupado is true. The last text is left for a step that is done and cannot be repeated.
QString PasoPro::ayuda(const QString& titulo, bool hecho, bool repetible, bool ocupado)
{
    if (ocupado)
        return Idioma::traducir(QStringLiteral("Espera a que termine la medición en curso"));
    if (!hecho)
        return Idioma::formato(QStringLiteral("Medir: %@"), {titulo});
    if (repetible)
        return Idioma::formato(QStringLiteral("%@: se puede volver a medir"), {titulo});
    return Idioma::formato(QStringLiteral("%@: listo"), {titulo});
}

// puede_ needs nothing to be measuring, and the step to be either pending or repeatable. A pending
// step can start when idle, a finished one only if repeatable, and with ocupado set none can. The
// help text follows the same three flags and must stay in step with this rule.
PasoPro::PasoPro(int numero, const QString& titulo, const QString& detalle, bool hecho, bool repetible, bool ocupado,
                 std::function<void()> medir, QWidget* padre)
    : Tocable(padre), numero_(numero), hecho_(hecho), puede_(!ocupado && (!hecho || repetible))
{
    setObjectName(titulo);
    setRadio(0);
    // A step that cannot start gets no highlight, and the arrow cursor below, so that it does not
    // look clickable.
    setFondos(Fichas::dinamico([](bool) { return QColor(Qt::transparent); }),
              puede_ ? Fichas::resalte() : Fichas::dinamico([](bool) { return QColor(Qt::transparent); }));
    if (!puede_)
        setCursor(Qt::ArrowCursor);
    TextoPlano::ponerAyuda(*this, ayuda(titulo, hecho, repetible, ocupado));
    auto* col = new QVBoxLayout;
    col->setSpacing(1);
    // A step's name in a longer language takes a second line rather than leaving the card.
    auto* t = new Texto(titulo, 12, QFont::DemiBold);
    t->setColor(Fichas::texto());
    t->setWordWrap(true);
    col->addWidget(t);
    auto* d = new Nota(detalle);
    d->setFont(Dibujo::fuente(11, QFont::Normal));
    d->setColor(Fichas::texto3());
    d->setContentsMargins(0, 0, 0, 0);
    col->addWidget(d);
    // The left margin leaves room for the badge, which is painted rather than laid out: 13 + 18 +
    // 10 = 41, so the text starts 10 after the badge ends.
    disposicion()->setContentsMargins(lado + int(marca) + 10, 7, lado, 7);
    disposicion()->addLayout(col, 1);
    // Only a running measurement dims the row; a finished step that cannot be repeated keeps full
    // strength. The effect covers the painted badge as well as the texts.
    if (ocupado) {
        auto* efecto = new QGraphicsOpacityEffect(this);
        efecto->setOpacity(0.5);
        setGraphicsEffect(efecto);
    }
    // The cursor and background do not stop the signal, so the condition is tested again here
    // before measuring.
    connect(this, &Pulsable::pulsado, this, [this, medir] {
        if (puede_)
            medir();
    });
}

// The base paints first so that the badge lies on top. Its centre is at 13 + 9 = 22 across and 7 +
// 9 = 16 down, inside the margin the constructor reserved.
void PasoPro::pintar(QPainter& pintor)
{
    Tocable::pintar(pintor);
    const EstadoDePaso estado = hecho_ ? EstadoDePaso::hecho(QString()) : EstadoDePaso::falta(QString());
    pintarMarcaDePaso(pintor, QPointF(lado + marca / 2, 7 + marca / 2), numero_, estado, marca);
}

} // namespace TarjetasPro
