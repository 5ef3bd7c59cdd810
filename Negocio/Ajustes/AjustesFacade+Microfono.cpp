// The microphone page's operations (calibration file, 94 dB calibrator) and the
// shortcuts page's letter change.

#include "Negocio/Ajustes/AjustesFacade.h"

#include "Dominio/Comun/Idioma.h"
#include "Dominio/Comun/Vocabulario.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Nucleo/Audio/Tomador.h"
#include "Nucleo/DSP/DSP+Tercios.h"

#include <QFileInfo>
#include <QPointer>

#include <cmath>

// Takes a calibration file in two steps: the curve goes in first, and the sensitivity it may carry
// then sets the offset from dBFS to dB SPL. An unreadable file leaves both settings as they were
// and raises a notice.
void AjustesFacade::cargarCalibracion(const QString& ruta)
{
    const auto calibracion = Calibracion::leer(ruta);
    if (!calibracion) {
        fijarAviso(Idioma::traducir(QStringLiteral("%1 no parece un archivo de calibración: no trae pares de frecuencia y dB."))
                       .arg(QFileInfo(ruta).fileName()), Aviso::Tono::mal);
        return;
    }
    // When the curve is not stored the method ends here, so an offset is never kept from a file
    // whose curve was turned down.
    if (!ajustes_.fijarCalibracionVigente(calibracion))
        return;
    // A file without a sensitivity, or with one that is not finite, keeps the earlier offset. With
    // a sensitivity of -12 the stored offset is 112 - (-12) = 124.
    if (calibracion->sensibilidad && std::isfinite(*calibracion->sensibilidad))
        ajustes_.asignar(&Ajustes::Datos::splACeroDBFS, 112 - *calibracion->sensibilidad);
}

// Returns the recording's level in dBFS within the 1 kHz octave: mean square of the filtered
// samples, then 10 log10. A full-scale sine has a mean square of 0.5, about -3 dB, from which
// `calibrarCon94` stores 94 + 3 = 97.
std::optional<double> AjustesFacade::nivelDelCalibrador(const std::vector<float>& senal, double fs)
{
    // Drops the first sixth, so the start of the recording does not weigh on the average: 144000
    // samples lose 24000, half a second at 48 kHz.
    const std::vector<float> resto(senal.begin() + std::ptrdiff_t(senal.size() / 6), senal.end());
    const auto banda = DSP::octava(resto, 1000, fs);
    if (banda.empty())
        return std::nullopt;
    double suma = 0;
    for (float x : banda)
        suma += double(x) * x;
    // The floor keeps log10 away from zero: pure silence gives -200 dB and is refused below. A NaN
    // sum passes through `std::max`, hence the finite test as well.
    const double nivel = 10 * std::log10(std::max(suma / double(banda.size()), 1e-20));
    if (!std::isfinite(nivel) || nivel <= -70)
        return std::nullopt;
    return nivel;
}

void AjustesFacade::calibrarCon94()
{
    if (!tomador_ || ocupado_)
        return;
    fijarOcupado(QStringLiteral("Calibrando"));
    // The answer arrives through a callback, by which time this object may be gone; the QPointer
    // then reads null and nothing is touched.
    QPointer<AjustesFacade> yo(this);
    tomador_->escuchar(3, [yo](Tomador::Resultado r) {
        if (!yo)
            return;
        if (r.falla) {
            yo->fijarAviso(r.falla->descripcion(), Aviso::Tono::mal);
        } else if (r.ok()) {
            const auto nivel = nivelDelCalibrador(r.grabacion, yo->frecuenciaDeCaptura());
            if (!nivel) {
                yo->fijarAviso(QStringLiteral("No llegó el tono del calibrador: el micrófono está en silencio."), Aviso::Tono::mal);
            } else if (yo->ajustes_.asignar(&Ajustes::Datos::splACeroDBFS, 94 - *nivel)) {
                // The calibration date is written only after the offset was accepted, so it never
                // dates a value that was not stored.
                yo->ajustes_.asignar(&Ajustes::Datos::ultimaCalibracion,
                                     std::optional<QDateTime>(QDateTime::currentDateTime()));
            }
        }
        // Reached after failure, silence and success alike; without it the busy text would stay
        // and block the next calibration.
        yo->fijarOcupado(std::nullopt);
    });
}

void AjustesFacade::cambiarTecla(const QString& herramienta, const QString& texto)
{
    const auto propia = Herramienta::deTexto(herramienta);
    if (!propia)
        return;
    const QString letra = texto.toUpper();
    // The size is tested after upper-casing, which can lengthen a text: "ß" becomes "SS" and is
    // refused.
    if (letra.size() != 1 || !letra.at(0).isLetter()) {
        fijarAviso(QStringLiteral("Un atajo es una sola letra."), Aviso::Tono::cuidado);
        return;
    }
    for (const Herramienta& otra : Herramienta::todas()) {
        // The tool's own entry is skipped, so typing the letter it already has is not a clash.
        if (otra == *propia)
            continue;
        // Compares with the letter in force: a stored letter hides the factory one, so a factory
        // letter its tool has given up is free for others.
        const auto suya = ajustes_.d().teclas.find(otra.valor());
        const QString efectiva = suya != ajustes_.d().teclas.end() ? suya->second : QString(otra.teclaDeFabrica());
        if (efectiva.toUpper() == letra) {
            const QString nombre = Idioma::traducir(otra.nombre());
            fijarAviso(Idioma::traducir(QStringLiteral("La «%1» ya es de %2. Elige otra letra o cambia primero la de %3."))
                           .arg(letra, nombre, nombre), Aviso::Tono::cuidado);
            return;
        }
    }
    ajustes_.cambiar([&](Ajustes::Datos& d) {
        // Going back to the factory letter erases the entry instead of storing a copy of the
        // default.
        if (letra == QString(propia->teclaDeFabrica()).toUpper())
            d.teclas.erase(propia->valor());
        else
            d.teclas[propia->valor()] = letra;
    });
}
