#pragma once
// The tray item with the product mark, shown while the setting `vivirEnLaBarra` is on:
// a click opens or closes a small live view of the measurement, a right click a short
// menu. Where the desktop has no tray it does nothing.

#include <QObject>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class EstudioFacade;
class QMenu;
class QSystemTrayIcon;

// The popover's texts, worked out from the study model.
namespace TextosDeBarra {
// What the measurement is doing now.
QString estado(const EstudioFacade& estudio);
// The input level as shown: "-88 dB", or "—" at −89 dB and below.
QString entrada(double nivel);
bool entradaVerde(double nivel);
// The sweep read-out: "6.0 de 12.0 s" for a 10 s sweep half done.
QString barrido(double duracionDelBarrido, double avance);
} // namespace TextosDeBarra

// The popover: project, status, microphone level and the stop and open buttons.
class WidgetDeBarra : public QWidget {
    Q_OBJECT
public:
    WidgetDeBarra(EstudioFacade& estudio, std::function<void()> cerrar, QWidget* padre = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void showEvent(QShowEvent*) override;

private:
    bool midiendo() const;
    QRect botonParar() const;
    QRect botonAbrir() const;
    void parar();

    EstudioFacade& estudio;
    std::function<void()> cerrar;
    QString microfono;
};

class BarraDeMenu : public QObject {
    Q_OBJECT
public:
    explicit BarraDeMenu(EstudioFacade& estudio, QObject* padre = nullptr);
    ~BarraDeMenu() override;

    // Opens or closes the popover.
    void alternar();
    // The context menu as it is built at every right click.
    void llenarMenu(QMenu& menu);
    bool visible() const;

private:
    void seguirAjuste();

    EstudioFacade& estudio;
    std::unique_ptr<QSystemTrayIcon> item;
    std::unique_ptr<QMenu> menu;
    std::unique_ptr<WidgetDeBarra> popover;
};
