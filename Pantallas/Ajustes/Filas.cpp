/*
 * Lays out and paints the rows, tables and pages of the settings window, and ties controls to
 * fields of the settings record. A page stacks its widgets top to bottom; a table's header and
 * rows line up when both are given the same list of widths. The Enlace functions close a loop: the
 * record fills the control, the control's signal writes to the record, and the record's cambio
 * signal fills the control again. Reconstruible instead discards its content and builds it anew,
 * for parts whose very pieces depend on the record.
 */
#include "Pantallas/Ajustes/Filas.h"
#include "SistemaDeDiseno/Elision.h"

#include "SistemaDeDiseno/Componentes/Accesible.h"
#include "SistemaDeDiseno/Componentes/CampoDeTexto.h"
#include "SistemaDeDiseno/Componentes/CampoNumerico.h"
#include "SistemaDeDiseno/Componentes/CasillaYDesplegable.h"
#include "SistemaDeDiseno/Componentes/Interruptor.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "SistemaDeDiseno/Componentes/Teclas.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

GrupoDeAjustes::GrupoDeAjustes(const QString& rotulo, QWidget* padre) : QWidget(padre)
{
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(20, 22, 20, 6);
    capa->addWidget(new Versalitas(rotulo, 9, Fichas::texto3(), 0.07, this));
}

FilaDeAjuste::FilaDeAjuste(const QString& titulo, const std::optional<QString>& detalle, QWidget* control,
                           QWidget* padre)
    : Componente(padre), titulo_(new Texto(titulo, 12.5)), control_(control)
{
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(20, 10, 20, 11);
    fila->setSpacing(16);
    auto* etiquetas = new QVBoxLayout;
    etiquetas->setSpacing(3);
    titulo_->setColor(Fichas::texto());
    etiquetas->addWidget(titulo_);
    // An empty text still creates the label, so a page can fill it later through detalle(); with
    // nullopt no label exists and detalle() returns null.
    if (detalle) {
        detalle_ = new Texto(*detalle, 11);
        detalle_->setColor(Fichas::texto3());
        detalle_->setWordWrap(true);
        etiquetas->addWidget(detalle_);
    }
    fila->addLayout(etiquetas, 1);
    if (control_) {
        fila->addWidget(control_, 0, Qt::AlignVCenter);
        // Its controls without a name of their own are called by the row's title.
        Accesible::nombrar(control_, Dibujo::t(titulo));
    }
    setMinimumHeight(51);
}

void FilaDeAjuste::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(QRectF(20, height() - 1, width() - 20, 1), Fichas::filete().actual());
}

TablaDeAjustes::TablaDeAjustes(const QStringList& columnas, const Anchos& anchos, QWidget* padre)
    : QWidget(padre), caja_(new QWidget(this)), filas_(new QVBoxLayout)
{
    auto* exterior = new QVBoxLayout(this);
    exterior->setContentsMargins(20, 6, 20, 6);
    exterior->addWidget(caja_);
    auto* columna = new QVBoxLayout(caja_);
    columna->setContentsMargins(1, 1, 1, 1);
    columna->setSpacing(0);
    auto* cabecera = new QWidget(caja_);
    cabecera->setFixedHeight(31);
    auto* titulos = new QHBoxLayout(cabecera);
    // The header covers y = 1 to 32 of the box and paintEvent draws the separator at 31 to 32, so
    // the bottom margin of 1 keeps the titles above it. The 31 here and the 31 there have to
    // change together.
    titulos->setContentsMargins(12, 0, 12, 1);
    titulos->setSpacing(0);
    for (int i = 0; i < columnas.size(); ++i) {
        auto* titulo = new Versalitas(columnas[i], 8.5, Fichas::texto3(), 0.07, cabecera);
        const auto ancho = size_t(i) < anchos.size() ? anchos[size_t(i)] : std::nullopt;
        if (ancho) {
            // A title longer than its column (a longer translation) steps down, as far as 7 pt.
            for (double puntos = 8.5; puntos > 7 && titulo->sizeHint().width() > *ancho;) {
                puntos -= 0.5;
                titulo->setEstilo(puntos, QFont::DemiBold, puntos * 0.07);
            }
            titulo->setFixedWidth(int(*ancho));
            titulos->addWidget(titulo);
        } else {
            titulo->setMinimumWidth(0);
            titulos->addWidget(titulo, 1);
        }
    }
    cabecera->setObjectName(QStringLiteral("cabecera"));
    columna->addWidget(cabecera);
    filas_->setSpacing(0);
    filas_->setContentsMargins(0, 0, 0, 0);
    columna->addLayout(filas_);
}

void TablaDeAjustes::agregar(QWidget* fila)
{
    fila->setParent(caja_);
    filas_->addWidget(fila);
}

void TablaDeAjustes::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = caja_->geometry();
    QPainterPath forma;
    forma.addRoundedRect(r, 11, 11);
    p.save();
    p.setClipPath(forma);
    p.fillRect(r, Fichas::columna().actual());
    p.fillRect(QRectF(r.left(), r.top(), r.width(), 31), Fichas::hondo().actual());
    p.fillRect(QRectF(r.left(), r.top() + 31, r.width(), 1), Fichas::filete().actual());
    p.restore();
    p.setPen(QPen(Fichas::filete().actual(), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 10.5, 10.5);
}

FilaDeTabla::FilaDeTabla(const QStringList& celdas, const Anchos& anchos, bool acento, bool ambar, QWidget* cola,
                         QWidget* padre)
    : Componente(padre), celdas_(celdas), anchos_(anchos), acento_(acento), ambar_(ambar), cola_(cola)
{
    // 34 pixels of cell and 1 for the hairline; rectangulos, resizeEvent and paintEvent count on
    // the same 34.
    setFixedHeight(35);
    if (cola_)
        cola_->setParent(this);
}

namespace {

// Measuring, eliding and drawing take the font from here, so the width reserved for a text matches
// the width it is drawn with.
QFont letraDeCelda(int i)
{
    return Dibujo::fuente(i == 0 ? 12 : 11);
}

} // namespace

// Fixed columns keep their width and the others share what is left between the 12 px side
// paddings. With widths {none, 100, 110} in a row 500 wide, 476 are usable, the free column gets
// 266 and the cells start at 12, 278 and 378. If the last cell needs 130, the free column shrinks
// to 246.
std::vector<QRectF> FilaDeTabla::rectangulos() const
{
    const double util = width() - 24;
    const int n = int(celdas_.size());
    const auto anchoPedido = [&](int i) {
        return size_t(i) < anchos_.size() ? anchos_[size_t(i)] : std::nullopt;
    };
    // The last cell holds its whole text, the gap and the trailing buttons.
    std::optional<double> ultimo;
    if (n > 1 && cola_ && anchoPedido(n - 1)) {
        const double texto = QFontMetricsF(letraDeCelda(n - 1)).horizontalAdvance(celdaMostrada(n - 1));
        // 4 is the slack textoMostrado takes off and 6 the gap lugarDelTexto leaves before cola_;
        // the three must agree or the last text is elided beside its buttons. A text of 99.2 with
        // a cola_ 10 wide needs 100 + 4 + 6 + 10 = 120.
        ultimo = std::max(*anchoPedido(n - 1), std::ceil(texto) + 4 + 6 + cola_->sizeHint().width());
    }
    double fijo = 0;
    int libres = 0;
    for (int i = 0; i < n; ++i) {
        const auto ancho = i == n - 1 && ultimo ? ultimo : anchoPedido(i);
        ancho ? fijo += *ancho : ++libres;
    }
    // When the fixed widths exceed the row, the free columns get 0 and not a negative width; the
    // test on libres avoids a division by zero.
    const double libre = libres ? std::max(0.0, util - fijo) / libres : 0;
    std::vector<QRectF> r;
    double x = 12;
    for (int i = 0; i < n; ++i) {
        const auto ancho = i == n - 1 && ultimo ? ultimo : anchoPedido(i);
        const double w = ancho ? *ancho : libre;
        r.emplace_back(x, 0, w, 34);
        x += w;
    }
    return r;
}

// A celda out of range gives a null rectangle. The last cell stops short of cola_: a cell ending
// at 488 with a cola_ 10 wide leaves its text up to 472.
QRectF FilaDeTabla::lugarDelTexto(int celda) const
{
    if (celda < 0 || celda >= celdas_.size())
        return {};
    QRectF r = rectangulos()[size_t(celda)];
    if (celda == celdas_.size() - 1 && cola_)
        r.setRight(r.right() - cola_->sizeHint().width() - 6);
    return r;
}

QString FilaDeTabla::textoMostrado(int celda) const
{
    if (celda < 0 || celda >= celdas_.size())
        return {};
    return Elision::elidir(QFontMetricsF(letraDeCelda(celda)),
                           celdaMostrada(celda), Qt::ElideRight, std::max(0.0, lugarDelTexto(celda).width() - 4));
}

void FilaDeTabla::setPrimeraTalCual(bool si)
{
    primeraTalCual_ = si;
    // A repaint is enough: rectangulos measures just the last cell of rows with two or more, so
    // the first text never affects the layout.
    update();
}

QString FilaDeTabla::celdaMostrada(int celda) const
{
    return celda == 0 && primeraTalCual_ ? celdas_[0] : Dibujo::t(celdas_[celda]);
}

void FilaDeTabla::resizeEvent(QResizeEvent*)
{
    if (!cola_ || celdas_.isEmpty())
        return;
    const QRectF ultima = rectangulos().back();
    const QSize s = cola_->sizeHint();
    // No layout manages cola_, so it is placed by hand, flush with the right end of the last cell
    // and centred in the 34 px above the hairline: a cola_ 10 high goes to y = 12.
    cola_->setGeometry(int(ultima.right() - s.width()), int((34 - s.height()) / 2), s.width(), s.height());
}

void FilaDeTabla::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int n = int(celdas_.size());
    for (int i = 0; i < n; ++i) {
        const bool primera = i == 0;
        // A row of one cell counts as first and not last, so acento_ and ambar_ leave it in the
        // normal colour; when both are set, acento_ wins.
        const bool ultima = i == n - 1 && !primera;
        const QFont f = letraDeCelda(i);
        QColor color = primera ? Fichas::texto().actual() : Fichas::texto2().actual();
        if (ultima && acento_)
            color = Fichas::acentoTexto().actual();
        else if (ultima && ambar_)
            color = Fichas::ambar().actual();
        p.setFont(f);
        p.setPen(color);
        p.drawText(lugarDelTexto(i), Qt::AlignVCenter | Qt::AlignLeft, textoMostrado(i));
    }
    p.fillRect(QRectF(0, 34, width(), 1), Fichas::filete().actual());
}

namespace Enlace {

void seguir(Ajustes& ajustes, QObject* dueno, const std::function<void()>& refrescar)
{
    refrescar();
    // dueno is the connection's context, so Qt drops the connection when dueno is destroyed and
    // refrescar may hold it as a plain pointer.
    QObject::connect(&ajustes, &Ajustes::cambio, dueno, refrescar);
}

namespace {

// `refrescar` now and after each change of the record that changed `campo`.
template <class T>
void seguirCampo(Ajustes& ajustes, T Ajustes::Datos::*campo, QObject* dueno, const std::function<void()>& refrescar)
{
    refrescar();
    QObject::connect(&ajustes, &Ajustes::cambio, dueno, [&ajustes, campo, refrescar] {
        if (ajustes.cambiado(campo))
            refrescar();
    });
}

} // namespace

CampoDeTexto* texto(Ajustes& ajustes, QString Ajustes::Datos::*campo, const QString& marcador, double ancho)
{
    auto* c = new CampoDeTexto(marcador);
    c->setFixedWidth(int(ancho));
    seguirCampo(ajustes, campo, c, [c, &ajustes, campo] { c->setTexto(ajustes.d().*campo); });
    // Connected after the first fill, so showing the stored text at the start does not write it
    // back. The other controls here follow the same order.
    QObject::connect(c, &CampoDeTexto::textoCambiado, c, [&ajustes, campo](const QString& t) {
        ajustes.asignarAlTeclear(campo, t);
    });
    return c;
}

Interruptor* interruptor(Ajustes& ajustes, bool Ajustes::Datos::*campo)
{
    auto* s = new Interruptor(ajustes.d().*campo);
    seguirCampo(ajustes, campo, s, [s, &ajustes, campo] { s->setEncendido(ajustes.d().*campo); });
    QObject::connect(s, &Interruptor::encendidoCambiado, s, [&ajustes, campo](bool si) { ajustes.asignar(campo, si); });
    return s;
}

CampoNumerico* numero(Ajustes& ajustes, double Ajustes::Datos::*campo, const QString& unidad, int decimales,
                      double ancho, Rango rango, double factor)
{
    // rango and the field work in shown units, the record in stored ones: with factor 0.01 a
    // stored 0.25 shows as 25 and an entry of 30 is stored as 0.3. factor must not be 0.
    auto* c = new CampoNumerico(ajustes.d().*campo / factor, unidad, decimales, ancho);
    c->setRango(rango);
    seguirCampo(ajustes, campo, c, [c, &ajustes, campo, factor] { c->setValor(ajustes.d().*campo / factor); });
    QObject::connect(c, &CampoNumerico::valorCambiado, c, [&ajustes, campo, factor](double v) {
        ajustes.asignar(campo, v * factor);
    });
    return c;
}

CampoNumerico* entero(Ajustes& ajustes, qint64 Ajustes::Datos::*campo, const QString& unidad, double ancho,
                      Rango rango)
{
    auto* c = new CampoNumerico(double(ajustes.d().*campo), unidad, 0, ancho);
    c->setRango(rango, CampoNumerico::Fuera::acotar);
    seguirCampo(ajustes, campo, c, [c, &ajustes, campo] { c->setValor(double(ajustes.d().*campo)); });
    QObject::connect(c, &CampoNumerico::valorCambiado, c, [c, &ajustes, campo, rango](double v) {
        // A count outside its range takes the nearest end (the field holds it there), and
        // keeps its whole part (30.7 days are 30). The field is reset to what was stored,
        // which may equal the old value and emit nothing.
        ajustes.asignar(campo, qint64(std::trunc(rango.acotar(v))));
        c->setValor(double(ajustes.d().*campo));
    });
    return c;
}

Teclas* teclas(Ajustes& ajustes, QString Ajustes::Datos::*campo, const QList<Opcion>& opciones)
{
    auto* t = new Teclas(opciones, ajustes.d().*campo);
    seguirCampo(ajustes, campo, t, [t, &ajustes, campo] { t->setValor(ajustes.d().*campo); });
    QObject::connect(t, &Teclas::elegida, t, [&ajustes, campo](const QVariant& v) {
        ajustes.asignar(campo, v.toString());
    });
    return t;
}

Desplegable* desplegable(Ajustes& ajustes, QString Ajustes::Datos::*campo, const QList<Opcion>& opciones)
{
    auto* d = new Desplegable(opciones, ajustes.d().*campo);
    seguirCampo(ajustes, campo, d, [d, &ajustes, campo] { d->setValor(ajustes.d().*campo); });
    QObject::connect(d, &Desplegable::elegida, d, [&ajustes, campo](const QVariant& v) {
        ajustes.asignar(campo, v.toString());
    });
    return d;
}

Interruptor* eleccion(Ajustes& ajustes, QStringList Ajustes::Datos::*campo, const QString& item)
{
    auto* s = new Interruptor((ajustes.d().*campo).contains(item));
    seguirCampo(ajustes, campo, s, [s, &ajustes, campo, item] { s->setEncendido((ajustes.d().*campo).contains(item)); });
    QObject::connect(s, &Interruptor::encendidoCambiado, s, [&ajustes, campo, item](bool si) {
        // Edits the list in place, so the switches sharing it each touch their own item. Appending
        // puts it last: switching A off and on in {A, B} leaves {B, A}. The lambda holds
        // references to locals and has to run before cambiar returns.
        ajustes.cambiar([&](Ajustes::Datos& d) {
            QStringList& lista = d.*campo;
            if (si)
                lista.append(item);
            else
                lista.removeAll(item);
        });
    });
    return s;
}

} // namespace Enlace

QList<Opcion> opcionesDeTexto(const QStringList& textos)
{
    return opcionesDeLista(textos, [](const QString& t) { return t; });
}

// Measures by choosing each option in turn and reading the size hint, then puts back the choice
// read at the start. opciones should be the list the drop-down was given; an empty one yields a
// width of 0.
void anchoDeLaMasLarga(Desplegable& desplegable, const QList<Opcion>& opciones, int tope)
{
    const QVariant elegida = desplegable.valor();
    int ancho = 0;
    for (const Opcion& o : opciones) {
        desplegable.setValor(o.valor);
        ancho = std::max(ancho, desplegable.sizeHint().width());
    }
    desplegable.setValor(elegida);
    desplegable.setFixedWidth(std::min(ancho, tope));
}

Pagina::Pagina(QWidget* padre) : QWidget(padre), capa_(new QVBoxLayout(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    capa_->setContentsMargins(0, 0, 0, 0);
    capa_->setSpacing(0);
}

GrupoDeAjustes* Pagina::grupo(const QString& rotulo)
{
    auto* g = new GrupoDeAjustes(rotulo, this);
    capa_->addWidget(g);
    return g;
}

FilaDeAjuste* Pagina::fila(const QString& titulo, const std::optional<QString>& detalle, QWidget* control)
{
    auto* f = new FilaDeAjuste(titulo, detalle, control, this);
    capa_->addWidget(f);
    return f;
}

void Pagina::agregar(QWidget* w)
{
    w->setParent(this);
    capa_->addWidget(w);
}

QWidget* juntos(std::initializer_list<QWidget*> controles, int espacio)
{
    auto* caja = new QWidget;
    auto* fila = new QHBoxLayout(caja);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(espacio);
    // Null entries are skipped, so a caller can pass optional controls without testing them, as
    // the logo row does.
    for (QWidget* c : controles)
        if (c)
            fila->addWidget(c, 0, Qt::AlignVCenter);
    return caja;
}

Texto* lectura(const QString& texto, double puntos, const ColorDinamico& color)
{
    auto* t = new Texto(texto, puntos);
    t->setColor(color);
    return t;
}

Reconstruible::Reconstruible(std::function<void(QVBoxLayout*)> construir, QWidget* padre)
    : QWidget(padre), construir_(std::move(construir))
{
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(0);
    programador_ = new Programador(this, {}, [this] { this->construir(); });
    // The root is asked for through a lambda because actual_ is a different widget after each
    // build.
    programador_->ponerRaiz([this] { return actual_; });
    // The first build runs at once; the layout created above must exist by now, since construir
    // adds to layout().
    this->construir();
}

void Reconstruible::rehacer()
{
    programador_->ahora();
}

void Reconstruible::construir()
{
    if (actual_) {
        // deleteLater waits for the event loop, so the old content is hidden to keep it from
        // showing beside the new. It is not deleted on the spot because a signal from one of its
        // own widgets may have led here.
        actual_->hide();
        actual_->deleteLater();
    }
    actual_ = new QWidget(this);
    auto* capa = new QVBoxLayout(actual_);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(0);
    construir_(capa);
    layout()->addWidget(actual_);
}
