#pragma once
// The start window's model: the recent projects and their filter, the answers of the
// new-project wizard (use, job, name, client, template or imported plan image), and the
// operations that turn those answers into a package on disk. One instance lives for the
// whole run; it works on the main thread only and shows nothing itself: the screens ask
// the user for files and hand the answer in.
//
// A created project leaves through `alNacer`, a recent project to open through
// `abrirEnElEstudio`: the application shell connects both to its opening of a package.

#include "Dominio/Pasos/Plantilla.h"
#include "Dominio/Proyecto/PlanoDeFondo.h"
#include "Dominio/Proyecto/Proyecto.h"
#include "Dominio/Proyecto/Punto.h"
#include "Negocio/Archivo/Archivo.h"
#include "Negocio/Archivo/Recientes.h"

#include <QDateTime>
#include <QObject>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class Ajustes;

class InicioFacade : public QObject {
    Q_OBJECT

public:
    // The layer the start window shows over its columns.
    enum class Paso { nada, trabajo, nuevo, plantilla, importar };

    // The size of a plan image in pixels (a PDF page: its size in points), or nothing when
    // the file is not an image. Image decoding lives above this layer, so the screens
    // install the reader; without one every plan image is refused as unreadable.
    using MedirImagen = std::function<std::optional<QSize>(const QString& ruta)>;

    explicit InicioFacade(QObject* padre = nullptr);

    // The factory templates but the hand-drawn one, the user's own, then "Recinto a mano".
    static std::vector<Plantilla> plantillas();
    // "Recinto a mano", the template of an imported plan.
    static const Plantilla& plantillaAMano();

    Paso paso() const { return paso_; }
    void ponerPaso(Paso paso);

    const std::vector<Recientes::Resumen>& recientes() const { return recientes_; }
    void ponerRecientes(std::vector<Recientes::Resumen> recientes);  // always notifies
    // Hands a recent project to the study window (a click on its row).
    void abrir(const QString& paquete) { emit abrirEnElEstudio(paquete); }
    // Reads the recent list from disk again.
    void recargarRecientes();
    // Takes the package off the recent list (not off the disk) and reloads the list.
    void quitarDeRecientes(const QString& paquete);

    const QString& busqueda() const { return busqueda_; }
    void ponerBusqueda(const QString& texto);
    // The recent projects whose name, or else client, holds the search text (case folded,
    // accents kept); all of them while the search is empty.
    std::vector<Recientes::Resumen> filtrados() const;

    const QString& nombre() const { return nombre_; }
    void ponerNombre(const QString& nombre);
    const QString& cliente() const { return cliente_; }
    void ponerCliente(const QString& cliente);
    UsoDelCuarto uso() const { return uso_; }
    void ponerUso(UsoDelCuarto uso);
    Trabajo trabajo() const { return trabajo_; }
    void ponerTrabajo(Trabajo trabajo);
    const Plantilla& plantilla() const { return plantilla_; }
    void ponerPlantilla(const Plantilla& plantilla);
    // The floor-to-ceiling height the new room gets: the one typed in this wizard, which
    // holds whatever template is chosen after it, else the chosen template's.
    double alto() const;
    // Only a height within Geometria::altoMinimo … altoMaximo is taken; false when refused.
    bool ponerAlto(double alto);

    // Where the package would go for the name and client as typed ("~" for the home
    // folder), without the " 2" that creation adds to a taken name.
    QString rutaPropuesta() const;
    // A name that is not blank.
    bool puedeCrear() const;

    // The plan import. The points are fractions (0…1) of the image's own width and
    // height from its top-left corner; the distance is in metres, the rotation in degrees.
    const std::optional<QString>& imagenDelPlano() const { return imagenDelPlano_; }
    const Punto& puntoA() const { return puntoA_; }
    void ponerPuntoA(const Punto& punto);  // clamped to 0…1
    const Punto& puntoB() const { return puntoB_; }
    void ponerPuntoB(const Punto& punto);
    double metrosEntrePuntos() const { return metrosEntrePuntos_; }
    // Only a finite distance above zero is taken; false when refused.
    bool ponerMetrosEntrePuntos(double metros);
    double giro() const { return giro_; }
    void ponerGiro(double grados);  // a value that is not finite is refused

    const std::optional<QString>& error() const { return error_; }
    void ponerError(const std::optional<QString>& error);

    void ponerMedirImagen(MedirImagen medir);

    // Wizard operations.
    void empezarNuevo();
    void elegir(Trabajo trabajo);
    void elegir(UsoDelCuarto uso);
    // On from the "who and where" step; a name or client past a line of the document is
    // refused there, by `error`, naming its field.
    void trasQuienYDonde();
    void aPlantillas();
    // Creates the project from the answers, writes its package under a free name, notes
    // it first among the recent projects, closes the wizard and emits `alNacer`. Returns
    // the package, or nothing when it failed (then `error` says why and no package stays).
    std::optional<QString> usarPlantilla(const std::optional<PlanoDeFondo>& fondo = std::nullopt,
                                         const std::optional<QString>& imagen = std::nullopt);
    // The file the user chose in the screen's open panel.
    void elegirImagenDelPlano(const QString& ruta);
    // Creates a hand-drawn project with the chosen image as its background plan.
    std::optional<QString> ponerDeFondo();

    // A copy of a recent project with " copia" after its name and a new identifier, under
    // a free package name, first among the recent projects.
    void duplicar(const QString& paquete);

    // The quick measurement: answers for a throw-away room-conditioning project named
    // after the day, created without `alNacer` (the caller goes straight to measuring).
    std::optional<QString> medirSinProyecto(const QDateTime& ahora = QDateTime::currentDateTime());

    // The start window at a step for screenshots and walkthroughs ("nuevo", "plantilla",
    // "importar", "vacio", "trabajo", "buscar", "nacer"); other values do nothing. False
    // for a value it does not know.
    bool irAlPaso(const QString& valor);
    // "nacer": "Casa Reforma" for "Estudio Acústico" from the preselected template.
    std::optional<QString> nacerDePrueba();
    // Writes the three sample projects into the projects folder and the recent list; a
    // sample that cannot be written is skipped, its path still noted.
    static void sembrar();

    // The first-run calibration: reads the microphone's file and, when it is one, makes it
    // the calibration in force, derives the full-scale level from its sensitivity and
    // marks the first run as done. False (nothing written) when the file is not one.
    static bool usarCalibracion(const QString& ruta, Ajustes& ajustes);
    // The first run was left without a calibration.
    static void despuesDeLaPrimeraVez();
    // Whether the first-run dialog was left already.
    static bool yaVioLaPrimeraVez();

    static QString nombreDelTrabajo(Trabajo trabajo);

signals:
    void pasoCambio();
    void recientesCambio();
    void busquedaCambio();
    void nombreCambio();
    void clienteCambio();
    void usoCambio();
    void trabajoCambio();
    void plantillaCambio();
    void altoCambio();
    void imagenDelPlanoCambio();
    void puntosCambio();
    void metrosEntrePuntosCambio();
    void giroCambio();
    void errorCambio();

    // Open this package in the study window.
    void abrirEnElEstudio(const QString& paquete);
    // A project was just created in this package.
    void alNacer(const QString& paquete);

protected:
    // The one write of a project into a package; tests replace it to make a save fail.
    virtual void guardar(const Proyecto& proyecto, const QString& paquete);

private:
    static Archivo::Opciones opciones();
    std::optional<QString> crear(const std::optional<PlanoDeFondo>& fondo, const std::optional<QString>& imagen);
    bool textosQueCaben();
    void olvidarAlto();

    Paso paso_ = Paso::nada;
    std::vector<Recientes::Resumen> recientes_;
    QString busqueda_;
    QString nombre_;
    QString cliente_;
    UsoDelCuarto uso_ = UsoDelCuarto::salaDeControl;
    Trabajo trabajo_ = Trabajo::acondicionamiento;
    Plantilla plantilla_;
    std::optional<double> alto_;
    std::optional<QString> imagenDelPlano_;
    Punto puntoA_{0.18, 0.85};
    Punto puntoB_{0.59, 0.85};
    double metrosEntrePuntos_ = 2.0;
    double giro_ = 0;
    std::optional<QString> error_;
    MedirImagen medirImagen_;
};
