#pragma once
// A widget that draws parts of its own (the keys of a segmented control, the rows of a
// list) shows each to a screen reader as a child that can be pressed.

#include <QAccessibleWidget>
#include <QPointer>
#include <QWidget>

#include <vector>

// A widget whose drawn parts a screen reader reads as its children: one interface is made
// and kept per part, and goes with the widget's.
class AccesoConPartes : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;
    ~AccesoConPartes() override;

    int childCount() const override { return cuantasPartes(); }
    QAccessibleInterface* child(int indice) const override;
    int indexOfChild(const QAccessibleInterface* hijo) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

protected:
    virtual int cuantasPartes() const = 0;
    virtual QAccessibleInterface* crearParte(int indice) const = 0;

private:
    mutable std::vector<QAccessible::Id> hijos_;
};

// One drawn part of `dueno`: no widget of its own and no children.
class HojaDeWidget : public QAccessibleInterface {
public:
    HojaDeWidget(QWidget* dueno, int indice) : dueno_(dueno), indice_(indice) {}

    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(dueno_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}

protected:
    // `r` in the owner's coordinates, on the screen.
    QRect enLaPantalla(const QRectF& r) const;

    QPointer<QWidget> dueno_;
    int indice_;
};

// A drawn part that can be pressed: pressing it is what it does.
class AccesoDeParte : public HojaDeWidget, public QAccessibleActionInterface {
public:
    using HojaDeWidget::HojaDeWidget;

    void* interface_cast(QAccessible::InterfaceType tipo) override
    {
        return tipo == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};
