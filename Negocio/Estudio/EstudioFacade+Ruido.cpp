// The room's background noise: a timed recording, its octave levels and NC rating, kept
// in the project the measurement started on.

#include "Negocio/Estudio/EstudioFacade.h"
#include "Negocio/Medicion/HilosDeCalculo.h"
#include "Dominio/Comun/Bandas.h"
#include "Dominio/Comun/Idioma.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Nucleo/Analisis/CurvasNC.h"
#include "Nucleo/Audio/Tomador.h"
#include "Nucleo/DSP/DSP+Tercios.h"
#include "Nucleo/DSP/MitadesAltas.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <cmath>

// Holds the state of one background noise run, shared between the facade, the progress timer and
// the recording callback. `empezarRuido` creates it, stores it in `ruido_` and starts the timer
// and the recording; each beat refreshes the progress and, at times, the live levels. When the
// recording ends well, `alTerminarRuido` sends it to a worker for its levels, and `guardarRuido`
// writes them into the project. Callbacks compare their own pointer with `ruido_` before touching
// shared state, so a late one from a finished run changes nothing.
struct EstudioFacade::MedicionDeRuido {
    std::optional<QUuid> proyecto;
    std::optional<QString> paquete;
    RuidoDeFondo::Condicion condicion = RuidoDeFondo::Condicion::sinClima;
    double segundos = 30;
    QElapsedTimer reloj;
    QTimer* avance = nullptr;
    int latidos = 0;
    bool calculandoEnVivo = false;
    bool parada = false;
};

namespace {

// What the octave levels need of the settings, read once on the GUI thread so that the
// levels can be worked out on a worker.
struct Calibrado {
    double splACeroDBFS = 112;
    std::optional<Calibracion> calibracion;
};

Calibrado calibradoVigente()
{
    return {Ajustes::compartidos().d().splACeroDBFS, Ajustes::compartidos().calibracionVigente()};
}

// Each octave's mean square becomes dB, then gains the level of 0 dBFS and loses the calibration
// correction. A mean square of 1e-6 is -60 dB; with 112 for 0 dBFS and a correction of 2, the
// result is 50. A band that comes back empty starts from -200 instead, so the result keeps one
// entry per centre.
std::vector<double> nivelesCalibrados(const std::vector<float>& muestras, double fs, const Calibrado& c)
{
    std::vector<double> niveles;
    for (double centro : Bandas::centros) {
        double nivel = -200;
        const std::vector<float> banda = fs > 0 ? DSP::octava(muestras, centro, fs) : std::vector<float>{};
        if (!banda.empty()) {
            float suma = 0;
            for (float x : banda)
                suma += x * x;
            // The floor of 1e-20 keeps digital silence out of log10(0) and gives -200 dB, the same
            // value an empty band starts with.
            nivel = 10 * std::log10(std::max(double(suma / float(banda.size())), 1e-20));
        }
        nivel += c.splACeroDBFS - (c.calibracion ? c.calibracion->correccion(centro) : 0);
        niveles.push_back(std::isfinite(nivel) ? nivel : -200 + c.splACeroDBFS);
    }
    return niveles;
}

// Works the levels out on the thread pool and hands them to `listo` on the GUI thread,
// unless `dueno` is gone by then.
void nivelesAparte(QObject* dueno, std::vector<float> muestras, double fs,
                   std::function<void(std::vector<double>)> listo)
{
    QPointer<QObject> guardia(dueno);
    // Read before the job starts: a settings change while the worker runs does not affect these
    // levels.
    const Calibrado c = calibradoVigente();
    Medicion::hilosDeCalculo().start([guardia, muestras = std::move(muestras), fs, c, listo = std::move(listo)] {
        DSP::limpiarMitadesAltas();
        std::vector<double> niveles = nivelesCalibrados(muestras, fs, c);
        // The owner is checked inside the queued call, on the application's thread, and not on the
        // worker, where it could be destroyed between the check and the use.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [guardia, niveles = std::move(niveles), listo] {
            if (guardia)
                listo(niveles);
        }, Qt::QueuedConnection);
    });
}

} // namespace

// Runs on the calling thread and returns the levels directly, with the calibration in force at the
// time of the call.
std::vector<double> EstudioFacade::nivelesDeRuido(const std::vector<float>& muestras, double fs)
{
    return nivelesCalibrados(muestras, fs, calibradoVigente());
}

Medicion::Escucha& EstudioFacade::escucha()
{
    if (!escucha_)
        escucha_ = std::make_unique<Medicion::EscuchaDelTomador>(*tomador_);
    return *escucha_;
}

void EstudioFacade::ponerEscuchaDeRuido(std::unique_ptr<Medicion::Escucha> escucha)
{
    // `ruido_` stays set from the start of the recording until its levels are stored or dropped,
    // so the listener is not replaced, and destroyed, under a run that still uses it.
    if (ruido_)
        return;
    escucha_ = std::move(escucha);
}

void EstudioFacade::ponerRuidoEnVivo(std::optional<std::vector<double>> niveles)
{
    asignar(ruidoEnVivo_, std::move(niveles), &EstudioFacade::ruidoEnVivoCambio);
}

void EstudioFacade::empezarRuido(RuidoDeFondo::Condicion condicion)
{
    if (midiendoAlgo())
        return;
    auto medicion = std::make_shared<MedicionDeRuido>();
    // The id and the package are remembered now because the active tab may change during the
    // recording; `guardarRuido` looks for this pair. With no active tab both stay empty and the
    // result is later dropped without a notice.
    if (const Abierto* tab = activo()) {
        medicion->proyecto = tab->proyecto.id;
        medicion->paquete = tab->archivo;
    }
    medicion->condicion = condicion;
    const double segundos = Ajustes::compartidos().d().segundosDeRuido;
    // A zero, negative or non-finite setting falls back to 30 s, which also keeps the division in
    // `alLatirRuido` valid.
    medicion->segundos = std::isfinite(segundos) && segundos > 0 ? segundos : 30;
    ruido_ = medicion;

    ponerMostrandoRuido(true);
    // A start time that is already set is kept.
    if (!inicioDeLaMedicion_)
        inicioDeLaMedicion_ = QDateTime::currentDateTimeUtc();
    ponerPantallaDeToma(PantallaDeToma::ruido(0));

    medicion->reloj.start();
    medicion->avance = new QTimer(this);
    medicion->avance->setInterval(200);
    connect(medicion->avance, &QTimer::timeout, this, [this, medicion] { alLatirRuido(medicion); });
    medicion->avance->start();
    QPointer<EstudioFacade> yo(this);
    escucha().escuchar(medicion->segundos, [yo, medicion](Tomador::Resultado resultado) {
        if (yo)
            yo->alTerminarRuido(medicion, resultado);
    });
}

void EstudioFacade::alLatirRuido(const std::shared_ptr<MedicionDeRuido>& medicion)
{
    if (ruido_ != medicion || medicion->parada)
        return;
    // 15,000 ms of a 30 s run gives 0.5; the cap holds the progress at 1 if beats go on past the
    // planned time.
    const double avance = std::min(1.0, double(medicion->reloj.elapsed()) / 1000.0 / medicion->segundos);
    if (pantallaDeToma_ && pantallaDeToma_->caso == PantallaDeToma::Caso::ruido)
        ponerPantallaDeToma(PantallaDeToma::ruido(avance));
    // Live levels every second beat, from the newest second of sound; one at a time.
    if (++medicion->latidos % 2 == 0 || medicion->calculandoEnVivo)
        return;
    const double fs = escucha().frecuencia();
    if (!std::isfinite(fs) || fs <= 0)
        return;
    std::vector<float> ultimas = escucha().ultimas(static_cast<std::size_t>(fs));
    // At 48,000 Hz up to a second is asked for, and 12,000 samples or fewer, a quarter of a
    // second, are too few to show levels.
    if (ultimas.size() <= static_cast<std::size_t>(fs * 0.25))
        return;
    medicion->calculandoEnVivo = true;
    nivelesAparte(this, std::move(ultimas), fs, [this, medicion](std::vector<double> niveles) {
        medicion->calculandoEnVivo = false;
        // The run may have ended or been stopped while the worker was busy; its levels must not
        // reappear after the live display was cleared.
        if (ruido_ == medicion && !medicion->parada)
            ponerRuidoEnVivo(std::move(niveles));
    });
}

void EstudioFacade::pararRuido()
{
    const Medicion::ParadaDeRuido parada = Medicion::pararRuido(pantallaDeToma_);
    if (!parada.paro)
        return;
    ponerPantallaDeToma(parada.pantalla);
    avisar({.tono = Aviso::Tono::cuidado,
            .titulo = Idioma::traducir(QString::fromUtf8(Medicion::tituloDeRuidoParado)),
            .cuerpo = Idioma::traducir(QString::fromUtf8(Medicion::detalleDeRuidoParado))},
           true);
    if (ruido_) {
        // Marked before cancelling, so the completion callback sees the stop whenever it arrives.
        // `ruido_` is left for that callback to release, and the mark also discards levels still
        // being worked out.
        ruido_->parada = true;
        escucha().cancelar();
    }
}

void EstudioFacade::alTerminarRuido(const std::shared_ptr<MedicionDeRuido>& medicion, const Tomador::Resultado& resultado)
{
    if (medicion->avance) {
        medicion->avance->stop();
        medicion->avance->deleteLater();
        medicion->avance = nullptr;
    }
    // `ruido_` remains set while the worker runs; `guardarRuido` releases it.
    if (!medicion->parada && resultado.ok()) {
        // The levels of the whole recording are worked out away from the GUI thread.
        nivelesAparte(this, resultado.grabacion, escucha().frecuencia(),
                      [this, medicion](std::vector<double> dB) { guardarRuido(medicion, std::move(dB)); });
        return;
    }
    const bool propia = ruido_ == medicion;
    if (!propia)
        return;
    ruido_.reset();
    // Only the screen this measurement put up is changed: a newer one stays.
    const bool enRuido = pantallaDeToma_ && pantallaDeToma_->caso == PantallaDeToma::Caso::ruido;
    if (medicion->parada || resultado.cancelado) {
        if (enRuido)
            ponerPantallaDeToma(std::nullopt);
    } else if (enRuido) {
        ponerPantallaDeToma(PantallaDeToma::falla(resultado.falla ? resultado.falla->descripcion() : QString()));
    }
    ponerRuidoEnVivo(std::nullopt);
}

void EstudioFacade::guardarRuido(const std::shared_ptr<MedicionDeRuido>& medicion, std::vector<double> dB)
{
    if (ruido_ != medicion)
        return;
    ruido_.reset();
    const bool pantallaPropia = pantallaDeToma_ && pantallaDeToma_->caso == PantallaDeToma::Caso::ruido;
    if (medicion->parada) {
        if (pantallaPropia)
            ponerPantallaDeToma(std::nullopt);
        ponerRuidoEnVivo(std::nullopt);
        return;
    }

    RuidoDeFondo ruido;
    ruido.dB = std::move(dB);
    ruido.nc = CurvasNC::nc(ruido.dB);
    ruido.condicion = medicion->condicion;

    const Abierto* abierto = medicion->proyecto ? tabDe(*medicion->proyecto) : nullptr;
    // The id alone is not enough: the same project open from a different package does not receive
    // the result.
    if (!abierto || abierto->archivo != medicion->paquete) {
        // The project it was measured for is gone: the result is not put into another one.
        if (pantallaPropia)
            ponerPantallaDeToma(std::nullopt);
        if (medicion->proyecto)
            avisar({.tono = Aviso::Tono::cuidado,
                    .titulo = Idioma::traducir(QStringLiteral("No se guardó el ruido de fondo")),
                    .cuerpo = Idioma::traducir(QStringLiteral("Se cerró el proyecto en el que empezó la medición."))},
                   false);
        ponerRuidoEnVivo(std::nullopt);
        return;
    }

    // The edits go to a copy, which `ponerActivo` then puts in place as a whole.
    Abierto tab = *abierto;
    tab.proyecto.ruidos.push_back(ruido);
    EventoDelHistorial evento;
    evento.tipo = EventoDelHistorial::Tipo::ruido;
    // A translation of this text must keep exactly one %lld, since it is used as the format
    // string.
    evento.titulo = QString::asprintf(Idioma::traducir(QStringLiteral("Ruido de fondo · NC-%lld")).toUtf8().constData(),
                                      static_cast<long long>(ruido.nc));
    evento.detalle = Idioma::traducir(ruido.condicion == RuidoDeFondo::Condicion::conClima ? QStringLiteral("con el clima")
                                                                                         : QStringLiteral("sin el clima"));
    evento.fecha = ruido.fecha;
    tab.proyecto.historial.push_back(evento);
    tab.sucio = true;
    // Pairs the noise's date with the plan's positions as they were when it was stored.
    planDelRuido_ = PlanDelRuido{ruido.fecha, tab.proyecto.plan.posiciones};
    const qint64 ncObjetivo = objetivoDe(tab.proyecto).nc;
    ponerActivo(tab);
    programarGuardado();
    ponerMostrandoRuido(true);

    const bool hayMargen = bandasSinMargen(ruido).empty();
    // A screen other than the noise one, put up meanwhile, is left alone; with no screen up, the
    // lack of margin is still shown.
    if (pantallaPropia || !pantallaDeToma_)
        ponerPantallaDeToma(hayMargen ? std::nullopt : std::optional(PantallaDeToma::ruidoNoDa()));
    // With a target of 25, NC-30 gets the cautious tone, while NC-25 exactly counts as good.
    if (hayMargen)
        avisar({.tono = ncObjetivo < ruido.nc ? Aviso::Tono::cuidado : Aviso::Tono::bien,
                .titulo = QString::asprintf(Idioma::traducir(QStringLiteral("Ruido de fondo listo · NC-%lld")).toUtf8().constData(),
                                            static_cast<long long>(ruido.nc)),
                .cuerpo = Idioma::traducir(QStringLiteral("Hay margen para medir. Sigue con el plan cuando quieras."))},
               true);
    ponerRuidoEnVivo(std::nullopt);
}
