#pragma once
// Everything the self-tests compute with, as replaceable functions: the run uses the
// real ones, and a test can hand in a broken one to see its check fail. A service left
// empty makes every check that needs it fail.

#include "Dominio/Proyecto/Barrido.h"
#include "Dominio/Proyecto/Posicion.h"
#include "Dominio/Proyecto/Proyecto.h"
#include "Dominio/Proyecto/Punto.h"
#include "Dominio/Proyecto/Recinto.h"
#include "Herramientas/Simulador/Simulador.h"
#include "Nucleo/Analisis/Analisis.h"
#include "Nucleo/Analisis/Decaimiento.h"
#include "Nucleo/Audio/Calibracion.h"
#include "Nucleo/DSP/DSP.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace Pruebas {

// Where a dropped opening lands: the face of its wall and the distance from its first corner.
struct Imantada {
    QString cara;
    double aLaEsquina = 0;
};

// Minimum distances of a microphone position, m.
struct Reglas {
    double aMuro = 1;
    double entrePosiciones = 2;
    double aBocina = 1;
    double aEje = 0.25;
};

// One broken position rule: whether it is the wall rule, and its text.
struct Falta {
    bool deMuro = false;
    QString texto;
};

template <typename F>
using Servicio = std::function<F>;

struct Servicios {
    // The signal chain.
    Servicio<std::vector<float>(const std::vector<float>&, const std::vector<float>&)> convolucion;
    Servicio<std::vector<float>(const std::vector<float>& barrido, double f1, double f2, double duracion, double fs)>
        inverso;
    Servicio<DSP::RespuestaAlImpulso(const std::vector<float>& grabacion, const std::vector<float>& inverso, double fs,
                                     double largo)>
        respuestaAlImpulso;
    Servicio<std::vector<float>(int log2n, double fs, std::uint64_t semilla)> ruidoRosa;
    Servicio<std::vector<float>(const std::vector<float>& grabacion, const std::vector<float>& periodo, double fs,
                                double largo)>
        respuestaPeriodica;
    Servicio<std::vector<float>(const std::vector<float>&, double centro, double fs)> octava;
    Servicio<std::vector<float>(const std::vector<float>&, double de, double a)> remuestrear;
    Servicio<std::vector<float>(double t, double duracion, double fs, std::uint64_t semilla)> irSintetica;
    Servicio<std::vector<Decaimiento::Banda>(const std::vector<float>&, double fs, const Decaimiento::Exigencia&)>
        analizar;
    Servicio<Decaimiento::Banda(const std::vector<float>&, double centro, double fs, const Decaimiento::Exigencia&)>
        analizarBanda;
    Servicio<int(const std::vector<double>& niveles)> nc;
    Servicio<std::optional<Calibracion>(const QString& ruta)> leerCalibracion;
    // The index alone; none when it cannot be computed.
    Servicio<std::optional<double>(const std::vector<float>&, double fs, const std::vector<double>& relaciones)> sti;
    Servicio<QString(const QString&)> traducir;
    Servicio<std::vector<double>(int cuantas, double desde, double hasta)> frecuencias;
    Servicio<std::vector<double>(const std::vector<float>&, double fs, double fraccion, const std::vector<double>&)>
        respuesta;
    Servicio<std::vector<Analisis::Pico>(const std::vector<double>& curva, const std::vector<double>& en, double hasta,
                                         double minimo)>
        picos;
    Servicio<Analisis::Cascada(const std::vector<float>&, double fs, double desde, double hasta, double pasoMS,
                               double hastaMS, double ventanaMS, double inicioMS)>
        cascada;

    // The room, its plan and the simulated measurement.
    Servicio<Proyecto()> casaReforma;
    Servicio<double(const Recinto&)> volumen;
    Servicio<std::vector<double>(const Recinto&)> reverberacion;  // with no pieces
    Servicio<std::vector<double>(double largo, double ancho, double alto, double hasta)> modos;  // their frequencies
    Servicio<std::vector<QString>(const Recinto&)> muros;  // the face id of each wall, in order
    Servicio<double(const std::vector<Punto>&)> areaEnPlanta;
    Servicio<Recinto(const Recinto&, qint64 indice, const Punto& a)> moverVertice;
    Servicio<std::optional<Recinto>(const Recinto&, qint64 enMuro, const Punto& en)> insertarVertice;
    Servicio<std::optional<Recinto>(const Recinto&, qint64 indice)> quitarVertice;
    Servicio<std::optional<Imantada>(const Punto&, double ancho, const Recinto&, std::optional<double> paso)>
        imantarAbertura;
    Servicio<std::vector<Posicion>(const Recinto&, qint64 cuantas, const Reglas&, double altura)> proponerPosiciones;
    Servicio<std::vector<Falta>(const Punto&, const Recinto&, const Reglas&)> faltasEnPunto;
    Servicio<std::vector<Falta>(const Posicion&, const std::vector<Posicion>&, const Recinto&, const Reglas&)>
        faltasDePosicion;
    Servicio<Barrido(const Proyecto&, const QDateTime& fecha, std::optional<qint64> posiciones,
                     Simulador::Respuestas& cache)>
        simular;
};

// The services of this build.
Servicios serviciosReales();

} // namespace Pruebas
