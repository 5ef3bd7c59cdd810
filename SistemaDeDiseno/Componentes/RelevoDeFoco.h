#pragma once
// A part of a screen made anew on a change (a card's keys, the inspector's footer) takes
// the focus with it: the part that goes is looked at before it goes, and the one that
// comes gets the focus, so the keyboard stays where the person was instead of falling to
// the next stop of the window (the title bar's logo).

#include <QString>

class QWidget;

class RelevoDeFoco {
public:
    // Notes whether the focus lies in `viejo` (null: nowhere) and under which object name.
    explicit RelevoDeFoco(const QWidget* viejo);

    bool tenia() const { return tenia_; }

    // Gives the focus to `nuevo`'s widget of the same object name, else to its accent key,
    // else to its first stop; nothing when the focus was not in the old part.
    void entregarA(QWidget* nuevo) const;

private:
    bool tenia_ = false;
    QString nombre_;
};
