#pragma once
// Whether a control is in the middle of a drag that writes to the model as it goes (a
// knob). Views that rebuild on every model change wait for the drag to end, so the
// control under the pointer is not replaced mid-gesture.

#include <QObject>

class Gesto : public QObject {
    Q_OBJECT
public:
    static Gesto& compartido();
    bool enCurso() const { return enCurso_; }
    void empezar() { enCurso_ = true; }
    void terminar();

Q_SIGNALS:
    void terminado();

private:
    bool enCurso_ = false;
};
