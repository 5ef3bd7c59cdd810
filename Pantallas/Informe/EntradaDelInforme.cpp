#include "Pantallas/Informe/EntradaDelInforme.h"

#include "Dominio/Acustica/Absorcion.h"
#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Aislamiento/Resultados.h"
#include "Dominio/Catalogo/Catalogo.h"
#include "Dominio/Catalogo/Objetivos.h"
#include "Dominio/Comun/Bandas.h"
#include "Dominio/Json/Casos.h"

#include <algorithm>
#include <cmath>

namespace Informe {

std::optional<MediasPorBanda> medias(const Barrido& barrido)
{
    if (barrido.tomas.empty())
        return std::nullopt;
    MediasPorBanda resultado(Bandas::cuantas);
    for (int b = 0; b < Bandas::cuantas; ++b) {
        double suma = 0;
        int cuantas = 0;
        for (const Toma& toma : barrido.tomas) {
            const auto i = static_cast<size_t>(b);
            if (i >= toma.t20.size() || !toma.t20[i] || !std::isfinite(*toma.t20[i]))
                continue;
            if (i < toma.valida.size() && !toma.valida[i])
                continue;
            suma += *toma.t20[i];
            ++cuantas;
        }
        if (cuantas > 0)
            resultado[static_cast<size_t>(b)] = suma / cuantas;
    }
    return resultado;
}

double schroeder(const MediasPorBanda& tiempos, double volumen)
{
    if (tiempos.size() < 5 || !tiempos[3] || !tiempos[4] || !(volumen > 0) || !std::isfinite(volumen))
        return 0;
    const double t = (*tiempos[3] + *tiempos[4]) / 2;
    if (!(t > 0) || !std::isfinite(t))
        return 0;
    return 2000 * std::sqrt(t / volumen);
}

std::vector<Exigencia> exigenciasDe(const Proyecto& proyecto)
{
    std::vector<Exigencia> lista;
    if (proyecto.requisitoPropio)
        lista.push_back(*proyecto.requisitoPropio);
    for (const Exigencia& fila : Exigencia::todas())
        if (!proyecto.requisitos
            || std::find(proyecto.requisitos->begin(), proyecto.requisitos->end(), fila.clave())
                   != proyecto.requisitos->end())
            lista.push_back(fila);
    return lista;
}

} // namespace Informe

namespace {

std::optional<Version> versionQueSeCotiza(const Proyecto& p)
{
    if (p.versiones.empty())
        return std::nullopt;
    if (p.versionCotizada)
        for (const Version& v : p.versiones)
            if (v.id == *p.versionCotizada)
                return v;
    return p.versiones.back();
}

std::optional<Cotizacion> cotizacionDe(const Proyecto& p, const std::optional<Version>& v, const Ajustes::Datos& a)
{
    if (!v || v->piezas.empty())
        return std::nullopt;
    if (p.cotizacion && p.cotizacion->version == v->id)
        return p.cotizacion;
    const QString folio = a.prefijoDeFolio + QStringLiteral("-") + QString::number(a.siguienteFolio);
    QStringList excluir = a.exclusionesPorOmision;
    return Cotizacion::desde(*v, folio, a.margen, a.manoDeObraPorDia, a.anticipo, a.vigenciaDias, a.iva,
                             a.ivaIncluido, excluir);
}

const Barrido* ultimoVigente(const Proyecto& p)
{
    for (auto it = p.barridos.rbegin(); it != p.barridos.rend(); ++it)
        if (it->vigente)
            return &*it;
    return nullptr;
}

} // namespace

EntradaDelInforme EntradaDelInforme::desde(const Proyecto& proyecto, const Ajustes::Datos& ajustes,
                                           const QDateTime& hoy)
{
    EntradaDelInforme e;
    e.proyecto = proyecto;
    e.ajustes = ajustes;
    e.hoy = hoy;
    const Recinto& recinto = proyecto.recinto();
    const double volumen = Acustica::volumen(recinto);
    e.objetivo = Objetivos::para(Json::textoDeCaso(proyecto.uso), ajustes.objetivos, ajustes.ajustarAlVolumen,
                                 volumen);
    if (proyecto.objetivoPropio)
        e.objetivo.t = *proyecto.objetivoPropio;
    if (const Barrido* b = ultimoVigente(proyecto))
        e.medido = Informe::medias(*b);

    // Schroeder from the measured mid bands, else from the predicted room.
    MediasPorBanda tiempos = e.medido.value_or(MediasPorBanda{});
    if (tiempos.size() < 5 || !tiempos[3] || !tiempos[4]) {
        const std::vector<double> calculado = Acustica::reverberacion(recinto);
        tiempos.assign(calculado.begin(), calculado.end());
    }
    e.schroeder = Informe::schroeder(tiempos, volumen);

    e.versionACotizar = versionQueSeCotiza(proyecto);
    if (e.versionACotizar)
        e.prediccion = Acustica::prediccion(e.medido.value_or(MediasPorBanda{}), recinto, e.versionACotizar->piezas);
    e.cotizacion = cotizacionDe(proyecto, e.versionACotizar, ajustes);

    // Before and after the installation date, by sweep date.
    if (proyecto.instalado && proyecto.fechaDeInstalacion) {
        const Barrido* antes = nullptr;
        const Barrido* despues = nullptr;
        for (const Barrido& b : proyecto.barridos) {
            if (b.fecha < *proyecto.fechaDeInstalacion)
                antes = &b;
            else
                despues = &b;
        }
        if (antes)
            e.antes = Informe::medias(*antes);
        if (despues && e.versionACotizar) {
            const std::optional<MediasPorBanda> medido = Informe::medias(*despues);
            const MediasPorBanda base = antes ? Informe::medias(*antes).value_or(MediasPorBanda{}) : MediasPorBanda{};
            if (medido && std::any_of(medido->begin(), medido->end(), [](const auto& v) { return v.has_value(); })) {
                Verificacion v;
                v.fecha = despues->fecha;
                v.barrido = despues->id;
                v.medido = *medido;
                v.prometido = Acustica::prediccion(base, recinto, e.versionACotizar->piezas);
                v.prometido.resize(Bandas::cuantas, std::nan(""));
                for (int b = 0; b < Bandas::cuantas; ++b) {
                    const auto i = static_cast<size_t>(b);
                    v.dentro.push_back(v.medido[i] && std::isfinite(v.prometido[i])
                                       && std::abs(*v.medido[i] - v.prometido[i]) <= e.objetivo.tolerancia);
                }
                e.verificacion = v;
            }
        }
    }
    if (!e.verificacion && proyecto.verificacion)
        e.verificacion = proyecto.verificacion;

    if (proyecto.trabajo == Trabajo::oficinaAbierta) {
        const auto puntos = Aislamiento::puntosDeOficina(proyecto);
        if (puntos.size() >= 2) {
            std::vector<OficinaAbierta::Punto> lista;
            for (const auto& p : puntos)
                lista.push_back(OficinaAbierta::Punto{p.distancia, p.sti, p.hablaA, p.fondoA});
            e.resultadoOficina = OficinaAbierta::resultado(lista);
        }
    }
    e.exigencias = Informe::exigenciasDe(proyecto);
    e.fechaParaCotizar = Catalogo::fechaParaCotizar();
    return e;
}

DatosDeMarca EntradaDelInforme::marca() const
{
    DatosDeMarca d;
    d.marcaNombre = ajustes.marcaNombre;
    d.marcaContacto = ajustes.marcaContacto;
    d.marcaFirma = ajustes.marcaFirma;
    d.marcaCedula = ajustes.marcaCedula;
    d.marcaLogo = ajustes.marcaLogo;
    d.avisoLegal = ajustes.avisoLegal;
    d.hechoConQuilvano = ajustes.hechoConQuilvano;
    return d;
}
