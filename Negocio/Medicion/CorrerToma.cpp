#include "Negocio/Medicion/CorrerToma.h"
#include "Negocio/Medicion/AnalisisDeToma.h"
#include "Negocio/Medicion/HilosDeCalculo.h"

#include "Dominio/Comun/Bandas.h"
#include "Dominio/Comun/Idioma.h"
#include "Nucleo/Analisis/CorteEnLaGrabacion.h"
#include "Nucleo/Analisis/HuecoDeCaptura.h"
#include "Nucleo/Analisis/SonidoDirecto.h"
#include "Nucleo/DSP/DSP+DesdeCero.h"
#include "Nucleo/DSP/DSP+Tercios.h"
#include "Nucleo/DSP/DSP.h"
#include "Nucleo/DSP/MitadesAltas.h"
#include "Nucleo/Medicion/AudioDeToma.h"

#include <QCoreApplication>
#include <QFile>
#include <QThreadPool>

#include <algorithm>
#include <cmath>

namespace Medicion {

namespace {

constexpr double kFsPorOmision = 48000;
constexpr double kLargoDelRuido = 2.0;  // seconds of a pink-noise response
// Past the known delays: what an interface or the air adds unannounced.
constexpr double kMargenDelDirecto = 0.8;
// A delay beyond this is no measurement of a loop.
constexpr double kLatenciaMaxima = 10;

double latenciaUsable(double segundos)
{
    return std::isfinite(segundos) ? std::clamp(segundos, 0.0, kLatenciaMaxima) : 0;
}

Tomador::Falla falla(const char* texto)
{
    return Tomador::Falla::aparato(Idioma::traducir(QString::fromUtf8(texto)));
}

// The words a consultant reads when the capture jumped.
Tomador::Falla fallaPorSalto(double segundos)
{
    return Tomador::Falla::deUnIntento(Idioma::formato(
        QStringLiteral("La grabación dio un salto: el sonido directo llegó dos veces, %lld ms aparte, como deja un corte "
                       "en la interfaz de audio o en su cable. La toma no se guardó; repite la toma."),
        {qint64(std::llround(segundos * 1000))}));
}

ResultadoDeToma cancelada()
{
    ResultadoDeToma r;
    r.cancelado = true;
    return r;
}

ResultadoDeToma fallida(std::optional<Tomador::Falla> f)
{
    ResultadoDeToma r;
    r.falla = std::move(f);
    return r;
}

ResultadoDeToma conRuido()
{
    ResultadoDeToma r;
    r.ruidoSubio = true;
    return r;
}

// Runs `paso` on the GUI thread; safe to call from a pool thread. `paso` checks there
// whether the object it reports to still exists.
template <typename F>
void alHiloPrincipal(F&& paso)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::forward<F>(paso), Qt::QueuedConnection);
}

} // namespace

Toma tomaDeBandas(const std::vector<Decaimiento::Banda>& bandas, qint64 posicion, Bocina::Letra letra)
{
    Toma toma;
    toma.posicion = posicion;
    toma.bocina = letra;
    for (const auto& b : bandas) {
        toma.margen.push_back(b.margen);
        toma.t20.push_back(b.t20);
        toma.t30.push_back(b.t30);
        toma.edt.push_back(b.edt);
        toma.valida.push_back(b.valida);
        toma.motivo.push_back(b.motivo);
    }
    return toma;
}

void enmascararPorRango(Toma& toma, const Bocina& bocina)
{
    const std::size_t n = std::min<std::size_t>(toma.valida.size(), Bandas::centros.size());
    for (std::size_t k = 0; k < n && k < toma.motivo.size(); ++k) {
        const double c = Bandas::centros[k];
        std::optional<QString> motivo;
        if (bocina.rango == Bocina::Rango::satelite && c < bocina.corte.value_or(80))
            motivo = Idioma::traducir(QStringLiteral("las da el sub"));
        else if (bocina.rango == Bocina::Rango::sub && c > 125)
            motivo = Idioma::traducir(QStringLiteral("fuera del rango del sub"));
        if (motivo) {
            toma.valida[k] = false;
            toma.motivo[k] = motivo;
        }
    }
}

bool algunaValida(const Toma& toma)
{
    return std::find(toma.valida.begin(), toma.valida.end(), true) != toma.valida.end();
}

struct CorrerToma::Turno {
    PedidoDeToma pedido;
    Tomador::Avance avance;
    AlTerminar alTerminar;
    std::atomic<bool> cancelado{false};
    std::atomic<bool> abandonado{false};  // nobody will take its result
    bool grabando = false;
    double segundosDeSenal = 0;
    double fs = kFsPorOmision;
    std::shared_ptr<const Excitacion> excitacion;
};

CorrerToma::CorrerToma(Tomador& t, QObject* padre)
    : QObject(padre)
    , tomador(&t)
{
}

CorrerToma::~CorrerToma()
{
    // The turn is dropped first, so that stopping the engine calls nobody back.
    if (const std::shared_ptr<Turno> t = std::move(turno)) {
        t->cancelado = true;
        t->abandonado = true;
        if (t->grabando && tomador)
            tomador->cancelar();
    }
}

double CorrerToma::segundosDeSenal() const
{
    return turno ? turno->segundosDeSenal : 0;
}

bool CorrerToma::correr(PedidoDeToma pedido, Avance avance, AlTerminar alTerminar)
{
    if (turno || !tomador)
        return false;
    auto t = std::make_shared<Turno>();
    t->pedido = std::move(pedido);
    t->avance = std::move(avance);
    t->alTerminar = std::move(alTerminar);
    turno = t;

    // The signals are built at the microphone's rate: open it first.
    QPointer<CorrerToma> yo(this);
    tomador->encender([yo, t](std::optional<Tomador::Falla> f) {
        if (!yo || yo->turno != t)
            return;
        if (t->cancelado) {
            yo->terminar(t, cancelada());
            return;
        }
        if (f) {
            yo->terminar(t, fallida(f));
            return;
        }
        const double fs = yo->tomador ? yo->tomador->frecuencia() : 0;
        t->fs = std::isfinite(fs) && fs > 0 ? fs : kFsPorOmision;
        if (t->pedido.excitacion && t->pedido.fsDeLaExcitacion == t->fs) {
            t->excitacion = t->pedido.excitacion;
            yo->grabar(t);
            return;
        }
        hilosDeCalculo().start([yo, t] {
            DSP::limpiarMitadesAltas();
            std::optional<Excitacion> e;
            if (!t->cancelado)
                e = construirExcitacion(t->pedido.ruidoRosa, t->pedido.duracion, t->fs);
            auto hecha = e ? std::make_shared<const Excitacion>(std::move(*e)) : nullptr;
            alHiloPrincipal([yo, t, hecha] {
                if (!yo || yo->turno != t)
                    return;
                CorrerToma* self = yo.data();
                if (t->cancelado)
                    self->terminar(t, cancelada());
                else if (!hecha)
                    self->terminar(t, fallida(falla("No se pudo preparar la señal de la toma.")));
                else {
                    t->excitacion = hecha;
                    self->grabar(t);
                }
            });
        });
    });
    return true;
}

void CorrerToma::grabar(std::shared_ptr<Turno> t)
{
    if (!tomador) {
        terminar(t, fallida(falla("El motor de audio ya no está.")));
        return;
    }
    const Excitacion& e = *t->excitacion;
    const bool sub = !t->pedido.ruidoRosa && t->pedido.letra == Bocina::Letra::sub;
    // Played from the excitation itself, which it keeps alive: no copy on this thread.
    MotorDeAudio::Senal senal(t->excitacion, t->pedido.ruidoRosa ? &e.ruido : sub ? &e.barridoSub : &e.barrido);
    t->segundosDeSenal = double(senal->size()) / t->fs;
    t->grabando = true;
    QPointer<CorrerToma> yo(this);
    // A loop slower than the server knows still brings the whole tail in.
    const double cola = t->pedido.cola + latenciaUsable(t->pedido.latenciaMedida);
    tomador->tomar(std::move(senal), t->pedido.canalDeSalida, cola, t->avance,
                   [yo, t](Tomador::Resultado r) {
                       if (!yo || yo->turno != t)
                           return;
                       t->grabando = false;
                       yo->procesar(t, std::move(r));
                   });
}

void CorrerToma::procesar(std::shared_ptr<Turno> t, Tomador::Resultado grabado)
{
    // A stop asked for once the recording is in does not throw the recording away: it is
    // analysed and kept like any other, and the run ends after it.
    if (grabado.cancelado || (t->cancelado && !grabado.ok())) {
        terminar(t, cancelada());
        return;
    }
    if (grabado.falla) {
        terminar(t, fallida(grabado.falla));
        return;
    }
    if (ruidoSubio_ && ruidoSubio_(grabado.grabacion, t->fs, Tomador::kPreRoll + grabado.latencia.value_or(0))) {
        terminar(t, conRuido());
        return;
    }
    QPointer<CorrerToma> yo(this);
    const double busqueda = ventanaDelDirecto(grabado.latencia, t->pedido.latenciaMedida);
    hilosDeCalculo().start([yo, t, busqueda, grabacion = std::move(grabado.grabacion)] {
        DSP::limpiarMitadesAltas();
        const PedidoDeToma& p = t->pedido;
        const Excitacion& e = *t->excitacion;
        ResultadoDeToma r;
        Analizada a = analizarGrabacion(grabacion, p, e, t->fs, busqueda);
        if (a.salto) {
            r.falla = a.salto;
            alHiloPrincipal([yo, t, r = std::move(r)]() mutable {
                r.cancelado = t->cancelado;
                if (yo && yo->turno == t)
                    yo->terminar(t, std::move(r));
            });
            return;
        }
        const std::vector<float>& ir = a.ir;
        r.bandas = std::move(a.bandas);
        Toma toma = tomaDeBandas(r.bandas, p.posicion, p.letra);
        if (p.bocina)
            enmascararPorRango(toma, *p.bocina);
        // A silent recording has no response to keep; its bands say why. A turn nobody
        // waits for any more keeps nothing either.
        if (!p.paquete.isEmpty() && !ir.empty() && !t->abandonado) {
            QString motivo;
            toma.audio = guardarAudio(ir, t->fs, nombreDeToma(p.posicion, p.letra), p.paquete,
                                      QDateTime::currentDateTimeUtc(), &motivo);
            if (!toma.audio) {
                r.falla = falla("No se pudo guardar el audio de la toma en el paquete.");
                if (!motivo.isEmpty())
                    r.falla->texto += QLatin1Char(' ') + motivo;
            }
        }
        if (!r.falla)
            r.toma = std::move(toma);
        alHiloPrincipal([yo, t, r = std::move(r)]() mutable {
            r.cancelado = t->cancelado;
            if (yo && yo->turno == t) {
                yo->terminar(t, std::move(r));
                return;
            }
            // Its runner went away while it was analysed: the take will never be stored,
            // so its file would only be left behind in the package.
            if (r.toma && r.toma->audio)
                QFile::remove(t->pedido.paquete + QLatin1Char('/') + *r.toma->audio);
        });
    });
}

Tomador::Falla fallaPorRetraso(double segundos)
{
    return Tomador::Falla::deUnIntento(Idioma::formato(
        QStringLiteral("El sonido directo llegó %lld ms después de que empezó el barrido, más tarde de lo que la "
                       "latencia del equipo explica. La toma no se guardó; mide la latencia en Ajustes y repite la toma."),
        {qint64(std::llround(std::max(segundos, 0.0) * 1000))}));
}

namespace {

// The streams' counters place the start of playback `Tomador::kPreRoll` into the
// recording to within a few milliseconds, and the sound can only come later. A band that
// starts further ahead than this was heard before anything played: the capture lost a
// stretch, and everything swept after it came that much early.
constexpr double kAntesDeSonar = HuecoDeCaptura::kSeparacionMinima;

// Every way a lost stretch shows is refused in these words: how long it was, nothing in
// the response tells.
Tomador::Falla fallaPorTramoPerdido()
{
    return Tomador::Falla::deUnIntento(Idioma::traducir(
        QStringLiteral("La grabación dio un salto: perdió un tramo mientras sonaba el barrido y lo que vino después "
                       "llegó antes de tiempo, como deja un corte en la interfaz de audio o en su cable. La toma no se "
                       "guardó; repite la toma.")));
}

// The stretch of the recording where the sweep, heard from `inicio` seconds on (earlier by
// the stretch when one was lost) and lasting `barrido`, is past its fade-in and still low.
std::pair<double, double> barridoBajo(double inicio, double barrido, double fs)
{
    return {inicio + double(largoDelDesvanecido(fs)) / fs,
            inicio + cuandoSuena(CorteEnLaGrabacion::kBarridoBajo, barrido) + CorteEnLaGrabacion::kTramoMayor};
}

// The refusal, the bands' starts already worked out. A jump of the capture while the sweep
// was low is looked for in the recording first: the bands' starts do not tell a short one,
// and its cut starts the 63 Hz octave early as a stretch handed over twice does.
std::optional<Tomador::Falla> rechazo(const HuecoDeCaptura::Llegadas& llegadas, const std::vector<float>& desdeCero,
                                      double fs, double busqueda, const std::vector<float>& grabacion, double barrido)
{
    if (llegadas.primera) {
        const auto [desde, hasta] = barridoBajo(*llegadas.primera, barrido, fs);
        if (const auto c = CorteEnLaGrabacion::corte(grabacion, fs, desde, hasta)) {
            if (const auto l = CorteEnLaGrabacion::repeticion(grabacion, fs, *c))
                return fallaPorSalto(*l);
            return fallaPorTramoPerdido();
        }
    }
    if (llegadas.separacion)
        return fallaPorSalto(*llegadas.separacion);
    if (llegadas.primera && *llegadas.primera < Tomador::kPreRoll - kAntesDeSonar)
        return fallaPorTramoPerdido();
    if (const auto s = HuecoDeCaptura::segundaLlegada(desdeCero, fs))
        return fallaPorSalto(*s);
    if (const auto l = SonidoDirecto::fueraDeLaVentana(desdeCero, fs, busqueda))
        return fallaPorRetraso(*l - Tomador::kPreRoll);
    return std::nullopt;
}

} // namespace

std::optional<Tomador::Falla> revisarCaptura(const std::vector<float>& grabacion, const std::vector<float>& inverso,
                                             double fs, double busqueda, double cola)
{
    const std::vector<float> desdeCero = DSP::respuestaAlImpulso(grabacion, inverso, fs, busqueda + cola, 2.0 / fs).ir;
    return rechazo(HuecoDeCaptura::llegadas(desdeCero, fs), desdeCero, fs, busqueda, grabacion,
                   double(inverso.size()) / fs);
}

Analizada analizarGrabacion(const std::vector<float>& grabacion, const PedidoDeToma& p, const Excitacion& e,
                            double fs, double busqueda)
{
    Analizada a;
    if (p.ruidoRosa)
        a.ir = DSP::respuestaPeriodica(grabacion, e.periodo, fs, kLargoDelRuido);
    else {
        const bool sub = p.letra == Bocina::Letra::sub;
        const auto& inverso = sub ? e.inversoDelSub : e.inversoDelBarrido;
        const auto& espectro = sub ? e.espectroDelSub : e.espectroDelBarrido;
        // The subwoofer's sweep spans too few bands to tell a jump.
        if (sub) {
            a.ir = DSP::respuestaAlImpulsoConEspectro(grabacion, inverso, fs, p.cola, espectro, busqueda).ir;
        } else {
            // A capture that jumped or came twice would make every figure of this take
            // wrong. The check reads the deconvolution from lag zero on, so that whichever
            // arrival is the louder, the other is in view; the response is cut from the same
            // transform. The measurement threads keep that list from take to take: it is
            // seconds long. The figures are not read from those bands: filtered from lag zero
            // they carry what came before the cut, and the take's figures must be what its
            // stored response gives whenever it is analysed again (the decay chart does).
            thread_local std::vector<float> desdeCero;
            std::size_t inicio = 0;
            a.ir = DSP::respuestaYDesdeCero(grabacion, inverso, fs, p.cola, espectro, busqueda, desdeCero, inicio).ir;
            const std::vector<double> centros(Bandas::centros.begin(), Bandas::centros.end());
            const auto& bandas = DSP::octavasEnTaller(desdeCero, centros, fs);
            if ((a.salto = rechazo(HuecoDeCaptura::llegadas(bandas, centros, desdeCero.size(), fs), desdeCero, fs,
                                   busqueda, grabacion, double(e.barrido.size()) / fs))) {
                a.ir.clear();
                return a;
            }
        }
    }
    a.bandas = Decaimiento::analizar(a.ir, fs, p.exigencia);
    return a;
}

double ventanaDelDirecto(std::optional<double> latenciaDeLaToma, double latenciaMedida)
{
    const double informada = latenciaUsable(latenciaDeLaToma.value_or(0));
    return Tomador::kPreRoll + std::max(informada, latenciaUsable(latenciaMedida)) + kMargenDelDirecto;
}

void CorrerToma::terminar(const std::shared_ptr<Turno>& t, ResultadoDeToma resultado)
{
    if (turno != t)
        return;
    turno.reset();
    resultado.fs = t->fs;
    resultado.excitacion = t->excitacion;
    if (t->alTerminar)
        t->alTerminar(std::move(resultado));
}

void CorrerToma::cancelar()
{
    if (!turno)
        return;
    turno->cancelado = true;
    if (turno->grabando && tomador)
        tomador->cancelar();
}

} // namespace Medicion
