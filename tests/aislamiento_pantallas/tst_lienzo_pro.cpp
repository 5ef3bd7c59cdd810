// The insulation canvas: which view fills it, the two-room plan's gestures, the band
// level panel's empty state and the band chart's axis, labels and read-out.

#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Comun/IdiomasEnviados.h"
#include "Dominio/Pasos/Ejemplos.h"
#include "Dominio/Pasos/Proyectos.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Pantallas/Aislamiento/BandasPro.h"
#include "Pantallas/Aislamiento/CorteDelMuro.h"
#include "Pantallas/Aislamiento/GraficaDeOficina.h"
#include "Pantallas/Aislamiento/GraficaPro.h"
#include "Pantallas/Plano/Vacio.h"
#include "Pantallas/Aislamiento/Barras.h"
#include "Pantallas/Aislamiento/DosRecintos.h"
#include "Pantallas/Aislamiento/ExigenciasPro.h"
#include "Pantallas/Aislamiento/LienzoPro.h"
#include "Pantallas/Aislamiento/OficinaPro.h"
#include "Pantallas/Aislamiento/PosicionesPro.h"
#include "Pantallas/Graficas/Grafica.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "SistemaDeDiseno/Fichas.h"
#include "tests/graficas/TextosPintados.h"
#include "tests/Pulsar.h"
#include "Herramientas/RevisionDeTextos.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <memory>
#include <numeric>

using Aislamiento::ListaDeTercios;

// Qt Test keeps the cells of a data table as QVariants, so a type of the project's own used with
// addColumn and QFETCH has to be known to the meta-type system. The macro must stand at global
// scope and before the first use of the type, which is why these lines come ahead of the test
// class. A new column type needs its own line here.
Q_DECLARE_METATYPE(ListaDeTercios)
Q_DECLARE_METATYPE(std::optional<Barras::Escala>)
Q_DECLARE_METATYPE(LienzoPro::Contenido)
Q_DECLARE_METATYPE(Trabajo)
Q_DECLARE_METATYPE(Vista)
Q_DECLARE_METATYPE(FamiliaDeNormas)
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(Exigencia)
Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(ExigenciasPro::Numeros)

namespace {

// Lets the widgets finish what a click or a change of view has set off. Handling one event can
// post another, such as a layout request or a repaint, so the queue is gone through three times.
// It doesn't wait for anything that isn't queued yet.
void asentar()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Builds a spectrum from pairs of band index and level. The list has 21 third-octave places, and
// those not named stay without a value. Further down, index 1 is read as 63 Hz, 13 as 1 kHz and 20
// as 5 kHz, so 3 is 100 Hz and 18 is 3150 Hz. Indices must lie in 0 to 20, since the write isn't
// checked.
ListaDeTercios bandas(std::initializer_list<std::pair<int, double>> valores)
{
    ListaDeTercios l(21);
    for (auto [i, v] : valores)
        l[size_t(i)] = v;
    return l;
}

// Makes one wall layer for the section's tests. Each call gives a fresh id, so two layers never
// share one although the name is the same for both. With the default surface mass of 0 the layer's
// caption is its thickness alone, as capaFinaTieneDosPuntos expects.
Prediccion::Capa capa(Prediccion::Capa::Tipo tipo, double espesor, double masa = 0)
{
    Prediccion::Capa c;
    c.id = QUuid::createUuid();
    c.nombre = QStringLiteral("capa");
    c.tipo = tipo;
    c.espesorMM = espesor;
    c.masaSuperficial = masa;
    return c;
}

// The office sample with only these points measured, under their numbers.
Proyecto oficinaCon(std::map<qint64, PuntoDeOficina> medidos)
{
    // The whole map is replaced, so none of the sample's own points remain. The three numbers of a
    // point are its distance in metres, its STI and its speech level: {8, 0.5, 44} reads as 8 m,
    // STI 0.50 and 44 dB(A). An empty map stands for an office with nothing measured.
    Proyecto p = EjemplosPro::oficina();
    p.oficina->medidos = std::move(medidos);
    return p;
}

// Picks the sample project for a kind of work. A kind without a case of its own, such as
// acondicionamiento, gets the airborne sample, whose own kind of work isn't the one asked for;
// cuandoTocaElLienzo therefore sets the field afterwards.
Proyecto muestra(Trabajo trabajo)
{
    switch (trabajo) {
    case Trabajo::impacto: return EjemplosPro::impacto();
    case Trabajo::oficinaAbierta: return EjemplosPro::oficina();
    case Trabajo::prediccion: return EjemplosPro::prediccion();
    default: return EjemplosPro::aereo();
    }
}

// Whether a widget paints anything in the amber of warnings (a row's value, say).
bool enAmbar(QWidget* w)
{
    // Grabs the widget as it would be painted and stops at the first pixel near the amber in use.
    // The largest difference among red, green and blue counts, up to 12: a pixel 12 off in red
    // alone still matches, one 13 off doesn't. The margin lets the softened edges of letters
    // count. One matching pixel anywhere in the widget is enough, so callers pass a single row
    // rather than the whole panel.
    const QImage imagen = w->grab().toImage();
    const QColor ambar = Fichas::ambar().actual();
    for (int y = 0; y < imagen.height(); ++y)
        for (int x = 0; x < imagen.width(); ++x) {
            const QColor c = imagen.pixelColor(x, y);
            if (std::max({std::abs(c.red() - ambar.red()), std::abs(c.green() - ambar.green()),
                          std::abs(c.blue() - ambar.blue())}) <= 12)
                return true;
        }
    return false;
}

// The study model with one project open and a screen built on it, shown offscreen.
template <class T>
struct Con {
    // The order of these three members matters, because they are destroyed from last to first. The
    // screen holds a reference to the model and has to go before it, and the temporary folder is
    // removed only when both are gone.
    QTemporaryDir carpeta;
    std::unique_ptr<EstudioFacade> modelo;
    std::unique_ptr<T> vista;

    // Whatever follows the size is handed on to the screen's constructor after the model: the flag
    // of DosRecintos, the tab of OficinaPro or the numbers of ExigenciasPro. LienzoPro, BandasPro
    // and GraficaPro are built here with the model alone.
    template <class... A>
    explicit Con(const Proyecto& p, Vista v, QSize tamano, A... extra)
    {
        // Set before the model is created, so the variable already names this test's own folder
        // when the model starts. It belongs to the whole process and the next Con overwrites it
        // with its own folder.
        qputenv("QUILVANO_CARPETA", carpeta.path().toUtf8());
        modelo = std::make_unique<EstudioFacade>();
        // The project is opened and the view chosen before the screen exists, so the screen is
        // built on the final state instead of having to follow two changes. It is resized before
        // being shown, so its first layout is already at the size under test.
        modelo->abrir(p, std::nullopt);
        modelo->ponerVista(v);
        vista = std::make_unique<T>(*modelo, extra...);
        vista->resize(tamano);
        vista->show();
        asentar();
    }
};

} // namespace

// Tests of the insulation canvas and the panels around it, run by Qt Test. A slot ending in _data
// fills a table, and the slot of the same name without the ending runs once per row. Some tests
// call the static functions that do the sums; the others build a real screen through Con, click it
// and then ask the model what changed. No slot relies on another having run. A failed QVERIFY or
// QCOMPARE returns from the slot at once, so the lines after a check may use the optional or
// pointer it tested.
class PruebaLienzoPro : public QObject {
    Q_OBJECT

private slots:
    void escalaDeLasBarras_data()
    {
        // The expected numbers are the lower end, the upper end and a third that equals the lower
        // end unless that is negative, when it is 0. The upper end is the greatest value plus 6,
        // so 45 gives 51. The lower end is ten under the least value, cut to a whole number: 23.4
        // gives 13. It doesn't go below 0 for a least value of 0, while -3 takes it to -10. With
        // no values at all there is no scale.
        QTest::addColumn<ListaDeTercios>("valores");
        QTest::addColumn<std::optional<Barras::Escala>>("esperada");
        QTest::newRow("sin valores") << ListaDeTercios(21) << std::optional<Barras::Escala>();
        QTest::newRow("20 a 45") << bandas({{3, 20}, {10, 45}}) << std::optional(Barras::Escala{10, 51, 10});
        QTest::newRow("no múltiplo de 10") << bandas({{3, 23.4}, {10, 30}}) << std::optional(Barras::Escala{13, 36, 13});
        QTest::newRow("uno negativo") << bandas({{3, -3}, {10, 40}}) << std::optional(Barras::Escala{-10, 46, 0});
        QTest::newRow("todos iguales") << bandas({{3, 40}, {10, 40}}) << std::optional(Barras::Escala{30, 46, 30});
        QTest::newRow("cero") << bandas({{3, 0}, {10, 20}}) << std::optional(Barras::Escala{0, 26, 0});
    }
    void escalaDeLasBarras()
    {
        // The second argument is the reference curve. Here there is none, so the scale comes from
        // the measured values alone.
        QFETCH(ListaDeTercios, valores);
        QFETCH(std::optional<Barras::Escala>, esperada);
        QCOMPARE(Barras::escala(valores, std::nullopt), esperada);
    }

    void laReferenciaEntraEnLaEscala()
    {
        // The reference takes part in the search for the greatest value, so its curve can't run
        // off the top of the chart: 52 + 6 gives 58, where the value 30 alone would have given 36.
        const auto e = Barras::escala(bandas({{5, 30}}), bandas({{5, 52}}));
        QVERIFY(e);
        QCOMPARE(e->hi, 58.0);
    }

    void rotulosDeBandas_data()
    {
        // Which bands get a number under them depends on the room per column. The width is 30 for
        // the axis plus 21 columns, so 30 + 21 · 30 means columns of 30 pixels. The second column
        // is the upper end of the rated range, whose two ends must stay labelled at any width in
        // the table.
        QTest::addColumn<double>("ancho");
        QTest::addColumn<double>("hasta");
        QTest::addColumn<std::vector<int>>("esperadas");
        const std::vector<int> pares{0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20};
        // Every other band plus one more, sorted because the expected list runs from low to high.
        // Of the two range ends one has an even index and is there already: for 100 to 3150 Hz, 18
        // is even and 3 is added; for 125 to 4000 Hz, 4 is even and 19 is added.
        auto con = [&](int extra) {
            auto v = pares;
            v.push_back(extra);
            std::sort(v.begin(), v.end());
            return v;
        };
        std::vector<int> todas(21);
        std::iota(todas.begin(), todas.end(), 0);
        // These rows sit on both sides of the step from alternate labels to all of them: columns
        // of 30 pixels still skip bands, columns of 31 label all 21.
        QTest::newRow("estrecho 100-3150") << 30.0 + 21 * 30 << 3150.0 << con(3);
        QTest::newRow("estrecho 125-4000") << 30.0 + 21 * 30 << 4000.0 << con(19);
        QTest::newRow("ancho") << 30.0 + 21 * 31 << 3150.0 << todas;
        // Beside a docked card: a range end that falls between two labelled bands moves
        // them away instead of printing three numbers into each other.
        QTest::newRow("angosto 100-3150") << 30.0 + 21 * 16 << 3150.0
                                          << std::vector<int>{0, 3, 6, 8, 10, 12, 14, 16, 18, 20};
        // At 16 pixels a column the range end 19 (4000 Hz) lies between 18 and 20, and both give
        // way to it. In the row above it is 3 (100 Hz) that pushes out 2 and 4.
        QTest::newRow("angosto 125-4000") << 30.0 + 21 * 16 << 4000.0
                                          << std::vector<int>{0, 2, 4, 6, 8, 10, 12, 14, 16, 19};
        QTest::newRow("muy angosto 100-3150") << 30.0 + 21 * 8 << 3150.0 << std::vector<int>{3, 8, 12, 18};
    }
    void rotulosDeBandas()
    {
        QFETCH(double, ancho);
        QFETCH(double, hasta);
        QFETCH(std::vector<int>, esperadas);
        // The lower end of the range follows from the upper one, 125 with 4000 and 100 with 3150,
        // so the table needs only one column for the pair.
        QCOMPARE(Barras::bandasRotuladas(ancho, {hasta == 4000 ? 125 : 100, hasta}), esperadas);
    }

    void lecturaDeUnaBanda_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("texto");
        // The chart is 660 wide with 30 for the axis, which leaves columns of 30. The pointer's
        // band is the whole part of (x - 30) / 30: 30 + 30 · 13.2 = 426 gives 13, the 1 kHz band.
        // At x = 900 the sum gives 29, past the last band, and the reading stays on band 20, 5
        // kHz.
        const double c = (660.0 - 30) / 21;
        QTest::newRow("63 sin dato") << 30 + c * 1.5 << QStringLiteral("**63 Hz** · graves\nD sin dato");
        QTest::newRow("1k con referencia") << 30 + c * 13.2 << QStringLiteral("**1 kHz** · medios\nD 41.3 dB\nreferencia 52 dB");
        QTest::newRow("más allá del final") << 900.0 << QStringLiteral("**5 kHz** · agudos\nD sin dato");
    }
    void lecturaDeUnaBanda()
    {
        QFETCH(double, x);
        QFETCH(QString, texto);
        // Only band 13 has a value and a reference. Elsewhere the reading still appears, saying
        // there is no data and leaving out the reference line. The level is rounded to one
        // decimal, so 41.27 is shown as 41.3.
        const auto l = Barras::lectura({x, 50}, {660, 170}, bandas({{13, 41.27}}), bandas({{13, 52}}), QStringLiteral("D"));
        QVERIFY(l);
        QCOMPARE(l->texto, texto);
    }

    void sinLecturaJuntoAlEje()
    {
        // One pixel inside the 30 kept for the axis. The reading is missing because of where the
        // pointer is and not for lack of data, since a band without a value does get a reading.
        QVERIFY(!Barras::lectura({29, 50}, {660, 170}, bandas({{1, 40}}), std::nullopt, QStringLiteral("D")));
    }

    void cuandoTocaElLienzo_data()
    {
        // The canvas takes over the middle of the window only for some pairs of work and view. The
        // office rows show why both are needed: an office has it in analysis and design but not in
        // the room or measurement views, while the airborne work does have it in the room view.
        QTest::addColumn<Trabajo>("trabajo");
        QTest::addColumn<Vista>("vista");
        QTest::addColumn<bool>("toca");
        QTest::newRow("acondicionamiento") << Trabajo::acondicionamiento << Vista(Vista::analisis) << false;
        QTest::newRow("aéreo en salidas") << Trabajo::aislamientoAereo << Vista(Vista::salidas) << false;
        QTest::newRow("aéreo en recinto") << Trabajo::aislamientoAereo << Vista(Vista::recinto) << true;
        QTest::newRow("oficina en recinto") << Trabajo::oficinaAbierta << Vista(Vista::recinto) << false;
        QTest::newRow("oficina en medición") << Trabajo::oficinaAbierta << Vista(Vista::medicion) << false;
        QTest::newRow("oficina en análisis") << Trabajo::oficinaAbierta << Vista(Vista::analisis) << true;
        QTest::newRow("oficina en diseño") << Trabajo::oficinaAbierta << Vista(Vista::diseno) << true;
    }
    void cuandoTocaElLienzo()
    {
        QFETCH(Trabajo, trabajo);
        QFETCH(Vista, vista);
        QFETCH(bool, toca);
        // The sample supplies a complete project and the kind of work is then forced, which
        // matters for acondicionamiento, where muestra returns the airborne one. With no project
        // open the answer is no, whatever the view.
        Proyecto p = muestra(trabajo);
        p.trabajo = trabajo;
        QCOMPARE(LienzoPro::toca(&p, vista), toca);
        QVERIFY(!LienzoPro::toca(nullptr, vista));
    }

    void contenidoPorVistaYTrabajo_data()
    {
        // The same view can hold different things by kind of work. Design shows the wall's section
        // for a prediction but a plan for impact, and measurement shows the levels view for impact
        // but a plan for a prediction.
        QTest::addColumn<Trabajo>("trabajo");
        QTest::addColumn<Vista>("vista");
        QTest::addColumn<LienzoPro::Contenido>("contenido");
        using C = LienzoPro::Contenido;
        QTest::newRow("aéreo recinto") << Trabajo::aislamientoAereo << Vista(Vista::recinto) << C::dosRecintos;
        QTest::newRow("impacto medición") << Trabajo::impacto << Vista(Vista::medicion) << C::medicion;
        QTest::newRow("predicción recinto") << Trabajo::prediccion << Vista(Vista::recinto) << C::plano;
        QTest::newRow("predicción medición") << Trabajo::prediccion << Vista(Vista::medicion) << C::plano;
        QTest::newRow("predicción diseño") << Trabajo::prediccion << Vista(Vista::diseno) << C::corte;
        QTest::newRow("impacto diseño") << Trabajo::impacto << Vista(Vista::diseno) << C::plano;
        QTest::newRow("oficina análisis") << Trabajo::oficinaAbierta << Vista(Vista::analisis) << C::grafica;
    }
    void contenidoPorVistaYTrabajo()
    {
        QFETCH(Trabajo, trabajo);
        QFETCH(Vista, vista);
        QFETCH(LienzoPro::Contenido, contenido);
        Con<LienzoPro> con(muestra(trabajo), vista, {900, 700});
        QCOMPARE(con.vista->contenido(), contenido);
    }

    // A double click on a room leaves the two rooms for that room's plan; the
    // measurement view keeps the two rooms whatever the switch says.
    void dobleClicLlevaAlPlanoDelRecinto()
    {
        Con<LienzoPro> con(EjemplosPro::aereo(), Vista::recinto, {900, 700});
        auto* dos = con.vista->findChild<DosRecintos*>();
        QVERIFY(dos);
        // The frames come from a static function of the project and the size, so the test can work
        // out where a room is drawn without asking the widget. The size has to be that of the
        // DosRecintos child, not that of the canvas around it, or the click would land elsewhere.
        const auto marcos = DosRecintos::marcos(*con.modelo->proyecto(), dos->size());
        QVERIFY(marcos);
        const QPoint en = (*marcos)[1].center().toPoint();
        QTest::mouseDClick(dos, Qt::LeftButton, {}, en);
        asentar();
        // The active room is an index counted from 0, so the second frame, [1], gives 1.
        QCOMPARE(con.modelo->proyecto()->recintoActivo, qint64(1));
        QVERIFY(!con.modelo->verLosDosRecintos());
        QCOMPARE(con.vista->contenido(), LienzoPro::Contenido::plano);
        // The switch was left off by the double click, and that is the state needed here: the
        // measurement view must bring back both rooms, with the band panel among its children,
        // although the switch still says a single room.
        con.modelo->ponerVista(Vista::medicion);
        asentar();
        QCOMPARE(con.vista->contenido(), LienzoPro::Contenido::medicion);
        QVERIFY(con.vista->findChild<BandasPro*>());
    }

    void clicEligeElOtroRecinto()
    {
        // A single click only chooses the active room and leaves both on show, unlike the double
        // click tested above. The impact sample is used because its rooms lie one over the other,
        // which the check of the frames' edges confirms before the click.
        Con<DosRecintos> con(EjemplosPro::impacto(), Vista::recinto, {900, 700}, false);
        const auto marcos = DosRecintos::marcos(*con.modelo->proyecto(), con.vista->size());
        QVERIFY(marcos);
        QVERIFY((*marcos)[0].bottom() < (*marcos)[1].top());  // stacked for impact
        QCOMPARE((*marcos)[0].left(), (*marcos)[1].left());
        PULSAR_EN(con.vista.get(), (*marcos)[1].center().toPoint());
        asentar();
        QCOMPARE(con.modelo->proyecto()->recintoActivo, qint64(1));
        QVERIFY(con.modelo->verLosDosRecintos());
        // Outside both rooms nothing changes.
        PULSAR_EN(con.vista.get(), QPoint(2, 2));
        // The room stays at 1 rather than falling back to 0, so a click in the margin neither
        // picks a room nor clears the choice.
        asentar();
        QCOMPARE(con.modelo->proyecto()->recintoActivo, qint64(1));
    }

    // The loudspeaker's name keeps off the positions' circles and the line between the
    // rooms, and off every other text, however small the plan is drawn, as the layout
    // check's recorder sees it.
    void laBocinaNoCaeSobreLasPosiciones_data()
    {
        // Two languages, four sizes and two counts of positions make 16 rows. The count changes
        // where the circles fall and the size how much space is left between them, so a caption
        // that fits in one row may collide in another.
        QTest::addColumn<QSize>("tamano");
        QTest::addColumn<qint64>("posiciones");
        QTest::addColumn<QString>("idioma");
        for (const char* idioma : {"es", "ja"})
            for (const QSize t : {QSize(423, 330), QSize(480, 300), QSize(563, 450), QSize(900, 700)})
                for (const qint64 n : {3, 5})
                    QTest::newRow(qPrintable(QStringLiteral("%1×%2, %3 positions, %4")
                                                 .arg(t.width())
                                                 .arg(t.height())
                                                 .arg(n)
                                                 .arg(QLatin1String(idioma))))
                        << t << n << QString::fromLatin1(idioma);
    }
    void laBocinaNoCaeSobreLasPosiciones()
    {
        QFETCH(QSize, tamano);
        QFETCH(qint64, posiciones);
        QFETCH(QString, idioma);
        // Puts the language table back in its destructor, which also runs when a failed check
        // leaves the slot early. The table is shared by the whole process, so without this the
        // Japanese one would stay on and later tests that compare Spanish texts would fail. Being
        // declared first, it is destroyed last, after the widgets that use the table.
        struct Restaurar {
            ~Restaurar() { Idioma::ponerTabla({}); }
        } restaurar;
        Idioma::ponerTabla(Idioma::tablaEnviada(idioma));
        QTemporaryDir carpeta;
        qputenv("QUILVANO_CARPETA", carpeta.path().toUtf8());
        Proyecto p = EjemplosPro::aereo();
        // The number of positions is changed in the copy before it is opened, so the model and the
        // drawing start from it.
        p.aislamiento->posicionesEmisor = posiciones;
        EstudioFacade modelo;
        modelo.abrir(p, std::nullopt);
        modelo.ponerVista(Vista::medicion);
        // In a window of its own, as the recorder reads the widgets inside a window.
        QWidget ventana;
        // The window owns this widget and deletes it. Since the window is declared after the
        // model, it goes first, and the widget never outlives the model it refers to.
        auto* dos = new DosRecintos(modelo, true, &ventana);
        // No layout links the two, so both are sized by hand. The frames worked out later use the
        // same size, and as the child sits at the window's origin they can be compared with the
        // recorded rectangles without any shift.
        ventana.resize(tamano);
        dos->resize(tamano);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        const QString ruta = carpeta.filePath(QStringLiteral("revision.jsonl"));
        // Recording is started before the window is noted down. The result is then parsed as one
        // JSON document, so the file must hold a single record: there is one call to anotar, and
        // each data row has a fresh folder.
        RevisionDeTextos::empezar();
        QVERIFY(RevisionDeTextos::anotar(ventana, QStringLiteral("dos recintos"), ruta));
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QJsonArray textos = QJsonDocument::fromJson(f.readAll()).object().value(QStringLiteral("textos")).toArray();
        // A recorded rectangle is a list of x, y, width and height, in the order QRectF takes
        // them.
        const auto rect = [](const QJsonValue& v) {
            const QJsonArray a = v.toObject().value(QStringLiteral("rect")).toArray();
            return QRectF(a.at(0).toDouble(), a.at(1).toDouble(), a.at(2).toDouble(), a.at(3).toDouble());
        };
        // The caption is looked up by its translated text, so the same search works in both
        // languages. It must match the whole text, not part of it.
        const auto bocina = std::find_if(textos.begin(), textos.end(), [](const QJsonValue& v) {
            return v.toObject().value(QStringLiteral("texto")).toString() == Idioma::traducir(QStringLiteral("bocina"));
        });
        QVERIFY(bocina != textos.end());
        // The recorder adds this field when a text lies on something drawn, and its content names
        // what that is, so a failure can say what the caption is covering. The caption must also
        // fall inside the first frame, the loudspeaker's room.
        QVERIFY2(!bocina->toObject().contains(QStringLiteral("sobre")),
                 qPrintable(QStringLiteral("on a ") + bocina->toObject().value(QStringLiteral("sobre")).toString()));
        const auto marcos = DosRecintos::marcos(*modelo.proyecto(), QSizeF(tamano));
        QVERIFY(marcos);
        QVERIFY((*marcos)[0].contains(rect(*bocina)));
        for (auto t = textos.begin(); t != textos.end(); ++t) {
            // The shared area with each of the other texts is measured, leaving out the caption
            // itself. An overlap of half a pixel in either direction is let through as rounding:
            // 20 × 0.4 passes and 20 × 0.6 fails. Texts that don't meet give an empty rectangle
            // and pass.
            const QRectF comun = rect(*t) & rect(*bocina);
            QVERIFY2(t == bocina || comun.width() <= 0.5 || comun.height() <= 0.5,
                     qPrintable(QStringLiteral("on «%1»").arg(t->toObject().value(QStringLiteral("texto")).toString())));
        }
    }

    // In any language, at the size the smallest window leaves and at a roomy one, the two
    // rooms' texts (titles, volumes, the wall's name, the loudspeaker, the positions) lie
    // within the view and none over another: a title too long for its room goes on two
    // lines, the loudspeaker's caption goes where no position is.
    void losTextosDeLosDosRecintosNoSeEnciman_data()
    {
        // Four languages, two kinds of work and three sizes make 24 rows. Airborne rooms and
        // impact rooms are arranged differently, so both are needed. The row's name carries only
        // the width, which is enough because the three widths differ.
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<Trabajo>("trabajo");
        QTest::addColumn<QSize>("tamano");
        for (const char* idioma : {"es", "en", "de", "ja"})
            for (const Trabajo trabajo : {Trabajo::aislamientoAereo, Trabajo::impacto})
                for (const QSize tamano : {QSize(420, 330), QSize(423, 330), QSize(900, 700)})
                    QTest::addRow("%s, %s, %d", idioma, trabajo == Trabajo::impacto ? "impacto" : "aéreo", tamano.width())
                        << QString::fromLatin1(idioma) << trabajo << tamano;
    }
    void losTextosDeLosDosRecintosNoSeEnciman()
    {
        QFETCH(QString, idioma);
        QFETCH(Trabajo, trabajo);
        QFETCH(QSize, tamano);
        struct Restaurar {
            ~Restaurar() { Idioma::ponerTabla({}); }
        } restaurar;
        Idioma::ponerTabla(Idioma::tablaEnviada(idioma));
        Con<DosRecintos> con(muestra(trabajo), Vista::medicion, tamano, true);
        // TextosPintados stands in for the screen as the thing painted on and keeps each text with
        // the rectangle its ink takes up. The two lists run in step, so index i is the same text
        // in both.
        TextosPintados pintado(tamano);
        con.vista->render(&pintado);
        const QStringList& textos = pintado.textos();
        const QList<QRectF>& tintas = pintado.tintas();
        // The loops below would pass with nothing painted, so a minimum number of texts is asked
        // for first.
        QVERIFY(textos.size() > 6);
        // Each text must lie inside the view, and each pair is compared once, since j starts after
        // i. There is no half-pixel margin here as there is for the loudspeaker alone, but
        // rectangles that only touch at an edge don't count as crossing.
        for (qsizetype i = 0; i < tintas.size(); ++i) {
            QVERIFY2(QRectF(QPointF(0, 0), QSizeF(tamano)).contains(tintas[i]), qPrintable(textos[i]));
            for (qsizetype j = i + 1; j < tintas.size(); ++j)
                QVERIFY2(!tintas[i].intersects(tintas[j]), qPrintable(textos[i] + QStringLiteral(" / ") + textos[j]));
        }
    }

    void unSoloRecintoNoTieneMarcos()
    {
        // Two frames need two rooms: cut down to one, the project gives none. The sample is loaded
        // again before a room is added, because the first copy has already lost one. Having more
        // rooms than two is no obstacle.
        Proyecto p = EjemplosPro::aereo();
        p.recintos.resize(1);
        QVERIFY(!DosRecintos::marcos(p, {900, 700}));
        p = EjemplosPro::aereo();
        p.recintos.push_back(p.recintos[0]);
        QVERIFY(DosRecintos::marcos(p, {900, 700}));
    }

    void posicionesEnFilasDesplazadas_data()
    {
        // The positions are spread over two rows, with the odd one in the first: 3 gives 2 and 1,
        // 5 gives 3 and 2. With none planned there are no rows at all.
        QTest::addColumn<qint64>("n");
        QTest::addColumn<std::vector<int>>("porFila");
        QTest::newRow("3") << qint64(3) << std::vector<int>{2, 1};
        QTest::newRow("5") << qint64(5) << std::vector<int>{3, 2};
        QTest::newRow("0") << qint64(0) << std::vector<int>{};
    }
    void posicionesEnFilasDesplazadas()
    {
        QFETCH(qint64, n);
        QFETCH(std::vector<int>, porFila);
        const QRectF marco(0, 0, 400, 300);
        // The centres are counted by their height. The map sorts by y, so the counts come out from
        // top to bottom, and the centres of one row must share exactly the same y or they would
        // count as separate rows.
        const auto centros = DosRecintos::centrosDePosiciones(marco, n);
        std::map<double, int> filas;
        for (const QPointF& c : centros)
            ++filas[c.y()];
        std::vector<int> cuenta;
        for (const auto& [y, k] : filas)
            cuenta.push_back(k);
        QCOMPARE(cuenta, porFila);
        if (porFila.size() == 2) {
            // The second row is shifted by a quarter column.
            const double columna = 400 * 0.9 / double(porFila[0]);
            // The centres come row by row, so the one at index porFila[0] opens the second row.
            // The columns share 90 % of the frame's width: with 3 positions a column is 360 / 2 =
            // 180 and the shift 45; with 5 it is 360 / 3 = 120 and the shift 30.
            QCOMPARE(centros[size_t(porFila[0])].x() - centros[0].x(), 0.25 * columna);
        }
    }

    void panelSinReceptorMuestraIrAMedir()
    {
        // With the receiver's levels gone no band has a difference to show, though the source's
        // are still there. The panel then offers the button in place of the chart. It starts in
        // the room view so that the move to the measurement view can be seen.
        Proyecto p = EjemplosPro::aereo();
        p.aislamiento->receptor.clear();
        Con<BandasPro> con(p, Vista::recinto, {900, 170});
        QVERIFY(!BandasPro::hayValores(BandasPro::datos(con.modelo->proyecto()).valores));
        QVERIFY(con.vista->irAMedir()->isVisible());
        QVERIFY(!con.vista->grafica()->isVisible());
        PULSAR(con.vista->irAMedir());
        asentar();
        QCOMPARE(Vista::Caso(con.modelo->vista()), Vista::medicion);
    }

    void panelConNivelesMuestraLasBarras_data()
    {
        // The panel shows a level difference D for airborne work, where high is good, and the
        // level Li for impact, where high is bad. The flag carries that sense to the chart.
        QTest::addColumn<Trabajo>("trabajo");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<bool>("malasArriba");
        QTest::newRow("aéreo") << Trabajo::aislamientoAereo << QStringLiteral("D") << false;
        QTest::newRow("impacto") << Trabajo::impacto << QStringLiteral("Li") << true;
    }
    void panelConNivelesMuestraLasBarras()
    {
        QFETCH(Trabajo, trabajo);
        QFETCH(QString, nombre);
        QFETCH(bool, malasArriba);
        Con<BandasPro> con(muestra(trabajo), Vista::medicion, {900, 170});
        const auto d = BandasPro::datos(con.modelo->proyecto());
        QCOMPARE(d.nombre, nombre);
        QCOMPARE(d.malasArriba, malasArriba);
        QVERIFY(con.vista->grafica()->isVisible());
        QVERIFY(!con.vista->irAMedir()->isVisible());
    }
    void geometriaDelCorte()
    {
        using T = Prediccion::Capa::Tipo;
        // The four layers are listed under the wall in rows 22 apart, 88 in all. In a view 700
        // high, 700 - 140 - 88 = 472 is above the cap and the wall stays at 300. At 500 the same
        // sum gives 272, under the cap, and that is the height used. Neighbouring layers share an
        // edge, with no gap between them.
        const std::vector<Prediccion::Capa> capas{capa(T::panel, 12.7, 10.4), capa(T::absorbente, 90, 3.6),
                                                  capa(T::camara, 20), capa(T::bastidor, 70)};
        const auto g = CorteDelMuro::geometria(capas, {900, 700});
        QCOMPARE(g.ancho, 378.0);
        QCOMPARE(g.alto, 300.0);
        QCOMPARE(g.filas, (std::vector<double>{382, 404, 426, 448}));
        QCOMPARE(g.capas[1].left(), g.capas[0].right());
        // One more layer lowers the height once the cap no longer binds.
        const auto bajo = CorteDelMuro::geometria(capas, {900, 500});
        QCOMPARE(bajo.alto, 500.0 - 140 - 88);
    }

    void capaFinaTieneDosPuntos()
    {
        using T = Prediccion::Capa::Tipo;
        // A layer of 1 mm beside one of 100 mm still gets at least two pixels, so it can be seen.
        // The captions that follow show that the mass is written only when there is one, and that
        // a whole thickness has no decimals.
        const auto g = CorteDelMuro::geometria({capa(T::panel, 1), capa(T::camara, 100)}, {900, 700});
        QVERIFY(g.capas[0].width() >= 2.0);
        QCOMPARE(CorteDelMuro::detalle(capa(T::camara, 100)), QStringLiteral("100 mm"));
        QCOMPARE(CorteDelMuro::detalle(capa(T::panel, 12.7, 10.4)), QStringLiteral("12.7 mm · 10.4 kg/m²"));
    }

    void bandasDelResultadoPorFamilia_data()
    {
        // The family of standards sets the rated range and the name of the number, while the kind
        // of work sets which side is bad. Only airborne under ASTM runs from 125 to 4000 Hz; the
        // other three rows use 100 to 3150 Hz.
        QTest::addColumn<Trabajo>("trabajo");
        QTest::addColumn<FamiliaDeNormas>("familia");
        QTest::addColumn<double>("desde");
        QTest::addColumn<double>("hasta");
        QTest::addColumn<QString>("comienzo");
        QTest::addColumn<bool>("malasArriba");
        QTest::newRow("aéreo iso") << Trabajo::aislamientoAereo << FamiliaDeNormas::iso << 100.0 << 3150.0
                                   << QStringLiteral("DnT,w = ") << false;
        QTest::newRow("aéreo astm") << Trabajo::aislamientoAereo << FamiliaDeNormas::astm << 125.0 << 4000.0
                                    << QStringLiteral("NNIC = ") << false;
        QTest::newRow("impacto iso") << Trabajo::impacto << FamiliaDeNormas::iso << 100.0 << 3150.0
                                     << QStringLiteral("L'nT,w = ") << true;
        QTest::newRow("impacto astm") << Trabajo::impacto << FamiliaDeNormas::astm << 100.0 << 3150.0
                                      << QStringLiteral("NISR = ") << true;
    }
    void bandasDelResultadoPorFamilia()
    {
        QFETCH(Trabajo, trabajo);
        QFETCH(FamiliaDeNormas, familia);
        QFETCH(double, desde);
        QFETCH(double, hasta);
        QFETCH(QString, comienzo);
        QFETCH(bool, malasArriba);
        const auto b = GraficaPro::bandas(muestra(trabajo), familia);
        QVERIFY(b.hayResultado);
        // One at-the-limit flag per band, never a short list.
        QCOMPARE(b.alLimite.size(), b.valores.size());
        QCOMPARE(b.rango, std::pair(desde, hasta));
        QCOMPARE(b.malasArriba, malasArriba);
        QVERIFY(b.referencia);
        // The optional is tested before it is read, and the message falls back to a dash when
        // there is no line. Only the start and the end of the text are fixed here, so the sample's
        // figures can change without breaking the test.
        QVERIFY2(b.lineaDelNumero && b.lineaDelNumero->startsWith(comienzo), qPrintable(b.lineaDelNumero.value_or("-")));
        QVERIFY(b.lineaDelNumero->contains(QStringLiteral(" · desviación desfavorable ")));
        QVERIFY(b.lineaDelNumero->endsWith(QStringLiteral(" dB")));
    }

    // The chart's subtitle names the corrections that were made and no other; without the
    // reverberation the rating is the uncorrected one.
    void laExplicacionDiceLoQueSeHizo_data()
    {
        // The two flags say which measurements the project keeps. The name of the rating depends
        // on the reverberation alone: without it DnT,w becomes D_w and the impact rating becomes
        // L_i,w, while losing the background noise changes the explanation but not the name.
        QTest::addColumn<Trabajo>("trabajo");
        QTest::addColumn<bool>("ruido");
        QTest::addColumn<bool>("tiempo");
        QTest::addColumn<QString>("explicacion");
        QTest::addColumn<QString>("comienzo");
        QTest::newRow("aéreo, las dos") << Trabajo::aislamientoAereo << true << true
                                        << "Ruido de fondo descontado y corregido por la reverberación del receptor."
                                        << "DnT,w = ";
        QTest::newRow("aéreo, sin reverberación")
            << Trabajo::aislamientoAereo << true << false
            << "Ruido de fondo descontado; sin la reverberación del receptor no se corrige." << "D_w = ";
        QTest::newRow("aéreo, sin ruido") << Trabajo::aislamientoAereo << false << true
                                          << "Corregido por la reverberación del receptor; sin ruido de fondo medido."
                                          << "DnT,w = ";
        QTest::newRow("aéreo, ninguna")
            << Trabajo::aislamientoAereo << false << false
            << "Sin ruido de fondo ni reverberación del receptor: la diferencia tal como se midió." << "D_w = ";
        QTest::newRow("impacto, sin reverberación")
            << Trabajo::impacto << true << false
            << "Ruido de fondo descontado; sin la reverberación de abajo no se corrige. Aquí más bajo es mejor."
            << "L_i,w = ";
    }
    void laExplicacionDiceLoQueSeHizo()
    {
        QFETCH(Trabajo, trabajo);
        QFETCH(bool, ruido);
        QFETCH(bool, tiempo);
        QFETCH(QString, explicacion);
        QFETCH(QString, comienzo);
        Proyecto p = muestra(trabajo);
        // The flags only take away, so the samples must come with both measurements for the rows
        // marked true to hold. A project is cut in whichever of its airborne and impact parts it
        // has.
        if (p.aislamiento) {
            if (!ruido)
                p.aislamiento->ruido.reset();
            if (!tiempo)
                p.aislamiento->reverberacion.reset();
        }
        if (p.impacto) {
            if (!ruido)
                p.impacto->ruido.reset();
            if (!tiempo)
                p.impacto->reverberacion.reset();
        }
        const auto b = GraficaPro::bandas(p, FamiliaDeNormas::iso);
        QCOMPARE(b.explicacion, explicacion);
        QVERIFY2(b.lineaDelNumero && b.lineaDelNumero->startsWith(comienzo), qPrintable(b.lineaDelNumero.value_or("-")));
    }

    void resultadoSinNivelesLlevaAMedir()
    {
        Proyecto p = EjemplosPro::aereo();
        p.aislamiento->receptor.clear();
        Con<GraficaPro> con(p, Vista::analisis, {900, 600});
        // Without receiver levels the chart's place is taken by an empty state, with a title and
        // one way out: its button leads to the measurement view.
        auto* vacio = con.vista->findChild<Vacio*>();
        QVERIFY(vacio);
        QCOMPARE(vacio->titulo(), QStringLiteral("Todavía no hay resultado"));
        PULSAR(vacio->findChild<Boton*>());
        asentar();
        QCOMPARE(Vista::Caso(con.modelo->vista()), Vista::medicion);
    }

    void palabraDelSTI_data()
    {
        // The word changes at fixed values of the STI, and a value on the edge belongs to the
        // better word: 0.30 is still pobre and 0.29 is malo.
        QTest::addColumn<double>("sti");
        QTest::addColumn<QString>("palabra");
        QTest::newRow("0.75") << 0.75 << QStringLiteral("excelente");
        QTest::newRow("0.60") << 0.60 << QStringLiteral("bueno");
        QTest::newRow("0.50") << 0.50 << QStringLiteral("regular");
        QTest::newRow("0.30") << 0.30 << QStringLiteral("pobre");
        QTest::newRow("0.29") << 0.29 << QStringLiteral("malo");
    }
    void palabraDelSTI()
    {
        QFETCH(double, sti);
        QFETCH(QString, palabra);
        QCOMPARE(GraficaDeOficina::palabra(sti), palabra);
    }

    void lecturaDeLaOficina()
    {
        // The farthest point sets the length of the axis, here 20 m. It is found by looking at the
        // distances, since the points are stored by number and needn't be in order of distance.
        const Proyecto p = oficinaCon({{1, {8, 0.5, 44}}, {2, {3, 0.66, 50}}, {3, {20, 0.18, 38}}});
        QCOMPARE(GraficaDeOficina::distanciaMaxima(GraficaDeOficina::puntos(p)), 20.0);
        // The first 40 pixels belong to the vertical axis, so at x = 39 there is nothing to read.
        QVERIFY(!GraficaDeOficina::lectura({39, 50}, {840, 400}, p));
        // x(8 m) = 40 + 790 · 8 / 20 = 356.
        const auto l = GraficaDeOficina::lectura({350, 50}, {840, 400}, p);
        QVERIFY(l);
        // The pointer is at 350 and the reading goes to the nearest point: 3 m lies at 158.5, 8 m
        // at 356 and 20 m at 830. The x returned is that of the point and not of the pointer, so
        // the mark stands on the data.
        QCOMPARE(l->x, 356.0);
        QCOMPARE(l->texto, QStringLiteral("**8.0 m** de quien habla\nSTI 0.50 · regular\nhabla 44 dB(A)"));
    }

    void oficinaSinPuntosOfreceMedirFueraDeMedicion()
    {
        Con<GraficaPro> con(oficinaCon({}), Vista::analisis, {900, 600});
        // The same button is looked at again after the click, so the screen has to hide it and not
        // delete it. In the measurement view there is no sense in offering to go there.
        auto* boton = con.vista->findChild<Boton*>();
        QVERIFY(boton);
        QVERIFY(boton->isVisible());
        PULSAR(boton);
        asentar();
        QCOMPARE(Vista::Caso(con.modelo->vista()), Vista::medicion);
        QVERIFY(!boton->isVisible());
    }
    // The next tapping-machine position fills the first gap, not the one after the last.
    void siguientePosicion_data()
    {
        // Looks for the lowest planned number not yet measured, so counting the readings isn't
        // enough. Four readings at 1, 1, 1 and 2 leave 3 pending, and 1, 2, 3 and 7 leave 4,
        // because 7 is outside a plan of four. Order doesn't matter, and once the plan is full
        // there is no next one.
        QTest::addColumn<std::vector<qint64>>("medidas");
        QTest::addColumn<qint64>("planeadas");
        QTest::addColumn<std::optional<qint64>>("siguiente");
        QTest::newRow("ninguna") << std::vector<qint64>{} << qint64(4) << std::optional<qint64>(1);
        QTest::newRow("tres en la 1 y una en la 2") << std::vector<qint64>{1, 1, 1, 2} << qint64(4) << std::optional<qint64>(3);
        QTest::newRow("hueco antes de la última") << std::vector<qint64>{1, 3} << qint64(4) << std::optional<qint64>(2);
        QTest::newRow("todas") << std::vector<qint64>{4, 2, 3, 1} << qint64(4) << std::optional<qint64>();
        QTest::newRow("fuera del plan no cuenta") << std::vector<qint64>{1, 2, 3, 7} << qint64(4) << std::optional<qint64>(4);
    }
    void siguientePosicion()
    {
        QFETCH(std::vector<qint64>, medidas);
        QFETCH(qint64, planeadas);
        QFETCH(std::optional<qint64>, siguiente);
        std::vector<NivelMedido> niveles;
        // Only the position number is filled in, the one thing that decides which comes next.
        for (qint64 m : medidas) {
            NivelMedido n;
            n.posicion = m;
            niveles.push_back(n);
        }
        QCOMPARE(PosicionesPro::siguiente(niveles, planeadas), siguiente);
    }
    void filasDeExigencias_data()
    {
        // The numbers go in the order ISO airborne, ASTM airborne, ISO impact, ASTM impact, with a
        // last flag for a preliminary rating. An absent number means that the card isn't about
        // that kind of work, so a row gives either the first two or the last two.
        QTest::addColumn<Exigencia>("exigencia");
        QTest::addColumn<ExigenciasPro::Numeros>("numeros");
        QTest::addColumn<QString>("etiqueta");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<int>("estado");
        using E = ExigenciasPro::Fila::Estado;
        using N = ExigenciasPro::Numeros;
        const std::optional<int> no;
        const std::optional<QString> sinNivel;
        const auto iso = FamiliaDeNormas::iso;
        const auto astm = FamiliaDeNormas::astm;
        // A requirement ends with its airborne minimum, its impact maximum and its impact minimum,
        // each of which may be missing. Chile has the first two. The ISO impact number must not
        // exceed its limit, while the ASTM one must reach it.
        const Exigencia chile{"Chile", "NCh 352", sinNivel, iso, 45, 75, no};
        const Exigencia enObra{"EUA", "IBC", QString("En obra"), astm, 45, no, 45};
        const Exigencia laboratorio{"EUA", "IBC", QString("Laboratorio"), astm, 50, no, 50};
        // The family chooses the number to judge. Chile is ISO, so 48 is set against 45 and
        // passes, and the 30 beside it plays no part. In the next row 42 falls 3 short, although
        // the other number is 60.
        QTest::newRow("aéreo cumple") << chile << N{48, 30, no, no} << "Chile · 45" << "cumple" << int(E::cumple);
        QTest::newRow("aéreo falta") << chile << N{42, 60, no, no} << "Chile · 45" << "faltan 3" << int(E::falta);
        // Judged on a preliminary rating (no receiver reverberation: D_w), the verdict says so.
        QTest::newRow("aéreo preliminar cumple") << chile << N{48, 30, no, no, true} << "Chile · 45" << "cumple · preliminar"
                                                 << int(E::cumple);
        QTest::newRow("impacto preliminar falta") << chile << N{no, no, 78, 60, true} << "Chile · 75 o menos"
                                                  << "faltan 3 · preliminar" << int(E::falta);
        QTest::newRow("impacto falta") << chile << N{no, no, 78, 60} << "Chile · 75 o menos" << "faltan 3" << int(E::falta);
        // Landing on the limit itself is enough to comply.
        QTest::newRow("impacto justo") << chile << N{no, no, 75, no} << "Chile · 75 o menos" << "cumple" << int(E::cumple);
        QTest::newRow("nivel en minúsculas") << Exigencia{"Brasil", "NBR 15575", QString("Intermediário"), iso, 50, 65, no}
                                             << N{52, no, no, no} << "Brasil · intermediário · 50" << "cumple"
                                             << int(E::cumple);
        // With both a maximum and a minimum for impact, an ISO requirement uses the maximum: 66 is
        // 6 over 60. The minimum of 50 doesn't add a second row.
        QTest::newRow("ambos lados del impacto") << Exigencia{"X", "n", sinNivel, iso, no, 60, 50} << N{no, no, 66, no}
                                                 << "X · 60 o menos" << "faltan 6" << int(E::falta);
        // A field requirement of the ASTM family is judged with the ASTM field number.
        QTest::newRow("en obra aéreo") << enObra << N{60, 43, no, no} << "EUA · en obra · 45" << "faltan 2" << int(E::falta);
        // The ASTM impact limit is a minimum, so 47 against 45 complies; read as a maximum it
        // would fail by 2. The label names NISR, since the number is judged the other way round
        // from the ISO one.
        QTest::newRow("en obra impacto") << enObra << N{no, no, 50, 47} << "EUA · en obra · NISR 45" << "cumple"
                                         << int(E::cumple);
        // Laboratory classes are named and never judged against the field number.
        QTest::newRow("STC de laboratorio") << laboratorio << N{60, 30, no, no} << "EUA · laboratorio · STC 50"
                                            << "de laboratorio" << int(E::laboratorio);
        QTest::newRow("IIC de laboratorio") << laboratorio << N{no, no, 50, 47} << "EUA · laboratorio · IIC 50"
                                            << "de laboratorio" << int(E::laboratorio);
    }
    void filasDeExigencias()
    {
        QFETCH(Exigencia, exigencia);
        QFETCH(ExigenciasPro::Numeros, numeros);
        QFETCH(QString, etiqueta);
        QFETCH(QString, valor);
        QFETCH(int, estado);
        // A single requirement must give a single row, and the count is checked before the row is
        // read. The state is compared as an int, which spares registering its enum as a column
        // type.
        const auto filas = ExigenciasPro::filas({exigencia}, numeros);
        QCOMPARE(filas.size(), size_t(1));
        QCOMPARE(filas[0].etiqueta, etiqueta);
        QCOMPARE(filas[0].valor, valor);
        QCOMPARE(int(filas[0].estado), estado);
    }

    void exigenciasSinFilaYMexicoQueNoRegula()
    {
        const std::optional<QString> sinNivel;
        // A requirement that sets no limit for the kind of work on the card says nothing useful,
        // so it gives no row, whether the numbers are airborne or impact.
        const Exigencia sinLimites{"Y", "n", sinNivel, FamiliaDeNormas::iso, std::nullopt, std::nullopt, std::nullopt};
        QVERIFY(ExigenciasPro::filas({sinLimites}, {48, 45, std::nullopt, std::nullopt}).empty());
        QVERIFY(ExigenciasPro::filas({sinLimites}, {std::nullopt, std::nullopt, 60, 50}).empty());
        const Exigencia mexico{"México", "Práctica", sinNivel, FamiliaDeNormas::astm, 45, std::nullopt, std::nullopt};
        const Exigencia chile{"Chile", "NCh 352", sinNivel, FamiliaDeNormas::iso, 45, 75, std::nullopt};
        // Mexico has an airborne limit but none for impact, and on the impact card it is listed as
        // not regulating it. It goes in first and must come out last, after the countries that do
        // set a limit.
        const auto impacto = ExigenciasPro::filas({mexico, chile}, {std::nullopt, std::nullopt, 70, 48});
        QCOMPARE(impacto.size(), size_t(2));
        QCOMPARE(impacto.back().etiqueta, QStringLiteral("México"));
        QCOMPARE(impacto.back().valor, QStringLiteral("no lo regula"));
        // Never on the airborne card.
        for (const auto& f : ExigenciasPro::filas({mexico, chile}, {48, 46, std::nullopt, std::nullopt}))
            QVERIFY(f.estado != ExigenciasPro::Fila::Estado::noLoRegula);
    }

    void elegirExigenciasAbreLosDatos()
    {
        Con<ExigenciasPro> con(EjemplosPro::aereo(), Vista::analisis, {320, 400}, ExigenciasPro::Numeros{48, 46, std::nullopt, std::nullopt});
        QVERIFY(!con.modelo->mostrandoDatos());
        Boton* elegir = nullptr;
        // The loop keeps the last button among the children, so a button created after it would be
        // the one pressed. The click opens the project's data and leaves the card's rows in place.
        for (Boton* b : con.vista->findChildren<Boton*>())
            elegir = b;
        QVERIFY(elegir);
        PULSAR(elegir);
        asentar();
        QVERIFY(con.modelo->mostrandoDatos());
        QVERIFY(!con.vista->findChildren<Renglon*>().isEmpty());
    }
    void oficinaConUnPuntoPideDos_data()
    {
        // Both tabs of the card, the result and the list of points, must behave alike when there
        // is too little to work with.
        QTest::addColumn<int>("pestana");
        QTest::newRow("resultado") << 0;
        QTest::newRow("puntos") << 1;
    }
    void oficinaConUnPuntoPideDos()
    {
        QFETCH(int, pestana);
        // One point can't give a line of STI against distance. The card then shows a single note
        // and no rows, and from two points on the rows appear.
        Con<OficinaPro> con(oficinaCon({{0, {3, 0.6, 50}}}), Vista::analisis, {320, 600}, pestana);
        QVERIFY(con.vista->findChildren<Renglon*>().isEmpty());
        QCOMPARE(con.vista->findChildren<Nota*>().size(), 1);
    }

    // Points are listed by their number counted from 1, whatever their distances; an STI
    // of 0.50 still distracts.
    void puntosDeLaOficina()
    {
        // The keys are 0, 1 and 2 and the labels 1, 2 and 3. The distances 8, 3 and 12 are out of
        // order on purpose: sorting by distance would put the 3 m point first and change the
        // expected list.
        Con<OficinaPro> con(oficinaCon({{0, {8, 0.5, 44}}, {1, {3, 0.66, 50}}, {2, {12, 0.3, 40}}}), Vista::analisis, {320, 600}, 1);
        const auto renglones = con.vista->findChildren<Renglon*>();
        QCOMPARE(renglones.size(), 3);
        QStringList vistos;
        for (Renglon* r : renglones)
            vistos << r->mostrados(1000).first + QLatin1Char('=') + r->mostrados(1000).second;
        QCOMPARE(vistos, (QStringList{"Punto 1 · 8.0 m=0.50", "Punto 2 · 3.0 m=0.66", "Punto 3 · 12.0 m=0.30"}));
    }

    // The office's thresholds at their edges, as the card and the status bar show them: a
    // distraction distance of 5 m is still good, just past it is high; a point whose STI is
    // 0.50 still distracts, just below it no longer does.
    void distanciaDeDistraccionEnSuBorde_data()
    {
        QTest::addColumn<double>("rD");
        QTest::addColumn<bool>("alta");
        QTest::newRow("4.9 m") << 4.9 << false;
        QTest::newRow("5.0 m") << 5.0 << false;
        QTest::newRow("5.1 m") << 5.1 << true;
    }
    void distanciaDeDistraccionEnSuBorde()
    {
        QFETCH(double, rD);
        QFETCH(bool, alta);
        // Two points on the line STI = 0.50 − 0.05 (d − rD): the fit crosses 0.50 at rD.
        const auto sti = [rD](double d) { return 0.5 - 0.05 * (d - rD); };
        // For rD = 5 the points get STI 0.5 + 0.05 · 2 = 0.60 at 3 m and 0.5 - 0.05 · 4 = 0.30 at
        // 9 m. The line through them comes down to 0.50 at 5 m. Building the points backwards from
        // the answer lets a row place the result just where it wants it.
        Con<OficinaPro> con(oficinaCon({{0, {3, sti(3), 50}}, {1, {9, sti(9), 44}}}), Vista::analisis, {320, 700}, 0);
        const auto r = Proyectos::resultadoOficina(*con.modelo->proyecto());
        QVERIFY(r && r->rD);
        // The distance comes out of a fit in floating point and may differ from rD in its last
        // digits, so the two are compared as printed with one decimal.
        QCOMPARE(Formato::m(*r->rD, 1), Formato::m(rD, 1));
        Renglon* fila = nullptr;
        for (Renglon* renglon : con.vista->findChildren<Renglon*>())
            if (renglon->mostrados(1000).first.startsWith(QLatin1String("r_D")))
                fila = renglon;
        QVERIFY(fila);
        // The same verdict is checked in two places, the amber of the card's row and the state of
        // the model's reading, so that the two can't come to disagree about which side of 5 m a
        // distance falls on.
        QCOMPARE(enAmbar(fila), alta);
        std::optional<Lectura> lectura;
        for (const Lectura& l : con.modelo->lecturas())
            if (l.rotulo == QStringLiteral("Distancia de distracción"))
                lectura = l;
        QVERIFY(lectura);
        QCOMPARE(lectura->valor, Formato::m(rD, 1));
        QCOMPARE(lectura->estado, alta ? Lectura::Estado::aviso(QStringLiteral("ALTA")) : Lectura::Estado::bien(QStringLiteral("BIEN")));
    }

    void stiDeUnPuntoEnSuBorde_data()
    {
        QTest::addColumn<double>("sti");
        QTest::addColumn<bool>("distrae");
        QTest::newRow("0.49") << 0.49 << false;
        QTest::newRow("0.50") << 0.50 << true;
        QTest::newRow("0.51") << 0.51 << true;
    }
    void stiDeUnPuntoEnSuBorde()
    {
        QFETCH(double, sti);
        QFETCH(bool, distrae);
        // The second point is there because a lone one would give a note instead of rows. Its STI
        // of 0.66 would distract too, so only the first row is examined for amber.
        Con<OficinaPro> con(oficinaCon({{0, {8, sti, 44}}, {1, {3, 0.66, 50}}}), Vista::analisis, {320, 600}, 1);
        const auto renglones = con.vista->findChildren<Renglon*>();
        QCOMPARE(renglones.size(), 2);
        QCOMPARE(renglones.front()->mostrados(1000).second, QString::asprintf("%.2f", sti));
        QCOMPARE(enAmbar(renglones.front()), distrae);
    }

    void tresNumerosDeLaOficina()
    {
        Con<OficinaPro> con(EjemplosPro::oficina(), Vista::analisis, {320, 700}, 0);
        const auto r = Proyectos::resultadoOficina(*con.modelo->proyecto());
        QVERIFY(r && r->rD);
        // The large figure is found by its object name, as the card holds other texts. It carries
        // the distraction distance with one decimal and no unit, and the three rows are counted
        // apart from it.
        auto* cifra = con.vista->findChild<Texto*>(QStringLiteral("cifra"));
        QVERIFY(cifra);
        QCOMPARE(cifra->fuente(), QString::asprintf("%.1f", *r->rD));
        QCOMPARE(con.vista->findChildren<Renglon*>().size(), 3);
    }
};

// Supplies the main function, with the application object the widgets need, and runs the slots.
// The test class is declared in a .cpp, so its moc output has to be included at the end of this
// same file for the slots to be found.
QTEST_MAIN(PruebaLienzoPro)
#include "tst_lienzo_pro.moc"
