/*
 * Lets the user pick a finish for one face of a room from a searchable list and hands the pick to
 * the study model. A press on a row emits elegida, which elegir stores in elegido_; the button or
 * a double click ends in asignar. Typing in the search box or a change of the settings runs
 * rellenar, which rebuilds the rows from lista and marks the one whose id equals elegido_. The
 * choice lives in the dialog and so outlasts the rows. The area, the row layout and the button
 * must exist before the first rellenar.
 */
#include "Pantallas/Catalogo/ModalCatalogo.h"

#include "Dominio/Comun/EnMedioDeFrase.h"
#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Catalogo/Catalogo.h"
#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Comun/Imprimir.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Catalogo/Chispa.h"
#include "Pantallas/Catalogo/Cifras.h"
#include "Pantallas/Catalogo/Piezas.h"
#include "Pantallas/Plano/Vacio.h"
#include "SistemaDeDiseno/Componentes/CajaDeBusqueda.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

using namespace PiezasDeCatalogo;

namespace {

// Heading and rows share these columns, so they line up. The rows reach them by position (x[0] to
// x[3]), and paintEvent repeats the widths 150 and 50; a column moved or resized here has to be
// changed there too.
const std::vector<Columna>& columnas()
{
    static const std::vector<Columna> c{
        {QStringLiteral("Material"), std::nullopt, Qt::AlignLeft},
        {QStringLiteral("Montaje"), 150, Qt::AlignLeft},
        {QStringLiteral("NRC"), 50, Qt::AlignRight},
        {QStringLiteral("α por banda"), 96, Qt::AlignRight},
    };
    return c;
}
constexpr double espacio = 8;
constexpr double alMaximo = 5;  // rows shown before the list scrolls

// Works on its own copy of the text, so the caller's string keeps its spaces: "lana de roca" gives
// "lanaderoca".
QString sinEspacios(QString texto)
{
    texto.removeIf([](QChar c) { return c.isSpace(); });
    return texto;
}

} // namespace

// ---- FilaDeMaterial

FilaDeMaterial::FilaDeMaterial(Material m, bool elegido, QWidget* padre)
    : Componente(padre), m_(std::move(m)), elegido_(elegido), chispa_(new Chispa(m_.alfa, this))
{
    // The curve widget is built from m_.alfa and not from the parameter, which has already been
    // moved from; this relies on m_ being declared before chispa_.
    setObjectName(m_.id);
    setFixedHeight(int(alto));
    cursorDeMano();
}

void FilaDeMaterial::setElegido(bool elegido)
{
    // elegir calls this on every row, so the early return limits the repaint to the row that loses
    // the mark and the one that gains it.
    if (elegido == elegido_)
        return;
    elegido_ = elegido;
    update();
}

void FilaDeMaterial::resizeEvent(QResizeEvent*)
{
    const auto x = tramos(columnas(), width(), espacio);
    // The curve is 76 wide inside a column of 96 and is set against the right edge, under its
    // right-aligned heading. In a row 54 high it starts at y = (54 - 18) / 2 = 18.
    chispa_->setGeometry(QRect(int(x[3].second - 76), int((height() - 18) / 2), 76, 18));
}

void FilaDeMaterial::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The chosen colour wins over the hover colour, so a chosen row looks the same under the
    // pointer. The background goes first because the text is painted over it.
    if (elegido_)
        p.fillRect(rect(), Dibujo::acento(0.16 * 0.7));
    else if (encima())
        p.fillRect(rect(), Fichas::resalte().actual());
    fileteAbajo(p, this);

    const auto x = tramos(columnas(), width(), espacio);
    const double medio = height() / 2.0;
    const QString nombre = Catalogo::nombreMostrado(m_);
    const QFont letraNombre = Dibujo::fuente(12.5);
    // With a detail the two lines meet around the middle. For a height of 54 the name sits at the
    // bottom of 10 to 27 and the detail at the top of 30 to 45; without one, or with an empty one,
    // the name gets the full height.
    if (m_.detalle && !m_.detalle->isEmpty()) {
        texto(p, QRectF(x[0].first, medio - 17, x[0].second - x[0].first, 17), nombre, letraNombre,
              Fichas::texto().actual(), Qt::AlignLeft | Qt::AlignBottom);
        texto(p, QRectF(x[0].first, medio + 3, x[0].second - x[0].first, 15), Idioma::traducir(*m_.detalle),
              Dibujo::fuente(11), Fichas::texto3().actual(), Qt::AlignLeft | Qt::AlignTop);
    } else {
        texto(p, QRectF(x[0].first, 0, x[0].second - x[0].first, height()), nombre, letraNombre,
              Fichas::texto().actual());
    }
    texto(p, QRectF(x[1].first, 0, 150, height()), Idioma::traducir(m_.montaje.nombre()), Dibujo::fuente(11.5),
          Fichas::texto2().actual());
    texto(p, QRectF(x[2].first, 0, 50, height()), Cifras::textoNrc(m_, Cifras::GuionDeDifusor::familia), Dibujo::fuente(12),
          Fichas::texto().actual(), Qt::AlignRight | Qt::AlignVCenter);
}

void FilaDeMaterial::mousePressEvent(QMouseEvent* evento)
{
    if (evento->button() == Qt::LeftButton)
        Q_EMIT elegida();
}

// Qt delivers a plain press before the double click, so elegida has already been emitted for this
// row when dobleClic follows.
void FilaDeMaterial::mouseDoubleClickEvent(QMouseEvent* evento)
{
    if (evento->button() == Qt::LeftButton)
        Q_EMIT dobleClic();
}

// ---- ModalCatalogo

std::vector<Material> ModalCatalogo::lista(const QString& busqueda)
{
    std::vector<Material> r;
    const QString junta = sinEspacios(busqueda);
    // Matches are moved out of the vector, which therefore has to be the loop's own; a shared
    // catalogue would be left with emptied materials.
    for (Material& m : Catalogo::fabrica()) {
        if (m.clase != Material::Clase::acabado)
            continue;
        // An empty search keeps every finish. The last test compares both texts without spaces, so
        // "yeso tabla" finds "Yesotabla" and "yesotabla" finds "Yeso tabla".
        if (busqueda.isEmpty() || Cifras::contiene(m.nombre, busqueda)
            || Cifras::contiene(sinEspacios(m.nombre), junta))
            r.push_back(std::move(m));
    }
    return r;
}

// Compares net areas to find the largest face. With faces of 20 and 12 m² and a total of 40, the
// first gets the "largest" sentence and the second reads 30 %.
QString ModalCatalogo::textoDeArea(const Cara& cara, const Recinto& recinto)
{
    const double a = Acustica::areaNeta(cara, recinto);
    double mayor = 0;
    for (const Cara& otra : recinto.caras)
        mayor = std::max(mayor, Acustica::areaNeta(otra, recinto));
    // The tolerance of 0.01 m² absorbs rounding and lets equal faces, such as two opposite walls,
    // both count as the largest.
    if (std::abs(a - mayor) < 0.01)
        return Idioma::formato(QStringLiteral("%@ · el más grande del recinto, así que es el que más manda."),
                               {Formato::m2(a, 0)});
    // The floor of 1 m² keeps the division valid for a room whose total is zero.
    const double total = std::max(Acustica::superficieTotal(recinto), 1.0);
    return Idioma::imprimir(QStringLiteral("%@ · %.0f %% de la superficie del recinto."), Formato::m2(a, 0), 100 * a / total);
}

// Starts with the face's present material as the choice. Without an open project there is no room
// to compare with, and the subtitle stays empty.
ModalCatalogo::ModalCatalogo(EstudioFacade& modelo, const Cara& cara, QWidget* padre)
    : TarjetaDeCatalogo(Icono::grid,
                    Idioma::formato(QStringLiteral("Material del %@"), {Idioma::enMedioDeFrase(Idioma::traducir(cara.nombre))}),
                    modelo.proyecto() ? textoDeArea(cara, modelo.proyecto()->recinto()) : QString(), 680, padre),
      modelo(modelo), cara_(cara), elegido_(cara.material),
      busqueda_(new CajaDeBusqueda(QStringLiteral("Buscar material"), 230))
{
    // Closing and "Cancelar" both just clear the face in the model, leaving its material as it
    // was. The lambdas hold a reference, so the model has to outlive the dialog.
    alCerrar = [&modelo] { modelo.ponerCaraEnCatalogo(std::nullopt); };
    ponerEnLaCabeza(busqueda_);

    cuerpo()->addWidget(encabezado(columnas(), 36, espacio, this));
    // The call also sets filas_, the layout that rellenar fills and filas() reads.
    area_ = areaDeLista(false, &filas_, this);
    cuerpo()->addWidget(area_);
    cuerpo()->addWidget(notaDeLista(QStringLiteral("El **NRC es un promedio y miente en graves**: dos materiales con "
                                                "el mismo número pueden diferir en 0.30 a 125 Hz. Por eso la última "
                                                "columna enseña las bandas y no un número."),
                                 680, true, this));

    ponerNota(QStringLiteral("Fuente: tablas publicadas · provisional"));
    connect(agregarBoton(QStringLiteral("Cancelar"), Inicio::Boton::Estilo::normal), &::Boton::pulsado, this,
            [&modelo] { modelo.ponerCaraEnCatalogo(std::nullopt); });
    asignar_ = agregarBoton(QStringLiteral("Asignar a la cara"), Inicio::Boton::Estilo::acento, true);
    connect(asignar_, &::Boton::pulsado, this, [this] {
        if (!elegido_.isEmpty())
            asignar(elegido_);
    });

    connect(busqueda_, &CajaDeBusqueda::textoCambiado, this, &ModalCatalogo::rellenar);
    // Prices and own materials change the catalogue while the dialog is open.
    connect(&Ajustes::compartidos(), &Ajustes::cambio, this, &ModalCatalogo::rellenar);
    setFocusProxy(busqueda_);
    // Comes last because it uses busqueda_, area_, filas_ and asignar_.
    rellenar();
}

std::vector<FilaDeMaterial*> ModalCatalogo::filas() const
{
    return filasDe<FilaDeMaterial>(filas_);
}

void ModalCatalogo::rellenar()
{
    vaciar(filas_);
    // The old message goes away with the emptied layout, so the pointer is reset before anyone can
    // read it.
    vacio_ = nullptr;
    const QString texto = busqueda_->texto();
    const std::vector<Material> materiales = lista(texto);
    QWidget* contenido = area_->widget();
    double alto = 0;
    if (materiales.empty()) {
        vacio_ = ponerVacio(filas_, Idioma::formato(QStringLiteral("Nada con «%@»"), {texto}),
                            QStringLiteral("Prueba con otra parte del nombre del material."), 40);
        // Measures the widget that holds the message, not just the message, so its surroundings
        // fit in the area too.
        alto = vacio_->parentWidget()->sizeHint().height();
    }
    for (const Material& m : materiales) {
        auto* fila = new FilaDeMaterial(m, m.id == elegido_, contenido);
        // The handlers take a copy of the id because materiales is gone by the time a row is
        // clicked.
        const QString clave = m.id;
        connect(fila, &FilaDeMaterial::elegida, this, [this, clave] { elegir(clave); });
        connect(fila, &FilaDeMaterial::dobleClic, this, [this, clave] { asignar(clave); });
        filas_->addWidget(fila);
    }
    // Three matches give 3 * 54 = 162; twelve are capped at 5 * 54 = 270 and the rest is reached
    // by scrolling.
    if (!materiales.empty())
        alto = FilaDeMaterial::alto * std::min(double(materiales.size()), alMaximo);
    area_->setFixedHeight(int(std::ceil(alto)));
    setDato(Idioma::formato(QStringLiteral("%lld materiales"), {qlonglong(materiales.size())}));
    asignar_->setEnabled(!elegido_.isEmpty());
}

// Marks the existing rows in place. Rebuilding them here would replace the pressed row before the
// second click of a double click could reach it.
void ModalCatalogo::elegir(const QString& clave)
{
    elegido_ = clave;
    for (FilaDeMaterial* f : filas())
        f->setElegido(f->material().id == clave);
    asignar_->setEnabled(!elegido_.isEmpty());
}

// Serves both the button and the double click; the face is named by the id in the dialog's own
// copy.
void ModalCatalogo::asignar(const QString& clave)
{
    modelo.asignar(clave, cara_.id);
}
