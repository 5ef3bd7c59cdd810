#pragma once
// What each open tab's package was on disk when it was last read or written here, which
// its saves need (Archivo::Procedencia), and the tabs whose package someone else saved
// since, waiting for the person to choose which version stays. One per study model,
// living as its child; only the model's opening, saving and closing use it.

#include "Negocio/Archivo/Procedencia.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QUuid>

class EstudioFacade;

class EnDisco : public QObject {
    Q_OBJECT
public:
    static EnDisco& de(EstudioFacade& modelo);

    QHash<QUuid, Archivo::Procedencia> procedencias;
    QSet<QUuid> cambiados;

    // A closed tab leaves nothing behind.
    void olvidar(const QUuid& id);

private:
    explicit EnDisco(QObject* padre) : QObject(padre) {}
};
