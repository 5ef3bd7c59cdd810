#pragma once
// The first-run window's content: find the microphone's calibration file, or go on
// without it. A plain stand-in until the start screens draw it.

#include <QWidget>

#include <functional>

class PrimeraVez : public QWidget {
    Q_OBJECT
public:
    PrimeraVez(std::function<void()> buscar, std::function<void()> despues, QWidget* padre = nullptr);
};
