#pragma once
// The selection card's content for whatever card the study model chooses: its title,
// subtitle and tabs, the inspector section (or editor) of each tab, its footer, and what
// closing and tearing it off do. It keeps nothing: the chosen tab, fold, float and drag
// states live in the study model, and the card is rebuilt from it on every change (or,
// when only its subtitle, body or footer change, filled anew in place).

#include "Negocio/Estudio/Tarjeta.h"
#include "Pantallas/Tarjetas/Colocacion.h"

#include <QPointF>
#include <QStringList>

#include <optional>

class CascaronDeTarjeta;
class EstudioFacade;
class QWidget;
struct Proyecto;

namespace TarjetaDeEleccion {

struct Datos {
    QString titulo;
    std::optional<QString> subtitulo;
    QStringList pestanas;
    bool subtituloTalCual = false;  // a name the person typed, shown as it is
    bool operator==(const Datos&) const = default;
};

// Title, subtitle and tab names of a card kind for the project; none for the kinds this
// card does not draw (the insulation jobs' cards).
std::optional<Datos> datos(const EstudioFacade& modelo, const Proyecto& proyecto, const Tarjeta::Tipo& tipo);
// The kind's remembered tab, limited to its last tab (0 without tabs).
int pestana(const EstudioFacade& modelo, const Tarjeta::Tipo& tipo, qsizetype pestanas);
QWidget* contenido(EstudioFacade& modelo, const Proyecto& proyecto, const Tarjeta::Tipo& tipo, int pestana);
// None: the kind has no footer now.
QWidget* pie(EstudioFacade& modelo, const Proyecto& proyecto, const Tarjeta::Tipo& tipo);

// Closing: an object's card goes with its selection, any other kind is hidden while it
// stays the one chosen; a floating card docks too.
void cerrar(EstudioFacade& modelo, bool suelta);

// The whole card for the model's current card; none without a project or a card.
CascaronDeTarjeta* crear(EstudioFacade& modelo, std::optional<Tarjetas::Flecha> flecha, double altoMaximo, bool suelta,
                         QWidget* padre = nullptr);
// Puts the model's current card into `tarjeta`, made by `crear` for the card `hecha`, when
// only its subtitle, body or footer differ: the card stays, with its bar and shadow.
// False when it cannot (another card, title or tab, a fold): the card is to be made anew.
// The analysis card's body and footer are kept by the card for their analysis tab, and a
// body kept for the tab now chosen is shown again instead of being built: whoever calls
// this makes the card forget them (`olvidarApartados`) once anything else has changed.
bool rellenar(CascaronDeTarjeta& tarjeta, const Tarjeta::Tipo& hecha, EstudioFacade& modelo,
              std::optional<Tarjetas::Flecha> flecha, double altoMaximo, bool suelta);

} // namespace TarjetaDeEleccion
