/*
 * Builds the inspector column and its footer buttons for the outputs step, from the project and
 * its quotation as they stand at the moment of the call. The column picks its blocks by whether a
 * quotation exists, what kind of job it is and whether it is installed; the footer offers the next
 * action for that same state. Controls change nothing here: each one passes its value to the
 * model. Apart from the timer that enables one footer button, no code here refreshes a widget, so
 * a change of state shows when the column or footer is built again. The handlers keep a reference
 * to the model, which must outlive the widgets.
 */
#include "Pantallas/Salidas/InspectorSalidas.h"
#include "Dominio/Catalogo/TextoDeCotizacion.h"

#include "Dominio/Catalogo/Catalogo.h"
#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Comun/TraducirEn.h"
#include "Dominio/Pasos/Proyectos.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Comun/Pedidos.h"
#include "Pantallas/Inspector/Piezas.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/CampoNumerico.h"
#include "SistemaDeDiseno/Componentes/CasillaYDesplegable.h"
#include "SistemaDeDiseno/Componentes/Perilla.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "SistemaDeDiseno/Componentes/Teclas.h"

#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace Salidas {

namespace {

// The button is returned without a parent, so the layout it is added to must take it over. It is
// also the context of its own connection, which therefore ends with it.
Boton* botonAncho(const QString& titulo, Boton::Estilo estilo, std::function<void()> accion)
{
    auto* b = new Boton(titulo, estilo, Boton::Talla::s);
    b->setAncho(Boton::estirar);
    QObject::connect(b, &Boton::pulsado, b, std::move(accion));
    return b;
}

// The layout makes the child belong to the new box; the box itself has no parent until the caller
// places it.
QWidget* conMargen(QWidget* hijo, int izquierda, int arriba, int derecha, int abajo)
{
    auto* caja = new QWidget;
    auto* l = new QVBoxLayout(caja);
    l->setContentsMargins(izquierda, arriba, derecha, abajo);
    l->addWidget(hijo);
    return caja;
}

// The margin knob over 0 … 60 %: every step it reports is one margin edit, so each
// step rescales the lines from the margin of the step before.
QWidget* margen(EstudioFacade& modelo, double porcentaje)
{
    // The knob works in percent and its value is passed on as percent, though the quotation stores
    // a fraction.
    auto* perilla = new Perilla(porcentaje, 0, 60, QStringLiteral("%"), QStringLiteral("Sobre catálogo"),
                                [&modelo](double x) { modelo.cambiarMargenDeCotizacion(x); });
    perilla->setObjectName(QStringLiteral("perilla"));
    QWidget* caja = conMargen(perilla, 0, 4, 0, 4);
    caja->setObjectName(QStringLiteral("margen"));
    return caja;
}

// Shown for a job without a quotation that is not a treatment. Whether there is a result decides
// only the note; the page count and the delivery row appear in both cases.
Bloque* bloqueInforme(EstudioFacade& modelo, const Proyecto& p)
{
    auto* b = new Bloque(QStringLiteral("Informe"));
    Filas filas(b);
    filas.renglon(new Renglon(QStringLiteral("Páginas"), QString::number(modelo.paginasDelInforme().size()), Fichas::texto()));
    // The delivery date is optional and is read only in the branch where it is present.
    filas.renglon(p.informeEntregado
                      ? new Renglon(QStringLiteral("Entregado"), Formato::fechaCorta(*p.informeEntregado), Fichas::verde())
                      : new Renglon(QStringLiteral("Entregado"), Idioma::traducir(QStringLiteral("todavía no")), Fichas::texto2()));
    b->agregar(conSangria(new Nota(Proyectos::tieneResultadoPro(p)
                                       ? QStringLiteral("Este trabajo entrega **un número**, no una propuesta: la portada, "
                                                        "el resultado, la curva y cómo se midió.")
                                       : QStringLiteral("Falta el resultado: el informe sale en cuanto esté calculado."))));
    return b;
}

// Stands in for the quotation blocks of a treatment job until there is a quotation; its button
// leads to the design step.
Bloque* bloqueSinCotizacion(EstudioFacade& modelo)
{
    auto* b = new Bloque(QStringLiteral("Cotización"));
    b->agregar(conSangria(new Nota(QStringLiteral("Todavía no hay una versión con piezas para cotizar."))));
    auto* ir = new Boton(QStringLiteral("Ir a Diseño"), Boton::Estilo::acento, Boton::Talla::m);
    QObject::connect(ir, &Boton::pulsado, ir, [&modelo] { modelo.irAlPaso(Vista(Vista::diseno)); });
    b->agregar(conMargen(ir, 13, 0, 13, 8));
    return b;
}

Bloque* bloqueMargen(EstudioFacade& modelo, const Cotizacion& c)
{
    // The quotation's mark-up, not a take's margin above the noise: German says them apart.
    auto* b = new Bloque(Idioma::traducirEn(QStringLiteral("cotización"), QStringLiteral("Margen")));
    // The stored fraction becomes a percentage for the knob: 0.15 is shown as 15.
    b->agregar(margen(modelo, c.margen * 100));
    b->agregar(conSangria(new Nota(QStringLiteral("Se aplica a los materiales, no a la mano de obra. **La partida tocada se marca.**"))));
    return b;
}

// Added only when the model reports that the quotation no longer matches its version. The button
// leaves the rebuilding to the model.
Bloque* bloqueDesfasada(EstudioFacade& modelo)
{
    auto* b = new Bloque(QStringLiteral("La propuesta cambió"));
    b->agregar(conSangria(new Nota(QStringLiteral("Las piezas de la versión ya no son las de esta cotización. Rehacerla "
                                                  "toma las de ahora con el **mismo folio**."))));
    b->agregar(conMargen(botonAncho(QStringLiteral("Rehacer desde la versión"), Boton::Estilo::acento,
                                    [&modelo] { modelo.rehacerCotizacion(); }),
                         13, 0, 13, 8));
    return b;
}

// The sending date is also the state: with a date the quotation reads as sent, without one as a
// draft.
Bloque* bloqueEstado(const Cotizacion& c)
{
    auto* b = new Bloque(QStringLiteral("Estado"));
    b->agregar(c.enviada ? new Renglon(QStringLiteral("Cotización"),
                                       Idioma::formato(QStringLiteral("mandada · %@"), {Formato::fechaCorta(*c.enviada)}),
                                       Fichas::verde())
                         : new Renglon(QStringLiteral("Cotización"), Idioma::traducir(QStringLiteral("borrador")),
                                       Fichas::texto2()));
    return b;
}

// Each control starts from the quotation passed in and reports to its own model call. The
// quotation is used only while building, so no handler refers to it afterwards.
Bloque* bloqueCobro(EstudioFacade& modelo, const Cotizacion& c)
{
    auto* b = new Bloque(QStringLiteral("Cómo se cobra"));
    // The options carry the boolean itself as their value, so the chosen one goes to the model
    // with no lookup by label.
    auto* etapas = new Teclas({Opcion{false, Idioma::traducir(QStringLiteral("Todo"))},
                               Opcion{true, Idioma::traducir(QStringLiteral("Por etapas"))}},
                              c.porEtapas);
    etapas->setObjectName(QStringLiteral("porEtapas"));
    etapas->setAccessibleName(Idioma::traducir(QStringLiteral("Cómo se cobra")));
    etapas->setCrece(true);
    QObject::connect(etapas, &Teclas::elegida, etapas, [&modelo](const QVariant& v) { modelo.cambiarPorEtapas(v.toBool()); });
    b->agregar(conMargen(etapas, 13, 0, 13, 6));

    Filas filas(b);
    // Stored as a fraction but shown, limited and reported in percent: 0.5 appears as 50, and
    // typing 60 sends 60.
    auto* anticipo = new CampoNumerico(c.anticipo * 100, QStringLiteral("%"), 0, 70);
    anticipo->setObjectName(QStringLiteral("anticipo"));
    anticipo->setRango(Rango{0, 100}, CampoNumerico::Fuera::acotar);
    QObject::connect(anticipo, &CampoNumerico::valorCambiado, anticipo,
                     [&modelo](double x) { modelo.cambiarAnticipo(x); });
    filas.control(QStringLiteral("Anticipo"), anticipo);

    auto* vigencia = new CampoNumerico(double(c.vigenciaDias), QStringLiteral("días"), 0, 84);
    vigencia->setObjectName(QStringLiteral("vigencia"));
    // The lower limit is set here at one day, so zero days is outside the range; the upper one
    // comes from the shared ranges.
    vigencia->setRango(Rango{1, Rangos::vigencia.maximo}, CampoNumerico::Fuera::acotar);
    QObject::connect(vigencia, &CampoNumerico::valorCambiado, vigencia,
                     [&modelo](double x) { modelo.cambiarVigencia(x); });
    filas.control(QStringLiteral("Vigencia"), vigencia);

    const QString catalogo = Formato::moneda();
    // A quotation without a currency of its own uses the catalogue's, which also hides the
    // exchange rate below.
    const QString moneda = c.moneda.value_or(catalogo);
    QList<Opcion> monedas;
    for (const QString& codigo : Formato::monedas())
        monedas << Opcion{codigo, codigo};
    auto* teclas = new Teclas(monedas, moneda);
    teclas->setObjectName(QStringLiteral("moneda"));
    QObject::connect(teclas, &Teclas::elegida, teclas,
                     [&modelo](const QVariant& v) { modelo.cambiarMonedaDeCotizacion(v.toString()); });
    filas.control(QStringLiteral("Moneda"), teclas);

    // The rate is wanted only when the two currencies differ. It says how much of the quotation's
    // currency one unit of the catalogue's is worth: with a catalogue in MXN and a quotation in
    // USD the row reads "1 MXN =" and the field's unit is USD. Without a stored rate it starts at
    // 1. The test runs once, while building, so the row comes or goes only with a new block.
    if (moneda != catalogo) {
        auto* tipo = new CampoNumerico(c.tipoDeCambio.value_or(1), moneda, 4, 110);
        tipo->setObjectName(QStringLiteral("tipoDeCambio"));
        tipo->setRango(Rangos::tipoDeCambio);
        QObject::connect(tipo, &CampoNumerico::valorCambiado, tipo, [&modelo](double x) { modelo.cambiarTipoDeCambio(x); });
        filas.control(Idioma::formato(QStringLiteral("1 %@ ="), {catalogo}), tipo);
        auto* revisa = new Texto(QStringLiteral("Revisa el tipo de cambio del día: los unitarios se convierten con él."), 10.5);
        revisa->setColor(Fichas::texto3());
        revisa->setWordWrap(true);
        b->agregar(conMargen(revisa, 13, 0, 13, 6));
    }
    // This date comes from the catalogue and not from the quotation.
    filas.renglon(new Renglon(QStringLiteral("Precios"), Catalogo::fechaParaCotizar(), Fichas::texto()));
    return b;
}

// One exclusion: its name and a check box; a click anywhere on the row toggles it.
class Exclusion : public Tocable {
public:
    // The two texts have different uses: `nombre` is the key sent to the model and part of the
    // object name, `mostrado` is what the person reads. Passing the shown text to the model would
    // look up the wrong key wherever the two differ.
    Exclusion(EstudioFacade& modelo, const QString& nombre, const QString& mostrado, bool excluida) : Tocable(nullptr)
    {
        setObjectName(QStringLiteral("exclusion ") + nombre);
        setFixedHeight(32);
        setRadio(6);
        setResaltado(6);
        disposicion()->setContentsMargins(13, 0, 13, 0);
        auto* t = new Texto(TalCual{mostrado}, 12);
        t->setColor(Fichas::texto2());
        disposicion()->addWidget(t);
        disposicion()->addStretch(1);
        disposicion()->addWidget(new CuadroDeCasilla(excluida));
        // Sends the state the row was built with, not the wanted one, and leaves its own check box
        // as it is. A ticked row sends true on each click until it is built again.
        connect(this, &Pulsable::pulsado, this, [&modelo, nombre, excluida] { modelo.alternarExclusion(nombre, excluida); });
    }
};

// Lists the standard exclusions first, in their own order, then the quotation's other names
// sorted. Standard names A and B with stored names C and B give A, B, C: the `contains` test keeps
// B from appearing twice.
Bloque* bloqueExclusiones(EstudioFacade& modelo, const Cotizacion& c)
{
    auto* b = new Bloque(QStringLiteral("Lo que se excluye"), true);
    QStringList nombres = Cotizacion::exclusionesEstandar();
    QStringList otras;
    // The stored flag is ignored here, so an added exclusion that was switched off stays in the
    // list and can be ticked again.
    for (const auto& [nombre, _] : c.exclusiones)
        if (!nombres.contains(nombre))
            otras << nombre;
    otras.sort();
    nombres << otras;
    for (const QString& nombre : nombres) {
        const auto it = c.exclusiones.find(nombre);
        // A standard name the quotation does not store counts as not excluded. The end test must
        // come first, as the iterator cannot be read there.
        b->agregar(new Exclusion(modelo, nombre, TextoDeCotizacion::exclusion(c, nombre), it != c.exclusiones.end() && it->second));
        b->agregar(new Filete);
    }
    auto* agregar = new Boton(QStringLiteral("Agregar exclusión…"), Boton::Estilo::fantasma, Boton::Talla::m);
    QObject::connect(agregar, &Boton::pulsado, agregar, [&modelo] { Pedidos::agregarExclusion(modelo); });
    b->agregar(conMargen(agregar, 13, 6, 13, 0));
    b->agregar(conSangria(new Nota(QStringLiteral("Lo que se excluye **va por escrito** en la cotización: el aislamiento "
                                                  "entre recintos es otro trabajo."))));
    return b;
}

// Added once the project is marked as installed. The installation date and the later measurement
// are looked up separately, so either may be absent and show its own placeholder.
Bloque* bloqueObra(EstudioFacade& modelo, const Proyecto& p)
{
    auto* b = new Bloque(QStringLiteral("Obra"));
    Filas filas(b);
    filas.renglon(new Renglon(QStringLiteral("Instalado"),
                              p.fechaDeInstalacion ? Formato::fechaCorta(*p.fechaDeInstalacion) : QStringLiteral("—"),
                              Fichas::texto()));
    const std::optional<Barrido> despues = modelo.barridoDespues();
    filas.renglon(new Renglon(QStringLiteral("Medido después"),
                              despues ? Formato::fechaCorta(despues->fecha) : Idioma::traducir(QStringLiteral("falta")),
                              Fichas::texto()));
    return b;
}

} // namespace

// Strictly more than a second and a half must have passed: 1500 ms is still too early, 1501 is
// enough. A sending time ahead of the clock gives a negative span and also refuses. The current
// time is a parameter, so the answer depends only on the two arguments.
bool puedeMarcarInstalado(const QDateTime& enviada, const QDateTime& ahora)
{
    return enviada.msecsTo(ahora) > 1500;
}

// Returns a column without a parent, for the caller to place. The order of the calls is the order
// on screen.
QWidget* secciones(EstudioFacade& modelo, const Proyecto& p)
{
    auto* columna = new QWidget;
    columna->setObjectName(QStringLiteral("salidas"));
    auto* pila = new QVBoxLayout(columna);
    pila->setContentsMargins(0, 0, 0, 0);
    pila->setSpacing(0);
    // Held by value for the whole function, since the blocks read it by reference while they are
    // built.
    const std::optional<Cotizacion> c = modelo.cotizacion();
    if (!c) {
        pila->addWidget(p.trabajo != Trabajo::acondicionamiento ? bloqueInforme(modelo, p) : bloqueSinCotizacion(modelo));
    } else {
        pila->addWidget(bloqueMargen(modelo, *c));
        if (modelo.cotizacionDesfasada())
            pila->addWidget(bloqueDesfasada(modelo));
        pila->addWidget(bloqueEstado(*c));
        pila->addWidget(bloqueCobro(modelo, *c));
        // The stretch gives this block the spare height, so the ones above keep their size.
        pila->addWidget(bloqueExclusiones(modelo, *c), 1);
    }
    // Tested apart from the quotation, so an installed project gets this block with or without
    // one.
    if (p.instalado)
        pila->addWidget(bloqueObra(modelo, p));
    return columna;
}

// Returns null when there is nothing to offer, so the caller must check before placing it. With a
// quotation the cases are, in order: installed, not yet sent, and sent but not installed; the last
// two also get the PDF button.
QWidget* pie(EstudioFacade& modelo)
{
    const std::optional<Cotizacion> c = modelo.cotizacion();
    const Proyecto* p = modelo.proyecto();
    // Only asks the model to show the export; the same action serves the report and the quotation.
    const auto exportar = [&modelo] { modelo.ponerMostrandoExportar(true); };
    if (!c) {
        // Without a quotation only a report can be produced, so a treatment job or one with no
        // result gets no footer. The null test stands first because the other two read the
        // project.
        if (!p || p->trabajo == Trabajo::acondicionamiento || !Proyectos::tieneResultadoPro(*p))
            return nullptr;
        return botonAncho(p->informeEntregado ? QStringLiteral("Generar otra vez") : QStringLiteral("Generar el PDF"),
                          Boton::Estilo::acento, exportar);
    }
    if (!p)
        return nullptr;
    auto* pila = new QWidget;
    pila->setObjectName(QStringLiteral("pieDeSalidas"));
    auto* l = new QVBoxLayout(pila);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(8);
    // An installed project gets a single button and leaves here, before the sending and PDF
    // buttons: see the verification if the later measurement exists, otherwise measure again.
    if (p->instalado) {
        if (modelo.barridoDespues())
            l->addWidget(botonAncho(QStringLiteral("Ver la verificación"), Boton::Estilo::acento,
                                    [&modelo] { modelo.ponerMostrandoVerificacion(true); }));
        else
            l->addWidget(botonAncho(QStringLiteral("Medir otra vez"), Boton::Estilo::acento,
                                    [&modelo] { modelo.medirOtraVez(); }));
        return pila;
    }
    if (!c->enviada) {
        l->addWidget(botonAncho(QStringLiteral("Marcar como mandada"), Boton::Estilo::linea,
                                [&modelo] { modelo.marcarEnviada(); }));
    } else {
        Boton* instalado = botonAncho(QStringLiteral("Marcar como instalado"), Boton::Estilo::linea,
                                      [&modelo] { modelo.marcarInstalado(); });
        // Copied because the timer's handler runs after this function has returned and its
        // quotation is gone.
        const QDateTime enviada = *c->enviada;
        // Keeps the button from being pressed right after sending, when it takes the place of the
        // one that marked the quotation as sent.
        instalado->setActivo(puedeMarcarInstalado(enviada, QDateTime::currentDateTime()));
        // A quotation sent long enough ago needs no timer, so none is created.
        if (!instalado->isEnabled()) {
            // Looked at again every half second until it may be pressed.
            auto* reloj = new QTimer(instalado);
            reloj->setInterval(500);
            // The timer is a child of the button and the button is the connection's context, so
            // the handler cannot run once the button is destroyed. For a footer built 200 ms after
            // sending, the checks come at about 700, 1200 and 1700 ms, and the third one enables
            // it.
            QObject::connect(reloj, &QTimer::timeout, instalado, [instalado, reloj, enviada] {
                if (!puedeMarcarInstalado(enviada, QDateTime::currentDateTime()))
                    return;
                instalado->setActivo(true);
                // The sending time held here never changes, so one success settles the matter and
                // further ticks would repeat it.
                reloj->stop();
            });
            reloj->start();
        }
        l->addWidget(instalado);
    }
    // Comes last in both remaining cases, so the PDF can be produced before and after the
    // quotation is sent.
    l->addWidget(botonAncho(QStringLiteral("Generar el PDF"), Boton::Estilo::acento, exportar));
    return pila;
}

} // namespace Salidas
