/*
 * Turns short modal prompts into model calls. A prompt builds its form, hangs on it a check that
 * can refuse the confirmation, runs it in a nested event loop and goes on to the model only if the
 * result is Accepted. Quotation lines and layers pass through functions that touch no widget and
 * return either the value or the text of the refusal. Forms, message boxes and the folder picker
 * are held in a Vigilado, because a window can be gone by the time its loop returns.
 */
#include "Pantallas/Comun/Pedidos.h"

#include "Dominio/Comun/EnMedioDeFrase.h"
#include "Dominio/Comun/Escrito.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Comun/Importe.h"
#include "Dominio/Comun/Rango.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Archivo/Archivo.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Comun/Formulario.h"
#include "SistemaDeDiseno/BucleAnidado.h"
#include "SistemaDeDiseno/Componentes/CampoDeTexto.h"
#include "SistemaDeDiseno/Componentes/CasillaYDesplegable.h"
#include "SistemaDeDiseno/Componentes/TextoPlano.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>

#include <cmath>

namespace Pedidos {

namespace {

// The literal is decoded as UTF-8 before the lookup, so accents and signs such as "³" reach the
// translator whole.
QString tr_(const char* texto)
{
    return Idioma::traducir(QString::fromUtf8(texto));
}

using BucleAnidado::Vigilado;

// Blocks until the box is dismissed and ignores how that happened, so callers may use it from
// inside a form's check, as agregarPartida does.
void avisar(const QString& mensaje, const QString& informativo)
{
    Vigilado<QMessageBox> caja(
        new QMessageBox(QMessageBox::Information, QStringLiteral("Quilvano"), QString(), QMessageBox::Ok));
    TextoPlano::ponerTextos(*caja, mensaje, informativo);
    caja.ejecutar();
}

// A form over the window in front, made with `new` and watched while it runs.
Vigilado<Formulario> formulario(const QString& icono, const QString& titulo, const QString& informativo,
                                const QString& confirmar)
{
    return Vigilado<Formulario>(new Formulario(icono, titulo, informativo, confirmar));
}

// Inner spaces stay. A text made of blanks comes back empty, which is what the emptiness tests in
// leerPartida, leerCapa and agregarExclusion count on.
QString sinBordes(const QString& texto)
{
    return texto.trimmed();
}

} // namespace

// Drops the reason a text could not be read. Code that has to show that reason calls Importe
// itself, as leerPartida does.
std::optional<double> numeroEscrito(const QString& texto)
{
    return Importe::leerNumero(Escrito::recortar(texto)).valor;
}

// The cut is at the first separator; later ones belong to the rest. "2 · Sala · final" gives
// numero "2" and resto "Sala · final". A name without a separator goes whole into numero and
// leaves resto empty.
NombreDePropuesta partirNombre(const QString& nombre)
{
    const QString separador = QStringLiteral(" · ");
    QStringList piezas = nombre.split(separador);
    NombreDePropuesta n;
    // split() returns at least one piece, even for an empty name, so there is a first one to take.
    n.numero = piezas.takeFirst();
    n.resto = piezas.join(separador);
    return n;
}

// Refusals go from the most specific to the general one: first the quantity's own reason, then the
// price's, and last the sentence that lists what the form needs. The unit is passed on without a
// check.
std::variant<Partida, QString> leerPartida(const QString& concepto, const QString& cantidad, const QString& unidad,
                                           const QString& precio)
{
    const QString general = tr_("Hace falta un concepto, una cantidad mayor a 0 y un precio.");
    Partida p;
    p.concepto = sinBordes(concepto);
    const Importe::Lectura c = Importe::leerNumero(Escrito::recortar(cantidad));
    // The price, as every money field reads an amount.
    const Importe::Lectura u = Importe::leer(precio);
    // A figure that reads two ways says so, with the field it was typed in.
    const auto enElCampo = [](const char* campo, const QString& motivo) {
        return Idioma::formato(QStringLiteral("%@: %@"), {tr_(campo), motivo});
    };
    if (!c.motivo.isEmpty())
        return enElCampo("Cantidad", c.motivo);
    // A blank price is let through here, so that it gets the general message below instead of a
    // reading error for a field nobody filled in.
    if (!u.valor && !Escrito::recortar(precio).isEmpty())
        return enElCampo("Precio unitario", u.motivo);
    // The order matters: the test that a value is present stands before the dereference of that
    // value. A price has no test of its own against zero, so its limits are those of
    // Rangos::importe.
    if (p.concepto.isEmpty() || !c.valor || *c.valor <= 0 || !Rangos::cantidad.admite(*c.valor) || !u.valor
        || !Rangos::importe.admite(*u.valor))
        return general;
    p.cantidad = *c.valor;
    p.unitario = *u.valor;
    p.unidad = unidad;
    return p;
}

// The type decides which texts count. Density is read for panels and absorbents, modulus and loss
// for panels alone; for the other types those fields may hold anything. An unreadable modulus or
// loss does not refuse the layer but takes a default.
std::variant<Prediccion::Capa, QString> leerCapa(const QString& nombre, Prediccion::Capa::Tipo tipo,
                                                 const QString& espesor, const QString& densidad,
                                                 const QString& modulo, const QString& perdida)
{
    using T = Prediccion::Capa::Tipo;
    const QString general =
        tr_("Hace falta un nombre, un espesor de 1 a 500 mm y la densidad (0 a 8000 kg/m³).");
    Prediccion::Capa capa;
    capa.nombre = sinBordes(nombre);
    capa.tipo = tipo;
    const bool conMasa = tipo == T::panel || tipo == T::absorbente;
    // Types without mass get a density of 0 instead of a missing one, so they pass the range test
    // below and end with a surface mass of 0.
    const std::optional<double> rho = conMasa ? numeroEscrito(densidad) : std::optional<double>(0.0);
    const std::optional<double> mm = numeroEscrito(espesor);
    if (capa.nombre.isEmpty() || !mm || *mm <= 0 || *mm > 500 || !rho || *rho < 0 || *rho > 8000)
        return general;
    // Zero density passed the range test, because an absorbent may have it; a panel may not, and
    // gets a message that says why.
    if (tipo == T::panel && *rho <= 0)
        return tr_("Un panel necesita densidad: es su masa la que aísla.");
    // A new id on each reading: the same texts read twice give two different layers.
    capa.id = QUuid::createUuid();
    capa.espesorMM = *mm;
    // Millimetres become metres here: 1300 kg/m³ at 8 mm is 1300 * 8 / 1000 = 10.4 kg/m².
    capa.masaSuperficial = *rho * *mm / 1000;
    if (tipo == T::panel) {
        // From soft rubber to diamond: a figure beyond either is held there, so the
        // prediction never meets an infinite or negative stiffness.
        const auto gpa = numeroEscrito(modulo);
        // Typed in GPa and stored multiplied by 1e9. "3" gives 3e9, an unreadable text gives the
        // same 3e9, and "0" is raised to 0.01 and gives 1e7.
        capa.moduloElastico = std::clamp(gpa ? *gpa : 3.0, 0.01, 1000.0) * 1e9;
        // The default comes before the limits: no readable figure means 0.02, while a typed 2 is
        // lowered to 0.5.
        capa.perdida = std::clamp(numeroEscrito(perdida).value_or(0.02), 0.001, 0.5);
    }
    return capa;
}

void guardarVersionConNombre(EstudioFacade& estudio, const std::function<void()>& sinProyecto)
{
    if (!estudio.activo()) {
        // An empty std::function throws when called, so a caller with nothing to do may pass one.
        if (sinProyecto)
            sinProyecto();
        return;
    }
    auto f = formulario(QStringLiteral("copy"), QStringLiteral("Guardar una versión"),
                        QStringLiteral("Queda marcada en el historial y se puede volver a ella."), QStringLiteral("Guardar"));
    CampoDeTexto* nombre = f->campo(0, 0, 2, QStringLiteral("antes de medir"), {}, QStringLiteral("Nombre"));
    // The check captures the locals by reference, which holds because the form runs inside this
    // function and they outlive its loop.
    f->ponerRevision([&] {
        return estudio.cabeEnUnaLinea(QStringLiteral("No se guardó la versión"), QStringLiteral("Nombre"), nombre->texto());
    });
    // This return stands before the field is read again: the field was made by the form, and a
    // form that did not end in Accepted may no longer exist.
    if (f.ejecutar() != QDialog::Accepted)
        return;
    estudio.guardarVersion(nombre->texto().isEmpty() ? tr_("sin nombre") : nombre->texto());
}

// Does nothing without a project or when no version in it has this id.
void renombrarVersion(EstudioFacade& estudio, const QUuid& version)
{
    const Proyecto* p = estudio.proyecto();
    if (!p)
        return;
    const auto v = std::find_if(p->versiones.begin(), p->versiones.end(), [&](const Version& x) { return x.id == version; });
    if (v == p->versiones.end())
        return;
    // The two parts are strings of their own, taken before the form runs. After the nested loop
    // neither `p` nor `v` is used, since the project can change while the loop is turning; the id
    // is what reaches the model.
    const NombreDePropuesta partes = partirNombre(v->nombre);
    auto f = formulario(QStringLiteral("edit"), QStringLiteral("Renombrar la propuesta"),
                        Idioma::hecho(tr_("El número (%1) se queda.").arg(partes.numero)), QStringLiteral("Renombrar"));
    // The field holds the rest of the name alone. The number is shown in the form's explanation
    // and cannot be edited.
    CampoDeTexto* resto = f->campo(0, 0, 2, QString(), partes.resto, QStringLiteral("Nombre"));
    f->ponerRevision([&] {
        return estudio.cabeEnUnaLinea(QStringLiteral("No se cambió el nombre de la propuesta"), QStringLiteral("Nombre"),
                                      Escrito::recortar(resto->texto()));
    });
    if (f.ejecutar() == QDialog::Accepted)
        estudio.renombrarVersion(version, resto->texto());
}

void agregarPartida(EstudioFacade& estudio)
{
    auto f = formulario(QStringLiteral("recibo"), QStringLiteral("Agregar una partida"),
                        QStringLiteral("Concepto, cantidad y precio unitario (ya con margen)."), QStringLiteral("Agregar"));
    CampoDeTexto* concepto = f->campo(0, 0, 2, QStringLiteral("Flete"), {}, QStringLiteral("Concepto"));
    CampoDeTexto* cantidad = f->campo(1, 0, 1, QStringLiteral("Cantidad"), QStringLiteral("1"));
    CampoDeTexto* unidad = f->campo(1, 1, 1, QStringLiteral("Unidad"), tr_("lote"));
    CampoDeTexto* precio = f->campo(2, 0, 2, QStringLiteral("Precio unitario"));
    // Reads the fields at the moment it is called. The check and the final step share it, so what
    // was approved and what is added follow the same rules.
    const auto leida = [&] { return leerPartida(concepto->texto(), cantidad->texto(), unidad->texto(), precio->texto()); };
    // A refused line keeps the form open with what was typed, to be corrected.
    f->ponerRevision([&] {
        const QString titulo = QStringLiteral("No se agregó la partida");
        // The fit of the two texts is tested before the figures, and a concept that does not fit
        // ends the check without looking at the unit.
        if (!estudio.cabeEnUnaLinea(titulo, QStringLiteral("Concepto"), sinBordes(concepto->texto()))
            || !estudio.cabeEnUnaLinea(titulo, QStringLiteral("Unidad"), unidad->texto()))
            return false;
        const auto l = leida();
        if (std::holds_alternative<Partida>(l))
            return true;
        avisar(tr_("No se agregó la partida"), std::get<QString>(l));
        return false;
    });
    if (f.ejecutar() != QDialog::Accepted)
        return;
    // The check answered yes or no and kept no Partida, so the fields are read once more. The
    // pointer looks into `l`, which lives until the end of this `if`; an error text gives a null
    // pointer and nothing is added.
    if (const auto l = leida(); const auto* partida = std::get_if<Partida>(&l))
        estudio.agregarPartida(partida->concepto, partida->cantidad, partida->unidad, partida->unitario);
}

void agregarExclusion(EstudioFacade& estudio)
{
    auto f = formulario(QStringLiteral("recibo"), QStringLiteral("Agregar una exclusión"),
                        QStringLiteral("Va por escrito en «No incluye» de esta cotización."), QStringLiteral("Agregar"));
    CampoDeTexto* texto = f->campo(0, 0, 2, QStringLiteral("Permisos y licencias"), {}, QStringLiteral("Texto"));
    f->ponerRevision([&] {
        return estudio.cabeEnUnaLinea(QStringLiteral("No se agregó la exclusión"), QStringLiteral("Exclusión"),
                                      sinBordes(texto->texto()));
    });
    if (f.ejecutar() != QDialog::Accepted)
        return;
    // Confirming with a blank text is not an error: the form closes and the quotation stays as it
    // was.
    const QString exclusion = sinBordes(texto->texto());
    if (!exclusion.isEmpty())
        estudio.agregarExclusion(exclusion);
}

// The form's own check covers the name alone. The figures are read once the form has closed, and a
// refusal shows its reason and leaves the wall untouched.
void agregarCapaPropia(EstudioFacade& estudio)
{
    using T = Prediccion::Capa::Tipo;
    auto f = formulario(QStringLiteral("capas"), QStringLiteral("Agregar una capa propia"),
                        QStringLiteral("Nombre, tipo, espesor y densidad. El módulo (GPa) y la pérdida η solo cuentan en "
                                       "paneles; si no los sabes, deja los que vienen."),
                        QStringLiteral("Agregar"));
    CampoDeTexto* nombre = f->campo(0, 0, 2, QStringLiteral("Fibrocemento 8 mm"), {}, QStringLiteral("Nombre"));
    // The option values are the enum's own integers, cast back to the type after the form closes,
    // so the order of this list can change freely.
    const QList<Opcion> tipos = {{int(T::panel), QStringLiteral("Panel (hoja)")},
                                 {int(T::absorbente), QStringLiteral("Absorbente")},
                                 {int(T::camara), QStringLiteral("Cámara de aire")},
                                 {int(T::bastidor), QStringLiteral("Bastidor")}};
    Desplegable* tipo = f->desplegable(1, tipos, int(T::panel), QStringLiteral("Tipo"));
    CampoDeTexto* espesor = f->campo(2, 0, 1, QStringLiteral("Espesor (mm)"));
    CampoDeTexto* densidad = f->campo(2, 1, 1, QStringLiteral("Densidad (kg/m³)"));
    // The modulus and loss shown at the start are the same figures leerCapa falls back on; change
    // them together.
    CampoDeTexto* modulo = f->campo(3, 0, 1, QStringLiteral("Módulo (GPa)"), QStringLiteral("3"));
    CampoDeTexto* perdida = f->campo(3, 1, 1, QStringLiteral("Pérdida η"), QStringLiteral("0.02"));
    f->ponerRevision([&] {
        return estudio.cabeEnUnaLinea(QStringLiteral("No se agregó la capa"), QStringLiteral("Nombre"), sinBordes(nombre->texto()));
    });
    if (f.ejecutar() != QDialog::Accepted)
        return;
    const auto leida = leerCapa(nombre->texto(), T(tipo->valor().toInt()), espesor->texto(), densidad->texto(),
                                modulo->texto(), perdida->texto());
    if (const QString* error = std::get_if<QString>(&leida)) {
        avisar(tr_("No se agregó la capa"), *error);
        return;
    }
    const Prediccion::Capa capa = std::get<Prediccion::Capa>(leida);
    // The new layer goes to the end of the wall's list. The lambda holds `capa` by reference, so
    // it must not be kept beyond this call.
    estudio.cambiarMuro(Idioma::formato(QStringLiteral("Agregó %@"), {Idioma::enMedioDeFrase(capa.nombre)}),
                        [&capa](Prediccion::Elemento& muro) { muro.capas.push_back(capa); });
}

bool confirmarPerdida(const QWidget* sobre, const QString& pregunta, const QString& detalle, const QString& boton)
{
    Vigilado<QMessageBox> caja(
        new QMessageBox(QMessageBox::Warning, QString(), QString(), QMessageBox::NoButton, BucleAnidado::ventanaDe(sobre)));
    TextoPlano::ponerTextos(*caja, pregunta, detalle);
    // The button's text is translated here, so callers pass the untranslated text, like the
    // default in the declaration.
    QPushButton* si = caja->addButton(Idioma::traducir(boton), QMessageBox::DestructiveRole);
    // As the one button with the reject role, it is also what Escape presses.
    caja->addButton(Idioma::traducir(QStringLiteral("Cancelar")), QMessageBox::RejectRole);
    caja.ejecutar();
    // The box is tested before it is asked: if it went away while open, that counts as a no and
    // nothing is deleted.
    return caja.get() && caja->clickedButton() == static_cast<QAbstractButton*>(si);
}

AlSalir preguntarAlSalir(const QWidget* sobre, const QString& pregunta, const QString& detalle)
{
    Vigilado<QMessageBox> caja(
        new QMessageBox(QMessageBox::Warning, QString(), QString(), QMessageBox::NoButton, BucleAnidado::ventanaDe(sobre)));
    TextoPlano::ponerTextos(*caja, pregunta, detalle);
    QPushButton* apartar = caja->addButton(tr_("Guardar aparte y salir"), QMessageBox::AcceptRole);
    QPushButton* perder = caja->addButton(tr_("Salir sin guardar"), QMessageBox::DestructiveRole);
    QPushButton* quedarse = caja->addButton(tr_("Cancelar"), QMessageBox::RejectRole);
    // Return and Escape are tied to named buttons, so neither key can reach the one that drops the
    // changes.
    caja->setDefaultButton(apartar);
    caja->setEscapeButton(quedarse);
    caja.ejecutar();
    // Gone without an answer: staying loses nothing.
    const QAbstractButton* elegido = caja.get() ? caja->clickedButton() : nullptr;
    // The buttons are compared by address and not touched, as they may have gone with the box. A
    // null answer matches neither of them and falls through to staying.
    if (elegido == apartar)
        return AlSalir::apartar;
    if (elegido == perder)
        return AlSalir::perder;
    return AlSalir::quedarse;
}

QString elegirPaquete(QWidget* padre)
{
    Vigilado<QFileDialog> dialogo(new QFileDialog(BucleAnidado::ventanaDe(padre), tr_("Abrir un proyecto"), carpetaDeInicio()));
    // Packages are folders: the dialog picks folders, and entering a package picks it.
    dialogo->setOption(QFileDialog::DontUseNativeDialog);
    dialogo->setFileMode(QFileDialog::Directory);
    QString elegido;
    QFileDialog* const d = dialogo.get();
    // The dialog is also the context object, so the connection ends with it. `elegido` is a local
    // that outlives the loop.
    QObject::connect(d, &QFileDialog::directoryEntered, d, [&elegido, d](const QString& carpeta) {
        if (carpeta.endsWith(Archivo::extension)) {
            elegido = carpeta;
            // done() is protected in QFileDialog and public in QDialog, hence the cast; the call
            // is virtual and still runs the file dialog's own version.
            static_cast<QDialog*>(d)->done(QDialog::Accepted);
        }
    });
    if (dialogo.ejecutar() != QDialog::Accepted)
        return {};
    // Empty here means that no package was entered: the user marked a folder and pressed the
    // button, so the selection is taken.
    if (elegido.isEmpty() && !dialogo->selectedFiles().isEmpty())
        elegido = dialogo->selectedFiles().constFirst();
    // An ordinary folder gives the same empty result as a cancelled dialog.
    return elegido.endsWith(Archivo::extension) ? elegido : QString();
}

// The settings are read on each call, so a change of projects folder counts from the next picker
// on.
QString carpetaDeInicio()
{
    const Ajustes::Datos& d = Ajustes::compartidos().d();
    const QString carpeta = Archivo::carpetaPorOmision(Archivo::Opciones{d.carpetaDeProyectos, d.nombreDelArchivo});
    // A folder that cannot be made still beats the working folder: the picker climbs to
    // the nearest one that exists.
    QDir().mkpath(carpeta);
    return carpeta;
}

// Builds a path without looking whether the file exists, though the folder itself is made on the
// way. An absolute `nombre` comes back unchanged, as QDir::filePath does.
QString enLaCarpetaDeInicio(const QString& nombre)
{
    return QDir(carpetaDeInicio()).filePath(nombre);
}

} // namespace Pedidos
