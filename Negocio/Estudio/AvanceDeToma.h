#pragma once
// How far the sweep under way has got. It moves many times a second while the take
// screen stays the same, so it is told apart from the screen: only what shows it follows
// it (the take window, the tray's popover), and nothing is rebuilt or repainted behind the
// take window for it. A companion of the study model (made on first use, owned by it).

#include <QObject>

class EstudioFacade;

class AvanceDeToma : public QObject {
    Q_OBJECT
public:
    static AvanceDeToma& de(const EstudioFacade& modelo);

signals:
    // `pantallaDeToma().avance` of the sweep under way moved; nothing else of it did.
    void cambio();

private:
    explicit AvanceDeToma(EstudioFacade& modelo);
};
