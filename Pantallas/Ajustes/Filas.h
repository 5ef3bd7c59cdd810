#pragma once
// The pieces every settings page is built from: the group title, the setting row (title,
// explanation, control on the right), the boxed table and its row, and the controls bound
// straight to one key of the settings record (every change is stored at once).

#include "Dominio/Comun/Rango.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "SistemaDeDiseno/Componentes/Componente.h"
#include "SistemaDeDiseno/Componentes/Gesto.h"
#include "SistemaDeDiseno/Componentes/Opcion.h"

#include <QString>
#include <QStringList>
#include <QVBoxLayout>

#include <optional>
#include <vector>

class CampoDeTexto;
class CampoNumerico;
class Desplegable;
class Interruptor;
class Teclas;
class Texto;

// The small-caps title that opens a group of rows.
class GrupoDeAjustes : public QWidget {
    Q_OBJECT
public:
    explicit GrupoDeAjustes(const QString& rotulo, QWidget* padre = nullptr);
};

// One setting: title and optional explanation on the left, the control on the right, a
// hairline below indented from the leading edge.
class FilaDeAjuste : public Componente {
    Q_OBJECT
public:
    FilaDeAjuste(const QString& titulo, const std::optional<QString>& detalle, QWidget* control,
                 QWidget* padre = nullptr);
    Texto* titulo() const { return titulo_; }
    Texto* detalle() const { return detalle_; }
    QWidget* control() const { return control_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Texto* titulo_;
    Texto* detalle_ = nullptr;
    QWidget* control_;
};

using Anchos = std::vector<std::optional<double>>;

// A boxed table: a header row of column titles, then its rows (`agregar`).
class TablaDeAjustes : public QWidget {
    Q_OBJECT
public:
    TablaDeAjustes(const QStringList& columnas, const Anchos& anchos, QWidget* padre = nullptr);
    void agregar(QWidget* fila);
    QVBoxLayout* filas() const { return filas_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QWidget* caja_;
    QVBoxLayout* filas_;
};

// A table row of one-line text cells; `cola` (buttons, optional) sits at the end of the last cell.
// A last cell too narrow for its text and `cola` side by side widens into the columns that
// take the free width, so a short mark is never cut by the buttons beside it.
class FilaDeTabla : public Componente {
    Q_OBJECT
public:
    FilaDeTabla(const QStringList& celdas, const Anchos& anchos, bool acento = false, bool ambar = false,
                QWidget* cola = nullptr, QWidget* padre = nullptr);
    QStringList celdas() const { return celdas_; }
    // The first cell shown as it is (a name the person typed); the others are translated.
    void setPrimeraTalCual(bool si);
    // The text of a cell as it is drawn (translated, elided to its place).
    QString textoMostrado(int celda) const;
    // Where the text of a cell is drawn, in the row's coordinates.
    QRectF lugarDelTexto(int celda) const;
    QSize sizeHint() const override { return {200, 35}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    // The rectangles of the cells at the current width (the free width is shared).
    std::vector<QRectF> rectangulos() const;
    QString celdaMostrada(int celda) const;

    QStringList celdas_;
    bool primeraTalCual_ = false;
    Anchos anchos_;
    bool acento_;
    bool ambar_;
    QWidget* cola_;
};

// Controls bound to one key of the record: they show the stored value, follow every later
// change of their key, and store each change as it is made (a typed text after a pause).
namespace Enlace {

CampoDeTexto* texto(Ajustes& ajustes, QString Ajustes::Datos::*campo, const QString& marcador, double ancho = 280);
Interruptor* interruptor(Ajustes& ajustes, bool Ajustes::Datos::*campo);
// A number stored as `factor` × the shown value (percent settings store fractions); an
// entry outside `rango` is refused with the field's message.
CampoNumerico* numero(Ajustes& ajustes, double Ajustes::Datos::*campo, const QString& unidad, int decimales,
                      double ancho, Rango rango, double factor = 1);
// A whole count: an entry outside `rango` stores the nearest end, a fraction is dropped.
CampoNumerico* entero(Ajustes& ajustes, qint64 Ajustes::Datos::*campo, const QString& unidad, double ancho,
                      Rango rango);
// A choice among texts, shown as keys or as a drop-down.
Teclas* teclas(Ajustes& ajustes, QString Ajustes::Datos::*campo, const QList<Opcion>& opciones);
Desplegable* desplegable(Ajustes& ajustes, QString Ajustes::Datos::*campo, const QList<Opcion>& opciones);
// One switch per possible item of a list: on appends, off removes every equal entry.
Interruptor* eleccion(Ajustes& ajustes, QStringList Ajustes::Datos::*campo, const QString& item);
// Calls `refrescar` now and after every change of the record, while `dueno` lives.
void seguir(Ajustes& ajustes, QObject* dueno, const std::function<void()>& refrescar);

} // namespace Enlace

// Options whose value and label are the same text.
QList<Opcion> opcionesDeTexto(const QStringList& textos);

// A drop-down as wide as its longest option (up to `tope`; a longer one is elided in it and
// whole in its list), whichever is chosen: the button, and the list that opens under it,
// stay where they are when the choice changes (a device's name).
void anchoDeLaMasLarga(Desplegable& desplegable, const QList<Opcion>& opciones, int tope = 280);

// A page under construction: groups, rows and tables stacked with no spacing.
class Pagina : public QWidget {
    Q_OBJECT
public:
    explicit Pagina(QWidget* padre = nullptr);
    GrupoDeAjustes* grupo(const QString& rotulo);
    FilaDeAjuste* fila(const QString& titulo, const std::optional<QString>& detalle, QWidget* control);
    void agregar(QWidget* w);
    QVBoxLayout* capa() const { return capa_; }

private:
    QVBoxLayout* capa_;
};

// A row of controls side by side, vertically centred, `espacio` apart.
QWidget* juntos(std::initializer_list<QWidget*> controles, int espacio = 8);
// A read-out text in a token colour (equal-width digits).
Texto* lectura(const QString& texto, double puntos, const ColorDinamico& color);

// A part of a page rebuilt from scratch by `construir` now and each time `rehacer()` is
// called (as a rule on every change of the settings record).
class Reconstruible : public QWidget {
    Q_OBJECT
public:
    explicit Reconstruible(std::function<void(QVBoxLayout*)> construir, QWidget* padre = nullptr);
    // Builds the content again, once nothing in it is being typed in or has a popup open;
    // the page keeps its scroll position.
    void rehacer();

private:
    void construir();

    std::function<void(QVBoxLayout*)> construir_;
    QWidget* actual_ = nullptr;
    Programador* programador_ = nullptr;
};

// Rebuilds `parte` after a change of the record that changed one of `campos`, the values it
// shows: a key typed in another field leaves it as it is.
template <class... T>
void rehacerAlCambiar(Ajustes& ajustes, Reconstruible* parte, T Ajustes::Datos::*... campos)
{
    QObject::connect(&ajustes, &Ajustes::cambio, parte, [&ajustes, parte, campos...] {
        if ((ajustes.cambiado(campos) || ...))
            parte->rehacer();
    });
}
