#include "Nucleo/Audio/Tomador.h"

#include "Dominio/Comun/Idioma.h"
#include "Nucleo/Audio/Alineacion.h"
#include "Nucleo/Audio/Dispositivo.h"
#include "Nucleo/Audio/Medidor.h"
#include "Nucleo/Audio/MotorDeAudio.h"

#include <QThread>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

std::atomic<bool> elApagado{false};

constexpr int kPulsoMs = 100;
constexpr int kSondeoMs = 20;
constexpr qint64 kEsperaDeSonidoMs = 5000;

// Readings of the streams' counters needed before they count.
constexpr std::size_t kLecturasMinimas = 3;
// How far (seconds) the counters may place the signal before the moment it was queued
// (capture buffering), and the longest delay a device may add after the queue.
constexpr double kAntesDeEncolar = 0.1;
constexpr double kRetrasoMaximo = 1.0;
// Time a take waits past the signal, its tail and the reported delay, for devices
// that deliver unevenly.
constexpr double kHolgura = 0.3;
// How long past the signal and its tail a take waits for them to come through.
constexpr double kMargenDeLlegada = 3.0;

QString conPrefijo(const char* prefijo, const QString& detalle)
{
    return Idioma::traducir(QString::fromUtf8(prefijo)) + detalle;
}

Tomador::Falla fallaDeMuestras()
{
    return Tomador::Falla::aparato(
        Idioma::traducir(QStringLiteral("El micrófono mandó muestras inválidas; la grabación no se guardó.")));
}

} // namespace

struct Tomador::Toma {
    int id = 0;
    bool conSalida = true;
    MotorDeAudio::Senal senal;  // never null
    int canalDeSalida = 0;
    double cola = 0;
    double segundos = 0;  // a plain recording's length
    Avance avance;
    AlTerminar alTerminar;
    bool cancelada = false;
    bool sonando = false;
    QElapsedTimer reloj;
    double duracion = 0;  // seconds of signal and tail at the output
    std::vector<MotorDeAudio::Desfase> medidas;
    std::int64_t captadosAntes = 0;
    int huecosAntes = 0;
    std::int64_t mayorLatencia = 0;  // the largest device delay the server reported, in frames
};

QString Tomador::Falla::descripcion() const
{
    switch (tipo) {
    case Tipo::aparato:
        return texto;
    case Tipo::sinPermiso:
        return Idioma::traducir(QStringLiteral(
            "Quilvano no tiene permiso de usar el micrófono. Se da en Ajustes del Sistema · Privacidad · Micrófono."));
    case Tipo::sinMicrofono:
        return Idioma::traducir(QStringLiteral("No hay micrófono conectado."));
    case Tipo::sinSalida:
        return Idioma::traducir(QStringLiteral("No hay salida de audio para las bocinas."));
    }
    return texto;
}

Tomador::Tomador(QObject* padre) : QObject(padre), motor(std::make_unique<MotorDeAudio>())
{
    espera.setSingleShot(true);
    pulso.setInterval(kPulsoMs);
    connect(&pulso, &QTimer::timeout, this, &Tomador::latido);

    // These run on the audio thread: they only post to this object's thread.
    motor->alMedir = [this](double nivel, double pico) {
        const int s = sesion.load();
        QMetaObject::invokeMethod(this, [this, s, nivel, pico] { medido(s, nivel, pico); }, Qt::QueuedConnection);
    };
    motor->alPerderEntrada = [this](QString detalle) {
        QMetaObject::invokeMethod(this, [this, detalle] { entradaPerdida(detalle); }, Qt::QueuedConnection);
    };
    motor->alPerderSalida = [this](QString detalle) {
        QMetaObject::invokeMethod(this, [this, detalle] { salidaPerdida(detalle); }, Qt::QueuedConnection);
    };
}

Tomador::~Tomador()
{
    // Stops the audio thread before anything it might post to goes away.
    motor.reset();
}

void Tomador::setApagado(bool apagado)
{
    elApagado = apagado;
}

bool Tomador::apagado()
{
    return elApagado;
}

void Tomador::setEntradaID(const std::optional<QString>& id)
{
    if (entradaID_ == id)
        return;
    entradaID_ = id;
    Q_EMIT entradaIDCambio();
}

void Tomador::setSalidaID(const std::optional<QString>& id)
{
    if (salidaID_ == id)
        return;
    salidaID_ = id;
    Q_EMIT salidaIDCambio();
}

void Tomador::setTopeDeSalida(double db)
{
    if (!std::isfinite(db) || db == topeDeSalida_)
        return;
    topeDeSalida_ = db;
    Q_EMIT topeDeSalidaCambio();
}

void Tomador::setNivelDelBarrido(double db)
{
    if (!std::isfinite(db) || db == nivelDelBarrido_)
        return;
    nivelDelBarrido_ = db;
    Q_EMIT nivelDelBarridoCambio();
}

void Tomador::setCanal(int canal)
{
    if (canal == canal_)
        return;
    canal_ = canal;
    motor->canal = canal;
    Q_EMIT canalCambio();
}

void Tomador::setNivel(double v)
{
    if (v == nivel_)
        return;
    nivel_ = v;
    Q_EMIT nivelCambio();
}

void Tomador::setPico(double v)
{
    if (v == pico_)
        return;
    pico_ = v;
    Q_EMIT picoCambio();
}

void Tomador::setEscuchando(bool v)
{
    if (v == escuchando_)
        return;
    escuchando_ = v;
    Q_EMIT escuchandoCambio();
}

void Tomador::setEnUso(int v)
{
    if (v == enUso_)
        return;
    enUso_ = v;
    Q_EMIT enUsoCambio();
}

// ---- The microphone ----

void Tomador::encender(AlEncender alTerminar)
{
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, [this, alTerminar] { encender(alTerminar); }, Qt::QueuedConnection);
        return;
    }
    if (escuchando_) {
        if (alTerminar)
            alTerminar(std::nullopt);
        return;
    }
    if (alTerminar)
        esperanEncendido.push_back(std::move(alTerminar));
    if (encendiendo)
        return;
    encendiendo = true;
    // Started from the event loop so that every caller hears back the same way.
    QMetaObject::invokeMethod(this, &Tomador::encenderYa, Qt::QueuedConnection);
}

void Tomador::encenderYa()
{
    if (!encendiendo)
        return;  // closed before it began
    if (apagado()) {
        terminarEncendido(Falla{Falla::Tipo::sinMicrofono, {}});
        return;
    }
    if (!pedirPermiso()) {
        terminarEncendido(Falla{Falla::Tipo::sinPermiso, {}});
        return;
    }
    if (!entradaID_) {
        const auto microfono = Dispositivo::microfonoDeMedicion();
        if (!microfono) {
            terminarEncendido(Falla{Falla::Tipo::sinMicrofono, {}});
            return;
        }
        setEntradaID(microfono->id);
    }
    const int s = ++sesion;
    motor->canal = canal_;
    motor->abrirEntrada(*entradaID_, [this, s](std::optional<MotorDeAudio::Error> error,
                                               MotorDeAudio::FormatoDeEntrada formato) {
        QMetaObject::invokeMethod(
            this,
            [this, s, error, formato] {
                if (s != sesion.load() || !encendiendo)
                    return;
                if (error) {
                    const char* prefijo = error->tipo == MotorDeAudio::Error::Tipo::noArranco
                                              ? "El micrófono no arrancó: "
                                              : "No se pudo abrir el micrófono: ";
                    terminarEncendido(Falla::aparato(conPrefijo(prefijo, error->detalle)));
                    return;
                }
                frecuencia_ = formato.frecuencia;
                setEscuchando(true);
                terminarEncendido(std::nullopt);
            },
            Qt::QueuedConnection);
    });
}

void Tomador::terminarEncendido(std::optional<Falla> falla)
{
    if (falla)
        motor->cerrarEntrada();
    encendiendo = false;
    auto esperan = std::move(esperanEncendido);
    esperanEncendido.clear();
    for (auto& alTerminar : esperan)
        alTerminar(falla);
}

void Tomador::apagar()
{
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, &Tomador::apagar, Qt::BlockingQueuedConnection);
        return;
    }
    ++sesion;
    motor->cerrarSalida();
    motor->cerrarEntrada();
    frecuencia_ = 0;
    setEscuchando(false);
    setNivel(Medidor::kReposo);
    setPico(Medidor::kReposo);
    // Whoever waits for the microphone hears that it closed, rather than nothing ever.
    if (encendiendo)
        terminarEncendido(Falla::aparato(Idioma::traducir(QStringLiteral("Se cerró el micrófono mientras se abría."))));
    if (toma)
        terminarToma({{}, Falla::aparato(Idioma::traducir(QStringLiteral("Se cerró el micrófono durante la toma."))),
                      false, std::nullopt});
}

void Tomador::medido(int s, double nivel, double pico)
{
    // A message posted before the microphone closed says nothing of the new state.
    if (s != sesion.load() || !escuchando_)
        return;
    setNivel(nivel);
    setPico(Medidor::picoSostenido(pico, pico_));
}

void Tomador::simularLectura(double nivel, double pico)
{
    if (!escuchando_) {
        escuchando_ = true;
        Q_EMIT escuchandoCambio();
    }
    setNivel(nivel);
    setPico(pico);
}

void Tomador::entradaPerdida(const QString& detalle)
{
    ++sesion;
    motor->cerrarEntrada();
    frecuencia_ = 0;
    setEscuchando(false);
    setNivel(Medidor::kReposo);
    setPico(Medidor::kReposo);
    if (toma)
        terminarToma({{}, Falla::aparato(conPrefijo("Se desconectó el micrófono: ", detalle)), false, std::nullopt});
}

void Tomador::salidaPerdida(const QString& detalle)
{
    if (toma && toma->conSalida)
        terminarToma({{}, Falla::aparato(conPrefijo("Se desconectó la salida: ", detalle)), false, std::nullopt});
}

// ---- Takes and recordings ----

bool Tomador::esLaToma(int id) const
{
    return toma && toma->id == id;
}

void Tomador::tomar(std::vector<float> senal, int canalDeSalida, double cola, Avance avance, AlTerminar alTerminar)
{
    tomar(std::make_shared<const std::vector<float>>(std::move(senal)), canalDeSalida, cola, std::move(avance),
          std::move(alTerminar));
}

void Tomador::tomar(MotorDeAudio::Senal senal, int canalDeSalida, double cola, Avance avance, AlTerminar alTerminar)
{
    // A measurement task may call from its own thread: the take runs on this object's.
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(
            this,
            [this, senal = std::move(senal), canalDeSalida, cola, avance, alTerminar]() mutable {
                tomar(std::move(senal), canalDeSalida, cola, avance, alTerminar);
            },
            Qt::QueuedConnection);
        return;
    }
    if (toma) {
        if (alTerminar)
            alTerminar({{}, Falla::aparato(Idioma::traducir(QStringLiteral("Ya hay una toma en curso."))), false,
                        std::nullopt});
        return;
    }
    toma = std::make_unique<Toma>();
    toma->id = ++ultimaToma;
    toma->senal = senal ? std::move(senal) : std::make_shared<const std::vector<float>>();
    toma->canalDeSalida = canalDeSalida;
    toma->cola = std::isfinite(cola) ? std::max(cola, 0.0) : 0.0;
    toma->avance = std::move(avance);
    toma->alTerminar = std::move(alTerminar);
    empezarToma();
}

void Tomador::escuchar(double segundos, AlTerminar alTerminar)
{
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(
            this, [this, segundos, alTerminar] { escuchar(segundos, alTerminar); }, Qt::QueuedConnection);
        return;
    }
    if (toma) {
        if (alTerminar)
            alTerminar({{}, Falla::aparato(Idioma::traducir(QStringLiteral("Ya hay una toma en curso."))), false,
                        std::nullopt});
        return;
    }
    toma = std::make_unique<Toma>();
    toma->id = ++ultimaToma;
    toma->conSalida = false;
    toma->segundos = std::isfinite(segundos) ? std::max(segundos, 0.0) : 0.0;
    toma->alTerminar = std::move(alTerminar);
    empezarToma();
}

void Tomador::empezarToma()
{
    setEnUso(enUso_ + 1);
    const int id = toma->id;
    encender([this, id](std::optional<Falla> falla) {
        if (!esLaToma(id))
            return;
        if (falla) {
            terminarToma({{}, falla, false, std::nullopt});
            return;
        }
        if (toma->cancelada) {
            terminarToma({{}, std::nullopt, true, std::nullopt});
            return;
        }
        esperarSonido();
    });
}

void Tomador::grabarSinSalida()
{
    // Ends on the samples received, not on a timer: the recording holds exactly the
    // seconds asked for, however the server delivers its blocks.
    const int id = toma->id;
    const double pedidas = std::min(toma->segundos * std::max(frecuencia_, 1.0), 1e12);
    const auto cuantas = static_cast<std::size_t>(std::llround(pedidas));
    const qint64 plazoMs = qint64(std::min(toma->segundos + kMargenDeLlegada, 1e9) * 1000);
    auto reloj = std::make_shared<QElapsedTimer>();
    reloj->start();
    motor->empezarAGrabar();
    espera.disconnect();
    connect(&espera, &QTimer::timeout, this, [this, id, cuantas, plazoMs, reloj] {
        if (!esLaToma(id))
            return;
        if (motor->grabacionInvalida()) {
            terminarToma({{}, fallaDeMuestras(), false, std::nullopt});
            return;
        }
        if (motor->muestrasGrabadas() < cuantas) {
            if (reloj->elapsed() > plazoMs) {
                terminarToma({{}, Falla::aparato(Idioma::traducir(QStringLiteral("El micrófono dejó de mandar sonido."))),
                              false, std::nullopt});
                return;
            }
            espera.start(kSondeoMs);
            return;
        }
        auto grabado = motor->terminarDeGrabar();
        grabado.muestras.resize(cuantas);
        terminarToma({std::move(grabado.muestras), std::nullopt, false, std::nullopt});
    });
    // Most of the wait in one go; then short polls until the last block is in.
    espera.start(int(std::clamp(toma->segundos * 1000.0 - 100.0, 0.0, double(std::numeric_limits<int>::max()))));
}

// A microphone that has just opened may take a while to deliver anything (a device
// waking up): a recording starts once sound comes in, and a take's output only then,
// so the counters compared later both run.
void Tomador::esperarSonido()
{
    const int id = toma->id;
    const std::int64_t desde = motor->cuadrosCaptados();
    auto reloj = std::make_shared<QElapsedTimer>();
    reloj->start();
    espera.disconnect();
    connect(&espera, &QTimer::timeout, this, [this, id, desde, reloj] {
        if (!esLaToma(id))
            return;
        if (toma->cancelada) {
            terminarToma({{}, std::nullopt, true, std::nullopt});
            return;
        }
        if (motor->cuadrosCaptados() > desde) {
            if (toma->conSalida)
                abrirSalida();
            else
                grabarSinSalida();
            return;
        }
        if (reloj->elapsed() > kEsperaDeSonidoMs) {
            terminarToma({{}, Falla::aparato(Idioma::traducir(QStringLiteral("El micrófono no manda sonido."))),
                          false, std::nullopt});
            return;
        }
        espera.start(kSondeoMs);
    });
    espera.start(0);
}

void Tomador::abrirSalida()
{
    const int id = toma->id;
    const double gananciaDoble = std::pow(10.0, (topeDeSalida_ + nivelDelBarrido_) / 20.0);
    const float ganancia = float(gananciaDoble);
    motor->abrirSalida(
        salidaID_, toma->canalDeSalida, toma->senal, ganancia,
        [this, id](std::optional<MotorDeAudio::Error> error, MotorDeAudio::Salida salida) {
            QMetaObject::invokeMethod(
                this,
                [this, id, error, salida] {
                    if (!esLaToma(id))
                        return;
                    if (error) {
                        using T = MotorDeAudio::Error::Tipo;
                        Falla falla;
                        switch (error->tipo) {
                        case T::sinSalidaPorOmision:
                            falla = Falla{Falla::Tipo::sinSalida, {}};
                            break;
                        case T::sinCanal:
                            falla = Falla::aparato(
                                Idioma::traducir(QStringLiteral("La salida no tiene el canal %1: tiene %2."))
                                    .arg(toma->canalDeSalida + 1)
                                    .arg(error->canales == 1 ? Idioma::traducir(QStringLiteral("un canal"))
                                                             : Idioma::traducir(QStringLiteral("%1 canales"))
                                                                   .arg(error->canales)));
                            break;
                        case T::noArranco:
                            falla = Falla::aparato(conPrefijo("La salida no arrancó: ", error->detalle));
                            break;
                        default:
                            falla = Falla::aparato(conPrefijo("No se pudo abrir la salida: ", error->detalle));
                        }
                        terminarToma({{}, falla, false, std::nullopt});
                        return;
                    }
                    if (!salidaID_)
                        setSalidaID(salida.nombre);
                    // The recording starts a little before the sound.
                    motor->empezarAGrabar();
                    espera.disconnect();
                    connect(&espera, &QTimer::timeout, this, [this, id] {
                        if (esLaToma(id))
                            arrancarSalida();
                    });
                    espera.start(int(kPreRoll * 1000));
                },
                Qt::QueuedConnection);
        });
}

void Tomador::arrancarSalida()
{
    if (toma->cancelada) {
        terminarToma({{}, std::nullopt, true, std::nullopt});
        return;
    }
    if (!motor->arrancarSalida()) {
        terminarToma({{}, Falla::aparato(Idioma::traducir(QStringLiteral("La salida no arrancó."))), false, std::nullopt});
        return;
    }
    toma->sonando = true;
    toma->duracion = double(toma->senal->size()) / std::max(frecuencia_, 1.0) + toma->cola;
    toma->reloj.start();
    if (toma->avance)
        toma->avance(0.0);
    pulso.start();
}

std::optional<MotorDeAudio::Desfase> Tomador::desfaseEstimado() const
{
    // The counters are seen at the server's own pace, in blocks, and jump while the
    // devices settle: the median of all readings stands for them.
    std::vector<std::int64_t> llegadas, latencias;
    for (const auto& m : toma->medidas) {
        llegadas.push_back(m.llegada);
        latencias.push_back(m.latencia);
    }
    if (llegadas.size() < kLecturasMinimas)
        return std::nullopt;
    const auto mediana = [](std::vector<std::int64_t>& v) {
        std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    return MotorDeAudio::Desfase{mediana(llegadas), mediana(latencias)};
}

void Tomador::latido()
{
    if (!toma || !toma->sonando) {
        pulso.stop();
        return;
    }
    if (toma->cancelada) {
        terminarToma({{}, std::nullopt, true, std::nullopt});
        return;
    }
    if (motor->grabacionInvalida()) {
        terminarToma({{}, fallaDeMuestras(), false, std::nullopt});
        return;
    }
    const auto huecos = motor->huecosDeSalida();
    if (huecos.durante > 0) {
        terminarToma({{}, Falla::deUnIntento(Idioma::traducir(QStringLiteral(
                              "La salida se interrumpió y la señal no sonó completa; repite la toma."))),
                      false, std::nullopt});
        return;
    }
    // A gap before the signal shifts the delay: earlier readings no longer hold. One
    // after it changes nothing already played, but later readings would mislead.
    if (huecos.antes != toma->huecosAntes) {
        toma->huecosAntes = huecos.antes;
        toma->medidas.clear();
    }
    const double transcurrido = toma->reloj.nsecsElapsed() / 1e9;
    const double fs = std::max(frecuencia_, 1.0);
    // The signal cannot be heard before it was queued, nor later than the queue ahead
    // of it and the longest delay a device could plausibly add.
    const std::int64_t encolada = motor->cuadrosAlArrancar();
    const auto plausible = [&](const MotorDeAudio::Desfase& d) {
        return d.llegada >= encolada - std::int64_t(kAntesDeEncolar * fs)
               && d.llegada <= encolada + std::int64_t((MotorDeAudio::kColaDeSalida + kRetrasoMaximo) * fs);
    };
    const std::int64_t captados = motor->cuadrosCaptados();
    const bool fluye = captados > toma->captadosAntes;
    toma->captadosAntes = captados;
    if (fluye && huecos.despues == 0)
        if (auto d = motor->medirDesfase(); d && plausible(*d)) {
            toma->medidas.push_back(*d);
            toma->mayorLatencia = std::max(toma->mayorLatencia, d->latencia);
        }

    const auto desfase = desfaseEstimado();
    const auto cuadrosDeSenal = std::int64_t(toma->senal->size()) + std::int64_t(toma->cola * frecuencia_);
    const double mayorLatencia = double(toma->mayorLatencia) / fs;
    // By the capture count alone, the signal and its tail are in once the queue ahead of
    // it, the devices' delay, the signal and the tail have come through.
    const std::int64_t porCuenta =
        encolada + std::int64_t((MotorDeAudio::kColaDeSalida + mayorLatencia) * fs) + cuadrosDeSenal;
    const std::int64_t porReloj = desfase ? desfase->llegada + cuadrosDeSenal : porCuenta;
    const std::int64_t hasta = std::max(porCuenta, porReloj);
    const bool completa = transcurrido >= toma->duracion + mayorLatencia + kHolgura && motor->finDeGrabacion() >= hasta;
    const bool vencida = transcurrido >= toma->duracion + MotorDeAudio::kColaDeSalida + mayorLatencia + kMargenDeLlegada;
    if (!completa && !vencida) {
        if (toma->avance)
            toma->avance(std::min(transcurrido / std::max(toma->duracion, 1e-9), 1.0));
        return;
    }
    if (!completa) {
        terminarToma({{}, Falla::aparato(Idioma::traducir(QStringLiteral("El micrófono dejó de mandar sonido."))),
                      false, std::nullopt});
        return;
    }
    pulso.stop();
    motor->cerrarSalida();
    auto grabado = motor->terminarDeGrabar();
    // Where the signal started, in capture frames: from the streams' counters, else from
    // the capture count when it was queued.
    std::int64_t inicio = encolada;
    std::optional<double> latencia;
    if (desfase) {
        inicio = desfase->llegada - desfase->latencia;
        latencia = double(desfase->latencia) / fs;
    }
    const auto preRoll = std::int64_t(kPreRoll * frecuencia_);
    Resultado r;
    r.grabacion = Alineacion::alinear(std::move(grabado.muestras), grabado.primerCuadro, inicio, preRoll);
    r.latencia = latencia;
    terminarToma(std::move(r));
}

void Tomador::cancelar()
{
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, &Tomador::cancelar, Qt::QueuedConnection);
        return;
    }
    if (!toma)
        return;
    toma->cancelada = true;
    // Waiting for the pre-roll or a recording's end: stop at once.
    if (espera.isActive()) {
        espera.stop();
        terminarToma({{}, std::nullopt, true, std::nullopt});
    }
}

std::vector<float> Tomador::ultimas(std::size_t cuantas) const
{
    // The motor lives as long as this object; its recording has its own lock.
    return motor->ultimasGrabadas(cuantas);
}

void Tomador::terminarToma(Resultado resultado)
{
    if (!toma)
        return;
    espera.stop();
    espera.disconnect();
    pulso.stop();
    if (toma->conSalida)
        motor->cerrarSalida();
    // Whatever ended the take, the record switch goes off; only a finished take keeps samples.
    motor->terminarDeGrabar();
    auto alTerminar = std::move(toma->alTerminar);
    toma.reset();
    setEnUso(enUso_ - 1);
    if (alTerminar)
        alTerminar(std::move(resultado));
}
