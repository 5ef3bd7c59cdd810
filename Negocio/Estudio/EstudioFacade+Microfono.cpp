// The measurement microphone: which inputs are connected, which one is in use and in
// what state, and the check that drops a take recorded over a rise of background noise.

#include "Negocio/Estudio/EstudioFacade.h"

#include "Dominio/Comun/Bandas.h"
#include "Dominio/Comun/Idioma.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Nucleo/Analisis/CurvasNC.h"
#include "Nucleo/Audio/Pulso.h"
#include "Nucleo/Audio/Tomador.h"
#include "Nucleo/DSP/DSP+Tercios.h"

#include <cmath>

void EstudioFacade::leerEntradas()
{
    asignar(entradasConectadas_, Dispositivo::entradasDe(Dispositivo::todos()), &EstudioFacade::entradasConectadasCambio);
}

void EstudioFacade::ponerFalloDelMicrofono(std::optional<QString> texto)
{
    asignar(falloDelMicrofono_, std::move(texto), &EstudioFacade::falloDelMicrofonoCambio);
}

bool EstudioFacade::microfonoDesconectado() const
{
    const auto& elegida = tomador_->entradaID();
    if (!elegida)
        return false;
    const auto todos = Dispositivo::todos();
    return std::none_of(todos.begin(), todos.end(), [&](const Dispositivo& d) { return d.id == *elegida; });
}

EstadoDelMicrofono EstudioFacade::microfono() const
{
    std::optional<Dispositivo> dispositivo;
    if (const auto& elegida = tomador_->entradaID()) {
        const auto hallada = std::find_if(entradasConectadas_.begin(), entradasConectadas_.end(),
                                          [&](const Dispositivo& d) { return d.id == *elegida; });
        if (hallada == entradasConectadas_.end())
            return EstadoDelMicrofono::deDesconectado(
                Ajustes::compartidos().d().entradaNombre.value_or(Idioma::traducir(QStringLiteral("El micrófono elegido"))));
        dispositivo = *hallada;
    } else {
        // Screens read this as they lay themselves out: the default input is the one heard with
        // the connected inputs (read again on every device change), never asked for here.
        if (entradasConectadas_.empty())
            return {};
        dispositivo = Dispositivo::microfonoDeMedicion(entradasConectadas_,
                                                       Pulso::entradaPorOmisionOida().value_or(QString()));
        if (!dispositivo)
            return {};
    }
    if (dispositivo->transporte == QLatin1String("integrado"))
        return EstadoDelMicrofono::deSoloIntegrado(dispositivo->nombre);
    return EstadoDelMicrofono::deConectado(dispositivo->nombre, Ajustes::compartidos().calibracionVigente().has_value());
}

std::optional<QString> EstudioFacade::entradaEnUso() const
{
    if (tomador_->entradaID())
        return tomador_->entradaID();
    if (entradasConectadas_.empty())
        return std::nullopt;
    if (const auto d = Dispositivo::microfonoDeMedicion(entradasConectadas_,
                                                        Pulso::entradaPorOmisionOida().value_or(QString())))
        return d->id;
    return std::nullopt;
}

void EstudioFacade::elegirEntrada(const Dispositivo& dispositivo)
{
    // A running take (also one stopped but still winding down), a noise recording or an
    // insulation step keeps its microphone until it ends; not even the setting changes,
    // so the menu shows the input in use again.
    if (midiendoAlgo())
        return;
    const bool escuchaba = tomador_->escuchando();
    Ajustes::compartidos().asignar(&Ajustes::Datos::entradaNombre, std::optional<QString>(dispositivo.nombre));
    tomador_->apagar();
    tomador_->setEntradaID(dispositivo.id);
    if (escuchaba)
        tomador_->encender();
}

void EstudioFacade::vigilarElMicrofono()
{
    leerEntradas();
    // Stopping a take whose microphone vanished joins this watch with the take workflow.
    Dispositivo::vigilar(this, [this] { leerEntradas(); });
}

std::optional<int> EstudioFacade::ncDelTramo(const std::vector<float>& tramo, double fs, double splACeroDBFS,
                                             const std::optional<Calibracion>& calibracion)
{
    if (!(fs > 0) || !std::isfinite(fs) || double(tramo.size()) <= std::trunc(0.1 * fs))
        return std::nullopt;
    std::vector<double> niveles;
    for (double centro : Bandas::centros) {
        if (centro < 125) {
            niveles.push_back(-100);
            continue;
        }
        const std::vector<float> filtrada = DSP::octava(tramo, centro, fs);
        double nivel = -200;
        if (!filtrada.empty()) {
            double suma = 0;
            for (float x : filtrada)
                suma += double(x) * double(x);
            nivel = 10 * std::log10(std::max(suma / double(filtrada.size()), 1e-20));
        }
        nivel += splACeroDBFS - (calibracion ? calibracion->correccion(centro) : 0);
        niveles.push_back(nivel);
    }
    return CurvasNC::nc(niveles);
}

bool EstudioFacade::ruidoSubio(const std::vector<float>& grabacion, double fs, int posicion, TramoConSenal conSenal,
                              const std::optional<QUuid>& deProyecto)
{
    const Abierto* tab = deProyecto ? tabDe(*deProyecto) : nullptr;
    const Proyecto* p = deProyecto ? (tab ? &tab->proyecto : nullptr) : proyecto();
    if (!p || p->ruidos.empty() || !(fs > 0) || !std::isfinite(fs))
        return false;
    const qint64 referencia = p->ruidos.back().nc;

    // Only what lies before the excitation starts and after it ends is background;
    // rating the signal itself would drop every take. The end stretch is the recording's
    // last, where the tail has let the room's decay die away.
    const size_t n = grabacion.size();
    const size_t desde = std::min(conSenal.desde, n);
    const size_t hasta = std::clamp(conSenal.hasta, desde, n);
    const size_t largoInicio = std::min(static_cast<size_t>(std::trunc(0.18 * fs)), n);
    const size_t largoFinal = std::min(static_cast<size_t>(std::trunc(0.3 * fs)), n);
    const std::vector<float> inicio(grabacion.begin(), grabacion.begin() + std::min(largoInicio, desde));
    const size_t comienzoFinal = std::max(n - largoFinal, hasta);
    const std::vector<float> final(grabacion.begin() + comienzoFinal, grabacion.end());

    const auto& d = Ajustes::compartidos().d();
    const auto calibracion = Ajustes::compartidos().calibracionVigente();
    const auto alInicio = ncDelTramo(inicio, fs, d.splACeroDBFS, calibracion);
    const auto alFinal = ncDelTramo(final, fs, d.splACeroDBFS, calibracion);
    if (!alInicio || !alFinal)
        return false;
    const int menor = std::min(*alInicio, *alFinal);
    if (menor < referencia + 10)
        return false;

    Aviso aviso;
    aviso.tono = Aviso::Tono::cuidado;
    aviso.titulo = Idioma::traducir(QStringLiteral("Subió el ruido mientras medías"));
    aviso.cuerpo = Idioma::formato(
        QStringLiteral("De NC-%lld a NC-%lld en la posición %lld. Suele ser una puerta abierta o el clima que arrancó. **Esa toma no se guardó.**"),
        {referencia, qint64(menor), qint64(posicion)});
    aviso.acciones = {
        {Idioma::traducir(QStringLiteral("Ver la curva")), false, QStringLiteral("curva")},
        {Idioma::traducir(QStringLiteral("Repetir")), true, QStringLiteral("repetir:") + QString::number(posicion)},
    };
    avisar(aviso, false);
    return true;
}
