#pragma once
// What a screen reader is told of painted controls beyond their name: a tab of a strip or
// an option of a set (a tool) says whether it is the chosen one, and a check box or a
// switch announces when it turns on or off.

class QWidget;

namespace Accesible {

enum class Eleccion { ninguna, pestana, opcion };

// Marks `w` as a tab or an option, chosen or not, as it is drawn; a change is announced.
void ponerEleccion(QWidget* w, Eleccion como, bool elegida);
Eleccion eleccion(const QWidget* w);
bool elegida(const QWidget* w);

// Announces that `w` turned on or off.
void avisarMarcado(QWidget* w);

} // namespace Accesible
