// The coverage brake and the coverage per face.

#include "Pantallas/Diseno/SeccionesDeDiseno.h"

#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Comun/Imprimir.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Diseno/BarraDelFreno.h"
#include "Pantallas/Inspector/Piezas.h"
#include "SistemaDeDiseno/Componentes/Anillo.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"

#include <QHBoxLayout>
#include <QPainter>

#include <cmath>

namespace {

// One way out: title and cost, detail, and the coverage it would leave.
class TarjetaDeSalida : public Componente {
public:
    // The contents are fixed when the card is built; the one thing it remembers is whether it is
    // the recommended one, for painting.
    explicit TarjetaDeSalida(const FrenoDeCobertura::Salida& salida, QWidget* padre = nullptr)
        : Componente(padre), recomendada_(salida.recomendada)
    {
        setObjectName(QStringLiteral("salida"));
        auto* pila = new QVBoxLayout(this);
        pila->setContentsMargins(11, 9, 11, 9);
        pila->setSpacing(3);
        auto* arriba = new QHBoxLayout;
        auto* titulo = new Texto(salida.titulo, 12.5, QFont::DemiBold);
        titulo->setWordWrap(true);
        // A way out without a cost shows a word in place of an amount, in a fainter colour.
        auto* costo = new Texto(salida.costo ? Formato::pesos(*salida.costo) : QStringLiteral("obra"), 12.5, QFont::DemiBold);
        costo->setColor(salida.costo ? Fichas::texto() : Fichas::texto3());
        costo->setObjectName(QStringLiteral("costo"));
        // The title takes the spare width and wraps, while the cost keeps its own width and stays
        // level with the first line.
        arriba->addWidget(titulo, 1);
        arriba->addSpacing(6);
        arriba->addWidget(costo, 0, Qt::AlignTop);
        pila->addLayout(arriba);
        auto* detalle = new Texto(salida.detalle, 11.5);
        detalle->setColor(Fichas::texto2());
        detalle->setWordWrap(true);
        pila->addWidget(detalle);
        // The translated sentence is itself a printf format, so a translation must keep one %.0f
        // and the doubled percent sign. A coverage of 0.45 prints as 45. The UTF-8 bytes are a
        // temporary that lasts until asprintf has returned.
        auto* queda = new Texto(QString::asprintf(Idioma::traducir(QStringLiteral("quedaría en %.0f %% de cobertura"))
                                                      .toUtf8()
                                                      .constData(),
                                                  salida.cobertura * 100),
                                10.5);
        queda->setColor(Fichas::texto3());
        pila->addWidget(queda);
    }

protected:
    // The recommended card has a faint accent fill and an accent border, the others a plain fill
    // and no border. Colours are asked for at each paint, so a repaint picks up a changed theme.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor acento = Dibujo::acento();
        Dibujo::caja(p, rect(), 7, recomendada_ ? Dibujo::conOpacidad(acento, 0.16) : Fichas::inset().actual(),
                     recomendada_ ? std::optional(acento) : std::nullopt);
    }

private:
    bool recomendada_;
};

} // namespace

namespace SeccionesDeDiseno {

// Equal stretch gives the rings equal shares of the width, and `margen` applies above and below.
// The layout makes the rings children of the row; the row itself has no parent until the caller
// places it.
QWidget* filaDeAnillos(const std::vector<Anillo*>& anillos, int margen)
{
    auto* fila = new QWidget;
    auto* h = new QHBoxLayout(fila);
    h->setContentsMargins(0, margen, 0, margen);
    h->setSpacing(0);
    for (Anillo* a : anillos)
        h->addWidget(a, 1, Qt::AlignVCenter);
    return fila;
}

// Worded to fit in the middle of a sentence, before "de las superficies". The limits are tested
// from the top: 0.97 is "prácticamente todas", 0.8 is "tres cuartas partes" and 0.62 is "el 62 %".
QString fraccion(double x)
{
    if (x >= 0.95)
        return Idioma::traducir(QStringLiteral("prácticamente todas"));
    if (x >= 0.7)
        return Idioma::traducir(QStringLiteral("tres cuartas partes"));
    return QString::asprintf("el %.0f %%", x * 100);
}

QWidget* frenoDeCobertura(const Proyecto&, const FrenoDeCobertura& freno)
{
    auto* columna = new Columna;
    columna->setObjectName(QStringLiteral("frenoDeCobertura"));
    // The larger share leads, so the panel speaks both for a version that already covers too much
    // and for a target that would need it: 0.72 needed with 0.4 in place shows 72.
    const double m = std::max(freno.necesaria, freno.actual);
    auto* cabeza = new QWidget;
    auto* pila = new QVBoxLayout(cabeza);
    pila->setContentsMargins(13, 13, 13, 13);
    pila->setSpacing(4);
    // The printed figure stops at 100, since a target may ask for more surface than there is: 1.3
    // prints 100. The bar below receives the uncapped value.
    auto* cifra = new Texto(QString::asprintf("%.0f", std::min(m, 1.0) * 100), 40, QFont::DemiBold);
    cifra->setObjectName(QStringLiteral("cifra"));
    pila->addWidget(cifra);
    pila->addWidget(new Versalitas(freno.actual > 0.6 ? QStringLiteral("% de cobertura en esta versión")
                                                      : QStringLiteral("% de cobertura que pide el objetivo"),
                                   9.5, Fichas::texto3(), 0.07));
    // The arguments follow the order of %.2f and %s, so a translation has to keep that order. The
    // doubled percent sign prints as one.
    auto* parrafo = new Nota(Idioma::imprimir(QStringLiteral("El objetivo de **%.2f s** pide cubrir %s de las superficies. "
                                                             "Pasado el 60 %% el recinto queda muerto: las voces pierden "
                                                             "cuerpo, hablar cansa y los del fondo oyen menos, no más."),
                                              freno.objetivo, fraccion(std::min(freno.necesaria, 1.0))));
    parrafo->setObjectName(QStringLiteral("porque"));
    parrafo->setEstilo(11.5);
    pila->addWidget(parrafo);
    pila->addSpacing(4);
    // The limit of 0.6 is also written in the texts above, in the bar's own scale label and in the
    // face colours of coberturaPorCara; they have to move together.
    auto* barra = new BarraDelFreno(m, 0.6);
    barra->setObjectName(QStringLiteral("barraDelFreno"));
    pila->addWidget(barra);
    columna->agregar(cabeza);

    // There are words for two counts: exactly three gives "tres", and other sizes read "dos".
    auto* salidas = new Bloque(Idioma::traducir(QStringLiteral("Tienes %1 salidas"))
                                   .arg(freno.salidas.size() == 3 ? Idioma::traducir(QStringLiteral("tres"))
                                                                  : Idioma::traducir(QStringLiteral("dos"))),
                               true);
    auto* tarjetas = new QWidget;
    auto* v = new QVBoxLayout(tarjetas);
    v->setContentsMargins(13, 0, 13, 0);
    v->setSpacing(8);
    for (const auto& s : freno.salidas)
        v->addWidget(new TarjetaDeSalida(s));
    salidas->agregar(tarjetas);
    if (freno.porQue)
        salidas->agregar(new Nota(Idioma::traducir(QStringLiteral("**Por qué pasa:** ")) + *freno.porQue));
    columna->agregar(salidas, 1);
    return columna;
}

// Shows the coverage of the active version, taken from the model when the column is built; the
// column does not refresh itself.
QWidget* coberturaPorCara(EstudioFacade& modelo, const Proyecto&)
{
    auto* columna = new Columna;
    columna->setObjectName(QStringLiteral("coberturaPorCara"));
    const auto c = modelo.cobertura(modelo.versionActiva());
    auto* porCara = new Bloque(QStringLiteral("Por cara"));
    Filas filas(porCara);
    bool primera = true;
    for (const auto& cara : c.porCara) {
        // The warning colours win over the accent of the first face. Faces at 0.62, 0.55 and 0.3
        // come out red, amber and plain; a first face at 0.3 would have the accent.
        const ColorDinamico tono = cara.fraccion >= 0.6   ? Fichas::rojo()
                                   : cara.fraccion >= 0.5 ? Fichas::ambar()
                                   : primera              ? Fichas::acentoTexto()
                                                          : Fichas::texto();
        filas.renglon(new Renglon(cara.cara.nombre, QString::asprintf("%.0f %%", cara.fraccion * 100), tono));
        // Cleared whatever colour the first face got, so the accent does not pass to a later one.
        primera = false;
    }
    columna->agregar(porCara);
    auto* todo = new Bloque(QStringLiteral("Todo el recinto"), true);
    // Absorption and diffusion are fractions that add up to the treated share: 0.25 and 0.1 show
    // as 35 of 100. The second ring is the fixed limit, for comparison.
    todo->agregar(filaDeAnillos({new Anillo((c.absorcion + c.difusion) * 100, 100, QStringLiteral("Tratado"), acentoBase()),
                                 new Anillo(60, 100, QStringLiteral("Tope"), Fichas::rojo())},
                                0));
    // The choice of note comes from the model and not from the rows above.
    todo->agregar(new Nota(modelo.coberturaCerca()
                               ? QStringLiteral("**Una cara ya pasa del 50 %.** Pasado el 60 % el recinto se oye muerto "
                                                "y encerrado.")
                               : QStringLiteral("Pasado el **60 %** el recinto se oye muerto y encerrado. La app avisa "
                                                "antes de llegar.")));
    columna->agregar(todo, 1);
    return columna;
}

} // namespace SeccionesDeDiseno
