#pragma once
// The one settings object of the process. It holds the settings record, saves it under
// one key of the user's settings after every assignment (after a pause, for a value being
// typed), and keeps the process-wide values that mirror it (units, currency, catalogue,
// shortcuts, theme) in step.

#include "Dominio/Catalogo/Objetivo.h"
#include "Dominio/Comun/DestinoDeEscritura.h"
#include "Dominio/Proyecto/UsoDelCuarto.h"
#include "Nucleo/Audio/Calibracion.h"

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct Proyecto;

class QTimer;

class Ajustes : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString aviso READ aviso NOTIFY avisoCambio)
    Q_PROPERTY(QString error READ error NOTIFY errorCambio)

public:
    struct Datos;
    struct PlantillaPropia;

    ~Ajustes() override;

    // The single instance, loaded on first use.
    static Ajustes& compartidos();
    // A new object loaded from the stored settings under `llave` (walkthroughs and tests).
    static std::unique_ptr<Ajustes> cargar(const QString& llave = Ajustes::llave());

    // "ajustes.v2", or "ajustes.v2.pruebas" when Archivo::carpetaDePruebas is set; fixed per run.
    static QString llave();
    // The same, read from the environment now.
    static QString llaveDelEntorno();
    // Where an unreadable stored record is kept, on loading, before any save replaces it.
    QString llaveDelOriginal() const;

    const Datos& d() const;
    // Replaces the whole record: notifies only on a real change, re-applies, never saves.
    // A record holding a number that is not finite or a negative price is refused.
    bool fijarD(const Datos& nuevo);

    // Assigns one field: refused (false, `error` says why) when the record would hold a
    // number that is not finite or a negative price; otherwise the bounds of the field are
    // applied, the caches refreshed, readers notified and the record saved at once. A value
    // equal to the one held changes, tells and writes nothing.
    template <class T, class V>
    bool asignar(T Datos::*campo, V&& valor);
    // The same for a value being typed: readers are told at once, but the write waits for a
    // pause in the typing, so that a word is one write rather than one a key. A write that
    // waits is done by `guardarLoPendiente`, when the program quits, and when this object goes.
    template <class T, class V>
    bool asignarAlTeclear(T Datos::*campo, V&& valor);
    // Writes now a save that waits; true when none waited or it was written.
    bool guardarLoPendiente();
    bool hayGuardadoPendiente() const;
    // How long a typed value waits for the next key before it is written.
    static constexpr int esperaDelTecleoMS = 600;

    // Whether the last change of the record (the one `cambio` is telling) changed `campo`,
    // so that a reader redoes only what depends on it.
    template <class T>
    bool cambiado(T Datos::*campo) const;
    // Whether the last change changed nothing but these fields.
    template <class... T>
    bool soloCambiaron(T Datos::*... campos) const;
    // The same for an edit inside a list or dictionary field (one price, one template…).
    bool cambiar(const std::function<void(Datos&)>& cambio);

    // The calibration of the current orientation ("90°" picks calibracion90).
    std::optional<Calibracion> calibracionVigente() const;
    bool fijarCalibracionVigente(const std::optional<Calibracion>& calibracion);

    // The target of a room use for a room of that volume (m³).
    Objetivo objetivo(UsoDelCuarto uso, std::optional<double> volumen) const;
    // The target of a project: its use's row for the volume of its active room, with the
    // project's own time in place of the row's when it has one (never adjusted).
    Objetivo objetivo(const Proyecto& proyecto, std::optional<double> volumenDelRecintoActivo) const;

    // The record held in stored bytes: laid over the factory record, migrated and read key
    // by key (see Datos::deJsonCampoACampo). Absent when the bytes are not a JSON object.
    static std::optional<Datos> leerRegistro(const QByteArray& bytes, QStringList* ilegibles);

    // Where the user's settings file would be written for the application's names, and
    // whether it may be: a device, a pipe, a folder or a link to one would be replaced by
    // the first write, and a pipe would hold the first read for ever. Found without asking
    // QSettings, which reads the file as it is made; called before anything reads it.
    static DestinoDeEscritura archivoDeLasPreferencias();

    // Writes the record under `llave`; false (and `error` set) when it could not be written.
    bool guardar();
    // Refreshes the process-wide values from the record.
    void aplicar();

    // Some stored settings could not be read and took their factory values: told at every
    // start until dismissed, also after a save has replaced the unreadable record.
    QString aviso() const;
    void descartarAviso();
    // Why the last assignment was refused or the last save failed; empty after a success.
    QString error() const;

    // Layers above this one (theme, printed brand colour) register what they refresh.
    using AlAplicar = std::function<void(const Datos&)>;
    static void registrarAlAplicar(AlAplicar accion);

    // `marcaColor` as a colour: hexadecimal digits, optional "+", else 0x5A4DCF.
    static quint32 marcaHex(const QString& marcaColor);

signals:
    void cambio();
    void avisoCambio();
    void errorCambio();

private:
    explicit Ajustes(QString llave);
    void leerGuardado();
    // Keeps an unreadable stored record under its own key, with the fields that could not
    // be read; false when it was kept already and the user has seen the notice.
    bool apartarOriginal(const QByteArray& original, const QStringList& ilegibles);
    // `alMomento`: saved at once, else after a pause in the typing.
    bool asignarRegistro(Datos nuevo, bool alMomento = true);
    void guardarDespues();
    void fijarError(const QString& motivo);

    QString llave_;
    std::unique_ptr<Datos> datos_;
    // The record before its last change; absent until a change.
    std::unique_ptr<Datos> anterior_;
    QTimer* guardadoPendiente_ = nullptr;
    std::optional<QByteArray> originalIlegible_;
    QString aviso_;
    QString error_;
};

// The record, and `asignar`'s body, which needs it complete.
#include "Negocio/Ajustes/Datos.h"
