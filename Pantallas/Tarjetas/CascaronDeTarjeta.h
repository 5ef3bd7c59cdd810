#pragma once
// The selection card's chrome, whatever it shows: a 300-pt rounded panel with its title
// bar (title and context split at " · "), an optional subtitle and row of tabs, a body
// that hugs its content and scrolls past the room it has, an optional footer, the arrow
// toward its anchor, and the fold and close controls. It only reads what it is given and
// calls back; the study model keeps every state.

#include "Pantallas/Tarjetas/Colocacion.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>

class BarraDeTitulo;
class QLayout;
class QScrollArea;
class QVBoxLayout;

class CascaronDeTarjeta : public QWidget {
    Q_OBJECT
public:
    struct Datos {
        QString titulo;
        bool tituloTalCual = false;  // a name the person typed, shown whole as it is
        std::optional<QString> subtitulo;
        bool subtituloTalCual = false;  // a name the person typed, shown as it is
        QStringList pestanas;
        int pestana = 0;
        std::optional<Tarjetas::Flecha> flecha;
        double altoMaximo = 480;
        bool suelta = false;
        std::optional<bool> plegada;  // none: the card cannot be folded
    };
    CascaronDeTarjeta(const Datos& datos, QWidget* contenido, QWidget* pie, QWidget* padre = nullptr);
    ~CascaronDeTarjeta() override;

    std::function<void()> alCerrar;
    std::function<void(int)> alElegirPestana;
    std::function<void(bool)> alPlegar;
    // Floating: the pin and a double click on the bar dock the card.
    std::function<void()> alAnclar;
    // Docked: a drag of the title bar past 4 points, with its start in the bar and the
    // pointer on the screen; once more with `fin` when it ends.
    std::function<void(QPointF inicio, QPointF pantalla, bool fin)> alSacar;

    bool estaPlegada() const { return !datos_.suelta && datos_.plegada.value_or(false); }
    // The tab marked active.
    int pestana() const { return datos_.pestana; }
    BarraDeTitulo* barra() const { return barra_; }
    QScrollArea* cuerpo() const { return cuerpo_; }
    // The section on show in the body.
    QWidget* seccion() const { return contenido_; }
    // The name of the tab holding the focus under `tarjeta`, empty when none does: the card
    // made anew with another tab chosen gives the focus back to its tab of that name.
    static QString pestanaEnfocada(const QWidget* tarjeta);
    void enfocarPestana(const QString& nombre);
    // The clickable rectangle of a tab and of the fold control, for tests.
    QRect rectDePestana(int i) const;
    QWidget* plegador() const { return plegador_; }
    void ajustarAlto();
    // A card rebuilt after a fold or an unfold: it starts at the height the card before it
    // had and grows or shrinks to its own with the soft motion, its content cut at the
    // moving bottom edge; `alMover` places it again at each step.
    void plegarDesde(int altoAnterior, std::function<void()> alMover);
    // A new maximum height (the room the card has shrank or grew): the body is measured again.
    void ponerAltoMaximo(double alto);
    // Whether `datos` differ from the card's only in what `rellenar` replaces: the subtitle's
    // text and the maximum height, with the body and footer that go with them.
    bool admite(const Datos& datos) const;
    // The footer that goes with a new body. `renovar`, given the footer shown, puts the new
    // one into it in place when they have the same shape and says so: the footer shown then
    // stays, and showing a new one (a round trip to the display per part shown) is saved.
    // Otherwise `hacer` makes it (none: no footer).
    struct PieNuevo {
        std::function<bool(QWidget* pie)> renovar;
        std::function<QWidget*()> hacer;
    };
    // The same card showing another subtitle, body and footer, its bar, tabs and shadow
    // kept; only for `datos` the card admits. With a `clave`, the body and footer are kept
    // aside under it once others replace them, for `reponer`.
    void rellenar(const Datos& datos, QWidget* contenido, const PieNuevo& pie, const QString& clave = {});
    // Shows again the body kept under `clave`, with the footer kept with it unless `pie`
    // renews the one shown, as `rellenar` would; false when none is kept.
    bool reponer(const Datos& datos, const QString& clave, const PieNuevo& pie);
    // Deletes the bodies and footers kept aside: they no longer show what is to be shown.
    void olvidarApartados();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void paintEvent(QPaintEvent*) override;

private:
    struct Apartado {
        QPointer<QWidget> cuerpo, pie;
    };
    void ponerCuerpo(QWidget* contenido);
    void ponerPie(QWidget* pie);
    void ponerAreaDePie(QWidget* area);
    void ponerSubtitulo(const Datos& datos);
    // Puts `datos`' subtitle, body and footer area in place of the ones shown, which are
    // kept aside under their key, if any, or else deleted. No area: the footer shown stays.
    void cambiarPor(const Datos& datos, QWidget* contenido, std::optional<QWidget*> areaDePie, const QString& clave);
    // Whether `pie` put the next footer into the one shown.
    bool renovarPie(const PieNuevo& pie);
    // Puts the body and the footer back right after the title in the Tab order.
    void enSuLugarDelOrden();

    Datos datos_;
    BarraDeTitulo* barra_;
    QWidget* encabezado_;
    QWidget* subtitulo_ = nullptr;
    QWidget* filaDePestanas_ = nullptr;
    QScrollArea* cuerpo_;
    // The sections in the body: the one shown and the ones kept aside for `reponer`.
    QLayout* secciones_ = nullptr;
    QWidget* contenido_;
    QWidget* pieArea_ = nullptr;
    QWidget* plegador_ = nullptr;
    std::optional<QPointF> presion_;
    bool sacando_ = false;
    // The key of the body and footer shown (empty: they are not kept once replaced).
    QString clave_;
    std::map<QString, Apartado> apartados_;
};
