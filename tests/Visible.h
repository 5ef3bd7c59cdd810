#pragma once
// The first widget of type `W` inside `en` that shows.

#include <QWidget>

template <class W>
W* visible(QWidget* en)
{
    for (auto* w : en->findChildren<W*>())
        if (w->isVisible())
            return w;
    return nullptr;
}
