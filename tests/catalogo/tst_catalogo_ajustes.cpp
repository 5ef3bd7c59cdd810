// The catalogue dialogs of the settings window: the catalogue list and its lines, the
// material editor and the supplier card, used through their widgets and checked on the
// settings and the catalogue they change.

#include "Banco.h"

#include "Dominio/Catalogo/Catalogo.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Ajustes/AjustesFacade.h"
#include "Negocio/Ajustes/Datos.h"
#include "Pantallas/Catalogo/Chispa.h"
#include "Pantallas/Catalogo/Cifras.h"
#include "Pantallas/Catalogo/DialogoDeAjustes.h"
#include "Pantallas/Catalogo/EditorDeMaterial.h"
#include "Pantallas/Catalogo/FichaDeProveedor.h"
#include "Pantallas/Catalogo/FilaDeCatalogo.h"
#include "Pantallas/Catalogo/ModalCatalogoDeAjustes.h"
#include "Pantallas/Plano/Vacio.h"
#include "SistemaDeDiseno/Componentes/CajaDeBusqueda.h"
#include "SistemaDeDiseno/Componentes/CampoDeTexto.h"
#include "SistemaDeDiseno/Componentes/CampoNumerico.h"
#include "SistemaDeDiseno/Componentes/CasillaYDesplegable.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "SistemaDeDiseno/Componentes/Dialogo.h"
#include "SistemaDeDiseno/Componentes/Teclas.h"
#include "SistemaDeDiseno/Apariencia.h"
#include "tests/Pulsar.h"

#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <memory>

namespace {

using Clase = Material::Clase;

// Types into a number field and commits with Return.
void confirmar(CampoNumerico* campo, const QString& texto)
{
    // Because escribir() empties the field first, an empty `texto` leaves it blank, and Return
    // then commits that blank; the "vacío" rows depend on this.
    escribir(campo->edicion(), texto);
    QTest::keyClick(campo->edicion(), Qt::Key_Return);
    // A commit that changes the settings makes an open catalogue list build new rows, and this is
    // where the replaced ones are really deleted. A row pointer taken before a commit that is
    // accepted must therefore be looked up again afterwards.
    BancoDeCatalogo::asentar();
}

// Picks the entry whose text is exactly `nombre`. QVERIFY and QFAIL leave just this helper, so
// after a failure here the calling test goes on to its next line with the failure already
// recorded.
void elegirEnMenu(Desplegable* menu, const QString& nombre)
{
    menu->abrir();
    QVERIFY(menu->menu());
    for (QAction* a : menu->menu()->actions())
        if (a->text() == nombre) {
            // trigger() runs the action without a click, so the popup has to be closed by hand.
            // The return after asentar() matters too: settling may delete the row that owns
            // `menu`, and the loop must not touch it again.
            a->trigger();
            menu->menu()->close();
            BancoDeCatalogo::asentar();
            return;
        }
    QFAIL(qPrintable(QStringLiteral("no hay «%1» en el menú").arg(nombre)));
}

// Clicks the middle of the key with that zero-based index: on the mounting keys 0 is direct and 1
// is with a gap, and on the class keys 3 lifts the class filter.
void pulsarTecla(Teclas* teclas, int indice)
{
    PULSAR_EN(teclas, teclas->rectDeTecla(indice).center().toPoint());
    BancoDeCatalogo::asentar();
}

// An own treatment with the same 0.5 absorption in the eight bands and no unit, thickness or
// family set. Tests that need something else change the copy before handing it to propios().
Material propio(const QString& clave, const QString& nombre, std::optional<QString> proveedor = std::nullopt)
{
    Material m;
    m.id = clave;
    m.nombre = nombre;
    m.clase = Clase::tratamiento;
    m.alfa = std::vector<double>(8, 0.5);
    m.precio = 900;
    // Under the bench's limit of twelve months this date counts as old in any month after January
    // 2021, so a fresh own material starts with an old price whenever the tests run.
    m.fechaDelPrecio = QStringLiteral("ene 2020");
    m.proveedor = proveedor;
    m.propio = true;
    return m;
}

// Keeps the order of the list, so comparing the result checks the sorting as well as the contents.
QStringList claves(const std::vector<Material>& lista)
{
    QStringList r;
    for (const Material& m : lista)
        r << m.id;
    return r;
}

// The same for the rows on screen, so a test can compare what the dialog shows with the ids it
// expects, in order.
QStringList claves(const std::vector<FilaDeCatalogo*>& filas)
{
    QStringList r;
    for (auto* f : filas)
        r << f->material().id;
    return r;
}

// Built with the catalogue's own function from the current date, so the expected price date is
// right in whatever month the test runs.
QString hoy()
{
    return Catalogo::fechaDeHoy(QDate::currentDate());
}

// The settings model over the shared settings, which the catalogue follows.
struct BancoDeAjustes : BancoDeCatalogo {
    // As a member of the derived struct it is destroyed before the base's `modelo`, so the
    // callback set in the constructor cannot outlive the model it reads.
    AjustesFacade facade;
    // The one settings object of the whole process, not a copy: what a test leaves in it would be
    // seen by the next test.
    Ajustes& ajustes = Ajustes::compartidos();

    // Clears what an earlier test may have left in the shared settings. The base constructor has
    // already run by then, so the settings paths point to the temporary folder before anything is
    // written here.
    BancoDeAjustes()
    {
        Ajustes::Datos d = ajustes.d();
        d.materialesPropios.clear();
        d.preciosPropios.clear();
        d.proveedores.clear();
        d.mesesDePrecioViejo = 12;
        ajustes.fijarD(d);
        // Several tests compare the notice with an exact text or expect none, so they have to
        // start without one.
        facade.quitarAviso();
        // The project is asked for at each call and not captured, so one opened later with
        // modelo->abrir() is the one the facade sees. The check for a material in use relies on
        // this.
        facade.fijarProyectoAbierto([this] { return modelo->proyecto(); });
    }
    // The settings outlive the bench, so its materials, prices and suppliers are taken out again.
    // This body runs before the base is destroyed, while the temporary folder still exists.
    ~BancoDeAjustes()
    {
        Ajustes::Datos d = ajustes.d();
        d.materialesPropios.clear();
        d.preciosPropios.clear();
        d.proveedores.clear();
        ajustes.fijarD(d);
    }
    // Replaces the whole list and adds nothing to what was there: propios({}) takes every own
    // material out of the catalogue.
    void propios(std::vector<Material> m) { QVERIFY(ajustes.asignar(&Ajustes::Datos::materialesPropios, std::move(m))); }
    // Stores a supplier through the facade, as the card does, and returns it with its id so that a
    // card can be opened on it. QVERIFY cannot be used here, since it expands to a bare return and
    // this function gives a value; qFail records the failure and execution goes on.
    Catalogo::Proveedor proveedor(const QString& nombre)
    {
        Catalogo::Proveedor p;
        p.id = QUuid::createUuid();
        p.nombre = nombre;
        if (!facade.guardarProveedor(p))
            QTest::qFail(qPrintable(facade.aviso().value_or(QString())), __FILE__, __LINE__);
        return p;
    }
};

} // namespace

// A slot ending in _data fills the table for the slot of the same name, which Qt Test then runs
// once per row. Each slot that opens a dialog builds its own BancoDeAjustes, so the slots don't
// depend on their order and can be run one at a time.
class PruebaCatalogoAjustes : public QObject {
    Q_OBJECT

private slots:
    // The expected texts use a decimal point and no thousands separator, as in "0.50" or "5000".
    // Fixing the default locale keeps them from depending on the machine's language.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void fechaVieja_data();
    void fechaVieja();
    void laListaFiltra_data();
    void laListaFiltra();
    void alAbrirSeVenLosTratamientos();
    void sinNadaSeVeElVacio();
    void nrcYDetalleDeLaFila_data();
    void nrcYDetalleDeLaFila();
    void elPrecioSeConfirmaAunIgualYSeFecha();
    void elPrecioRaroNoCambiaNada_data();
    void elPrecioRaroNoCambiaNada();
    void elProveedorSeCambiaEnLaFila();
    void editarAbreElMaterialGuardado();

    void unMaterialNuevoEmpiezaEnBlanco();
    void lasBandasSeLeenConLaReglaEstricta_data();
    void lasBandasSeLeenConLaReglaEstricta();
    void camaraYEspesorSeAcotan_data();
    void camaraYEspesorSeAcotan();
    void elPrecioDelEditorFechaYNoAceptaNegativos();
    void editarUnaBandaCambiaLaChispaYLaPrediccion();
    void unMaterialDeFabricaSoloCambiaPrecioUnidadYProveedor();
    void quitarUnMaterialEnUsoPideDosVeces();
    void escCierraSinGuardar();
    void laVentanaMuestraUnDialogoALaVez();

    void unProveedorNuevoEmpiezaSinNada();
    void marcarUnMaterialAjenoSeLoQuita();
    void renombrarYDesmarcarAlGuardar();
    void unNombreRepetidoSeRechaza();
    void quitarProveedorDejaSusMateriales();
    void fotos();
};

// ---- catalogue list and lines

void PruebaCatalogoAjustes::fechaVieja_data()
{
    QTest::addColumn<QString>("fecha");
    QTest::addColumn<int>("meses");
    QTest::addColumn<bool>("vieja");
    // Relative to 15 March 2027.
    QTest::newRow("doce meses no") << QStringLiteral("mar 2026") << 12 << false;
    // February 2026 is thirteen months before March 2027, one more than the limit. The row above
    // is exactly twelve and is not old, so the limit itself still counts as recent.
    QTest::newRow("trece sí") << QStringLiteral("feb 2026") << 12 << true;
    // The month has to be in its short form, as "mar". Written out in full it is not taken as a
    // date, so the price is not called old although seven years have passed.
    QTest::newRow("ilegible nunca") << QStringLiteral("marzo 2020") << 12 << false;
    // Uses the strictest limit, 0, to show that a missing date is not old under any setting.
    QTest::newRow("sin fecha nunca") << QString() << 0 << false;
    // With limit 0 a difference of one month is already too much. The next row lies one month
    // ahead, a difference of -1, and so is not old.
    QTest::newRow("límite 0, mes anterior") << QStringLiteral("feb 2027") << 0 << true;
    QTest::newRow("límite 0, mes posterior") << QStringLiteral("abr 2027") << 0 << false;
}

void PruebaCatalogoAjustes::fechaVieja()
{
    QFETCH(QString, fecha);
    QFETCH(int, meses);
    QFETCH(bool, vieja);
    // An empty text in the table stands for a price without a date, which the function takes as an
    // empty optional.
    const std::optional<QString> f = fecha.isEmpty() ? std::nullopt : std::optional(fecha);
    QCOMPARE(Cifras::fechaVieja(f, meses, QDate(2027, 3, 15)), vieja);
}

void PruebaCatalogoAjustes::laListaFiltra_data()
{
    QTest::addColumn<QString>("busqueda");
    QTest::addColumn<int>("clase");
    QTest::addColumn<QString>("proveedor");
    QTest::addColumn<QStringList>("claves");
    // The table column is an int, so -1 stands for no class filter; the test turns any negative
    // number into an empty optional.
    const int todas = -1;
    // Sixteen factory materials and the own one. They come grouped by class, with openings after
    // finishes and treatments last, and the own treatment follows the factory ones.
    QTest::newRow("todas las clases en orden")
        << QString() << todas << QStringLiteral("Todos")
        << QStringList{"tablaroca-13", "tablaroca-doble", "block-aplanado", "concreto", "loseta", "duela", "alfombra",
                       "vidrio", "puerta-madera", "vano", "panel-50", "panel-100", "trampa", "nube", "difusor",
                       "membrana", "propio-a"};
    // The search reads the detail as well as the name, and upper or lower case makes no
    // difference.
    QTest::newRow("solo en el detalle") << QStringLiteral("TRIEDRO") << int(Clase::tratamiento)
                                        << QStringLiteral("Todos") << QStringList{"trampa"};
    // Case is ignored but accents are not: "raiz" finds nothing, while "raíz" in the next row
    // finds the diffuser.
    QTest::newRow("el acento cuenta") << QStringLiteral("raiz") << int(Clase::tratamiento) << QStringLiteral("Todos")
                                      << QStringList{};
    QTest::newRow("con acento") << QStringLiteral("raíz") << int(Clase::tratamiento) << QStringLiteral("Todos")
                                << QStringList{"difusor"};
    QTest::newRow("aberturas") << QString() << int(Clase::abertura) << QStringLiteral("Todos")
                               << QStringList{"vidrio", "puerta-madera", "vano"};
    // The supplier filter compares the name as it is written, unlike the search: "fibras sa" in
    // the next row matches nothing.
    QTest::newRow("un proveedor exacto") << QString() << todas << QStringLiteral("Fibras SA") << QStringList{"propio-a"};
    QTest::newRow("mayúsculas de proveedor cuentan") << QString() << todas << QStringLiteral("fibras sa")
                                                     << QStringList{};
}

void PruebaCatalogoAjustes::laListaFiltra()
{
    QFETCH(QString, busqueda);
    QFETCH(int, clase);
    QFETCH(QString, proveedor);
    QFETCH(QStringList, claves);
    BancoDeAjustes banco;
    // The one material here with a supplier, since the bench cleared the factory materials' own
    // entries. That is why the supplier row expects it alone.
    banco.propios({propio(QStringLiteral("propio-a"), QStringLiteral("Panel mío"), QStringLiteral("Fibras SA"))});
    const auto c = clase < 0 ? std::nullopt : std::optional(Clase(clase));
    // The fetched column `claves` hides the helper of the same name, hence the leading `::`.
    QCOMPARE(::claves(ModalCatalogoDeAjustes::lista(busqueda, c, proveedor)), claves);
}

void PruebaCatalogoAjustes::alAbrirSeVenLosTratamientos()
{
    BancoDeAjustes banco;
    banco.propios({propio(QStringLiteral("propio-a"), QStringLiteral("Panel mío"))});
    banco.facade.fijarMostrandoCatalogo(true);
    ModalCatalogoDeAjustes dialogo(banco.facade);
    mostrar(dialogo);
    QCOMPARE(dialogo.clase(), std::optional(Clase::tratamiento));
    QCOMPARE(dialogo.proveedor(), QStringLiteral("Todos"));
    // Six factory treatments and then the own one: the dialog opens filtered by class, before
    // anyone touches a control.
    QCOMPARE(claves(dialogo.filas()), (QStringList{"panel-50", "panel-100", "trampa", "nube", "difusor", "membrana",
                                                   "propio-a"}));
    // Only the own material carries the stamp.
    QVERIFY(dialogo.findChild<FilaDeCatalogo*>(QStringLiteral("propio-a"))->estampa());
    QVERIFY(!dialogo.findChild<FilaDeCatalogo*>(QStringLiteral("panel-50"))->estampa());

    // Key 3 removes the class filter, which leaves the sixteen factory materials and the own one,
    // 17 rows.
    pulsarTecla(dialogo.clases(), 3);
    QVERIFY(!dialogo.clase());
    QCOMPARE(int(dialogo.filas().size()), 17);
    // No material has a supplier in this bench, so asking for those without one keeps the same 17
    // rows.
    elegirEnMenu(dialogo.proveedores(), QStringLiteral("Sin proveedor"));
    QCOMPARE(int(dialogo.filas().size()), 17);

    // "Agregar material" opens the editor on a blank own material.
    PULSAR(dialogo.findChildren<Inicio::Boton*>().front());
    QVERIFY(banco.facade.materialAbierto());
    // An empty id marks a material that has not been stored. It gets one when it is saved, made
    // from its name, as unMaterialNuevoEmpiezaEnBlanco checks.
    QVERIFY(banco.facade.materialAbierto()->id.isEmpty());
    QCOMPARE(banco.facade.materialAbierto()->alfa, std::vector<double>(8, 0.5));
}

void PruebaCatalogoAjustes::sinNadaSeVeElVacio()
{
    BancoDeAjustes banco;
    ModalCatalogoDeAjustes dialogo(banco.facade);
    mostrar(dialogo);
    // There is no Return and no asentar() before the check: the list is filtered while the text is
    // typed, and the rows are gone by the time the last key returns.
    escribir(dialogo.busqueda()->edicion(), QStringLiteral("zzz"));
    QVERIFY(dialogo.filas().empty());
    auto* vacio = qobject_cast<Vacio*>(dialogo.vacio());
    QVERIFY(vacio);
    QCOMPARE(vacio->titulo(), QStringLiteral("Nada con esos filtros"));
}

void PruebaCatalogoAjustes::nrcYDetalleDeLaFila_data()
{
    QTest::addColumn<int>("clase");
    QTest::addColumn<QString>("familia");
    QTest::addColumn<QString>("detalle");
    QTest::addColumn<QString>("nrc");
    QTest::addColumn<QString>("linea");
    // A dash replaces the figure when the material is a treatment and its family is "Difusor". The
    // next row has the same family as a finish and still shows its NRC, so both conditions are
    // needed.
    QTest::newRow("difusor tratamiento") << int(Clase::tratamiento) << QStringLiteral("Difusor") << QString()
                                         << QStringLiteral("—") << QStringLiteral("difusor");
    QTest::newRow("acabado de familia difusor") << int(Clase::acabado) << QStringLiteral("Difusor")
                                                << QStringLiteral("pintado") << QStringLiteral("0.35")
                                                << QStringLiteral("pintado");
    // A treatment without a family is described as "poroso", joined after its detail. The opening
    // in the next row has no family either, but gets no such word and its line stays empty.
    QTest::newRow("poroso con detalle") << int(Clase::tratamiento) << QString() << QStringLiteral("lana")
                                        << QStringLiteral("0.35") << QStringLiteral("lana · poroso");
    QTest::newRow("abertura sin detalle") << int(Clase::abertura) << QString() << QString() << QStringLiteral("0.35")
                                          << QString();
}

void PruebaCatalogoAjustes::nrcYDetalleDeLaFila()
{
    QFETCH(int, clase);
    QFETCH(QString, familia);
    QFETCH(QString, detalle);
    QFETCH(QString, nrc);
    QFETCH(QString, linea);
    Material m;
    m.id = QStringLiteral("propio-x");
    m.clase = Clase(clase);
    // The NRC is the mean of the four bands from 250 Hz to 2 kHz, at indexes 2 to 5: (0.2 + 0.3 +
    // 0.4 + 0.5) / 4 = 0.35. The zeros around them would pull the result down if another band were
    // counted.
    m.alfa = {0, 0, 0.2, 0.3, 0.4, 0.5, 0, 0};
    // Family and detail are left unset when the row gives none, which is not the same as setting
    // them to an empty text.
    if (!familia.isEmpty())
        m.familia = familia;
    if (!detalle.isEmpty())
        m.detalle = detalle;
    QCOMPARE(Cifras::textoNrc(m, Cifras::GuionDeDifusor::familia), nrc);
    QCOMPARE(FilaDeCatalogo::lineaDeDetalle(m), linea);
}

void PruebaCatalogoAjustes::elPrecioSeConfirmaAunIgualYSeFecha()
{
    BancoDeAjustes banco;
    banco.propios({propio(QStringLiteral("propio-a"), QStringLiteral("Panel mío"))});
    ModalCatalogoDeAjustes dialogo(banco.facade);
    mostrar(dialogo);
    FilaDeCatalogo* fila = dialogo.findChild<FilaDeCatalogo*>(QStringLiteral("propio-a"));
    // propio() dates its price January 2020, beyond the bench's twelve months.
    QVERIFY(fila->precioViejo());
    // The figure is the one already stored. Confirming it still counts as checking the price, so
    // the date must move to today. The commit also redraws the list, and `fila` has to be looked
    // up again before its next use.
    confirmar(fila->precio(), QStringLiteral("900"));
    QCOMPARE(Catalogo::material(QStringLiteral("propio-a"))->fechaDelPrecio, std::optional(hoy()));
    // The list is drawn again from the settings: the new line is no longer old.
    fila = dialogo.findChild<FilaDeCatalogo*>(QStringLiteral("propio-a"));
    QVERIFY(!fila->precioViejo());

    // A factory material takes a price entry of its own.
    confirmar(dialogo.findChild<FilaDeCatalogo*>(QStringLiteral("panel-50"))->precio(), QStringLiteral("810"));
    // A factory material is not edited in place: its price goes into preciosPropios under its id,
    // and Catalogo::material() gives the factory data with that entry applied over it.
    QCOMPARE(banco.ajustes.d().preciosPropios.at(QStringLiteral("panel-50")).precio, 810.0);
    QCOMPARE(Catalogo::material(QStringLiteral("panel-50"))->precio, std::optional(810.0));
}

void PruebaCatalogoAjustes::elPrecioRaroNoCambiaNada_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("aviso");
    // "nan" and "inf" are texts that an ordinary conversion to double accepts, so a field that
    // checked just for a failed conversion would let them through as prices.
    QTest::newRow("nan") << QStringLiteral("nan") << false;
    QTest::newRow("inf") << QStringLiteral("inf") << false;
    QTest::newRow("letras") << QStringLiteral("abc") << false;
    QTest::newRow("vacío") << QString() << false;
    // A negative figure is a readable number, so it gets an explanation, while the texts above are
    // dropped without a notice.
    QTest::newRow("negativo") << QStringLiteral("-5") << true;
}

void PruebaCatalogoAjustes::elPrecioRaroNoCambiaNada()
{
    QFETCH(QString, texto);
    QFETCH(bool, aviso);
    BancoDeAjustes banco;
    ModalCatalogoDeAjustes dialogo(banco.facade);
    mostrar(dialogo);
    // The whole settings are compared and not just the price, so a refused entry that renewed the
    // date or added an empty price entry would be noticed too.
    const Ajustes::Datos antes = banco.ajustes.d();
    FilaDeCatalogo* fila = dialogo.findChild<FilaDeCatalogo*>(QStringLiteral("panel-50"));
    confirmar(fila->precio(), texto);
    QVERIFY(banco.ajustes.d() == antes);
    // Refused with Return, an entry may stay for correction; once left, the field shows what
    // it holds.
    fila->precio()->edicion()->clearFocus();
    BancoDeCatalogo::asentar();
    // Leaving the field is a second occasion to commit, so the settings are compared again.
    QVERIFY(banco.ajustes.d() == antes);
    // The price panel-50 has from the factory. `fila` can still be used here because a refused
    // entry changes no setting, so the list was not redrawn.
    QCOMPARE(fila->precio()->textoMostrado(), QStringLiteral("740"));
    QCOMPARE(banco.facade.aviso().has_value(), aviso);
    if (aviso)
        QCOMPARE(*banco.facade.aviso(), QStringLiteral("El precio no puede ser negativo."));
}

void PruebaCatalogoAjustes::elProveedorSeCambiaEnLaFila()
{
    BancoDeAjustes banco;
    // Stored before the dialog is built, so the row's menu has the name to offer.
    banco.proveedor(QStringLiteral("Acústica Norte"));
    ModalCatalogoDeAjustes dialogo(banco.facade);
    mostrar(dialogo);
    elegirEnMenu(dialogo.findChild<FilaDeCatalogo*>(QStringLiteral("nube"))->proveedor(), QStringLiteral("Acústica Norte"));
    QCOMPARE(Catalogo::material(QStringLiteral("nube"))->proveedor, std::optional(QStringLiteral("Acústica Norte")));
    // The row is found again by its id, because the first choice changed the settings and the list
    // was drawn anew.
    elegirEnMenu(dialogo.findChild<FilaDeCatalogo*>(QStringLiteral("nube"))->proveedor(), QStringLiteral("Sin proveedor"));
    // "Sin proveedor" is a label of the menu. What is stored is the absence of a supplier, not
    // that text, and the next check sees the absence turned back into the label.
    QCOMPARE(Catalogo::material(QStringLiteral("nube"))->proveedor, std::nullopt);
    QCOMPARE(dialogo.findChild<FilaDeCatalogo*>(QStringLiteral("nube"))->proveedor()->valor().toString(),
             QStringLiteral("Sin proveedor"));
}

void PruebaCatalogoAjustes::editarAbreElMaterialGuardado()
{
    BancoDeAjustes banco;
    banco.propios({propio(QStringLiteral("propio-a"), QStringLiteral("Panel mío"))});
    ModalCatalogoDeAjustes dialogo(banco.facade);
    mostrar(dialogo);
    FilaDeCatalogo* fila = dialogo.findChild<FilaDeCatalogo*>(QStringLiteral("propio-a"));
    QVERIFY(fila);
    // The own material is the last of seven rows, so its button may lie below the visible part of
    // the list, where a click could not reach it.
    Pulsar::traerALaVista(fila->editar());
    PULSAR(fila->editar());
    // Compares the whole material and not just its id: the editor must open on what is stored.
    QCOMPARE(banco.facade.materialAbierto(), Catalogo::material(QStringLiteral("propio-a")));
    // Closed again, so that the next check can succeed just through the double click.
    banco.facade.fijarMaterialAbierto(std::nullopt);
    QTest::mouseDClick(fila, Qt::LeftButton, {}, QPoint(30, 10));
    QCOMPARE(banco.facade.materialAbierto()->id, QStringLiteral("propio-a"));
    // A material that leaves the catalogue takes its line with it: nothing is left to open.
    banco.facade.fijarMaterialAbierto(std::nullopt);
    banco.propios({});
    // A replaced row can stay among the children until its deferred deletion runs, so the test
    // asks whether one is visible and not whether one exists.
    const auto seVe = [&] {
        const auto filas = dialogo.findChildren<FilaDeCatalogo*>(QStringLiteral("propio-a"));
        return std::any_of(filas.begin(), filas.end(), [](const FilaDeCatalogo* f) { return f->isVisible(); });
    };
    QTRY_VERIFY(!seVe());
    QVERIFY(!banco.facade.materialAbierto());
}

// ---- material editor

void PruebaCatalogoAjustes::unMaterialNuevoEmpiezaEnBlanco()
{
    BancoDeAjustes banco;
    EditorDeMaterial editor(banco.facade, AjustesFacade::materialNuevo());
    mostrar(editor);
    QCOMPARE(editor.tipo(), EditorDeMaterial::Tipo::nuevo);
    QCOMPARE(editor.barra()->rotuloMostrado().toLower(), QStringLiteral("material nuevo"));
    QVERIFY(editor.campoDeFamilia()->isVisible());
    QCOMPARE(editor.familia()->valor().toString(), QStringLiteral("Poroso"));
    for (int i = 0; i < 8; ++i)
        QCOMPARE(editor.banda(i)->textoMostrado(), QStringLiteral("0.50"));
    QCOMPARE(editor.nrc()->text(), QStringLiteral("NRC 0.50"));
    // For a new material neither button is created, so both accessors return null. For a factory
    // material the "back to factory" button does exist and is merely hidden, and code that uses
    // these accessors has to tell the two cases apart.
    QVERIFY(!editor.quitar());
    QVERIFY(!editor.volverAFabrica());
    QVERIFY(!editor.guardar()->isEnabled());
    // Spaces and tabs alone don't make a name: the text has to hold something else before saving
    // is allowed.
    escribir(editor.nombre()->edicion(), QStringLiteral(" \t "));
    QVERIFY(!editor.guardar()->isEnabled());
    escribir(editor.nombre()->edicion(), QStringLiteral("Panel prueba 75"));
    QVERIFY(editor.guardar()->isEnabled());
    // A new material keeps its title while it is named.
    QCOMPARE(editor.barra()->rotuloMostrado().toLower(), QStringLiteral("material nuevo"));
    // Return in the name field saves and closes, unlike in a number field, where it commits that
    // figure and leaves the editor open.
    QTest::keyClick(editor.nombre()->edicion(), Qt::Key_Return);
    QVERIFY(!banco.facade.materialAbierto());
    // The id is derived from the name: "Panel prueba 75" becomes lower case with hyphens, after
    // the prefix "propio-".
    const auto guardado = Catalogo::material(QStringLiteral("propio-panel-prueba-75"));
    QVERIFY(guardado);
    QCOMPARE(guardado->alfa, std::vector<double>(8, 0.5));
    // No unit was chosen, so none is stored in the user's name.
    QCOMPARE(guardado->unidad, std::nullopt);
}

void PruebaCatalogoAjustes::lasBandasSeLeenConLaReglaEstricta_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<double>("valor");
    QTest::addColumn<QString>("mostrado");
    // Numbers outside the range 0 to 1.3 are brought to the nearest limit, whereas text that is
    // not a number leaves the earlier 0.5 in place.
    QTest::newRow("arriba de 1.3") << QStringLiteral("1.5") << 1.3 << QStringLiteral("1.30");
    QTest::newRow("negativo") << QStringLiteral("-0.2") << 0.0 << QStringLiteral("0.00");
    // A decimal comma is read as a point, even under the C locale that this program sets.
    QTest::newRow("con coma") << QStringLiteral("0,65") << 0.65 << QStringLiteral("0.65");
    QTest::newRow("letras") << QStringLiteral("abc") << 0.5 << QStringLiteral("0.50");
    QTest::newRow("nan") << QStringLiteral("nan") << 0.5 << QStringLiteral("0.50");
    QTest::newRow("vacío") << QString() << 0.5 << QStringLiteral("0.50");
}

void PruebaCatalogoAjustes::lasBandasSeLeenConLaReglaEstricta()
{
    QFETCH(QString, texto);
    QFETCH(double, valor);
    QFETCH(QString, mostrado);
    BancoDeAjustes banco;
    EditorDeMaterial editor(banco.facade, AjustesFacade::materialNuevo());
    mostrar(editor);
    confirmar(editor.banda(3), texto);
    QCOMPARE(editor.copia().alfa[3], valor);
    // A refused entry stays for correction until the field is left.
    editor.banda(3)->edicion()->clearFocus();
    BancoDeCatalogo::asentar();
    // Leaving the field must not commit the refused text a second time or reset the band; for
    // "abc" the copy still holds 0.5.
    QCOMPARE(editor.copia().alfa[3], valor);
    QCOMPARE(editor.banda(3)->textoMostrado(), mostrado);
    // Passing through a field without typing changes nothing.
    editor.banda(4)->edicion()->setFocus();
    // Moving the focus here takes it from band 4, which makes that field finish an edit in which
    // nothing was typed.
    editor.banda(5)->edicion()->setFocus();
    QCOMPARE(editor.copia().alfa[4], 0.5);
}

void PruebaCatalogoAjustes::camaraYEspesorSeAcotan_data()
{
    QTest::addColumn<bool>("camara");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<qint64>("mm");
    // The gap is held between 0 and 500 mm and the thickness between 1 and 600 mm. Fractions are
    // cut off and not rounded: 37.9 gives 37 and 12.7 gives 12.
    QTest::newRow("cámara 620") << true << QStringLiteral("620") << qint64(500);
    QTest::newRow("cámara -10") << true << QStringLiteral("-10") << qint64(0);
    QTest::newRow("cámara 37.9") << true << QStringLiteral("37.9") << qint64(37);
    // A gap may be 0, but a thickness may not: it becomes 1.
    QTest::newRow("espesor 0") << false << QStringLiteral("0") << qint64(1);
    QTest::newRow("espesor 750") << false << QStringLiteral("750") << qint64(600);
    QTest::newRow("espesor 12.7") << false << QStringLiteral("12.7") << qint64(12);
}

void PruebaCatalogoAjustes::camaraYEspesorSeAcotan()
{
    QFETCH(bool, camara);
    QFETCH(QString, texto);
    QFETCH(qint64, mm);
    BancoDeAjustes banco;
    EditorDeMaterial editor(banco.facade, AjustesFacade::materialNuevo());
    mostrar(editor);
    // A new material is mounted directly, so the field for the gap stays hidden until the mounting
    // with a gap is chosen.
    QVERIFY(!editor.camara()->isVisible());
    pulsarTecla(editor.montaje(), 1);
    QCOMPARE(editor.copia().montaje, Montaje::camara(50));
    QVERIFY(editor.camara()->isVisible());
    if (camara) {
        confirmar(editor.camara(), texto);
        QCOMPARE(editor.copia().montaje, Montaje::camara(mm));
        // "Con cámara" again starts from 50 mm; "Directo" hides the gap.
        pulsarTecla(editor.montaje(), 1);
        QCOMPARE(editor.copia().montaje, Montaje::camara(50));
        pulsarTecla(editor.montaje(), 0);
        QVERIFY(editor.copia().montaje.esDirecto());
        QVERIFY(!editor.camara()->isVisible());
    } else {
        confirmar(editor.espesor(), texto);
        QCOMPARE(editor.copia().espesorMM, std::optional(mm));
    }
}

void PruebaCatalogoAjustes::elPrecioDelEditorFechaYNoAceptaNegativos()
{
    BancoDeAjustes banco;
    banco.propios({propio(QStringLiteral("trampa-mia"), QStringLiteral("Trampa mía"))});
    EditorDeMaterial editor(banco.facade, *Catalogo::material(QStringLiteral("trampa-mia")));
    mostrar(editor);
    // propio() sets no unit, yet the editor proposes the price per piece for this trap.
    QCOMPARE(editor.unidad()->valor().toInt(), int(Material::UnidadDePrecio::pieza));
    confirmar(editor.precio(), QStringLiteral("900"));
    QCOMPARE(editor.copia().fechaDelPrecio, std::optional(hoy()));
    confirmar(editor.precio(), QStringLiteral("-3"));
    // The refused -3 leaves the editor's copy at 900, and the person is told why through the
    // facade's notice.
    QCOMPARE(editor.copia().precio, std::optional(900.0));
    QCOMPARE(banco.facade.aviso(), std::optional(QStringLiteral("El precio no puede ser negativo.")));
    // The refused entry stays for correction; once left, the field shows the stored price.
    QCOMPARE(editor.precio()->textoMostrado(), QStringLiteral("-3"));
    editor.precio()->edicion()->clearFocus();
    BancoDeCatalogo::asentar();
    QCOMPARE(editor.copia().precio, std::optional(900.0));
    QCOMPARE(editor.precio()->textoMostrado(), QStringLiteral("900"));

    EditorDeMaterial trampa(banco.facade, *Catalogo::material(QStringLiteral("trampa")));
    QCOMPARE(trampa.espesor()->textoMostrado(), QStringLiteral("300"));
}

void PruebaCatalogoAjustes::editarUnaBandaCambiaLaChispaYLaPrediccion()
{
    Proyecto p = Ejemplos::casaReforma();
    Pieza pieza;
    pieza.tipo = Pieza::Tipo::panel;
    pieza.material = QStringLiteral("propio-a");
    pieza.cara = QStringLiteral("norte");
    pieza.posicion = 1;
    pieza.ancho = 2.4;
    pieza.alto = 1.2;
    // As deep as the catalogue says, so the bands are not shifted.
    pieza.espesorMM = 100;
    Version v;
    v.piezas = {pieza};
    p.versiones = {v};
    BancoDeAjustes banco;
    Material a = propio(QStringLiteral("propio-a"), QStringLiteral("Panel mío"));
    // A low absorption in the eight bands, so that raising one to 0.95 must clearly shorten the
    // predicted time in that band.
    a.alfa = std::vector<double>(8, 0.1);
    banco.propios({a});
    // Opens the project with the panel in place of the sample project the bench began with, once
    // the material it refers to is in the catalogue.
    banco.modelo->abrir(p, std::nullopt);
    const std::vector<double> antes = banco.modelo->prediccion();

    // The list stays open beside the editor to show that a save in one dialog reaches the row
    // already drawn in the other.
    ModalCatalogoDeAjustes lista(banco.facade);
    mostrar(lista);
    banco.facade.fijarMaterialAbierto(Catalogo::material(QStringLiteral("propio-a")));
    // The editor receives a copy of the open material and works on that copy, so the sparkline can
    // change while the catalogue keeps its old figure.
    EditorDeMaterial editor(banco.facade, *banco.facade.materialAbierto());
    mostrar(editor);
    confirmar(editor.banda(3), QStringLiteral("0.95"));
    QCOMPARE(editor.chispa()->valores()[3], 0.95);
    // Return in a band commits the band only: nothing is stored before the save.
    QVERIFY(banco.facade.materialAbierto());
    // Still the old absorption: the commit in the band field reached the editor's copy and not the
    // settings.
    QCOMPARE(Catalogo::material(QStringLiteral("propio-a"))->alfa[3], 0.1);
    PULSAR(editor.guardar());
    BancoDeCatalogo::asentar();

    QCOMPARE(Catalogo::material(QStringLiteral("propio-a"))->alfa[3], 0.95);
    // Looked up after the save, since saving replaced the rows.
    auto* fila = lista.findChild<FilaDeCatalogo*>(QStringLiteral("propio-a"));
    QCOMPARE(fila->findChild<Chispa*>()->valores()[3], 0.95);
    // The project was not opened again: the prediction reads the absorption from the catalogue, so
    // saving a material is enough to change it.
    const std::vector<double> despues = banco.modelo->prediccion();
    QCOMPARE(despues.size(), antes.size());
    QVERIFY2(despues[3] < antes[3], "more absorption at 500 Hz shortens the predicted time");
    // Index 2 is 250 Hz, the band next to the edited one. It must stay the same, because each band
    // is predicted from its own absorption.
    QCOMPARE(despues[2], antes[2]);
    QVERIFY(!banco.facade.materialAbierto());
}

void PruebaCatalogoAjustes::unMaterialDeFabricaSoloCambiaPrecioUnidadYProveedor()
{
    BancoDeAjustes banco;
    banco.proveedor(QStringLiteral("Acústica Norte"));
    EditorDeMaterial editor(banco.facade, *Catalogo::material(QStringLiteral("nube")));
    mostrar(editor);
    QCOMPARE(editor.tipo(), EditorDeMaterial::Tipo::fabrica);
    // The type of the list is written out because the accessors return pointers to different
    // widget classes, from which a braced list could not deduce a common one.
    for (QWidget* w : std::initializer_list<QWidget*>{editor.nombre(), editor.detalle(), editor.clase(), editor.familia(),
                                                      editor.banda(0), editor.montaje(), editor.espesor()})
        QVERIFY(!w->isEnabled());
    for (QWidget* w : std::initializer_list<QWidget*>{editor.precio(), editor.unidad(), editor.proveedor()})
        QVERIFY(w->isEnabled());
    QVERIFY(!editor.quitar());
    // The button exists but is hidden, as this material has no entry of its own yet and there is
    // nothing to go back from.
    QVERIFY(!editor.volverAFabrica()->isVisible());

    confirmar(editor.precio(), QStringLiteral("5000"));
    // Key 1 sets the price per square metre, as the saved unit confirms below.
    pulsarTecla(editor.unidad(), 1);
    elegirEnMenu(editor.proveedor(), QStringLiteral("Acústica Norte"));
    PULSAR(editor.guardar());
    const Material nube = *Catalogo::material(QStringLiteral("nube"));
    QCOMPARE(nube.precio, std::optional(5000.0));
    QCOMPARE(nube.unidad, std::optional(Material::UnidadDePrecio::m2));
    QCOMPARE(nube.proveedor, std::optional(QStringLiteral("Acústica Norte")));

    banco.facade.fijarMaterialAbierto(nube);
    // A second editor on the stored result: with price, unit and supplier changed, the way back to
    // the factory values is now offered.
    EditorDeMaterial otra(banco.facade, nube);
    mostrar(otra);
    QVERIFY(otra.volverAFabrica()->isVisible());
    PULSAR(otra.volverAFabrica());
    QVERIFY(!banco.facade.materialAbierto());
    // The factory price again. Going back removes the supplier along with the price, and it takes
    // effect at once without a separate save.
    QCOMPARE(Catalogo::material(QStringLiteral("nube"))->precio, std::optional(4600.0));
    QCOMPARE(Catalogo::material(QStringLiteral("nube"))->proveedor, std::nullopt);
}

void PruebaCatalogoAjustes::quitarUnMaterialEnUsoPideDosVeces()
{
    BancoDeAjustes banco;
    banco.propios({propio(QStringLiteral("propio-a"), QStringLiteral("Panel mío")),
                   propio(QStringLiteral("propio-b"), QStringLiteral("Panel suelto"))});
    Proyecto p = Ejemplos::casaReforma();
    // Puts propio-a on the first face of the first room, which makes it a material in use;
    // propio-b is used nowhere in the project.
    p.recintos.front().caras.front().material = QStringLiteral("propio-a");
    // Opened after the facade was built, which works because its callback asks for the project at
    // the moment of the check.
    banco.modelo->abrir(p, std::nullopt);

    banco.facade.fijarMaterialAbierto(Catalogo::material(QStringLiteral("propio-a")));
    EditorDeMaterial editor(banco.facade, *banco.facade.materialAbierto());
    mostrar(editor);
    QCOMPARE(editor.quitar()->titulo(), QStringLiteral("Quitar del catálogo"));
    // The first press just warns: the button changes its title, the warning appears and the
    // material is still in the catalogue. The second press removes it although the project refers
    // to it.
    PULSAR(editor.quitar());
    QVERIFY(banco.facade.materialAbierto());
    QCOMPARE(editor.quitar()->titulo(), QStringLiteral("Quitar de todos modos"));
    QVERIFY(editor.advertencia()->isVisible());
    QVERIFY(editor.advertencia()->text().startsWith(QStringLiteral("Se usa en ")));
    QVERIFY(Catalogo::material(QStringLiteral("propio-a")));
    PULSAR(editor.quitar());
    QVERIFY(!banco.facade.materialAbierto());
    QVERIFY(!Catalogo::material(QStringLiteral("propio-a")));

    banco.facade.fijarMaterialAbierto(Catalogo::material(QStringLiteral("propio-b")));
    EditorDeMaterial suelto(banco.facade, *banco.facade.materialAbierto());
    mostrar(suelto);
    // A material that no part of the open project uses goes at the first press, without a warning.
    PULSAR(suelto.quitar());
    QVERIFY(!Catalogo::material(QStringLiteral("propio-b")));
}

void PruebaCatalogoAjustes::escCierraSinGuardar()
{
    BancoDeAjustes banco;
    banco.propios({propio(QStringLiteral("propio-a"), QStringLiteral("Panel mío"))});
    banco.facade.fijarMaterialAbierto(Catalogo::material(QStringLiteral("propio-a")));
    EditorDeMaterial editor(banco.facade, *banco.facade.materialAbierto());
    mostrar(editor);
    escribir(editor.nombre()->edicion(), QStringLiteral("Otro nombre"));
    // An existing material shows its name in the title as it is typed, before any save; a new one
    // keeps "material nuevo".
    QCOMPARE(editor.barra()->rotuloMostrado().toLower(), QStringLiteral("otro nombre"));
    QTest::keyClick(editor.nombre()->edicion(), Qt::Key_Escape);
    QVERIFY(!banco.facade.materialAbierto());
    QCOMPARE(Catalogo::material(QStringLiteral("propio-a"))->nombre, QStringLiteral("Panel mío"));
}

void PruebaCatalogoAjustes::laVentanaMuestraUnDialogoALaVez()
{
    BancoDeAjustes banco;
    // An empty key means that there is no dialog to show.
    QCOMPARE(DialogoDeAjustes::clave(banco.facade), QString());
    banco.facade.fijarMostrandoCatalogo(true);
    QCOMPARE(DialogoDeAjustes::clave(banco.facade), QStringLiteral("catalogo"));
    Catalogo::Proveedor p;
    p.id = QUuid::createUuid();
    banco.facade.fijarProveedorAbierto(p);
    // The id is part of the key, so two suppliers give different keys even though the same kind of
    // dialog shows them.
    QCOMPARE(DialogoDeAjustes::clave(banco.facade), QStringLiteral("proveedor ") + p.id.toString(QUuid::WithoutBraces));
    banco.facade.fijarMaterialAbierto(Catalogo::material(QStringLiteral("nube")));
    // The three are open at once here and the material wins over the supplier, which wins over the
    // list. An editor opened from the list or from a card is therefore the one on view, without
    // closing what lies beneath.
    QCOMPARE(DialogoDeAjustes::clave(banco.facade), QStringLiteral("material nube"));
    // Created without a parent, so the test owns the dialog and the unique_ptr deletes it.
    std::unique_ptr<QWidget> dialogo(DialogoDeAjustes::crear(banco.facade, nullptr));
    QVERIFY(qobject_cast<EditorDeMaterial*>(dialogo.get()));
    // Closing the one on top uncovers the next: first the supplier card, then the list, which
    // remained marked as open throughout.
    banco.facade.fijarMaterialAbierto(std::nullopt);
    dialogo.reset(DialogoDeAjustes::crear(banco.facade, nullptr));
    QVERIFY(qobject_cast<FichaDeProveedor*>(dialogo.get()));
    banco.facade.fijarProveedorAbierto(std::nullopt);
    dialogo.reset(DialogoDeAjustes::crear(banco.facade, nullptr));
    QVERIFY(qobject_cast<ModalCatalogoDeAjustes*>(dialogo.get()));
}

// ---- supplier card

void PruebaCatalogoAjustes::unProveedorNuevoEmpiezaSinNada()
{
    BancoDeAjustes banco;
    Catalogo::Proveedor p;
    p.id = QUuid::createUuid();
    FichaDeProveedor ficha(banco.facade, p);
    mostrar(ficha);
    QCOMPARE(ficha.barra()->rotuloMostrado().toLower(), QStringLiteral("proveedor nuevo"));
    QVERIFY(ficha.suyos().isEmpty());
    // There is no button to remove a supplier that has not been stored, and the accessor returns
    // null.
    QVERIFY(!ficha.quitar());
    QVERIFY(!ficha.guardar()->isEnabled());
    QCOMPARE(ficha.guardar()->titulo(), QStringLiteral("Agregar proveedor"));
    escribir(ficha.campo(0)->edicion(), QStringLiteral("  "));
    QVERIFY(!ficha.guardar()->isEnabled());
    escribir(ficha.campo(0)->edicion(), QStringLiteral("Fibras SA"));
    QVERIFY(ficha.guardar()->isEnabled());
    // Unlike the material editor, the card takes the typed name as its title even while the
    // supplier is new.
    QCOMPARE(ficha.barra()->rotuloMostrado().toLower(), QStringLiteral("fibras sa"));
    // The caption counts ticks before anything is stored.
    PULSAR(ficha.linea(QStringLiteral("nube")));
    QCOMPARE(ficha.suyos(), QSet<QString>{QStringLiteral("nube")});
    PULSAR(ficha.guardar());
    QVERIFY(!banco.facade.proveedorAbierto());
    // Saving does two things: it stores the supplier and writes its name on the ticked materials.
    QCOMPARE(Catalogo::material(QStringLiteral("nube"))->proveedor, std::optional(QStringLiteral("Fibras SA")));
    QCOMPARE(banco.ajustes.d().proveedores.size(), size_t(1));
}

void PruebaCatalogoAjustes::marcarUnMaterialAjenoSeLoQuita()
{
    BancoDeAjustes banco;
    banco.proveedor(QStringLiteral("Otra Casa"));
    // asignar() writes the name on the material directly. For "Otra Casa" a stored supplier
    // exists; "Solo En Materiales" below has none.
    banco.facade.asignar(QStringLiteral("trampa"), QStringLiteral("Otra Casa"));
    // Opened from a name found only on materials: new, with its materials ticked.
    banco.facade.asignar(QStringLiteral("panel-50"), QStringLiteral("Solo En Materiales"));
    // Opening by a name that no stored supplier has still gives a card. It counts as new, so
    // existe() is false, but the materials that carry the name come ticked.
    banco.facade.abrirProveedor(QStringLiteral("Solo En Materiales"));
    FichaDeProveedor ficha(banco.facade, *banco.facade.proveedorAbierto());
    mostrar(ficha);
    QVERIFY(!ficha.existe());
    QVERIFY(!ficha.quitar());
    QCOMPARE(ficha.suyos(), QSet<QString>{QStringLiteral("panel-50")});
    // The note is rich text, with the present supplier in the muted text colour; the expected text
    // is built from the current theme's colour so that it holds in either theme.
    QCOMPARE(ficha.notaDe(QStringLiteral("trampa")), QStringLiteral("hoy: <span style=\"color:%1\">Otra Casa</span>")
                                                         .arg(Fichas::texto3().actual().name()));
    // Ticking a material of another supplier is allowed, but its note changes to a warning in
    // amber that the other will lose it.
    PULSAR(ficha.linea(QStringLiteral("trampa")));
    QVERIFY(ficha.notaDe(QStringLiteral("trampa")).startsWith(QStringLiteral("se lo quita a")));
    QVERIFY(ficha.notaDe(QStringLiteral("trampa")).contains(Fichas::ambar().actual().name()));
    PULSAR(ficha.guardar());
    QCOMPARE(Catalogo::material(QStringLiteral("trampa"))->proveedor, std::optional(QStringLiteral("Solo En Materiales")));
    QCOMPARE(Catalogo::material(QStringLiteral("panel-50"))->proveedor,
             std::optional(QStringLiteral("Solo En Materiales")));
}

void PruebaCatalogoAjustes::renombrarYDesmarcarAlGuardar()
{
    BancoDeAjustes banco;
    const Catalogo::Proveedor p = banco.proveedor(QStringLiteral("Fibras SA"));
    for (const char* clave : {"panel-50", "panel-100", "nube"})
        banco.facade.asignar(QString::fromUtf8(clave), QStringLiteral("Fibras SA"));
    FichaDeProveedor ficha(banco.facade, p);
    mostrar(ficha);
    QVERIFY(ficha.existe());
    QCOMPARE(ficha.guardar()->titulo(), QStringLiteral("Guardar"));
    QCOMPARE(ficha.suyos().size(), 3);
    // Materials refer to their supplier by name, so a rename has to be written on each material
    // that keeps it, or they would go on pointing to the old one.
    escribir(ficha.campo(0)->edicion(), QStringLiteral("Fibras del Norte"));
    PULSAR(ficha.linea(QStringLiteral("nube")));
    PULSAR(ficha.guardar());
    QCOMPARE(Catalogo::material(QStringLiteral("panel-50"))->proveedor, std::optional(QStringLiteral("Fibras del Norte")));
    QCOMPARE(Catalogo::material(QStringLiteral("panel-100"))->proveedor, std::optional(QStringLiteral("Fibras del Norte")));
    // Unticked in the same save that renames: it ends without a supplier and keeps neither the old
    // name nor the new one.
    QCOMPARE(Catalogo::material(QStringLiteral("nube"))->proveedor, std::nullopt);
}

void PruebaCatalogoAjustes::unNombreRepetidoSeRechaza()
{
    BancoDeAjustes banco;
    banco.proveedor(QStringLiteral("Fibras SA"));
    Catalogo::Proveedor p;
    p.id = QUuid::createUuid();
    // Marked as open in the facade, so that finding it still open after the refused save means
    // something.
    banco.facade.fijarProveedorAbierto(p);
    FichaDeProveedor ficha(banco.facade, p);
    mostrar(ficha);
    // Differs from the stored "Fibras SA" in case and in a trailing space, and both are ignored
    // when names are compared. The notice quotes the name as typed, without the space.
    escribir(ficha.campo(0)->edicion(), QStringLiteral("FIBRAS sa "));
    escribir(ficha.campo(1)->edicion(), QStringLiteral("Ana"));
    PULSAR(ficha.linea(QStringLiteral("nube")));
    PULSAR(ficha.guardar());
    QVERIFY(banco.facade.proveedorAbierto());
    QCOMPARE(banco.facade.aviso(), std::optional(QStringLiteral("Ya hay un proveedor «FIBRAS sa».")));
    // The refusal keeps what was typed and ticked, so the person can correct the name and save
    // again.
    QCOMPARE(ficha.copia().contacto, QStringLiteral("Ana"));
    QCOMPARE(ficha.suyos().size(), 1);
    // A refused save assigns nothing, so a repeated name leaves the ticked material without a
    // supplier.
    QCOMPARE(Catalogo::material(QStringLiteral("nube"))->proveedor, std::nullopt);
}

void PruebaCatalogoAjustes::quitarProveedorDejaSusMateriales()
{
    BancoDeAjustes banco;
    const Catalogo::Proveedor p = banco.proveedor(QStringLiteral("Fibras SA"));
    for (const char* clave : {"panel-50", "panel-100", "nube"})
        banco.facade.asignar(QString::fromUtf8(clave), QStringLiteral("Fibras SA"));
    banco.facade.fijarProveedorAbierto(p);
    FichaDeProveedor ficha(banco.facade, p);
    mostrar(ficha);
    PULSAR(ficha.quitar());
    QVERIFY(!banco.facade.proveedorAbierto());
    // The notice gives the number of materials left without a supplier: panel-50, panel-100 and
    // nube.
    QVERIFY(banco.facade.aviso()->contains(QStringLiteral("3")));
    QCOMPARE(Catalogo::material(QStringLiteral("nube"))->proveedor, std::nullopt);
    QVERIFY(banco.ajustes.d().proveedores.empty());
}

// Saves a picture of each dialog in both themes, five dialogs by two themes, and is skipped unless
// the environment variable names a folder for them.
void PruebaCatalogoAjustes::fotos()
{
    const QString carpeta = qEnvironmentVariable("QUILVANO_FOTOS");
    if (carpeta.isEmpty())
        QSKIP("QUILVANO_FOTOS is not set");
    QDir().mkpath(carpeta);
    BancoDeAjustes banco;
    banco.proveedor(QStringLiteral("Acústica Norte"));
    banco.facade.asignar(QStringLiteral("panel-50"), QStringLiteral("Acústica Norte"));
    banco.facade.asignar(QStringLiteral("trampa"), QStringLiteral("Fibras SA"));
    banco.propios({propio(QStringLiteral("propio-a"), QStringLiteral("Panel de 75 mm"), QStringLiteral("Acústica Norte"))});
    // Run on the spot to get a copy of the supplier as the facade opens it. The facade's own is
    // closed again two steps below, so the pictures start with no card open.
    const auto proveedor = [&] {
        banco.facade.abrirProveedor(QStringLiteral("Acústica Norte"));
        return *banco.facade.proveedorAbierto();
    }();
    banco.facade.fijarProveedorAbierto(std::nullopt);
    // Functions and not widgets, so that each dialog is built anew under the theme just applied
    // and none is reused from the other one.
    const std::vector<std::pair<QString, std::function<QWidget*()>>> casos{
        {QStringLiteral("catalogo"), [&] { return new ModalCatalogoDeAjustes(banco.facade); }},
        {QStringLiteral("material"), [&] { return new EditorDeMaterial(banco.facade, *Catalogo::material("propio-a")); }},
        {QStringLiteral("material-nuevo"), [&] { return new EditorDeMaterial(banco.facade, AjustesFacade::materialNuevo()); }},
        {QStringLiteral("material-fabrica"), [&] { return new EditorDeMaterial(banco.facade, *Catalogo::material("membrana")); }},
        {QStringLiteral("proveedor"), [&] { return new FichaDeProveedor(banco.facade, proveedor); }},
    };
    for (Tema tema : {Tema(Tema::claro), Tema(Tema::oscuro)}) {
        // Applied before any widget of this round is built, so that they take their colours from
        // it.
        Apariencia::compartida().aplicar(tema, Primario::violeta);
        for (const auto& [nombre, crear] : casos) {
            ConVelo velo;
            auto* fondo = new QWidget;
            fondo->setAutoFillBackground(true);
            velo.setFondo(fondo);
            velo.resize(900, 640);
            velo.show();
            velo.mostrar(nombre, crear());
            // Lets the event loop run for a while before the picture, so that the dialog has been
            // laid out and painted when it is grabbed.
            QTest::qWait(400);
            BancoDeCatalogo::asentar();
            // Gives names such as "ajustes-catalogo-claro.png", so the pictures of the two themes
            // don't overwrite each other.
            const QString archivo = QStringLiteral("%1/ajustes-%2-%3.png")
                                        .arg(carpeta, nombre, tema == Tema::claro ? QStringLiteral("claro")
                                                                                  : QStringLiteral("oscuro"));
            QVERIFY(velo.grab().save(archivo));
        }
    }
}

// Supplies a main() that creates the QApplication the widgets need and runs the slots of the
// class.
QTEST_MAIN(PruebaCatalogoAjustes)
#include "tst_catalogo_ajustes.moc"
