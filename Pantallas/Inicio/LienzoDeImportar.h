#pragma once
// The import dialog's canvas: the chosen plan image fitted and turned by the model's
// rotation, with the two reference markers A and B joined by a line labelled with the
// real distance. The markers are stored as fractions of the image itself, so what the
// plan later reads under the room is the spot the user marked, whatever the fit and the
// rotation on this canvas.
//
// A marker is dragged (from 10 pt of movement on); a click on the image away from the
// markers places A, the next one B, and so on alternately.

#include "Dominio/Proyecto/Punto.h"

#include <QImage>
#include <QTransform>
#include <QWidget>

#include <optional>

class InicioFacade;

class LienzoDeImportar : public QWidget {
    Q_OBJECT
public:
    explicit LienzoDeImportar(InicioFacade& modelo, QWidget* padre = nullptr);

    // Image fractions to canvas points for this size, image and rotation; none without an
    // image to show.
    std::optional<QTransform> haciaElLienzo() const;
    // The canvas point of a stored marker; none without an image.
    std::optional<QPointF> enElLienzo(const Punto& punto) const;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    enum class Marcador { a, b };
    const QImage* imagen() const;
    std::optional<Punto> fraccion(QPointF enLienzo) const;
    void mover(Marcador marcador, QPointF enLienzo);

    InicioFacade& modelo;
    // The decoded image of the chosen file, read again only when the file changes.
    mutable std::optional<QString> rutaLeida_;
    mutable std::optional<QImage> imagen_;
    // The gesture in progress: which marker was pressed, where, and whether it moves yet.
    std::optional<Marcador> agarrado_;
    QPointF inicio_;
    bool arrastrando_ = false;
    bool presionSobreLaImagen_ = false;
    Marcador siguiente_ = Marcador::a;
};
