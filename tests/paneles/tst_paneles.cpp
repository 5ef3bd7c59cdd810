// The side panels of the study window (history, layers, library, project tree), used as
// a person uses them: clicks on their rows and keys, checked on the study model.

#include "Banco.h"

#include "Dominio/Catalogo/Catalogo.h"
#include "Dominio/Pasos/Ejemplos.h"
#include "Negocio/Archivo/Archivo.h"
#include "Negocio/Estudio/Volver.h"
#include "Pantallas/Paneles/PanelBiblioteca.h"
#include "Pantallas/Paneles/PanelCapas.h"
#include "Pantallas/Paneles/PanelHistorial.h"
#include "Pantallas/Paneles/PanelProyecto.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/Teclas.h"
#include "SistemaDeDiseno/Apariencia.h"
#include "tests/ComoElBoton.h"
#include "tests/Pulsar.h"

#include <QAccessible>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QApplication>
#include <QProcessEnvironment>
#include <QTest>

using Banco::asentar;
using Capa = EstudioFacade::Capa;
using Seleccion = EstudioFacade::Seleccion;

// Drives four panel widgets through Qt Test. Typically a test builds a `Banco::Con<Panel>` over a
// prepared project, asks the panel or its list for the rectangle of a row, sends a click or key
// there, lets the events settle with `asentar`, and compares the model or the row keys with the
// expected ones. Static helpers of the panels are also called directly, without a window. The
// theme in `Apariencia` and the own materials in `Catalogo` are shared by the whole process, so a
// test that changes them puts them back before it ends. The metatype declarations let these types
// travel through the data columns.
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(Material)
Q_DECLARE_METATYPE(Tema)
Q_DECLARE_METATYPE(Trabajo)

namespace {

// Finds the row by its key, so a test holds no coordinates and survives a change of layout. A
// missing row fails with its key as the message; that check returns from this helper only, and the
// calling test goes on to its next line already marked as failed.
void clic(ListaDeRenglones* lista, const QString& clave)
{
    const auto rect = lista->rectDe(clave);
    QVERIFY2(rect, qPrintable(clave));
    PULSAR_EN(lista, rect->center().toPoint());
    asentar();
}

// Builds a history entry without adding it to a project. The default date is worked out at each
// call as 7200 seconds before now, so an entry made this way is older than the one `dosSalas`
// dates at the present moment.
EventoDelHistorial entrada(const QString& titulo, std::optional<QString> instantanea, std::optional<qint64> recinto,
                           QDateTime fecha = QDateTime::currentDateTime().addSecs(-3600 * 2))
{
    EventoDelHistorial e;
    e.titulo = titulo;
    e.detalle = QStringLiteral("muro");
    e.fecha = fecha;
    e.instantanea = std::move(instantanea);
    e.recinto = recinto;
    return e;
}

// Two rooms; the history holds an older entry for the second room and a newer one.
Proyecto dosSalas(const EventoDelHistorial& vieja)
{
    // Room 0 is built with 5.4 and room 1 with 3.0; the tests below restore into room 1, or try
    // to.
    Proyecto p = Banco::proyecto(Trabajo::aislamientoAereo, {Banco::sala(5.4), Banco::sala(3.0)});
    // Entries are stored oldest first, so `historial.front()` is the entry under test and `back()`
    // the newest. The newer one carries the text of room 0 exactly as the project holds it, so
    // going back to it would change nothing.
    p.historial = {vieja, entrada(QStringLiteral("Movió un muro"), Archivo::textoDeRecinto(p.recintos[0]), 0,
                                  QDateTime::currentDateTime())};
    return p;
}

// The id doubles as the name, and the class is `tratamiento`, the one the pieces tab lists. An
// empty `precio` and `unidad` stand for a material without a price.
Material material(const QString& id, std::vector<double> alfa, std::optional<double> precio,
                  std::optional<Material::UnidadDePrecio> unidad)
{
    Material m;
    m.id = id;
    m.nombre = id;
    m.clase = Material::Clase::tratamiento;
    m.alfa = std::move(alfa);
    m.precio = precio;
    m.unidad = unidad;
    return m;
}

} // namespace

// Qt Test calls the private slots of one single object in the order they are declared. The class
// has no fields, so whatever a test needs is built inside it.
class PruebaPaneles : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the first test. With the C locale as the default, text made through a
    // default `QLocale` is the same on each machine, for example with a dot as the decimal mark.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // History
    void volverTraeLaSalaDeLaEntrada();
    // Qt Test runs a slot ending in `_data` first and then calls the slot of the same name once
    // for each row it added. The two names must keep matching, or the test runs without its rows.
    void volverSinSalaValidaNoHaceNada_data();
    void volverSinSalaValidaNoHaceNada();
    void volverAUnaSalaIgualSoloLaElige();
    void volverAUnaSalaQueElProyectoNoAdmiteSeRehusa();
    void unaVersionGuardadaSePuedeTraerDeVuelta();
    void elHistorialVaPorDiasDelMasNuevo();
    void sinHistorialSoloElTextoVacio();
    void volverAquiEsUnBoton_data();
    void volverAquiEsUnBoton();

    // Hover of rows and cards
    void lasFilasSeResaltanComoLosComponentes_data();
    void lasFilasSeResaltanComoLosComponentes();

    // Layers
    void unaCapaSeMuestraYSeOcultaSola();
    void lasCapasSeRecorrenConTeclas();
    void opacidadElegida_data();
    void opacidadElegida();
    void elPlanoDeFondoTraeSuOpacidadYSeQuita();

    // Library
    void laBibliotecaListaLasPiezasDelCatalogo();
    void materialesAbreElCatalogoYNoCambiaLaLista();
    void unaBusquedaSinResultadosMuestraElVacio();
    void laBusquedaRespetaLosAcentosYCuentaLoPropio();
    void detalleDeUnaFicha_data();
    void detalleDeUnaFicha();
    void unClicTomaLaPiezaEnLaMano();

    // Project tree
    void unProyectoNuevoSoloTieneElRecinto();
    void lasHojasLlevanASuLugar();
    void plegarSeGuardaEnElModelo();
    void elRuidoYLosBarridos();
    void antesYDespuesDeTratarSeDistinguen_data();
    void antesYDespuesDeTratarSeDistinguen();
    void elNumeroSeLlamaComoEs_data();
    void elNumeroSeLlamaComoEs();
    void elMesPierdeSuPunto_data();
    void elMesPierdeSuPunto();
    void lasSalasDeAislamientoLlevanSuPapel();
    void modosSinPicosNiModosSoloCambiaDeVista();
    void elMenuDeUnaPropuesta();
    void losPuntosSeAlcanzanConTab();
};

// ---- History ----

void PruebaPaneles::volverAquiEsUnBoton_data()
{
    QTest::addColumn<Tema>("tema");
    QTest::addColumn<bool>("encima");
    // Qt Test demands that the type streamed into a row be exactly the type of the column, hence
    // the explicit `Tema(...)` around the enumerator.
    QTest::newRow("claro") << Tema(Tema::claro) << false;
    QTest::newRow("claro, encima") << Tema(Tema::claro) << true;
    QTest::newRow("oscuro") << Tema(Tema::oscuro) << false;
    QTest::newRow("oscuro, encima") << Tema(Tema::oscuro) << true;
}

// "Volver aquí" is drawn by the list as a normal `Boton` of size s draws itself.
void PruebaPaneles::volverAquiEsUnBoton()
{
    QFETCH(Tema, tema);
    QFETCH(bool, encima);
    Apariencia& apariencia = Apariencia::compartida();
    // The theme belongs to the process, not to this panel. The old one is kept to be applied again
    // at the end, so that later tests draw in the theme they expect.
    const Tema antes = apariencia.tema();
    apariencia.aplicar(tema, apariencia.primario());
    // A room of its own with a height of 3.1; its text becomes the snapshot of the older entry,
    // which names room 1 and so is offered for going back.
    Recinto corta = Banco::sala(3.0);
    corta.alto = 3.1;
    Banco::Con<PanelHistorial> b(dosSalas(entrada(QStringLiteral("Subió el techo"), Archivo::textoDeRecinto(corta), 1)));
    ListaDeRenglones* lista = b.vista->lista();
    const auto fila = lista->rectDe(b.p().historial.front().id.toString(QUuid::WithoutBraces));
    QVERIFY(fila);
    // The panel itself derives the button's place from the rectangle of the row, so the test
    // follows when the button is moved or resized.
    const QRectF boton = PanelHistorial::rectDeVolver(*fila);
    // The pointer is moved in both cases, so a position left over from an earlier row cannot
    // decide the hover. Without `encima` it goes to mid-width, 2 px below the top of the row.
    QTest::mouseMove(lista, encima ? boton.center().toPoint() : QPoint(lista->width() / 2, int(fila->top()) + 2));
    asentar();
    // The comparison gives an empty text when both drawings agree and a description otherwise. It
    // is taken while the chosen theme still holds, but checked only after the theme is back, since
    // a failing `QVERIFY2` leaves the function at once.
    const QString diferencia = ComoElBoton::diferencia(
        lista, boton.toRect(), {QStringLiteral("Volver aquí"), {}, Boton::Estilo::normal, Boton::Talla::s, encima});
    apariencia.aplicar(antes, apariencia.primario());
    QVERIFY2(diferencia.isEmpty(), qPrintable(diferencia));
}

void PruebaPaneles::volverTraeLaSalaDeLaEntrada()
{
    Recinto corta = Banco::sala(3.0);
    corta.alto = 3.1;
    Banco::Con<PanelHistorial> b(dosSalas(entrada(QStringLiteral("Subió el techo"), Archivo::textoDeRecinto(corta), 1)));
    // A copy taken before the click, to show later that going back to room 1 leaves room 0
    // untouched.
    const Recinto primera = b.p().recintos[0];
    const QString clave = b.p().historial.front().id.toString(QUuid::WithoutBraces);

    // The newest entry has no button; the older one does.
    const auto fila = b.vista->lista()->rectDe(clave);
    QVERIFY(fila);
    PULSAR_EN(b.vista->lista(), PanelHistorial::rectDeVolver(*fila).center().toPoint());
    asentar();

    // The entry names room 1, so that room becomes the active one and takes the snapshot's height
    // of 3.1.
    QCOMPARE(b.p().recintoActivo, 1);
    QCOMPARE(b.p().recintos[1].alto, 3.1);
    QCOMPARE(b.p().recintos[0], primera);
    // Going back adds to the history and does not cut it: the two entries become three. The new
    // one names the title it went back to and the same room index.
    QCOMPARE(b.p().historial.size(), size_t(3));
    QCOMPARE(b.p().historial.back().titulo, QStringLiteral("Volvió a «Subió el techo»"));
    QCOMPARE(b.p().historial.back().detalle, QStringLiteral("historial"));
    QCOMPARE(b.p().historial.back().recinto, std::optional<qint64>(1));
    QVERIFY(b.modelo->activo()->sucio);
    // The new entry is shown on top.
    QCOMPARE(b.vista->lista()->claves().at(1), b.p().historial.back().id.toString(QUuid::WithoutBraces));
}

void PruebaPaneles::volverSinSalaValidaNoHaceNada_data()
{
    // A row spoils either the room index or the snapshot and leaves the other one good, so a
    // refusal can only come from the part the row is named after.
    QTest::addColumn<std::optional<QString>>("instantanea");
    QTest::addColumn<std::optional<qint64>>("recinto");
    Recinto otra = Banco::sala(3.0);
    otra.alto = 3.1;
    const QString buena = Archivo::textoDeRecinto(otra);
    QTest::newRow("sin sala") << std::optional<QString>(buena) << std::optional<qint64>();
    // The project has rooms 0 and 1, so 2 is the first index past the end; together with -1 it
    // covers both sides of the range.
    QTest::newRow("sala de más") << std::optional<QString>(buena) << std::optional<qint64>(2);
    QTest::newRow("sala negativa") << std::optional<QString>(buena) << std::optional<qint64>(-1);
    QTest::newRow("sin instantánea") << std::optional<QString>() << std::optional<qint64>(1);
    // JSON cut short: the closing brace is missing, so the text cannot be parsed at all.
    QTest::newRow("ilegible") << std::optional<QString>(QStringLiteral("{\"vertices\": 7")) << std::optional<qint64>(1);
    // A room no plan edit makes: the reader refuses one without a height, and one whose
    // outline crosses itself or holds no floor would read as 0 m³ with every step met.
    Recinto sinAlto = otra;
    // Height 0 on a copy of the good room, written with the same function as the good snapshot, so
    // the text is well formed and only its content is refused.
    sinAlto.alto = 0;
    QString sinAltoTexto = Archivo::textoDeRecinto(sinAlto);
    QTest::newRow("sin alto") << std::optional<QString>(sinAltoTexto) << std::optional<qint64>(1);
    Recinto corbata = otra;
    // The edges (0,0)-(5.4,4.1) and (5.4,0)-(0,4.1) cross at (2.7, 2.05). The signed sum over the
    // corners is 0 - 22.14 + 22.14 + 0 = 0: the two halves cancel, though each of them covers
    // floor.
    corbata.vertices = {{0, 0}, {5.4, 4.1}, {5.4, 0}, {0, 4.1}};
    QTest::newRow("se cruza (corbata)") << std::optional<QString>(Archivo::textoDeRecinto(corbata)) << std::optional<qint64>(1);
    Recinto plana = otra;
    // Four corners, enough by number, but all on the line y = 0, so the outline encloses nothing.
    plana.vertices = {{0, 0}, {2, 0}, {4, 0}, {6, 0}};
    QTest::newRow("sin área") << std::optional<QString>(Archivo::textoDeRecinto(plana)) << std::optional<qint64>(1);
    Recinto dos = otra;
    // Two corners make a segment; an outline needs at least three to enclose a floor.
    dos.vertices = {{0, 0}, {5.4, 0}};
    QTest::newRow("dos esquinas") << std::optional<QString>(Archivo::textoDeRecinto(dos)) << std::optional<qint64>(1);
}

void PruebaPaneles::volverSinSalaValidaNoHaceNada()
{
    QFETCH(std::optional<QString>, instantanea);
    QFETCH(std::optional<qint64>, recinto);
    Banco::Con<PanelHistorial> b(dosSalas(entrada(QStringLiteral("Subió el techo"), instantanea, recinto)));
    // A full copy of the project, so the comparison at the end also notices a change of active
    // room or an added history entry, not only a changed room.
    const Proyecto antes = b.p();
    const EventoDelHistorial vieja = antes.historial.front();

    // No button is offered, and the verb itself leaves the project as it was.
    const auto fila = b.vista->lista()->rectDe(vieja.id.toString(QUuid::WithoutBraces));
    QVERIFY(fila);
    // The click lands where the button would be if the row offered one.
    PULSAR_EN(b.vista->lista(), PanelHistorial::rectDeVolver(*fila).center().toPoint());
    asentar();
    // The predicate and the verb are tried apart from the click: `volver` has to refuse by itself,
    // even when a caller has not asked `sePuedeVolver` first.
    QVERIFY(!Historial::sePuedeVolver(antes, vieja));
    Historial::volver(*b.modelo, vieja);
    asentar();
    QCOMPARE(b.p(), antes);
    // A refused return must not leave the project marked as having unsaved changes either.
    QVERIFY(!b.modelo->activo()->sucio);
}

void PruebaPaneles::volverAUnaSalaIgualSoloLaElige()
{
    Proyecto p = dosSalas(entrada(QStringLiteral("Nada"), std::nullopt, 1));
    // The snapshot can be written only once the project exists, because it is the text of that
    // project's own second room; the entry is therefore made without one and filled in here.
    p.historial.front().instantanea = Archivo::textoDeRecinto(p.recintos[1]);
    Banco::Con<PanelHistorial> b(p);
    Historial::volver(*b.modelo, b.p().historial.front());
    asentar();
    QCOMPARE(b.p().recintoActivo, 1);
    // Nothing in the room would change, so no third entry is written; only the choice of the
    // active room takes effect.
    QCOMPARE(b.p().historial.size(), size_t(2));
}

// A snapshot is read as a whole text of up to a million characters; the room it holds
// must still fit the project it goes back into. Restoring one whose face names run past a
// project's line is refused with the reason, nothing is written, and the package opens.
void PruebaPaneles::volverAUnaSalaQueElProyectoNoAdmiteSeRehusa()
{
    Recinto enorme = Banco::sala(3.0);
    // Calling `front()` on an empty vector is undefined, so the room must have a face before the
    // next line renames one.
    QVERIFY(!enorme.caras.empty());
    // 110000 characters stay below the million allowed for a snapshot but exceed what a project
    // admits in a line. The same number is looked for in the body of the notice below.
    enorme.caras.front().nombre = QString(110000, u'x');
    // Starts with no project open: the project has to come from a file on disk, because the second
    // half of the test saves over it and reads it again.
    Banco::Con<PanelHistorial> b(std::nullopt);
    const QString ruta = b.carpeta.filePath(QStringLiteral("Dos salas.qlv"));
    // The huge room is present only as text inside the history entry; the rooms of the project are
    // ordinary ones. That is why this package can be written and opened although the room could
    // not be restored into it.
    Archivo::guardar(dosSalas(entrada(QStringLiteral("Nombres largos"), Archivo::textoDeRecinto(enorme), 1)), ruta,
                     Archivo::Paquete::nuevo);
    b.modelo->abrirArchivo(ruta);
    asentar();
    // Copied after opening, so the comparisons are made with the project as it was read from disk
    // and not with the one built in memory.
    const Proyecto antes = b.p();

    const auto fila = b.vista->lista()->rectDe(antes.historial.front().id.toString(QUuid::WithoutBraces));
    QVERIFY(fila);
    PULSAR_EN(b.vista->lista(), PanelHistorial::rectDeVolver(*fila).center().toPoint());
    asentar();
    QCOMPARE(b.p(), antes);
    // The notice is found by its title rather than by its position, so other notices in the list
    // do not matter. The iterator is checked against `end()` before its body is read.
    const auto aviso = std::find_if(b.modelo->avisos().begin(), b.modelo->avisos().end(), [](const Aviso& a) {
        return a.titulo == QStringLiteral("No se volvió a «Nombres largos»");
    });
    QVERIFY(aviso != b.modelo->avisos().end());
    QVERIFY2(aviso->cuerpo.contains(QStringLiteral("110000")), qPrintable(aviso->cuerpo));

    // Nor does a save write a room the reader would refuse: it says why, and what is on
    // disk still opens.
    b.modelo->cambiarRecinto(std::nullopt, QStringLiteral("nombre"), [](Recinto& r) { r.nombre = QString(5000, u'y'); });
    // The name of 5000 characters is accepted in memory and marks the project as changed; it is
    // the write that refuses it.
    QVERIFY(b.modelo->activo()->sucio);
    b.modelo->guardarAhora(false);
    // The optional is tested before it is read. A failed save has to leave an error whose text
    // starts with these words.
    QVERIFY(b.modelo->ultimoError() && b.modelo->ultimoError()->startsWith(QStringLiteral("No se pudo guardar")));
    // Still unsaved: clearing the mark after a failed write would make the change look as if it
    // were on disk.
    QVERIFY(b.modelo->activo()->sucio);
    // Reads the file again from disk, past the model, to show that the failed save left the
    // earlier rooms whole and readable.
    QCOMPARE(Archivo::abrir(ruta).recintos, antes.recintos);
}

void PruebaPaneles::unaVersionGuardadaSePuedeTraerDeVuelta()
{
    Banco::Con<PanelHistorial> b;
    b.modelo->guardarVersion(QStringLiteral("antes de mover"));
    const EventoDelHistorial version = b.p().historial.back();
    // Saving a version writes a history entry that names its room, here the first one. Without
    // that index the entry could not be gone back to, as the "sin sala" row above shows.
    QCOMPARE(version.recinto, std::optional<qint64>(0));
    // Moves the height away from the saved one, so there is a difference for `volver` to undo.
    b.modelo->cambiarRecinto(QStringLiteral("Subió el techo"), QStringLiteral("techo"), [](Recinto& r) { r.alto = 3.3; });
    asentar();
    QVERIFY(Historial::sePuedeVolver(b.p(), version));
    Historial::volver(*b.modelo, version);
    // 2.7 is the height the room had when the version was saved, before it became 3.3. It is read
    // right after the call, without settling events: the project changes within `volver` itself.
    QCOMPARE(b.p().recinto().alto, 2.7);
}

void PruebaPaneles::elHistorialVaPorDiasDelMasNuevo()
{
    // One reading of the clock serves both the dates of the entries and the expected day keys, so
    // the two cannot disagree about which day is today.
    const QDateTime ahora = QDateTime::currentDateTime();
    // Times within today whatever the clock says, also just after midnight.
    const QDateTime hoyTemprano = ahora.date().startOfDay();
    Proyecto p = Banco::proyecto();
    // Appended A then B today (A dated later): B shows above A.
    p.historial = {entrada(QStringLiteral("viejo"), std::nullopt, 0, ahora.addDays(-5)),
                   entrada(QStringLiteral("ayer"), std::nullopt, 0, ahora.addDays(-1)),
                   entrada(QStringLiteral("A"), std::nullopt, 0, hoyTemprano.addSecs(600)),
                   entrada(QStringLiteral("B"), std::nullopt, 0, hoyTemprano.addSecs(10))};
    Banco::Con<PanelHistorial> b(p);
    // Gives the row key of an entry from its position in the order of appending: 0 is "viejo", 3
    // is "B".
    const auto id = [&](int i) { return b.p().historial[size_t(i)].id.toString(QUuid::WithoutBraces); };
    const QString hoy = QStringLiteral("dia:") + ahora.date().toString(Qt::ISODate);
    const QString ayer = QStringLiteral("dia:") + ahora.date().addDays(-1).toString(Qt::ISODate);
    const QString antes = QStringLiteral("dia:") + ahora.date().addDays(-5).toString(Qt::ISODate);
    // Days go from newest to oldest, each under a heading keyed by its ISO date. Within a day the
    // order is that of appending, reversed, and not that of the clock: B at 00:00:10 comes before
    // A at 00:10:00 because it was added last.
    QCOMPARE(b.vista->lista()->claves(), (QStringList{hoy, id(3), id(2), ayer, id(1), antes, id(0)}));
    QCOMPARE(PanelHistorial::dia(ahora.date(), ahora.date()), QStringLiteral("Hoy"));
    QCOMPARE(PanelHistorial::dia(ahora.date().addDays(-1), ahora.date()), QStringLiteral("Ayer"));
    QVERIFY(!PanelHistorial::dia(QDate(2026, 3, 14), ahora.date()).contains(u'.'));
}

void PruebaPaneles::sinHistorialSoloElTextoVacio()
{
    // `std::nullopt` means that no project is open.
    Banco::Con<PanelHistorial> b(std::nullopt);
    // The list is not left without rows: a single placeholder row with the key "vacio" holds the
    // text.
    QCOMPARE(b.vista->lista()->claves(), QStringList{QStringLiteral("vacio")});
}

// ---- Hover of rows and cards ----

void PruebaPaneles::lasFilasSeResaltanComoLosComponentes_data()
{
    QTest::addColumn<Tema>("tema");
    QTest::addColumn<QString>("que");
    for (Tema tema : {Tema(Tema::claro), Tema(Tema::oscuro)}) {
        const QString nombre = tema == Tema::claro ? QStringLiteral("claro") : QStringLiteral("oscuro");
        // Two themes by three kinds of row give six runs, with names such as "claro capa".
        for (const char* que : {"capa", "grupo", "ficha"})
            QTest::newRow(qPrintable(nombre + QLatin1Char(' ') + QLatin1String(que))) << tema << QString::fromLatin1(que);
    }
}

// A layer row and a group header are borderless buttons, a library card takes the hover
// highlight: each shows the tint a `Resaltable` shows, fading in rather than at once.
void PruebaPaneles::lasFilasSeResaltanComoLosComponentes()
{
    QFETCH(Tema, tema);
    QFETCH(QString, que);
    Apariencia& apariencia = Apariencia::compartida();
    const Tema antes = apariencia.tema();
    apariencia.aplicar(tema, apariencia.primario());
    // Only one of the three is created, depending on `que`. They are declared out here so that the
    // panel outlives its branch: `lista` points into it until the last pixel has been read.
    std::unique_ptr<Banco::Con<PanelCapas>> capas;
    std::unique_ptr<Banco::Con<PanelProyecto>> proyecto;
    std::unique_ptr<Banco::Con<PanelBiblioteca>> biblioteca;
    ListaDeRenglones* lista = nullptr;
    std::optional<QRectF> zona;
    if (que == QLatin1String("capa")) {
        capas = std::make_unique<Banco::Con<PanelCapas>>();
        lista = capas->vista->lista();
        zona = lista->rectDe(PanelCapas::clave(Capa::muros));
    } else if (que == QLatin1String("grupo")) {
        proyecto = std::make_unique<Banco::Con<PanelProyecto>>();
        lista = proyecto->vista->lista();
        zona = lista->rectDe(PanelProyecto::claveDeGrupo(QStringLiteral("Recinto")));
    } else {
        biblioteca = std::make_unique<Banco::Con<PanelBiblioteca>>();
        lista = biblioteca->vista->lista();
        // A card is asked for by material id from the panel, while the rows of the other two
        // panels are asked for by key from the list.
        zona = biblioteca->vista->rectDe(PanelBiblioteca::elementos(PanelBiblioteca::Pestana::piezas, {}).front().id);
    }
    QVERIFY(zona);
    // Mid-width, 2 px below the top: inside the tint, clear of the row's text.
    const QPoint muestra(int(zona->center().x()), int(zona->top()) + 2);
    // Each call draws the list again and reads the one point, so the same line serves for the
    // states at rest, on entering and highlighted.
    const auto pixel = [&] { return lista->grab().toImage().pixelColor(muestra); };
    // Parks the pointer in the bottom right corner, away from the zone, so that `quieto` is the
    // colour without any hover.
    QTest::mouseMove(lista, QPoint(lista->width() - 1, lista->height() - 1));
    asentar();
    const QColor quieto = pixel();
    QTest::mouseMove(lista, zona->center().toPoint());
    // Grabbed before the event loop runs again: the fade has not begun.
    const QColor alEntrar = pixel();
    // Time for the fade to finish, so the next pixel is the settled tint and not a step on the way
    // to it.
    QTest::qWait(300);
    const QColor resaltado = pixel();
    // The expected tint is laid over the colour seen on entering, not over the one at rest,
    // because a card has already changed its own fill by then.
    const QColor esperado = ComoElBoton::conResaltado(alEntrar);
    // The pointer leaves and the theme is restored before the comparisons, since a failed one ends
    // the function on the spot.
    QTest::mouseMove(lista, QPoint(lista->width() - 1, lista->height() - 1));
    apariencia.aplicar(antes, apariencia.primario());
    // A card changes its own fill at once (its design); a row shows nothing until the tint fades in.
    if (que != QLatin1String("ficha"))
        QCOMPARE(alEntrar, quieto);
    // A distance of up to 2 is accepted, which leaves room for rounding when colours are blended.
    QVERIFY2(ComoElBoton::distancia(resaltado, esperado) <= 2,
             qPrintable(QStringLiteral("shows %1 where a Resaltable shows %2 over %3")
                            .arg(resaltado.name(), esperado.name(), alEntrar.name())));
    // Guards the tolerance above: a tint that never appeared could lie within 2 of the expected
    // colour, so some change must be visible as well.
    QVERIFY(ComoElBoton::distancia(resaltado, alEntrar) > 0);
}

// ---- Layers ----

// From the keyboard alone: Tab reaches the list, Down goes from row to row, Space switches
// the layer; a screen reader reads each row as a check box named by its layer, on or off
// as drawn.
void PruebaPaneles::lasCapasSeRecorrenConTeclas()
{
    Banco::Con<PanelCapas> b;
    ListaDeRenglones* lista = b.vista->lista();
    // `Qt::TabFocus` is one bit of the policy, so it is tested with a mask; a policy that also
    // accepts clicks passes too.
    QVERIFY(lista->focusPolicy() & Qt::TabFocus);
    b.vista->window()->activateWindow();
    // A widget takes the keyboard focus only while its window is the active one, and activation
    // may take time on some platforms, so the test waits for it before calling `setFocus`.
    QVERIFY(QTest::qWaitForWindowActive(b.vista->window()));
    lista->setFocus(Qt::TabFocusReason);
    const std::set<Capa> antes = b.modelo->capasVisibles();
    QVERIFY(lista->actual());
    const int primera = lista->actual()->renglon;
    QTest::keyClick(lista, Qt::Key_Down);
    QVERIFY(lista->actual() && lista->actual()->renglon != primera);
    // The key is remembered rather than the index: switching a layer rebuilds the rows, and only
    // the key tells whether the keyboard is still on the same one.
    const QString clave = lista->renglones()[size_t(lista->actual()->renglon)].clave;
    QAccessibleInterface* acceso = QAccessible::queryAccessibleInterface(lista);
    QVERIFY(acceso && acceso->childCount() > 1);
    // The second child is read as the row that Down has just reached; the count checked above
    // makes the index valid.
    QAccessibleInterface* fila = acceso->child(1);
    QCOMPARE(fila->role(), QAccessible::CheckBox);
    QVERIFY(!fila->text(QAccessible::Name).isEmpty());
    // Kept before Space is pressed, to be compared with its opposite afterwards.
    const bool antesMarcada = fila->state().checked;
    QTest::keyClick(lista, Qt::Key_Space);
    asentar();
    QVERIFY(b.modelo->capasVisibles() != antes);
    // The rows were rebuilt: the keyboard's place stays on the same row.
    QVERIFY(lista->actual());
    QCOMPARE(lista->renglones()[size_t(lista->actual()->renglon)].clave, clave);
    // The interface is asked for again because the rows have been rebuilt. `checked` is a
    // bit-field of an integer type, and `QCOMPARE` needs the same type on both sides, hence the
    // conversion to `bool`.
    QCOMPARE(bool(QAccessible::queryAccessibleInterface(lista)->child(1)->state().checked), !antesMarcada);
}

void PruebaPaneles::unaCapaSeMuestraYSeOcultaSola()
{
    Banco::Con<PanelCapas> b;
    const std::set<Capa> antes = b.modelo->capasVisibles();
    // The reflections layer has to start hidden, so that the second click below shows a layer
    // while the first one hides another.
    QVERIFY(!antes.count(Capa::reflexiones));
    clic(b.vista->lista(), PanelCapas::clave(Capa::muros));
    // The expected set is the initial one with a single change for each click. Comparing whole
    // sets also catches a click that switches some other layer along with its own.
    std::set<Capa> esperado = antes;
    esperado.erase(Capa::muros);
    QCOMPARE(b.modelo->capasVisibles(), esperado);
    clic(b.vista->lista(), PanelCapas::clave(Capa::reflexiones));
    esperado.insert(Capa::reflexiones);
    QCOMPARE(b.modelo->capasVisibles(), esperado);
    // Without a background plan there is neither its row nor its opacity line.
    QVERIFY(!b.vista->lista()->rectDe(PanelCapas::clave(Capa::fondo)));
    QVERIFY(b.vista->lineaDeOpacidad()->isHidden());
}

void PruebaPaneles::opacidadElegida_data()
{
    QTest::addColumn<std::optional<double>>("opacidad");
    QTest::addColumn<double>("tecla");
    // The nearest key wins: 0.5 is 0.1 from 0.4 and 0.2 from 0.7. Likewise 0.6 goes to 0.7, the
    // midpoint 0.3 goes down to 0.2, and without a plan the answer is 0.4.
    QTest::newRow("0.5") << std::optional<double>(0.5) << 0.4;
    QTest::newRow("0.6") << std::optional<double>(0.6) << 0.7;
    QTest::newRow("empate") << std::optional<double>(0.3) << 0.2;
    QTest::newRow("sin plano") << std::optional<double>() << 0.4;
}

void PruebaPaneles::opacidadElegida()
{
    QFETCH(std::optional<double>, opacidad);
    QFETCH(double, tecla);
    QCOMPARE(PanelCapas::opacidadElegida(opacidad), tecla);
}

void PruebaPaneles::elPlanoDeFondoTraeSuOpacidadYSeQuita()
{
    Proyecto p = Banco::proyecto();
    // An empty plan is enough: its presence alone brings the row and the opacity line. It starts
    // at 0.4 so that choosing 0.7 is a real change.
    p.fondo = PlanoDeFondo{};
    p.fondo->opacidad = 0.4;
    Banco::Con<PanelCapas> b(p);
    QVERIFY(b.vista->lista()->rectDe(PanelCapas::clave(Capa::fondo)));
    QVERIFY(!b.vista->lineaDeOpacidad()->isHidden());
    Teclas* teclas = b.vista->teclasDeOpacidad();
    // Keys are counted from 0, so this is the third one, which stands for 0.7.
    PULSAR_EN(teclas, teclas->rectDeTecla(2).center().toPoint());
    asentar();
    QCOMPARE(b.p().fondo->opacidad, 0.7);
    // The key shown as chosen has to follow the value in the model, not just the click.
    QCOMPARE(teclas->valor().toDouble(), 0.7);
    PULSAR(b.vista->quitar());
    asentar();
    QVERIFY(!b.p().fondo);
    QVERIFY(b.vista->lineaDeOpacidad()->isHidden());
}

// ---- Library ----

void PruebaPaneles::laBibliotecaListaLasPiezasDelCatalogo()
{
    Banco::Con<PanelBiblioteca> b;
    QCOMPARE(b.vista->pestana(), PanelBiblioteca::Pestana::piezas);
    // An empty search text lets the whole tab through, in the order in which the cards are listed.
    const auto lista = PanelBiblioteca::elementos(PanelBiblioteca::Pestana::piezas, {});
    QVERIFY(!lista.empty());
    std::vector<QString> esperados;
    for (const Material& m : Catalogo::fabrica())
        if (m.clase == Material::Clase::tratamiento)
            esperados.push_back(m.id);
    std::vector<QString> ids;
    for (const Material& m : lista)
        ids.push_back(m.id);
    // Comparing the vectors checks the order and the number as well as the ids: the tab keeps the
    // order of the factory catalogue. The equality needs the own materials to be empty, because
    // those are listed after the factory ones.
    QCOMPARE(ids, esperados);
    // The number in the footer is the size of the whole factory catalogue, not that of the tab
    // being shown.
    QVERIFY(b.vista->pie()->texto().contains(QString::number(Catalogo::fabrica().size())));
    // The search ignores case but not accents.
    const QString nombre = lista.front().nombre;
    // Types the name of a listed piece in capitals, so at least that piece has to match and the
    // placeholder row must not appear.
    QTest::keyClicks(b.vista->campo(), nombre.toUpper());
    asentar();
    QVERIFY(!b.vista->lista()->claves().contains(QStringLiteral("vacio")));
}

void PruebaPaneles::materialesAbreElCatalogoYNoCambiaLaLista()
{
    Banco::Con<PanelBiblioteca> b;
    Teclas* teclas = b.vista->teclas();
    PULSAR_EN(teclas, teclas->rectDeTecla(1).center().toPoint());
    asentar();
    QCOMPARE(b.vista->pestana(), PanelBiblioteca::Pestana::aberturas);
    // The third key is an action and not a tab: it opens the catalogue, and the panel stays on the
    // openings tab that was chosen just before.
    PULSAR_EN(teclas, teclas->rectDeTecla(2).center().toPoint());
    asentar();
    QVERIFY(b.modelo->mostrandoCatalogo());
    QCOMPARE(b.vista->pestana(), PanelBiblioteca::Pestana::aberturas);
    // The keys must go back to the value of the tab on show; otherwise the third key would look
    // chosen over a list that never changed.
    QCOMPARE(teclas->valor().toInt(), int(PanelBiblioteca::Pestana::aberturas));
}

void PruebaPaneles::unaBusquedaSinResultadosMuestraElVacio()
{
    Banco::Con<PanelBiblioteca> b;
    // Taken before typing: the footer speaks of the catalogue, so a search must not alter it, not
    // even one that finds nothing.
    const QString antes = b.vista->pie()->texto();
    QTest::keyClicks(b.vista->campo(), QStringLiteral("zzzq"));
    asentar();
    QCOMPARE(b.vista->lista()->claves(), QStringList{QStringLiteral("vacio")});
    QCOMPARE(b.vista->pie()->texto(), antes);
}

void PruebaPaneles::laBusquedaRespetaLosAcentosYCuentaLoPropio()
{
    // The own materials are shared by the process. They are kept here and set again on the last
    // line, because the other library tests compare against the factory list alone.
    const std::vector<Material> antes = Catalogo::materialesPropios();
    Material propio = material(QStringLiteral("propio-difusor"), {0.1, 0.1, 0.2, 0.3, 0.4, 0.5, 0.5, 0.5}, {}, {});
    propio.nombre = QStringLiteral("Difusión de madera");
    propio.propio = true;
    Catalogo::fijarMaterialesPropios({propio});
    const auto ids = [](const std::vector<Material>& lista) {
        QStringList r;
        for (const Material& m : lista)
            r << m.id;
        return r;
    };
    // The own material comes after the factory ones. The next three lines search for it in
    // capitals with the accent, which finds it, without the accent, which does not, and in the
    // openings tab, where a treatment does not belong.
    QVERIFY(ids(PanelBiblioteca::elementos(PanelBiblioteca::Pestana::piezas, {})).endsWith(propio.id));
    QVERIFY(ids(PanelBiblioteca::elementos(PanelBiblioteca::Pestana::piezas, QStringLiteral("DIFUSIÓN"))).contains(propio.id));
    QVERIFY(!ids(PanelBiblioteca::elementos(PanelBiblioteca::Pestana::piezas, QStringLiteral("difusion"))).contains(propio.id));
    QVERIFY(!ids(PanelBiblioteca::elementos(PanelBiblioteca::Pestana::aberturas, {})).contains(propio.id));
    Banco::Con<PanelBiblioteca> b;
    // With an own material in place, the footer still shows the size of the factory catalogue.
    QVERIFY(b.vista->pie()->texto().contains(QString::number(Catalogo::fabrica().size())));
    Catalogo::fijarMaterialesPropios(antes);
}

void PruebaPaneles::detalleDeUnaFicha_data()
{
    QTest::addColumn<Material>("material");
    QTest::addColumn<QString>("inicio");
    QTest::addColumn<QString>("fin");
    // The four middle values of the eight are 0.10, 0.15, 0.20 and 0.05, whose mean is 0.125. NRC
    // goes in steps of 0.05, and this value half-way between 0.10 and 0.15 is shown as 0.15.
    const std::vector<double> alfa{0.05, 0.08, 0.10, 0.15, 0.20, 0.05, 0.1, 0.1};
    QTest::newRow("sin precio") << material(QStringLiteral("a"), alfa, {}, {}) << QStringLiteral("NRC 0.15")
                                << QStringLiteral("NRC 0.15");
    // Only the beginning and the end of the text are fixed, so the way the price itself is written
    // between them stays free.
    QTest::newRow("por m²") << material(QStringLiteral("b"), alfa, 950, Material::UnidadDePrecio::m2)
                            << QStringLiteral("NRC 0.15 · ") << QStringLiteral("/m²");
    QTest::newRow("por pieza") << material(QStringLiteral("c"), alfa, 950, Material::UnidadDePrecio::pieza)
                               << QStringLiteral("NRC 0.15 · ") << QStringLiteral("950");
    // Without the four middle bands there is no NRC to show, rather than a false 0.00.
    QTest::newRow("sin bandas") << material(QStringLiteral("d"), {0.1, 0.2}, {}, {}) << QStringLiteral("NRC —")
                                << QStringLiteral("NRC —");
}

void PruebaPaneles::detalleDeUnaFicha()
{
    QFETCH(Material, material);
    QFETCH(QString, inicio);
    QFETCH(QString, fin);
    const QString texto = PanelBiblioteca::detalle(material);
    QVERIFY2(texto.startsWith(inicio), qPrintable(texto));
    // The second form accepts a price shown with decimals, 950.00 as well as 950.
    QVERIFY2(texto.endsWith(fin) || texto.endsWith(fin + QStringLiteral(".00")), qPrintable(texto));
}

void PruebaPaneles::unClicTomaLaPiezaEnLaMano()
{
    Banco::Con<PanelBiblioteca> b;
    const auto lista = PanelBiblioteca::elementos(PanelBiblioteca::Pestana::piezas, {});
    // The second card of the first line: a plain panel material, not a trap or a diffuser.
    const Material elegido = *std::find_if(lista.begin(), lista.end(), [](const Material& m) {
        return m.id != QLatin1String("trampa") && m.id != QLatin1String("difusor");
    });
    const auto rect = b.vista->rectDe(elegido.id);
    QVERIFY(rect);
    PULSAR_EN(b.vista->lista(), rect->center().toPoint());
    asentar();
    // The conversion to `Caso` gives both sides of `QCOMPARE` the same type, which the macro
    // requires.
    QCOMPARE(Vista::Caso(b.modelo->vista()), Vista::diseno);
    QCOMPARE(Herramienta::Caso(b.modelo->herramienta()), Herramienta::pieza);
    // One click does three things: it goes to the design view, takes the piece tool and records
    // which material the piece is made of.
    QCOMPARE(b.modelo->materialDePieza(), elegido.id);
    QVERIFY(b.vista->enLaMano(elegido));
    // From here on only the tool changes. A plain material then stops being in the hand, while the
    // card with the id "trampa" starts to be: that card answers to a tool of its own.
    b.modelo->ponerHerramienta(Herramienta::trampa);
    QVERIFY(!b.vista->enLaMano(elegido));
    Material trampa = elegido;
    // Only the id is changed on the copy, so the id is what ties a card to the trap tool.
    trampa.id = QStringLiteral("trampa");
    QVERIFY(b.vista->enLaMano(trampa));
}

// ---- Project tree ----

void PruebaPaneles::unProyectoNuevoSoloTieneElRecinto()
{
    Proyecto p = Banco::proyecto();
    // Two corners enclose no floor, so the project counts as one without a room yet: a single
    // group with count 0 and dashes in place of figures.
    p.recintos[0].vertices.resize(2);
    Banco::Con<PanelProyecto> b(p);
    auto arbol = b.vista->arbol();
    QCOMPARE(arbol.size(), size_t(1));
    QCOMPARE(arbol[0].titulo, QStringLiteral("Recinto"));
    QCOMPARE(arbol[0].cuenta, 0);
    QCOMPARE(arbol[0].hojas[0].meta, QStringLiteral("—"));
    QCOMPARE(arbol[0].hojas[1].meta, QStringLiteral("—"));
    // Puts a complete room into the project already open. The tree is then asked for again,
    // because `arbol` holds the value from before the change.
    b.cambiar([](Proyecto& q) { q.recintos[0] = Banco::sala(); });
    arbol = b.vista->arbol();
    QCOMPARE(arbol[0].cuenta, 3);
    QCOMPARE(arbol[0].hojas[1].meta, QStringLiteral("6"));
}

void PruebaPaneles::lasHojasLlevanASuLugar()
{
    Banco::Con<PanelProyecto> b;
    clic(b.vista->lista(), QStringLiteral("superficies"));
    QCOMPARE(b.modelo->seleccion().caso, Seleccion::Caso::superficies);
    // Selecting a single face in the model, without a click, also lights the surfaces leaf: the
    // leaf stands for the whole list and for each face in it.
    b.modelo->ponerSeleccion(Seleccion::deCara(b.p().recinto().caras.front().id));
    QVERIFY(b.vista->arbol()[0].hojas[1].activa);
    // The geometry leaf has an anchor rectangle and the modes leaf has none; the function needs
    // only the key, not a panel.
    QVERIFY(PanelProyecto::rectDeAncla(QStringLiteral("geometria")));
    QVERIFY(!PanelProyecto::rectDeAncla(QStringLiteral("modos")));
    clic(b.vista->lista(), QStringLiteral("geometria"));
    QCOMPARE(b.modelo->seleccion().caso, Seleccion::Caso::geometria);
    QVERIFY(b.vista->arbol()[0].hojas[0].activa);
    QVERIFY(!b.vista->arbol()[0].hojas[1].activa);
}

void PruebaPaneles::plegarSeGuardaEnElModelo()
{
    Proyecto p = Banco::proyecto();
    RuidoDeFondo ruido;
    ruido.nc = 30;
    // One noise reading is enough for the measurements group and its "ruido" row to appear; a fold
    // can be seen only on a group that has rows.
    p.ruidos = {ruido};
    Banco::Con<PanelProyecto> b(p);
    QVERIFY(b.modelo->gruposDelArbol().count(QStringLiteral("Mediciones")));
    QVERIFY(b.vista->lista()->rectDe(QStringLiteral("ruido")));
    clic(b.vista->lista(), PanelProyecto::claveDeGrupo(QStringLiteral("Mediciones")));
    // The fold is stored in the model, which is what lets another panel over the same model find
    // it further down.
    QVERIFY(b.modelo->gruposPlegados().count(QStringLiteral("Mediciones")));
    QVERIFY(!b.vista->lista()->rectDe(QStringLiteral("ruido")));
    // Folding removes the leaves but keeps the heading, which is what one clicks to unfold the
    // group again.
    QVERIFY(b.vista->lista()->rectDe(PanelProyecto::claveDeGrupo(QStringLiteral("Mediciones"))));
    // A new panel keeps the fold.
    PanelProyecto otro(*b.modelo);
    // This second panel is never shown, so the test gives it a size and builds its rows by hand
    // before asking where they are.
    otro.resize(300, 600);
    otro.reconstruir();
    QVERIFY(!otro.lista()->rectDe(QStringLiteral("ruido")));
}

void PruebaPaneles::elRuidoYLosBarridos()
{
    Proyecto p = Banco::proyecto();
    RuidoDeFondo conClima, sinClima;
    conClima.nc = 60;
    conClima.condicion = RuidoDeFondo::Condicion::conClima;
    sinClima.nc = 20;
    // Two readings that lie far apart, so the figure shown in the tree tells which of them was
    // used.
    p.ruidos = {conClima, sinClima};
    Barrido viejo, nuevo;
    viejo.fecha = QDateTime(QDate(2026, 3, 2), QTime(10, 0));
    nuevo.fecha = QDateTime(QDate(2026, 3, 14), QTime(10, 0));
    Toma simulada;
    // The takes are marked as simulated through their audio name; the tree passes that on as " ·
    // sim." after the date of the sweep.
    simulada.audio = QStringLiteral("simulado");
    nuevo.tomas = {simulada, simulada};
    p.barridos = {viejo, nuevo};
    Banco::Con<PanelProyecto> b(p);
    const auto arbol = b.vista->arbol();
    QCOMPARE(arbol[1].titulo, QStringLiteral("Mediciones"));
    // Two noise readings share one row, so the count is 1 + 2 sweeps = 3. That row shows NC-60,
    // the reading with the climate running, and carries the warning.
    QCOMPARE(arbol[1].cuenta, 3);
    const auto& hojas = arbol[1].hojas;
    QCOMPARE(hojas[0].meta, QStringLiteral("NC-60"));
    QVERIFY(hojas[0].aviso);
    QVERIFY(hojas[1].nombre.endsWith(QStringLiteral(" · sim.")));
    QCOMPARE(hojas[1].meta, QStringLiteral("2 tomas"));
    // The sweeps were stored old first and are listed new first. The id inside the key shows that
    // it really is the newer one.
    QCOMPARE(hojas[1].clave, QStringLiteral("barrido:") + nuevo.id.toString(QUuid::WithoutBraces));
    QVERIFY(!hojas[2].nombre.contains(QStringLiteral("sim.")));
    // The month's abbreviation loses its dot: the only one left is that of "sim.".
    QCOMPARE(hojas[1].nombre, QStringLiteral("Barrido · 14 mar · sim."));
    QCOMPARE(hojas[2].nombre, QStringLiteral("Barrido · 2 mar"));

    // The noise row opens the measurement view on the noise and not on a sweep.
    clic(b.vista->lista(), QStringLiteral("ruido"));
    QCOMPARE(Vista::Caso(b.modelo->vista()), Vista::medicion);
    QVERIFY(b.modelo->mostrandoRuido());
}

// Two sweep sets of one day read apart: by their role once the works are dated, by the
// hour they were started when the role is the same.
void PruebaPaneles::antesYDespuesDeTratarSeDistinguen_data()
{
    QTest::addColumn<bool>("instalado");
    QTest::addColumn<QString>("nuevo");
    QTest::addColumn<QString>("viejo");
    // In this row the works are dated at 12:00 on the same day, so the sweep of 09:15 falls before
    // them and the one of 16:30 after. With no such date both have the same role, and the hour
    // sets them apart.
    QTest::newRow("antes y después") << true << "Barrido · 14 dic · después de tratar"
                                     << "Barrido · 14 dic · antes de tratar";
    QTest::newRow("sin obra") << false << "Barrido · 14 dic · 16:30" << "Barrido · 14 dic · 09:15";
}

void PruebaPaneles::antesYDespuesDeTratarSeDistinguen()
{
    QFETCH(bool, instalado);
    QFETCH(QString, nuevo);
    QFETCH(QString, viejo);
    Proyecto p = Banco::proyecto();
    Barrido antes, despues;
    antes.fecha = QDateTime(QDate(2026, 12, 14), QTime(9, 15));
    despues.fecha = QDateTime(QDate(2026, 12, 14), QTime(16, 30));
    // The later sweep is the one marked as current; the earlier one keeps its default value.
    despues.vigente = true;
    Toma toma;
    antes.tomas = {toma, toma};
    despues.tomas = {toma, toma};
    p.barridos = {antes, despues};
    if (instalado)
        p.fechaDeInstalacion = QDateTime(QDate(2026, 12, 14), QTime(12, 0));
    Banco::Con<PanelProyecto> b(p);
    const auto arbol = b.vista->arbol();
    const auto& hojas = arbol[1].hojas;
    // Both sweeps must be there before they are read by index; the newer one comes first.
    QCOMPARE(hojas.size(), size_t(2));
    QCOMPARE(hojas[0].nombre, nuevo);
    QCOMPARE(hojas[1].nombre, viejo);
}

// Spanish writes no month with a dot, so a sweep's date is seen in the shipped languages
// that write one: Portuguese loses the dot, German keeps its points as a German reader
// writes the date. The language is chosen once per process, from the system's: the row runs
// again in a program of its own, in that language.
void PruebaPaneles::elMesPierdeSuPunto_data()
{
    QTest::addColumn<QString>("idioma");
    QTest::addColumn<int>("mes");
    QTest::addColumn<QString>("mostrado");  // the day and month as the tree shows them
    QTest::addColumn<bool>("conPunto");
    // The month numbers go with the texts beside them, 2 with "fev" and 10 with "Okt."; the test
    // builds the date from the number, always on day 14.
    QTest::newRow("portugués") << QStringLiteral("pt_BR") << 2 << QStringLiteral("14 fev") << false;
    QTest::newRow("alemán") << QStringLiteral("de") << 10 << QStringLiteral("14. Okt.") << true;
}

void PruebaPaneles::elMesPierdeSuPunto()
{
    QFETCH(QString, idioma);
    QFETCH(int, mes);
    QFETCH(QString, mostrado);
    QFETCH(bool, conPunto);
    const QDateTime fecha(QDate(2026, mes, 14), QTime(10, 0));
    // This variable tells the two runs of the same function apart: empty in the normal run, which
    // starts a second process, and set in that process, which does the real check.
    const QString enElIdioma = qEnvironmentVariable("QUILVANO_PRUEBA_EN_IDIOMA");
    if (enElIdioma.isEmpty()) {
        // The language itself writes the dot, or the row proves nothing.
        QVERIFY(QLocale(idioma).toString(fecha, QStringLiteral("d MMM")).contains(u'.'));
        QProcess hijo;
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        // Two variables with different jobs: the first makes the second process take the other
        // branch, and `LANGUAGE` sets its language. Both must be in the environment before it
        // starts, because the language is chosen only once.
        entorno.insert(QStringLiteral("QUILVANO_PRUEBA_EN_IDIOMA"), idioma);
        entorno.insert(QStringLiteral("LANGUAGE"), idioma);
        hijo.setProcessEnvironment(entorno);
        // Errors and normal output arrive in one stream, so a failure here can print everything
        // the second process said.
        hijo.setProcessChannelMode(QProcess::MergedChannels);
        // Runs this same program with the name of the function and the current row, such as
        // "elMesPierdeSuPunto:alemán", so no other test is repeated.
        hijo.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("elMesPierdeSuPunto:") + QString::fromUtf8(QTest::currentDataTag())});
        QVERIFY(hijo.waitForFinished(30000));
        const QString salida = QString::fromUtf8(hijo.readAll());
        // A crash and a failed test are separate things: the first shows in the exit status, the
        // second in an exit code other than 0.
        QVERIFY2(hijo.exitStatus() == QProcess::NormalExit && hijo.exitCode() == 0, qPrintable(salida));
        // An exit code of 0 does not by itself prove that the row ran, so the line reporting its
        // pass must be in the output as well.
        QVERIFY2(salida.contains(QStringLiteral("PASS   : PruebaPaneles::elMesPierdeSuPunto(")), qPrintable(salida));
        return;
    }
    // In the second process: makes sure that the row being run is the one whose language was set.
    QCOMPARE(enElIdioma, idioma);
    Proyecto p = Banco::proyecto();
    Barrido barrido;
    barrido.fecha = fecha;
    p.barridos = {barrido};
    Banco::Con<PanelProyecto> b(p);
    const auto arbol = b.vista->arbol();
    // The sweep hangs from the second group, after the room; both sizes are checked before
    // anything is read by index.
    QVERIFY(arbol.size() > 1 && !arbol[1].hojas.empty());
    const QString nombre = arbol[1].hojas.back().nombre;
    QVERIFY2(nombre.contains(mostrado), qPrintable(nombre));
    // The German "14. Okt." has two dots and the Portuguese "14 fev" none. The sweep has no
    // simulated takes, so no "sim." adds a dot of its own to the count.
    QVERIFY2(nombre.count(u'.') == (conPunto ? 2 : 0), qPrintable(nombre));
}

void PruebaPaneles::lasSalasDeAislamientoLlevanSuPapel()
{
    // With several rooms in an insulation study the first one is the emitter and the ones after it
    // receivers.
    Banco::Con<PanelProyecto> b(Banco::proyecto(Trabajo::aislamientoAereo, {Banco::sala(), Banco::sala(3), Banco::sala(4)}));
    const auto arbol = b.vista->arbol();
    QCOMPARE(arbol.size(), size_t(3));
    QCOMPARE(arbol[0].titulo, QStringLiteral("Recinto · Emisor"));
    QCOMPARE(arbol[1].titulo, QStringLiteral("Recinto · Receptor"));
    QCOMPARE(arbol[2].titulo, QStringLiteral("Recinto · Receptor"));
    // With several rooms a leaf's key ends in the index of its room, so the click has to activate
    // room 1 besides selecting its surfaces.
    clic(b.vista->lista(), QStringLiteral("superficies:1"));
    QCOMPARE(b.p().recintoActivo, 1);
    QCOMPARE(b.modelo->seleccion().caso, Seleccion::Caso::superficies);
    // With a single room there is nothing to tell apart, so the title carries no role.
    Banco::Con<PanelProyecto> una(Banco::proyecto(Trabajo::impacto));
    QCOMPARE(una.vista->arbol()[0].titulo, QStringLiteral("Recinto"));
}

// The result rows name the rating the result really is: without the reverberation that
// normalises it, the preliminary D_w (L_i,w), as the result card names it.
void PruebaPaneles::elNumeroSeLlamaComoEs_data()
{
    QTest::addColumn<Trabajo>("trabajo");
    QTest::addColumn<bool>("conReverberacion");
    QTest::addColumn<QString>("nombre");
    QTest::newRow("aéreo completo") << Trabajo::aislamientoAereo << true << "DnT,w";
    QTest::newRow("aéreo sin reverberación") << Trabajo::aislamientoAereo << false << "D_w";
    QTest::newRow("impacto completo") << Trabajo::impacto << true << "L'nT,w";
    QTest::newRow("impacto sin reverberación") << Trabajo::impacto << false << "L_i,w";
}

void PruebaPaneles::elNumeroSeLlamaComoEs()
{
    QFETCH(Trabajo, trabajo);
    QFETCH(bool, conReverberacion);
    QFETCH(QString, nombre);
    // Starts from a complete example of each kind of work; the rows without reverberation take
    // just that part away.
    Proyecto p = trabajo == Trabajo::impacto ? EjemplosPro::impacto() : EjemplosPro::aereo();
    if (!conReverberacion) {
        // Either part may be absent, so each is tested before its reverberation is cleared.
        if (p.aislamiento)
            p.aislamiento->reverberacion.reset();
        if (p.impacto)
            p.impacto->reverberacion.reset();
    }
    Banco::Con<PanelProyecto> b(p);
    const auto arbol = b.vista->arbol();
    // The group is looked up by title because its position depends on which other groups the
    // project has.
    const auto grupo = std::find_if(arbol.begin(), arbol.end(), [](const auto& g) { return g.titulo == u"Resultado"; });
    QVERIFY(grupo != arbol.end());
    QVERIFY(!grupo->hojas.empty());
    QCOMPARE(grupo->hojas.front().nombre, nombre);
}

void PruebaPaneles::modosSinPicosNiModosSoloCambiaDeVista()
{
    Proyecto p = Banco::proyecto();
    p.hallazgos = {Hallazgo{}};
    // A room too small to have a mode under 120 Hz.
    p.recintos[0] = Banco::sala(0.5);
    // With the longest side at 0.5 m, the lowest mode lies at about 343 / (2 x 0.5) = 343 Hz, far
    // above 120 Hz.
    p.recintos[0].vertices = {{0, 0}, {0.5, 0}, {0.5, 0.4}, {0, 0.4}};
    p.recintos[0].alto = 0.4;
    Banco::Con<PanelProyecto> b(p);
    // Confirms the premise before the click: with a mode in the list, the test would follow a
    // different path.
    QVERIFY(b.modelo->modos().empty());
    clic(b.vista->lista(), QStringLiteral("modos"));
    QCOMPARE(Vista::Caso(b.modelo->vista()), Vista::analisis);
    QCOMPARE(Herramienta::Caso(b.modelo->herramienta()), Herramienta::sonda);
    // The view and the tool change, but with no mode to choose none is put on the plan.
    QVERIFY(!b.modelo->modoEnPlano());
}

void PruebaPaneles::elMenuDeUnaPropuesta()
{
    Proyecto p = Banco::proyecto();
    Version v;
    v.nombre = QStringLiteral("v1 · primera");
    p.versiones = {v};
    Banco::Con<PanelProyecto> b(p);
    const QString clave = QStringLiteral("version:") + v.id.toString(QUuid::WithoutBraces);
    clic(b.vista->lista(), clave);
    QCOMPARE(Vista::Caso(b.modelo->vista()), Vista::diseno);
    // A click on a proposal both opens the design view and makes that proposal the active one.
    QCOMPARE(b.modelo->versionActivaID(), std::optional<QUuid>(v.id));
    // The active proposal shows its menu button always.
    QVERIFY(b.vista->lista()->muestraMenu(clave));
    QMenu menu;
    // Fills a menu owned by the test instead of opening one on screen, so there is no popup to
    // wait for or close.
    QVERIFY(b.vista->lista()->armarMenu(clave, menu));
    QStringList textos;
    for (QAction* a : menu.actions())
        if (!a->isSeparator())
            textos << a->text();
    QCOMPARE(textos, (QStringList{QStringLiteral("Duplicar (otra propuesta a partir de esta)…"), QStringLiteral("Cotizar esta"),
                                  QStringLiteral("Renombrar…"), QStringLiteral("Borrar la propuesta…")}));
    // Deleting is the last item. Triggering it leaves the id of the proposal in the model as a
    // pending request, which is what the next line reads.
    menu.actions().last()->trigger();
    QCOMPARE(b.modelo->pidiendoBorrarVersion(), std::optional<QUuid>(v.id));
}

// Each row's dots are the shared button: a tooltip, and Tab reaches even the one of a
// row the pointer is not on, which shows while it has the focus; Space opens its items.
void PruebaPaneles::losPuntosSeAlcanzanConTab()
{
    Proyecto p = Banco::proyecto();
    Version uno, dos;
    uno.nombre = QStringLiteral("v1 · primera");
    dos.nombre = QStringLiteral("v2 · segunda");
    p.versiones = {uno, dos};
    Banco::Con<PanelProyecto> b(p);
    const QString claveUno = QStringLiteral("version:") + uno.id.toString(QUuid::WithoutBraces);
    const QString claveDos = QStringLiteral("version:") + dos.id.toString(QUuid::WithoutBraces);
    // Makes the first proposal active, so the second is the row whose dots are hidden until
    // something reveals them.
    clic(b.vista->lista(), claveUno);
    ListaDeRenglones* lista = b.vista->lista();
    QWidget* puntos = lista->botonDeMenu(claveDos);
    QVERIFY(puntos);
    QCOMPARE(puntos->toolTip(), QStringLiteral("Más acciones"));
    QVERIFY(!lista->muestraMenu(claveDos));

    QApplication::setActiveWindow(b.vista.get());
    // Focus moves with Tab only inside the active window, so the test waits for it before the
    // first key.
    QVERIFY(QTest::qWaitForWindowActive(b.vista.get()));
    lista->setFocus(Qt::OtherFocusReason);
    // Each Tab goes to whichever widget has the focus at that moment, as the keyboard would send
    // it. The limit of 40 makes a button that cannot be reached fail in the check below rather
    // than loop for ever.
    for (int i = 0; i < 40 && QApplication::focusWidget() != puntos; ++i)
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : lista, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), puntos);
    QVERIFY(lista->muestraMenu(claveDos));
    QTest::keyClick(puntos, Qt::Key_Space);
    QMenu* menu = nullptr;
    // The menu may not be open yet when the key press returns, so the search is repeated until it
    // exists and is visible, or the time runs out. It is looked for among the children of the
    // list.
    QTRY_VERIFY((menu = lista->findChild<QMenu*>()) && menu->isVisible());
    QCOMPARE(menu->actions().last()->text(), QStringLiteral("Borrar la propuesta…"));
    menu->actions().last()->trigger();
    // Triggering an action from code does not close its menu, so it is closed here.
    menu->close();
    // The request names the second proposal although the first is the active one: the menu acts on
    // the row its button belongs to.
    QCOMPARE(b.modelo->pidiendoBorrarVersion(), std::optional<QUuid>(dos.id));
}

// Provides `main` with the `QApplication` that widgets need, and reads function and row names from
// the command line, which `elMesPierdeSuPunto` relies on when it starts this program again for one
// row.
QTEST_MAIN(PruebaPaneles)
#include "tst_paneles.moc"
