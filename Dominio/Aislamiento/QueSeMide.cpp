/*
 * Carries one measurement step from its description to the project record and the text of its
 * history entry. guardarTercios is the centre: it picks the record from the step's case, creates
 * it if needed, stores the list and returns the line to show. The other functions answer questions
 * about a step or a job without changing the project. Office steps have a name and a way of
 * capturing, but guardarTercios leaves the project untouched for them.
 */
#include "Dominio/Aislamiento/QueSeMide.h"

#include "Dominio/Aislamiento/Aislamiento.h"
#include "Dominio/Comun/Bandas.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Proyecto/Proyecto.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Aislamiento {

namespace {

QString t(const char* texto)
{
    // The literals hold accents and middle dots, so they are decoded as UTF-8 before the lookup;
    // the literal itself is the translation key.
    return Idioma::traducir(QString::fromUtf8(texto));
}

// A translated text whose key holds one whole-number placeholder.
QString conNumero(const char* formato, qint64 n)
{
    // The cast makes the argument match %lld, since a variadic call does not check types. A
    // translation must keep exactly that one placeholder.
    return QString::asprintf(t(formato).toUtf8().constData(), static_cast<long long>(n));
}

std::vector<double> presentes(const ListaDeTercios& lista)
{
    std::vector<double> valores;
    // Absent and non-finite bands are dropped, so the result can be shorter than the list and its
    // places no longer stand for bands.
    for (const auto& v : lista)
        if (v && std::isfinite(*v))
            valores.push_back(*v);
    return valores;
}

void reemplazarPosicion(std::vector<NivelMedido>& lista, qint64 posicion, const ListaDeTercios& niveles,
                        const QDateTime& fecha)
{
    // The old entry goes first, so a position has one entry at most. The new one is appended,
    // which leaves the list in order of measuring: repeating position 1 of 1, 2, 3 gives 2, 3, 1.
    std::erase_if(lista, [posicion](const NivelMedido& n) { return n.posicion == posicion; });
    NivelMedido nivel;
    nivel.posicion = posicion;
    nivel.niveles = niveles;
    nivel.fecha = fecha;
    lista.push_back(std::move(nivel));
}

MedicionDeAislamiento& aereo(Proyecto& p)
{
    // The planned positions are set only when the record is created; an existing record keeps its
    // own numbers. resultadoAereo compares the measured positions with them to decide whether a
    // rating is preliminary.
    if (!p.aislamiento) {
        MedicionDeAislamiento nuevo;
        nuevo.posicionesEmisor = 3;
        nuevo.posicionesReceptor = 5;
        p.aislamiento = nuevo;
    }
    return *p.aislamiento;
}

MedicionDeImpacto& deImpacto(Proyecto& p)
{
    // As in aereo, the planned machine positions are set only on creation, and the reference stays
    // valid only while the project keeps this record.
    if (!p.impacto) {
        MedicionDeImpacto nuevo;
        nuevo.posicionesDeMaquina = 4;
        p.impacto = nuevo;
    }
    return *p.impacto;
}

QString textoDeReverberacion(const ListaDeTercios& tiempos)
{
    const std::vector<double> valores = presentes(tiempos);
    double media = 0;
    // Dividing inside the loop means an empty list never divides by zero; it shows 0.00 s. Times
    // of 0.5 and 0.7 s show 0.60 s.
    for (double v : valores)
        media += v / double(valores.size());
    return QString::asprintf(t("Reverberación del receptor · %.2f s").toUtf8().constData(), media);
}

} // namespace

QString QueSeMide::nombre() const
{
    switch (caso) {
    case Caso::emisor:
        return conNumero("Nivel en el emisor · posición %lld", numero);
    case Caso::receptor:
        return conNumero("Nivel en el receptor · posición %lld", numero);
    case Caso::esquina:
        return conNumero("Esquina %lld del receptor", numero);
    case Caso::golpeteo:
        return conNumero("Golpeteo · máquina en la %lld", numero);
    case Caso::puntoDelRecorrido:
        // The path index counts from 0, unlike the other numbers, so index 0 is shown as point 1.
        return conNumero("Punto %lld del recorrido", numero + 1);
    case Caso::ruidoReceptor:
    case Caso::ruidoAbajo:
        return t("Ruido de fondo");
    case Caso::reverberacionReceptor:
    case Caso::reverberacionAbajo:
        return t("Reverberación");
    case Caso::ruidoDeOficina:
        return t("Ruido de fondo de la oficina");
    }
    return {};
}

Captura capturaDe(const QueSeMide& que)
{
    using Caso = QueSeMide::Caso;
    switch (que.caso) {
    case Caso::emisor:
    case Caso::receptor:
    case Caso::esquina:
        return Captura::conRuidoRosa;
    // Impact steps only listen: the sound comes from the machine, so no pink noise is played.
    case Caso::golpeteo:
    case Caso::ruidoReceptor:
    case Caso::ruidoAbajo:
        return Captura::escuchando;
    case Caso::reverberacionReceptor:
    case Caso::reverberacionAbajo:
        return Captura::reverberacion;
    case Caso::puntoDelRecorrido:
        return Captura::puntoDeOficina;
    case Caso::ruidoDeOficina:
        return Captura::ruidoDeOficina;
    }
    return Captura::escuchando;
}

QString resumen(const ListaDeTercios& niveles)
{
    // This averages energy, not decibels: 60 and 70 dB give about 67.4 dB, not 65. With no usable
    // band there is no average, and the text says so.
    const std::optional<double> media = promedioEnergeticoOpcional(presentes(niveles));
    if (!media)
        return t("sin señal");
    return QString::asprintf("%.1f dB", *media);
}

QString normaDe(Trabajo trabajo)
{
    switch (trabajo) {
    case Trabajo::acondicionamiento:
        return QStringLiteral("ISO 3382-2");
    case Trabajo::aislamientoAereo:
        return QStringLiteral("ISO 16283-1");
    case Trabajo::impacto:
        return QStringLiteral("ISO 16283-2");
    case Trabajo::oficinaAbierta:
        return QStringLiteral("ISO 3382-3");
    case Trabajo::prediccion:
        return QStringLiteral("ISO 12354");
    }
    return {};
}

EventoDelHistorial eventoDePaso(Trabajo trabajo, const QString& titulo)
{
    EventoDelHistorial evento;
    // The event carries only its type, title and standard from here; the caller fills in anything
    // else it needs.
    evento.tipo = EventoDelHistorial::Tipo::toma;
    evento.titulo = titulo;
    evento.detalle = normaDe(trabajo);
    return evento;
}

QString guardarTercios(Proyecto& p, const QueSeMide& que, const ListaDeTercios& valores, const QDateTime& fecha)
{
    using Caso = QueSeMide::Caso;
    // This text is built for every case, but only the two levels and the corners return it; the
    // others word their own line.
    const QString conResumen = que.nombre() + QStringLiteral(" · ") + resumen(valores);
    switch (que.caso) {
    case Caso::emisor:
        reemplazarPosicion(aereo(p).emisor, que.numero, valores, fecha);
        return conResumen;
    case Caso::receptor:
        reemplazarPosicion(aereo(p).receptor, que.numero, valores, fecha);
        return conResumen;
    case Caso::esquina:
        reemplazarPosicion(aereo(p).esquinas, que.numero, valores, fecha);
        return conResumen;
    case Caso::golpeteo:
        reemplazarPosicion(deImpacto(p).golpes, que.numero, valores, fecha);
        return conNumero("Golpeteo en la %lld · ", que.numero) + resumen(valores);
    case Caso::ruidoReceptor:
        // Noise and reverberation have no position, so a new list replaces the previous one whole.
        aereo(p).ruido = valores;
        return t("Ruido de fondo · ") + resumen(valores);
    case Caso::ruidoAbajo:
        deImpacto(p).ruido = valores;
        return t("Ruido de fondo · ") + resumen(valores);
    case Caso::reverberacionReceptor:
        aereo(p).reverberacion = valores;
        return textoDeReverberacion(valores);
    case Caso::reverberacionAbajo:
        deImpacto(p).reverberacion = valores;
        return textoDeReverberacion(valores);
    // Office steps return an empty text and write nothing.
    case Caso::puntoDelRecorrido:
    case Caso::ruidoDeOficina:
        break;
    }
    return {};
}

ListaDeTercios tercioDesdeOctavas(const std::vector<std::optional<double>>& octavas)
{
    ListaDeTercios tercios(Tercios::cuantos);
    for (int k = 0; k < Tercios::cuantos; ++k) {
        const double f = Tercios::centros[size_t(k)];
        size_t mejor = 0;
        double distancia = std::numeric_limits<double>::infinity();
        for (size_t b = 0; b < Bandas::centros.size(); ++b) {
            // Distance is measured in octaves. For 100 Hz, 63 Hz lies 0.67 away and 125 Hz 0.32,
            // so the 125 Hz value is taken; 125 and 160 Hz take it too.
            const double d = std::abs(std::log2(Bandas::centros[b] / f));
            // Strictly nearer only: the lower band keeps a tie.
            if (d < distancia - 1e-12) {
                distancia = d;
                mejor = b;
            }
        }
        // With fewer octave values than centres, bands whose nearest octave is beyond the end stay
        // absent.
        if (mejor < octavas.size())
            tercios[size_t(k)] = octavas[mejor];
    }
    return tercios;
}

} // namespace Aislamiento
