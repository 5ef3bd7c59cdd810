#pragma once
// The program's menu commands: one QAction per command with its shortcut, active in every
// window, gathered in a menu bar the desktop shows where it has a global menu, and in the
// word-mark's drop-down otherwise. Every command reads the window controller afresh; none
// keeps model state, and every check mark is read from the study model when shown.

#include <QList>
#include <QObject>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QMenuBar;
class Ventanas;

class Menus : public QObject {
    Q_OBJECT
public:
    explicit Menus(std::function<Ventanas*()> ventanas, QObject* padre = nullptr);
    ~Menus() override;

    // Every command with a shortcut, for the windows to carry.
    QList<QAction*> acciones() const;
    // The command of that title, searched through every menu; null when there is none.
    QAction* accion(const QString& titulo) const;
    // The menu bar, made only where the desktop has a global menu to show it in; else null.
    QMenuBar* barra() const { return barra_.get(); }
    // The same menus as one drop-down.
    QMenu* desplegable() const { return desplegable_.get(); }

private:
    QAction* agregar(QMenu* menu, const QString& titulo, const QKeySequence& tecla, std::function<void()> hacer);
    QAction* marcar(QMenu* menu, const QString& titulo, std::function<bool()> leer, std::function<void(bool)> hacer);
    void armar();
    void deshacer(bool rehacer);

    std::function<Ventanas*()> ventanas;
    std::unique_ptr<QMenuBar> barra_;
    std::unique_ptr<QMenu> desplegable_;
    QList<QAction*> acciones_;
};
