#pragma once
// Counts the events of one type (the paints, by default) that a widget and everything inside
// it receive while the counter lives.

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QWidget>

class EventosDe : public QObject {
public:
    EventosDe(QWidget* raiz, QEvent::Type tipo) : raiz_(raiz), tipo_(tipo) { qApp->installEventFilter(this); }
    ~EventosDe() override { qApp->removeEventFilter(this); }
    int cuantas = 0;
    // Each widget's own.
    QHash<const QObject*, int> de;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == tipo_ && objeto->isWidgetType()) {
            auto* w = static_cast<QWidget*>(objeto);
            if (w == raiz_ || raiz_->isAncestorOf(w)) {
                ++cuantas;
                ++de[w];
            }
        }
        return false;
    }

private:
    QWidget* raiz_;
    QEvent::Type tipo_;
};

class PinturasDe : public EventosDe {
public:
    explicit PinturasDe(QWidget* raiz) : EventosDe(raiz, QEvent::Paint) {}
};
