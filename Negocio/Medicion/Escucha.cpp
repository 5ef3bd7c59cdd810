/*
 * Passes each request to the recorder through a QPointer, which turns null once that object is
 * destroyed.
 */
#include "Negocio/Medicion/Escucha.h"

#include "Dominio/Comun/Idioma.h"

namespace Medicion {

void EscuchaDelTomador::escuchar(double segundos, Tomador::AlTerminar alTerminar)
{
    if (tomador_)
        tomador_->escuchar(segundos, std::move(alTerminar));
    else if (alTerminar) {
        Tomador::Resultado r;
        // The ending still arrives, but inside this very call, before escuchar returns, so the
        // caller's state must be ready beforehand.
        r.falla = Tomador::Falla::aparato(Idioma::traducir(QStringLiteral("El motor de audio ya no está.")));
        alTerminar(std::move(r));
    }
}

void EscuchaDelTomador::cancelar()
{
    if (tomador_)
        tomador_->cancelar();
}

double EscuchaDelTomador::frecuencia() const
{
    return tomador_ ? tomador_->frecuencia() : 0;
}

std::vector<float> EscuchaDelTomador::ultimas(std::size_t cuantas) const
{
    return tomador_ ? tomador_->ultimas(cuantas) : std::vector<float>{};
}

} // namespace Medicion
