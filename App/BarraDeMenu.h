#pragma once
// The tray item with the product mark, shown while the setting `vivirEnLaBarra` is on:
// a click opens or closes a small live view of the measurement, a right click a short
// menu. Where the desktop has no tray the item waits for one: a tray that starts later
// (a panel restarted, a tray extension switched on) gets the item then.

#include <QObject>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class Boton;
class BarraDeAvance;
class EstudioFacade;
class Filete;
class MedidorDeNivel;
class Proyecto;
class QMenu;
class QSystemTrayIcon;
class QTimer;
class Texto;

class VIcono;

// The popover's texts, worked out from the study model.
namespace TextosDeBarra {
// What the measurement is doing now.
QString estado(const EstudioFacade& estudio);
// The input level as shown: "-88 dB", or "—" at −89 dB and below.
QString entrada(double nivel);
bool entradaVerde(double nivel);
// The sweep read-out: "6.0 de 12.0 s" for a 10 s sweep half done.
QString barrido(double duracionDelBarrido, double avance);
// Whole minutes of a run that has lasted `segundos`: "3 min".
QString llevas(qint64 segundos);
// The latest background-noise rating, "NC-32"; none before the first measurement.
std::optional<QString> ruido(const Proyecto& proyecto);
// Whether that rating is above the project's target.
bool ruidoAlto(const Proyecto& proyecto);
} // namespace TextosDeBarra

// Where the popover of size `tamano` opens for a tray item at `icono` (global
// coordinates; invalid when the desktop does not say): beside the item on the side away
// from the screen edge the tray sits on, and always whole inside `disponible`, the
// screen's available area. Centred in it when the item's place is unknown.
QRect lugarDelPopover(const QRect& icono, const QSize& tamano, const QRect& disponible);

// The popover: the project and what it is doing, the microphone with its level and the
// sweep under way, how long the run has lasted and the latest noise, and the stop and open
// buttons. It keeps nothing of its own: every row follows the study model.
class WidgetDeBarra : public QWidget {
    Q_OBJECT
public:
    WidgetDeBarra(EstudioFacade& estudio, std::function<void()> cerrar, QWidget* padre = nullptr);

    Boton* botonParar() const { return parar_; }
    Boton* botonAbrir() const { return abrir_; }
    QWidget* botonAjustes() const { return ajustes_; }
    // Brings every row in line with the model.
    void refrescar();

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    bool midiendo() const;
    void parar();
    void abrir();
    void leerMicrofono();

    EstudioFacade& estudio;
    std::function<void()> cerrar;
    QWidget* punto_;
    QWidget* ajustes_;
    Texto* titulo_;
    Texto* estado_;
    Texto* microfono_;
    QString microfono;
    Texto* entrada_;
    MedidorDeNivel* medidor_;
    QWidget* filaDeBarrido_;
    Texto* barrido_;
    BarraDeAvance* avance_;
    QWidget* renglonLlevas_;
    Texto* llevas_;
    Filete* fileteLlevas_;
    QWidget* renglonRuido_;
    VIcono* iconoRuido_;
    Texto* ruido_;
    Filete* fileteRuido_;
    Boton* parar_;
    Boton* abrir_;
    // The minutes go on while nothing in the model changes.
    QTimer* reloj_;
};

class BarraDeMenu : public QObject {
    Q_OBJECT
public:
    // `hayBandeja` asks whether the desktop shows tray items now (the platform's answer
    // unless given).
    explicit BarraDeMenu(EstudioFacade& estudio, std::function<bool()> hayBandeja = {}, QObject* padre = nullptr);
    ~BarraDeMenu() override;

    // Opens or closes the popover.
    void alternar();
    // The context menu as it is built at every right click.
    void llenarMenu(QMenu& menu);
    bool visible() const;
    // Whether the item exists: the desktop had a tray at some point of this run.
    bool tieneItem() const { return item != nullptr; }
    WidgetDeBarra* vista() const { return popover.get(); }

public Q_SLOTS:
    // Looks for a tray again, when the desktop says one has come; a tray that has appeared
    // gets the item.
    void buscarBandeja();

public:

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void seguirAjuste();
    void crearItem();
    void colocar();

    EstudioFacade& estudio;
    std::function<bool()> hayBandeja;
    std::unique_ptr<QSystemTrayIcon> item;
    std::unique_ptr<QMenu> menu;
    std::unique_ptr<WidgetDeBarra> popover;
};
