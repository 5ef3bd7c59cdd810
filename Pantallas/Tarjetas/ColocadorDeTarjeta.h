#pragma once
// Puts the docked selection card over the study window's middle row, beside what it is
// about: the selected object on the plan, a row of the project tree, or the canvas's
// corner. It reads the anchors published inside the row, hides the card while something
// is dragged on the plan or the card floats, and rebuilds it from the study model (the
// same card with other content is filled anew where it stands).

#include "Negocio/Estudio/LatidoDelRuido.h"
#include "Negocio/Estudio/Tarjeta.h"
#include "Pantallas/Tarjetas/CascaronDeTarjeta.h"
#include "Pantallas/Tarjetas/Colocacion.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QUuid>
#include <QWidget>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class EstudioFacade;
class Plano;
class Programador;
class QVariantAnimation;

namespace Tarjetas {

class SombrasDeTarjeta;

// Raises `w` over its siblings unless it is already over them all.
void alFrente(QWidget* w);

// Publishes a widget's bounds under an anchor name (none: publishes nothing).
void publicarAncla(QWidget* vista, const QString& nombre);

// The arrow beside the card: a diamond whose outer half points at the anchor.
class Flechita : public QWidget {
    Q_OBJECT
public:
    explicit Flechita(QWidget* padre = nullptr);
    void ponerLado(bool izquierda);
    // Fades with its card.
    void ponerOpacidad(double valor);
    static constexpr int lado = 16;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool izquierda_ = true;
    double opacidad_ = 1;
};

} // namespace Tarjetas

class ColocadorDeTarjeta : public QObject {
    Q_OBJECT
public:
    ColocadorDeTarjeta(EstudioFacade& modelo, QWidget* fila);

    CascaronDeTarjeta* tarjeta() const { return tarjeta_; }
    // The anchors published inside the row, in its coordinates; later ones win.
    std::map<QString, QRectF> anclas() const;
    // Where the card goes (its slide may still be on the way), for tests.
    Tarjetas::Colocacion colocacion() const { return colocacion_; }

    void rehacer();
    void colocar();
    // Rebuilds of the card so far, for tests.
    int rehechas() const;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    bool tocaMostrar() const;
    // The tallest card the canvas leaves room for.
    double altoMaximo(const QRectF& lienzo) const;
    // The part of the canvas the card may take: a card beside a plan object keeps out of
    // the plan's legend band at the top and its view controls at the bottom.
    QRectF lienzoPara(const std::optional<Tarjeta>& cual, const std::map<QString, QRectF>& lista) const;
    // What a card beside a plan object keeps clear of, from the plans on screen.
    std::vector<QRectF> estorbos(const Tarjeta& cual) const;
    // Tells the plans on screen where the card now lies over them, or that none does.
    void avisarALosPlanos();
    void avisarALosPlanos(const QList<Plano*>& planos);
    // The row's widgets on show (none hidden, nor inside a hidden one), each before what it
    // holds: the analysis canvas keeps every graph once shown, hidden behind the chosen one.
    std::vector<QWidget*> visibles() const;
    // Every plan in the row, shown or not.
    QList<Plano*> planos() const;
    // The anchor `w` publishes; empty when none.
    static QString anclaDe(const QWidget* w);
    // A new object of the same kind: the card slides there from where it stood.
    void deslizarDesde(QPoint lugar);
    // A new card fades in with its arrow; over what lies under it unless the picture of
    // the card that went (`tras`) fades out there too.
    void aparecer(bool tras);
    void moverFlechita();
    // Whether the insulation canvas, which docks its own card, is on screen.
    bool lienzoProALaVista() const;
    void colocarLuego();

    EstudioFacade& modelo_;
    QWidget* fila_;
    QPointer<CascaronDeTarjeta> tarjeta_;
    Tarjetas::Flechita* flechita_;
    Programador* programador_;
    // The shadows of the cards shown here, blurred once per size for them all.
    std::shared_ptr<Tarjetas::SombrasDeTarjeta> sombras_;
    LatidoDelRuido latido_;
    Tarjetas::Colocacion colocacion_;
    std::optional<Tarjeta::Tipo> tipoMostrado_;
    QPointer<QVariantAnimation> deslizamiento_;
    // What the last rebuild saw: a change of either is animated.
    std::optional<Tarjeta::Tipo> tipoPedido_;
    bool plegadaPedida_ = false;
    bool arrastrandoAlgo_ = false;
    // The project in front at the last rebuild: another one brings its card without a fade.
    std::optional<QUuid> proyectoPedido_;
    bool colocando_ = false;
    bool colocacionPendiente_ = false;
};
