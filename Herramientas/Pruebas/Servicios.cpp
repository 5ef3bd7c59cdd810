/*
 * Fills the table of functions the checks call with the real implementations. Functions that
 * already fit are stored directly, while others are wrapped in lambdas that convert arguments and
 * cut results down, so the checks see the Reglas, Falta and Imantada of this namespace instead of
 * the Acustica and Geometria ones. The lambdas capture nothing, so a single entry can be replaced
 * without affecting the rest.
 */
#include "Herramientas/Pruebas/Servicios.h"

#include "Dominio/Acustica/Absorcion.h"
#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Acustica/Modos.h"
#include "Dominio/Acustica/Posiciones.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Geometria/Edicion.h"
#include "Dominio/Pasos/Ejemplos.h"
#include "Nucleo/Analisis/CurvasNC.h"
#include "Nucleo/Analisis/Inteligibilidad.h"
#include "Nucleo/DSP/DSP+Tercios.h"


#include <variant>

namespace Pruebas {

namespace {

// Copies the four distances one by one. A distance added to Reglas must be copied here too, or
// changing it in a check would have no effect on the rules applied.
Acustica::ReglasDePosicion reglasDe(const Reglas& r)
{
    Acustica::ReglasDePosicion reglas;
    reglas.aMuro = r.aMuro;
    reglas.entrePosiciones = r.entrePosiciones;
    reglas.aBocina = r.aBocina;
    reglas.aEje = r.aEje;
    return reglas;
}

// Of the kind of rule only a flag survives: the Muro case gives true, every other case false.
// Order is kept, and no faults gives an empty list.
std::vector<Falta> faltasDe(const std::vector<Acustica::Falta>& faltas)
{
    std::vector<Falta> resultado;
    for (const Acustica::Falta& falta : faltas)
        resultado.push_back({std::holds_alternative<Acustica::Falta::Muro>(falta.caso), falta.texto()});
    return resultado;
}

} // namespace

Servicios serviciosReales()
{
    Servicios s;
    s.convolucion = DSP::convolucion;
    s.inverso = DSP::inverso;
    s.respuestaAlImpulso = [](const std::vector<float>& grabacion, const std::vector<float>& inverso, double fs,
                              double largo) { return DSP::respuestaAlImpulso(grabacion, inverso, fs, largo); };
    s.ruidoRosa = DSP::ruidoRosa;
    s.respuestaPeriodica = DSP::respuestaPeriodica;
    s.octava = [](const std::vector<float>& senal, double centro, double fs) { return DSP::octava(senal, centro, fs); };
    s.remuestrear = DSP::remuestrear;
    s.irSintetica = Decaimiento::irSintetica;
    s.analizar = Decaimiento::analizar;
    s.analizarBanda = Decaimiento::analizarBanda;
    s.nc = CurvasNC::nc;
    s.leerCalibracion = Calibracion::leer;
    // A failed computation is passed on as none rather than 0, which a check could mistake for a
    // very poor but valid index.
    s.sti = [](const std::vector<float>& ir, double fs, const std::vector<double>& relaciones) -> std::optional<double> {
        const std::optional<STI::Resultado> r = STI::desdeIR(ir, fs, relaciones);
        if (!r)
            return std::nullopt;
        return r->sti;
    };
    s.traducir = Idioma::traducir;
    s.frecuencias = Analisis::frecuencias;
    s.respuesta = Analisis::respuesta;
    s.picos = Analisis::picos;
    s.cascada = Analisis::cascada;

    s.casaReforma = Ejemplos::casaReforma;
    s.volumen = Acustica::volumen;
    s.reverberacion = [](const Recinto& r) { return Acustica::reverberacion(r, {}); };
    // Reduces each mode to its frequency, in the order Acustica::modos returns them.
    s.modos = [](double largo, double ancho, double alto, double hasta) {
        std::vector<double> f;
        for (const Acustica::Modo& modo : Acustica::modos(largo, ancho, alto, hasta))
            f.push_back(modo.f);
        return f;
    };
    s.muros = [](const Recinto& r) {
        std::vector<QString> caras;
        for (const Acustica::Muro& muro : Acustica::muros(r))
            caras.push_back(muro.cara.id);
        return caras;
    };
    s.areaEnPlanta = Acustica::areaEnPlanta;
    s.simular = Simulador::barrido;
    s.moverVertice = Geometria::moverVertice;
    s.insertarVertice = Geometria::insertarVertice;
    s.quitarVertice = Geometria::quitarVertice;
    s.imantarAbertura = [](const Punto& p, double ancho, const Recinto& en,
                           std::optional<double> paso) -> std::optional<Imantada> {
        const std::optional<Geometria::Imantada> g = Geometria::imantarAbertura(p, ancho, en, paso);
        if (!g)
            return std::nullopt;
        // The two Imantada types are distinct, so the face and the distance are carried over by
        // hand.
        return Imantada{g->cara, g->aLaEsquina};
    };
    // Only the proposed positions are handed on; the rest of the result is dropped.
    s.proponerPosiciones = [](const Recinto& r, qint64 cuantas, const Reglas& reglas, double altura) {
        return Acustica::proponerPosiciones(r, cuantas, reglasDe(reglas), altura).posiciones;
    };
    s.faltasEnPunto = [](const Punto& p, const Recinto& r, const Reglas& reglas) {
        return faltasDe(Acustica::faltas(p, r, reglasDe(reglas)));
    };
    s.faltasDePosicion = [](const Posicion& de, const std::vector<Posicion>& en, const Recinto& r,
                            const Reglas& reglas) { return faltasDe(Acustica::faltas(de, en, r, reglasDe(reglas))); };
    return s;
}

} // namespace Pruebas
