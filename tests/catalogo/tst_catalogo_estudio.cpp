// The catalogue dialogs of the study window: the absorption sparkline, the face material
// picker and the library browser, used through their widgets and checked on the model.

#include "Banco.h"

#include "Dominio/Catalogo/Catalogo.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Ajustes/Datos.h"
#include "Pantallas/Catalogo/Chispa.h"
#include "Pantallas/Catalogo/Cifras.h"
#include "Pantallas/Catalogo/ModalCatalogo.h"
#include "Pantallas/Catalogo/ModalCatalogoCompleto.h"
#include "Pantallas/Estudio/Regiones.h"
#include "Pantallas/Plano/Vacio.h"
#include "SistemaDeDiseno/Componentes/CajaDeBusqueda.h"
#include "SistemaDeDiseno/Componentes/Dialogo.h"
#include "SistemaDeDiseno/Componentes/Teclas.h"
#include "tests/Pulsar.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <cmath>

// Test table columns carry their values through Qt's meta-type system, so the vector type is
// declared to it for addColumn and QFETCH. The macro has to stand at global scope, outside the
// unnamed namespace below.
Q_DECLARE_METATYPE(std::vector<double>)

namespace {

// Returns a copy, so a face taken before an action keeps its old values and can be compared with
// the model afterwards. An unknown id gives a default Cara instead of failing, so a mistyped id
// shows up only in the comparisons that follow.
Cara cara(const Proyecto& p, const QString& id)
{
    for (const Cara& c : p.recinto().caras)
        if (c.id == id)
            return c;
    return {};
}

// Serves the rows of both dialogs, since it only needs pointers whose material() has an id. The
// order of the rows is kept, so comparing the result with a list checks their order as well as
// which ones are there.
QStringList clavesDeLasFilas(const auto& filas)
{
    QStringList r;
    for (auto* f : filas)
        r << f->material().id;
    return r;
}

// The whole catalogue shown over a window of 1100 × 760, as the study window shows it.
ModalCatalogoCompleto* catalogoEnElVelo(BancoDeCatalogo& banco, ConVelo& velo)
{
    banco.modelo->ponerMostrandoCatalogo(true);
    velo.resize(1100, 760);
    velo.show();
    auto* dialogo = new ModalCatalogoCompleto(*banco.modelo);
    // The dialog is handed to the veil and no caller deletes it. After ocultar() it goes away by
    // itself, which the last test of the class waits for, so a pointer to it must not be used
    // after that.
    velo.mostrar(QStringLiteral("catalogo"), dialogo);
    return dialogo;
}

// A row may lie outside the visible part of its scroll area, so it is brought into view before the
// click. The click lands 40 pixels from the left edge at half the row's height.
void clic(QWidget* w, Qt::MouseButton boton = Qt::LeftButton)
{
    Pulsar::traerALaVista(w);
    PULSAR_CON(w, boton, {}, QPoint(40, w->height() / 2));
}

// Builds a custom treatment with eight equal coefficients, one for each band from 63 Hz to 8 kHz.
// Without a family the field stays unset, and the library then files the material under Poroso, as
// its filter table checks.
Material propioEnFamilia(const QString& clave, const QString& nombre, std::optional<QString> familia = std::nullopt)
{
    Material m;
    m.id = clave;
    m.nombre = nombre;
    m.clase = Material::Clase::tratamiento;
    m.alfa = std::vector<double>(8, 0.5);
    m.familia = familia;
    m.propio = true;
    return m;
}

// Replaces the whole list of custom materials in the shared settings. A failed QVERIFY returns
// only from this helper: the test is marked as failed, but its caller still runs on.
void fijarPropios(std::vector<Material> materiales)
{
    QVERIFY(Ajustes::compartidos().asignar(&Ajustes::Datos::materialesPropios, std::move(materiales)));
}

} // namespace

// A slot ending in _data fills the table for the slot of the same name, which then runs once per
// row. The tests that need a model build their own bench, so what outlives a test is the shared
// settings, and cleanup() resets the one value the tests change there.
class PruebaCatalogoEstudio : public QObject {
    Q_OBJECT

private slots:
    // Text formatted through the default locale then has a decimal point whatever the language of
    // the machine, as in the expected "0.65".
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    // QTest calls this after each test row, also after a failed one. Without it the custom
    // materials of one test would appear in the lists that the next one compares.
    void cleanup() { Ajustes::compartidos().asignar(&Ajustes::Datos::materialesPropios, std::vector<Material>{}); }

    void chispaPuntos_data();
    void chispaPuntos();
    void chispaLectura_data();
    void chispaLectura();
    void nrc_data();
    void nrc();
    void nrcDeUnDifusor_data();
    void nrcDeUnDifusor();
    void rotuloNrc_data();
    void rotuloNrc();

    void elSelectorBuscaSoloAcabados_data();
    void elSelectorBuscaSoloAcabados();
    void sinCoincidenciasSeVeElVacioYSeSigueAsignando();
    void elegirYAsignarEsUnPasoDeDeshacer();
    void dobleClicAsignaLaFilaPulsada();
    void laListaCreceHastaCincoFilas_data();
    void laListaCreceHastaCincoFilas();
    void textoDelArea();
    void elFrenteAbreElSelectorDeLaCara();

    void laBibliotecaFiltraPorNombreYFamilia_data();
    void laBibliotecaFiltraPorNombreYFamilia();
    void lasTeclasDeFamiliaFiltran();
    void laBibliotecaMarcaLoQueUsaLaPropuesta();
    void unClicTraeElMaterialALaMano_data();
    void unClicTraeElMaterialALaMano();
    void muchasFilasSeDesplazanDentroDeLaVentana();
    void laTarjetaNoEncogeAlBuscar();
    void laTarjetaMostradaPintaSuBotonDeAcento();
};

// ---- sparkline

void PruebaCatalogoEstudio::chispaPuntos_data()
{
    QTest::addColumn<std::vector<double>>("valores");
    QTest::addColumn<QList<QPointF>>("puntos");
    // A line needs two points, so an empty list and a single value both give no points at all.
    QTest::newRow("vacía") << std::vector<double>{} << QList<QPointF>{};
    QTest::newRow("un valor") << std::vector<double>{0.5} << QList<QPointF>{};
    // The values spread evenly over the width of 70, and height runs downwards: 0 lies at the
    // bottom, y = 20, and 1 at the top, y = 0.
    QTest::newRow("dos valores") << std::vector<double>{0, 1} << QList<QPointF>{{0, 20}, {70, 0}};
    // Values outside 0…1 are held at the edge, so -0.2 is drawn like 0 and 1.3 like 1. Four values
    // leave three steps of 70 / 3 each.
    QTest::newRow("fuera de 0…1") << std::vector<double>{-0.2, 0, 1, 1.3}
                                  << QList<QPointF>{{0, 20}, {70.0 / 3, 20}, {140.0 / 3, 0}, {70, 0}};
    // A NaN goes to the bottom edge and keeps its place on the line, so its neighbour stays at x =
    // 70. There 0.5 gives y = 20 × (1 - 0.5) = 10.
    QTest::newRow("NaN abajo") << std::vector<double>{std::nan(""), 0.5} << QList<QPointF>{{0, 20}, {70, 10}};
}

void PruebaCatalogoEstudio::chispaPuntos()
{
    QFETCH(std::vector<double>, valores);
    QFETCH(QList<QPointF>, puntos);
    const QPolygonF linea = Chispa::puntos(valores, QSizeF(70, 20));
    // QCOMPARE leaves the function on a mismatch, so the loop below can index both lists by the
    // same i.
    QCOMPARE(linea.size(), puntos.size());
    for (qsizetype i = 0; i < puntos.size(); ++i) {
        QVERIFY2(std::abs(linea[i].x() - puntos[i].x()) < 1e-9, qPrintable(QString::number(i)));
        QVERIFY2(std::abs(linea[i].y() - puntos[i].y()) < 1e-9, qPrintable(QString::number(i)));
    }
}

void PruebaCatalogoEstudio::chispaLectura_data()
{
    QTest::addColumn<std::vector<double>>("valores");
    QTest::addColumn<double>("x");
    QTest::addColumn<bool>("hay");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<double>("marca");
    // Eight values over a width of 70 leave seven steps of 10, so the value with index i has its
    // mark at x = 10 × i.
    const std::vector<double> ocho{0.1, 0.2, 0.3, 0.4, 0.85, 0.9, 1.3, -0.2};
    QTest::newRow("vacía") << std::vector<double>{} << 10.0 << false << QString() << 0.0;
    QTest::newRow("un valor") << std::vector<double>{0.4} << 10.0 << false << QString() << 0.0;
    // The pointer stands at 0.55 × 70 = 38.5, which is 3.85 steps. The nearest value is index 4,
    // so the reading is 1 kHz with 0.85 and the mark jumps to x = 40.
    QTest::newRow("0.55 lee 1k") << ocho << 0.55 * 70 << true << QStringLiteral("**1 kHz** · α 0.85") << 40.0;
    // A pointer beyond either end reads the value at that end: -30 gives index 0 and the 500 of
    // the next row gives index 7.
    QTest::newRow("a la izquierda") << ocho << -30.0 << true << QStringLiteral("**63 Hz** · α 0.10") << 0.0;
    QTest::newRow("a la derecha") << ocho << 500.0 << true << QStringLiteral("**8 kHz** · α -0.20") << 70.0;
    // The drawn line holds its values within 0…1, but the reading does not: index 6 is shown as
    // 1.30, and the last value in the row above as -0.20.
    QTest::newRow("1.3 se lee tal cual") << ocho << 60.0 << true << QStringLiteral("**4 kHz** · α 1.30") << 60.0;
    // Band names exist for eight values only. Nine values make steps of 8.75, so x = 70 reads
    // index 8, whose name comes out empty while its coefficient is still shown.
    QTest::newRow("noveno sin rótulo") << std::vector<double>(9, 0.5) << 70.0 << true << QStringLiteral("**** · α 0.50")
                                       << 70.0;
}

void PruebaCatalogoEstudio::chispaLectura()
{
    QFETCH(std::vector<double>, valores);
    QFETCH(double, x);
    QFETCH(bool, hay);
    QFETCH(QString, texto);
    QFETCH(double, marca);
    const auto lectura = Chispa::leer(valores, QPointF(x, 5), QSizeF(70, 18));
    QCOMPARE(lectura.has_value(), hay);
    // The rows with fewer than two values expect no reading, and the optional must not be
    // dereferenced then.
    if (!hay)
        return;
    QCOMPARE(lectura->texto, texto);
    QVERIFY(std::abs(lectura->x - marca) < 1e-9);
}

void PruebaCatalogoEstudio::nrc_data()
{
    QTest::addColumn<std::vector<double>>("alfa");
    QTest::addColumn<QString>("texto");
    // The figure is the mean of indices 2 to 5, the bands from 250 Hz to 2 kHz, rounded to steps
    // of 0.05. Here 2.50 / 4 = 0.625 lies halfway between two steps and goes up to 0.65.
    QTest::newRow("0.625 → 0.65") << std::vector<double>{0, 0, 0.31, 0.52, 0.77, 0.90, 0, 0} << QStringLiteral("0.65");
    // The sum is 2.82 and the mean 0.705, or 14.1 steps of 0.05, which rounds down to 14 steps and
    // 0.70. The second decimal is kept even when it is a zero.
    QTest::newRow("0.705 → 0.70") << std::vector<double>{0, 0, 0.3, 0.62, 0.9, 1.0, 0, 0} << QStringLiteral("0.70");
    // The mean is 0.5 / 4 = 0.125, exactly 2.5 steps, and the tie goes up to three steps, 0.15.
    QTest::newRow("media exacta") << std::vector<double>{0, 0, 0.1, 0.1, 0.1, 0.2, 0, 0} << QStringLiteral("0.15");
    // The sum is 1.05 and the mean 0.2625, or 5.25 steps, so the nearest is five steps, 0.25.
    QTest::newRow("0.2625 → 0.25") << std::vector<double>{0, 0, 0.1, 0.2, 0.3, 0.45, 0, 0} << QStringLiteral("0.25");
    // Three values do not reach the four bands of the mean, so a dash stands in place of a number.
    QTest::newRow("corta") << std::vector<double>{0.1, 0.2, 0.3} << QStringLiteral("—");
}

void PruebaCatalogoEstudio::nrc()
{
    QFETCH(std::vector<double>, alfa);
    QFETCH(QString, texto);
    QCOMPARE(Cifras::textoNrc(alfa), texto);
}

// The dash replaces a diffuser's NRC by family in the settings catalogue and the face picker,
// by key in the library browser; everything else shows its number.
void PruebaCatalogoEstudio::nrcDeUnDifusor_data()
{
    using G = Cifras::GuionDeDifusor;
    using C = Material::Clase;
    QTest::addColumn<QString>("clave");
    // The two enumerations travel as int and are cast back in the test, which spares declaring
    // them as column types.
    QTest::addColumn<int>("clase");
    QTest::addColumn<QString>("familia"); // empty: none stored
    QTest::addColumn<int>("guion");
    QTest::addColumn<QString>("texto");
    QTest::newRow("el difusor, por clave") << "difusor" << int(C::tratamiento) << "" << int(G::clave) << "—";
    // The material with the key "difusor" has no family stored here and still gets the dash in the
    // family mode, so its family must follow from the key.
    QTest::newRow("el difusor, por familia") << "difusor" << int(C::tratamiento) << "" << int(G::familia) << "—";
    // A custom material that stores the family Difusor has another key, so the key mode shows its
    // number and the family mode, in the next row, the dash.
    QTest::newRow("difusor propio, por clave") << "propio-d" << int(C::tratamiento) << "Difusor" << int(G::clave) << "0.35";
    QTest::newRow("difusor propio, por familia") << "propio-d" << int(C::tratamiento) << "Difusor" << int(G::familia) << "—";
    // The family counts only for treatments: a finish that stores the same word keeps its number.
    QTest::newRow("acabado de familia difusor") << "propio-a" << int(C::acabado) << "Difusor" << int(G::familia) << "0.35";
    // The family is compared with its capital letter, so "difusor" in lower case is not taken for
    // it.
    QTest::newRow("familia en minúsculas") << "propio-m" << int(C::tratamiento) << "difusor" << int(G::familia) << "0.35";
    QTest::newRow("poroso") << "propio-p" << int(C::tratamiento) << "" << int(G::familia) << "0.35";
}

void PruebaCatalogoEstudio::nrcDeUnDifusor()
{
    QFETCH(QString, clave);
    QFETCH(int, clase);
    QFETCH(QString, familia);
    QFETCH(int, guion);
    QFETCH(QString, texto);
    Material m;
    m.id = clave;
    m.clase = Material::Clase(clase);
    // The four bands that count add up to 1.4, a mean of 0.35. This is the number expected
    // wherever the dash does not apply.
    m.alfa = {0, 0, 0.2, 0.3, 0.4, 0.5, 0, 0};
    if (!familia.isEmpty())
        m.familia = familia;
    QCOMPARE(Cifras::textoNrc(m, Cifras::GuionDeDifusor(guion)), texto);
}

void PruebaCatalogoEstudio::rotuloNrc_data()
{
    QTest::addColumn<std::vector<double>>("alfa");
    QTest::addColumn<QString>("texto");
    QTest::newRow("0.705 → 0.70") << std::vector<double>{0, 0, 0.3, 0.62, 0.9, 1.0, 0, 0} << QStringLiteral("NRC 0.70");
    QTest::newRow("0.125 → 0.15") << std::vector<double>{0, 0, 0.1, 0.1, 0.1, 0.2, 0, 0} << QStringLiteral("NRC 0.15");
    QTest::newRow("corta") << std::vector<double>{0.1, 0.2, 0.3} << QStringLiteral("NRC —");
    // One NaN among the four bands makes the whole mean NaN, and the label then shows the dash, as
    // it does for a list that is too short.
    QTest::newRow("no finita") << std::vector<double>{0, 0, std::nan(""), 0.1, 0.1, 0.1, 0, 0} << QStringLiteral("NRC —");
}

void PruebaCatalogoEstudio::rotuloNrc()
{
    QFETCH(std::vector<double>, alfa);
    QFETCH(QString, texto);
    QCOMPARE(Cifras::rotuloNrc(alfa), texto);
}

// ---- face material picker

void PruebaCatalogoEstudio::elSelectorBuscaSoloAcabados_data()
{
    QTest::addColumn<QString>("busqueda");
    QTest::addColumn<QStringList>("claves");
    QTest::newRow("mayúsculas") << QStringLiteral("LOSETA") << QStringList{QStringLiteral("loseta")};
    // The picker leaves spaces out of the comparison, so a name matches with none typed or with
    // too many. The library browser treats them differently: there "panel50" finds nothing.
    QTest::newRow("sin espacios") << QStringLiteral("losetacerámica") << QStringList{QStringLiteral("loseta")};
    QTest::newRow("espacios de más") << QStringLiteral("loseta   cerámica") << QStringList{QStringLiteral("loseta")};
    // Case is ignored but accents are not, so the plain "ceramica" does not find the name written
    // with its accent.
    QTest::newRow("sin acento no") << QStringLiteral("ceramica") << QStringList{};
    QTest::newRow("tratamientos nunca") << QStringLiteral("Panel") << QStringList{};
    QTest::newRow("aberturas nunca") << QStringLiteral("Vidrio") << QStringList{};
    QTest::newRow("el detalle no cuenta") << QStringLiteral("bastidor") << QStringList{};
    // With nothing typed, all seven finishes are listed, in a fixed order that the comparison also
    // checks.
    QTest::newRow("vacía: todos los acabados")
        << QString()
        << QStringList{QStringLiteral("tablaroca-13"), QStringLiteral("tablaroca-doble"),
                       QStringLiteral("block-aplanado"), QStringLiteral("concreto"), QStringLiteral("loseta"),
                       QStringLiteral("duela"), QStringLiteral("alfombra")};
}

void PruebaCatalogoEstudio::elSelectorBuscaSoloAcabados()
{
    QFETCH(QString, busqueda);
    QFETCH(QStringList, claves);
    BancoDeCatalogo banco;
    ModalCatalogo dialogo(*banco.modelo, cara(banco.p(), QStringLiteral("norte")));
    mostrar(dialogo);
    escribir(dialogo.busqueda()->edicion(), busqueda);
    QCOMPARE(clavesDeLasFilas(dialogo.filas()), claves);
}

void PruebaCatalogoEstudio::sinCoincidenciasSeVeElVacioYSeSigueAsignando()
{
    BancoDeCatalogo banco;
    const Cara norte = cara(banco.p(), QStringLiteral("norte"));
    ModalCatalogo dialogo(*banco.modelo, norte);
    mostrar(dialogo);
    // The dialog opens with the face's present material already chosen, which is why there is
    // something to assign before any row is clicked.
    QCOMPARE(dialogo.elegido(), norte.material);
    escribir(dialogo.busqueda()->edicion(), QStringLiteral("zzz"));
    QVERIFY(dialogo.filas().empty());
    auto* vacio = qobject_cast<Vacio*>(dialogo.vacio());
    QVERIFY(vacio);
    QCOMPARE(vacio->titulo(), QStringLiteral("Nada con «zzz»"));
    // The button depends on there being a chosen material, not on the rows that the search leaves
    // in view.
    QVERIFY(dialogo.botonAsignar()->isEnabled());
    // The chosen material stays chosen although its row is hidden: Return assigns it.
    QTest::keyClick(dialogo.busqueda()->edicion(), Qt::Key_Return);
    QCOMPARE(banco.modelo->caraEnCatalogo(), std::nullopt);
    // The material assigned is the one the face already had, so the face has to come out
    // unchanged.
    QCOMPARE(cara(banco.p(), QStringLiteral("norte")).material, norte.material);
}

void PruebaCatalogoEstudio::elegirYAsignarEsUnPasoDeDeshacer()
{
    BancoDeCatalogo banco;
    const Cara antes = cara(banco.p(), QStringLiteral("norte"));
    // The test needs a face that is not carpeted yet. Otherwise neither the assignment nor its
    // undoing could be told apart from doing nothing.
    QVERIFY(antes.material != QLatin1String("alfombra"));
    // The model holds which face the picker is open for. Assigning sets this back to nullopt, and
    // that is how the test sees that the dialog asks to be closed.
    banco.modelo->ponerCaraEnCatalogo(antes.id);
    ModalCatalogo dialogo(*banco.modelo, antes);
    mostrar(dialogo);
    // The depth is taken after the set-up, so the checks below count only the steps that the
    // dialog adds.
    const size_t pasos = banco.modelo->pilaDeDeshacer().size();

    // The rows carry their material's key as object name, which is what findChild looks for.
    FilaDeMaterial* alfombra = dialogo.findChild<FilaDeMaterial*>(QStringLiteral("alfombra"));
    QVERIFY(alfombra);
    clic(alfombra);
    QCOMPARE(dialogo.elegido(), QStringLiteral("alfombra"));
    QVERIFY(alfombra->elegido());
    // Choosing alone changes nothing in the model.
    QCOMPARE(cara(banco.p(), antes.id).material, antes.material);
    QCOMPARE(banco.modelo->pilaDeDeshacer().size(), pasos);

    PULSAR(dialogo.botonAsignar());
    QCOMPARE(cara(banco.p(), antes.id).material, QStringLiteral("alfombra"));
    // Assigning also takes over the catalogue's mounting for the new material, so a face does not
    // keep the mounting of the old one.
    QCOMPARE(cara(banco.p(), antes.id).montaje, Catalogo::material(QStringLiteral("alfombra"))->montaje);
    QCOMPARE(banco.modelo->caraEnCatalogo(), std::nullopt);
    // Material and mounting change together in a single step, so one undo is enough to go back.
    QCOMPARE(banco.modelo->pilaDeDeshacer().size(), pasos + 1);

    banco.modelo->deshacer();
    QCOMPARE(cara(banco.p(), antes.id).material, antes.material);
}

void PruebaCatalogoEstudio::dobleClicAsignaLaFilaPulsada()
{
    BancoDeCatalogo banco;
    const Cara techo = cara(banco.p(), QStringLiteral("techo"));
    banco.modelo->ponerCaraEnCatalogo(techo.id);
    ModalCatalogo dialogo(*banco.modelo, techo);
    mostrar(dialogo);
    // Another row is chosen first. The double click must assign the row under it and not the one
    // that was chosen before.
    clic(dialogo.findChild<FilaDeMaterial*>(QStringLiteral("concreto")));
    FilaDeMaterial* duela = dialogo.findChild<FilaDeMaterial*>(QStringLiteral("duela"));
    QTest::mouseDClick(duela, Qt::LeftButton, {}, QPoint(40, 20));
    QCOMPARE(cara(banco.p(), techo.id).material, QStringLiteral("duela"));
    QCOMPARE(banco.modelo->caraEnCatalogo(), std::nullopt);
}

void PruebaCatalogoEstudio::laListaCreceHastaCincoFilas_data()
{
    QTest::addColumn<QString>("busqueda");
    QTest::addColumn<int>("filas");
    QTest::addColumn<int>("alto");
    // The list shows five rows at most: 5 × 54 = 270 pixels for seven rows, which then scroll.
    // With three rows it shrinks to 3 × 54 = 162.
    QTest::newRow("siete, desplaza") << QString() << 7 << 270;
    QTest::newRow("tres") << QStringLiteral("ca") << 3 << 162;
}

void PruebaCatalogoEstudio::laListaCreceHastaCincoFilas()
{
    QFETCH(QString, busqueda);
    QFETCH(int, filas);
    QFETCH(int, alto);
    BancoDeCatalogo banco;
    ModalCatalogo dialogo(*banco.modelo, cara(banco.p(), QStringLiteral("norte")));
    mostrar(dialogo);
    escribir(dialogo.busqueda()->edicion(), busqueda);
    mostrar(dialogo);
    QCOMPARE(int(dialogo.filas().size()), filas);
    QCOMPARE(dialogo.area()->height(), alto);
}

void PruebaCatalogoEstudio::textoDelArea()
{
    Recinto r = Ejemplos::casaReforma().recinto();
    // With no openings a wall counts with its whole rectangle, so the shares below follow from the
    // three measures of the room alone.
    r.aberturas.clear();
    // 5.40 × 4.10 × 2.70: floor and ceiling are the largest faces (22.14 m²).
    const QString piso = ModalCatalogo::textoDeArea(cara(Ejemplos::casaReforma(), QStringLiteral("piso")), r);
    QVERIFY2(piso.endsWith(QStringLiteral(" · el más grande del recinto, así que es el que más manda.")), qPrintable(piso));
    // Floor and ceiling have the same area, and both get the sentence for the largest face: a tie
    // leaves neither of them out.
    const QString techo = ModalCatalogo::textoDeArea(cara(Ejemplos::casaReforma(), QStringLiteral("techo")), r);
    QVERIFY(techo.endsWith(QStringLiteral("el que más manda.")));
    // The north wall: 5.40 × 2.70 = 14.58 m² of 95.76 m² in all, 15 %.
    const QString norte = ModalCatalogo::textoDeArea(cara(Ejemplos::casaReforma(), QStringLiteral("norte")), r);
    QVERIFY2(norte.endsWith(QStringLiteral(" · 15 % de la superficie del recinto.")), qPrintable(norte));
}

void PruebaCatalogoEstudio::elFrenteAbreElSelectorDeLaCara()
{
    BancoDeCatalogo banco;
    // Declared before the two dialogs, the parent is destroyed after them. Each dialog takes
    // itself off its parent when its unique_ptr deletes it, so nothing is deleted twice.
    QWidget padre;
    banco.modelo->ponerCaraEnCatalogo(QStringLiteral("este"));
    std::unique_ptr<QWidget> dialogo(Regiones::crearDialogo(EstudioFacade::Modal::cara, *banco.modelo, &padre));
    auto* selector = qobject_cast<ModalCatalogo*>(dialogo.get());
    QVERIFY(selector);
    // The title is compared in lower case, so the check does not depend on the capitals that the
    // bar shows.
    QCOMPARE(selector->barra()->rotuloMostrado().toLower(), QStringLiteral("material del muro este"));
    // The face is still set in the model at this point, so the kind passed to crearDialogo decides
    // which dialog is built.
    banco.modelo->ponerMostrandoCatalogo(true);
    std::unique_ptr<QWidget> biblioteca(Regiones::crearDialogo(EstudioFacade::Modal::catalogo, *banco.modelo, &padre));
    QVERIFY(qobject_cast<ModalCatalogoCompleto*>(biblioteca.get()));
}

// ---- library browser

void PruebaCatalogoEstudio::laBibliotecaFiltraPorNombreYFamilia_data()
{
    QTest::addColumn<QString>("busqueda");
    QTest::addColumn<QString>("familia");
    QTest::addColumn<QStringList>("claves");
    // The built-in treatments come first, in catalogue order, and the custom ones after them in
    // the order they were stored. Finishes do not appear in this list.
    const QStringList todos{QStringLiteral("panel-50"), QStringLiteral("panel-100"), QStringLiteral("trampa"),
                            QStringLiteral("nube"), QStringLiteral("difusor"), QStringLiteral("membrana"),
                            QStringLiteral("propio-a"), QStringLiteral("propio-b")};
    QTest::newRow("todos, en orden del catálogo") << QString() << QStringLiteral("Todos") << todos;
    QTest::newRow("sin mayúsculas") << QStringLiteral("PANEL") << QStringLiteral("Todos")
                                    << QStringList{QStringLiteral("panel-50"), QStringLiteral("panel-100")};
    // Spaces count in this search, so the name is not found when they are left out, unlike in the
    // face picker.
    QTest::newRow("espacios como se escriben") << QStringLiteral("panel50") << QStringLiteral("Todos") << QStringList{};
    QTest::newRow("membrana") << QString() << QStringLiteral("Membrana") << QStringList{QStringLiteral("membrana")};
    QTest::newRow("difusor por clave") << QString() << QStringLiteral("Difusor") << QStringList{QStringLiteral("difusor")};
    // Both custom materials match the text, but only the one with no stored family passes as
    // Poroso.
    QTest::newRow("propio sin familia es poroso") << QStringLiteral("Mío") << QStringLiteral("Poroso")
                                                  << QStringList{QStringLiteral("propio-a")};
    QTest::newRow("familia ajena solo en Todos") << QStringLiteral("Mío") << QStringLiteral("Todos")
                                                 << QStringList{QStringLiteral("propio-a"), QStringLiteral("propio-b")};
    // A material must pass both the text and the family, and each of them alone would leave one
    // here.
    QTest::newRow("nada") << QStringLiteral("Trampa") << QStringLiteral("Difusor") << QStringList{};
}

void PruebaCatalogoEstudio::laBibliotecaFiltraPorNombreYFamilia()
{
    QFETCH(QString, busqueda);
    QFETCH(QString, familia);
    QFETCH(QStringList, claves);
    BancoDeCatalogo banco;
    // The function under test is given only the text and the family, so the custom materials have
    // to be in the shared settings before it is called.
    fijarPropios({propioEnFamilia(QStringLiteral("propio-a"), QStringLiteral("Mío A")),
                  propioEnFamilia(QStringLiteral("propio-b"), QStringLiteral("Mío B"), QStringLiteral("Resonador"))});
    std::vector<Material> lista = ModalCatalogoCompleto::lista(busqueda, familia);
    QStringList r;
    for (const Material& m : lista)
        r << m.id;
    QCOMPARE(r, claves);
}

void PruebaCatalogoEstudio::lasTeclasDeFamiliaFiltran()
{
    BancoDeCatalogo banco;
    banco.modelo->ponerMostrandoCatalogo(true);
    ModalCatalogoCompleto dialogo(*banco.modelo);
    mostrar(dialogo);
    QCOMPARE(dialogo.familia(), QStringLiteral("Todos"));
    Teclas* teclas = dialogo.familias();
    // Keys are counted from zero, so this is the fourth one, Difusor.
    PULSAR_EN(teclas, teclas->rectDeTecla(3).center().toPoint());
    QCOMPARE(dialogo.familia(), QStringLiteral("Difusor"));
    QCOMPARE(clavesDeLasFilas(dialogo.filas()), QStringList{QStringLiteral("difusor")});
    QCOMPARE(Cifras::textoNrc(dialogo.filas().front()->material(), Cifras::GuionDeDifusor::clave), QStringLiteral("—"));
    // The family stays on Difusor while the text changes, so the cloud panel is not found although
    // the catalogue has it. The empty state therefore also suggests dropping the class filter.
    escribir(dialogo.busqueda()->edicion(), QStringLiteral("Nube"));
    auto* vacio = qobject_cast<Vacio*>(dialogo.vacio());
    QVERIFY(vacio);
    QCOMPARE(vacio->titulo(), QStringLiteral("Nada con «Nube»"));
    QCOMPARE(vacio->texto(), QStringLiteral("Prueba con otra parte del nombre, o quita el filtro de clase."));
}

void PruebaCatalogoEstudio::laBibliotecaMarcaLoQueUsaLaPropuesta()
{
    Proyecto p = Ejemplos::casaReforma();
    Pieza pieza;
    pieza.material = QStringLiteral("nube");
    Version vieja, nueva;
    vieja.piezas = {pieza};
    // The first proposal already holds its own copy of the piece, so the same variable can be
    // reused for the second one.
    pieza.material = QStringLiteral("panel-50");
    nueva.piezas = {pieza};
    p.versiones = {vieja, nueva};
    BancoDeCatalogo banco(p);
    ModalCatalogoCompleto dialogo(*banco.modelo);
    mostrar(dialogo);
    QStringList enUso;
    for (FilaDeBiblioteca* f : dialogo.filas())
        if (f->enUso())
            enUso << f->material().id;
    // Only the proposal being edited (the last one) counts.
    QCOMPARE(enUso, QStringList{QStringLiteral("panel-50")});

    BancoDeCatalogo sinPropuestas;
    QVERIFY(Cifras::enUso(sinPropuestas.modelo->versionActiva()).isEmpty());
    ModalCatalogoCompleto sinMarcas(*sinPropuestas.modelo);
    mostrar(sinMarcas);
    // With no rows the loop below would pass without checking anything.
    QVERIFY(!sinMarcas.filas().empty());
    for (FilaDeBiblioteca* f : sinMarcas.filas())
        QVERIFY2(!f->enUso(), qPrintable(f->material().id));
}

void PruebaCatalogoEstudio::unClicTraeElMaterialALaMano_data()
{
    QTest::addColumn<int>("tecla");
    // Zero stands for the mouse; the other rows give the key pressed once the row has the focus.
    QTest::newRow("clic") << 0;
    QTest::newRow("Tab y Return") << int(Qt::Key_Return);
    QTest::newRow("Tab y Espacio") << int(Qt::Key_Space);
}

// A row is taken by a click, or reached with Tab from the search box and taken with a key.
void PruebaCatalogoEstudio::unClicTraeElMaterialALaMano()
{
    QFETCH(int, tecla);
    BancoDeCatalogo banco;
    banco.modelo->ponerMostrandoCatalogo(true);
    ModalCatalogoCompleto dialogo(*banco.modelo);
    mostrar(dialogo);
    auto* fila = dialogo.findChild<FilaDeBiblioteca*>(QStringLiteral("panel-50"));
    QVERIFY(fila);
    if (!tecla) {
        clic(fila);
    } else {
        // Keyboard focus is only given within the active window, so the window must be active
        // before the search box is focused.
        dialogo.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialogo));
        dialogo.busqueda()->edicion()->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(QApplication::focusWidget());
        // Tab goes round the dialog in a circle and would never end if the row were left out of
        // it. The limit turns that case into a failure with a message.
        for (int i = 0; i < 200 && QApplication::focusWidget() != fila; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY2(QApplication::focusWidget() == fila, "Tab never reaches the row");
        // The name is what a screen reader says for the row, and the ring is what shows a keyboard
        // user where the focus is.
        QVERIFY(!fila->accessibleName().isEmpty());
        QVERIFY2(fila->conAnillo(), "the row holds the focus with no ring");
        QTest::keyClick(fila, Qt::Key(tecla));
    }
    // Taking a row does three things at once: it switches to the design view, sets the material
    // for the next piece and closes the library.
    QCOMPARE(banco.modelo->vista(), Vista::diseno);
    QCOMPARE(banco.modelo->materialDePieza(), QStringLiteral("panel-50"));
    QVERIFY(!banco.modelo->mostrandoCatalogo());
}

void PruebaCatalogoEstudio::muchasFilasSeDesplazanDentroDeLaVentana()
{
    BancoDeCatalogo banco;
    std::vector<Material> muchos;
    for (int i = 0; i < 40; ++i)
        muchos.push_back(propioEnFamilia(QStringLiteral("propio-%1").arg(i), QStringLiteral("Panel propio %1").arg(i)));
    // Stored before the dialog is built, so its rows include them. They follow the built-in ones,
    // which makes propio-39 the last row of the list.
    fijarPropios(muchos);
    banco.modelo->ponerMostrandoCatalogo(true);
    ConVelo velo;
    velo.resize(1000, 700);
    velo.show();
    auto* dialogo = new ModalCatalogoCompleto(*banco.modelo);
    velo.mostrar(QStringLiteral("catalogo"), dialogo);
    BancoDeCatalogo::asentar();
    // The card keeps to the window and its footer stays reachable…
    QVERIFY(dialogo->height() <= velo.height());
    QVERIFY(dialogo->geometry().bottom() <= velo.height());
    QVERIFY(dialogo->pie()->isVisible());
    // The footer's lower edge is measured in the card's own coordinates. A footer pushed out below
    // the card would otherwise still count as visible.
    QVERIFY(dialogo->pie()->mapTo(dialogo, QPoint(0, dialogo->pie()->height())).y() <= dialogo->height());
    // …while the rows scroll inside it, down to the last one.
    QScrollBar* barra = dialogo->area()->verticalScrollBar();
    QVERIFY(barra->maximum() > 0);
    barra->setValue(barra->maximum());
    BancoDeCatalogo::asentar();
    FilaDeBiblioteca* ultima = dialogo->filas().back();
    QCOMPARE(ultima->material().id, QStringLiteral("propio-39"));
    // The row's lower edge in viewport coordinates: at the end of the scroll it must not lie below
    // the viewport, or the last row could never be seen whole.
    const QPoint abajo = ultima->mapTo(dialogo->area()->viewport(), QPoint(0, ultima->height()));
    QVERIFY(abajo.y() <= dialogo->area()->viewport()->height());
    clic(ultima);
    QCOMPARE(banco.modelo->materialDePieza(), QStringLiteral("propio-39"));
}

// A search that leaves fewer rows (or none) keeps the card as tall as it was: the card
// does not jump under the typing, and only its list is drawn again.
void PruebaCatalogoEstudio::laTarjetaNoEncogeAlBuscar()
{
    BancoDeCatalogo banco;
    ConVelo velo;
    ModalCatalogoCompleto* dialogo = catalogoEnElVelo(banco, velo);
    BancoDeCatalogo::asentar();
    // The height is read once the layout has settled, since an earlier value would not be the one
    // the user sees before typing.
    const int alto = dialogo->height();
    const size_t todas = dialogo->filas().size();
    QVERIFY(todas > 1);
    escribir(dialogo->busqueda()->edicion(), QStringLiteral("Nube"));
    BancoDeCatalogo::asentar();
    QVERIFY(dialogo->filas().size() < todas);
    QCOMPARE(dialogo->height(), alto);
    escribir(dialogo->busqueda()->edicion(), QStringLiteral("zzz"));
    BancoDeCatalogo::asentar();
    QVERIFY(dialogo->filas().empty());
    QCOMPARE(dialogo->height(), alto);
}

void PruebaCatalogoEstudio::laTarjetaMostradaPintaSuBotonDeAcento()
{
    BancoDeCatalogo banco;
    ConVelo velo;
    ModalCatalogoCompleto* dialogo = catalogoEnElVelo(banco, velo);
    // Once it has come in, the card draws directly: the glow of its accent button is an
    // effect of its own and is lost inside another effect.
    QVERIFY(QTest::qWaitFor([&] { return !dialogo->graphicsEffect(); }));
    // The pointer turns null when the card is deleted, so it can still be asked about after the
    // veil has let the card go.
    QPointer<QWidget> tarjeta(dialogo);
    // Without a note the footer keeps its buttons at the trailing end.
    const auto botones = dialogo->pie()->findChildren<Inicio::Boton*>();
    QCOMPARE(botones.size(), 2);
    QVERIFY(botones.back()->graphicsEffect());
    // The last button ends at the footer's right margin of 18 pixels, with 2 pixels of tolerance
    // for rounding.
    QVERIFY(botones.back()->geometry().right() >= dialogo->pie()->width() - 18 - 2);
    QVERIFY(botones.front()->geometry().right() < botones.back()->geometry().left());
    // Going away it fades out again, and is then released.
    velo.ocultar();
    // Right after hiding, the card is either gone already or carries an effect again for its fade.
    // A card still there with no effect would vanish without fading.
    QVERIFY(!tarjeta || tarjeta->graphicsEffect());
    QVERIFY(QTest::qWaitFor([&] { return tarjeta.isNull(); }));
}

// The test class is declared in a .cpp file, so the moc output has to be included below for its
// slots to be found.
QTEST_MAIN(PruebaCatalogoEstudio)
#include "tst_catalogo_estudio.moc"
