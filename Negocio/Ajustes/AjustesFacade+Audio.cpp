// The audio page's operations: devices, input metering, the loudspeaker test, the loop
// latency and the microphone's sample rate.

#include "Negocio/Ajustes/AjustesFacade.h"

#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Nucleo/Audio/Pulso.h"
#include "Nucleo/Audio/Tomador.h"
#include "Nucleo/DSP/DSP.h"

#include <QPointer>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Matches the saved device names against the lists in entradas_ and salidas_, passes the choice on
// to tomador_, and plays generated signals through it. The speaker test and the latency
// measurement take the same path: build a signal at frecuenciaDeCaptura(), set the busy text, let
// tomar() play and record, then store the outcome and clear the busy text in the callback. That
// shared busy state keeps the two from overlapping and keeps dejarDeEscuchar() from switching the
// input off under them. entrada() and salida() answer from the last recargarDispositivos(), so a
// rate change reloads the lists before reading the device again.
std::optional<Dispositivo> porId(const std::vector<Dispositivo>& lista, const QString& id)
{
    for (const Dispositivo& d : lista)
        if (d.id == id)
            return d;
    return std::nullopt;
}

// Settings keep the device's name while the recorder works with its id. No saved name, or one that
// is not plugged in, gives nullopt and lets the caller fall back; of two devices with the same
// name the first listed wins.
std::optional<Dispositivo> porNombre(const std::vector<Dispositivo>& lista, const std::optional<QString>& nombre)
{
    if (nombre)
        for (const Dispositivo& d : lista)
            if (d.nombre == *nombre)
                return d;
    return std::nullopt;
}

// Seconds. The sweep and its inverse must use the same length, so both read it from here.
constexpr double duracionDelBarrido = 1.5;
// Recorded past the sweep: a loop up to this much slower than the server reports still
// brings the whole sweep in.
constexpr double colaDeLatencia = 1.5;

} // namespace

// The saved name wins if that device is listed, then the id the recorder already holds; failing
// both, microfonoDeMedicion() picks from the list, given the system's default id or an empty one.
std::optional<Dispositivo> AjustesFacade::entrada() const
{
    if (auto d = porNombre(entradas_, ajustes_.d().entradaNombre))
        return d;
    if (tomador_ && tomador_->entradaID())
        if (auto d = porId(entradas_, *tomador_->entradaID()))
            return d;
    const auto omision = Dispositivo::entradaPorOmision();
    return Dispositivo::microfonoDeMedicion(entradas_, omision.value_or(QString()));
}

std::optional<Dispositivo> AjustesFacade::salida() const
{
    if (auto d = porNombre(salidas_, ajustes_.d().salidaNombre))
        return d;
    // An id held by the recorder hides the system default even when it is not in salidas_; the
    // answer is then nullopt.
    const auto id = tomador_ && tomador_->salidaID() ? tomador_->salidaID() : Dispositivo::salidaPorOmision();
    if (id)
        return porId(salidas_, *id);
    return std::nullopt;
}

void AjustesFacade::recargarDispositivos()
{
    const auto todos = Dispositivo::todos();
    auto entradas = Dispositivo::entradasDe(todos);
    auto salidas = Dispositivo::salidasDe(todos);
    // An unchanged list emits nothing, so repeated reloads do not redraw the page.
    if (entradas == entradas_ && salidas == salidas_)
        return;
    entradas_ = std::move(entradas);
    salidas_ = std::move(salidas);
    emit dispositivosCambio();
}

void AjustesFacade::elegirEntrada(const Dispositivo& d)
{
    // The take keeps its input; the page shows the one in use again.
    if (microfonoOcupado()) {
        emit dispositivosCambio();
        return;
    }
    ajustes_.asignar(&Ajustes::Datos::entradaNombre, std::optional<QString>(d.nombre));
    if (tomador_) {
        // The input is switched off before its id changes; escuchar() at the end turns it on again
        // with the new device.
        tomador_->apagar();
        tomador_->setEntradaID(d.id);
    }
    emit dispositivosCambio();
    escuchar();
}

void AjustesFacade::elegirSalida(const Dispositivo& d)
{
    ajustes_.asignar(&Ajustes::Datos::salidaNombre, std::optional<QString>(d.nombre));
    if (tomador_)
        tomador_->setSalidaID(d.id);
    emit dispositivosCambio();
}

void AjustesFacade::elegirCanalDeEntrada(int canal)
{
    if (canal < 1)
        return;
    // The setting counts channels from 1 and the recorder from 0: channel 2 is saved as 2 and
    // handed over as 1.
    ajustes_.asignar(&Ajustes::Datos::canalDeEntrada, qint64(canal));
    if (tomador_)
        tomador_->setCanal(canal - 1);
}

void AjustesFacade::escuchar()
{
    if (tomador_ && !Tomador::apagado())
        tomador_->encender();
}

void AjustesFacade::dejarDeEscuchar()
{
    // Leaving the audio pages or closing the window never ends a take under way.
    if (ocupado_ || microfonoOcupado())
        return;
    if (tomador_)
        tomador_->apagar();
    soltarMicrofono();
}

double AjustesFacade::frecuenciaDeCaptura() const
{
    // Zero, negative, infinite or NaN rates become 48000, because the signal builders divide by
    // this value.
    const double fs = tomador_ ? tomador_->frecuencia() : 0;
    return std::isfinite(fs) && fs > 0 ? fs : 48000;
}

std::vector<float> AjustesFacade::tonoDePrueba(double fs)
{
    const int n = int(fs);
    std::vector<float> tono(size_t(std::max(n, 0)));
    for (int i = 0; i < n; ++i) {
        // Linear ramps of 20 ms at both ends avoid clicks. At 48000 Hz a ramp is 960 samples, so
        // sample 480 has gain 0.5 before the final halving.
        const double envolvente = std::min(std::min(i, n - i) / (0.02 * fs), 1.0);
        tono[size_t(i)] = float(std::sin(2 * std::numbers::pi * 1000 * i / fs) * envolvente * 0.5);
    }
    return tono;
}

// An exponential sweep from 20 Hz to 20 kHz: the phase's slope starts at 20 Hz and grows by e^R =
// 1000 over T. At 48000 Hz it has 72000 samples, with half-cosine fades of 2400 at each end.
std::vector<float> AjustesFacade::barridoDeLatencia(double fs)
{
    const double T = duracionDelBarrido;
    const int n = int(T * fs);
    // At least 1, since the fades divide by it.
    const int m = std::max(1, int(0.05 * fs));
    const double R = std::log(1000.0);
    const double K = 2 * std::numbers::pi * 20 * T / R;
    std::vector<float> s(size_t(std::max(n, 0)));
    for (int i = 0; i < n; ++i) {
        double x = std::sin(K * (std::exp(i / fs * R / T) - 1));
        if (i < m)
            x *= 0.5 - 0.5 * std::cos(std::numbers::pi * i / m);
        else if (i > n - m)
            x *= 0.5 - 0.5 * std::cos(std::numbers::pi * (n - i) / m);
        s[size_t(i)] = float(x);
    }
    return s;
}

double AjustesFacade::latenciaDe(int retraso, double fs)
{
    // The delay counts from the start of the recording, so the pre-roll is taken off. At 48000 Hz,
    // 4800 samples are 100 ms before that subtraction; a negative result is reported as 0.
    const double l = retraso / fs * 1000 - Tomador::kPreRoll * 1000;
    return std::isfinite(l) && l >= 0 ? l : 0;
}

void AjustesFacade::probar(Bocina::Letra letra)
{
    if (!tomador_ || ocupado_)
        return;
    const double fs = frecuenciaDeCaptura();
    probando_ = letra;
    ultimaPrueba_.clear();
    fijarOcupado(Idioma::traducir(QStringLiteral("Probando %1")).arg(Idioma::traducir(Bocina::nombre(letra))));
    tomador_->setTopeDeSalida(ajustes_.d().topeDeSalida);
    const qint64 canal = letra == Bocina::Letra::a ? ajustes_.d().canalBocinaA : ajustes_.d().canalBocinaB;
    // Goes null if the facade is destroyed during the take, and the callback then does nothing.
    QPointer<AjustesFacade> yo(this);
    tomador_->tomar(tonoDePrueba(fs), int(canal - 1), 0.1, {}, [yo, canal](Tomador::Resultado r) {
        if (!yo)
            return;
        if (r.falla)
            yo->fijarAviso(r.falla->descripcion(), Aviso::Tono::mal);
        else if (r.ok())
            yo->ultimaPrueba_ = resultadoDePrueba(canal, r.grabacion);
        // Reached on failure, success or neither, so the page is freed in each case.
        yo->probando_.reset();
        yo->fijarOcupado(std::nullopt);
    });
}

QString AjustesFacade::resultadoDePrueba(qint64 canal, const std::vector<float>& grabacion)
{
    // The tone is judged by ear; its peak at the microphone tells the chain is whole.
    float pico = 0;
    for (float x : grabacion)
        if (std::isfinite(x))
            pico = std::max(pico, std::abs(x));
    // 1e-5 is -100 dBFS; below it the tone counts as unheard, which also keeps zero out of the
    // logarithm. A peak of 0.01 reads -40 dBFS.
    if (!(pico >= 1e-5f))
        return Idioma::formato(QStringLiteral("Sonó por la salida %lld · el micrófono no lo oyó"), {canal});
    return Idioma::formato(QStringLiteral("Sonó por la salida %lld · al micrófono llegó a %@"),
                           {canal, QString::asprintf("%.0f dBFS", 20 * std::log10(double(pico)))});
}

void AjustesFacade::medirLatencia()
{
    if (!tomador_ || ocupado_)
        return;
    const double fs = frecuenciaDeCaptura();
    auto barrido = barridoDeLatencia(fs);
    // Must come before the sweep is moved into tomar(), which leaves it unusable.
    auto inverso = DSP::inverso(barrido, 20, 20000, duracionDelBarrido, fs);
    fijarOcupado(QStringLiteral("Midiendo la latencia"));
    tomador_->setTopeDeSalida(ajustes_.d().topeDeSalida);
    QPointer<AjustesFacade> yo(this);
    tomador_->tomar(std::move(barrido), int(ajustes_.d().canalBocinaA - 1), colaDeLatencia, {},
                    [yo, inverso = std::move(inverso), fs](Tomador::Resultado r) {
                        if (!yo)
                            return;
                        if (r.falla) {
                            yo->fijarAviso(r.falla->descripcion(), Aviso::Tono::mal);
                        } else if (r.ok()) {
                            // What is measured here is the very delay a take must allow for:
                            // the whole recording is searched.
                            const double segundos = double(r.grabacion.size()) / fs;
                            const auto respuesta = DSP::respuestaAlImpulso(r.grabacion, inverso, fs, 2, segundos);
                            yo->ajustes_.asignar(&Ajustes::Datos::latenciaMedidaMS,
                                                 std::optional<double>(latenciaDe(respuesta.retraso, fs)));
                        }
                        yo->fijarOcupado(std::nullopt);
                    });
}

void AjustesFacade::cambiarFrecuencia(double hz)
{
    const auto d = entrada();
    if (!d) {
        fijarAviso(QStringLiteral("No hay micrófono conectado para cambiarle la frecuencia."), Aviso::Tono::cuidado);
        return;
    }
    // The sound server switches a device that can change its rate; one that cannot (or the
    // server's own fixed-rate devices) answers with the rate it keeps.
    const auto corre = Pulso::pedirFrecuencia(d->id, hz);
    // Reloads first so that the second entrada() sees the rate now in force; d is a copy and
    // outlives the old list.
    recargarDispositivos();
    // No answer from the server is treated like a refusal, and the notice then shows the reloaded
    // rate.
    if (corre && *corre == hz)
        return;
    const auto ahora = entrada();
    fijarAviso(Idioma::formato(QStringLiteral("El micrófono no acepta %@; se queda en %@."),
                               {Formato::hz(hz), Formato::hz(ahora ? ahora->frecuencia : 48000)}), Aviso::Tono::cuidado);
}
