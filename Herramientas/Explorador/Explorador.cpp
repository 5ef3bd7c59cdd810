#include "Herramientas/Explorador/Explorador.h"

#include "Dominio/Json/LecturaJson.h"
#include "Dominio/Pasos/Ejemplos.h"
#include "Dominio/Pasos/Plantilla.h"
#include "Herramientas/FotoDeVentana.h"
#include "Herramientas/Quietud.h"
#include "Herramientas/Recorridos/Ayudas.h"
#include "Herramientas/Recorridos/Recorridos.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Ajustes/Datos.h"
#include "Negocio/Archivo/Archivo.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Negocio/Inicio/InicioFacade.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <mutex>
#include <random>
#include <thread>
#include <tuple>
#include <vector>

// The window system's entry for pointer and key input, exported by Qt GUI for its test
// library: the events take the path a real device's do (modality, popups, grabs, double
// click synthesis, shortcuts, the focus widget).
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global, Qt::MouseButtons state,
                                      Qt::MouseButton button, QEvent::Type type, Qt::KeyboardModifiers mods, int timestamp);
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* w, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
                                    const QString& text = QString(), bool autorep = false, ushort count = 1);
QT_END_NAMESPACE

namespace Explorador {

namespace {

// Beyond this many open projects the walk opens no more.
constexpr int maximoDePestanas = 7;
// How often the open projects are saved and read back.
constexpr int cadaCuantasComprobar = 250;
// The largest window size the walk gives a resizable window.
constexpr QSize tamanoGrande(2400, 1500);

void decir(const QString& linea)
{
    std::fputs((linea + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

QString recortado(QString texto, int largo = 32)
{
    texto.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return texto.size() > largo ? texto.left(largo - 1) + QChar(0x2026) : texto;
}

QString nombreDeVentana(const QWidget* ventana)
{
    const QString tipo = FotoDeVentana::tipo(*ventana);
    if (!tipo.isEmpty())
        return tipo;
    QString nombre = QString::fromLatin1(ventana->metaObject()->className());
    if (!ventana->windowTitle().isEmpty())
        nombre += QStringLiteral(" \u00AB") + recortado(ventana->windowTitle()) + QStringLiteral("\u00BB");
    return nombre;
}

QString nombreDe(const QWidget* w)
{
    QString nombre = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
        nombre += QLatin1Char('#') + w->objectName();
    QString texto;
    if (const auto* b = qobject_cast<const QAbstractButton*>(w))
        texto = b->text();
    if (texto.isEmpty())
        texto = w->accessibleName();
    if (!texto.isEmpty())
        nombre += QStringLiteral(" \u00AB") + recortado(texto) + QStringLiteral("\u00BB");
    return nombre + QStringLiteral(" en ") + nombreDeVentana(w->window());
}

// Controls whose use ends or relaunches the program: a person may press them, but the walk
// would end there.
bool terminaElPrograma(const QWidget* w)
{
    return w && w->objectName() == QLatin1String("reabrir");
}

bool terminaElPrograma(const QAction* a)
{
    if (!a)
        return false;
    const QString texto = QString(a->text()).remove(QLatin1Char('&'));
    return a->shortcut() == QKeySequence(QStringLiteral("Ctrl+Q")) || texto == QLatin1String("Salir")
           || texto == QLatin1String("Quit") || texto == QLatin1String("Reabrir");
}

bool escribeTexto(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w)
           || qobject_cast<const QAbstractSpinBox*>(w);
}

bool esControl(const QWidget* w)
{
    if (qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w) || qobject_cast<const QLineEdit*>(w)
        || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractSlider*>(w)
        || qobject_cast<const QTabBar*>(w) || w->inherits("Pulsable"))
        return true;
    // The rows of a list and the page of a text editor are their viewport.
    if (const auto* area = qobject_cast<const QAbstractScrollArea*>(w->parentWidget()); area && area->viewport() == w)
        return qobject_cast<const QAbstractItemView*>(area) || qobject_cast<const QTextEdit*>(area)
               || qobject_cast<const QPlainTextEdit*>(area);
    return (w->focusPolicy() & Qt::ClickFocus) || (w->testAttribute(Qt::WA_SetCursor) && w->cursor().shape() == Qt::PointingHandCursor);
}

// The plan, the canvases and the charts: surfaces a person clicks anywhere on.
bool esSuperficie(const QWidget* w)
{
    static const char* const clases[] = {"Lienzo", "LienzoPro", "LienzoAnalisis", "Grafica", "GraficaPro",
                                         "GraficaDeOficina", "MapaSTI", "Plano", "CorteDelMuro", "DosRecintos"};
    return std::any_of(std::begin(clases), std::end(clases), [w](const char* c) { return w->inherits(c); });
}

// The part of a widget that shows inside its window, in the window's coordinates.
QRect visibleEnVentana(const QWidget* w)
{
    const QWidget* ventana = w->window();
    if (w == ventana)
        return ventana->rect();
    QRect r(w->mapTo(ventana, QPoint(0, 0)), w->size());
    for (const QWidget* a = w->parentWidget(); a && a != ventana; a = a->parentWidget())
        r &= QRect(a->mapTo(ventana, QPoint(0, 0)), a->size());
    return r & ventana->rect();
}

bool seVe(const QWidget* w)
{
    if (!w->isVisible() || !w->isEnabled())
        return false;
    const QRect r = visibleEnVentana(w);
    return r.width() >= 3 && r.height() >= 3;
}

// What the walk types: ordinary text, numbers, format and markup characters, an absurd
// magnitude and a long line.
const QStringList& textos()
{
    static const QStringList lista{
        QStringLiteral("Sala de juntas"), QStringLiteral("12"), QStringLiteral("0"), QStringLiteral("-3"),
        QStringLiteral("3.5"), QStringLiteral("2,75"), QStringLiteral("%s%n"), QStringLiteral("<b>x"),
        QStringLiteral("1e308"), QStringLiteral("-1e308"), QStringLiteral("nan"), QStringLiteral("ñandú \u00BF?"),
        QString(300, QLatin1Char('w')), QStringLiteral("4000"), QStringLiteral("0.0001")};
    return lista;
}

// The text a key carries, as a keyboard gives it.
QString textoDeTecla(int clave, Qt::KeyboardModifiers mods)
{
    if (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return {};
    switch (clave) {
    case Qt::Key_Space: return QStringLiteral(" ");
    case Qt::Key_Return: return QStringLiteral("\r");
    case Qt::Key_Enter: return QStringLiteral("\r");
    case Qt::Key_Tab: return QStringLiteral("\t");
    case Qt::Key_Backspace: return QStringLiteral("\b");
    case Qt::Key_Escape: return QString(QChar(0x1b));
    case Qt::Key_Delete: return QString(QChar(0x7f));
    default: break;
    }
    if (clave >= Qt::Key_Space && clave <= Qt::Key_AsciiTilde) {
        const QChar c(clave);
        return (mods & Qt::ShiftModifier) ? QString(c) : QString(c.toLower());
    }
    return {};
}

QString nombreDeTecla(int clave, Qt::KeyboardModifiers mods)
{
    return QKeySequence(QKeyCombination(mods, Qt::Key(clave))).toString(QKeySequence::PortableText);
}

// Waits for the program to answer: a thread that ends the process when the walk's counter
// stops moving for longer than the limit.
class Vigia {
public:
    Vigia(int plazoSegundos, std::function<QByteArray()> queHacia) : plazo_(plazoSegundos), queHacia_(std::move(queHacia))
    {
        hilo_ = std::thread([this] { vigilar(); });
    }
    ~Vigia()
    {
        {
            std::lock_guard<std::mutex> cerrojo(m_);
            fin_ = true;
        }
        cv_.notify_all();
        hilo_.join();
    }
    void latido() { latidos_.fetch_add(1, std::memory_order_relaxed); }

private:
    void vigilar()
    {
        long visto = -1;
        auto desde = std::chrono::steady_clock::now();
        std::unique_lock<std::mutex> cerrojo(m_);
        for (;;) {
            const long ahora = latidos_.load(std::memory_order_relaxed);
            const auto t = std::chrono::steady_clock::now();
            if (ahora != visto) {
                visto = ahora;
                desde = t;
            } else if (t - desde >= std::chrono::seconds(plazo_)) {
                // The main thread is stuck: what it was doing was set before it started.
                const QByteArray texto = queHacia_();
                std::fputs(texto.constData(), stdout);
                std::fflush(stdout);
                std::_Exit(1);
            }
            if (cv_.wait_for(cerrojo, std::chrono::milliseconds(plazo_ == 0 ? 1 : 250), [this] { return fin_; }))
                return;
        }
    }

    const int plazo_;
    std::function<QByteArray()> queHacia_;
    std::atomic<long> latidos_{0};
    std::mutex m_;
    std::condition_variable cv_;
    bool fin_ = false;
    std::thread hilo_;
};

class Caminante : public QObject {
public:
    Caminante(QStringList argumentos, const Arranque::Opciones& opciones, EstudioFacade& estudio, InicioFacade& inicio,
              Ganchos ganchos)
        : QObject(&estudio), argumentos_(std::move(argumentos)), estudio_(estudio), inicio_(inicio),
          ganchos_(std::move(ganchos)), semilla_(*opciones.explorar), total_(opciones.acciones.value_or(2000)),
          azar_(semilla_)
    {
    }

    ~Caminante() override
    {
        vigia_.reset();
        for (const char* esquema : {"http", "https", "mailto", "file"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(esquema));
    }

    void empezar()
    {
        argumentos_.removeFirst();
        decir(QStringLiteral("explorador: semilla %1 \u00B7 %2 acciones \u00B7 %3")
                  .arg(semilla_)
                  .arg(total_)
                  .arg(argumentos_.join(QLatin1Char(' '))));
        decir(QStringLiteral("repetir: QUILVANO_CARPETA=%1 quilvano %2")
                  .arg(qEnvironmentVariable("QUILVANO_CARPETA"), argumentos_.join(QLatin1Char(' '))));
        // Links and folders the walk opens go nowhere: no browser or file manager starts.
        for (const char* esquema : {"http", "https", "mailto", "file"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(esquema), &enlaces_, "abrir");
        connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
            if (terminado_)
                return;
            decir(QStringLiteral("HALLAZGO: el programa terminó en la acción %1, sin que nadie lo pidiera").arg(numero_));
            cerrarConHallazgo();
        });
        vigia_ = std::make_unique<Vigia>(plazoSinRespuesta(), [this] {
            std::lock_guard<std::mutex> cerrojo(lineaM_);
            return (QStringLiteral("HALLAZGO: sin respuesta durante %1 s tras «%2»\n").arg(plazoSinRespuesta()).arg(linea_) + pie_)
                .toUtf8();
        });
        {
            std::lock_guard<std::mutex> cerrojo(lineaM_);
            linea_ = QStringLiteral("el arranque");
            pie_ = pie();
        }
        if (auto* despachador = QAbstractEventDispatcher::instance())
            connect(despachador, &QAbstractEventDispatcher::aboutToBlock, this, [this] { ocioso_ = true; });
        else
            sinDespachador_ = true;
        reloj_.start();
        if (estudio_.abiertos().empty())
            proyectoNuevo();
        armar(0);
    }

private:
    // ---- The walk ----

    // The next step, once the windows are at rest (or soon anyway). Armed before an action
    // runs, so that an action that opens a modal loop finds the walk going on inside it.
    void armar(int esperaMs)
    {
        const quint64 turno = ++turno_;
        ocioso_ = sinDespachador_;
        quietas_ = 0;
        QTimer::singleShot(esperaMs, this, [this, turno] { cuandoQuieto(turno, 0); });
    }

    // A later `armar` replaces an earlier one that has not fired yet.
    void cuandoQuieto(quint64 turno, int intentos)
    {
        if (turno != turno_)
            return;
        // The status bar says the package's size once a worker has measured it, and the
        // bar's other zones give it room: a walk that went on before the measure would see
        // other controls than one that went on after it, and a seed would not walk again.
        // The event loop must also have gone to sleep since the last look, twice in a row:
        // a card rebuilt by a timer that fired with the last look fits its scroll bar only
        // on its way, and the controls beside it move by the bar's width.
        // Up to three seconds: on a loaded machine a view's transition or the measure can
        // take far longer than their nominal few hundred milliseconds.
        const bool midiendo = estudio_.midiendoElPeso();
        const bool quieto = ocioso_ && Quietud::animacionesEnCurso() == 0 && !midiendo;
        ocioso_ = sinDespachador_;
        quietas_ = quieto ? quietas_ + 1 : 0;
        if (intentos < 300 && quietas_ < 2) {
            QTimer::singleShot(10, this, [this, turno, intentos] { cuandoQuieto(turno, intentos + 1); });
            return;
        }
        paso();
    }

    void paso()
    {
        vigia_->latido();
        comprobarVida();
        if (numero_ >= total_) {
            acabar();
            return;
        }
        ++numero_;
        ++profundidad_;
        accion_.seed(azar_());
        // Armed first: the action may open a modal loop that only the walk can end.
        armar(0);
        if (numero_ % cadaCuantasComprobar == 0 && libre())
            comprobarGuardado();
        if (!responderDialogos())
            actuar();
        --profundidad_;
    }

    // No modal loop of the walk's own is open below this step, and no window holds the input.
    bool libre() const
    {
        return profundidad_ == 1 && !QApplication::activeModalWidget() && !QApplication::activePopupWidget();
    }

    void anotar(const QString& que, bool numerada = true)
    {
        const QString linea = numerada ? QStringLiteral("#%1 %2").arg(numero_).arg(que) : QStringLiteral("== ") + que;
        {
            std::lock_guard<std::mutex> cerrojo(lineaM_);
            linea_ = linea;
            pie_ = pie();
        }
        decir(linea);
    }

    // A fraction in [0, 1) of this action's own draws: what one action does with them never
    // shifts the next action's, and a list or a rectangle a little longer or shorter than
    // on an earlier walk still gives about the same pick.
    double fraccion() { return double(accion_() >> 11) * 0x1.0p-53; }
    int al(int n) { return n <= 1 ? 0 : std::min(n - 1, int(fraccion() * n)); }
    bool moneda(int de100) { return fraccion() * 100 < de100; }

    // ---- Checks ----

    void comprobarVida()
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

    void comprobarGuardado()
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

    QString pie() const
    {
        return QStringLiteral("semilla %1 \u00B7 acción %2 de %3\nrepetir: QUILVANO_CARPETA=%4 quilvano %5\n")
            .arg(semilla_)
            .arg(numero_)
            .arg(total_)
            .arg(qEnvironmentVariable("QUILVANO_CARPETA"), argumentos_.join(QLatin1Char(' ')));
    }

    void hallazgo(const QString& que)
    {
        decir(QStringLiteral("HALLAZGO: ") + que);
        cerrarConHallazgo();
    }

    [[noreturn]] void cerrarConHallazgo()
    {
        terminado_ = true;
        std::fputs(pie().toUtf8().constData(), stdout);
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(1);
    }

    void acabar()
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

    // ---- Dialogs the walk answers ----

    // A file dialog is cancelled, always; a message box is answered with Esc, now and then
    // with one of its buttons. True when this step went to that.
    bool responderDialogos()
    {
        for (QWidget* w : ventanas()) {
            if (auto* archivos = qobject_cast<QFileDialog*>(w)) {
                anotar(QStringLiteral("cancela el diálogo de archivos \u00AB%1\u00BB").arg(archivos->windowTitle()));
                archivos->reject();
                return true;
            }
        }
        auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!caja)
            return false;
        std::vector<QAbstractButton*> botones;
        for (QAbstractButton* b : caja->buttons())
            if (b->isVisible() && b->isEnabled())
                botones.push_back(b);
        if (!botones.empty() && moneda(25)) {
            QAbstractButton* b = botones[size_t(al(int(botones.size())))];
            anotar(QStringLiteral("responde \u00AB%1\u00BB al aviso \u00AB%2\u00BB").arg(b->text(), recortado(caja->text(), 48)));
            clic(b, b->rect().center(), Qt::LeftButton, {});
            return true;
        }
        anotar(QStringLiteral("responde Esc al aviso \u00AB%1\u00BB").arg(recortado(caja->text(), 48)));
        tecla(Qt::Key_Escape, {});
        // A box without an escape button stays: its first button answers.
        if (QApplication::activeModalWidget() == caja && !caja->escapeButton() && !botones.empty())
            caja->reject();
        return true;
    }

    // ---- Choosing where ----

    // The visible windows, in an order that does not depend on where they lie in memory.
    std::vector<QWidget*> ventanas() const
    {
        std::vector<QWidget*> lista;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowHandle() && w->windowType() != Qt::ToolTip && !w->isMinimized())
                lista.push_back(w);
        const auto clave = [](const QWidget* w) {
            return std::make_tuple(QString::fromLatin1(w->metaObject()->className()), FotoDeVentana::tipo(*w),
                                   w->objectName(), w->windowTitle(), w->x(), w->y(), w->width(), w->height());
        };
        std::stable_sort(lista.begin(), lista.end(), [&](const QWidget* a, const QWidget* b) { return clave(a) < clave(b); });
        return lista;
    }

    // Where a person's input goes: a popup most of the time, a modal dialog, else any window.
    QWidget* ventanaDeTrabajo()
    {
        if (QWidget* p = QApplication::activePopupWidget(); p && moneda(85))
            return p;
        if (QWidget* m = QApplication::activeModalWidget())
            return m;
        const std::vector<QWidget*> lista = ventanas();
        if (lista.empty())
            return nullptr;
        if (QWidget* activa = QApplication::activeWindow();
            activa && std::find(lista.begin(), lista.end(), activa) != lista.end() && moneda(60))
            return activa;
        return lista[size_t(al(int(lista.size())))];
    }

    std::vector<QWidget*> controlesDe(QWidget* ventana, bool superficies) const
    {
        std::vector<QWidget*> lista;
        if (esControl(ventana) && !superficies && seVe(ventana))
            lista.push_back(ventana);
        for (QWidget* w : ventana->findChildren<QWidget*>()) {
            if (w->isWindow() || !seVe(w) || terminaElPrograma(w))
                continue;
            if (superficies ? esSuperficie(w) : esControl(w))
                lista.push_back(w);
        }
        return lista;
    }

    QPoint puntoAlAzar(const QRect& r)
    {
        return {r.left() + al(std::max(1, r.width())), r.top() + al(std::max(1, r.height()))};
    }

    // ---- Input through the window system ----

    void raton(QWidget* ventana, QPoint enVentana, QEvent::Type tipo, Qt::MouseButton boton, Qt::MouseButtons estado,
               Qt::KeyboardModifiers mods)
    {
        QWindow* w = ventana ? ventana->windowHandle() : nullptr;
        if (!w)
            return;
        qt_handleMouseEvent(w, QPointF(enVentana), w->mapToGlobal(QPointF(enVentana)), estado, boton, tipo, mods,
                            int(marca_));
    }

    // Clicks as a window manager lets one: the window comes forward first.
    void traerAlFrente(QWidget* ventana)
    {
        if (!QApplication::activeModalWidget() && !QApplication::activePopupWidget() && QApplication::activeWindow() != ventana)
            ventana->activateWindow();
    }

    void clic(QWidget* w, QPoint donde, Qt::MouseButton boton, Qt::KeyboardModifiers mods, int veces = 1)
    {
        QPointer<QWidget> ventana(w->window());
        const QPoint p = w->mapTo(ventana, donde);
        traerAlFrente(ventana);
        marca_ += 1000;  // apart from the last click: never a double click by accident
        for (int i = 0; i < veces && ventana; ++i) {
            raton(ventana, p, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, mods);
            if (!ventana)
                break;
            raton(ventana, p, QEvent::MouseButtonPress, boton, boton, mods);
            marca_ += 40;
            if (!ventana)
                break;
            raton(ventana, p, QEvent::MouseButtonRelease, boton, Qt::NoButton, mods);
            marca_ += 60;
        }
    }

    void arrastrar(QWidget* w, QPoint desde, QPoint hasta, Qt::MouseButton boton, Qt::KeyboardModifiers mods)
    {
        QPointer<QWidget> ventana(w->window());
        const QPoint a = w->mapTo(ventana, desde), b = w->mapTo(ventana, hasta);
        traerAlFrente(ventana);
        marca_ += 1000;
        raton(ventana, a, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, mods);
        if (ventana)
            raton(ventana, a, QEvent::MouseButtonPress, boton, boton, mods);
        const int pasos = 3 + al(6);
        for (int i = 1; i <= pasos && ventana; ++i) {
            marca_ += 16;
            raton(ventana, a + (b - a) * i / pasos, QEvent::MouseMove, Qt::NoButton, boton, mods);
        }
        marca_ += 16;
        if (ventana)
            raton(ventana, b, QEvent::MouseButtonRelease, boton, Qt::NoButton, mods);
    }

    QWindow* ventanaDelTeclado() const
    {
        QWidget* w = QApplication::activePopupWidget();
        if (!w)
            w = QApplication::activeModalWidget();
        if (w && w->windowHandle())
            return w->windowHandle();
        if (QWindow* f = QGuiApplication::focusWindow())
            return f;
        QWidget* activa = QApplication::activeWindow();
        return activa ? activa->windowHandle() : nullptr;
    }

    void tecla(int clave, Qt::KeyboardModifiers mods, QString texto = QString(), bool conTexto = false)
    {
        if (!conTexto)
            texto = textoDeTecla(clave, mods);
        QPointer<QWindow> w(ventanaDelTeclado());
        if (!w)
            return;
        marca_ += 30;
        qt_handleKeyEvent(w, QEvent::KeyPress, clave, mods, texto);
        if (w)
            qt_handleKeyEvent(w, QEvent::KeyRelease, clave, mods, texto);
    }

    // ---- The actions ----

    void actuar()
    {
        // Without any window, the program comes forward as a person brings it back.
        if (ventanas().empty()) {
            anotar(QStringLiteral("trae el programa al frente (no había ventana)"));
            if (ganchos_.alFrente)
                ganchos_.alFrente();
            return;
        }
        struct Accion {
            int peso;
            void (Caminante::*hacer)();
        };
        static const Accion acciones[] = {
            {24, &Caminante::clicEnControl},   {10, &Caminante::clicEnSuperficie}, {6, &Caminante::dobleClic},
            {3, &Caminante::clicDerecho},      {7, &Caminante::arrastre},          {3, &Caminante::pasarPorEncima},
            {14, &Caminante::teclaSuelta},     {7, &Caminante::atajo},             {9, &Caminante::escribir},
            {6, &Caminante::pestanaDeProyecto}, {2, &Caminante::abrirOtro},        {3, &Caminante::redimensionar},
            {2, &Caminante::esperar},
        };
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

    void clicEnControl()
    {
        QWidget* ventana = ventanaDeTrabajo();
        if (!ventana)
            return anotar(QStringLiteral("nada que pulsar"));
        if (auto* menu = qobject_cast<QMenu*>(ventana))
            return elegirEnMenu(menu);
        const std::vector<QWidget*> lista = controlesDe(ventana, false);
        if (lista.empty())
            return anotar(QStringLiteral("sin controles en ") + nombreDeVentana(ventana));
        QWidget* w = lista[size_t(al(int(lista.size())))];
        const QRect r = visibleEnVentana(w).translated(-w->mapTo(w->window(), QPoint(0, 0)));
        const QPoint p = moneda(50) ? r.center() : puntoAlAzar(r);
        anotar(QStringLiteral("clic en %1 (%2, %3)").arg(nombreDe(w)).arg(p.x()).arg(p.y()));
        clic(w, p, Qt::LeftButton, {});
    }

    void elegirEnMenu(QMenu* menu)
    {
        std::vector<QAction*> lista;
        for (QAction* a : menu->actions())
            if (!a->isSeparator() && a->isVisible() && !terminaElPrograma(a) && !menu->actionGeometry(a).isEmpty())
                lista.push_back(a);
        if (lista.empty() || moneda(10)) {
            anotar(QStringLiteral("Esc en el menú"));
            return tecla(Qt::Key_Escape, {});
        }
        QAction* a = lista[size_t(al(int(lista.size())))];
        anotar(QStringLiteral("elige \u00AB%1\u00BB en el menú").arg(QString(a->text()).remove(QLatin1Char('&'))));
        clic(menu, menu->actionGeometry(a).center(), Qt::LeftButton, {});
    }

    QWidget* superficieAlAzar()
    {
        QWidget* ventana = ventanaDeTrabajo();
        if (!ventana || qobject_cast<QMenu*>(ventana))
            return nullptr;
        const std::vector<QWidget*> lista = controlesDe(ventana, true);
        return lista.empty() ? nullptr : lista[size_t(al(int(lista.size())))];
    }

    QPoint puntoEn(QWidget* w)
    {
        return puntoAlAzar(visibleEnVentana(w).translated(-w->mapTo(w->window(), QPoint(0, 0))));
    }

    Qt::KeyboardModifiers modificadores()
    {
        switch (al(8)) {
        case 0: return Qt::ShiftModifier;
        case 1: return Qt::ControlModifier;
        case 2: return Qt::AltModifier;
        default: return {};
        }
    }

    void clicEnSuperficie()
    {
        QWidget* w = superficieAlAzar();
        if (!w)
            return clicEnControl();
        const QPoint p = puntoEn(w);
        const Qt::KeyboardModifiers mods = modificadores();
        anotar(QStringLiteral("clic%1 en %2 (%3, %4)").arg(mods ? QStringLiteral(" con ") + nombreDeTecla(0, mods) : QString())
                   .arg(nombreDe(w)).arg(p.x()).arg(p.y()));
        clic(w, p, Qt::LeftButton, mods);
    }

    void dobleClic() { pulsarSuperficieOControl(QStringLiteral("doble clic"), Qt::LeftButton, 2); }
    void clicDerecho() { pulsarSuperficieOControl(QStringLiteral("clic derecho"), Qt::RightButton, 1); }

    // Half the time the plan or a chart, else a control of the window in front.
    void pulsarSuperficieOControl(const QString& como, Qt::MouseButton boton, int veces)
    {
        QWidget* w = moneda(50) ? superficieAlAzar() : nullptr;
        if (!w) {
            QWidget* ventana = ventanaDeTrabajo();
            if (!ventana || qobject_cast<QMenu*>(ventana))
                return anotar(QStringLiteral("nada donde hacer ") + como);
            const std::vector<QWidget*> lista = controlesDe(ventana, false);
            if (lista.empty())
                return anotar(QStringLiteral("sin controles en ") + nombreDeVentana(ventana));
            w = lista[size_t(al(int(lista.size())))];
        }
        const QPoint p = puntoEn(w);
        anotar(QStringLiteral("%1 en %2 (%3, %4)").arg(como, nombreDe(w)).arg(p.x()).arg(p.y()));
        clic(w, p, boton, {}, veces);
    }

    void arrastre()
    {
        QWidget* w = superficieAlAzar();
        if (!w)
            return clicEnControl();
        const QPoint a = puntoEn(w), b = moneda(30) ? a + QPoint(al(9) - 4, al(9) - 4) : puntoEn(w);
        const Qt::MouseButton boton = moneda(85) ? Qt::LeftButton : (moneda(50) ? Qt::MiddleButton : Qt::RightButton);
        const Qt::KeyboardModifiers mods = modificadores();
        anotar(QStringLiteral("arrastra%1%2 en %3 de (%4, %5) a (%6, %7)")
                   .arg(boton == Qt::LeftButton ? QString() : boton == Qt::MiddleButton ? QStringLiteral(" con el botón central")
                                                                                        : QStringLiteral(" con el botón derecho"))
                   .arg(mods ? QStringLiteral(" con ") + nombreDeTecla(0, mods) : QString())
                   .arg(nombreDe(w)).arg(a.x()).arg(a.y()).arg(b.x()).arg(b.y()));
        arrastrar(w, a, b, boton, mods);
    }

    void pasarPorEncima()
    {
        QWidget* ventana = ventanaDeTrabajo();
        if (!ventana)
            return anotar(QStringLiteral("nada por donde pasar"));
        const QPoint p = puntoAlAzar(ventana->rect());
        anotar(QStringLiteral("pasa el puntero por %1 (%2, %3)").arg(nombreDeVentana(ventana)).arg(p.x()).arg(p.y()));
        marca_ += 200;
        raton(ventana, p, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, {});
    }

    void teclaSuelta()
    {
        static const int claves[] = {Qt::Key_Tab,   Qt::Key_Tab,    Qt::Key_Backtab, Qt::Key_Space,    Qt::Key_Space,
                                     Qt::Key_Return, Qt::Key_Escape, Qt::Key_Left,    Qt::Key_Right,    Qt::Key_Up,
                                     Qt::Key_Down,  Qt::Key_Delete, Qt::Key_Backspace, Qt::Key_Home,   Qt::Key_End,
                                     Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_F6, Qt::Key_M, Qt::Key_V, Qt::Key_P,
                                     Qt::Key_R,     Qt::Key_C,      Qt::Key_A};
        int clave = claves[al(int(std::size(claves)))];
        Qt::KeyboardModifiers mods;
        if (clave == Qt::Key_Backtab)
            mods = Qt::ShiftModifier;
        else if (clave >= Qt::Key_Left && clave <= Qt::Key_Down && moneda(25))
            mods = Qt::ShiftModifier;
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // A letter in an open menu picks an item by its initial; the walk's menu choices
        // avoid the items that end the program, so letters stay out of menus.
        if (menu && clave >= Qt::Key_A && clave <= Qt::Key_Z)
            clave = Qt::Key_Down;
        const bool acepta = clave == Qt::Key_Space || clave == Qt::Key_Return;
        if (acepta && (terminaElPrograma(QApplication::focusWidget()) || (menu && terminaElPrograma(menu->activeAction()))))
            clave = Qt::Key_Tab;
        const QWidget* foco = QApplication::focusWidget();
        anotar(QStringLiteral("tecla %1 (foco: %2)").arg(nombreDeTecla(clave, mods), foco ? nombreDe(foco) : QStringLiteral("ninguno")));
        tecla(clave, mods);
    }

    void atajo()
    {
        static const QKeyCombination atajos[] = {
            Qt::CTRL | Qt::Key_1, Qt::CTRL | Qt::Key_2, Qt::CTRL | Qt::Key_3, Qt::CTRL | Qt::Key_4, Qt::CTRL | Qt::Key_5,
            Qt::CTRL | Qt::Key_N, Qt::CTRL | Qt::Key_W, Qt::CTRL | Qt::Key_Z, Qt::CTRL | Qt::SHIFT | Qt::Key_Z,
            Qt::CTRL | Qt::Key_K, Qt::CTRL | Qt::Key_E, Qt::CTRL | Qt::Key_Comma, Qt::CTRL | Qt::Key_S,
            Qt::CTRL | Qt::Key_F, Qt::CTRL | Qt::Key_Tab};
        const QKeyCombination c = atajos[al(int(std::size(atajos)))];
        if (qobject_cast<QMenu*>(QApplication::activePopupWidget()))
            return teclaSuelta();
        anotar(QStringLiteral("atajo %1").arg(QKeySequence(c).toString(QKeySequence::PortableText)));
        tecla(c.key(), c.keyboardModifiers());
    }

    void escribir()
    {
        QWidget* foco = QApplication::focusWidget();
        if (qobject_cast<QMenu*>(QApplication::activePopupWidget()) || !foco)
            return teclaSuelta();
        const QString texto = textos()[al(int(textos().size()))];
        const int despues = al(3);  // 0 nothing, 1 Return, 2 Tab
        anotar(QStringLiteral("escribe \u00AB%1\u00BB%2 en %3")
                   .arg(recortado(texto, 40), despues == 1 ? QStringLiteral(" y Return") : despues == 2 ? QStringLiteral(" y Tab") : QString(),
                        nombreDe(foco)));
        const bool campo = escribeTexto(foco);
        if (campo && moneda(70))
            tecla(Qt::Key_A, Qt::ControlModifier);
        for (const QChar c : texto) {
            const int clave = c.isLetterOrNumber() && c.unicode() < 0x80 ? c.toUpper().unicode() : (c == QLatin1Char(' ') ? int(Qt::Key_Space) : 0);
            tecla(clave, c.isUpper() ? Qt::ShiftModifier : Qt::KeyboardModifiers(), QString(c), true);
            // The walk stops typing once the focus goes elsewhere (a key closed the field).
            if (QApplication::focusWidget() != foco)
                break;
        }
        if (despues == 1)
            tecla(Qt::Key_Return, {});
        else if (despues == 2)
            tecla(Qt::Key_Tab, {});
    }

    void pestanaDeProyecto()
    {
        QWidget* estudio = nullptr;
        for (QWidget* w : ventanas())
            if (FotoDeVentana::tipo(*w) == QLatin1String("estudio"))
                estudio = w;
        QWidget* tira = nullptr;
        if (estudio)
            for (QWidget* w : estudio->findChildren<QWidget*>())
                if (w->inherits("PestanasDeProyecto") && seVe(w))
                    tira = w;
        if (!tira || QApplication::activeModalWidget() || QApplication::activePopupWidget())
            return clicEnControl();
        std::vector<QWidget*> teclas;
        for (QWidget* w : tira->findChildren<QWidget*>())
            if (w->inherits("Pulsable") && seVe(w))
                teclas.push_back(w);
        if (teclas.empty())
            return clicEnControl();
        QWidget* w = teclas[size_t(al(int(teclas.size())))];
        if (moneda(15)) {
            anotar(QStringLiteral("Espacio en la pestaña %1").arg(nombreDe(w)));
            w->setFocus(Qt::TabFocusReason);
            return tecla(Qt::Key_Space, {});
        }
        const QPoint p = w->rect().center();
        anotar(QStringLiteral("clic en la pestaña %1 (%2, %3)").arg(nombreDe(w)).arg(p.x()).arg(p.y()));
        clic(w, p, Qt::LeftButton, {});
    }

    void abrirOtro()
    {
        if (!libre() || int(estudio_.abiertos().size()) >= maximoDePestanas)
            return pestanaDeProyecto();
        if (moneda(40))
            return proyectoNuevo();
        const std::vector<Proyecto> muestras{Ejemplos::casaReforma(), Ejemplos::aulaTlalpan(), Ejemplos::cafeRoma(),
                                             EjemplosPro::aereo(),     EjemplosPro::impacto(),   EjemplosPro::oficina(),
                                             EjemplosPro::prediccion()};
        const Proyecto& p = muestras[size_t(al(int(muestras.size())))];
        const Ajustes::Datos& d = Ajustes::compartidos().d();
        const QString paquete = Archivo::rutaLibre(p.nombre, QString(), Archivo::Opciones{d.carpetaDeProyectos, d.nombreDelArchivo});
        anotar(QStringLiteral("abre la muestra \u00AB%1\u00BB (%2)").arg(p.nombre, QFileInfo(paquete).fileName()));
        try {
            Archivo::guardar(p, paquete, Archivo::Paquete::nuevo);
        } catch (const Archivo::Error& e) {
            hallazgo(QStringLiteral("la muestra no se pudo escribir: ") + e.motivo);
        }
        inicio_.abrir(paquete);
    }

    void proyectoNuevo()
    {
        static const Trabajo trabajos[] = {Trabajo::acondicionamiento, Trabajo::acondicionamiento, Trabajo::aislamientoAereo,
                                           Trabajo::impacto, Trabajo::oficinaAbierta, Trabajo::prediccion};
        const Trabajo trabajo = trabajos[al(int(std::size(trabajos)))];
        const std::vector<Plantilla>& plantillas = Plantilla::deFabrica();
        const Plantilla& plantilla = plantillas[size_t(al(int(plantillas.size())))];
        ++nuevos_;
        const QString nombre = QStringLiteral("Explorado %1").arg(nuevos_);
        anotar(QStringLiteral("crea el proyecto \u00AB%1\u00BB (%2%3) desde la ventana de inicio")
                   .arg(nombre, InicioFacade::nombreDelTrabajo(trabajo),
                        trabajo == Trabajo::acondicionamiento ? QStringLiteral(", ") + plantilla.nombre : QString()),
               numero_ > 0);  // the start of a walk from a new project is no action of it
        inicio_.empezarNuevo();
        inicio_.elegir(trabajo);
        inicio_.ponerNombre(nombre);
        inicio_.ponerCliente(QStringLiteral("Cliente %1").arg(nuevos_));
        if (trabajo == Trabajo::acondicionamiento)
            inicio_.aPlantillas();
        else
            inicio_.trasQuienYDonde();
        if (inicio_.paso() == InicioFacade::Paso::plantilla) {
            inicio_.ponerPlantilla(plantilla);
            inicio_.usarPlantilla();
        }
    }

    void redimensionar()
    {
        std::vector<QWidget*> lista;
        for (QWidget* w : ventanas())
            if (w->minimumSize() != w->maximumSize() && !qobject_cast<QMenu*>(w))
                lista.push_back(w);
        if (lista.empty() || !libre())
            return esperar();
        QWidget* w = lista[size_t(al(int(lista.size())))];
        const QSize minimo = w->minimumSize().expandedTo(QSize(1, 1));
        const QSize maximo = w->maximumSize().boundedTo(tamanoGrande).expandedTo(minimo);
        QSize tamano(minimo.width() + al(maximo.width() - minimo.width() + 1), minimo.height() + al(maximo.height() - minimo.height() + 1));
        switch (al(4)) {
        case 0: tamano = minimo; break;
        case 1: tamano = maximo; break;
        default: break;
        }
        anotar(QStringLiteral("redimensiona %1 a %2×%3").arg(nombreDeVentana(w)).arg(tamano.width()).arg(tamano.height()));
        w->resize(tamano);
    }

    void esperar()
    {
        esperaSiguiente_ = 200 + al(2300);
        anotar(QStringLiteral("espera %1 ms (autoguardado y relojes)").arg(esperaSiguiente_));
    }

    QStringList argumentos_;
    EstudioFacade& estudio_;
    InicioFacade& inicio_;
    Ganchos ganchos_;
    const quint64 semilla_;
    const int total_;
    std::mt19937_64 azar_;    // one draw per action: the seed of the action's own
    std::mt19937_64 accion_;
    int numero_ = 0;
    int profundidad_ = 0;
    int nuevos_ = 0;
    int esperaSiguiente_ = 0;
    quint64 marca_ = 1000;
    bool terminado_ = false;
    quint64 turno_ = 0;
    bool ocioso_ = false;          // the event loop went to sleep since the last look
    bool sinDespachador_ = false;  // no loop to watch: every look counts as idle
    int quietas_ = 0;              // looks in a row that found the windows at rest
    int intentosDeCierre_ = 0;
    QElapsedTimer reloj_;
    QTemporaryDir copias_;
    Enlaces enlaces_;
    std::mutex lineaM_;
    QString linea_;
    QString pie_;
    std::unique_ptr<Vigia> vigia_;
};

} // namespace

std::optional<QString> faltaEnElPaquete(const Proyecto& enDisco, const Proyecto& enMemoria)
{
    // Choosing the other room of a two-room job is no change of the project: the program
    // neither marks the tab changed nor saves for it.
    Proyecto visto = enMemoria;
    visto.recintoActivo = enDisco.recintoActivo;
    return Recorridos::diferencia(enDisco, visto);
}

void Enlaces::abrir(const QUrl& url)
{
    decir(QStringLiteral("   (enlace sin abrir: %1)").arg(url.toString()));
}

int plazoSinRespuesta()
{
    bool bien = false;
    const int s = qEnvironmentVariableIntValue("QUILVANO_EXPLORAR_PLAZO", &bien);
    return bien && s >= 0 ? s : 60;
}

std::optional<QString> prepararCarpeta(const Arranque::Opciones& opciones)
{
    if (!opciones.explorar)
        return std::nullopt;
    if (qEnvironmentVariableIsEmpty("QUILVANO_CARPETA"))
        return QStringLiteral("--explorar pide QUILVANO_CARPETA: no corre sobre los proyectos ni los ajustes de verdad");
    const QString carpeta = qEnvironmentVariable("QUILVANO_CARPETA");
    if (const auto motivo = Recorridos::porQueNoVaciar(carpeta, QDir::homePath()))
        return QStringLiteral("--explorar no vacía %1: %2").arg(carpeta, *motivo);
    Recorridos::vaciar(carpeta);
    // Settings, recent lists, data and caches of this run only, inside the folder.
    const QDir dir(carpeta);
    for (const auto& [variable, sub] : {std::pair{"XDG_CONFIG_HOME", "config"}, std::pair{"XDG_DATA_HOME", "datos"},
                                        std::pair{"XDG_CACHE_HOME", "cache"}, std::pair{"XDG_STATE_HOME", "estado"}}) {
        const QString ruta = dir.filePath(QString::fromLatin1(sub));
        QDir().mkpath(ruta);
        qputenv(variable, QFile::encodeName(ruta));
    }
    return std::nullopt;
}

void empezar(const QStringList& argumentos, const Arranque::Opciones& opciones, EstudioFacade& estudio, InicioFacade& inicio,
             Ganchos ganchos)
{
    auto* caminante = new Caminante(argumentos, opciones, estudio, inicio, std::move(ganchos));
    // Once the start-up's own queued work has run.
    QTimer::singleShot(0, caminante, [caminante] { caminante->empezar(); });
}

} // namespace Explorador
