// The prediction card (the predicted ratings, the wall's figures, what to expect on site)
// and the layer list the wall is built with.

#include "Pantallas/Aislamiento/FilasPro.h"
#include "Dominio/Comun/EnMedioDeFrase.h"
#include "Pantallas/Aislamiento/TarjetasPro.h"

#include "Dominio/Aislamiento/Resultados.h"
#include "Dominio/Comun/Idioma.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Comun/Pedidos.h"
#include "SistemaDeDiseno/Componentes/CampoNumerico.h"
#include "SistemaDeDiseno/Componentes/CasillaYDesplegable.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "SistemaDeDiseno/Componentes/TextoPlano.h"
#include "SistemaDeDiseno/Componentes/VIcono.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace TarjetasPro {

namespace {

// Stands in for the prediction while no rating can be worked out. The button asks the model for
// the example wall, so the person can start from something to adjust.
QWidget* sinPrediccion(EstudioFacade& modelo)
{
    auto* b = new Bloque(QStringLiteral("Predicción"), true);
    b->agregar(new Nota(QStringLiteral("Hace falta al menos un panel (yeso, block, concreto…) para predecir.")));
    b->agregar(botonDeVacio(QStringLiteral("Empezar con un muro de yeso"), [&modelo] { modelo.muroDeEjemplo(); }));
    return b;
}

// An icon of a layer control, turned half round for "up" (the chevron points down).
class IconoDeCapa : public QWidget {
public:
    IconoDeCapa(const QString& nombre, bool girado, Tocable* dueno) : QWidget(dueno), nombre_(nombre), girado_(girado), dueno_(dueno)
    {
        setFixedSize(11, 11);
        // The icon lets the mouse through, so hovering and clicking reach the control that owns it
        // instead of stopping at the drawing.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The painter turns about the centre of the widget: the origin moves there, turns and
        // moves back. Turning about the corner would put the icon outside its 11 by 11 square.
        if (girado_) {
            p.translate(width() / 2.0, height() / 2.0);
            p.rotate(180);
            p.translate(-width() / 2.0, -height() / 2.0);
        }
        // Hover state and colour are read while painting, not stored, so the icon needs a repaint
        // when hover changes; control() connects that.
        pintarIcono(p, nombre_, QPointF(0, 0), 11, (dueno_->encima() ? Fichas::texto() : Fichas::texto3()).actual());
    }

private:
    QString nombre_;
    bool girado_;
    Tocable* dueno_;
};

// A small control of a layer row: hover colours the icon, a disabled one is dimmed.
Tocable* control(const QString& icono, bool girado, int ancho, bool activo, const QString& ayuda, std::function<void()> hacer)
{
    auto* t = new Tocable;
    t->setObjectName(ayuda);
    t->setRadio(7);
    t->setFixedSize(ancho, 22);
    t->setFondos(Fichas::dinamico([](bool) { return Fichas::rgb(Fichas::primario().base(), 0.12); }), Fichas::control());
    TextoPlano::ponerAyuda(*t, Idioma::traducir(ayuda));
    auto* i = new IconoDeCapa(icono, girado, t);
    t->disposicion()->addWidget(i, 0, Qt::AlignCenter);
    // Without this the icon would keep its old colour, since it does not receive the mouse itself.
    QObject::connect(t, &Componente::encimaCambiado, i, qOverload<>(&QWidget::update));
    t->setEnabled(activo);
    // The effect is added only to a disabled control. The state is fixed when the row is built: a
    // layer that stops being first or last gets its button back in a new list.
    if (!activo) {
        auto* e = new QGraphicsOpacityEffect(t);
        e->setOpacity(0.3);
        t->setGraphicsEffect(e);
    }
    QObject::connect(t, &Pulsable::pulsado, t, [hacer] { hacer(); });
    return t;
}

// A layer's row: a long name wraps beside the thickness and the buttons, and the row grows
// with it instead of widening the card's rows past its body.
class FilaDeCapa : public QWidget {
public:
    // Starts at the least height. Both labels must be assigned before the row is laid out, because
    // resizeEvent uses them without a null check.
    FilaDeCapa() { setFixedHeight(altoMinimo); }

    Texto* nombre = nullptr;
    Texto* masa = nullptr;

protected:
    void resizeEvent(QResizeEvent* evento) override
    {
        QWidget::resizeEvent(evento);
        // The layout has placed the name at its width by now.
        const int alto = std::max(altoMinimo, nombre->heightForWidth(nombre->width()) + 1 + masa->sizeHint().height() + 8);
        // Changing the height brings another resize event. The width is the same then, so the same
        // height comes out and this test ends the cycle.
        if (alto != height())
            setFixedHeight(alto);
    }

private:
    static constexpr int altoMinimo = 42;
};

} // namespace

// Lowest coincidence frequency among the wall's panels, or none when no panel has the figures for
// it. The lowest is kept because the prediction card names a single dip.
std::optional<double> coincidencia(const Proyecto& p)
{
    if (!p.muro)
        return std::nullopt;
    std::optional<double> menor;
    // Layers that are not panels, or lack a positive modulus, thickness or mass, are passed over.
    // Writing the tests as !(x > 0) also rejects NaN, which x <= 0 would let through.
    for (const Prediccion::Capa& c : p.muro->capas) {
        if (c.tipo != Prediccion::Capa::Tipo::panel || !c.moduloElastico || !(*c.moduloElastico > 0) || !(c.espesorMM > 0)
            || !(c.masaSuperficial > 0))
            continue;
        // Thickness goes from millimetres to metres before it is cubed. A panel of 12.5 mm, 10
        // kg/m² and a modulus of 2.5e9 gives about 2800 Hz. With mass and modulus unchanged, more
        // thickness lowers the frequency.
        const double h = c.espesorMM / 1000;
        const double fc = 18724.419899818397 * std::sqrt(c.masaSuperficial / (*c.moduloElastico * h * h * h / 10.92));
        // Extreme figures can still overflow or divide by zero after the cube, so a result that is
        // not finite is dropped instead of reaching the text.
        if (std::isfinite(fc) && (!menor || fc < *menor))
            menor = fc;
    }
    return menor;
}

// Chooses between three contents: the starting note when there is no R_w, the site expectation for
// any tab but the first, and otherwise the two ratings with the wall's figures.
QWidget* prediccion(EstudioFacade& modelo, const Proyecto& p, int pestana)
{
    const auto r = Aislamiento::resultadoPrediccion(p);
    if (!r || !r->rw)
        return sinPrediccion(modelo);
    const int rw = r->rw->valor;
    if (pestana != 0) {
        auto* b = new Bloque(QStringLiteral("Lo que va a pasar en obra"), true);
        b->contenido()->setSpacing(0);
        b->agregar(new Renglon(QStringLiteral("Previsto en laboratorio"), QStringLiteral("%1 dB").arg(rw), Fichas::texto()));
        b->agregar(new Filete);
        b->agregar(new Renglon(QStringLiteral("Pérdida por flancos"), QStringLiteral("3 a 8 dB"), Fichas::texto()));
        b->agregar(new Filete);
        // Takes the 3 to 8 dB of the row above off the laboratory figure, the larger loss giving
        // the lower end: 50 becomes 42 to 47 dB. That row is fixed text, so the two must change
        // together.
        b->agregar(new Renglon(QStringLiteral("Esperable medido"), Idioma::formato(QStringLiteral("%lld a %lld dB"), {qlonglong(rw - 8), qlonglong(rw - 3)}),
                               Fichas::acentoTexto()));
        b->agregar(new Nota(QStringLiteral("Esto es lo que ninguna calculadora dice. El número de laboratorio supone el muro "
                                           "solo; en obra la losa y la fachada **rodean el muro y se llevan varios dB**. Va "
                                           "en el informe.")));
        return b;
    }
    // Both ratings are shown whatever the setting; the chosen family of standards only decides
    // which of the two figures gets the flag.
    const bool astm = Ajustes::compartidos().d().familiaDeNormas == FamiliaDeNormas::astm;
    QWidget* w = columna();
    auto* fila = new QWidget;
    fila->setFixedHeight(96);
    auto* h = new QHBoxLayout(fila);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    h->addWidget(cifra(QStringLiteral("ISO 717-1"), QString::number(rw), QStringLiteral("R_w previsto"), !astm), 1,
                 Qt::AlignVCenter);
    h->addWidget(new Filete(true));
    // The STC can be missing while R_w exists, so it has its own dash; R_w was already required
    // above.
    h->addWidget(cifra(QStringLiteral("ASTM E413"), r->stc ? QString::number(r->stc->valor) : QStringLiteral("—"),
                       QStringLiteral("STC previsto"), astm),
                 1, Qt::AlignVCenter);
    poner(w, fila);
    poner(w, new Filete);
    auto* b = new Bloque(QStringLiteral("El muro"), true);
    b->contenido()->setSpacing(0);
    b->agregar(new Renglon(QStringLiteral("Espesor"), QString::asprintf("%.1f cm", r->espesor / 10), Fichas::texto()));
    b->agregar(new Filete);
    b->agregar(new Renglon(QStringLiteral("Masa"), QString::asprintf("%.1f kg/m²", r->masa), Fichas::texto()));
    // The translated text is itself the format string, so a translation must keep exactly one %.0f
    // and no other bare percent sign. The note is left out when no panel gives a frequency.
    if (const auto fc = coincidencia(p))
        b->agregar(new Nota(QString::asprintf(
            Idioma::traducir(QStringLiteral("El hundimiento cerca de **%.0f Hz** es la frecuencia de coincidencia: ahí el "
                                            "panel se vuelve transparente."))
                .toUtf8()
                .constData(),
            *fc)));
    poner(w, b);
    return w;
}

// Builds the editor of the wall from a copy. Its controls do not touch that copy: each sends the
// model a title and a function that edits the wall, and the rows are not updated here afterwards.
QWidget* listaDeCapas(EstudioFacade& modelo, const Proyecto& p)
{
    // With no wall yet the switch at the bottom starts on, as decoupled studs are set before any
    // stored wall is copied over.
    Prediccion::Elemento muro;
    muro.bastidoresDesacoplados = true;
    if (p.muro)
        muro = *p.muro;
    QWidget* w = columna();
    auto* capas = new Bloque(QStringLiteral("Las capas"));
    capas->contenido()->setSpacing(0);
    if (muro.capas.empty()) {
        capas->agregar(new Nota(QStringLiteral("Todavía no hay capas: agrégalas de un lado al otro del muro, o empieza con uno "
                                               "común y ajústalo.")));
        capas->agregar(botonDeVacio(QStringLiteral("Empezar con un muro de yeso"), [&modelo] { modelo.muroDeEjemplo(); }));
        capas->agregar(new Filete);
    }
    const int n = int(muro.capas.size());
    for (int i = 0; i < n; ++i) {
        const Prediccion::Capa& c = muro.capas[size_t(i)];
        if (i > 0)
            capas->agregar(new Filete);
        auto* fila = new FilaDeCapa;
        fila->setObjectName(QStringLiteral("capa%1").arg(i));
        auto* h = new QHBoxLayout(fila);
        h->setContentsMargins(13, 0, 13, 0);
        h->setSpacing(4);
        auto* col = new QVBoxLayout;
        col->setSpacing(1);
        fila->nombre = new Texto(c.nombre, 12, QFont::Medium);
        fila->nombre->setWordWrap(true);
        col->addWidget(fila->nombre);
        // A layer with no positive mass shows a dash instead of a misleading zero.
        fila->masa = new Texto(c.masaSuperficial > 0 ? QString::asprintf("%.1f kg/m²", c.masaSuperficial) : QStringLiteral("—"),
                               10.5);
        fila->masa->setColor(Fichas::texto3());
        col->addWidget(fila->masa);
        h->addLayout(col);
        h->addStretch();
        auto* espesor = new CampoNumerico(c.espesorMM, QStringLiteral("mm"), c.espesorMM < 20 ? 1 : 0, 74);
        espesor->setObjectName(QStringLiteral("espesor"));
        espesor->setRango(Rango{1, 500}, CampoNumerico::Fuera::acotar);
        // Name and thickness are copied because c refers to the local wall, which is gone once
        // this function returns, while the handlers live on with the row.
        const QString nombre = c.nombre;
        const double actual = c.espesorMM;
        QObject::connect(espesor, &CampoNumerico::confirmado, espesor, [&modelo, i, nombre, actual](double v) {
            const double t = std::min(std::max(v, 1.0), 500.0);
            // Confirming the field unchanged must not record an edit. The comparison is with the
            // thickness the row was built with.
            if (t == actual)
                return;
            modelo.cambiarMuro(QString::asprintf("%s a %.0f mm", nombre.toUtf8().constData(), t),
                               [i, t](Prediccion::Elemento& m) {
                                   // The edit runs on the wall the model hands over, so the index
                                   // is checked against that wall and not against the list on
                                   // screen.
                                   if (i < 0 || size_t(i) >= m.capas.size())
                                       return;
                                   Prediccion::Capa& x = m.capas[size_t(i)];
                                   if (t > 0 && x.espesorMM > 0) {
                                       // Keeps the density: surface mass grows in step with
                                       // thickness, so 15 mm at 12 kg/m² becomes 24 at 30 mm. The
                                       // mass must be worked out first, because it needs the old
                                       // thickness. A layer whose old thickness is not positive is
                                       // left alone, as there is no ratio to scale by.
                                       x.masaSuperficial = t * x.masaSuperficial / x.espesorMM;
                                       x.espesorMM = t;
                                   }
                               });
        });
        h->addWidget(espesor);
        const QString bajo = Idioma::enMedioDeFrase(Idioma::traducir(nombre));
        // Returns an edit that swaps this layer with layer j, used by both arrows. For the first
        // row, moving up would pass -1; the button is disabled there and the edit checks j as
        // well.
        const auto intercambio = [i](int j) {
            return [i, j](Prediccion::Elemento& m) {
                if (i >= 0 && j >= 0 && size_t(i) < m.capas.size() && size_t(j) < m.capas.size())
                    std::swap(m.capas[size_t(i)], m.capas[size_t(j)]);
            };
        };
        h->addWidget(control(QStringLiteral("chev"), true, 20, i > 0, QStringLiteral("Subir la capa"), [&modelo, bajo, intercambio, i] {
            modelo.cambiarMuro(Idioma::formato(QStringLiteral("Subió %@"), {bajo}), intercambio(i - 1));
        }));
        h->addWidget(control(QStringLiteral("chev"), false, 20, i < n - 1, QStringLiteral("Bajar la capa"),
                             [&modelo, bajo, intercambio, i] {
                                 modelo.cambiarMuro(Idioma::formato(QStringLiteral("Bajó %@"), {bajo}), intercambio(i + 1));
                             }));
        h->addWidget(control(QStringLiteral("x"), false, 22, true, QStringLiteral("Quitar la capa"), [&modelo, bajo, i] {
            modelo.cambiarMuro(Idioma::formato(QStringLiteral("Quitó %@"), {bajo}), [i](Prediccion::Elemento& m) {
                // Erasing shifts the later layers down one place, so the indices held by the rows
                // already on screen no longer match; the bounds check keeps a stale one from
                // reaching past the end.
                if (i >= 0 && size_t(i) < m.capas.size())
                    m.capas.erase(m.capas.begin() + i);
            });
        }));
        capas->agregar(fila);
    }

    auto* agregar = new QWidget;
    agregar->setFixedHeight(42);
    auto* ha = new QHBoxLayout(agregar);
    ha->setContentsMargins(13, 0, 13, 0);
    ha->addWidget(texto(QStringLiteral("Agregar"), 12, QFont::Normal, Fichas::texto2()));
    ha->addStretch();
    // The first option carries an empty value as a prompt, and choosing it adds nothing.
    QList<Opcion> opciones{{QString(), Idioma::traducir(QStringLiteral("Elige una capa"))}};
    for (const Prediccion::Capa& c : Prediccion::catalogo())
        opciones.push_back({c.nombre, c.nombre});
    auto* picker = new Desplegable(opciones, QString());
    picker->setObjectName(QStringLiteral("agregarCapa"));
    QObject::connect(picker, &Desplegable::elegida, picker, [&modelo](const QVariant& valor) {
        const QString nombre = valor.toString();
        const auto& catalogo = Prediccion::catalogo();
        // The name is the key into the catalogue: with two entries of the same name the first
        // would be added.
        const auto c = std::find_if(catalogo.begin(), catalogo.end(), [&](const Prediccion::Capa& x) { return x.nombre == nombre; });
        if (nombre.isEmpty() || c == catalogo.end())
            return;
        Prediccion::Capa copia = *c;
        // The copy gets its own identifier, so adding the same catalogue layer twice does not give
        // two layers with one id.
        copia.id = QUuid::createUuid();
        // The new layer goes at the end, the far side of the wall in the order the rows are read;
        // the arrows move it from there.
        modelo.cambiarMuro(Idioma::formato(QStringLiteral("Agregó %@"), {Idioma::enMedioDeFrase(Idioma::traducir(nombre))}),
                           [copia](Prediccion::Elemento& m) { m.capas.push_back(copia); });
    });
    ha->addWidget(picker);
    capas->agregar(agregar);
    capas->agregar(new Filete);

    auto* propia = new QWidget;
    propia->setFixedHeight(36);
    auto* hp = new QHBoxLayout(propia);
    hp->setContentsMargins(8, 0, 8, 0);
    auto* boton = new Boton(QStringLiteral("Capa propia…"), Boton::Estilo::fantasma, Boton::Talla::m);
    QObject::connect(boton, &Boton::pulsado, boton, [&modelo] { Pedidos::agregarCapaPropia(modelo); });
    hp->addWidget(boton);
    hp->addStretch();
    // The hint wraps beside the button rather than widen the card's rows past its body.
    auto* sentido = new Texto(QStringLiteral("de un lado al otro del muro"), 10.5);
    sentido->setColor(Fichas::texto3());
    sentido->setWordWrap(true);
    sentido->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Set flush right, a wrapped line inks up to three points past where the label's layout
    // ends it.
    sentido->setContentsMargins(0, 0, 4, 0);
    hp->addWidget(sentido, 1);
    capas->agregar(propia);
    poner(w, capas);

    auto* bastidores = new Bloque(QStringLiteral("Bastidores"), true);
    // The switch changes one flag of the wall and leaves its layers alone. The title depends on
    // the new state, so turning it on and off read as different edits.
    bastidores->agregar(interruptor(QStringLiteral("Desacoplados"), muro.bastidoresDesacoplados, [&modelo](bool v) {
        modelo.cambiarMuro(Idioma::traducir(v ? QStringLiteral("Bastidores desacoplados") : QStringLiteral("Un solo bastidor")),
                           [v](Prediccion::Elemento& m) { m.bastidoresDesacoplados = v; });
    }));
    bastidores->agregar(new Nota(QStringLiteral("**Por qué dos bastidores y no uno:** con uno solo las dos caras quedan "
                                                "amarradas y el muro vibra como una sola pieza. Desacoplarlos cuesta el ancho "
                                                "del muro, no dinero.")));
    poner(w, bastidores);
    return w;
}

} // namespace TarjetasPro
