#pragma once
// Nested loops: a modal dialog's `exec()`, a file dialog, a message box, a drag. While one
// waits for the person, timers, fades, sockets and the autosave go on running, and any of
// them may ask for an object to go (a dialog's fade ends, a screen is rebuilt, a menu
// closes). Those deferred deletions wait here until the loop has returned, so neither the
// dialog's parent nor the caller still on the stack under the loop is deleted beneath it.
// The dialogs themselves are made with `new` over a window and watched while they run.
// Every nested loop of the program runs through here.

#include <QDialog>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QObject;
class QWidget;

namespace BucleAnidado {

// While one lives, every deletion asked for with `deleteLater` waits; it asks for them
// again as it goes, so they happen once control is back in the loop outside.
class Aplazamiento {
public:
    Aplazamiento();
    ~Aplazamiento();
    Aplazamiento(const Aplazamiento&) = delete;
    Aplazamiento& operator=(const Aplazamiento&) = delete;

private:
    std::unique_ptr<QObject> filtro_;
};

// Runs `dialogo` modal (over the whole program unless it says otherwise) and answers its
// result; QDialog::Rejected when it was deleted meanwhile.
int ejecutar(QDialog& dialogo);

// A dialog made with `new` for one question: watched while it runs, deleted with its
// holder unless something deleted it first.
template <class D>
class Vigilado {
public:
    explicit Vigilado(D* dialogo) : dialogo_(dialogo) {}
    ~Vigilado() { delete dialogo_.data(); }
    Vigilado(const Vigilado&) = delete;
    Vigilado& operator=(const Vigilado&) = delete;

    D* operator->() const { return dialogo_.data(); }
    D& operator*() const { return *dialogo_; }
    D* get() const { return dialogo_.data(); }
    int ejecutar() { return dialogo_ ? BucleAnidado::ejecutar(*dialogo_) : int(QDialog::Rejected); }

private:
    QPointer<D> dialogo_;
};

// The window a dialog asked for from `sobre` runs over: its window, else the active one.
QWidget* ventanaDe(const QWidget* sobre);

// The file dialogs, over the window of `sobre`. Empty when cancelled. `carpeta` is where
// the dialog opens; `propuesto` a path whose folder it opens in, with its name proposed.
QString archivoParaAbrir(const QWidget* sobre, const QString& titulo, const QString& carpeta, const QString& filtro);
QString archivoParaGuardar(const QWidget* sobre, const QString& titulo, const QString& propuesto,
                           const QString& filtro = {});
QString carpetaExistente(const QWidget* sobre, const QString& titulo, const QString& carpeta);

// Runs `accion` now when no modal dialog holds the person, else once none does (and
// `contexto` still lives): what arrives from outside (a second start's packages) must not
// change what the open dialog was asked about.
void sinDialogoModal(QObject* contexto, std::function<void()> accion);

} // namespace BucleAnidado
