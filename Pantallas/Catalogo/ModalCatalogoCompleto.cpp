/*
 * Shows the treatments of the catalogue as a filterable library from which a click takes one
 * material into the study model and closes the browser. The search text and familia_ go through
 * lista, and rellenar turns the result into rows, marking those whose id is in use in the active
 * version. The same rellenar answers the filters, the model's signals and the settings, so rows
 * are replaced, never updated. The scroll area takes its height from the rows, which is why
 * rellenar ends by announcing a new geometry.
 */
#include "Pantallas/Catalogo/ModalCatalogoCompleto.h"

#include "Dominio/Catalogo/Catalogo.h"
#include "Dominio/Comun/Idioma.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Catalogo/Chispa.h"
#include "Pantallas/Catalogo/Cifras.h"
#include "Pantallas/Catalogo/Piezas.h"
#include "Pantallas/Estudio/Regiones.h"
#include "Pantallas/Plano/Vacio.h"
#include "SistemaDeDiseno/Componentes/CajaDeBusqueda.h"
#include "SistemaDeDiseno/Componentes/Resaltable.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "SistemaDeDiseno/Componentes/Teclas.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

using namespace PiezasDeCatalogo;

namespace {

// The rows index these columns from 0 to 6 in resizeEvent and pintar, so their order is fixed by
// that code as well. The last one has no title: it holds the "EN USO" stamp.
const std::vector<Columna>& columnas()
{
    static const std::vector<Columna> c{
        {QStringLiteral("Material"), std::nullopt, Qt::AlignLeft},
        {QStringLiteral("α por banda"), 90, Qt::AlignLeft},
        {QStringLiteral("NRC"), 50, Qt::AlignRight},
        {QStringLiteral("$ / pieza"), 80, Qt::AlignRight},
        {QStringLiteral("Precio de"), 90, Qt::AlignRight},
        {QStringLiteral("Proveedor"), 110, Qt::AlignLeft, 14},
        {QString(), 60, Qt::AlignRight},
    };
    return c;
}
constexpr double espacio = 8;

// A list that asks for the height of all its rows and gives up what the window lacks. It
// keeps the tallest height it has asked for: a search that leaves fewer rows does not
// shrink the card under the typing (which would repaint the card and all behind it).
class AreaQueCrece : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    // Ten rows of 54 ask for 540; if a search then leaves two, the content asks for 108 but the
    // area still answers 540. Before a widget is set, the content counts as an invalid size and
    // does not raise the height.
    QSize sizeHint() const override
    {
        const QSize contenido = widget() ? widget()->sizeHint() : QSize();
        alto_ = std::max(alto_, contenido.height());
        return {QScrollArea::sizeHint().width(), alto_};
    }
    // Lets the layout squeeze the list down to two rows, 2 * 54 = 108, or to the full hint when
    // that is smaller. The zero width leaves the card's width to others.
    QSize minimumSizeHint() const override
    {
        return {0, int(std::min<double>(2 * FilaDeBiblioteca::alto, sizeHint().height()))};
    }

private:
    // Mutable because Qt declares sizeHint const, yet the call has to remember the tallest height.
    mutable int alto_ = 0;
};

} // namespace

// ---- FilaDeBiblioteca

FilaDeBiblioteca::FilaDeBiblioteca(Material m, bool enUso, QWidget* padre)
    : Pulsable(padre), m_(std::move(m)), enUso_(enUso), chispa_(new Chispa(m_.alfa, this))
{
    // As m_ is declared before chispa_, the curve can be built from m_.alfa after the parameter
    // has been moved from.
    setObjectName(m_.id);
    // The row paints its texts itself, so without this name a screen reader would have no label to
    // announce.
    setAccessibleName(Idioma::traducir(m_.nombre));
    connect(this, &Pulsable::pulsado, this, &FilaDeBiblioteca::tomada);
    setFixedHeight(int(alto));
    // The stamp is created once here and stays null otherwise, so resizeEvent has to test it. A
    // change of use needs a new row, which rellenar provides.
    if (enUso_)
        estampa_ = new Estampa(QStringLiteral("EN USO"), acento(), this);
    Resaltable::sobre(this, 0);
}

void FilaDeBiblioteca::resizeEvent(QResizeEvent*)
{
    const auto x = tramos(columnas(), width(), espacio);
    // The curve starts at the left edge of its column, as the heading does, and leaves 20 of the
    // 90 free before the NRC.
    chispa_->setGeometry(QRect(int(x[1].first), int((height() - 18) / 2), 70, 18));
    if (estampa_) {
        const QSize s = estampa_->sizeHint();
        // The stamp keeps its own size and is pushed against the row's right end; a longer
        // translation grows to the left.
        estampa_->setGeometry(QRect(QPoint(int(x[6].second) - s.width(), (height() - s.height()) / 2), s));
    }
}

void FilaDeBiblioteca::pintar(QPainter& p)
{
    fileteAbajo(p, this);
    const auto x = tramos(columnas(), width(), espacio);
    const auto ancho = [&](int i) { return x[size_t(i)].second - x[size_t(i)].first; };
    const double medio = height() / 2.0;
    const QString nombre = Catalogo::nombreMostrado(m_);
    const QFont letraNombre = Dibujo::fuente(12.5, QFont::Medium);
    // The name takes the 17 above the middle and the detail starts 3 below it; in a row 54 high
    // that is 10 to 27 and 30 to 45. A missing or empty detail centres the name.
    if (m_.detalle && !m_.detalle->isEmpty()) {
        texto(p, QRectF(x[0].first, medio - 17, ancho(0), 17), nombre, letraNombre, Fichas::texto().actual(),
              Qt::AlignLeft | Qt::AlignBottom);
        texto(p, QRectF(x[0].first, medio + 3, ancho(0), 15), Idioma::traducir(*m_.detalle), Dibujo::fuente(11),
              Fichas::texto2().actual(), Qt::AlignLeft | Qt::AlignTop);
    } else {
        texto(p, QRectF(x[0].first, 0, ancho(0), height()), nombre, letraNombre, Fichas::texto().actual());
    }
    const Qt::Alignment derecha = Qt::AlignRight | Qt::AlignVCenter;
    texto(p, QRectF(x[2].first, 0, ancho(2), height()), Cifras::textoNrc(m_, Cifras::GuionDeDifusor::clave), Dibujo::fuente(12), Fichas::texto().actual(),
          derecha);
    texto(p, QRectF(x[3].first, 0, ancho(3), height()), Cifras::textoPrecio(m_), Dibujo::fuente(12),
          Fichas::texto().actual(), derecha);
    // A missing date or supplier shows a dash. Age only changes the colour of the date, amber when
    // fechaVieja says so.
    const QString fecha = m_.fechaDelPrecio ? Idioma::traducir(*m_.fechaDelPrecio) : QStringLiteral("—");
    texto(p, QRectF(x[4].first, 0, ancho(4), height()), fecha, Dibujo::fuente(11),
          (Cifras::fechaVieja(m_.fechaDelPrecio) ? Fichas::ambar() : Fichas::texto2()).actual(), derecha);
    texto(p, QRectF(x[5].first, 0, ancho(5), height()),
          m_.proveedor ? *m_.proveedor : QStringLiteral("—"), Dibujo::fuente(11.5),
          Fichas::texto2().actual());
}

// ---- ModalCatalogoCompleto

namespace {

// Counts the whole catalogue, finishes and openings included, so the total can exceed the rows,
// which are treatments only.
QString subtitulo()
{
    const std::vector<Material> todos = Catalogo::fabrica();
    const auto propios = std::count_if(todos.begin(), todos.end(), [](const Material& m) { return m.propio; });
    return Idioma::formato(
        QStringLiteral("%lld materiales con su α por banda, su montaje y su precio con fecha. %lld son tuyos."),
        {qlonglong(todos.size()), qlonglong(propios)});
}

} // namespace

// The conditions add up: class, then name, then family. The family is compared with the text
// familiaVisible gives, so the filter values must be spelled exactly like it.
std::vector<Material> ModalCatalogoCompleto::lista(const QString& busqueda, const QString& familia)
{
    std::vector<Material> r;
    for (Material& m : Catalogo::fabrica()) {
        if (m.clase != Material::Clase::tratamiento)
            continue;
        if (!busqueda.isEmpty() && !Cifras::contiene(m.nombre, busqueda))
            continue;
        if (familia != QLatin1String("Todos") && m.familiaVisible() != familia)
            continue;
        // Moving is right only while the loop owns the vector; the material must not be read after
        // this line.
        r.push_back(std::move(m));
    }
    return r;
}

ModalCatalogoCompleto::ModalCatalogoCompleto(EstudioFacade& modelo, QWidget* padre)
    : TarjetaDeCatalogo(Icono::grid, QStringLiteral("Catálogo"), subtitulo(), 880, padre), modelo(modelo),
      busqueda_(new CajaDeBusqueda(QStringLiteral("Buscar material"))), familias_(new Teclas)
{
    alCerrar = [&modelo] { modelo.ponerMostrandoCatalogo(false); };

    QList<Opcion> opciones;
    for (const char* f : {"Todos", "Poroso", "Membrana", "Difusor"})
        opciones.append(Opcion{QString::fromUtf8(f), QString::fromUtf8(f)});
    familias_->setOpciones(opciones);
    familias_->setAccessibleName(Idioma::traducir(QStringLiteral("Familia")));
    familias_->setValor(familia_);
    cuerpo()->addWidget(barraDeFiltros({busqueda_, familias_}, this));
    cuerpo()->addWidget(encabezado(columnas(), 30, espacio, this));

    area_ = new AreaQueCrece(this);
    // Only the content widget and filas_ are wanted from this area; the frame around them is
    // thrown away.
    QScrollArea* plantilla = areaDeLista(true, &filas_, this);
    // Take the prepared list into the area that grows with its rows.
    QWidget* contenido = plantilla->takeWidget();
    // Safe order matters: deleting the area before takeWidget would destroy the content and leave
    // filas_ dangling. Ownership passes to area_ at setWidget.
    delete plantilla;
    area_->setFrameShape(QFrame::NoFrame);
    // No stop of the Tab order: its rows' controls are.
    area_->setFocusPolicy(Qt::NoFocus);
    // The content follows the width of the viewport, so the columns stretch with the card and no
    // horizontal bar is needed.
    area_->setWidgetResizable(true);
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area_->viewport()->setAutoFillBackground(false);
    area_->setWidget(contenido);
    // Preferred lets the layout go below the hint, down to minimumSizeHint, when the window is
    // short; the stretch gives the list any spare height.
    area_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    cuerpo()->addWidget(area_, 1);

    cuerpo()->addWidget(notaDeLista(QStringLiteral("El NRC es el promedio de cuatro bandas medias y está **solo para "
                                                "comunicar**: un recinto con problema en 125 Hz no se resuelve con un "
                                                "NRC. Lo que manda es la curva de al lado."),
                                 880, false, this));

    connect(agregarBoton(QStringLiteral("Agregar material"), Inicio::Boton::Estilo::normal), &::Boton::pulsado, this,
            [&modelo] {
                // The browser is closed before the hook runs, so the material editor does not open
                // on top of it. The hook may be unset, hence the test.
                modelo.ponerMostrandoCatalogo(false);
                if (Regiones::ganchos().agregarMaterial)
                    Regiones::ganchos().agregarMaterial();
            });
    connect(agregarBoton(QStringLiteral("Cerrar"), Inicio::Boton::Estilo::acento, true), &::Boton::pulsado, this,
            [&modelo] { modelo.ponerMostrandoCatalogo(false); });

    connect(busqueda_, &CajaDeBusqueda::textoCambiado, this, &ModalCatalogoCompleto::rellenar);
    connect(familias_, &Teclas::elegida, this, [this](const QVariant& v) {
        // familia_ is stored before rellenar because the list is filtered by the field, not by the
        // signal's value.
        familia_ = v.toString();
        familias_->setValor(familia_);
        rellenar();
    });
    // The in-use marks, prices and dates follow the model and the settings while open.
    connect(&modelo, &EstudioFacade::abiertosCambio, this, &ModalCatalogoCompleto::rellenar);
    connect(&modelo, &EstudioFacade::versionActivaIDCambio, this, &ModalCatalogoCompleto::rellenar);
    connect(&Ajustes::compartidos(), &Ajustes::cambio, this, &ModalCatalogoCompleto::rellenar);
    setFocusProxy(busqueda_);
    // The first fill needs the area, the layout and both filters in place.
    rellenar();
}

std::vector<FilaDeBiblioteca*> ModalCatalogoCompleto::filas() const
{
    return filasDe<FilaDeBiblioteca>(filas_);
}

void ModalCatalogoCompleto::rellenar()
{
    vaciar(filas_);
    // Reset together with the rows, since the message lived in the emptied layout.
    vacio_ = nullptr;
    const QString texto = busqueda_->texto();
    const std::vector<Material> materiales = lista(texto, familia_);
    QWidget* contenido = area_->widget();
    // Gathered once per fill and looked up by id for each row, instead of walking the version for
    // every material.
    const QSet<QString> usados = Cifras::enUso(modelo.versionActiva());
    if (materiales.empty())
        vacio_ = ponerVacio(filas_, Idioma::formato(QStringLiteral("Nada con «%@»"), {texto}),
                            QStringLiteral("Prueba con otra parte del nombre, o quita el filtro de clase."), 40);
    for (const Material& m : materiales) {
        auto* fila = new FilaDeBiblioteca(m, usados.contains(m.id), contenido);
        // The whole material is captured by value: the local vector is gone when the click
        // arrives. It is handed to the model first, and only then is the browser closed.
        connect(fila, &FilaDeBiblioteca::tomada, this, [this, m] {
            modelo.traerDeLaBiblioteca(m);
            modelo.ponerMostrandoCatalogo(false);
        });
        filas_->addWidget(fila);
    }
    // The content takes its new size first; updateGeometry then makes the layout ask area_ for its
    // hint again, which is read from that content.
    contenido->adjustSize();
    area_->updateGeometry();
}
