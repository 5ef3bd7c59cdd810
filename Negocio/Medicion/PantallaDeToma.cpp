/*
 * Builds the values that say which measurement screen is up, and decides which moves between them
 * are legal. The factories fill in the fields their case carries and leave the rest at the
 * defaults, which the defaulted equality relies on. The functions in Medicion keep no state: they
 * take the current screen, give back a verdict or the next screen, and leave storing it to the
 * caller.
 */
#include "Negocio/Medicion/PantallaDeToma.h"

using Caso = PantallaDeToma::Caso;

PantallaDeToma PantallaDeToma::ruido(double avance)
{
    PantallaDeToma p;
    p.caso = Caso::ruido;
    p.avance = avance;
    return p;
}

PantallaDeToma PantallaDeToma::campo(qint64 posicion)
{
    PantallaDeToma p;
    p.caso = Caso::campo;
    p.posicion = posicion;
    return p;
}

PantallaDeToma PantallaDeToma::sonando(qint64 posicion, Bocina::Letra bocina, double avance, qint64 intento)
{
    PantallaDeToma p;
    p.caso = Caso::sonando;
    p.posicion = posicion;
    p.bocina = bocina;
    p.avance = avance;
    p.intento = intento;
    return p;
}

PantallaDeToma PantallaDeToma::terminada(qint64 posicion)
{
    PantallaDeToma p;
    p.caso = Caso::terminada;
    p.posicion = posicion;
    return p;
}

PantallaDeToma PantallaDeToma::falla(const QString& texto)
{
    PantallaDeToma p;
    p.caso = Caso::falla;
    p.texto = texto;
    return p;
}

PantallaDeToma PantallaDeToma::antesDeMedir()
{
    return PantallaDeToma{};
}

PantallaDeToma PantallaDeToma::ruidoNoDa()
{
    PantallaDeToma p;
    p.caso = Caso::ruidoNoDa;
    return p;
}

namespace Medicion {

namespace {

// An empty screen matches no case, so a caller may pass one unchecked, and may dereference the
// screen after a true result.
bool es(const Pantalla& p, Caso caso)
{
    return p && p->caso == caso;
}

} // namespace

bool transicionPermitida(const Pantalla& de, const Pantalla& a)
{
    if (de == a || !a)
        return true;  // closing the run or a notice's action clears any screen
    switch (a->caso) {
    case Caso::antesDeMedir:
    case Caso::campo:
        return true;
    // Noise may start from any screen, but only at progress 0. Later progress needs ruido already
    // up, so a late tick cannot bring back a closed screen.
    case Caso::ruido:
        return a->avance == 0 || es(de, Caso::ruido);
    case Caso::ruidoNoDa:
        return es(de, Caso::ruido);
    case Caso::falla:
        return es(de, Caso::ruido) || es(de, Caso::campo) || es(de, Caso::sonando);
    case Caso::terminada:
        return es(de, Caso::sonando) && de->posicion == a->posicion;
    // The position cannot change while sounding. From attempt 2 at 0.7, the same loudspeaker may
    // go to attempt 3 at 0; attempt 3 at 0.1 or attempt 4 is refused.
    case Caso::sonando:
        if (es(de, Caso::campo))
            return de->posicion == a->posicion && a->avance == 0 && a->intento == 1;
        if (!es(de, Caso::sonando) || de->posicion != a->posicion)
            return false;
        if (de->bocina != a->bocina)  // the next loudspeaker's first attempt
            return a->avance == 0 && a->intento == 1;
        if (a->intento == de->intento)  // a progress tick
            return true;
        return a->intento == de->intento + 1 && a->avance == 0;  // a retry
    }
    return false;
}

bool muestraVentanaDeToma(const Pantalla& pantalla)
{
    if (!pantalla)
        return false;
    switch (pantalla->caso) {
    case Caso::antesDeMedir:
    case Caso::campo:
    case Caso::sonando:
    case Caso::terminada:
    case Caso::falla:
        return true;
    case Caso::ruido:
    case Caso::ruidoNoDa:
        return false;
    }
    return false;
}

bool midiendoAlgo(bool tomaEnCurso, const Pantalla& pantalla, bool midiendoPro)
{
    return tomaEnCurso || es(pantalla, Caso::ruido) || midiendoPro;
}

// When nothing is stopped the same screen comes back, so the caller can store the result either
// way.
ParadaDeRuido pararRuido(const Pantalla& pantalla)
{
    if (!es(pantalla, Caso::ruido))
        return {false, pantalla};
    return {true, std::nullopt};
}

// The error text is used only for FinDeToma::error; the other endings ignore it.
Pantalla pantallaAlTerminarMal(qint64 posicion, FinDeToma fin, const QString& error)
{
    switch (fin) {
    case FinDeToma::cancelada:
    case FinDeToma::ruidoSubio:
        return PantallaDeToma::campo(posicion);
    case FinDeToma::entradaDesconectada:
        return std::nullopt;
    case FinDeToma::error: {
        // The failure keeps the position it stopped at, so going on resumes it.
        PantallaDeToma falla = PantallaDeToma::falla(error);
        falla.posicion = posicion;
        return falla;
    }
    }
    return std::nullopt;
}

} // namespace Medicion
