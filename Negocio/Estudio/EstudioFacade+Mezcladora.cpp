// The band mixer: eight octave columns of the active room against its target.

#include "Negocio/Estudio/EstudioFacade.h"

#include "Dominio/Comun/EnMedioDeFrase.h"
#include "Dominio/Acustica/Absorcion.h"
#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Comun/Bandas.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Comun/ListaDeBandas.h"
#include "Dominio/Tratamiento/BandasDelObjetivo.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Estudio/Cifras.h"

namespace {

// Builds the octave mix shown in the current view: each band's value, whether it counts and
// whether it misses the target, plus the summary and notes around them. The mezcla() overload
// without arguments gathers the sources from the facade; the one taking FuentesDeMezcla turns them
// into columns, still reading the view, the project and the settings for itself. Mezcla::peor
// works on the finished bands. The remaining methods decide whether the mixer appears and keep its
// open state separately for each view.
std::vector<QString> rotulosDeBandas()
{
    std::vector<QString> rotulos;
    for (int i = 0; i < Bandas::cuantas; ++i)
        rotulos.push_back(Bandas::rotulo(i));
    return rotulos;
}

} // namespace

std::optional<EstudioFacade::Mezcla::Peor> EstudioFacade::Mezcla::peor() const
{
    // A franja, when present, replaces t ± tol as the edges that distances are measured from. With
    // t 0.6 and tol 0.1 the edges are 0.5 and 0.7: a value of 0.45 lies 0.05 away, 0.9 lies 0.2
    // away, and 0.9 wins.
    const double desde = franja ? franja->first : objetivo.t - objetivo.tol;
    const double hasta = franja ? franja->second : objetivo.t + objetivo.tol;
    std::optional<Peor> resultado;
    double mayor = -1;
    for (size_t i = 0; i < bandas.size(); ++i) {
        const Banda& b = bandas[i];
        // The mix can mark a dead band as fuera too, so both flags are tested; otherwise a band
        // that does not count could be named the worst.
        if (b.muerta || !b.valor || !b.fuera)
            continue;
        const double v = *b.valor;
        const double distancia = v < desde ? desde - v : v - hasta;
        // The first candidate is taken whatever its distance. After that only a strictly larger
        // distance replaces it, so a tie stays with the lower band index.
        if (!resultado || distancia > mayor) {
            resultado = Peor{static_cast<int>(i), v};
            mayor = distancia;
        }
    }
    return resultado;
}

// Gives each band at most one reason: a centre below fs is counted there and is not tested against
// the level's range. Two centres below fs and one above the range give two sentences joined by ";
// " and closed by a period. Call it only when some band is dead, because with no reason found the
// text is just the period.
QString EstudioFacade::porQueNoCuentan(double fs, NivelISO nivel)
{
    const auto [desde, hasta] = Tratamiento::rangoQueCuenta(nivel);
    qint64 debajo = 0;
    std::vector<int> fuera;
    for (int i = 0; i < Bandas::cuantas; ++i) {
        const double f = Bandas::centros[size_t(i)];
        if (f < fs)
            ++debajo;
        else if (f < desde || f > hasta)
            fuera.push_back(i);
    }
    QStringList frases;
    if (debajo == 1)
        frases << Idioma::traducir(QStringLiteral("La primera cae debajo de Schroeder"));
    else if (debajo >= 2)
        frases << Idioma::formato(QStringLiteral("Las %lld primeras caen debajo de Schroeder"), {debajo});
    if (!fuera.empty()) {
        // "8 kHz", never "8k Hz": each unit follows its own group of bands.
        const QString nombre = Idioma::enMedioDeFrase(Idioma::traducir(::nombre(nivel)));
        frases << Idioma::formato(fuera.size() == 1 ? QStringLiteral("%@ queda fuera de lo que pide el nivel %@")
                                                    : QStringLiteral("%@ quedan fuera de lo que pide el nivel %@"),
                                  {Bandas::lista(fuera), nombre});
    }
    return frases.join(QStringLiteral("; ")) + QLatin1Char('.');
}

EstudioFacade::Mezcla EstudioFacade::mezcla() const
{
    FuentesDeMezcla fuentes;
    if (const auto m = medido()) {
        fuentes.medido = m->tiempo;
        // Flags become band indices here, the form Bandas::lista takes when the explanation names
        // the bands read by T30.
        for (size_t i = 0; i < m->conT30.size(); ++i)
            if (m->conT30[i])
                fuentes.conT30.push_back(int(i));
    }
    // Below it no band counts: the measured frequency, unless the settings promise there too.
    fuentes.schroederMedido = Cifras::schroederQueCuenta(*this);
    if (vista_ == Vista::analisis)
        fuentes.deClaridad = mezclaDeClaridad();
    if (vista_ == Vista::diseno)
        fuentes.prediccion = prediccion();
    return mezcla(fuentes);
}

EstudioFacade::Mezcla EstudioFacade::mezcla(const FuentesDeMezcla& fuentes) const
{
    // A clarity mix is returned whole, with its own texts. Without one, the analysis view falls
    // through to the measured times below.
    if (vista_ == Vista::analisis && fuentes.deClaridad)
        return *fuentes.deClaridad;

    Mezcla m;
    m.rotulos = rotulosDeBandas();
    const Proyecto* p = proyecto();
    if (!p) {
        m.bandas.assign(Bandas::cuantas, Mezcla::Banda{});
        m.resumen = QStringLiteral("—");
        return m;
    }

    const Recinto& r = p->recinto();
    const double v = Acustica::volumen(r);
    const Objetivo objetivo = Ajustes::compartidos().objetivo(*p, v);
    m.objetivo = {objetivo.t, objetivo.tolerancia};

    std::vector<double> prediccion;
    if (vista_ == Vista::diseno)
        prediccion = fuentes.prediccion.value_or(std::vector<double>{});

    // One Schroeder frequency for every view that counts bands (the measured one once a
    // set gives it), so a sweep reads the same count in measurement, analysis and design.
    double fs = fuentes.schroederMedido.value_or(0);
    // A missing frequency is already 0, and a non-finite one joins it: infinity would put every
    // centre below Schroeder in porQueNoCuentan, while 0 puts none there.
    if (!std::isfinite(fs))
        fs = 0;

    // Starts with one empty value per band, and the copies stop at the shorter side, so a short or
    // absent source leaves its remaining bands without a value and still yields every column.
    std::vector<std::optional<double>> valores(Bandas::cuantas);
    if (vista_ == Vista::diseno) {
        for (size_t i = 0; i < valores.size() && i < prediccion.size(); ++i)
            valores[i] = prediccion[i];
    } else if (fuentes.medido) {
        for (size_t i = 0; i < valores.size() && i < fuentes.medido->size(); ++i)
            valores[i] = (*fuentes.medido)[i];
    }

    const NivelISO nivel = p->plan.nivel;
    bool algunaMuerta = false;
    for (size_t i = 0; i < valores.size(); ++i) {
        Mezcla::Banda b;
        b.valor = valores[i];
        b.muerta = !Tratamiento::cuentaLaBanda(int(i), nivel, fs);
        // A band without a value is never fuera, so an empty column does not read as a miss.
        b.fuera = b.valor && !Tratamiento::dentroDelObjetivo(*b.valor, objetivo);
        m.bandas.push_back(b);
        algunaMuerta = algunaMuerta || b.muerta;
    }
    // Takes the same values, target, level and fs as the loop above, which keeps the count in step
    // with the flags. Five bands inside out of six that count read "5 / 6"; with no value to
    // count, a dash replaces the first number.
    const Tratamiento::CuentaDeBandas cuenta = Tratamiento::contarBandas(valores, objetivo, nivel, fs);
    m.resumen = cuenta.algunaConValor ? QStringLiteral("%1 / %2").arg(cuenta.dentro).arg(cuenta.cuentan)
                                      : QStringLiteral("— / %1").arg(cuenta.cuentan);

    if (vista_ == Vista::diseno)
        m.explicacion = Idioma::traducir(QStringLiteral("Lo que va a quedar con esta versión. La franja es la tolerancia."));
    else if (vista_ == Vista::medicion)
        m.explicacion = Idioma::formato(QStringLiteral("Lo que vas a poder reportar con nivel %@: de %@."),
                                        {Idioma::traducir(::nombre(nivel)),
                                         Idioma::traducir(nivel == NivelISO::control ? QStringLiteral("250 Hz – 2 kHz")
                                                                                     : QStringLiteral("125 Hz – 4 kHz"))});
    else
        m.explicacion = Idioma::traducir(QStringLiteral("Medido contra objetivo, por octava. La franja es la tolerancia."));
    // A measured band read by its T30 says so, as the verification does.
    if (vista_ != Vista::diseno && fuentes.medido && !fuentes.conT30.empty())
        m.explicacion += QLatin1Char(' ')
                         + Idioma::formato(QStringLiteral("Sin T20 válido en %@ · se muestra su T30"),
                                           {Bandas::lista(fuentes.conT30)});

    m.notaResumen = algunaMuerta ? porQueNoCuentan(fs, nivel) : Idioma::traducir(QStringLiteral("Todas las bandas cuentan."));
    return m;
}

bool EstudioFacade::muestraMezcladora() const
{
    const Proyecto* p = proyecto();
    return p && p->trabajo == Trabajo::acondicionamiento
           && (vista_ == Vista::medicion || vista_ == Vista::analisis || vista_ == Vista::diseno);
}

// A state stored for this view wins, even over the default; until one is stored, analysis and
// design start open and other views start as the strip.
EstudioFacade::EstadoDeMezcladora EstudioFacade::estadoDeMezcladora() const
{
    const auto guardado = mezcladoraPorVista_.find(vista_);
    if (guardado != mezcladoraPorVista_.end())
        return guardado->second;
    return vista_ == Vista::analisis || vista_ == Vista::diseno ? EstadoDeMezcladora::abierta : EstadoDeMezcladora::tira;
}

void EstudioFacade::ponerMezcladora(EstadoDeMezcladora estado)
{
    // The change is made on a copy and handed to asignar along with the signal, so the member
    // itself is not touched beforehand and the other views keep their entries.
    auto nuevas = mezcladoraPorVista_;
    nuevas.insert_or_assign(vista_, estado);
    asignar(mezcladoraPorVista_, std::move(nuevas), &EstudioFacade::mezcladoraPorVistaCambio);
}
