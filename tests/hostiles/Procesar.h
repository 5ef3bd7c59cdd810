#pragma once
// Lets the program run what it queued, deferred deletions included.

#include <QCoreApplication>

inline void procesar()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}
