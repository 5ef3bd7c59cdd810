#pragma once
// Whether a control is in the middle of a drag that writes to the model as it goes (a
// knob). Views that rebuild on every model change wait for the drag to end, so the
// control under the pointer is not replaced mid-gesture.

#include <QObject>

#include <functional>
#include <initializer_list>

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

// Rebuilds a view once per turn of the event loop after any signal of its sources, and
// never under a knob being dragged: a rebuild asked for then follows the release.
class Programador : public QObject {
    Q_OBJECT
public:
    Programador(QObject* dueno, std::initializer_list<QObject*> fuentes, std::function<void()> rehacer);
    // A rebuild made directly clears the pending one.
    void hecho() { pendiente_ = false; }

public Q_SLOTS:
    void programar();

private:
    std::function<void()> rehacer_;
    bool pendiente_ = false;
};
