#pragma once
// What a screen reader is told of painted controls beyond their name: a tab of a strip or
// an option of a set (a tool) says whether it is the chosen one, a button that shows or
// hides something (a panel's key) whether it is on, and a check box or a switch announces
// when it turns on or off.

#include <QAccessibleWidget>
#include <QStringList>

#include <functional>
#include <vector>

class QString;
class QWidget;

namespace Accesible {

enum class Eleccion { ninguna, pestana, opcion, conmutador };

// Marks `w` as a tab, an option or an on/off button, chosen (on) or not, as it is drawn; a
// change is announced.
void ponerEleccion(QWidget* w, Eleccion como, bool elegida);
Eleccion eleccion(const QWidget* w);
bool elegida(const QWidget* w);

// Announces that `w` turned on or off.
void avisarMarcado(QWidget* w);

// Calls `control` and every stop the keyboard reaches in it (the field inside a number
// field) by `nombre`, already translated, where they have no name of their own: the label
// a person reads beside it.
void nombrar(QWidget* control, const QString& nombre);

// What `w` paints that is read, not pressed (a status bar's figures, a mixer's values, a
// screen's heading and instructions), already translated: a screen reader finds each as a
// text under it, after its widgets, once its interface is a `ConLecturas`.
void ponerLecturas(QWidget* w, const QStringList& textos);
QStringList lecturas(const QWidget* w);

// The interface of a widget that paints read-outs: its widgets first, then a static text
// for each of its `lecturas`.
class ConLecturas : public QAccessibleWidget {
public:
    // `nombre` names it where it has no name of its own.
    ConLecturas(QWidget* w, QAccessible::Role rol, std::function<QString(const QWidget&)> nombre = {});
    ~ConLecturas() override;
    int childCount() const override;
    QAccessibleInterface* child(int indice) const override;
    int indexOfChild(const QAccessibleInterface* hijo) const override;
    QString text(QAccessible::Text t) const override;

private:
    std::function<QString(const QWidget&)> nombre_;
    mutable std::vector<QAccessible::Id> lecturas_;
};

// A widget that only draws around others (a card's shadow, its arrow): a screen reader
// has nothing to read in it, and passes it as hidden.
void soloDibujo(QWidget* w);

// A painted widget of no class of its own (a guide's step, a meter) read as `rol`, saying
// `textos`, already translated, as its read-outs; called again, it says the new ones.
void leerComo(QWidget* w, QAccessible::Role rol, const QStringList& textos);

// Gives every `W` a `ConLecturas` of role `rol`, its name `nombre(w)` where it has none of
// its own; call it before the first widget is read.
template <class W, QAccessible::Role rol, QString (*nombre)(const W&) = nullptr>
void leerConLecturas()
{
    static const bool instalado = (QAccessible::installFactory([](const QString&, QObject* o) -> QAccessibleInterface* {
                                       auto* w = qobject_cast<W*>(o);
                                       if (!w)
                                           return nullptr;
                                       if constexpr (nombre == nullptr)
                                           return new ConLecturas(w, rol);
                                       else
                                           return new ConLecturas(w, rol, [](const QWidget& v) {
                                               return nombre(static_cast<const W&>(v));
                                           });
                                   }),
                                   true);
    Q_UNUSED(instalado);
}

} // namespace Accesible
