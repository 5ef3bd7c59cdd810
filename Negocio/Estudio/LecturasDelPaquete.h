#pragma once
// Files of the active package that a worker reads for the study model: the plan's
// background and the takes' audio, which may be anything the package's sender put there
// and cost seconds to read. The model never reads them on the GUI thread; this companion
// of the model (made on first use, owned by it) says when what was asked for is in, so the
// screens that wait for those files listen here as well as to the model.

#include <QObject>

class EstudioFacade;

class LecturasDelPaquete : public QObject {
    Q_OBJECT
public:
    static LecturasDelPaquete& de(const EstudioFacade& modelo);

signals:
    // The background's bytes are in, or the file was refused (a notice then says why).
    void fondoLeido();
    // Take files asked for on the GUI thread were read, or refused.
    void respuestasLeidas();

private:
    using QObject::QObject;
    friend class EstudioFacade;
};
