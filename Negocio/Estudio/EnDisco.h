#pragma once
// What each open tab's package was on disk when it was last read or written here, which
// its saves need (Archivo::Procedencia), the tabs whose package someone else saved since,
// waiting for the person to choose which version stays, and the tabs whose last save did
// not reach the disk. One per study model, living as its child; only the model's opening,
// saving and closing change it; the tab strip reads which tabs are unsaved.

#include "Negocio/Archivo/Procedencia.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QUuid>

#include <optional>
#include <vector>

class EstudioFacade;

class EnDisco : public QObject {
    Q_OBJECT
public:
    static EnDisco& de(EstudioFacade& modelo);

    QHash<QUuid, Archivo::Procedencia> procedencias;
    QSet<QUuid> cambiados;

    // A closed tab leaves nothing behind.
    void olvidar(const QUuid& id);

    // Whether the tab's last changes are not on disk: its save failed or waits for the
    // person's choice. Stays so until a save of it succeeds or the tab closes.
    static bool sinGuardar(const EstudioFacade& modelo, const QUuid& id);
    void anotarGuardado(const QUuid& id, bool guardado);

    // The program ends without asking anyone (a termination signal: the session ends,
    // `kill`): every tab whose last changes are still not on disk goes, as a new project
    // named after it, into a new package beside its own or in another of the program's
    // folders, first in the recent list. One entry per such tab: the new package, or why
    // none was written.
    struct Apartado {
        QString nombre;
        std::optional<QString> paquete;
        QString motivo;
        // The note for the next start could not be written (the settings folder is full):
        // only what is said now tells the person.
        bool sinNota = false;
        // Written into the temporary folder, which the system empties.
        bool enLaTemporal() const;
    };
    // Each place tried in turn: beside its own package, the projects folder, the backup
    // folder, the settings folder, then the temporary folder. What was written aside is
    // also noted in the settings, for the next start to name.
    static std::vector<Apartado> apartarLoNoGuardado(const EstudioFacade& modelo);
    // False when the note did not reach the disk.
    static bool anotarParaLaProxima(const std::vector<Apartado>& apartados);
    // What the last run wrote aside as it ended, once: the note is cleared.
    static std::vector<Apartado> apartadosDeLaVezAnterior();
    static QString carpetaDeLosAjustes();

Q_SIGNALS:
    void sinGuardarCambio();

private:
    explicit EnDisco(QObject* padre) : QObject(padre) {}
    QSet<QUuid> sinGuardar_;
};
