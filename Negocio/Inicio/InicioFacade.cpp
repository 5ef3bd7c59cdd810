/*
 * Holds what the start window and its new-project steps edit, and turns it into a package on disk.
 * Setters store a value and signal it, mostly only when it differs, and the steps move by
 * ponerPaso. The ways to make a project from the form meet in crear, which builds the package
 * under a hidden name, renames it into place and notes it in the recent list. Failures there come
 * back as an empty result with the reason in the error property. Duplicating follows the same
 * hidden-folder path, while the examples are saved directly.
 */
#include "Negocio/Inicio/InicioFacade.h"

#include "Dominio/Pasos/Nombres.h"

#include "Dominio/Comun/Idioma.h"
#include "Dominio/Comun/Escrito.h"
#include "Dominio/Comun/Rango.h"
#include "Dominio/Geometria/Edicion.h"
#include "Dominio/Json/LecturaJson.h"
#include "Dominio/Pasos/Ejemplos.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Archivo/UnaLinea.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

namespace {

// Keys in the application's QSettings. Renaming one forgets what was stored: the first run would
// show as not yet seen, or the calibration file's path would be lost.
const QString claveYaVio = QStringLiteral("yaVioLaPrimeraVez");
const QString claveArchivoDeCalibracion = QStringLiteral("archivoDeCalibracion");

using Escrito::recortar;

// Clamps a fraction of the image's side: -0.2 gives 0, 0.3 stays, 1.2 gives 1. The test is written
// as a negation because every comparison with NaN is false.
double entreCeroYUno(double v)
{
    if (!(v > 0))
        return 0;  // NaN too
    return std::min(v, 1.0);
}


// A package is built in a hidden folder beside where it goes and renamed into place only
// once it is complete, so a failure never leaves half a project under the real name.
class PaqueteEnObra {
public:
    explicit PaqueteEnObra(const QString& destino) : destino_(destino)
    {
        // The working folder sits in the destination's own folder, so the final rename stays
        // within one directory. For a destination named Casa it is called .Casa.nuevo- followed by
        // six random characters.
        const QFileInfo info(destino);
        const QString carpeta = info.absolutePath();
        if (!QDir().mkpath(carpeta))
            throw Archivo::Error{Idioma::formato(QStringLiteral("No se pudo crear la carpeta «%@»."),
                                                 {QDir::toNativeSeparators(carpeta)})};
        obra_.emplace(carpeta + QStringLiteral("/.") + info.fileName() + QStringLiteral(".nuevo-XXXXXX"));
        if (!obra_->isValid())
            throw Archivo::Error{Idioma::formato(QStringLiteral("No se pudo escribir en «%@»."),
                                                 {QDir::toNativeSeparators(carpeta)})};
        // A temporary folder is private to its owner; a package is not.
        QFile::setPermissions(obra_->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                 | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                                                 | QFileDevice::ReadOther | QFileDevice::ExeOther);
    }

    QString ruta() const { return obra_->path(); }

    // Moves the finished package to its name; refuses to replace anything there.
    void terminar()
    {
        // The existence check comes first so that something that appeared at the destination
        // meanwhile is reported and not touched.
        if (QFileInfo::exists(destino_) || !QDir().rename(obra_->path(), destino_))
            throw Archivo::Error{Idioma::formato(QStringLiteral("No se pudo poner el proyecto en «%@»."),
                                                 {QDir::toNativeSeparators(destino_)})};
        // Until here the destructor deletes the folder, which is how an exception during the build
        // cleans up. After the rename there is nothing left at the temporary path to remove.
        obra_->setAutoRemove(false);
    }

private:
    QString destino_;
    std::optional<QTemporaryDir> obra_;
};

} // namespace

// Taking the front is valid because plantillas() ends by adding the by-hand template, so its list
// has at least one entry.
InicioFacade::InicioFacade(QObject* padre) : QObject(padre), plantilla_(plantillas().front())
{
}

// The factory list keeps the by-hand template last. It is held back while the person's own
// templates go in, then added, so it stays last in the joined list too. The factory list must not
// be empty, or end() - 1 is out of range.
std::vector<Plantilla> InicioFacade::plantillas()
{
    const auto& fabrica = Plantilla::deFabrica();
    std::vector<Plantilla> lista(fabrica.begin(), fabrica.end() - 1);
    const auto& propias = Plantilla::propias();
    lista.insert(lista.end(), propias.begin(), propias.end());
    lista.push_back(plantillaAMano());
    return lista;
}

const Plantilla& InicioFacade::plantillaAMano()
{
    return Plantilla::deFabrica().back();
}

QString InicioFacade::nombreDelTrabajo(Trabajo trabajo)
{
    switch (trabajo) {
    case Trabajo::acondicionamiento:
        return QStringLiteral("Acondicionamiento");
    case Trabajo::aislamientoAereo:
        return QStringLiteral("Aislamiento aéreo");
    case Trabajo::impacto:
        return QStringLiteral("Ruido de impacto");
    case Trabajo::oficinaAbierta:
        return QStringLiteral("Oficina abierta");
    case Trabajo::prediccion:
        return QStringLiteral("Predicción de muro");
    }
    return {};
}

// ---- properties

void InicioFacade::ponerPaso(Paso paso)
{
    if (paso_ == paso)
        return;
    paso_ = paso;
    emit pasoCambio();
}

// Signals even when the list is the same as before: summaries are not compared, so each reload
// makes the listeners refresh.
void InicioFacade::ponerRecientes(std::vector<Recientes::Resumen> recientes)
{
    recientes_ = std::move(recientes);
    emit recientesCambio();
}

void InicioFacade::recargarRecientes()
{
    ponerRecientes(Recientes::resumenes());
}

void InicioFacade::quitarDeRecientes(const QString& paquete)
{
    Recientes::quitar(paquete);
    recargarRecientes();
}

void InicioFacade::ponerBusqueda(const QString& texto)
{
    if (busqueda_ == texto)
        return;
    busqueda_ = texto;
    emit busquedaCambio();
}

// Keeps the order of the recent list and ignores case. An empty search returns the whole list.
std::vector<Recientes::Resumen> InicioFacade::filtrados() const
{
    if (busqueda_.isEmpty())
        return recientes_;
    std::vector<Recientes::Resumen> lista;
    std::copy_if(recientes_.begin(), recientes_.end(), std::back_inserter(lista), [&](const Recientes::Resumen& r) {
        // What the row shows, and what is stored beneath a name the program wrote.
        return Nombres::delProyecto(r.proyecto).contains(busqueda_, Qt::CaseInsensitive)
               || Nombres::delCliente(r.proyecto).contains(busqueda_, Qt::CaseInsensitive)
               || r.proyecto.nombre.contains(busqueda_, Qt::CaseInsensitive)
               || r.proyecto.cliente.contains(busqueda_, Qt::CaseInsensitive);
    });
    return lista;
}

void InicioFacade::ponerNombre(const QString& nombre)
{
    if (nombre_ == nombre)
        return;
    nombre_ = nombre;
    emit nombreCambio();
}

void InicioFacade::ponerCliente(const QString& cliente)
{
    if (cliente_ == cliente)
        return;
    cliente_ = cliente;
    emit clienteCambio();
}

void InicioFacade::ponerUso(UsoDelCuarto uso)
{
    if (uso_ == uso)
        return;
    uso_ = uso;
    emit usoCambio();
}

void InicioFacade::ponerTrabajo(Trabajo trabajo)
{
    if (trabajo_ == trabajo)
        return;
    trabajo_ = trabajo;
    emit trabajoCambio();
}

// The height shown may come from the template, so it is compared before and after. With no typed
// height, going from a 2.4 template to a 3.0 one signals both changes; with 2.7 typed, only the
// template's.
void InicioFacade::ponerPlantilla(const Plantilla& plantilla)
{
    if (plantilla_ == plantilla)
        return;
    const double antes = alto();
    plantilla_ = plantilla;
    emit plantillaCambio();
    if (alto() != antes)
        emit altoCambio();
}

// A typed height wins over the template's, and clearing it lets the template's show again.
double InicioFacade::alto() const
{
    return alto_.value_or(plantilla_.alto);
}

// Returns false and keeps the old height when the value is not admitted. Typing the template's own
// height signals nothing but still fixes it: a later change of template no longer moves it.
bool InicioFacade::ponerAlto(double alto)
{
    if (!Geometria::altoAdmitido(alto))
        return false;
    const double antes = this->alto();
    alto_ = alto;
    if (alto != antes)
        emit altoCambio();
    return true;
}

void InicioFacade::olvidarAlto()
{
    const double antes = alto();
    alto_.reset();
    if (alto() != antes)
        emit altoCambio();
}

// Read from the settings at each call, so a change of folder or file name pattern counts for the
// next project.
Archivo::Opciones InicioFacade::opciones()
{
    const auto& d = Ajustes::compartidos().d();
    return {d.carpetaDeProyectos, d.nombreDelArchivo};
}

QString InicioFacade::rutaPropuesta() const
{
    const QString para = nombre_.isEmpty() ? Idioma::traducir(QStringLiteral("Sin nombre")) : nombre_;
    QString ruta = Archivo::rutaPropuesta(para, cliente_, opciones());
    const QString casa = QDir::homePath();
    // Only the text to show is shortened. With a home folder of "/", every separator in the path
    // would turn into a tilde, so that case is left alone.
    if (!casa.isEmpty() && casa != QLatin1String("/"))
        ruta.replace(casa, QStringLiteral("~"));
    return ruta;
}

bool InicioFacade::puedeCrear() const
{
    return !recortar(nombre_).isEmpty();
}

void InicioFacade::ponerPuntoA(const Punto& punto)
{
    const Punto p{entreCeroYUno(punto.x), entreCeroYUno(punto.y)};
    if (puntoA_ == p)
        return;
    puntoA_ = p;
    emit puntosCambio();
}

void InicioFacade::ponerPuntoB(const Punto& punto)
{
    const Punto p{entreCeroYUno(punto.x), entreCeroYUno(punto.y)};
    if (puntoB_ == p)
        return;
    puntoB_ = p;
    emit puntosCambio();
}

// The result says whether the distance is admitted, not whether it changed: repeating the current
// value returns true without a signal.
bool InicioFacade::ponerMetrosEntrePuntos(double metros)
{
    // Zero or less would give the plan no scale, or an infinite one; more than a building
    // has, a room no editor can hold.
    if (!Rangos::distanciaEnElPlano.admite(metros))
        return false;
    if (metrosEntrePuntos_ != metros) {
        metrosEntrePuntos_ = metros;
        emit metrosEntrePuntosCambio();
    }
    return true;
}

void InicioFacade::ponerGiro(double grados)
{
    // NaN must be stopped here: it never equals itself, so it would signal at every call and spoil
    // the plan's rotation.
    if (!std::isfinite(grados) || giro_ == grados)
        return;
    giro_ = grados;
    emit giroCambio();
}

void InicioFacade::ponerError(const std::optional<QString>& error)
{
    if (error_ == error)
        return;
    error_ = error;
    emit errorCambio();
}

// The function that measures an image is supplied from outside. While there is none, ponerDeFondo
// treats every image as unreadable.
void InicioFacade::ponerMedirImagen(MedirImagen medir)
{
    medirImagen_ = std::move(medir);
}

// ---- wizard

void InicioFacade::empezarNuevo()
{
    // Clears what the last project left in the form before the step changes, so whoever listens to
    // the step finds the fields already reset. The template is not reset here; aPlantillas chooses
    // it from the use.
    ponerNombre({});
    ponerCliente({});
    ponerUso(UsoDelCuarto::salaDeControl);
    ponerTrabajo(Trabajo::acondicionamiento);
    olvidarAlto();
    ponerError(std::nullopt);
    ponerPaso(Paso::trabajo);
}

void InicioFacade::elegir(Trabajo trabajo)
{
    ponerTrabajo(trabajo);
}

// Choosing a use of the room implies the acoustic treatment job, so any other job picked earlier
// is replaced.
void InicioFacade::elegir(UsoDelCuarto uso)
{
    ponerTrabajo(Trabajo::acondicionamiento);
    ponerUso(uso);
}

bool InicioFacade::textosQueCaben()
{
    // A name or client longer than a line of the document would make the new project's
    // first save fail: the step says which field, and stays.
    for (const auto& [campo, texto] : {std::pair{QStringLiteral("Nombre del proyecto"), recortar(nombre_)},
                                       std::pair{QStringLiteral("Cliente"), recortar(cliente_)}}) {
        // The name is checked before the client, and the first that does not fit is the one
        // reported. The same trimmed texts are what crear stores.
        if (const auto motivo = Archivo::porQueNoCabe(campo, texto)) {
            ponerError(*motivo);
            return false;
        }
    }
    return true;
}

void InicioFacade::trasQuienYDonde()
{
    // Wall prediction skips the template step and creates the project at once with the template
    // already held. The other jobs go on to choose one.
    if (!textosQueCaben())
        return;
    if (trabajo_ == Trabajo::prediccion)
        usarPlantilla();
    else
        aPlantillas();
}

void InicioFacade::aPlantillas()
{
    const auto lista = plantillas();
    // The first template with the chosen use wins, and factory ones come before the person's own.
    // If none has that use, the first of the list is taken.
    const auto elegida = std::find_if(lista.begin(), lista.end(), [&](const Plantilla& p) { return p.uso == uso_; });
    ponerPlantilla(elegida != lista.end() ? *elegida : lista.front());
    ponerPaso(Paso::plantilla);
}

void InicioFacade::guardar(const Proyecto& proyecto, const QString& paquete)
{
    Archivo::guardar(proyecto, paquete, Archivo::Paquete::nuevo);
}

// Writes the project and returns its path, without emitting alNacer. On failure the step and the
// typed height stay as they were, so the person can correct and try again.
std::optional<QString> InicioFacade::crear(const std::optional<PlanoDeFondo>& fondo, const std::optional<QString>& imagen)
{
    if (!textosQueCaben())
        return std::nullopt;
    Proyecto p;
    // Typed in the form (or proposed there in the person's language): shown as written.
    p.nombre = recortar(nombre_);
    p.cliente = recortar(cliente_);
    p.nombreDelPrograma = false;
    p.clienteDelPrograma = false;
    p.uso = uso_;
    p.creado = Json::ahora();
    p.recintos = {plantilla_.recinto()};
    // With a plan image the room is to be traced over it, so the template's room gives way to the
    // by-hand one, left without a name.
    if (fondo) {
        Recinto blanco = plantillaAMano().recinto();
        blanco.nombre.reset();
        p.recintos = {blanco};
        p.fondo = fondo;
    }
    // Applied after the room is settled, so a typed height reaches the by-hand room as well.
    // Without one, the room keeps the height it came with.
    if (alto_)
        p.recintos.front() = Geometria::conAlto(p.recintos.front(), *alto_);
    Plantilla::prepararTrabajo(p, trabajo_);

    const QString ruta = Archivo::rutaLibre(p.nombre, p.cliente, opciones());
    try {
        PaqueteEnObra obra(ruta);
        // The package is saved first so that the image has somewhere to be copied. The copy yields
        // the file name the background must carry, and the second save writes it into the
        // document.
        guardar(p, obra.ruta());
        if (imagen && p.fondo) {
            p.fondo->archivo = Archivo::incorporar(*imagen, obra.ruta(), QStringLiteral("fondo"));
            guardar(p, obra.ruta());
        }
        obra.terminar();
    } catch (const Archivo::Error& e) {
        // By now the working folder has been destroyed with its contents, because obra went out of
        // scope when the exception left the try block.
        ponerError(Idioma::formato(QStringLiteral("No se pudo crear %@: %@"), {QFileInfo(ruta).fileName(), e.motivo}));
        return std::nullopt;
    } catch (const Json::ErrorDeEscritura& e) {
        ponerError(Idioma::formato(QStringLiteral("No se pudo crear %@: %@"), {QFileInfo(ruta).fileName(), e.motivo}));
        return std::nullopt;
    }
    // Noted only once the package has its final name, so a failed creation adds no entry. The
    // typed height is dropped so the next project does not inherit it.
    Recientes::anotar(ruta);
    olvidarAlto();
    ponerPaso(Paso::nada);
    return ruta;
}

std::optional<QString> InicioFacade::usarPlantilla(const std::optional<PlanoDeFondo>& fondo,
                                                   const std::optional<QString>& imagen)
{
    // Announces the new project only when there is one. medirSinProyecto calls crear directly
    // instead, so its caller gets just the path and no signal.
    const auto ruta = crear(fondo, imagen);
    if (ruta)
        emit alNacer(*ruta);
    return ruta;
}

void InicioFacade::elegirImagenDelPlano(const QString& ruta)
{
    // An empty path, as a cancelled dialog gives, keeps the image chosen before.
    if (ruta.isEmpty() || imagenDelPlano_ == ruta)
        return;
    imagenDelPlano_ = ruta;
    emit imagenDelPlanoCambio();
}

std::optional<QString> InicioFacade::ponerDeFondo()
{
    if (!imagenDelPlano_) {
        ponerError(QStringLiteral("Primero elige la imagen del plano."));
        return std::nullopt;
    }
    const QString nombreDelArchivo = QFileInfo(*imagenDelPlano_).fileName();
    // A missing measuring function, a failed measurement and a side under one pixel all end in the
    // same message, before anything is written.
    const auto tamano = medirImagen_ ? medirImagen_(*imagenDelPlano_) : std::nullopt;
    if (!tamano || tamano->width() < 1 || tamano->height() < 1) {
        ponerError(Idioma::formato(QStringLiteral("No se pudo leer %@. Prueba con un PDF, JPG o PNG."), {nombreDelArchivo}));
        return std::nullopt;
    }
    PlanoDeFondo plano;
    plano.nombreOriginal = nombreDelArchivo;
    plano.puntoA = puntoA_;
    plano.puntoB = puntoB_;
    plano.metros = metrosEntrePuntos_;
    plano.giroGrados = giro_;
    plano.opacidad = 0.4;
    plano.anchoImagen = tamano->width();
    plano.altoImagen = tamano->height();
    // Two points on the same spot, or no distance between them, give the plan no scale.
    if (!plano.metrosPorPixel()) {
        ponerError(Idioma::traducir(
            QStringLiteral("Los dos puntos tienen que estar separados y medir más de cero. Arrastra uno de los círculos.")));
        return std::nullopt;
    }
    ponerPlantilla(plantillaAMano());
    return usarPlantilla(plano, *imagenDelPlano_);
}

// Opens the original only to get its document; the files are copied as a package. The original is
// not written to, and the form's fields and step stay as they are.
void InicioFacade::duplicar(const QString& paquete)
{
    Proyecto p;
    try {
        p = Archivo::abrir(paquete);
    } catch (const Archivo::Error&) {
        ponerError(Idioma::formato(QStringLiteral("No se pudo leer %@."), {QFileInfo(QDir::cleanPath(paquete)).fileName()}));
        return;
    }
    p.nombre = Idioma::hecho(Nombres::delProyecto(p) + Idioma::traducir(QStringLiteral(" copia")));
    p.nombreDelPrograma = false;
    // A copy needs its own identity, since projects are told apart by id and not by path.
    p.id = QUuid::createUuid();
    const QString ruta = Archivo::rutaLibre(p.nombre, p.cliente, opciones());
    const auto fallo = [&](const QString& motivo) {
        ponerError(Idioma::formato(QStringLiteral("No se pudo duplicar: %@"), {motivo}));
    };
    try {
        PaqueteEnObra obra(ruta);
        // The copy goes first and the save second, so the document with the new name and id
        // replaces the original's. The other way round, the copied document would overwrite it.
        if (!Archivo::copiarPaquete(paquete, obra.ruta()))
            throw Archivo::Error{Idioma::formato(QStringLiteral("No se pudo copiar «%@»."), {QDir::toNativeSeparators(paquete)})};
        guardar(p, obra.ruta());
        obra.terminar();
    } catch (const Archivo::Error& e) {
        fallo(e.motivo);
        return;
    } catch (const Json::ErrorDeEscritura& e) {
        fallo(e.motivo);
        return;
    }
    Recientes::anotar(ruta);
    recargarRecientes();
}

std::optional<QString> InicioFacade::medirSinProyecto(const QDateTime& ahora)
{
    QString dia = Idioma::locale().toString(ahora.date(), QStringLiteral("d MMM"));
    // Some languages abbreviate months with a dot: "5 mar." becomes "5 mar" within the name.
    dia.remove(QLatin1Char('.'));
    ponerNombre(Idioma::formato(QStringLiteral("Medición del %@"), {dia}));
    ponerCliente({});
    ponerUso(UsoDelCuarto::otro);
    ponerTrabajo(Trabajo::acondicionamiento);
    const auto lista = plantillas();
    const auto otro = std::find_if(lista.begin(), lista.end(), [](const Plantilla& p) { return p.uso == UsoDelCuarto::otro; });
    // The template is set directly, without aPlantillas, because that would also move to the
    // template step. This path shows no step.
    ponerPlantilla(otro != lista.end() ? *otro : lista.front());
    olvidarAlto();
    return crear(std::nullopt, std::nullopt);
}

// ---- start-up options

bool InicioFacade::irAlPaso(const QString& valor)
{
    // Typed as a person of the interface's language types the examples the fields show.
    const QString casa = Idioma::traducir(QStringLiteral("Casa Reforma"));
    const QString estudio = Idioma::traducir(QStringLiteral("Estudio Acústico"));
    // Each word opens a given state of the start window, and an unknown one changes nothing and
    // returns false. True means the word was recognised, not that what it started succeeded.
    if (valor == QLatin1String("nuevo")) {
        ponerNombre(casa);
        ponerCliente(estudio);
        ponerPaso(Paso::nuevo);
    } else if (valor == QLatin1String("plantilla")) {
        ponerNombre(casa);
        aPlantillas();
    } else if (valor == QLatin1String("importar")) {
        ponerPaso(Paso::importar);
    } else if (valor == QLatin1String("vacio") || valor == QLatin1String("trabajo")) {
        empezarNuevo();
    } else if (valor == QLatin1String("buscar")) {
        ponerBusqueda(QStringLiteral("asd"));
    } else if (valor == QLatin1String("nacer")) {
        // Unlike the other words, this one writes a real package in the projects folder and
        // announces it.
        nacerDePrueba();
    } else {
        return false;
    }
    return true;
}

std::optional<QString> InicioFacade::nacerDePrueba()
{
    ponerNombre(Idioma::traducir(QStringLiteral("Casa Reforma")));
    ponerCliente(Idioma::traducir(QStringLiteral("Estudio Acústico")));
    // Run for the template it picks from the current use; the step it opens is closed again by
    // crear when the project is made.
    aPlantillas();
    return usarPlantilla();
}

void InicioFacade::sembrar()
{
    const Archivo::Opciones dondeVan = opciones();
    for (const Proyecto& p : {Ejemplos::cafeRoma(), Ejemplos::aulaTlalpan(), Ejemplos::casaReforma()}) {
        // The proposed path is used and not a free one, so seeding again with the same settings
        // aims at the same places and does not pile up numbered copies.
        const QString ruta = Archivo::rutaPropuesta(p.nombre, QString(), dondeVan);
        try {
            Archivo::guardar(p, ruta, Archivo::Paquete::nuevo);
        } catch (const Archivo::Error&) {
        } catch (const Json::ErrorDeEscritura&) {
        }
        Recientes::anotar(ruta);
    }
}

// ---- first run

bool InicioFacade::usarCalibracion(const QString& ruta, Ajustes& ajustes)
{
    // A file that cannot be read as a calibration returns here, before any preference or setting
    // is touched.
    const auto calibracion = Calibracion::leer(ruta);
    if (!calibracion)
        return false;
    QSettings preferencias;
    preferencias.setValue(claveArchivoDeCalibracion, QFileInfo(ruta).absoluteFilePath());
    // The level at full scale is set only when the file gives a sensitivity. One of -20 gives 94 -
    // (-20 - 18) = 132 dB.
    ajustes.fijarCalibracionVigente(calibracion);
    // The file's sensitivity is that of a 94 dB tone; full scale lies 18 dB above it.
    if (calibracion->sensibilidad)
        ajustes.asignar(&Ajustes::Datos::splACeroDBFS, 94 - (*calibracion->sensibilidad - 18));
    // Loading a calibration also completes the first run, so despuesDeLaPrimeraVez need not be
    // called after it.
    preferencias.setValue(claveYaVio, true);
    return true;
}

void InicioFacade::despuesDeLaPrimeraVez()
{
    QSettings().setValue(claveYaVio, true);
}

bool InicioFacade::yaVioLaPrimeraVez()
{
    // With nothing stored yet the answer is false, which is what makes a first run.
    return QSettings().value(claveYaVio, false).toBool();
}
