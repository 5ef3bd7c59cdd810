#include "Pantallas/Salidas/LienzoSalidas.h"
#include "Pantallas/Paneles/MarcoDePanel.h"

#include "Pantallas/Tarjetas/Acoplada.h"

#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Comun/Imprimir.h"
#include "Dominio/Pasos/Proyectos.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Ajustes/Datos.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Comun/Pedidos.h"
#include "Pantallas/Plano/Vacio.h"
#include "Pantallas/Salidas/FilaDePartida.h"
#include "Pantallas/Salidas/Miniaturas.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/Foco.h"
#include "SistemaDeDiseno/Componentes/Gesto.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The report's pages in rows, as many to a row as the width allows, the rows scrolled
// when they need more height; `derecho` keeps clear the width a docked card covers.
class TiraDePaginas : public QWidget {
public:
    TiraDePaginas(std::vector<QWidget*> paginas, int derecho) : paginas_(std::move(paginas)), derecho_(derecho)
    {
        for (QWidget* p : paginas_)
            p->setParent(this);
        QSizePolicy politica(QSizePolicy::Preferred, QSizePolicy::Preferred);
        politica.setHeightForWidth(true);
        setSizePolicy(politica);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int ancho) const override
    {
        const auto lugares = distribuir(ancho);
        return lugares.empty() ? 2 * margen : lugares.back().bottom() + 1 + margen;
    }
    QSize sizeHint() const override { return {width(), heightForWidth(width())}; }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        const auto lugares = distribuir(width());
        for (size_t i = 0; i < paginas_.size(); ++i)
            paginas_[i]->setGeometry(lugares[i]);
    }

private:
    static constexpr int margen = 28, espacio = 18;
    std::vector<QRect> distribuir(int ancho) const
    {
        std::vector<QRect> r;
        int x = margen, y = margen, alto = 0;
        const int hasta = ancho - margen - derecho_;
        for (QWidget* p : paginas_) {
            const QSize s = p->sizeHint().expandedTo(p->minimumSizeHint()).expandedTo(p->minimumSize());
            if (x > margen && x + s.width() > hasta) {
                x = margen;
                y += alto + espacio;
                alto = 0;
            }
            r.emplace_back(QPoint(x, y), s);
            x += s.width() + espacio;
            alto = std::max(alto, s.height());
        }
        return r;
    }
    std::vector<QWidget*> paginas_;
    int derecho_;
};


// One totals row: the caption, a flexible space, the amount and, on the large row, the
// currency code.
QWidget* filaDeTotal(const QString& rotulo, double monto, const std::optional<QString>& moneda, bool chico,
                     const QString& nombre)
{
    auto* fila = new QWidget;
    fila->setObjectName(nombre);
    auto* l = new QHBoxLayout(fila);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new Versalitas(rotulo, chico ? 9 : 10, Fichas::texto3(), 0.07), 0, Qt::AlignBaseline);
    l->addStretch(1);
    auto* cifra = new Texto(Formato::pesos(monto, moneda), chico ? 13 : 26, QFont::Medium);
    cifra->setObjectName(QStringLiteral("monto"));
    cifra->setColor(Fichas::texto());
    l->addWidget(cifra, 0, Qt::AlignBaseline);
    if (!chico) {
        auto* codigo = new Texto(moneda.value_or(Formato::moneda()), 9);
        codigo->setColor(Fichas::texto3());
        l->addWidget(codigo, 0, Qt::AlignBaseline);
    }
    return fila;
}

// `derecho` keeps clear the width a docked card covers: the message is centred in what shows.
QWidget* rellenoDe(QWidget* centro, int derecho, QWidget* padre)
{
    auto* caja = new QWidget(padre);
    auto* l = new QVBoxLayout(caja);
    QMargins margenes = l->contentsMargins();
    margenes.setRight(margenes.right() + derecho);
    l->setContentsMargins(margenes);
    l->addStretch(1);
    l->addWidget(centro, 0, Qt::AlignHCenter);
    l->addStretch(1);
    return caja;
}

} // namespace

LienzoSalidas::LienzoSalidas(EstudioFacade& modelo, QWidget* padre) : QWidget(padre), modelo_(modelo)
{
    setObjectName(QStringLiteral("lienzo salidas"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    // A commit rebuilds the sheet once the focus has landed where it was going, and not
    // while a line is being typed in; the new sheet takes over the focus and its selection.
    programador_ = new Programador(this, {}, [this] { revisar(); });
    programador_->ponerRaiz([this] { return actual_; });
    for (auto senal : {&EstudioFacade::abiertosCambio, &EstudioFacade::activoIDCambio, &EstudioFacade::tarjetaCambio,
                       &EstudioFacade::tarjetaCerradaCambio, &EstudioFacade::seleccionCambio, &EstudioFacade::vistaCambio})
        connect(&modelo_, senal, programador_, &Programador::programar);
    connect(&Ajustes::compartidos(), &Ajustes::cambio, programador_, &Programador::programar);
    revisar();
}

LienzoSalidas::Totales LienzoSalidas::totales(const Cotizacion& c)
{
    Totales t;
    for (const Cotizacion::Partida& p : c.partidas)
        t.subtotal += p.cantidad * p.unitario;
    const bool incluido = c.ivaIncluido.value_or(false);
    t.iva = incluido ? t.subtotal - t.subtotal / (1 + c.iva) : t.subtotal * c.iva;
    t.total = c.total();
    return t;
}

int LienzoSalidas::margenDerecho() const
{
    return Tarjetas::anchoOcupado(modelo_);
}

LienzoSalidas::Clave LienzoSalidas::claveActual() const
{
    Clave k;
    const Proyecto* p = modelo_.proyecto();
    k.cotizacion = modelo_.cotizacion();
    if (p)
        k.trabajo = p->trabajo;
    if (k.cotizacion)
        k.contenido = Contenido::hoja;
    else if (p && p->trabajo != Trabajo::acondicionamiento)
        k.contenido = Proyectos::tieneResultadoPro(*p) ? Contenido::paginas : Contenido::nadaQueEntregar;
    else
        k.contenido = Contenido::nadaQueCotizar;
    if (k.contenido == Contenido::paginas)
        k.paginas = modelo_.paginasDelInforme();
    k.tarjetaAcoplada = margenDerecho() > 0;
    k.mesesDePrecioViejo = Ajustes::compartidos().d().mesesDePrecioViejo;
    k.monedaDelCatalogo = Formato::moneda();
    return k;
}

std::vector<FilaDePartida*> LienzoSalidas::filas() const
{
    std::vector<FilaDePartida*> todas;
    if (actual_)
        for (FilaDePartida* f : actual_->findChildren<FilaDePartida*>())
            if (!f->property("saliendo").toBool())
                todas.push_back(f);
    return todas;
}

void LienzoSalidas::revisar()
{
    // Hiding the old content commits a field being typed in, which edits the model and
    // asks again: that second look comes once this one is done.
    if (revisando_) {
        QMetaObject::invokeMethod(this, &LienzoSalidas::revisar, Qt::QueuedConnection);
        return;
    }
    const QScopedValueRollback<bool> dentro(revisando_, true);
    const Clave nueva = claveActual();
    if (clave_ && *clave_ == nueva)
        return;
    // A project edited from another tab can leave the page list behind: a preview
    // redrawn later is cheap, a lost edit is not.
    clave_ = nueva;
    contenido_ = nueva.contenido;
    // A named control of the old content holding its window's focus (the add button a form
    // was opened from) hands it to its like in the new one, not to whatever follows in the
    // Tab chain, which may be a card's close circle.
    QWidget* enfocado = window()->focusWidget();
    const QString nombreDelFoco =
        actual_ && enfocado && actual_->isAncestorOf(enfocado) ? enfocado->objectName() : QString();
    if (actual_) {
        // The change may come from a click or a key inside the content being replaced.
        for (FilaDePartida* f : actual_->findChildren<FilaDePartida*>())
            f->setProperty("saliendo", true);
        actual_->hide();
        actual_->deleteLater();
    }
    QWidget* nuevo = nullptr;
    const Proyecto* p = modelo_.proyecto();
    switch (contenido_) {
    case Contenido::hoja:
        nuevo = hoja(*nueva.cotizacion);
        break;
    case Contenido::paginas:
        nuevo = paginas(nueva.paginas);
        break;
    case Contenido::nadaQueEntregar: {
        const bool prediccion = p && p->trabajo == Trabajo::prediccion;
        const Vista destino = prediccion ? Vista(Vista::diseno) : Vista(Vista::medicion);
        nuevo = rellenoDe(new Vacio(QStringLiteral("Todavía no hay número que entregar"),
                                    QStringLiteral("El informe sale en cuanto el resultado esté calculado."), std::nullopt,
                                    Vacio::Accion{prediccion ? QStringLiteral("Armar el muro") : QStringLiteral("Ir a medir"),
                                                  [this, destino] { modelo_.irAlPaso(destino); }}),
                          margenDerecho(), this);
        break;
    }
    case Contenido::nadaQueCotizar:
        nuevo = rellenoDe(new Vacio(QStringLiteral("Nada que cotizar todavía"),
                                    QStringLiteral("La cotización sale de una versión de la propuesta con piezas. Arma "
                                                   "una en Diseño y toca «Cotizar»."),
                                    std::nullopt,
                                    Vacio::Accion{QStringLiteral("Ir a Diseño"),
                                                  [this] { modelo_.irAlPaso(Vista(Vista::diseno)); }}),
                          margenDerecho(), this);
        break;
    }
    actual_ = nuevo;
    actual_->setParent(this);
    // Not after the status bar, where a widget made late would come in the Tab order.
    Foco::ponerEn(this, actual_);
    layout()->addWidget(actual_);
    actual_->show();
    if (!nombreDelFoco.isEmpty()) {
        const QList<QWidget*> iguales = actual_->findChildren<QWidget*>(nombreDelFoco);
        if (iguales.size() == 1)
            Foco::empezarEn(iguales.front());
    }
}

QWidget* LienzoSalidas::hoja(const Cotizacion& c)
{
    auto* hoja = new QWidget;
    hoja->setObjectName(QStringLiteral("hoja"));
    auto* columna = new QVBoxLayout(hoja);
    columna->setContentsMargins(18, 0, 18 + margenDerecho(), 0);
    columna->setSpacing(0);

    auto* cabecera = new QWidget;
    cabecera->setFixedHeight(34);
    auto* filaDeCabecera = new QHBoxLayout(cabecera);
    filaDeCabecera->setContentsMargins(0, 0, 0, 0);
    filaDeCabecera->setSpacing(6);
    const auto rotulo = [](const QString& texto, int ancho) {
        auto* r = new Versalitas(texto, 9.5, Fichas::texto3(), 0.07);
        r->setAlignment(ancho ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
        if (ancho)
            r->setFixedWidth(ancho);
        return r;
    };
    filaDeCabecera->addWidget(rotulo(QStringLiteral("Concepto"), 0), 1);
    filaDeCabecera->addWidget(rotulo(QStringLiteral("Cant"), Columnas::cantidad));
    filaDeCabecera->addWidget(rotulo(QStringLiteral("Unit"), Columnas::unitario));
    filaDeCabecera->addWidget(rotulo(QStringLiteral("Subtotal"), Columnas::subtotal));
    columna->addWidget(cabecera);
    columna->addWidget(new Filete);

    auto* desplazable = Paneles::areaDesplazable(nullptr, Paneles::Barra::fina);
    auto* lineas = new QWidget;
    lineas->setAutoFillBackground(false);
    auto* pila = new QVBoxLayout(lineas);
    pila->setContentsMargins(0, 0, 0, 0);
    pila->setSpacing(0);
    for (const Cotizacion::Partida& partida : c.partidas)
        pila->addWidget(new FilaDePartida(modelo_, partida));
    auto* agregar = new QWidget;
    auto* filaDeAgregar = new QHBoxLayout(agregar);
    filaDeAgregar->setContentsMargins(0, 10, 0, 10);
    auto* boton = new Boton(QStringLiteral("Agregar partida…"), Boton::Estilo::fantasma, Boton::Talla::m);
    boton->setObjectName(QStringLiteral("agregarPartida"));
    connect(boton, &Boton::pulsado, this, [this] { Pedidos::agregarPartida(modelo_); });
    filaDeAgregar->addWidget(boton);
    auto* pista = new Texto(QStringLiteral("Clic derecho en una partida para quitarla. Doble clic en el precio para "
                                           "cambiarlo."),
                            11);
    pista->setColor(Fichas::texto3());
    // The hint gives way to the columns: it never widens the lines, and wraps to be read whole.
    pista->setWordWrap(true);
    QSizePolicy politica(QSizePolicy::Ignored, QSizePolicy::Preferred);
    politica.setHeightForWidth(true);
    pista->setSizePolicy(politica);
    filaDeAgregar->addWidget(pista, 1);
    pila->addWidget(agregar);
    pila->addStretch(1);
    desplazable->setWidget(lineas);
    lineas->setAutoFillBackground(false);  // the canvas paints its own background
    columna->addWidget(desplazable, 1);

    const Totales t = totales(c);
    auto* cuentas = new QWidget;
    cuentas->setObjectName(QStringLiteral("totales"));
    auto* filasDeTotal = new QVBoxLayout(cuentas);
    filasDeTotal->setContentsMargins(0, 16, 0, 16);
    filasDeTotal->setSpacing(6);
    filasDeTotal->addWidget(filaDeTotal(QStringLiteral("Subtotal"), t.subtotal, c.moneda, true, QStringLiteral("total subtotal")));
    filasDeTotal->addWidget(filaDeTotal(Idioma::imprimir(QStringLiteral("IVA %.0f %%"), c.iva * 100),
                                        t.iva, c.moneda, true, QStringLiteral("total iva")));
    filasDeTotal->addSpacing(6);
    filasDeTotal->addWidget(new Filete);
    filasDeTotal->addSpacing(6);
    filasDeTotal->addWidget(filaDeTotal(QStringLiteral("Total"), t.total, c.moneda, false, QStringLiteral("total total")));
    columna->addWidget(cuentas);
    return hoja;
}

QWidget* LienzoSalidas::paginas(const QStringList& nombres)
{
    auto* desplazable = Paneles::areaDesplazable(nullptr, Paneles::Barra::fina);
    desplazable->setObjectName(QStringLiteral("paginas"));
    // The pages hold no control: the keyboard scrolls them from the strip's own stop.
    desplazable->setFocusPolicy(Qt::StrongFocus);
    const std::vector<QImage> imagenes =
        Miniaturas::dibujar(modelo_, nombres, false, 220.32, std::max(1.0, devicePixelRatioF()));
    std::vector<QWidget*> paginas;
    for (size_t i = 0; i < imagenes.size(); ++i)
        paginas.push_back(new Miniaturas::Miniatura(imagenes[i], nombres[int(i)], {220.32, 285.12}, 11, 8));
    auto* tira = new TiraDePaginas(std::move(paginas), margenDerecho());
    tira->setAutoFillBackground(false);
    desplazable->setWidget(tira);
    return desplazable;
}
