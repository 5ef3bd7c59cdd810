#pragma once
// Counts the paints of a widget and everything inside it while it lives.

#include <QApplication>
#include <QEvent>
#include <QWidget>

class PinturasDe : public QObject {
public:
    explicit PinturasDe(QWidget* raiz) : raiz_(raiz) { qApp->installEventFilter(this); }
    ~PinturasDe() override { qApp->removeEventFilter(this); }
    int cuantas = 0;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Paint && objeto->isWidgetType()) {
            auto* w = static_cast<QWidget*>(objeto);
            if (w == raiz_ || raiz_->isAncestorOf(w))
                ++cuantas;
        }
        return false;
    }

private:
    QWidget* raiz_;
};
