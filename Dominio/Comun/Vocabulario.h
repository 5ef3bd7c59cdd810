#pragma once
// The fixed vocabulary of the study window: views, plan tools, side panels, panel
// layouts and the microphone state sentence. Text values leave the program (stored
// layouts, shortcut overrides, command-line options) and must never change.
//
// Each type wraps an unscoped enumeration so that cases read `Herramienta::muro` and
// switch statements work, while the tables travel with the type.

#include "Dominio/Proyecto/Trabajo.h"

#include <QChar>
#include <QHash>
#include <QString>

#include <optional>
#include <span>
#include <vector>

class Herramienta {
public:
    enum Caso {
        elegir, mano, zoom, muro, puntos, abertura, cota, bocina, escucha, posicion, medirAqui,
        recorrido, sonda, reflexion, modo, pieza, trampa, difusor, cobertura, texto, partida,
    };
    static constexpr int cuantas = 21;

    constexpr Herramienta(Caso c) : caso_(c) {}
    constexpr operator Caso() const { return caso_; }

    static std::span<const Herramienta> todas();
    static std::optional<Herramienta> deTexto(const QString& texto);

    QString valor() const;  // the text value, equal to the case name
    QString nombre() const; // Spanish source text; screens translate it
    QString icono() const;
    QChar teclaDeFabrica() const;
    // The user's own shortcut when the settings hold one for this tool, else the factory letter.
    QString tecla() const;

    // The user's shortcuts by tool text value; replaced whole when the settings are applied.
    static QHash<QString, QString> teclasPropias();
    static void ponerTeclasPropias(QHash<QString, QString> teclas);

private:
    Caso caso_;
};

class Vista {
public:
    enum Caso { recinto, medicion, analisis, diseno, salidas };

    struct Grupo {
        QString rotulo; // Spanish source text
        std::vector<Herramienta> herramientas;
        bool operator==(const Grupo&) const = default;
    };

    constexpr Vista(Caso c) : caso_(c) {}
    constexpr operator Caso() const { return caso_; }

    static std::span<const Vista> todas();
    static std::optional<Vista> deTexto(const QString& texto);

    QString valor() const;
    QString nombre() const;
    // The tool groups of the view for room-acoustics jobs.
    std::vector<Grupo> grupos() const;
    // The tool groups of the view for a job kind.
    std::vector<Grupo> grupos(Trabajo trabajo) const;

private:
    Caso caso_;
};

class Panel {
public:
    enum Caso { inspector, proyecto, capas, biblioteca, historial };

    constexpr Panel(Caso c) : caso_(c) {}
    constexpr operator Caso() const { return caso_; }

    static std::span<const Panel> todos();
    static std::optional<Panel> deTexto(const QString& texto);

    QString valor() const;
    QString nombre() const;

private:
    Caso caso_;
};

class Distribucion {
public:
    enum Caso { ladoALado, apilados, unoALaVez };

    constexpr Distribucion(Caso c) : caso_(c) {}
    constexpr operator Caso() const { return caso_; }

    static std::span<const Distribucion> todas();
    static std::optional<Distribucion> deTexto(const QString& texto);

    QString valor() const;

private:
    Caso caso_;
};

// The state of the measurement microphone, as the study model determines it.
struct EstadoDelMicrofono {
    enum Caso { conectado, soloIntegrado, desconectado, ninguno };
    Caso caso = ninguno;
    QString nombre;         // empty for `ninguno`
    bool calibrado = false; // only meaningful for `conectado`

    static EstadoDelMicrofono deConectado(const QString& nombre, bool calibrado) { return {conectado, nombre, calibrado}; }
    static EstadoDelMicrofono deSoloIntegrado(const QString& nombre) { return {soloIntegrado, nombre, false}; }
    static EstadoDelMicrofono deDesconectado(const QString& nombre) { return {desconectado, nombre, false}; }

    // The localised sentence that describes the state.
    QString detalle() const;

    bool operator==(const EstadoDelMicrofono&) const = default;
};

// Hashing by case, so the vocabulary can key Qt's hashed containers.
inline size_t qHash(Herramienta h, size_t semilla = 0) { return ::qHash(int(Herramienta::Caso(h)), semilla); }
inline size_t qHash(Vista v, size_t semilla = 0) { return ::qHash(int(Vista::Caso(v)), semilla); }
inline size_t qHash(Panel p, size_t semilla = 0) { return ::qHash(int(Panel::Caso(p)), semilla); }
inline size_t qHash(Distribucion d, size_t semilla = 0) { return ::qHash(int(Distribucion::Caso(d)), semilla); }
