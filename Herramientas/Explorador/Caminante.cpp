#include "Herramientas/Explorador/Caminante.h"

#include "Dominio/Json/LecturaJson.h"
#include "Herramientas/Explorador/Controles.h"
#include "Herramientas/Explorador/Encierro.h"
#include "Herramientas/Quietud.h"
#include "Herramientas/Recorridos/Ayudas.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Archivo/Archivo.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Negocio/Inicio/InicioFacade.h"

#include <QAbstractAnimation>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>

#include <algorithm>
#include <exception>
#include <utility>

#include <unistd.h>

namespace Explorador {

namespace {

// How often the open projects are saved and read back.
constexpr int cadaCuantasComprobar = 250;
// Longer than the program waits between its looks for a dialog still open before it takes
// what a second start handed over (BucleAnidado::sinDialogoModal): a timer due later
// fires later, however loaded the machine.
constexpr int esperaTrasLaEntrega = 250;

} // namespace

Caminante::Caminante(QStringList argumentos, const Arranque::Opciones& opciones, EstudioFacade& estudio, InicioFacade& inicio,
                     Ganchos ganchos)
    : QObject(&estudio), argumentos_(std::move(argumentos)), estudio_(estudio), inicio_(inicio), ganchos_(std::move(ganchos)),
      semilla_(*opciones.explorar), total_(opciones.acciones.value_or(2000)), conSonido_(opciones.conSonido),
      seguirEn_(opciones.seguirEn.value_or(0)), azar_(semilla_)
{
    // The actions before it drew from the walk's stream once each.
    if (seguirEn_ > 1) {
        azar_.discard(seguirEn_ - 1);
        numero_ = seguirEn_ - 1;
    }
}

Caminante::~Caminante()
{
    vigia_.reset();
    for (const char* esquema : {"http", "https", "mailto", "file"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(esquema));
}

void Caminante::empezar()
{
    argumentos_ = sinSeguir(argumentos_);
    argumentos_.removeFirst();
    if (seguirEn_ > 1) {
        decir(QStringLiteral("== el paseo sigue en la acción %1, en un arranque nuevo").arg(seguirEn_));
    } else {
        decir(QStringLiteral("explorador: semilla %1 \u00B7 %2 acciones \u00B7 %3")
                  .arg(semilla_)
                  .arg(total_)
                  .arg(argumentos_.join(QLatin1Char(' '))));
        decir(QStringLiteral("repetir: QUILVANO_CARPETA=%1 quilvano %2")
                  .arg(qEnvironmentVariable("QUILVANO_CARPETA"), argumentos_.join(QLatin1Char(' '))));
    }
    decirElEncierro();
    carpetaDeDialogos_ = QDir(qEnvironmentVariable("QUILVANO_CARPETA")).absoluteFilePath(QLatin1String(carpetaDeDialogos));
    if (conSonido_)
        prepararElSonido();
    // Links and folders the walk opens go nowhere: no browser or file manager starts.
    for (const char* esquema : {"http", "https", "mailto", "file"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(esquema), &enlaces_, "abrir");
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        if (terminado_)
            return;
        if (salidaPedida_) {
            terminarPorLaSalida();
            return;
        }
        decir(QStringLiteral("HALLAZGO: el programa terminó en la acción %1, sin que nadie lo pidiera").arg(numero_));
        cerrarConHallazgo();
    });
    // Said before the watchdog starts: with a short limit it may trip at once, on its thread.
    {
        std::lock_guard<std::mutex> cerrojo(lineaM_);
        linea_ = QStringLiteral("el arranque");
        pie_ = pie();
    }
    vigia_ = std::make_unique<Vigia>(plazoSinRespuesta(), [this] {
        std::lock_guard<std::mutex> cerrojo(lineaM_);
        return (QStringLiteral("HALLAZGO: sin respuesta durante %1 s tras «%2»\n").arg(plazoSinRespuesta()).arg(linea_) + pie_)
            .toUtf8();
    });
    // Every project the start window creates, by the walk's hand or by its clicks there,
    // must open: a package its own reader refuses is a project lost on its first day.
    connect(&inicio_, &InicioFacade::alNacer, this, [this](const QString& paquete) {
        try {
            Archivo::abrir(paquete);
        } catch (const Archivo::Error& e) {
            hallazgo(QStringLiteral("el proyecto recién creado \u00AB%1\u00BB no se lee: %2").arg(QFileInfo(paquete).fileName(), e.motivo));
        }
    });
    if (auto* despachador = QAbstractEventDispatcher::instance())
        connect(despachador, &QAbstractEventDispatcher::aboutToBlock, this, [this] { ocioso_ = true; });
    else
        sinDespachador_ = true;
    reloj_.start();
    if (seguirEn_ > 1)
        comprobarLoQueQuedo();
    if (estudio_.abiertos().empty())
        proyectoNuevo();
    armar(0);
}

void Caminante::comprobarLoQueQuedo()
{
    const Ajustes::Datos& d = Ajustes::compartidos().d();
    const QDir proyectos(Archivo::carpetaPorOmision(Archivo::Opciones{d.carpetaDeProyectos, d.nombreDelArchivo}));
    const QStringList paquetes = proyectos.entryList({QStringLiteral("*.qlv")}, QDir::Dirs | QDir::Files, QDir::Name);
    decir(QStringLiteral("== comprueba que los %1 paquete(s) que dejó la salida se leen").arg(paquetes.size()));
    for (const QString& p : paquetes) {
        try {
            Archivo::abrir(proyectos.filePath(p));
        } catch (const Archivo::Error& e) {
            hallazgo(QStringLiteral("tras la salida, \u00AB%1\u00BB no se lee: %2").arg(p, e.motivo));
        }
    }
}

void Caminante::decirElEncierro()
{
    const QString carpeta = qEnvironmentVariable("QUILVANO_CARPETA");
    const QStringList escribibles{QFileInfo(carpeta).canonicalFilePath(), QFileInfo(QDir::tempPath()).canonicalFilePath()};
    QStringList lugares;
    for (const Encierro::Sustituto& s : Encierro::sustitutos(carpeta))
        lugares << s.lugar;
    QFile montajes(QStringLiteral("/proc/self/mountinfo"));
    const QStringList deMas = montajes.open(QIODevice::ReadOnly)
                                  ? Encierro::escribiblesDeMas(QString::fromUtf8(montajes.readAll()), escribibles + lugares)
                                  : QStringList{QStringLiteral("/proc/self/mountinfo no se lee")};
    if (deMas.isEmpty()) {
        decir(QStringLiteral("encierro: todo es de solo lectura salvo %1%2")
                  .arg(escribibles.join(QStringLiteral(" y ")),
                       lugares.isEmpty() ? QString() : QStringLiteral("; en %1 ve carpetas suyas").arg(lugares.join(QStringLiteral(", ")))));
        return;
    }
    decir(QStringLiteral("sin encierro: se puede escribir en %1").arg(deMas.join(QStringLiteral(", "))));
    // Checked again here, whatever the start did: the super-user's walk never runs unfenced.
    if (::geteuid() == 0) {
        terminado_ = true;
        std::fflush(stdout);
        std::_Exit(2);
    }
}

void Caminante::armar(int esperaMs)
{
    const quint64 turno = ++turno_;
    ocioso_ = sinDespachador_;
    quietas_ = 0;
    QTimer::singleShot(esperaMs, this, [this, turno] { cuandoQuieto(turno, 0); });
}

void Caminante::armarPronto(int esperaMs)
{
    const quint64 turno = ++turno_;
    QTimer::singleShot(esperaMs, this, [this, turno] {
        if (turno != turno_)
            return;
        pronto_ = true;
        paso();
    });
}

// A later `armar` replaces an earlier one that has not fired yet.
void Caminante::cuandoQuieto(quint64 turno, int intentos)
{
    if (turno != turno_)
        return;
    // What a second start handed over while a dialog was open goes in within the program's
    // next look after the dialog has gone: the step waits past it, or the windows it sees
    // would depend on the clock.
    if (entregaPendiente_ && !QApplication::activeModalWidget()) {
        entregaPendiente_ = false;
        QTimer::singleShot(esperaTrasLaEntrega, this, [this, turno, intentos] { cuandoQuieto(turno, intentos); });
        return;
    }
    // The status bar says the package's size once a worker has measured it, and the
    // bar's other zones give it room; a report written by a worker ends with a notice
    // that takes the focus: a walk that went on before either would see other controls
    // than one that went on after it, and a seed would not walk again.
    // The event loop must also have gone to sleep since the last look, twice in a row:
    // a card rebuilt by a timer that fired with the last look fits its scroll bar only
    // on its way, and the controls beside it move by the bar's width.
    // Up to three seconds for the moves, longer for the workers: on a loaded machine a
    // view's transition, the measure or a report take far longer than on a quiet one.
    const bool trabajando = estudio_.midiendoElPeso() || estudio_.generandoPDF();
    const bool quieto = ocioso_ && Quietud::animacionesEnCurso() == 0 && !trabajando;
    ocioso_ = sinDespachador_;
    quietas_ = quieto ? quietas_ + 1 : 0;
    if (quietas_ < 2 && (intentos < 300 || (trabajando && intentos < 2000))) {
        QTimer::singleShot(10, this, [this, turno, intentos] { cuandoQuieto(turno, intentos + 1); });
        return;
    }
    paso();
}

void Caminante::paso()
{
    vigia_->latido();
    comprobarVida();
    const bool pronto = std::exchange(pronto_, false);
    // A quit the walk asked for stands while the program's question about it is open.
    if (!qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
        salidaPedida_ = false;
    if (numero_ >= total_) {
        acabar();
        return;
    }
    ++numero_;
    ++profundidad_;
    accion_.seed(azar_());
    // Armed first: the action may open a modal loop that only the walk can end.
    armar(0);
    const quint64 armado = turno_;
    if (numero_ % cadaCuantasComprobar == 0 && libre())
        comprobarGuardado();
    const int esta = numero_;
    const std::vector<Instante> antes = instantesDeLasAnimaciones();
    // A step run inside this action's modal loop is not in the middle of this move.
    const bool fuera = std::exchange(enMovimiento_, pronto);
    if (!atenderDialogos()) {
        if (pronto)
            actuarDuranteUnaAnimacion();
        else
            actuar();
    }
    enMovimiento_ = fuera;
    clicPrevisto_.reset();
    cierrePrevisto_.reset();
    // The action started something moving (a dialog fading in or out, a panel sliding):
    // now and then the next one goes in before it ends, after a delay of this action's own
    // draws. What was already moving before it does not count: whether a move begun
    // earlier has ended yet depends on the clock, and the same seed must walk the same way.
    // Not while a hand-over is on its way in (cuandoQuieto waits for it).
    if (numero_ == esta && turno_ == armado && empezoUnaAnimacion(antes) && moneda(60)
        && !(entregaPendiente_ && !QApplication::activeModalWidget())) {
        const int ms = al(200);
        decir(QStringLiteral("   (la siguiente a los %1 ms, sin esperar a que acabe la animación)").arg(ms));
        prever();
        armarPronto(ms);
    }
    --profundidad_;
}

// No modal loop of the walk's own is open below this step, and no window holds the input.
bool Caminante::libre() const
{
    return profundidad_ == 1 && !QApplication::activeModalWidget() && !QApplication::activePopupWidget();
}
void Caminante::anotar(const QString& que, bool numerada)
{
    const QString linea = numerada ? QStringLiteral("#%1 %2").arg(numero_).arg(que) : QStringLiteral("== ") + que;
    {
        std::lock_guard<std::mutex> cerrojo(lineaM_);
        linea_ = linea;
        pie_ = pie();
    }
    decir(linea);
}

std::vector<Caminante::Instante> Caminante::instantesDeLasAnimaciones()
{
    std::vector<Instante> lista;
    for (QAbstractAnimation* a : Quietud::animaciones())
        lista.push_back({a, a->currentTime()});
    return lista;
}

bool Caminante::empezoUnaAnimacion(const std::vector<Instante>& antes)
{
    // One begun meanwhile, or begun again (its time went back).
    for (QAbstractAnimation* a : Quietud::animaciones()) {
        const auto visto = std::find_if(antes.begin(), antes.end(), [a](const Instante& i) { return i.animacion == a; });
        if (visto == antes.end() || a->currentTime() < visto->tiempo)
            return true;
    }
    return false;
}

void Caminante::elegirEntre(std::initializer_list<Accion> acciones)
{
    int suma = 0;
    for (const Accion& a : acciones)
        suma += a.peso;
    int r = al(suma);
    esperaSiguiente_ = 0;
    for (const Accion& a : acciones) {
        if (r < a.peso) {
            (this->*a.hacer)();
            // Waiting puts the next step off: the timers and the autosave run meanwhile.
            if (esperaSiguiente_ > 0)
                armar(esperaSiguiente_);
            return;
        }
        r -= a.peso;
    }
}

void Caminante::actuar()
{
    // Without any window, the program comes forward as a person brings it back.
    if (ventanas().empty()) {
        anotar(QStringLiteral("trae el programa al frente (no había ventana)"));
        if (ganchos_.alFrente)
            ganchos_.alFrente();
        return;
    }
    if (conSonido_ && sonando() && moneda(70))
        return duranteElBarrido();
    elegirEntre({
        {24, &Caminante::clicEnControl},    {10, &Caminante::clicEnSuperficie}, {6, &Caminante::dobleClic},
        {3, &Caminante::clicDerecho},       {7, &Caminante::arrastre},          {3, &Caminante::pasarPorEncima},
        {14, &Caminante::teclaSuelta},      {7, &Caminante::atajo},             {9, &Caminante::escribir},
        {6, &Caminante::pestanaDeProyecto}, {2, &Caminante::abrirOtro},         {3, &Caminante::redimensionar},
        {2, &Caminante::esperar},           {4, &Caminante::cerrarTarjeta},     {2, &Caminante::segundoArranque},
        {conSonido_ ? 15 : 0, &Caminante::tomar},
    });
}

void Caminante::actuarDuranteUnaAnimacion()
{
    // Only what was chosen as the move began, and keys: what a step finds on screen in the
    // middle of a move depends on how far it has got.
    elegirEntre({{65, &Caminante::clicEnControl}, {15, &Caminante::teclaSuelta}, {20, &Caminante::cerrarTarjeta}});
}

void Caminante::comprobarVida()
{
    const EstudioFacade::Abierto* activo = estudio_.activo();
    if (estudio_.activoID() && !estudio_.abiertos().empty() && !activo)
        hallazgo(QStringLiteral("la pestaña activa no está entre las abiertas"));
    std::vector<QUuid> ids;
    for (const auto& a : estudio_.abiertos())
        ids.push_back(a.proyecto.id);
    std::sort(ids.begin(), ids.end());
    if (std::adjacent_find(ids.begin(), ids.end()) != ids.end())
        hallazgo(QStringLiteral("dos pestañas con el mismo proyecto"));
}

void Caminante::comprobarGuardado()
{
    const std::vector<EstudioFacade::Abierto> abiertos = estudio_.abiertos();
    anotar(QStringLiteral("comprueba que %1 proyecto(s) abiertos se guardan y leen iguales").arg(abiertos.size()), false);
    if (!copias_.isValid())
        hallazgo(QStringLiteral("no hay carpeta temporal para guardar"));
    int i = 0;
    for (const EstudioFacade::Abierto& a : abiertos) {
        const QString nombre = a.proyecto.nombre;
        const QString paquete = copias_.filePath(QStringLiteral("copia-%1.qlv").arg(i++));
        QDir(paquete).removeRecursively();
        try {
            Archivo::guardar(a.proyecto, paquete, Archivo::Paquete::nuevo);
            const Proyecto leido = Archivo::abrir(paquete);
            if (const auto d = Recorridos::diferencia(leido, a.proyecto))
                hallazgo(QStringLiteral("\u00AB%1\u00BB no se lee igual que se guardó: %2").arg(nombre, *d));
        } catch (const Archivo::Error& e) {
            hallazgo(QStringLiteral("\u00AB%1\u00BB no se guarda ni se lee: %2").arg(nombre, e.motivo));
        } catch (const Json::ErrorDeEscritura& e) {
            hallazgo(QStringLiteral("\u00AB%1\u00BB no se puede escribir: %2").arg(nombre, e.motivo));
        } catch (const std::exception& e) {
            hallazgo(QStringLiteral("\u00AB%1\u00BB: %2").arg(nombre, QString::fromLocal8Bit(e.what())));
        }
        // What the program itself wrote, for a project it counts as saved.
        if (a.archivo && !a.sucio) {
            try {
                if (const auto d = faltaEnElPaquete(Archivo::abrir(*a.archivo), a.proyecto))
                    hallazgo(QStringLiteral("el paquete de \u00AB%1\u00BB no tiene lo que se ve, y se da por guardado: %2")
                                 .arg(nombre, *d));
            } catch (const Archivo::Error& e) {
                hallazgo(QStringLiteral("el paquete de \u00AB%1\u00BB, dado por guardado, no se lee: %2").arg(nombre, e.motivo));
            }
        }
    }
}

QString Caminante::pie() const
{
    return QStringLiteral("semilla %1 \u00B7 acción %2 de %3\nrepetir: QUILVANO_CARPETA=%4 quilvano %5\n")
        .arg(semilla_)
        .arg(numero_)
        .arg(total_)
        .arg(qEnvironmentVariable("QUILVANO_CARPETA"), argumentos_.join(QLatin1Char(' ')));
}

void Caminante::hallazgo(const QString& que)
{
    decir(QStringLiteral("HALLAZGO: ") + que);
    cerrarConHallazgo();
}

void Caminante::cerrarConHallazgo()
{
    terminado_ = true;
    std::fputs(pie().toUtf8().constData(), stdout);
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(1);
}

void Caminante::terminarPorLaSalida()
{
    ++profundidad_;
    comprobarGuardado();
    --profundidad_;
    terminado_ = true;
    if (numero_ < total_) {
        decir(QStringLiteral("== el programa salió con Ctrl+Q en la acción %1: el paseo sigue en un arranque nuevo").arg(numero_));
        qputenv(variableDeSeguir, QByteArray::number(numero_ + 1));
        return;
    }
    decir(QStringLiteral("FIN: %1 acciones sin hallazgos, la última Ctrl+Q \u00B7 semilla %2 \u00B7 %3 s")
              .arg(numero_)
              .arg(semilla_)
              .arg(double(reloj_.elapsed()) / 1000.0, 0, 'f', 1));
}

void Caminante::acabar()
{
    // Modal loops still open below are closed first, so that the last check and the
    // end run with nothing on the stack.
    if (profundidad_ > 0 || QApplication::activeModalWidget() || QApplication::activePopupWidget()) {
        if (QWidget* p = QApplication::activePopupWidget())
            p->close();
        else if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            d->reject();
        else if (QWidget* m = QApplication::activeModalWidget())
            m->close();
        // A loop the walk cannot close (none of its windows is up) is left to end the program.
        if (++intentosDeCierre_ < 200) {
            QTimer::singleShot(20, this, [this] { paso(); });
            return;
        }
    }
    ++profundidad_;
    comprobarGuardado();
    --profundidad_;
    terminado_ = true;
    decir(QStringLiteral("FIN: %1 acciones sin hallazgos \u00B7 semilla %2 \u00B7 %3 s")
              .arg(numero_)
              .arg(semilla_)
              .arg(double(reloj_.elapsed()) / 1000.0, 0, 'f', 1));
    QCoreApplication::exit(0);
}

} // namespace Explorador
