#pragma once
// What every in-window dialog is made of: the title bar (`BarraDeTitulo`, also used alone
// by floating panels and the take window), the footer (`PieDeDialogo`), the tinted icon
// box (`CajitaDeIcono`), the card (`Modal`: bar, icon header, body, footer) and the veil
// (`ConVelo`) that dims and blurs a window's content and shows one keyed dialog on top.
// Esc runs the card's close action; a click on the veil never closes a dialog.

#include "Dominio/Comun/TalCual.h"
#include "SistemaDeDiseno/Componentes/Componente.h"

#include <QPointer>

#include <memory>

namespace Reconstruccion {
struct Lugar;
}

class QHBoxLayout;
class QLabel;
class QShortcut;
class QVBoxLayout;
class Texto;
class CirculoDeCierre;
class VeloDeDialogo;

class BarraDeTitulo : public Componente {
    Q_OBJECT
public:
    explicit BarraDeTitulo(const QString& titulo = {}, QWidget* padre = nullptr);

    void setTitulo(const QString& titulo);
    // A title shown as it is (a name the person typed).
    void setTitulo(const TalCual& titulo);
    void setContexto(const QString& contexto);  // empty: none
    void setDato(const QString& dato);          // empty: nothing on the right
    void setGrabando(bool grabando);
    void setAccesorio(QWidget* accesorio);
    // Dragging the bar moves the window (a card that is its window's whole content).
    void setMueveLaVentana(bool si) { mueveLaVentana_ = si; }
    // Esc anywhere in the window runs `cerrar`.
    void setAtajoEsc(bool si);
    // Painted by the card that holds it instead.
    void setFondoPropio(bool si);

    // Title and context as drawn (small caps, translated).
    QString rotuloMostrado() const;
    QWidget* botonDeCierre() const;

    QSize sizeHint() const override { return {240, 28}; }

Q_SIGNALS:
    void cerrar();
    void dobleClic();
    // The pointer's travel since the drag began, at each movement of a drag.
    void arrastrado(QPointF desdeElInicio);
    void arrastreTerminado();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void mouseDoubleClickEvent(QMouseEvent* evento) override;

private:
    // Hands its heading and its data to a screen reader.
    void leer();

    QString tituloMostrado() const;

    QString titulo_;
    bool tituloTalCual_ = false;
    QString contexto_;
    QString dato_;
    bool grabando_ = false;
    bool mueveLaVentana_ = false;
    bool fondoPropio_ = true;
    std::optional<QPointF> inicio_;
    bool arrastrando_ = false;
    CirculoDeCierre* cierre_;
    QHBoxLayout* fila_;
    QPointer<QWidget> accesorio_;
    QShortcut* esc_ = nullptr;
};

class PieDeDialogo : public Componente {
    Q_OBJECT
public:
    explicit PieDeDialogo(QWidget* padre = nullptr);

    // A Spanish source text with Markdown emphasis; empty: none.
    void setNota(const QString& nota);
    // Buttons go to the right, in order; every `Boton` inside is size m.
    void agregarBoton(QWidget* boton);
    void setFondoPropio(bool si);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QLabel* nota_;
    QHBoxLayout* fila_;
    bool fondoPropio_ = true;
};

class CajitaDeIcono : public Componente {
    Q_OBJECT
public:
    explicit CajitaDeIcono(const QString& icono, double lado = 30, QWidget* padre = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString icono_;
    double lado_;
};

class Modal : public Componente {
    Q_OBJECT
public:
    // `sombra`: a card floating over a window (shadow, dragged inside the window by its
    // bar); without it the card is its window's whole content and the bar moves the window.
    Modal(const QString& icono, const QString& titulo, const QString& subtitulo, double ancho = 520,
          bool sombra = true, QWidget* padre = nullptr);

    void setCuerpo(QWidget* cuerpo);
    void agregarBoton(QWidget* boton);
    void setNota(const QString& nota);
    void setContexto(const QString& contexto);
    void setDato(const QString& dato);

    bool sombra() const { return sombra_; }
    BarraDeTitulo* barra() const { return barra_; }
    PieDeDialogo* pie() const { return pie_; }
    // How far the card has been dragged from its centred place.
    QPointF desplazamiento() const { return desplazamiento_; }
    void setDesplazamiento(QPointF desplazamiento);

    QSize sizeHint() const override;

Q_SIGNALS:
    // The close button or Esc.
    void cerrar();
    void desplazamientoCambiado(QPointF desplazamiento);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    BarraDeTitulo* barra_;
    PieDeDialogo* pie_;
    QVBoxLayout* columna_;
    QPointer<QWidget> cuerpo_;
    double ancho_;
    bool sombra_;
    QPointF desplazamiento_;
    QPointF alEmpezar_;
    QVariantAnimation* recentrar_;
};

class ConVelo : public Componente {
    Q_OBJECT
public:
    explicit ConVelo(QWidget* padre = nullptr);
    ~ConVelo() override;

    // The window's content, under the veil.
    void setFondo(QWidget* fondo);
    QWidget* fondo() const { return fondo_; }

    // Shows `dialogo` (taking it) under the key `clave`; a new key replaces the dialog on
    // top, the same key keeps it.
    void mostrar(const QString& clave, QWidget* dialogo);
    void ocultar();
    bool mostrando() const { return !clave_.isEmpty(); }
    QString clave() const { return clave_; }
    QWidget* dialogo() const { return dialogo_; }

protected:
    void resizeEvent(QResizeEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    // While a dialog is up, Tab and Shift+Tab go round its own controls only.
    bool focusNextPrevChild(bool siguiente) override;

private:
    void colocar();
    void enfocarDialogo();
    void animar(double hacia);
    void soltar(QWidget* dialogo);
    void despedir(QWidget* dialogo);
    // Where the keyboard goes back to as the last dialog leaves: the control it came from,
    // its equivalent in a rebuilt tree, else the nearest part still there; null for none.
    QWidget* dondeVolver() const;

    QPointer<QWidget> fondo_;
    QString clave_;
    QPointer<QWidget> dialogo_;
    // The control that had the keyboard before the first dialog came.
    QPointer<QWidget> volverA_;
    std::unique_ptr<Reconstruccion::Lugar> lugarDeVuelta_;
    VeloDeDialogo* velo_;
    QVariantAnimation* fase_;
    QMetaObject::Connection alCambiarElFoco_;
    // The card last placed, its height then, and how far it stands above the centre so
    // that its bottom edge (its footer's buttons) stays put while it grows or shrinks.
    QPointer<QWidget> colocado_;
    int altoColocado_ = 0;
    double subida_ = 0;
};
