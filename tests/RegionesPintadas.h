/*
 * An event filter on the widget copies each paint event's region in order of arrival and lets the
 * event pass, so the widget still paints as usual.
 */
#pragma once
// The regions of the paint events one widget receives while this lives.

#include <QEvent>
#include <QPaintEvent>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <vector>

class RegionesPintadas : public QObject {
public:
    explicit RegionesPintadas(QWidget* w) : w_(w) { w_->installEventFilter(this); }
    ~RegionesPintadas() override
    {
        // The QPointer turns null if the widget is destroyed first, which leaves no filter to
        // remove.
        if (w_)
            w_->removeEventFilter(this);
    }
    std::vector<QRegion> regiones;

    QRegion todas() const
    {
        QRegion r;
        for (const QRegion& una : regiones)
            r += una;
        return r;
    }

protected:
    bool eventFilter(QObject*, QEvent* evento) override
    {
        if (evento->type() == QEvent::Paint)
            regiones.push_back(static_cast<QPaintEvent*>(evento)->region());
        return false;
    }

private:
    QPointer<QWidget> w_;
};
