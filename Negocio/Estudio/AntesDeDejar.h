#pragma once
// The study model's word that the active project is about to be left (another tab made
// active, its tab closed, the program quitting), said while it is still the active one:
// whoever holds an entry typed for it and not yet committed commits or drops it then.

#include <QObject>

class EstudioFacade;

class AntesDeDejar : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // The one of `modelo`, made with it.
    static AntesDeDejar& de(const EstudioFacade& modelo);

Q_SIGNALS:
    void proyecto();
};
