#pragma once
// Puts the user's theme and accent into effect for the whole application.
// Tokens follow the theme by themselves; accent colours are computed when drawn, so
// views that use them rebuild when `version` changes.

#include "SistemaDeDiseno/Fichas.h"
#include "SistemaDeDiseno/Primario.h"
#include "SistemaDeDiseno/Tema.h"

#include <QDBusVariant>
#include <QObject>
#include <QPalette>

#include <optional>

class Apariencia : public QObject {
    Q_OBJECT
    Q_PROPERTY(int version READ version NOTIFY versionCambiada)

public:
    static Apariencia& compartida();

    // Counts accent changes; a theme change alone never bumps it.
    int version() const { return version_; }
    Tema tema() const { return tema_; }
    Primario primario() const { return primario_; }

    // The appearance tokens resolve to: the chosen one, or the desktop's for `sistema`
    // (none when the desktop gives no answer, which tokens draw as dark).
    std::optional<Aspecto> aspecto() const;

    void aplicar(Tema tema, Primario primario);

    // The application palette built from the tokens.
    static QPalette paleta(std::optional<Aspecto> aspecto);

    // While alive, tokens resolve to `aspecto` whatever the theme: printed pages are
    // always drawn light. Main thread only; guards nest.
    class Forzado {
    public:
        explicit Forzado(Aspecto aspecto);
        ~Forzado();
        Forzado(const Forzado&) = delete;
        Forzado& operator=(const Forzado&) = delete;

    private:
        std::optional<Aspecto> anterior_;
    };

Q_SIGNALS:
    void versionCambiada(int version);
    void aspectoCambiado();

private Q_SLOTS:
    void alCambiarAjusteDelPortal(const QString& espacio, const QString& clave, const QDBusVariant& valor);

private:
    Apariencia();
    std::optional<Aspecto> aspectoElegido() const;
    void consultarElPortal();
    std::optional<Aspecto> aspectoDelSistema() const;
    void ponerLaPaleta();

    int version_ = 0;
    Tema tema_ = Tema::sistema;
    Primario primario_ = Primario::violeta;
    bool portalConsultado_ = false;
    std::optional<Aspecto> delPortal_;
    std::optional<QPalette> paletaDelSistema_;
    std::optional<Aspecto> forzado_;
};
