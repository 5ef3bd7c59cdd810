#include "Pantallas/Plano/Plano.h"

#include "Dominio/Acustica/Medidas.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Ajustes/SoloDocumentos.h"
#include "Negocio/Estudio/LecturasDelPaquete.h"
#include "Negocio/Estudio/RecintoEnVivo.h"
#include "Negocio/Estudio/SenalesSinContenido.h"
#include "Nucleo/Memoria/DevolverMemoria.h"
#include "Pantallas/Tarjetas/Acoplada.h"

#include "Pantallas/Comun/ImagenAcotada.h"
#include "Pantallas/Plano/ControlesDeVista.h"
#include "Pantallas/Plano/Capas.h"
#include "Pantallas/Plano/Leyenda.h"
#include "Pantallas/Plano/Rotulos.h"
#include "SistemaDeDiseno/Apariencia.h"
#include "SistemaDeDiseno/Componentes/Componente.h"
#include "SistemaDeDiseno/CursorDeLupa.h"
#include "SistemaDeDiseno/Escala.h"
#include "SistemaDeDiseno/Fichas.h"
#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Comun/Literal.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QTimer>
#include <QNativeGestureEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPointer>
#include <QThreadPool>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using Capa = EstudioFacade::Capa;

// The legend's band: from this far below the top, this far in from either side.
constexpr double arribaDeLeyenda = 14, ladoDeLeyenda = 12;
// Between the view controls (and the scale bar) and the canvas's bottom and right edges.
constexpr double bajoLosControles = 10, aLaDerechaDeLosControles = 12;

using Caso = Blanco::Encima::Caso;

std::vector<Punto> rectangulo(double x0, double y0, double x1, double y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

std::vector<QPointF> enQPuntos(const std::vector<Punto>& puntos)
{
    std::vector<QPointF> r;
    r.reserve(puntos.size());
    for (const auto& p : puntos)
        r.emplace_back(p.x, p.y);
    return r;
}

QAccessibleInterface* accesoDelPlano(const QString&, QObject* objeto)
{
    if (auto* plano = qobject_cast<Plano*>(objeto))
        return new QAccessibleWidget(plano, QAccessible::Canvas);
    return nullptr;
}

} // namespace

Plano::Plano(EstudioFacade& modelo, QWidget* padre) : QWidget(padre), modelo(modelo)
{
    static const bool instalado = (QAccessible::installFactory(accesoDelPlano), true);
    Q_UNUSED(instalado);
    setMouseTracking(true);
    // A stop of the Tab order: a piece in the hand is put down from the keyboard too.
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(Idioma::traducir(QStringLiteral("Plano del recinto")));
    setAccessibleDescription(Idioma::traducir(
        QStringLiteral("Con una pieza en la mano, Intro la pone junto al muro más cercano al centro de lo que se ve.")));
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    soltarOculto_ = new QTimer(this);
    soltarOculto_->setSingleShot(true);
    soltarOculto_->setInterval(30000);
    connect(soltarOculto_, &QTimer::timeout, this, [this] {
        if (!isVisible())
            soltarDibujos();
    });
    controles = new ControlesDeVista(modelo, this);
    // The controls sit in the corner the docked card leaves, and follow it.
    for (auto senal : Tarjetas::senalesDeLaTarjeta())
        connect(&modelo, senal, this, &Plano::colocarControles);
    // Every change of the study model may show on the plan: its layers are drawn again at
    // the next paint, and update() coalesces them. The pan and the zoom move the layers
    // without changing them; the pointer shows only where a layer or a hint follows it; the
    // sweep's live curve is the take window's alone.
    const QMetaObject& meta = EstudioFacade::staticMetaObject;
    const QMetaMethod alCambiar = metaObject()->method(metaObject()->indexOfSlot("cambiar()"));
    const QMetaMethod repintar = metaObject()->method(metaObject()->indexOfSlot("update()"));
    const auto& sinContenido = Estudio::senalesSinContenido();
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QMetaMethod m = meta.method(i);
        if (m.methodType() != QMetaMethod::Signal || m.parameterCount() != 0 || m.name() == "curvaEnVivoCambio"
            || m.name() == "cursorCambio" || m.name() == "ultimoCursorCambio")
            continue;
        const bool mueve = std::find(sinContenido.begin(), sinContenido.end(), m) != sinContenido.end();
        connect(&modelo, m, this, mueve ? repintar : alCambiar);
    }
    connect(&modelo, &EstudioFacade::cursorCambio, this, [this] {
        if (sigueAlPuntero())
            update();
    });
    connect(&RecintoEnVivo::de(modelo), &RecintoEnVivo::cambio, this, &Plano::cambiar);
    // Files read by workers: the background, and the takes whose peaks the plan marks.
    for (auto senal : {&LecturasDelPaquete::fondoLeido, &LecturasDelPaquete::respuestasLeidas})
        connect(&LecturasDelPaquete::de(modelo), senal, this, &Plano::cambiar);
    connect(&Apariencia::compartida(), &Apariencia::versionCambiada, this, &Plano::cambiar);
    connect(&Apariencia::compartida(), &Apariencia::aspectoCambiado, this, &Plano::cambiar);
    // Units and other settings the labels are written in; not those only the documents,
    // the files and the devices read (a key typed in the firm's name repaints nothing here).
    connect(&Ajustes::compartidos(), &Ajustes::cambio, this, [this] {
        if (!soloParaDocumentos(Ajustes::compartidos(), true))
            cambiar();
    });
}

void Plano::cambiar()
{
    ++version_;
    update();
}

bool Plano::sigueAlPuntero() const
{
    if (Capas::siguenAlCursor(modelo) || modelo.rotuloDelArrastre())
        return true;
    // The detail of the piece under the pointer stands beside it.
    if (modelo.vista() == Vista::diseno && encima_ && encima_->caso == Caso::pieza)
        return true;
    // A hint on the plan keeps off where the armed tool's next click is expected.
    return conGlobo_ && siguienteClic(transformacion());
}

std::vector<Punto> Plano::encuadre(const EstudioFacade& modelo)
{
    const Recinto* r = Blanco::recinto(modelo);
    if (!r)
        return rectangulo(0, 0, 8, 6);
    if (r->vertices.size() >= 3)
        return r->vertices;
    const auto& trazo = modelo.trazo();
    if (trazo && trazo->size() >= 2) {
        double x0 = 0, y0 = 0, x1 = 8, y1 = 6;
        for (const auto& p : *trazo) {
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
        return rectangulo(x0, y0, x1, y1);
    }
    return rectangulo(0, 0, 8, 6);
}

QSizeF Plano::libre(const EstudioFacade& modelo, QSizeF lienzo, std::optional<bool> acoplada)
{
    const double cubierto = std::min<double>(Tarjetas::anchoOcupadoALaDerecha(modelo, acoplada), 0.6 * lienzo.width());
    return {lienzo.width() - cubierto, lienzo.height()};
}

std::optional<Leyenda> Plano::leyenda(const EstudioFacade& modelo)
{
    const Vista v = modelo.vista();
    if ((modelo.seleccion().caso == EstudioFacade::Seleccion::Caso::resumen && v == Vista::recinto) || v == Vista::analisis)
        return Leyenda::deResumen();
    if (v == Vista::medicion && modelo.proyecto())
        return Leyenda::deMedicion(modelo.proyecto()->plan.aceptado);
    return std::nullopt;
}

std::vector<QRectF> Plano::clavesDeLeyenda(const EstudioFacade& modelo, QSizeF lienzo, std::optional<bool> acoplada)
{
    const auto l = leyenda(modelo);
    if (!l)
        return {};
    auto claves = l->lugares(std::max(0.0, libre(modelo, lienzo, acoplada).width() - 2 * ladoDeLeyenda));
    for (QRectF& c : claves)
        c.translate(ladoDeLeyenda, arribaDeLeyenda);
    return claves;
}

Transformacion Plano::transformacion(const EstudioFacade& modelo, QSizeF lienzo, std::optional<bool> acoplada)
{
    // The room fits the part of the canvas the docked card leaves uncovered; legend rows
    // past the first, in a narrow part, push it down by their height.
    const QSizeF libre = Plano::libre(modelo, lienzo, acoplada);
    const auto claves = clavesDeLeyenda(modelo, lienzo, acoplada);
    const double bajada = claves.empty() ? 0 : claves.back().bottom() - claves.front().bottom();
    Transformacion t0(enQPuntos(encuadre(modelo)), QSizeF(libre.width(), std::max(0.0, libre.height() - bajada)), margen);
    t0.origen.ry() += bajada;
    const double z = modelo.zoomDelPlano();
    const QSizeF d = modelo.desplazamientoDelPlano();
    const QPointF c(libre.width() / 2, libre.height() / 2);
    return Transformacion(t0.escala * z, QPointF(d.width(), d.height()) + c + z * (t0.origen - c));
}

Transformacion Plano::transformacion() const
{
    return congelada ? *congelada : sinTarjetaAcoplada ? *sinTarjetaAcoplada : transformacion(modelo, size());
}

void Plano::ponerComoSinTarjetaAcoplada(bool valor)
{
    sinTarjetaAcoplada.reset();
    if (valor)
        sinTarjetaAcoplada = transformacion(modelo, size(), false);
}

const QImage* Plano::fondo()
{
    const Proyecto* p = modelo.proyecto();
    if (!p || !p->fondo || modelo.vista() != Vista::recinto || !modelo.capasVisibles().count(Capa::fondo))
        return nullptr;
    const auto bytes = modelo.imagenDeFondo();
    if (!bytes)
        return nullptr;
    // The model serves the same shared bytes while the file is unchanged; new bytes are
    // decoded by a worker, at a bounded size, and the plan repaints when they are in.
    if (bytes->constData() != bytesDelFondo.constData() || bytes->size() != bytesDelFondo.size()) {
        bytesDelFondo = *bytes;
        imagenDelFondo = QImage();
        if (!decodificandoFondo) {
            decodificandoFondo = true;
            QThreadPool::globalInstance()->start([yo = QPointer<Plano>(this), bytes = bytesDelFondo] {
                // Two pixels a point: enough for a plan zoomed in.
                QImage imagen = ImagenAcotada::decodificar(bytes, ImagenAcotada::kLadoMaximo, 2);
                QMetaObject::invokeMethod(QCoreApplication::instance(), [yo, bytes, imagen = std::move(imagen)] {
                    if (!yo)
                        return;
                    yo->decodificandoFondo = false;
                    // Bytes that changed meanwhile are decoded on the next paint.
                    if (bytes.constData() == yo->bytesDelFondo.constData()) {
                        yo->imagenDelFondo = imagen;
                        // Bytes that are no picture are not drawn: the person is told,
                        // once, since the same bytes are not decoded again.
                        const Proyecto* p = yo->modelo.proyecto();
                        if (imagen.isNull() && p && p->fondo) {
                            Aviso aviso;
                            aviso.tono = Aviso::Tono::cuidado;
                            aviso.titulo = Idioma::traducir(QStringLiteral("No se muestra el plano de fondo"));
                            aviso.cuerpo = Literal::enMarcas(Idioma::formato(
                                QStringLiteral("«%@» no se pudo dibujar: no es una imagen que el programa lea."),
                                {p->fondo->archivo}));
                            yo->modelo.avisar(aviso, false);
                        }
                    } else {
                        yo->bytesDelFondo.clear();
                    }
                    yo->cambiar();
                }, Qt::QueuedConnection);
            });
        }
    }
    return imagenDelFondo.isNull() ? nullptr : &imagenDelFondo;
}

const QImage& Plano::debajoPara(const Escena& e, double dpr)
{
    const QSize pixeles = (e.lienzo * dpr).toSize();
    const QColor fina = Fichas::Plano::rejillaFina(), metro = Fichas::Plano::rejillaMetro();
    const bool conRejilla = modelo.capasVisibles().count(Capa::rejilla);
    const std::optional<PlanoDeFondo> plano = e.fondo && e.proyecto ? e.proyecto->fondo : std::nullopt;
    const qint64 imagen = e.fondo ? e.fondo->cacheKey() : 0;
    const auto igual = [&](const Debajo& d) {
        return d.pixeles == pixeles && d.dpr == dpr && d.t == e.t && d.fina == fina.rgba() && d.metro == metro.rgba()
            && d.conRejilla == conRejilla && d.plano == plano && d.imagenDelFondo == imagen;
    };
    const auto hallado = std::find_if(debajos.begin(), debajos.end(), igual);
    if (hallado != debajos.end()) {
        std::rotate(debajos.begin(), hallado, hallado + 1);
        return debajos.front().imagen;
    }
    // The drawing that leaves the list lends its memory, already touched, to the new one.
    QImage dibujo;
    if (debajos.size() >= debajosGuardados) {
        if (debajos.back().imagen.size() == pixeles)
            dibujo = std::move(debajos.back().imagen);
        debajos.pop_back();
    }
    if (dibujo.isNull())
        dibujo = QImage(pixeles, QImage::Format_ARGB32_Premultiplied);
    dibujo.setDevicePixelRatio(dpr);
    dibujo.fill(Qt::transparent);
    // The grid's lines straight into the drawing, which nothing lies under yet.
    if (conRejilla)
        Capas::rejillaEn(dibujo, e.t, fina, metro);
    QPainter p(&dibujo);
    p.setRenderHint(QPainter::Antialiasing);
    Capas::pintarFondo(p, e);
    p.end();
    ++debajosDibujados_;
    debajos.insert(debajos.begin(),
                   Debajo{pixeles, dpr, e.t, fina.rgba(), metro.rgba(), conRejilla, plano, imagen, std::move(dibujo)});
    return debajos.front().imagen;
}

const QImage* Plano::presionPara(const Escena& e, double dpr)
{
    if (modelo.vista() != Vista::analisis || !modelo.capasVisibles().count(Capa::presionDelModo) || !e.recinto
        || e.recinto->vertices.size() < 3)
        return nullptr;
    const auto modo = Capas::modoEnPlano(e);
    if (!modo)
        return nullptr;
    const Recinto& r = *e.recinto;
    const QSize pixeles = (e.lienzo * dpr).toSize();
    const QColor rojo = Fichas::rojo();
    if (!presion || presion->pixeles != pixeles || !(presion->t == e.t) || presion->vertices != r.vertices
        || presion->alto != r.alto || presion->i != modo->i || presion->j != modo->j || presion->rojo != rojo.rgba())
        presion = Presion{pixeles,  e.t,      r.vertices, r.alto, modo->i, modo->j, rojo.rgba(),
                          Capas::imagenDePresion(pixeles, dpr, e.t, r, *modo, rojo)};
    return &presion->imagen;
}

Escena Plano::escena(QSizeF lienzo, double dpr, Rotulos& rotulos)
{
    const Transformacion t = congelada           ? *congelada
                             : sinTarjetaAcoplada ? *sinTarjetaAcoplada
                                                  : transformacion(modelo, lienzo);
    Escena e{.modelo = modelo,
             .proyecto = modelo.proyecto(),
             .recinto = Blanco::recinto(modelo),
             .t = t,
             .lienzo = lienzo,
             .encima = encima_,
             .mayus = QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier),
             .fondo = fondo(),
             .libre = libre(modelo, lienzo, acopladaAqui()),
             .rotulos = rotulos};
    e.presion = presionPara(e, dpr);
    return e;
}

void Plano::pintarCapas(QPainter& p, const Escena& e, bool conDebajo)
{
    if (conDebajo)
        p.drawImage(QPointF(0, 0), debajoPara(e, p.device() ? p.device()->devicePixelRatioF() : 1.0));
    Capas::pintarRecinto(p, e);
    Capas::pintarTrazo(p, e);
    Capas::pintarFantasma(p, e);
}

void Plano::pintarSobrepuestos(QPainter& p, const Escena& e)
{
    const Escala escala{e.t.escala};
    const QPointF esquinaDeEscala(12, e.lienzo.height() - 10 - escala.tamano().height());
    escala.dibujar(p, esquinaDeEscala);
    e.rotulos.ocupar(QRectF(esquinaDeEscala, escala.tamano()));

    if (const auto l = leyenda(modelo)) {
        const double ancho = std::max(0.0, e.libre.width() - 2 * ladoDeLeyenda);
        const QPointF esquina(ladoDeLeyenda, arribaDeLeyenda);
        l->dibujar(p, esquina, ancho);
        for (const QRectF& lugar : l->lugares(ancho))
            e.rotulos.ocupar(lugar.translated(esquina));
    }
}

void Plano::pintar(QPainter& p, QSizeF lienzo)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    Rotulos rotulos;
    const Escena e = escena(lienzo, p.device() ? p.device()->devicePixelRatioF() : 1.0, rotulos);
    // The view controls float over this plan; no label goes under them.
    if (lienzo == QSizeF(size()) && controles->isVisible())
        rotulos.ocupar(QRectF(controles->geometry()));
    pintarCapas(p, e);
    pintarSobrepuestos(p, e);
    // Labels that may move go last, clear of everything placed so far.
    rotulos.pintarPendientes(p);
    // The hint after every label, so that it can keep off all of them.
    pintarGlobos(p, e);
}

std::vector<QRectF> Plano::estorbos()
{
    // The boxes the labels took where the layers were drawn for the screen. With no such
    // drawing kept (the layout without a docked card, which the screen may never show) the
    // layers are laid out on a one-pixel canvas: the boxes come from the labels' text and
    // places, not from pixels, and no canvas-sized drawing is made for them.
    const double dpr = devicePixelRatioF();
    const Clave clave = claveDeDibujo(dpr);
    std::vector<QRectF> r;
    if (const Dibujadas* d = dibujadasGuardadas(clave)) {
        r = d->rotulos.ocupado();
    } else {
        if (!medidos_ || !(medidos_->first == clave)) {
            QImage punto(1, 1, QImage::Format_ARGB32_Premultiplied);
            punto.setDevicePixelRatio(dpr);
            Rotulos rotulos;
            dibujarEn(punto, rotulos, clave.controles, false);
            medidos_ = std::pair(clave, rotulos.ocupado());
        }
        r = medidos_->second;
    }
    if (const auto clic = siguienteClic(transformacion()))
        r.push_back(*clic);
    return r;
}

Plano::Clave Plano::claveDeDibujo(double dpr) const
{
    Clave clave{.version = version_,
                .pixeles = (QSizeF(size()) * dpr).toSize().expandedTo(QSize(1, 1)),
                .dpr = dpr,
                .t = transformacion(),
                .libre = libre(modelo, size(), acopladaAqui()),
                .encima = encima_,
                .cursor = std::nullopt,
                .mayus = false,
                .controles = controles->isVisible() ? std::optional(controles->geometry()) : std::nullopt};
    if (Capas::siguenAlCursor(modelo)) {
        clave.cursor = modelo.cursor();
        clave.mayus = QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
    }
    return clave;
}

const Plano::Dibujadas* Plano::dibujadasGuardadas(const Clave& clave)
{
    for (auto& d : dibujadas_)
        if (d && d->clave == clave) {
            // The one read last is kept longest.
            if (&d != &dibujadas_.front())
                std::swap(dibujadas_.front(), dibujadas_.back());
            return &*dibujadas_.front();
        }
    return nullptr;
}

void Plano::dibujarEn(QImage& imagen, Rotulos& rotulos, const std::optional<QRect>& conControles, bool conFondo)
{
    const Escena e = escena(size(), imagen.devicePixelRatio(), rotulos);
    // Without a background plan the grid is written straight into the drawing: cheaper than
    // laying a picture of it there, and a new transform (a drag's release, a card docking)
    // then asks for no new canvas-sized picture, whose fresh memory is slow to touch.
    const bool rejillaDirecta = !e.fondo;
    if (conFondo && rejillaDirecta && modelo.capasVisibles().count(Capa::rejilla))
        Capas::rejillaEn(imagen, e.t, Fichas::Plano::rejillaFina(), Fichas::Plano::rejillaMetro());
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The view controls float over this plan; no label goes under them.
    if (conControles)
        rotulos.ocupar(QRectF(*conControles));
    pintarCapas(p, e, conFondo && !rejillaDirecta);
    pintarSobrepuestos(p, e);
    rotulos.pintarPendientes(p);
}

const Plano::Dibujadas& Plano::dibujadasPara(double dpr)
{
    const Clave clave = claveDeDibujo(dpr);
    if (const Dibujadas* d = dibujadasGuardadas(clave))
        return *d;

    ++capasDibujadas_;
    // The drawing that leaves lends its memory, already touched, to the new one.
    QImage lienzo;
    if (dibujadas_.back() && dibujadas_.back()->imagen.size() == clave.pixeles)
        lienzo = std::move(dibujadas_.back()->imagen);
    else
        lienzo = QImage(clave.pixeles, QImage::Format_ARGB32_Premultiplied);
    Dibujadas nuevas{clave, std::move(lienzo), Rotulos()};
    nuevas.imagen.setDevicePixelRatio(dpr);
    nuevas.imagen.fill(Qt::transparent);
    dibujarEn(nuevas.imagen, nuevas.rotulos, clave.controles, true);
    dibujadas_.back() = std::move(nuevas);
    std::swap(dibujadas_.front(), dibujadas_.back());
    return *dibujadas_.front();
}

void Plano::pintarEnPantalla(QPainter& p)
{
    const double dpr = devicePixelRatioF();
    const Dibujadas& d = dibujadasPara(dpr);
    p.drawImage(QPointF(0, 0), d.imagen);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The hint keeps off every label the layers placed.
    Rotulos rotulos = d.rotulos;
    const Escena e = escena(size(), dpr, rotulos);
    pintarGlobos(p, e);
}

std::optional<QRectF> Plano::siguienteClic(const Transformacion& t) const
{
    // A tool that puts something on the plan expects its next click by the pointer.
    static constexpr std::array colocan{Herramienta::muro,    Herramienta::puntos,    Herramienta::abertura,
                                        Herramienta::cota,    Herramienta::bocina,    Herramienta::escucha,
                                        Herramienta::posicion, Herramienta::medirAqui, Herramienta::pieza,
                                        Herramienta::trampa,  Herramienta::difusor,   Herramienta::texto};
    const auto cursor = modelo.cursor();
    if (!cursor || std::find(colocan.begin(), colocan.end(), modelo.herramienta()) == colocan.end())
        return std::nullopt;
    const QPointF c = t.enPantalla(*cursor);
    return QRectF(c.x() - 24, c.y() - 24, 48, 48);
}

void Plano::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // On the screen the layers come from their picture; a recording device (the layout
    // check's) is given every stroke and text.
    if (p.paintEngine() && p.paintEngine()->type() == QPaintEngine::Raster)
        pintarEnPantalla(p);
    else
        pintar(p, size());
    if (anillo_ && hasFocus())
        Dibujo::pintarFoco(p, QRectF(rect()), 0);
}

// The focus shows on the plan only as its ring: a focus change repaints the ring's band, if
// the ring shows, and not the plan (another window opening takes the focus from it). So the
// handlers leave out QWidget's, which repaints the whole widget.
void Plano::repintarAnillo()
{
    const int banda = 5; // the ring's two strokes and their smoothing, from the edge in
    update(QRegion(rect()).subtracted(rect().adjusted(banda, banda, -banda, -banda)));
}

void Plano::focusInEvent(QFocusEvent* evento)
{
    anillo_ = Dibujo::focoDelTeclado(evento);
    if (anillo_)
        repintarAnillo();
}

void Plano::focusOutEvent(QFocusEvent*)
{
    if (anillo_)
        repintarAnillo();
}

void Plano::hideEvent(QHideEvent* evento)
{
    QWidget::hideEvent(evento);
    soltarOculto_->start();
}

void Plano::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    soltarOculto_->stop();
}

void Plano::soltarDibujos()
{
    dibujadas_ = {};
    debajos = {};
    presion.reset();
    Memoria::devolverAlSistema();
}

void Plano::resizeEvent(QResizeEvent*)
{
    colocarControles();
}

void Plano::colocarControles()
{
    const QSize s = controles->sizeHint();
    const int derecha = int(libre(modelo, size()).width());
    const QRect lugar(derecha - int(aLaDerechaDeLosControles) - s.width(), height() - int(bajoLosControles) - s.height(),
                      s.width(), s.height());
    if (controles->geometry() != lugar)
        controles->setGeometry(lugar);
}

QMarginsF Plano::franjas() const
{
    return franjas(size());
}

QMarginsF Plano::franjas(QSizeF lienzo) const
{
    const auto claves = clavesDeLeyenda(modelo, lienzo, acopladaAqui());
    const double arriba = claves.empty() ? 0 : claves.back().bottom() + holgura;
    const double alto = std::max<double>(controles->sizeHint().height(), Escala{transformacion().escala}.tamano().height());
    return {0, arriba, 0, bajoLosControles + alto + holgura};
}

void Plano::ponerTarjetaEncima(std::optional<QRectF> rect)
{
    if (tarjetaEncima_ == rect)
        return;
    tarjetaEncima_ = rect;
    update();
}

QString Plano::lecturaDeEscala(double escala)
{
    constexpr double metrosPorPunto = 0.0254 / 72;
    if (!(escala > 0) || !std::isfinite(escala))
        return Formato::m(0.1, 2);
    const double proporcion = 1 / (escala * metrosPorPunto);
    return Formato::m(0.1, 2) + QStringLiteral(" · 1:") + QString::number(std::llround(proporcion));
}

bool Plano::event(QEvent* evento)
{
    // Texts and inks the layers were drawn with.
    switch (evento->type()) {
    case QEvent::LanguageChange:
    case QEvent::PaletteChange:
    case QEvent::FontChange:
    case QEvent::StyleChange:
        ++version_;
        break;
    default:
        break;
    }
    // A touchpad pinch scales the zoom and leaves the pan alone.
    if (evento->type() == QEvent::NativeGesture) {
        auto* gesto = static_cast<QNativeGestureEvent*>(evento);
        if (gesto->gestureType() == Qt::ZoomNativeGesture) {
            modelo.acercar(1 + gesto->value(), std::nullopt, libre(modelo, size()));
            return true;
        }
    }
    return QWidget::event(evento);
}

std::optional<QPointF> Plano::anclaDelObjeto() const
{
    const auto tarjeta = modelo.tarjeta();
    if (!tarjeta || tarjeta->ancla.caso != Tarjeta::Ancla::Caso::objeto)
        return std::nullopt;
    const auto punto = modelo.puntoDe(tarjeta->tipo);
    if (!punto)
        return std::nullopt;
    return transformacion().enPantalla(*punto);
}

// ---- Hover and cursor ----

void Plano::moverCursorDelModelo(std::optional<Punto> punto)
{
    if (modelo.cursor() != punto)
        modelo.ponerCursor(punto);
}

void Plano::ponerEncima(std::optional<Encima> encima)
{
    if (encima_ == encima)
        return;
    encima_ = encima;
    update();
}

void Plano::alPasar(QPointF p)
{
    const Transformacion t = transformacion();
    moverCursorDelModelo(t.enPlano(p));
    if (inicioDelGesto)
        return;
    ponerEncima(Blanco::queHay(modelo, p, t));
    ponerCursor();
}

void Plano::leaveEvent(QEvent*)
{
    moverCursorDelModelo(std::nullopt);
    ponerEncima(std::nullopt);
    setCursor(Qt::ArrowCursor);
}

bool Plano::conMando() const
{
    const auto m = QGuiApplication::keyboardModifiers();
    return m.testFlag(Qt::ControlModifier) || m.testFlag(Qt::AltModifier);
}

void Plano::ponerCursor()
{
    const Herramienta h = modelo.herramienta();
    const Vista v = modelo.vista();
    const Recinto* r = Blanco::recinto(modelo);
    if (h == Herramienta::abertura && v == Vista::recinto && r && r->vertices.size() >= 3 && modelo.cursor()) {
        const Transformacion t = transformacion();
        const auto& q = *modelo.cursor();
        const bool no = Blanco::muroSinCupo(q, *r, t, modelo.aberturaNueva().ancho) || Blanco::estorbo(modelo, q, *r);
        setCursor(no ? Qt::ForbiddenCursor : Qt::ArrowCursor);
        return;
    }
    const bool sobreAncla = encima_ && encima_->caso == Caso::puntoDeCota;
    if (h == Herramienta::puntos && v == Vista::recinto) {
        setCursor(encima_ && encima_->caso == Caso::vertice ? CursorDeLupa::plumaQuita()
                  : encima_ && encima_->caso == Caso::muro  ? CursorDeLupa::plumaAgrega()
                                                            : CursorDeLupa::pluma());
        return;
    }
    if (h == Herramienta::mano)
        return setCursor(Qt::OpenHandCursor);
    if (sobreAncla)
        return setCursor(conMando() ? CursorDeLupa::plumaQuita() : QCursor(Qt::OpenHandCursor));
    if (encima_ && encima_->caso == Caso::cota && h == Herramienta::cota)
        return setCursor(Qt::PointingHandCursor);
    if (h == Herramienta::cota && v == Vista::recinto)
        return setCursor(Qt::CrossCursor);
    if (h == Herramienta::zoom)
        return setCursor(derechoApretado || conMando() ? CursorDeLupa::alejar() : CursorDeLupa::acercar());
    if (!encima_)
        return setCursor(Qt::ArrowCursor);

    // Resize along a span: left-right when it runs more across than down.
    auto porTramo = [&](const std::optional<Blanco::Extremos>& x) {
        if (!x)
            return;
        const double dx = x->second.x - x->first.x, dy = x->second.y - x->first.y;
        if (std::hypot(dx, dy) > 0)
            setCursor(std::abs(dx) >= std::abs(dy) ? Qt::SizeHorCursor : Qt::SizeVerCursor);
    };
    switch (encima_->caso) {
    case Caso::muro: {
        const int n = r ? int(r->vertices.size()) : 0;
        const int i = int(encima_->indice);
        if (i < 0 || i >= n)
            return setCursor(Qt::ArrowCursor);
        const Punto a = r->vertices[size_t(i)], b = r->vertices[size_t((i + 1) % n)];
        return setCursor(std::abs(b.y - a.y) <= std::abs(b.x - a.x) ? Qt::SizeVerCursor : Qt::SizeHorCursor);
    }
    case Caso::puntaDePieza:
        if (const auto version = modelo.versionActiva(); version && r)
            for (const auto& pieza : version->piezas)
                if (pieza.id == encima_->id)
                    porTramo(Blanco::extremosDePieza(pieza, *r));
        return;
    case Caso::extremo:
        if (r)
            for (const auto& a : r->aberturas)
                if (a.id == encima_->id)
                    porTramo(Blanco::extremos(a, *r));
        return;
    case Caso::cota:
        return setCursor(Qt::PointingHandCursor);
    default:
        return setCursor(Qt::OpenHandCursor);
    }
}

void Plano::keyPressEvent(QKeyEvent* evento)
{
    const int tecla = evento->key();
    const bool sola = (evento->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    // Return or Space does what a click at the middle of what the plan shows does with the
    // tool in hand: a loudspeaker, the listening point, an opening or a piece goes there
    // (a piece and an opening to the nearest wall with room).
    if (sola && (tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Space) && colocaConTecla()) {
        const QSizeF visto = libre(modelo, size());
        modificadores = Qt::NoModifier;
        if (modelo.vista() == Vista::recinto && modelo.herramienta() == Herramienta::bocina)
            ponerBocinaConTecla();
        else
            clic(QPointF(visto.width() / 2, visto.height() / 2), transformacion());
        return;
    }
    // Ctrl and an arrow move the selected object a step (ten with Shift too), as a drag.
    const auto mods = evento->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::ControlModifier || mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
        const double paso = mods.testFlag(Qt::ShiftModifier) ? pasoLargoConTecla : pasoConTecla;
        // The plan's y grows downwards on screen, as its coordinates do.
        const Punto d = tecla == Qt::Key_Left ? Punto{-paso, 0} : tecla == Qt::Key_Right ? Punto{paso, 0}
                      : tecla == Qt::Key_Up   ? Punto{0, -paso} : tecla == Qt::Key_Down  ? Punto{0, paso}
                                              : Punto{0, 0};
        if ((d.x != 0 || d.y != 0) && moverConTecla(d))
            return;
    }
    // The arrows go from one object of the plan to the next, as a click on each selects it.
    if (sola || evento->modifiers() == Qt::ShiftModifier) {
        const int paso = tecla == Qt::Key_Right || tecla == Qt::Key_Down ? 1
                         : tecla == Qt::Key_Left || tecla == Qt::Key_Up  ? -1
                                                                         : 0;
        if (paso != 0 && elegirOtro(paso))
            return;
    }
    if (underMouse() && (evento->key() == Qt::Key_Control || evento->key() == Qt::Key_Alt))
        ponerCursor();
    QWidget::keyPressEvent(evento);
}

bool Plano::colocaConTecla() const
{
    const Herramienta h = modelo.herramienta();
    const Recinto* r = Blanco::recinto(modelo);
    switch (Vista::Caso(modelo.vista())) {
    case Vista::diseno:
        return h == Herramienta::pieza || h == Herramienta::trampa || h == Herramienta::difusor;
    case Vista::recinto:
        return r && r->vertices.size() >= 3 && !modelo.trazo()
               && (h == Herramienta::bocina || h == Herramienta::escucha || h == Herramienta::abertura);
    default:
        return false;
    }
}

bool Plano::elegirOtro(int paso)
{
    using Seleccion = EstudioFacade::Seleccion;
    const Herramienta h = modelo.herramienta();
    const Proyecto* proyecto = modelo.proyecto();
    const Recinto* r = Blanco::recinto(modelo);
    if (!proyecto || !r)
        return false;
    const auto siguiente = [paso](int actual, int n) {
        if (actual < 0)
            return paso > 0 ? 0 : n - 1;
        return ((actual + paso) % n + n) % n;
    };

    // The design view selects pieces.
    if (modelo.vista() == Vista::diseno) {
        const auto version = modelo.versionActiva();
        if (colocaConTecla() || !version || version->piezas.empty())
            return false;
        const auto& piezas = version->piezas;
        int actual = -1;
        for (size_t i = 0; i < piezas.size(); ++i)
            if (modelo.piezaElegida() == piezas[i].id)
                actual = int(i);
        modelo.ponerPiezaElegida(piezas[size_t(siguiente(actual, int(piezas.size())))].id);
        return true;
    }

    // Elsewhere, what a click with the tool in hand selects, in the plan's order.
    std::vector<Seleccion> objetos;
    const Vista v = modelo.vista();
    if (v == Vista::medicion && (h == Herramienta::elegir || h == Herramienta::posicion))
        for (const Posicion& q : proyecto->plan.posiciones)
            objetos.push_back(Seleccion::dePosicion(int(q.numero)));
    if (v == Vista::recinto && r->vertices.size() >= 3 && !modelo.trazo()) {
        if ((h == Herramienta::elegir || h == Herramienta::bocina || h == Herramienta::escucha) && Blanco::bocinasVisibles(modelo))
            for (const Bocina& b : r->bocinas)
                objetos.push_back(Seleccion::deBocina(b.letra));
        if (h == Herramienta::elegir || h == Herramienta::muro) {
            for (const Abertura& a : r->aberturas)
                objetos.push_back(Seleccion::deAbertura(a.id));
            if (modelo.capasVisibles().count(EstudioFacade::Capa::cotas))
                for (const Cota& c : r->cotas)
                    objetos.push_back(Seleccion::deCota(c.id));
            for (const auto& muro : Acustica::muros(*r))
                objetos.push_back(Seleccion::deCara(muro.cara.id));
            for (size_t i = 0; i < r->vertices.size(); ++i)
                objetos.push_back(Seleccion::deVertice(int(i)));
        }
    }
    if (objetos.empty())
        return false;
    const auto donde = std::find(objetos.begin(), objetos.end(), modelo.seleccion());
    const int actual = donde == objetos.end() ? -1 : int(donde - objetos.begin());
    modelo.ponerSeleccion(objetos[size_t(siguiente(actual, int(objetos.size())))]);
    return true;
}

void Plano::keyReleaseEvent(QKeyEvent* evento)
{
    if (underMouse() && (evento->key() == Qt::Key_Control || evento->key() == Qt::Key_Alt))
        ponerCursor();
    QWidget::keyReleaseEvent(evento);
}

// ---- Wheel, middle and right buttons ----
// Handled as this widget's own events: a dialog laid over the plan receives them first
// and keeps them, and once the plan is gone nothing listens.

void Plano::wheelEvent(QWheelEvent* evento)
{
    const bool preciso = !evento->pixelDelta().isNull();
    const QPointF delta = preciso ? QPointF(evento->pixelDelta()) : QPointF(evento->angleDelta()) / 120.0;
    const auto m = evento->modifiers();
    if (m.testFlag(Qt::ControlModifier) || m.testFlag(Qt::MetaModifier)) {
        modelo.acercar(std::exp(delta.y() * (preciso ? 0.01 : 0.08)), evento->position(), libre(modelo, size()));
    } else {
        const double k = preciso ? 1 : 8;
        const QSizeF d = modelo.desplazamientoDelPlano();
        modelo.ponerDesplazamientoDelPlano(QSizeF(d.width() + delta.x() * k, d.height() + delta.y() * k));
    }
    evento->accept();
}

void Plano::contextMenuEvent(QContextMenuEvent* evento)
{
    // The zoom tool's right button zooms out; it opens no menu.
    if (modelo.herramienta() == Herramienta::zoom)
        evento->accept();
    else
        evento->ignore();
}
