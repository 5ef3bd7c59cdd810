#pragma once
// What a screen reader is told of painted controls beyond their name: a tab of a strip or
// an option of a set (a tool) says whether it is the chosen one, a button that shows or
// hides something (a panel's key) whether it is on, and a check box or a switch announces
// when it turns on or off.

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

} // namespace Accesible
