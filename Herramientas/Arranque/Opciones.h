#pragma once
// What the command line asks of a start: the start-up sequence's own options, the
// harness options that put the study model into a named state, and the snapshot. Reading
// them is a pure function of the argument list; applying them is Arranque::aplicar.
//
// Forms: a flag counts when some argument equals it exactly, wherever it stands (even as
// the value of another option). A valued option takes the argument after its first exact
// occurrence; as the last argument it has no value. A value outside its vocabulary is
// dropped here, so every field below holds only values the program knows.

#include "Dominio/Comun/Vocabulario.h"
#include "Dominio/Proyecto/Bocina.h"
#include "Dominio/Proyecto/Punto.h"
#include "Dominio/Proyecto/SistemaDeBocinas.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "SistemaDeDiseno/Primario.h"
#include "SistemaDeDiseno/Tema.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

namespace Arranque {

// "--seleccion": a plan selection by name.
struct SeleccionPedida {
    enum class Caso { resumen, superficies, geometria, posiciones, abertura, cota, posicion, vertice, bocina, cara, elemento };
    Caso caso = Caso::resumen;
    int numero = 0;                          // posicion, vertice
    Bocina::Letra letra = Bocina::Letra::a;  // bocina
    QString cara;                            // cara
    bool operator==(const SeleccionPedida&) const = default;
};

struct Opciones {
    // ---- The start-up sequence ----
    bool algunGuion = false;  // some argument begins with "--": no updater, no usage ping
    bool pruebas = false;
    bool recorridos = false;
    std::optional<quint64> explorar;  // "--explorar <semilla>": the seeded walk of the windows
    std::optional<int> acciones;      // "--acciones <n>": how many actions it takes (from 1)
    bool conSonido = false;           // "--con-sonido": the walk measures through the sound server
    std::optional<int> seguirEn;      // "--seguir-en <n>": the walk goes on at action n (from 2), its folder kept
    bool sembrar = false;
    bool sembrarLargos = false;  // the samples again, with long names and clients (layout checks)
    std::optional<QString> pro;      // a sample name EjemplosPro knows
    bool ejemplos = false;
    std::optional<int> ejemplo;      // a whole number from 0 (the upper bound is the tabs')
    bool medido = false;
    bool primeraVez = false;
    std::optional<QString> inicioPaso;  // any value: the start window opens, known steps act
    std::optional<QString> ajustes;     // a settings section's case name
    QStringList paquetes;               // arguments ending in ".qlv" that are no option value
    bool reabrir = false;               // "--reabrir": once up, relaunch as the settings' button does

    // ---- The harness, in the order it applies them ----
    std::optional<Vista> vista;
    std::optional<Distribucion> distribucion;
    std::optional<bool> caja;  // "--caja" wins over "--sin-caja"
    std::optional<Herramienta> herramienta;
    std::optional<Panel> panel;
    bool pasosPlegados = false;
    std::optional<double> objetivo;
    std::optional<EstudioFacade::EstadoDeMezcladora> mezcladora;
    std::optional<Punto> cursor;
    std::optional<SistemaDeBocinas> sistema;
    std::optional<Bocina::Letra> sin;
    std::optional<Bocina::Letra> bocina;
    bool cotas = false;
    bool historialLargo = false;  // a few room edits with long titles (layout checks)
    bool punta = false;
    bool variantes = false;
    bool borrarRecinto = false;
    bool abertura = false;
    std::optional<EstudioFacade::PestanaDeAnalisis> pestana;
    std::optional<QString> normas;  // "astm" selects astm, any other value iso
    // "--banda": outer absent = option absent; inner absent = all bands.
    std::optional<std::optional<int>> banda;
    bool hallazgos = false;
    bool catalogo = false;
    std::optional<QString> buscar;  // "-" already turned into the empty text
    bool avisos = false;
    bool error = false;
    std::optional<Tema> tema;
    std::optional<Primario> primario;
    bool temaPedido = false;        // "--tema" or "--primario" had a value, known or not
    std::optional<QString> modalAjustes;
    std::optional<QString> pdf;
    bool pieza = false;
    std::optional<QString> modal;
    bool sinMuro = false;
    std::optional<int> posicionAnalisis;
    std::optional<QString> salidas;
    std::optional<QString> diseno;
    bool sonda = false;
    std::optional<SeleccionPedida> seleccion;
    std::optional<int> pestanaDeTarjeta;  // "--pestana-tarjeta": the tab of the card shown
    bool tarjetaSuelta = false;           // "--tarjeta-suelta": the card torn off, and pictured
    std::optional<QString> simular;
    bool margenCorto = false;

    // ---- The window snapshot ----
    std::optional<QString> foto;
    double esperar = 2.0;
    std::optional<QSize> tamano;  // "--tamano 1180x760": the pictured window's size, in points
    bool ventanas = false;
    bool toma = false;
    bool fotoDeAjustes = false;  // "--ajustes" is given, whatever its value

    bool operator==(const Opciones&) const = default;
};

// The options of an argument list whose first element is the program path.
Opciones leer(const QStringList& argumentos);

// The settings sections by case name, in their order.
const QStringList& secciones();
// The start-window steps "--inicio-paso" acts on.
const QStringList& pasosDeInicio();

// "--cursor": the value split at commas, empty pieces and pieces that are no number
// dropped; a point only when exactly two numbers remain.
std::optional<Punto> puntoDe(const QString& texto);

// "--tamano": "<ancho>x<alto>", each a whole number from 100 to 10000.
std::optional<QSize> tamanoDe(const QString& texto);

} // namespace Arranque
