#pragma once
// The selection card of the four insulation jobs: its header (title, standard, tabs), its
// content by card kind and tab, and its footer (the running step with "Parar", the next
// thing to measure, or the way from the two rooms into the measurement). Every section is
// built afresh from the project each time the card is; none keeps state.

#include "Dominio/Aislamiento/Aislamiento.h"
#include "Dominio/Aislamiento/QueSeMide.h"
#include "Negocio/Estudio/Tarjeta.h"

#include <QStringList>

#include <functional>
#include <optional>

class CascaronDeTarjeta;
class EstudioFacade;
class QWidget;
struct Proyecto;

namespace TarjetasPro {

using Tipo = Tarjeta::Tipo::Caso;

bool esPro(Tipo tipo);

struct Datos {
    QString titulo;
    std::optional<QString> subtitulo;
    QStringList pestanas;
    bool tituloTalCual = false;  // the element's name as the person typed it
    bool operator==(const Datos&) const = default;
};
Datos datos(Tipo tipo, const Proyecto& proyecto);

struct Siguiente {
    Aislamiento::QueSeMide que;
    QString texto;  // translated
    bool operator==(const Siguiente&) const = default;
};
// The first thing of the job still to measure; none when all is measured.
std::optional<Siguiente> siguiente(const Proyecto& proyecto);
// The smallest tapping-machine position of 1 … planned not measured yet, while fewer
// distinct positions than planned are measured.
std::optional<qint64> siguienteGolpeteo(const Proyecto& proyecto);

// The content under the header; empty without an active project.
QWidget* cuerpo(EstudioFacade& modelo, Tipo tipo, int pestana, QWidget* padre);
// None: the card has no footer.
QWidget* pie(EstudioFacade& modelo, Tipo tipo, QWidget* padre);

// The whole card for the insulation kind the model shows now; none for any other.
CascaronDeTarjeta* tarjeta(EstudioFacade& modelo, double altoMaximo, bool suelta, QWidget* padre);

// Sections, each for the active project.
QWidget* elemento(EstudioFacade& modelo, const Proyecto& p, int pestana);
QWidget* recintos(EstudioFacade& modelo, const Proyecto& p);
QWidget* losDos(EstudioFacade& modelo, const Proyecto& p);
QWidget* medicion(EstudioFacade& modelo, const Proyecto& p);
QWidget* aereo(EstudioFacade& modelo, const Proyecto& p, int pestana);
QWidget* impacto(EstudioFacade& modelo, const Proyecto& p, int pestana);
QWidget* prediccion(EstudioFacade& modelo, const Proyecto& p, int pestana);
QWidget* listaDeCapas(EstudioFacade& modelo, const Proyecto& p);

QWidget* curva(const Aislamiento::ListaDeTercios& valores, const Aislamiento::ListaDeTercios& referencia,
               const Aislamiento::Limites& limite, const QString& cota, const QString& nota);
QWidget* comoSeMidio(const Proyecto& p);

// The sentences of the result cards.
QString veredictoDeImpacto(int lntw);
QString comparacionAerea(int dntw, int nnic);
// What the airborne or impact result card says while it has no rating: which quantity
// is missing, in which bands.
QString faltaAerea(const Proyecto& p);
QString faltaDeImpacto(const Proyecto& p);

// Texts the measurement rows show.
QString nivel(const std::optional<std::vector<std::optional<double>>>& niveles, const QString& rotulo);
QString tMedio(const std::optional<std::vector<std::optional<double>>>& tiempos);
// The lowest coincidence frequency of the build-up's panels, Hz.
std::optional<double> coincidencia(const Proyecto& p);

} // namespace TarjetasPro
