#include "App/Ventanas.h"

#include "Dominio/Pasos/Nombres.h"
#include "SistemaDeDiseno/Componentes/Foco.h"

#include "Herramientas/FotoDeVentana.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Pasos/Paso.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Ajustes/AjustesFacade.h"
#include "Negocio/Archivo/Archivo.h"
#include "Negocio/Archivo/Recientes.h"
#include "Negocio/Estudio/AntesDeDejar.h"
#include "Negocio/Estudio/EnDisco.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Negocio/Inicio/InicioFacade.h"
#include "Herramientas/Presencia.h"
#include "Pantallas/Ajustes/Paginas.h"
#include "Pantallas/Ajustes/VentanaAjustes.h"
#include "Pantallas/Comun/Pedidos.h"
#include "Pantallas/Estudio/Regiones.h"
#include "Pantallas/Estudio/VentanaEstudio.h"
#include "Pantallas/Inicio/PrimeraVez.h"
#include "Pantallas/Inicio/VentanaInicio.h"
#include "Pantallas/Medicion/VentanaDeToma.h"
#include "Pantallas/Plano/Plano.h"
#include "SistemaDeDiseno/BucleAnidado.h"
#include "SistemaDeDiseno/Componentes/Foco.h"
#include "SistemaDeDiseno/Componentes/Superficie.h"
#include "SistemaDeDiseno/Componentes/TextoPlano.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSessionManager>
#include <QSettings>
#include <QSystemTrayIcon>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

namespace {

Ventanas* unica = nullptr;

// The top-level window around one screen: the region colour behind it, the product name
// as its title. The screen fills it.
class Marco : public QWidget {
public:
    explicit Marco(QWidget* vista)
    {
        auto* capa = new QVBoxLayout(this);
        capa->setContentsMargins(0, 0, 0, 0);
        capa->setSpacing(0);
        capa->addWidget(vista);
        setWindowTitle(QStringLiteral("Quilvano"));
    }
    // Called by what it shows, then by the program: a screen reader names a window by its
    // title, and every one of the program's would read alike.
    void titular(const QString& que)
    {
        setWindowTitle(que.isEmpty() ? QStringLiteral("Quilvano") : que + QStringLiteral(" — Quilvano"));
    }

protected:
    bool event(QEvent* evento) override
    {
        // Every widget that shows posts a repaint of itself. Those of parts shown by a
        // rebuild deferred within the same round of events (a card, a panel's rows) came
        // after the window's paint and painted those parts again in a second frame: they
        // join the paint about to start.
        if (evento->type() == QEvent::UpdateRequest)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
        return QWidget::event(evento);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Fichas::region().actual());
    }
};

void alFrenteYActiva(QWidget* ventana)
{
    ventana->show();
    ventana->raise();
    ventana->activateWindow();
}

} // namespace

Ventanas::Ventanas(EstudioFacade& estudio, InicioFacade& inicio, QObject* padre)
    : QObject(padre), estudio_(estudio), inicio_(inicio)
{
    unica = this;
    // The focus rings follow the person's input across every window.
    new Foco::VigiaDelTeclado(this);
    QPointer<Ventanas> yo(this);
    estudio_.ponerAlQuedarseSinProyectos([yo] {
        if (yo)
            yo->alQuedarseSinProyectos();
    });
    connect(&estudio_, &EstudioFacade::pantallaDeTomaCambio, this, &Ventanas::actualizarToma);
    EstudioFacade::Encargos encargos;
    encargos.guardarVersionConNombre = [yo] {
        if (yo)
            yo->guardarVersionConNombre();
    };
    encargos.abrirAjustes = [yo] {
        if (yo)
            yo->abrirAjustes();
    };
    encargos.proyectoNuevo = [yo] {
        if (yo)
            yo->abrirInicio();
    };
    estudio_.ponerEncargos(std::move(encargos));

    // The study window's frame is kept however the program ends: Ctrl+Q, the session
    // ending, or the window's own close (below).
    connect(qApp, &QCoreApplication::aboutToQuit, this, &Ventanas::guardarMarcoDelEstudio);
    // The session ending is a quit too: work that is not on disk holds it back when the
    // session lets the person answer, and is written aside when it does not.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& sesion) {
            // Asking for interaction is what takes it; it is handed back once answered.
            const bool sePuedePreguntar = sesion.allowsInteraction();
            const bool termina = alTerminarLaSesion(sePuedePreguntar);
            if (sePuedePreguntar)
                sesion.release();
            if (!termina)
                sesion.cancel();
        });

    // The start window hands over packages to open and projects it has just created.
    connect(&inicio_, &InicioFacade::abrirEnElEstudio, this, [this](const QString& paquete) { abrirProyecto(paquete); });
    connect(&inicio_, &InicioFacade::alNacer, this, &Ventanas::alNacer);

    // The study window's frame reaches the windows it does not own through these.
    Regiones::Ganchos& ganchos = Regiones::ganchos();
    ganchos.actualizarToma = [yo] {
        if (yo)
            yo->actualizarToma();
    };
    ganchos.abrirAjustes = [yo](const QString& seccion) {
        if (yo)
            yo->abrirAjustes(seccion.isEmpty() ? std::nullopt : std::optional<QString>(seccion));
    };
    ganchos.agregarMaterial = [yo] {
        if (yo)
            yo->agregarMaterial();
    };
    ganchos.proyectoNuevo = [yo] {
        if (!yo)
            return;
        yo->abrirInicio();
        yo->inicio_.empezarNuevo();
    };
}

void Ventanas::alNacer(const QString& paquete)
{
    if (!abrirProyecto(paquete))
        return;
    const Proyecto* proyecto = estudio_.proyecto();
    if (!proyecto)
        return;
    if (proyecto->trabajo == Trabajo::acondicionamiento)
        estudio_.anotarRecienNacido(proyecto->id);
    const auto lista = pasos(proyecto->trabajo);
    if (std::any_of(lista.begin(), lista.end(), [](const Paso& p) { return p.vista == Vista(Vista::recinto); })) {
        estudio_.ponerVista(Vista(Vista::recinto));
        estudio_.ponerSeleccion(EstudioFacade::Seleccion::de(EstudioFacade::Seleccion::Caso::geometria));
    }
}

Ventanas::~Ventanas()
{
    if (unica == this)
        unica = nullptr;
    for (QWidget* w : {ventanaEstudio_.data(), ventanaInicio_.data(), ventanaPrimeraVez_.data(),
                       ventanaAjustes_.data(), ventanaDeToma_.data()})
        delete w;
}

Ventanas* Ventanas::compartidas()
{
    return unica;
}

AjustesFacade& Ventanas::ajustes()
{
    if (!ajustes_) {
        ajustes_ = std::make_unique<AjustesFacade>();
        ajustes_->fijarTomador(&estudio_.tomador());
        QPointer<Ventanas> yo(this);
        ajustes_->fijarProyectoAbierto([yo]() -> const Proyecto* {
            return yo && yo->estudio_.activo() ? yo->estudio_.proyecto() : nullptr;
        });
        ajustes_->fijarAlSoltarMicrofono([yo] {
            if (yo)
                yo->estudio_.asegurarEscucha();
        });
        ajustes_->fijarMicrofonoOcupado([yo] { return yo && yo->estudio_.midiendoAlgo(); });
        ajustes_->fijarHayBandeja([] { return QSystemTrayIcon::isSystemTrayAvailable(); });
    }
    return *ajustes_;
}

QWidget* Ventanas::armar(QWidget* vista, int ancho, int alto, bool redimensionable, const QString& tipo)
{
    auto* ventana = new Marco(vista);
    ventana->setWindowFlag(Qt::FramelessWindowHint);
    if (redimensionable)
        ventana->resize(ancho, alto);
    else
        ventana->setFixedSize(ancho, alto);
    if (const QScreen* pantalla = QGuiApplication::primaryScreen())
        ventana->move(pantalla->availableGeometry().center() - QPoint(ancho / 2, alto / 2));
    FotoDeVentana::marcar(*ventana, tipo);
    ventana->installEventFilter(this);
    ventana->addActions(acciones_);
    return ventana;
}

void Ventanas::abrirEstudio()
{
    if (!ventanaEstudio_) {
        ventanaEstudio_ = armar(new VentanaEstudio(estudio_), 1180, 760, true, QStringLiteral("estudio"));
        ventanaEstudio_->setMinimumSize(1040, 640);
        // Named by the project it shows.
        const auto titular = [this] {
            const Proyecto* p = estudio_.proyecto();
            static_cast<Marco*>(ventanaEstudio_.data())
                ->titular(p && !p->nombre.trimmed().isEmpty() ? p->nombre.trimmed() : Idioma::traducir(QStringLiteral("Sin proyecto")));
        };
        connect(&estudio_, &EstudioFacade::activoIDCambio, ventanaEstudio_, titular);
        connect(&estudio_, &EstudioFacade::abiertosCambio, ventanaEstudio_, titular);
        titular();
        const QByteArray guardado = QSettings().value(QStringLiteral("ventanas/") + marcoDelEstudio).toByteArray();
        if (!guardado.isEmpty())
            ventanaEstudio_->restoreGeometry(guardado);
        // A frame left on a smaller screen comes back at least at the minimum, top kept.
        QRect marco = ventanaEstudio_->geometry();
        if (marco.width() < 1040 || marco.height() < 640) {
            marco.setSize(QSize(std::max(marco.width(), 1040), std::max(marco.height(), 640)));
            if (const QScreen* pantalla = ventanaEstudio_->screen() ? ventanaEstudio_->screen()
                                                                    : QGuiApplication::primaryScreen()) {
                const QRect util = pantalla->availableGeometry();
                marco.moveLeft(std::clamp(marco.left(), util.left(), std::max(util.left(), util.right() - marco.width())));
                marco.moveTop(std::clamp(marco.top(), util.top(), std::max(util.top(), util.bottom() - marco.height())));
            }
            ventanaEstudio_->setGeometry(marco);
        }
        // The option bar's back and forward buttons answer these keys in every window of
        // the program while the study window is up, the floating ones included, as the
        // menu commands do.
        const auto lugar = [this](QKeyCombination tecla, void (EstudioFacade::*ir)()) {
            auto* accion = new QAction(ventanaEstudio_);
            accion->setShortcut(QKeySequence(tecla));
            accion->setShortcutContext(Qt::ApplicationShortcut);
            connect(accion, &QAction::triggered, this, [this, ir] { (estudio_.*ir)(); });
            ventanaEstudio_->addAction(accion);
        };
        lugar(Qt::CTRL | Qt::Key_BracketLeft, &EstudioFacade::irAtras);
        lugar(Qt::CTRL | Qt::Key_BracketRight, &EstudioFacade::irAdelante);
        // F6 is the keyboard's way into the windows that float beside the study window (a
        // torn-off panel, the card) and back: nothing else reaches them, since Tab stays
        // within a window.
        auto* otraVentana = new QAction(ventanaEstudio_);
        otraVentana->setShortcut(QKeySequence(Qt::Key_F6));
        otraVentana->setShortcutContext(Qt::ApplicationShortcut);
        connect(otraVentana, &QAction::triggered, this, &Ventanas::irALaSiguienteVentana);
        ventanaEstudio_->addAction(otraVentana);
    }
    alFrenteYActiva(ventanaEstudio_);
}

void Ventanas::irALaSiguienteVentana()
{
    if (!ventanaEstudio_ || !ventanaEstudio_->isVisible())
        return;
    QList<QWidget*> ronda{ventanaEstudio_};
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != ventanaEstudio_ && w->isVisible() && (w->windowFlags() & Qt::Tool) == Qt::Tool && Foco::primeroEn(w))
            ronda << w;
    // In a fixed order, whatever order Qt keeps its windows in.
    std::sort(ronda.begin() + 1, ronda.end(), [](const QWidget* a, const QWidget* b) { return a->objectName() < b->objectName(); });
    const qsizetype aqui = ronda.indexOf(QApplication::activeWindow());
    QWidget* siguiente = ronda[(aqui + 1) % ronda.size()];
    siguiente->raise();
    siguiente->activateWindow();
    // Where the keyboard was in that window, else its first control: never the close
    // circle of its bar, which the next Space would press.
    QWidget* foco = siguiente->focusWidget();
    if (!foco || !foco->isVisible() || Foco::esCierre(foco))
        foco = Foco::primeroParaTrabajar(siguiente);
    if (!foco)
        foco = Foco::primeroEn(siguiente);
    if (foco)
        foco->setFocus(Qt::ShortcutFocusReason);
}

void Ventanas::abrirInicio()
{
    if (!ventanaInicio_) {
        auto* vista = new VentanaInicio(inicio_);
        connect(vista, &VentanaInicio::abrir, this, &Ventanas::pedirArchivo);
        connect(vista, &VentanaInicio::medirSinProyecto, this, &Ventanas::medirSinProyecto);
        ventanaInicio_ = armar(vista, 780, 560, false, QStringLiteral("inicio"));
        static_cast<Marco*>(ventanaInicio_.data())->titular(Idioma::traducir(QStringLiteral("Proyectos")));
    }
    inicio_.recargarRecientes();
    alFrenteYActiva(ventanaInicio_);
}

void Ventanas::abrirPrimeraVez()
{
    if (!ventanaPrimeraVez_) {
        QPointer<Ventanas> yo(this);
        auto* vista = new PrimeraVez(
            [yo] {
                if (yo && PrimeraVez::buscarCalibracion(yo->ventanaPrimeraVez_, Ajustes::compartidos())) {
                    yo->ventanaPrimeraVez_->hide();
                    yo->abrirInicio();
                }
            },
            [yo] {
                if (!yo)
                    return;
                QSettings().setValue(QStringLiteral("yaVioLaPrimeraVez"), true);
                yo->ventanaPrimeraVez_->hide();
                yo->abrirInicio();
            });
        ventanaPrimeraVez_ = armar(vista, 520, 334, false, QStringLiteral("primeraVez"));
        static_cast<Marco*>(ventanaPrimeraVez_.data())->titular(Idioma::traducir(QStringLiteral("Su archivo de calibración")));
    }
    alFrenteYActiva(ventanaPrimeraVez_);
}

void Ventanas::abrirAjustes(const std::optional<QString>& seccion)
{
    if (seccion)
        aplicarSeccionDeAjustes(*seccion);
    if (!ventanaAjustes_) {
        QPointer<Ventanas> yo(this);
        Paginas::renombrarPlantilla() = [yo](const QUuid& id) {
            if (yo)
                yo->renombrarPlantilla(id);
        };
        Paginas::presencia() = {&Presencia::avisarSiToca, &Presencia::olvidarTodo, &Presencia::loQueSeEnviaria};
        ventanaAjustes_ = armar(new VentanaAjustes(ajustes()), 900, 640, false, FotoDeVentana::ajustes);
        static_cast<Marco*>(ventanaAjustes_.data())->titular(Idioma::traducir(QStringLiteral("Ajustes")));
    }
    alFrenteYActiva(ventanaAjustes_);
}

void Ventanas::aplicarPasoDeInicio(const QString& paso)
{
    inicio_.irAlPaso(paso);
}

void Ventanas::aplicarSeccionDeAjustes(const QString& seccion)
{
    if (const auto s = AjustesFacade::seccionDe(seccion))
        ajustes().fijarSeccion(*s);
}

bool Ventanas::estudioAlFrente() const
{
    return ventanaEstudio_ && QApplication::activeWindow() == ventanaEstudio_;
}

void Ventanas::actualizarToma()
{
    const auto& pantalla = estudio_.pantallaDeToma();
    using C = PantallaDeToma::Caso;
    const bool quiere = pantalla && pantalla->caso != C::ruido && pantalla->caso != C::ruidoNoDa;
    if (!quiere) {
        // The keyboard goes back to the study window the take was started from, where
        // the run goes on (the noise canvas, the plan), not to no window at all.
        const bool conElTeclado = ventanaDeToma_ && ventanaDeToma_->isActiveWindow();
        if (ventanaDeToma_)
            ventanaDeToma_->hide();
        tomaMovidaAMano_ = false;
        if (conElTeclado && ventanaEstudio_ && ventanaEstudio_->isVisible()) {
            alFrenteYActiva(ventanaEstudio_);
            // The control the take was started from may be gone (the guide's button): Qt
            // then left the study window's focus on its first stop, the logo of the top
            // bar. The keyboard goes to the canvas instead, where the run goes on.
            QWidget* foco = ventanaEstudio_->focusWidget();
            const bool perdido = !focoAntesDeLaToma_ || !focoAntesDeLaToma_->isVisible()
                                 || focoAntesDeLaToma_ == Foco::primeroEn(ventanaEstudio_);
            if (auto* estudio = ventanaEstudio_->findChild<VentanaEstudio*>();
                estudio && perdido && (!foco || !estudio->lienzo()->isAncestorOf(foco))) {
                QWidget* lienzo = Foco::primeroEn(estudio->lienzo(), Qt::ClickFocus);
                (lienzo ? lienzo : estudio->lienzo())->setFocus(Qt::OtherFocusReason);
            }
        }
        focoAntesDeLaToma_ = nullptr;
        return;
    }
    if (!ventanaDeToma_) {
        auto* vista = new VentanaDeToma(estudio_);
        auto* ventana = new Marco(vista);
        ventana->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        // The screen shown decides the window's size, so none of it is left bare beside a
        // narrower screen.
        ventana->layout()->setSizeConstraint(QLayout::SetFixedSize);
        FotoDeVentana::marcar(*ventana, FotoDeVentana::toma);
        ventana->installEventFilter(this);
        ventana->addActions(acciones_);
        ventanaDeToma_ = ventana;
    }
    if (!ventanaDeToma_->isVisible()) {
        focoAntesDeLaToma_ = ventanaEstudio_ ? ventanaEstudio_->focusWidget() : nullptr;
        centrarLaToma();
        alFrenteYActiva(ventanaDeToma_);
    }
}

namespace {

// The measuring positions as the study window's plan draws them, on the screen.
std::vector<QPointF> posicionesEnPantalla(QWidget* ventana, const EstudioFacade& estudio)
{
    std::vector<QPointF> puntos;
    const Proyecto* p = estudio.proyecto();
    if (!ventana || !p)
        return puntos;
    for (const Plano* plano : ventana->findChildren<Plano*>()) {
        if (!plano->isVisible())
            continue;
        const Transformacion t = plano->transformacion();
        for (const Posicion& posicion : p->plan.posiciones)
            puntos.push_back(plano->mapToGlobal(t.enPantalla(QPointF(posicion.x, posicion.y))));
    }
    return puntos;
}

} // namespace

void Ventanas::centrarLaToma()
{
    if (!ventanaDeToma_ || tomaMovidaAMano_)
        return;
    centrandoLaToma_ = true;
    QRectF sobre;
    const bool conEstudio = ventanaEstudio_ && ventanaEstudio_->isVisible();
    if (conEstudio)
        sobre = ventanaEstudio_->frameGeometry();
    else if (const QScreen* pantalla = QGuiApplication::primaryScreen())
        sobre = pantalla->availableGeometry();
    const QSizeF tamano(ventanaDeToma_->size());
    const QPointF centrada = sobre.center() - QPointF(tamano.width() / 2, tamano.height() / 2);
    // Centred over the study window unless it would hide a measuring position the person
    // walks to: then beside it, at the study window's right or left edge, or above or below.
    constexpr double borde = 24;
    const std::vector<QPointF> lugares{
        centrada,
        {sobre.right() - borde - tamano.width(), centrada.y()},
        {sobre.left() + borde, centrada.y()},
        {centrada.x(), sobre.top() + borde},
        {centrada.x(), sobre.bottom() - borde - tamano.height()},
    };
    const std::vector<QPointF> posiciones = conEstudio ? posicionesEnPantalla(ventanaEstudio_, estudio_) : std::vector<QPointF>{};
    const auto tapa = [&](QPointF lugar) {
        const QRectF caja = QRectF(lugar, tamano).adjusted(-20, -20, 20, 20);
        return std::any_of(posiciones.begin(), posiciones.end(), [&](QPointF p) { return caja.contains(p); });
    };
    const auto libre = std::find_if(lugares.begin(), lugares.end(), [&](QPointF l) { return !tapa(l); });
    ventanaDeToma_->move((libre != lugares.end() ? *libre : centrada).toPoint());
    centrandoLaToma_ = false;
}

bool Ventanas::puedeSalir()
{
    emit AntesDeDejar::de(estudio_).proyecto();
    estudio_.guardarAhora(false);
    QStringList nombres;
    for (const EstudioFacade::Abierto& tab : estudio_.abiertos())
        if (tab.sucio && tab.archivo)
            nombres << QStringLiteral("«") + Nombres::delProyecto(tab.proyecto) + QStringLiteral("»");
    if (nombres.isEmpty())
        return true;
    // Its notices say why and offer the retry or the choice of version.
    abrirEstudio();
    const Pedidos::AlSalir respuesta = Pedidos::preguntarAlSalir(
        ventanaEstudio_, Idioma::traducir(QStringLiteral("¿Salir sin guardar?")),
        Idioma::formato(QStringLiteral("Los últimos cambios de %@ no están en el disco. Se pueden guardar aparte, "
                                       "como proyectos nuevos, antes de salir."),
                        {nombres.join(QStringLiteral(", "))}));
    if (respuesta != Pedidos::AlSalir::apartar)
        return respuesta == Pedidos::AlSalir::perder;
    // What could not be written anywhere keeps the program open, with the reason. What
    // went where the next start may not find it (the temporary folder, or no note could be
    // left for it) is said before the program ends.
    QStringList fallidos, dichos;
    for (const EnDisco::Apartado& a : EnDisco::apartarLoNoGuardado(estudio_)) {
        if (!a.paquete)
            fallidos << textoDelApartado(a);
        else if (a.enLaTemporal() || a.sinNota)
            dichos << textoDelApartado(a);
    }
    if (fallidos.isEmpty()) {
        if (!dichos.isEmpty())
            alertar(Idioma::traducir(QStringLiteral("Cambios guardados aparte")), dichos.join(QLatin1Char('\n')));
        return true;
    }
    alertar(Idioma::traducir(QStringLiteral("No se pudo salir")), fallidos.join(QLatin1Char('\n')));
    return false;
}

QString Ventanas::textoDelApartado(const EnDisco::Apartado& a)
{
    if (!a.paquete)
        return Idioma::formato(QStringLiteral("Los cambios de «%@» no se pudieron escribir: %@"), {a.nombre, a.motivo});
    if (a.enLaTemporal())
        return Idioma::formato(QStringLiteral("Los cambios de «%@» no cupieron en ninguna carpeta del programa: quedaron en «%@», "
                                              "en la carpeta temporal, que el sistema vacía. Muévelos a otra carpeta."),
                               {a.nombre, QDir::toNativeSeparators(*a.paquete)});
    return Idioma::formato(QStringLiteral("Los cambios de «%@» no llegaron a su archivo: quedaron en «%@»."),
                           {a.nombre, QDir::toNativeSeparators(*a.paquete)});
}

void Ventanas::guardarSinPreguntar()
{
    emit AntesDeDejar::de(estudio_).proyecto();
    guardarMarcoDelEstudio();
    Ajustes::compartidos().guardarLoPendiente();
    estudio_.guardarAhora(false);
    const std::vector<EnDisco::Apartado> apartados = EnDisco::apartarLoNoGuardado(estudio_);
    // The process leaves right after, without its statics: the recent list's notes go in now.
    Recientes::esperarEscrituras();
    QStringList textos;
    for (const EnDisco::Apartado& a : apartados)
        textos << textoDelApartado(a);
    if (textos.isEmpty())
        return;
    std::fputs((textos.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8().constData(), stderr);
    std::fflush(stderr);
    // No window is left to say it, and the note for the next start may not have reached a
    // full disk: the desktop says it now.
    estudio_.avisarAlEscritorio(Idioma::traducir(QStringLiteral("Cambios guardados aparte")), textos.join(QLatin1Char('\n')));
}

void Ventanas::avisarApartados() const
{
    QStringList textos;
    for (const EnDisco::Apartado& a : EnDisco::apartadosDeLaVezAnterior())
        textos << textoDelApartado(a);
    if (!textos.isEmpty())
        alertar(Idioma::traducir(QStringLiteral("Cambios de la última vez")), textos.join(QLatin1Char('\n')));
}

bool Ventanas::alTerminarLaSesion(bool sePuedePreguntar)
{
    if (!sePuedePreguntar) {
        guardarSinPreguntar();
        return true;
    }
    guardarMarcoDelEstudio();
    return puedeSalir();
}

void Ventanas::salir()
{
    Ventanas* v = compartidas();
    if (!v || v->puedeSalir())
        QCoreApplication::exit(0);
}

void Ventanas::alQuedarseSinProyectos()
{
    if (ventanaEstudio_)
        ventanaEstudio_->hide();
    abrirInicio();
}

void Ventanas::alertar(const QString& titulo, const QString& texto) const
{
    if (alerta_) {
        alerta_(titulo, texto);
        return;
    }
    BucleAnidado::Vigilado<QMessageBox> caja(new QMessageBox(QMessageBox::Warning, titulo, QString(), QMessageBox::Ok));
    TextoPlano::ponerTextos(*caja, titulo, texto);
    caja.ejecutar();
}

void Ventanas::avisarAjustesIlegibles(Ajustes& ajustes) const
{
    if (ajustes.aviso().isEmpty())
        return;
    alertar(Idioma::traducir(QStringLiteral("Los ajustes guardados no se pudieron leer")), ajustes.aviso());
    ajustes.descartarAviso();
}

bool Ventanas::abrirProyecto(const QString& paquete)
{
    try {
        estudio_.abrirArchivo(paquete);
    } catch (const Archivo::Error& e) {
        alertar(Idioma::formato(QStringLiteral("No se pudo abrir %@"), {QFileInfo(paquete).fileName()}), e.motivo);
        return false;
    }
    if (ventanaInicio_)
        ventanaInicio_->hide();
    abrirEstudio();
    return true;
}

void Ventanas::abrirPaquetes(const QStringList& paquetes)
{
    for (const QString& paquete : paquetes) {
        QString ruta = paquete;
        while (ruta.endsWith(QLatin1Char('/')))
            ruta.chop(1);
        if (!ruta.endsWith(QLatin1String(".qlv")))
            continue;
        abrirProyecto(ruta);
    }
    // A start whose packages all failed never sits with no window.
    // One list: each call of topLevelWidgets() builds a new one.
    const QWidgetList ventanas = QApplication::topLevelWidgets();
    const bool algunaVisible = std::any_of(ventanas.cbegin(), ventanas.cend(), [](const QWidget* w) {
        return w->isVisible() && !FotoDeVentana::tipo(*w).isEmpty();
    });
    if (!algunaVisible)
        alFrente();
}

void Ventanas::pedirArchivo()
{
    const QString paquete = Pedidos::elegirPaquete(ventanaInicio_ && ventanaInicio_->isVisible() ? ventanaInicio_ : ventanaEstudio_);
    if (!paquete.isEmpty())
        abrirProyecto(paquete);
}

void Ventanas::medirSinProyecto()
{
    const std::optional<QString> paquete = inicio_.medirSinProyecto();
    if (!paquete || !abrirProyecto(*paquete))
        return;
    estudio_.ponerVista(Vista(Vista::medicion));
    estudio_.acomodarPaneles();
    estudio_.planearLaMedicion();
    estudio_.aceptarPlan();
    estudio_.ponerMostrandoGuia(false);
    estudio_.ponerPantallaDeToma(PantallaDeToma::antesDeMedir());
    estudio_.asegurarEscucha();
}

void Ventanas::guardarVersionConNombre()
{
    Pedidos::guardarVersionConNombre(estudio_, [this] { abrirInicio(); });
}

void Ventanas::renombrarVersion(const QUuid& version)
{
    Pedidos::renombrarVersion(estudio_, version);
}

void Ventanas::agregarPartida()
{
    Pedidos::agregarPartida(estudio_);
}

void Ventanas::agregarExclusion()
{
    Pedidos::agregarExclusion(estudio_);
}

void Ventanas::agregarCapaPropia()
{
    Pedidos::agregarCapaPropia(estudio_);
}

void Ventanas::renombrarPlantilla(const QUuid& plantilla)
{
    const auto& lista = Ajustes::compartidos().d().plantillasPropias;
    const auto it = std::find_if(lista.begin(), lista.end(), [&](const Ajustes::PlantillaPropia& p) { return p.id == plantilla; });
    if (it == lista.end())
        return;
    BucleAnidado::Vigilado<QInputDialog> dialogo(new QInputDialog(BucleAnidado::ventanaDe(nullptr)));
    dialogo->setWindowTitle(Idioma::traducir(QStringLiteral("Renombrar la plantilla")));
    dialogo->setLabelText(Idioma::traducir(QStringLiteral("Renombrar la plantilla")));
    dialogo->setTextValue(it->nombre);
    dialogo->setOkButtonText(Idioma::traducir(QStringLiteral("Renombrar")));
    dialogo->setCancelButtonText(Idioma::traducir(QStringLiteral("Cancelar")));
    if (dialogo.ejecutar() == QDialog::Accepted)
        ajustes().renombrarPlantilla(plantilla, dialogo->textValue());
}

void Ventanas::agregarMaterial()
{
    abrirAjustes(QStringLiteral("catalogo"));
    ajustes().fijarMaterialAbierto(AjustesFacade::materialNuevo());
}

void Ventanas::ponerAcciones(QList<QAction*> acciones)
{
    acciones_ = std::move(acciones);
    for (QWidget* w : {ventanaEstudio_.data(), ventanaInicio_.data(), ventanaPrimeraVez_.data(),
                       ventanaAjustes_.data(), ventanaDeToma_.data()})
        if (w)
            w->addActions(acciones_);
}

void Ventanas::guardarMarcoDelEstudio() const
{
    if (ventanaEstudio_)
        QSettings().setValue(QStringLiteral("ventanas/") + marcoDelEstudio, ventanaEstudio_->saveGeometry());
}

void Ventanas::alFrente()
{
    if (!estudio_.abiertos().empty())
        abrirEstudio();
    else
        abrirInicio();
}

bool Ventanas::eventFilter(QObject* objeto, QEvent* evento)
{
    QWidget* w = qobject_cast<QWidget*>(objeto);
    if (!w)
        return false;
    switch (evento->type()) {
    case QEvent::Close:
        if (w == ventanaEstudio_) {
            estudio_.guardarAhora(false);
            guardarMarcoDelEstudio();
        }
        // Closing only hides: the next opening shows the same window and state.
        w->hide();
        evento->ignore();
        return true;
    case QEvent::Resize:
        if (w == ventanaDeToma_) {
            redondearVentana(*w, 11);
            centrarLaToma();
        }
        break;
    case QEvent::Move:
        if (w == ventanaDeToma_ && !centrandoLaToma_ && w->isVisible() && QApplication::mouseButtons() != Qt::NoButton)
            tomaMovidaAMano_ = true;
        break;
    default:
        break;
    }
    return false;
}
