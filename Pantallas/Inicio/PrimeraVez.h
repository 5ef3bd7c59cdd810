#pragma once
// The first-run dialog: asks for the measurement microphone's calibration file. Both of
// its ways out are actions the window controller supplies: `buscar` (the file) and
// `despues` (skip). `buscarCalibracion` is the file step the controller's `buscar` runs.

#include <QWidget>

#include <functional>

class Ajustes;

class PrimeraVez : public QWidget {
    Q_OBJECT
public:
    PrimeraVez(std::function<void()> buscar, std::function<void()> despues, QWidget* padre = nullptr);
    QSize sizeHint() const override { return {520, 334}; }
    // Whether it holds the focus with its ring drawn.
    bool conAnillo() const { return hasFocus() && anillo_; }

    // Asks for the file and, when it is a calibration, puts it in force (see
    // InicioFacade::usarCalibracion) and returns true; a file that is not one is named in
    // an alert and nothing is written; a cancelled panel returns false quietly.
    // `elegir` replaces the open panel in tests.
    static bool buscarCalibracion(QWidget* sobre, Ajustes& ajustes,
                                  const std::function<QString(QWidget*)>& elegir = {});

protected:
    void paintEvent(QPaintEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseDoubleClickEvent(QMouseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void focusInEvent(QFocusEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;

private:
    bool anillo_ = false;
    std::function<void()> buscar_;
    std::function<void()> despues_;
};
