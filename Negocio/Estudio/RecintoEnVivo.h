#pragma once
// The active room rewritten by a drag step. A drag rewrites the room on every pointer move
// while nothing else of the project changes until the release commits it, so the steps are
// told apart from a project change: only the plan follows them, and the frame's bars, panels
// and cards show the room as it was until the release. A companion of the study model (made
// on first use, owned by it).

#include <QObject>

class EstudioFacade;

class RecintoEnVivo : public QObject {
    Q_OBJECT
public:
    static RecintoEnVivo& de(const EstudioFacade& modelo);

signals:
    // The active room moved with the drag under way; nothing else of the project did.
    void cambio();

private:
    explicit RecintoEnVivo(EstudioFacade& modelo);
};
