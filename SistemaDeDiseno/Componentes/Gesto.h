#pragma once
// Whether a control is in the middle of a drag that writes to the model as it goes (a
// knob). Views that rebuild on every model change wait for the drag to end, so the
// control under the pointer is not replaced mid-gesture.

#include <QMetaMethod>
#include <QObject>
#include <QPointer>
#include <QWidget>



#include <functional>
#include <initializer_list>
#include <vector>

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
// The study model's signals that change nothing a view shows (pointer moves, the saved
// state: `Estudio::senalesSinContenido`) rebuild nothing.
// With a root, the subtree it names is not destroyed while the user types in it or has
// a popup open from it: the rebuild waits for the edit or the popup to end, and the new
// tree gets the focus, scroll positions and tabs of the old one.
class Programador : public QObject {
    Q_OBJECT
public:
    Programador(QObject* dueno, std::initializer_list<QObject*> fuentes, std::function<void()> rehacer);
    // The subtree the rebuild replaces, as it stands at each call (null: none yet).
    void ponerRaiz(std::function<QWidget*()> raiz) { raiz_ = std::move(raiz); }
    // A rebuild whose causes `sobra` accepts is left out, its causes forgotten.
    void ponerSobra(std::function<bool(const std::vector<QMetaMethod>&)> sobra) { sobra_ = std::move(sobra); }
    // A rebuild made directly clears the pending one.
    void hecho() { pendiente_ = false; }
    // Rebuilds now unless the user is busy in the subtree (then as soon as they are not).
    void ahora();
    // Rebuilds done, for tests.
    int veces() const { return veces_; }
    // While a rebuild runs, the source signals that asked for it, each once (none for a
    // rebuild called directly).
    const std::vector<QMetaMethod>& causas() const { return causasDelRehacer_; }

    // Whether `senal` is one that changes nothing shown.
    static bool sinContenido(const QMetaMethod& senal);

public Q_SLOTS:
    void programar();

private Q_SLOTS:
    // A source's signal: kept among the causes, then as `programar`.
    void programarPorFuente();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void esperar(QWidget* ocupante);

    std::function<void()> rehacer_;
    std::function<QWidget*()> raiz_;
    std::function<bool(const std::vector<QMetaMethod>&)> sobra_;
    bool pendiente_ = false;
    bool esperando_ = false;
    QPointer<QWidget> ocupante_;
    std::vector<QMetaMethod> causas_, causasDelRehacer_;
    int veces_ = 0;
};
