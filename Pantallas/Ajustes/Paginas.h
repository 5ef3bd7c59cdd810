#pragma once
// The page of each settings section: its rows in order, built from the pieces of Filas.h
// over the settings model. The window places the page under its header.

#include "Negocio/Ajustes/AjustesFacade.h"
#include "Nucleo/Audio/Calibracion.h"
#include "Nucleo/Audio/Dispositivo.h"
#include "Pantallas/Graficas/LecturaDeGrafica.h"

class QWidget;

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace Paginas {

// The file choosers the pages open; tests and walkthroughs replace them.
struct Dialogos {
    // A folder, starting at `inicio`.
    std::function<std::optional<QString>(const QString& inicio)> carpeta;
    // A file to read, of the name filters given ("*.png *.svg").
    std::function<std::optional<QString>(const QString& mensaje, const QStringList& filtros)> abrir;
    // Where to write a file proposed as `nombre`.
    std::function<std::optional<QString>(const QString& nombre)> guardar;
};
Dialogos& dialogos();
// The usage count's actions (the shell installs them; absent, the rows do nothing).
struct Presencia {
    std::function<void()> avisarSiToca;
    std::function<void()> olvidar;
    std::function<QString()> loQueSeEnviaria;
};
Presencia& presencia();
// Asks for a template's new name (the window controller installs its prompt).
std::function<void(const class QUuid&)>& renombrarPlantilla();

// The microphone card's details line: "serie …" of the calibration in force, the device's
// transport and its sample rate, those present, joined with " · ".
QString detallesDelMicrofono(const std::optional<Dispositivo>& dispositivo,
                             const std::optional<Calibracion>& calibracion);

// The calibration curve's read-out at a point of a view of a size: the point nearest in
// log frequency (20 Hz to 20 kHz only; the earlier one on a tie), as "**1.0 kHz** · +0.35 dB".
std::optional<LecturaDeGrafica> lecturaDeCalibracion(const std::vector<std::vector<double>>& puntos, QPointF punto,
                                                     QSizeF tamano);

// The page of `seccion`, a new widget the caller takes.
QWidget* crear(AjustesFacade::Seccion seccion, AjustesFacade& modelo);

QWidget* general(AjustesFacade& modelo);
QWidget* apariencia(AjustesFacade& modelo);
QWidget* proyectos(AjustesFacade& modelo);
QWidget* audio(AjustesFacade& modelo);
QWidget* microfono(AjustesFacade& modelo);
QWidget* medicion(AjustesFacade& modelo);
QWidget* objetivos(AjustesFacade& modelo);
QWidget* normas(AjustesFacade& modelo);
QWidget* catalogo(AjustesFacade& modelo);
QWidget* cotizacion(AjustesFacade& modelo);
QWidget* informe(AjustesFacade& modelo);
QWidget* marca(AjustesFacade& modelo);
QWidget* atajos(AjustesFacade& modelo);
QWidget* datos(AjustesFacade& modelo);

} // namespace Paginas

// The catalogue overlay drawn over the settings window: its key (empty when none is
// open; a new key builds a new dialog) and the dialog of a key.
QString claveDeOverlayDeAjustes(const AjustesFacade& modelo);
QWidget* crearOverlayDeAjustes(const QString& clave, AjustesFacade& modelo);
