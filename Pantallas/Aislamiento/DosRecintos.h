#pragma once
// The two rooms of an airborne or impact insulation job at one common scale, with the
// separating element between them: side by side in plan (airborne), stacked in section
// (impact). With positions it also shows the source and the numbered measurement
// positions, the measured ones marked. A click makes a room active; a double click also
// leaves the two-room view for that room's own plan. From the keyboard the arrows make the
// other room active, Space or Return does the double click's work.

#include <QRectF>
#include <QSizeF>
#include <QWidget>

#include <array>
#include <optional>
#include <set>

class EstudioFacade;
struct Proyecto;

class DosRecintos : public QWidget {
    Q_OBJECT
public:
    DosRecintos(EstudioFacade& modelo, bool conPosiciones, QWidget* padre = nullptr);

    // The two room frames for a view size; none with fewer than two rooms.
    static std::optional<std::array<QRectF, 2>> marcos(const Proyecto& proyecto, QSizeF tamano);
    // Centres of n positions laid out in a room frame, position 1 first.
    static std::vector<QPointF> centrosDePosiciones(const QRectF& marco, qint64 n);
    // The room role the job gives room 0 or 1 (Spanish source text).
    static QString rol(const Proyecto& proyecto, int indice);
    // A room's title as drawn over it, translated; the frame it is drawn in.
    QString tituloDe(int indice) const;
    QRectF marcoDe(int indice) const;
    // The active room's index, -1 with none.
    int activo() const;
    // What a click, or a double click, on a room does.
    void elegir(int indice, bool abrir);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    std::optional<int> recintoEn(QPointF punto) const;

    EstudioFacade& modelo;
    bool conPosiciones_;
    bool anillo_ = false;  // the focus came from the keyboard
};
