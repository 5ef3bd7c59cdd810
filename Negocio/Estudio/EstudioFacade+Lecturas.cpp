// The row of readings in the status bar, derived on every read.

#include "Negocio/Estudio/EstudioFacade.h"

#include "Dominio/Acustica/Absorcion.h"
#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Aislamiento/LecturasPro.h"
#include "Dominio/Bocinas/Bocinas.h"
#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Tratamiento/Schroeder.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Estudio/Cifras.h"
#include "Negocio/Medicion/TomasHechas.h"
#include "Negocio/Medicion/Plan.h"
#include "Nucleo/Audio/Tomador.h"

namespace {

using Estado = Lectura::Estado;

const QString raya = QStringLiteral("—");

// A translated printf-style format with one real in it.
QString conReal(const char* formato, double valor)
{
    // The format is translated before it is filled in, so a translation has to keep exactly one
    // conversion for a real number.
    return QString::asprintf(Idioma::traducir(QString::fromUtf8(formato)).toUtf8().constData(), valor);
}

QString entero(const char* formato, qint64 valor)
{
    return Idioma::formato(QString::fromUtf8(formato), {valor});
}

std::vector<Lectura> filaDelTrazo(const std::vector<Punto>& trazo)
{
    // An open trace of n points has n - 1 walls: four points give three. The empty trace is
    // handled apart so that it gives 0 and not -1.
    const qint64 muros = trazo.empty() ? 0 : static_cast<qint64>(trazo.size()) - 1;
    return {
        {QStringLiteral("Trazando"), Idioma::contar(muros, QStringLiteral("%lld muro"), QStringLiteral("%lld muros")), QStringLiteral("falta cerrar"), Estado::aviso(QStringLiteral("ABIERTO"))},
        {QStringLiteral("Área hasta ahora"), Formato::m2(Acustica::areaEnPlanta(trazo), 1), QStringLiteral("sin cerrar"), Estado::ninguno()},
        {QStringLiteral("Volumen"), raya, QStringLiteral("se calcula al cerrar"), Estado::ninguno()},
    };
}

} // namespace

double EstudioFacade::nivelEsperadoDelBarrido() const
{
    return Ajustes::compartidos().d().nivelDelBarrido + tomador_->nivelDelBarrido() + 3;
}

std::vector<Lectura> EstudioFacade::lecturas() const
{
    const Proyecto* p = proyecto();
    if (!p)
        return {};
    const Recinto& r = p->recinto();

    // Jobs other than conditioning have a row of their own in whatever view is shown, except while
    // a trace is under way. Then the room view shows the trace row and the other views go on to
    // the switch below.
    if (p->trabajo != Trabajo::acondicionamiento && !trazo_)
        return Aislamiento::lecturasPro(*p, Ajustes::compartidos().d().familiaDeNormas,
                                        Aislamiento::distanciaDeDistraccion(*p));
    if (vista_ == Vista::recinto && trazo_)
        return filaDelTrazo(*trazo_);

    const double v = Acustica::volumen(r);
    const std::vector<double> desnudo = Acustica::reverberacion(r);
    // The mean of the fourth and fifth bands: 0.60 and 0.50 give 0.55 s. With fewer than five
    // bands it stays 0, which the room row shows as a dash with no state.
    const double t0 = desnudo.size() > 4 ? (desnudo[3] + desnudo[4]) / 2 : 0;
    const Objetivo objetivo = Ajustes::compartidos().objetivo(*p, v);

    switch (vista_) {
    case Vista::recinto: {
        Estado estado;
        // The state compares the estimate with a band around the target. With a target of 0.30 and
        // a tolerance of 0.05, 0.36 reads ALTA, 0.24 reads BAJA and 0.32 reads BIEN.
        if (t0 > 0) {
            if (t0 > objetivo.t + objetivo.tolerancia)
                estado = Estado::aviso(QStringLiteral("ALTA"));
            else if (t0 < objetivo.t - objetivo.tolerancia)
                estado = Estado::aviso(QStringLiteral("BAJA"));
            else
                estado = Estado::bien(QStringLiteral("BIEN"));
        }
        std::vector<Lectura> fila{
            {QStringLiteral("Volumen"), Formato::m3(v, 1),
             QString::asprintf("%.2f × %.2f × %.2f", r.largo(), r.ancho(), r.alto), Estado::ninguno()},
            // The figure every other view reads: measured once a set gives it, else the
            // drawn room's estimate, said to be one by a mark that no window size drops.
            {QStringLiteral("Frecuencia de Schroeder"),
             schroederMedido() > 0 ? entero("%lld Hz", Tratamiento::schroederEnHercios(schroederMedido())) : raya,
             Cifras::schroederEsEstimado(*this)       ? QStringLiteral("abajo mandan los modos")
             : Cifras::schroederDeOtroBarrido(*this) ? QStringLiteral("medida en otro barrido · abajo mandan los modos")
                                                     : QStringLiteral("medida · abajo mandan los modos"),
             Cifras::schroederEsEstimado(*this) && schroederMedido() > 0 ? Estado::acento(QStringLiteral("ESTIMADA"))
                                                                         : Estado::ninguno()},
            {QStringLiteral("Reverberación estimada"), t0 > 0 ? QString::asprintf("%.2f s", t0) : raya,
             r.sistema == SistemaDeBocinas::estereo
                 ? conReal(Cifras::objetivoAjustado(*p) ? "buscas %.2f · por volumen" : "buscas %.2f",
                           objetivo.t)
                                                     : Idioma::traducir(QStringLiteral("no depende de las bocinas")),
             estado},
        };
        // This reading joins the row only when there is a finite figure, so the row has three or
        // four entries.
        if (const std::optional<double> g = gravesEnLaEscucha(); g && std::isfinite(*g))
            fila.push_back({QStringLiteral("Graves en la escucha"), QString::asprintf("±%.0f dB", *g),
                            QStringLiteral("con el sub ahí · estimado"), Estado::ninguno()});
        return fila;
    }
    case Vista::medicion: {
        const qint64 hechas = Medicion::tomasHechas(*p);
        const auto& d = Ajustes::compartidos().d();
        const qint64 porNivel = posicionesPropuestas(p->plan.nivel);
        // Counted as at least one, because the times below divide by it even when no loudspeaker
        // sounds.
        const qint64 bocinas = std::max<qint64>(1, static_cast<qint64>(Bocinas::bocinasQueSuenan(*p).size()));
        const qint64 total = porNivel * bocinas;
        const double minutos = Bocinas::segundosPorPosicion(*p, d.duracionDelBarrido) / 60 + 1.5;
        // Takes divided by loudspeakers give positions, and each position costs its sounding time
        // plus a minute and a half. With 6 positions, 2 loudspeakers and 30 s of sound, a position
        // takes 2 min; with 60 s of noise the whole is 6 × 2 + 1 + 3 = 16 min.
        const double todo = double(total) / bocinas * minutos + d.segundosDeRuido / 60 + 3;
        // In the same example, 4 of the 12 takes done leave 8 / 2 × 2 = 8 min. More takes than the
        // plan asks for count as nothing left, not as negative time.
        const double falta = double(std::max<qint64>(total - hechas, 0)) / bocinas * minutos;
        // A value that is not finite becomes 0 first, since converting it to an integer is
        // undefined.
        const auto redondo = [](double x) { return std::isfinite(x) ? static_cast<qint64>(std::round(x)) : 0; };
        const double margen = d.exigencia.margenT20;
        // Cut to a whole number for the text alone. The state compares the full value: a required
        // 10.5 is shown as 10, and a margin of 10.2 still reads CORTO.
        const qint64 pide = std::isfinite(margen) ? static_cast<qint64>(std::trunc(margen)) : 0;
        const std::optional<double> g = Medicion::margenSobreElRuido(*p, nivelEsperadoDelBarrido());
        // A total below 1 gives zero progress instead of a division by zero. Without a foreseen
        // margin the third reading shows a dash and no state.
        return {
            {QStringLiteral("Tomas hechas"), QString::number(hechas), entero("de %lld", total),
             Estado::progreso(total < 1 ? 0 : double(hechas) / double(total))},
            {QStringLiteral("Tiempo restante"), entero("≈ %lld min", redondo(falta)), entero("de %lld", redondo(todo)), Estado::ninguno()},
            // Foreseen from the noise run, not measured by the takes: the reference says so.
            {QStringLiteral("Margen sobre el ruido"), g ? Medicion::textoDeMargen(*g) : raya, entero("previsto · pide %lld", pide),
             !g ? Estado::ninguno() : margen > *g ? Estado::aviso(QStringLiteral("CORTO")) : Estado::bien(QStringLiteral("BIEN"))},
        };
    }
    case Vista::salidas:
        return filaDeSalidas();
    case Vista::analisis:
        return lecturasDeAnalisis();
    case Vista::diseno:
        return lecturasDelDiseno();
    }
    return {};
}

std::vector<Lectura> EstudioFacade::filaDeSalidas() const
{
    const std::optional<Cotizacion> q = cotizacion();
    const std::optional<Version> w = versionACotizar();
    Estado estado;
    if (q)
        estado = q->enviada ? Estado::bien(QStringLiteral("MANDADA")) : Estado::aviso(QStringLiteral("BORRADOR"));
    // The currency kept in the quotation goes before the general one, which serves when there is
    // no quotation or it names none.
    const QString moneda = q && q->moneda ? *q->moneda : Formato::moneda();
    // The version's name is cut at its first separator, so "A · B" shows as "A". The advance is
    // kept as a fraction: 0.5 is printed as 50 %.
    return {
        {QStringLiteral("Cotización"), w ? w->nombre.section(QStringLiteral(" · "), 0, 0) : raya,
         q && q->enviada ? QStringLiteral("mandada") : Idioma::traducir(QStringLiteral("sin mandar")), estado},
        {QStringLiteral("Total"), q ? Formato::pesos(q->total(), q->moneda) : QStringLiteral("$0"),
         q ? moneda + QString::asprintf(" · %.0f %% anticipo", 100 * q->anticipo) : Formato::moneda(), Estado::ninguno()},
        {QStringLiteral("Informe"), entero("%lld págs.", Cifras::hojasDelInforme(*this)),
         q ? q->folio : Idioma::traducir(QStringLiteral("sin folio")), Estado::ninguno()},
    };
}
