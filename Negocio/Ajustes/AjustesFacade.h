#pragma once
// The settings window's model: sections, search, and the operations of every section.
// The settings themselves live in `Ajustes`; this object holds what the window shows that
// is not a setting (section, search, busy text, notice, open overlays) and runs the actions.

#include "Dominio/Catalogo/Catalogo.h"
#include "Dominio/Catalogo/Material.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class Ajustes;
class Tomador;
struct Proyecto;

class AjustesFacade : public QObject {
    Q_OBJECT

public:
    // Declaration order is the sidebar order; the case name is the word of "--ajustes".
    enum class Seccion {
        general, apariencia, proyectos,
        audio, microfono, medicion, objetivos, normas,
        catalogo, cotizacion, informe, marca,
        atajos, datos,
    };

    struct Grupo {
        QString titulo;
        std::vector<Seccion> secciones;
        bool operator==(const Grupo&) const = default;
    };

    static const std::vector<Seccion>& todas();
    static QString id(Seccion s);
    // Exactly the case name (case-sensitive, no trimming); none for any other word.
    static std::optional<Seccion> seccionDe(const QString& id);
    static QString nombre(Seccion s);
    static QString subtitulo(Seccion s);
    static QString icono(Seccion s);
    static QString palabras(Seccion s);
    // The four sidebar groups, unfiltered.
    static const std::vector<Grupo>& gruposFijos();

    // Uses `Ajustes::compartidos()`; the shell hands in the engine and callbacks by setters.
    explicit AjustesFacade(QObject* padre = nullptr);
    // The same over another settings object (tests, walkthroughs).
    explicit AjustesFacade(Ajustes& ajustes, QObject* padre = nullptr);

    Ajustes& ajustes() const { return ajustes_; }

    Tomador* tomador() const { return tomador_; }
    void fijarTomador(Tomador* tomador) { tomador_ = tomador; }
    // The study window's active project at the time of the call, or null.
    using ProyectoAbierto = std::function<const Proyecto*()>;
    const Proyecto* proyectoAbierto() const;
    void fijarProyectoAbierto(ProyectoAbierto f);
    // Called after the window stopped metering, so the study model can take the microphone back.
    void fijarAlSoltarMicrofono(std::function<void()> f);
    void soltarMicrofono() const;

    Seccion seccion() const { return seccion_; }
    void fijarSeccion(Seccion s);
    QString busqueda() const { return busqueda_; }
    void fijarBusqueda(const QString& texto);
    // The sidebar filtered by `busqueda` (see `coincide`).
    std::vector<Grupo> grupos() const;
    // Whether a typed search finds a section: trimmed, lower-cased, same normalisation,
    // plain substring of the Spanish name and the search words. Accents count.
    static bool coincide(Seccion s, const QString& busqueda);

    std::optional<QString> ocupado() const { return ocupado_; }
    std::optional<QString> aviso() const { return aviso_; }
    void fijarAviso(const std::optional<QString>& texto);
    // A notice that begins with "No " or contains "no se pudo" is drawn as a warning.
    static bool esAdvertencia(const QString& aviso);

    std::optional<QString> idioma() const { return idioma_; }
    bool idiomaCambiado() const { return idiomaCambiado_; }
    // Stores the interface language for the next start (none: the system's); this run keeps its own.
    void cambiarIdioma(const std::optional<QString>& codigo);
    // Stores the currency and says that nothing already priced was converted.
    void cambiarMoneda(const QString& codigo);

    std::optional<Catalogo::Proveedor> proveedorAbierto() const { return proveedorAbierto_; }
    void fijarProveedorAbierto(const std::optional<Catalogo::Proveedor>& p);
    std::optional<Material> materialAbierto() const { return materialAbierto_; }
    void fijarMaterialAbierto(const std::optional<Material>& m);
    bool mostrandoCatalogo() const { return mostrandoCatalogo_; }
    void fijarMostrandoCatalogo(bool si);
    std::optional<QString> quitarConfirmado() const { return quitarConfirmado_; }

    // The folder the data page and the export take the projects from (no test override).
    static QString carpetaDeProyectos(const std::optional<QString>& ajuste);

    // Writes the export archive at `destino` (chosen by the window's save panel) in the
    // background: a sibling temporary file renamed over `destino` when complete, so a good
    // earlier archive is never lost. Does nothing while another long action runs.
    void exportarA(const QString& destino);

    // Reads a supplier price list (UTF-8, else Windows-1252) and stores each known key's price.
    void importarPreciosDe(const QString& ruta);
    // The import's month text, as "dic 2026".
    static QString fechaDeImportacion(const QDate& dia);

    // Deletes the raw take audio of a package older than `dias` days at `ahora` (the study
    // model calls this on opening a package). Below one day nothing is deleted.
    static void podarAudio(const QString& paquete, int dias,
                           const QDateTime& ahora = QDateTime::currentDateTimeUtc());

signals:
    void seccionCambio();
    void busquedaCambio();
    void ocupadoCambio();
    void avisoCambio();
    void overlaysCambio();
    void idiomaCambio();
    // The archive is complete at `ruta` (the shell reveals it in the file manager).
    void exportado(const QString& ruta);

private:
    void fijarOcupado(const std::optional<QString>& texto);
    void terminarExportacion(const QString& destino, const QString& fallo);
    void alFallarElGuardado();

    Ajustes& ajustes_;
    Tomador* tomador_ = nullptr;
    ProyectoAbierto proyectoAbierto_;
    std::function<void()> alSoltarMicrofono_;
    Seccion seccion_ = Seccion::general;
    QString busqueda_;
    std::optional<QString> ocupado_;
    std::optional<QString> aviso_;
    std::optional<QString> idioma_;
    bool idiomaCambiado_ = false;
    std::optional<Catalogo::Proveedor> proveedorAbierto_;
    std::optional<Material> materialAbierto_;
    bool mostrandoCatalogo_ = false;
    std::optional<QString> quitarConfirmado_;
};
