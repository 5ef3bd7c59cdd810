/*
 * Holds the fixed words of the study window in tables indexed by case number and answers lookups
 * from them. A case reads its row directly; a text finds its case by comparison with each case's
 * own text value, so both directions share one table. Views then assemble tools into groups, by
 * view alone or by view and job kind. The user's shortcuts are the one piece of state that changes
 * at run time, kept behind a mutex and consulted before the factory letter.
 */
#include "Dominio/Comun/Vocabulario.h"

#include "Dominio/Comun/Idioma.h"

#include <QMutex>
#include <QMutexLocker>

#include <array>

namespace {

// One tool's row, found by using the case as an index, so the rows must follow the enumeration.
// The array's size comes from cuantas: an extra row does not compile, but a forgotten one leaves
// null pointers at the end. Letters repeat, as P for puntos, posicion and partida; no view's
// groups below hold two tools with the same factory letter.
struct FilaDeHerramienta {
    const char* valor;
    const char* nombre;
    const char* icono;
    char tecla;
};

// In the order of Herramienta::Caso.
constexpr std::array<FilaDeHerramienta, Herramienta::cuantas> filasDeHerramientas{{
    {"elegir", "Elegir", "cursor", 'V'},
    {"mano", "Mano", "mano", 'H'},
    {"zoom", "Zoom", "search", 'Z'},
    {"muro", "Muro", "pluma", 'M'},
    {"puntos", "Puntos", "plumilla", 'P'},
    {"abertura", "Abertura", "ventana", 'A'},
    {"cota", "Cota", "regla", 'C'},
    {"bocina", "Bocina", "spk", 'S'},
    {"escucha", "Escucha", "hp", 'E'},
    {"posicion", "Posición", "mic", 'P'},
    {"medirAqui", "Medir aquí", "play", 'R'},
    {"recorrido", "Recorrido", "onda", 'R'},
    {"sonda", "Sonda", "diana", 'I'},
    {"reflexion", "Reflexión", "onda", 'F'},
    {"modo", "Modo", "vol", 'D'},
    {"pieza", "Pieza", "panelmuro", 'B'},
    {"trampa", "Trampa", "trampaesquina", 'T'},
    {"difusor", "Difusor", "difusorqrd", 'F'},
    {"cobertura", "Cobertura", "cobertura", 'K'},
    {"texto", "Texto", "texto", 'T'},
    {"partida", "Partida", "recibo", 'P'},
}};

// Builds the array of cases 0 to N-1 at compile time by casting each index to the enumeration, so
// the enumerators must be consecutive from zero and N must match their count.
template <class T, std::size_t N>
constexpr std::array<T, N> casos()
{
    return [] <std::size_t... I>(std::index_sequence<I...>) {
        return std::array<T, N>{T(static_cast<typename T::Caso>(I))...};
    }(std::make_index_sequence<N>{});
}

constexpr auto todasLasHerramientas = casos<Herramienta, Herramienta::cuantas>();
constexpr auto todasLasVistas = casos<Vista, 5>();
constexpr auto todosLosPaneles = casos<Panel, 5>();
constexpr auto todasLasDistribuciones = casos<Distribucion, 3>();

// Text value first, shown name second, in the order of Vista::Caso.
constexpr std::array<std::pair<const char*, const char*>, 5> filasDeVistas{{
    {"recinto", "Recinto"},
    {"medicion", "Medición"},
    {"analisis", "Análisis"},
    {"diseno", "Diseño"},
    {"salidas", "Salidas"},
}};

// In the order of Panel::Caso. The two texts can differ: inspector is shown as "Propiedades".
constexpr std::array<std::pair<const char*, const char*>, 5> filasDePaneles{{
    {"inspector", "Propiedades"},
    {"proyecto", "Proyecto"},
    {"capas", "Capas"},
    {"biblioteca", "Biblioteca"},
    {"historial", "Historial"},
}};

constexpr std::array<const char*, 3> valoresDeDistribucion{"ladoALado", "apilados", "unoALaVez"};

// Linear search with an exact, case-sensitive match: "muro" finds Herramienta::muro, while "Muro"
// finds nothing and gives nullopt.
template <class T, std::size_t N, class Valor>
std::optional<T> buscarCaso(const std::array<T, N>& todos, const QString& texto, Valor valor)
{
    for (const T& caso : todos)
        if (valor(caso) == texto)
            return caso;
    return std::nullopt;
}

struct TeclasPropias {
    QMutex cerrojo;
    QHash<QString, QString> teclas;
};

// Created on the first call, with C++ guaranteeing a single initialisation across threads.
TeclasPropias& teclasPropiasGuardadas()
{
    static TeclasPropias t;
    return t;
}

Vista::Grupo navegar()
{
    return {QStringLiteral("Navegar"), {Herramienta::elegir, Herramienta::mano, Herramienta::zoom}};
}

} // namespace

// Herramienta

std::span<const Herramienta> Herramienta::todas() { return todasLasHerramientas; }

std::optional<Herramienta> Herramienta::deTexto(const QString& texto)
{
    return buscarCaso(todasLasHerramientas, texto, [](Herramienta h) { return h.valor(); });
}

QString Herramienta::valor() const { return QString::fromUtf8(filasDeHerramientas[caso_].valor); }
QString Herramienta::nombre() const { return QString::fromUtf8(filasDeHerramientas[caso_].nombre); }
QString Herramienta::icono() const { return QString::fromUtf8(filasDeHerramientas[caso_].icono); }
QChar Herramienta::teclaDeFabrica() const { return QLatin1Char(filasDeHerramientas[caso_].tecla); }

QString Herramienta::tecla() const
{
    auto& t = teclasPropiasGuardadas();
    QMutexLocker cerrado(&t.cerrojo);
    // The map is keyed by text value, and an entry that is present wins even when its text is
    // empty. The string is copied out before the lock is released.
    const auto it = t.teclas.constFind(valor());
    if (it != t.teclas.constEnd())
        return *it;
    return QString(teclaDeFabrica());
}

QHash<QString, QString> Herramienta::teclasPropias()
{
    auto& t = teclasPropiasGuardadas();
    QMutexLocker cerrado(&t.cerrojo);
    // A copy leaves the lock's scope, so the caller can read it while another thread replaces the
    // map.
    return t.teclas;
}

void Herramienta::ponerTeclasPropias(QHash<QString, QString> teclas)
{
    auto& t = teclasPropiasGuardadas();
    QMutexLocker cerrado(&t.cerrojo);
    // Nothing is merged: a tool absent from the new map goes back to its factory letter.
    t.teclas = std::move(teclas);
}

// Vista

std::span<const Vista> Vista::todas() { return todasLasVistas; }

std::optional<Vista> Vista::deTexto(const QString& texto)
{
    return buscarCaso(todasLasVistas, texto, [](Vista v) { return v.valor(); });
}

QString Vista::valor() const { return QString::fromUtf8(filasDeVistas[caso_].first); }
QString Vista::nombre() const { return QString::fromUtf8(filasDeVistas[caso_].second); }

std::vector<Vista::Grupo> Vista::grupos() const
{
    using H = Herramienta;
    switch (caso_) {
    case recinto:
        return {navegar(),
                {QStringLiteral("Dibujar"), {H::muro, H::puntos, H::abertura, H::cota}},
                {QStringLiteral("Acústica"), {H::bocina, H::escucha}}};
    case medicion:
        return {navegar(), {QStringLiteral("Plan"), {H::posicion}}};
    case analisis:
        return {navegar(), {QStringLiteral("Mirar"), {H::sonda}}};
    case diseno:
        return {navegar(),
                {QStringLiteral("Tratar"), {H::pieza, H::trampa, H::difusor}},
                {QStringLiteral("Comprobar"), {H::cobertura}}};
    case salidas:
        // No tools at all here, not even the navigation group.
        return {};
    }
    return {};
}

// Starts from the job kind and overrides the views that differ; the rest fall back to grupos().
// For Trabajo::impacto, recinto loses the "Acústica" group, medicion has no tools, analisis keeps
// navigation alone, and diseno and salidas stay as in grupos().
std::vector<Vista::Grupo> Vista::grupos(Trabajo trabajo) const
{
    using H = Herramienta;
    const auto soloNavegar = std::vector<Grupo>{navegar()};
    const auto dibujar = std::vector<Grupo>{
        navegar(), {QStringLiteral("Dibujar"), {H::muro, H::puntos, H::abertura, H::cota}}};
    switch (trabajo) {
    case Trabajo::acondicionamiento:
        return grupos();
    case Trabajo::aislamientoAereo:
    case Trabajo::impacto:
        switch (caso_) {
        case recinto: return dibujar;
        case medicion: return {};
        case analisis: return soloNavegar;
        default: return grupos();
        }
    case Trabajo::oficinaAbierta:
        switch (caso_) {
        case recinto: return dibujar;
        case medicion: return {navegar(), {QStringLiteral("Plan"), {H::recorrido}}};
        case analisis: return soloNavegar;
        default: return grupos();
        }
    // analisis and diseno drop their own tools and keep navigation; the other views use the
    // general groups.
    case Trabajo::prediccion:
        if (caso_ == analisis || caso_ == diseno)
            return soloNavegar;
        return grupos();
    }
    return grupos();
}

// Panel

std::span<const Panel> Panel::todos() { return todosLosPaneles; }

std::optional<Panel> Panel::deTexto(const QString& texto)
{
    return buscarCaso(todosLosPaneles, texto, [](Panel p) { return p.valor(); });
}

QString Panel::valor() const { return QString::fromUtf8(filasDePaneles[caso_].first); }
QString Panel::nombre() const { return QString::fromUtf8(filasDePaneles[caso_].second); }

// Distribucion

std::span<const Distribucion> Distribucion::todas() { return todasLasDistribuciones; }

std::optional<Distribucion> Distribucion::deTexto(const QString& texto)
{
    return buscarCaso(todasLasDistribuciones, texto, [](Distribucion d) { return d.valor(); });
}

QString Distribucion::valor() const { return QString::fromUtf8(valoresDeDistribucion[caso_]); }

// EstadoDelMicrofono

QString EstadoDelMicrofono::detalle() const
{
    // calibrado is read for conectado alone, and ninguno ignores nombre, so its sentence needs no
    // filling.
    switch (caso) {
    case conectado:
        if (calibrado)
            return Idioma::formato(QStringLiteral("%@ conectado y calibrado."), {nombre});
        return Idioma::formato(
            QStringLiteral("%@ conectado. Sin archivo de calibración, la lectura se corre en los extremos."), {nombre});
    case soloIntegrado:
        return Idioma::formato(
            QStringLiteral("Solo está %@. Sirve para probar; para medir hace falta uno de medición."), {nombre});
    case desconectado:
        return Idioma::formato(QStringLiteral("%@ no está conectado."), {nombre});
    case ninguno:
        return Idioma::traducir(QStringLiteral("No hay ningún micrófono conectado."));
    }
    return {};
}
