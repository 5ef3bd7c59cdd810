#pragma once
// The program's short prompts (a name, a quotation line, an own layer) and its file
// pickers. Each prompt is an application-modal `Formulario` and makes one model call
// when confirmed. What a form reads is decided by pure functions, so it can be checked
// without a dialog.

#include "Dominio/Aislamiento/Prediccion.h"

#include <QString>
#include <QUuid>

#include <functional>
#include <optional>
#include <variant>

class EstudioFacade;
class QWidget;

namespace Pedidos {

// A number as a person types it in a form, spaces at both ends dropped, by the rule every
// number field shares (`Importe::leerNumero`): "1,5" is 1.5, "1,500" reads two ways and
// is absent, as is anything that is not a finite number.
std::optional<double> numeroEscrito(const QString& texto);

// The number part of a proposal's name and its editable rest, split at " · ".
struct NombreDePropuesta {
    QString numero;
    QString resto;
};
NombreDePropuesta partirNombre(const QString& nombre);

// A quotation line of the user's own, read from the four fields of its form.
struct Partida {
    QString concepto;
    double cantidad = 0;
    QString unidad;  // as typed; empty becomes "pza" in the model
    double unitario = 0;
    bool operator==(const Partida&) const = default;
};
// The text instead says why it was refused: the figure that reads two ways and where, or
// what the form needs.
std::variant<Partida, QString> leerPartida(const QString& concepto, const QString& cantidad, const QString& unidad,
                                           const QString& precio);

// An own layer read from its form; the error text when it is refused.
std::variant<Prediccion::Capa, QString> leerCapa(const QString& nombre, Prediccion::Capa::Tipo tipo,
                                                 const QString& espesor, const QString& densidad,
                                                 const QString& modulo, const QString& perdida);

// The prompts. Without an active project `guardarVersionConNombre` calls `sinProyecto`.
void guardarVersionConNombre(EstudioFacade& estudio, const std::function<void()>& sinProyecto);
void renombrarVersion(EstudioFacade& estudio, const QUuid& version);
void agregarPartida(EstudioFacade& estudio);
void agregarExclusion(EstudioFacade& estudio);
void agregarCapaPropia(EstudioFacade& estudio);

// Asks before something is lost for good: the question, what goes, and the destructive
// button (its text) before "Cancelar". True when that button was pressed.
bool confirmarPerdida(const QWidget* sobre, const QString& pregunta, const QString& detalle,
                      const QString& boton = QStringLiteral("Borrar"));

// Asks before quitting with changes that are not on disk. Its default answer, which
// Return gives, keeps them (written aside as new projects, then the end); the others end
// without them or stay.
enum class AlSalir { apartar, perder, quedarse };
AlSalir preguntarAlSalir(const QWidget* sobre, const QString& pregunta, const QString& detalle);

// A project package (".qlv" folders are picked as single items), starting in the
// projects folder; empty when cancelled.
QString elegirPaquete(QWidget* padre);

// Where every file picker starts: the projects folder, made when it is missing, so a
// picker never opens in whatever folder the program was started from.
QString carpetaDeInicio();

// `nombre` inside the folder pickers start in: a save picker's proposal.
QString enLaCarpetaDeInicio(const QString& nombre);

} // namespace Pedidos
