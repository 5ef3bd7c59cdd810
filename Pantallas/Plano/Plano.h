#pragma once
// The room plan: the active room drawn from above with every layer, zoomed and panned by
// the study model, and the pointer turned into the model's edit verbs. The view keeps
// only its gesture in progress, its hover target and the decoded background image.

#include "Pantallas/Plano/Blanco.h"
#include "Pantallas/Plano/Leyenda.h"
#include "Pantallas/Plano/Rotulos.h"
#include "SistemaDeDiseno/Transformacion.h"
#include "Negocio/Estudio/EstudioFacade.h"

#include <QDateTime>
#include <QImage>
#include <QMarginsF>
#include <QTimer>
#include <QWidget>

#include <array>
#include <optional>
#include <utility>
#include <vector>

class ControlesDeVista;
struct Escena;

class Plano : public QWidget {
    Q_OBJECT

public:
    using Encima = Blanco::Encima;
    enum class Objetivo { arrastre, clic, paneo };

    static constexpr double margen = 70;
    // A press that travels more than this many points is a drag.
    static constexpr double umbralDeArrastre = 3;
    // What a card over the plan keeps clear of the plan's own overlays, and hints of a card.
    static constexpr double holgura = 8;

    explicit Plano(EstudioFacade& modelo, QWidget* padre = nullptr);

    // The transform of the next redraw: frozen during a gesture, else fitted and zoomed.
    Transformacion transformacion() const;
    // `acoplada` answers whether an object's card is docked, in place of the model.
    static Transformacion transformacion(const EstudioFacade& modelo, QSizeF lienzo,
                                         std::optional<bool> acoplada = std::nullopt);
    // The part of a canvas of that size, from its top-left corner, that a docked card
    // against its right edge leaves uncovered.
    static QSizeF libre(const EstudioFacade& modelo, QSizeF lienzo, std::optional<bool> acoplada = std::nullopt);
    // The outline the view is fitted to (never drawn).
    static std::vector<Punto> encuadre(const EstudioFacade& modelo);
    // The legend the plan shows at its top in the model's state, if any.
    static std::optional<Leyenda> leyenda(const EstudioFacade& modelo);
    // Each legend item's box on a canvas of that size, in rows across the uncovered part.
    static std::vector<QRectF> clavesDeLeyenda(const EstudioFacade& modelo, QSizeF lienzo,
                                               std::optional<bool> acoplada = std::nullopt);
    // The bands along the top (the legend) and the bottom (the scale bar and the view
    // controls) that a card beside an object keeps out of.
    QMarginsF franjas() const;
    QMarginsF franjas(QSizeF lienzo) const;
    // Where the selection card lies over the plan, in its coordinates (none without one):
    // hints keep out of it.
    void ponerTarjetaEncima(std::optional<QRectF> rect);
    ControlesDeVista* controlesDeVista() const { return controles; }
    // Whether it holds the focus with its ring drawn.
    bool conAnillo() const { return anillo_ && hasFocus(); }
    const std::optional<Encima>& encima() const { return encima_; }
    // What a card floating over the plan keeps clear of, in the plan's coordinates: every
    // object and label the plan draws now, and where the armed tool's next click is expected.
    std::vector<QRectF> estorbos();
    // Where the selection card points: the canvas point of the card's object.
    std::optional<QPointF> anclaDelObjeto() const;
    // While on, the plan places its objects as it would with no object's card docked:
    // the card's placer judges there whether the card docks, so the room a docked card
    // leaves never undoes the reason it docked.
    void ponerComoSinTarjetaAcoplada(bool valor);

    // The option bar's read-out from the real scale and units: the drawing snap step and
    // the plan's ratio to paper at 72 points per inch ("0.10 m · 1:28").
    static QString lecturaDeEscala(double escala);

    // Paints the whole plan, overlays included, into any painter of that size.
    void pintar(QPainter& p, QSizeF lienzo);
    // Times the layers were drawn for the screen, for tests: once per change of what they
    // show, however many paints and card placements read them.
    int capasDibujadas() const { return capasDibujadas_; }
    // Times the grid and the background were drawn, for tests.
    int debajosDibujados() const { return debajosDibujados_; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void mouseDoubleClickEvent(QMouseEvent* evento) override;
    void wheelEvent(QWheelEvent* evento) override;
    void contextMenuEvent(QContextMenuEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void keyReleaseEvent(QKeyEvent* evento) override;
    void focusInEvent(QFocusEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    bool event(QEvent* evento) override;

private:
    Escena escena(QSizeF lienzo, double dpr, Rotulos& rotulos);
    const QImage* fondo();
    // Onto the screen: the layers from their picture, then what follows the pointer.
    void pintarEnPantalla(QPainter& p);
    // `conDebajo`: the grid and the background first, from their picture.
    void pintarCapas(QPainter& p, const Escena& e, bool conDebajo = true);
    void pintarSobrepuestos(QPainter& p, const Escena& e);
    void pintarGlobos(QPainter& p, const Escena& e);
    void colocarControles();
    void repintarAnillo();
    // The centre for a hint of that size near `cerca`: inside the uncovered part, between
    // the legend and the view controls, out of a card laid over the plan, off the selected
    // object and the armed tool's next click, and, when such a place lies near, off every
    // object and label the frame has drawn; none when there is no such place.
    std::optional<QPointF> lugarDeGlobo(QPointF cerca, QSizeF tamano, const Escena& e) const;
    // What a hint never covers: the selected object and where the armed tool's next click
    // is expected.
    std::vector<QRectF> intocables(const Escena& e) const;
    // Around the pointer when the armed tool puts something on the plan at its next click.
    std::optional<QRectF> siguienteClic(const Transformacion& t) const;

    // A change of anything the layers show: they are drawn again at the next paint.
    Q_SLOT void cambiar();
    // Whether what the plan draws follows the pointer: a layer that reads it, the drag's
    // label, a hint beside it or kept off the next click.
    bool sigueAlPuntero() const;

    void alPasar(QPointF p);
    void ponerEncima(std::optional<Encima> encima);
    void ponerCursor();
    void moverCursorDelModelo(std::optional<Punto> punto);

    void empezarGesto(QPointF p, Qt::KeyboardModifiers modificadores);
    Objetivo empezar(QPointF p, const Transformacion& t);
    void cambio(QPointF p);
    void fin(QPointF p);
    void clic(QPointF p, const Transformacion& t);
    void clicDeSeleccion(QPointF p, const Transformacion& t);
    // Whether Return or Space puts down what the tool in hand places.
    bool colocaConTecla() const;
    // Selects the next (`paso` 1) or previous (-1) object a click with the tool in hand
    // would select; false when there is none.
    bool elegirOtro(int paso);
    // Return with the loudspeaker tool: the next role's loudspeaker where its rules want it.
    void ponerBocinaConTecla();
    // Moves the selected loudspeaker, position, opening, corner or piece by `paso` metres, as a
    // drag of that length would (same rules, one undo step); false when nothing moves.
    bool moverConTecla(const Punto& paso);
    // The same for the piece selected in the design view: along its wall or to the
    // nearest wall, a corner trap to the next corner; true once a piece was there to move.
    bool moverPiezaConTecla(const Punto& paso);
    static constexpr double pasoConTecla = 0.1, pasoLargoConTecla = 1.0;
    bool conMando() const;

    EstudioFacade& modelo;
    ControlesDeVista* controles = nullptr;

    // The gesture in progress.
    std::optional<Transformacion> congelada;
    // The transform without a docked card, while the card's placer judges.
    std::optional<Transformacion> sinTarjetaAcoplada;
    // Whether an object's card counts as docked for this plan's layout: as the model has
    // it, or not while the card's placer judges.
    std::optional<bool> acopladaAqui() const { return sinTarjetaAcoplada ? std::optional(false) : std::nullopt; }
    std::optional<QPointF> inicioDelGesto;
    std::optional<Objetivo> objetivo;
    QSizeF desplazamientoAlEmpezar;
    Qt::KeyboardModifiers modificadores;
    // A room drag decided at the press; handed to the model only once the pointer really
    // travels, so a click never moves what it pressed.
    std::optional<EstudioFacade::Arrastre> pendiente;
    bool arrastrando = false;

    std::optional<Encima> encima_;
    std::optional<QRectF> tarjetaEncima_;
    // Whether the last paint showed a hint.
    bool conGlobo_ = false;
    // The focus came from the keyboard: the ring shows.
    bool anillo_ = false;
    std::optional<std::pair<QString, QDateTime>> ultimoClic;

    // Middle-button pan: where it started and the pan offset then.
    std::optional<std::pair<QPointF, QSizeF>> paneo;
    bool derechoApretado = false;

    // The model holds the file's bytes; decoding them is the view's, once per bytes.
    // The background as decoded by a worker, for the bytes it was decoded from; the paint
    // shows it once it is in, and never decodes.
    QByteArray bytesDelFondo;
    QImage imagenDelFondo;
    bool decodificandoFondo = false;
    // The grid and the background plan, under everything else, when there is a background
    // plan (else the grid is written into each drawing): drawn once per transform, size,
    // colours and background, so a drag step or a model change never scales it again.
    // The last few are kept, most recent first, so that going back to a project's tab (its
    // own transform) draws nothing again either.
    struct Debajo {
        QSize pixeles;
        double dpr = 1;
        Transformacion t;
        QRgb fina = 0, metro = 0;
        bool conRejilla = false;
        std::optional<PlanoDeFondo> plano;
        qint64 imagenDelFondo = 0;
        QImage imagen;
    };
    static constexpr std::size_t debajosGuardados = 3;
    std::vector<Debajo> debajos;
    int debajosDibujados_ = 0;
    const QImage& debajoPara(const Escena& e, double dpr);
    // The layers, the scale, the legend and the labels as last drawn for the screen, with
    // the boxes their labels took: what the paints and a card's placement read until what
    // they show changes. Two are kept, for the plan with and without a docked card, as a
    // card docking and going switches between them.
    struct Clave {
        quint64 version = 0;
        QSize pixeles;
        double dpr = 1;
        Transformacion t;
        QSizeF libre;
        std::optional<Encima> encima;
        std::optional<Punto> cursor;
        bool mayus = false;
        std::optional<QRect> controles;
        bool operator==(const Clave&) const = default;
    };
    struct Dibujadas {
        Clave clave;
        QImage imagen;
        Rotulos rotulos;
    };
    std::array<std::optional<Dibujadas>, 2> dibujadas_;
    // The labels' boxes laid out without a drawing, for the key they were laid out for.
    std::optional<std::pair<Clave, std::vector<QRectF>>> medidos_;
    quint64 version_ = 0;
    int capasDibujadas_ = 0;
    Clave claveDeDibujo(double dpr) const;
    // The kept drawing for `clave`, if any.
    const Dibujadas* dibujadasGuardadas(const Clave& clave);
    // Draws the layers and their labels into `imagen` (as the screen shows them, at its
    // pixel ratio), noting the labels' boxes in `rotulos`; the grid and the background plan
    // under them only `conFondo`.
    void dibujarEn(QImage& imagen, Rotulos& rotulos, const std::optional<QRect>& conControles, bool conFondo);
    const Dibujadas& dibujadasPara(double dpr);
    // The mode pressure drawn once per room outline and height, mode, transform, size and
    // colour: a pointer move repaints the plan without drawing thousands of cells again.
    struct Presion {
        QSize pixeles;
        Transformacion t;
        std::vector<Punto> vertices;
        double alto = 0;
        int i = 0, j = 0;
        QRgb rojo = 0;
        QImage imagen;
    };
    std::optional<Presion> presion;
    // A plan hidden for a while (another tab, another view) lets its pictures go: each is
    // the canvas's size, and a window keeps several plans. Coming back soon draws nothing
    // again; later, once. The plan's own timer, stopped when it shows again, so that neither
    // a return nor a closed plan leaves a wake-up behind.
    QTimer* soltarOculto_;
    void soltarDibujos();
    const QImage* presionPara(const Escena& e, double dpr);
};
