// Open tabs, opening packages, closing and saving, as the tab bar and the menus drive them.

#include "tests/RutasDePruebas.h"
#include "Entorno.h"

#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Archivo/Archivo.h"
#include "Negocio/Archivo/Recientes.h"
#include "Negocio/Archivo/Topes.h"
#include "Negocio/Estudio/CopiaDeRespaldo.h"
#include "Negocio/Estudio/EnDisco.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Negocio/Medicion/HilosDeCalculo.h"
#include "tests/Aperturas.h"
#include "tests/TopeDeEscritura.h"

#include <QDir>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <atomic>
#include <cmath>
#include <functional>
#include <thread>

// The saving thread held busy (a sync on a slow disk) until let go, at the latest when
// this goes.
class GuardadoRetenido {
public:
    // The task takes its own share of the flag instead of a pointer to this object. It is queued
    // on construction, so a save started afterwards lines up behind it; building this after the
    // edit's save was queued would hold nothing back.
    GuardadoRetenido()
    {
        Medicion::hiloDeGuardado().start([suelto = suelto_] {
            while (!*suelto)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        });
    }
    // The order is fixed: let the task go, join the helper thread, then drain the pool. Draining
    // first would wait forever on a task whose flag nobody raises.
    ~GuardadoRetenido()
    {
        soltar();
        // Destroying a std::thread that is still joinable ends the program, and one exists here
        // only if soltarEn was called. Without that call the member is empty and the join is
        // skipped.
        if (soltador_.joinable())
            soltador_.join();
        // Waits for whatever was queued behind the held task as well, so a save begun in one test
        // does not reach the disk during the next.
        Medicion::hiloDeGuardado().waitForDone();
    }
    GuardadoRetenido(const GuardadoRetenido&) = delete;
    GuardadoRetenido& operator=(const GuardadoRetenido&) = delete;
    // The flag goes one way and may be raised twice, as happens when a test lets go and the
    // destructor does so again. This does not wait for the queued saves: a caller that wants the
    // document on disk waits for guardadoPendiente() to fall.
    void soltar() { *suelto_ = true; }
    // Let go from another thread after `ms`, while this one waits for the disk.
    void soltarEn(int ms)
    {
        // To be called at most once per object, since assigning over a std::thread that is still
        // joinable terminates the program. The flag is captured by value, so the sleeping thread
        // does not touch this object.
        soltador_ = std::thread([suelto = suelto_, ms] {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            *suelto = true;
        });
    }

private:
    // Written by the test's thread or by the helper thread and read in a loop by the saving
    // thread, hence atomic; shared because the two lambdas hold it too.
    const std::shared_ptr<std::atomic<bool>> suelto_ = std::make_shared<std::atomic<bool>>(false);
    std::thread soltador_;
};

// Qt Test runs each private slot as a test, once per row where a slot with the same name and
// `_data` supplies rows. The tests build their own EstudioFacade but share the temporary folder,
// the recent list and the settings, so each gives its packages names no other test uses, and the
// ones that change a setting put it back.
class PruebaProyectos : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta;

    // The title is matched by its beginning and the tone exactly, so a caller can leave out the
    // tail of a long title. A notice with the right words and another tone does not count.
    static bool hayAviso(const EstudioFacade& e, const QString& inicio, Aviso::Tono tono)
    {
        return std::any_of(e.avisos().begin(), e.avisos().end(),
                           [&](const Aviso& a) { return a.titulo.startsWith(inicio) && a.tono == tono; });
    }

    // For tests that let the autosave run by itself and wait for it with QTRY_VERIFY, which gives
    // up after five seconds by default. Tests that save through guardarAhora or by closing mostly
    // leave the facade's own times in place.
    static EstudioFacade::Tiempos rapidos() { return {std::chrono::milliseconds(50), std::chrono::milliseconds(8000)}; }

private slots:
    void initTestCase()
    {
        // A failure in initTestCase makes Qt Test skip the remaining tests, so none of them runs
        // with a folder that could not be created.
        QVERIFY(carpeta.isValid());
        Entorno::preparar(carpeta);
    }

    // Opening a package that already has a tab goes back to that tab and reads nothing into it:
    // the name stays «Sala» although the disk says «Cambiado fuera» by then.
    void abrirElMismoPaqueteDosVecesDejaUnaPestana()
    {
        EstudioFacade e;
        const Proyecto p = Entorno::proyecto(QStringLiteral("Sala"));
        const QString ruta = Entorno::paquete(carpeta, p, QStringLiteral("dos-veces"));
        e.abrirArchivo(ruta);
        // The file changes on disk; the open document must not.
        Proyecto otro = p;
        otro.nombre = QStringLiteral("Cambiado fuera");
        Archivo::guardar(otro, ruta, Archivo::Paquete::existente);
        // The trailing slash makes a different string for the same folder, so comparing the paths
        // as they were typed would give a second tab. The recent list below must also hold the
        // path without the slash.
        e.abrirArchivo(ruta + QStringLiteral("/"));
        QCOMPARE(e.abiertos().size(), size_t(1));
        QCOMPARE(e.proyecto()->nombre, QStringLiteral("Sala"));
        QCOMPARE(Recientes::guardadas().value(0), ruta);
    }

    // Once a package is open its text is written, without saving, when nothing waits: the
    // first save after an edit then copies what did not change. The opening itself does
    // not pay for it, and the document on disk stays as it was.
    void alAbrirSeRecuerdaElTextoSinGuardar()
    {
        EstudioFacade e;
        const Proyecto p = Entorno::proyecto(QStringLiteral("Recordada"));
        const QString ruta = Entorno::paquete(carpeta, p, QStringLiteral("recordada"));
        // Reads the raw bytes, so that even a rewrite with equal content but another layout would
        // show. A file that cannot be opened gives an empty array.
        const auto documento = [&] {
            QFile f(ruta + QStringLiteral("/proyecto.json"));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QByteArray antes = documento();
        e.abrirArchivo(ruta);
        QVERIFY(e.activoID());
        const QUuid id = *e.activoID();
        // Holds because no event has been processed since the opening: the text is prepared later,
        // from the event loop. QTRY_VERIFY on the next line runs that loop until it is there.
        QVERIFY(EnDisco::de(e).procedencias.value(id).recuerdo.vacio());
        QTRY_VERIFY(!EnDisco::de(e).procedencias.value(id).recuerdo.vacio());
        QCOMPARE(documento(), antes);
    }

    // Both packages hold the same project id under different paths. Tabs are told apart by that
    // id, so the copy cannot be opened beside the original; the person gets a notice and stays on
    // the tab they were on.
    void unaCopiaDelMismoProyectoAvisaYNoActivaLaOtra()
    {
        EstudioFacade e;
        const Proyecto p = Entorno::proyecto(QStringLiteral("Original"));
        const QString ruta = Entorno::paquete(carpeta, p, QStringLiteral("original"));
        const QString copia = Entorno::paquete(carpeta, p, QStringLiteral("copia"));
        const Proyecto otro = Entorno::proyecto(QStringLiteral("Otro"));
        e.abrirArchivo(ruta);
        // A third project is made active on purpose. With «Original» in front, a facade that
        // wrongly switched to it could not be told from one that stayed put.
        e.abrir(otro, std::nullopt);
        QCOMPARE(e.activoID(), std::optional<QUuid>(otro.id));

        e.abrirArchivo(copia);
        QCOMPARE(e.abiertos().size(), size_t(2));
        QCOMPARE(e.activoID(), std::optional<QUuid>(otro.id));
        QVERIFY(hayAviso(e, QStringLiteral("«Original» ya está abierto"), Aviso::Tono::cuidado));
    }

    // A damaged file whose room no real room matches is refused on opening, with the
    // reason, before anything (modes, readings) is computed from it.
    void unRecintoQueNingunaSalaTieneNoSeAbre_data()
    {
        // The second column is the measure as it has to appear in the message, in the short
        // exponent form: 1e30 is shown as 1e+30.
        QTest::addColumn<QString>("fixtura");
        QTest::addColumn<QString>("medida");
        QTest::newRow("1e30 m de ancho") << "hostil-recinto-1e30.json" << "1e+30 m en «vertices»";
        QTest::newRow("2.2e124 m de largo") << "hostil-recinto-2e124.json" << "2.2e+124 m en «vertices»";
    }
    void unRecintoQueNingunaSalaTieneNoSeAbre()
    {
        QFETCH(QString, fixtura);
        QFETCH(QString, medida);
        EstudioFacade e;
        const QString ruta = carpeta.filePath(fixtura + QStringLiteral(".qlv"));
        QDir().mkpath(ruta);
        // QFile::copy does not overwrite, so a document already at that place would make the copy
        // fail.
        QFile::remove(ruta + QStringLiteral("/proyecto.json"));
        QVERIFY(QFile::copy(RutasDePruebas::fixturas() + QStringLiteral("/") + fixtura, ruta + QStringLiteral("/proyecto.json")));
        QString motivo;
        // The error is caught to look at its reason. If nothing is thrown, `motivo` stays empty
        // and the first check below fails, so a package that opens by mistake is noticed.
        try {
            e.abrirArchivo(ruta);
        } catch (const Archivo::Error& error) {
            motivo = error.motivo;
        }
        QVERIFY2(motivo.startsWith(QStringLiteral("El recinto tiene una medida que ninguna sala tiene")), qPrintable(motivo));
        QVERIFY2(motivo.contains(medida), qPrintable(motivo));
        QVERIFY(e.abiertos().empty());
        // A refused package must not enter the recent list either, or the list would offer a file
        // that cannot be opened.
        QVERIFY(!Recientes::guardadas().contains(ruta));
    }

    // Sizes no room has, in a document small enough to open, are refused with the reason
    // before any computation (the measurement view's grids, the stroking of the walls)
    // runs away on them; so are documents too large for any job.
    void tamanosQueNingunaSalaTieneNoSeAbren_data()
    {
        QTest::addColumn<QJsonObject>("documento");
        QTest::addColumn<QString>("motivo");
        // Each row starts from a document that the program itself wrote and changes one thing in
        // it, so the refusal can be put down to that change.
        const QJsonObject base = Archivo::leerDocumento(Entorno::paquete(carpeta, Entorno::proyecto(QStringLiteral("Base")),
                                                                         QStringLiteral("tamanos")));
        // QJsonObject and QJsonArray hand out copies, so a changed room has to be put back into
        // its array and the array back into the document. Without the last two steps the row would
        // test the unchanged base.
        const auto conRecinto = [&](const std::function<void(QJsonObject&)>& cambio) {
            QJsonObject documento = base;
            QJsonArray recintos = documento.value(QStringLiteral("recintos")).toArray();
            QJsonObject recinto = recintos.at(0).toObject();
            cambio(recinto);
            recintos.replace(0, recinto);
            documento.insert(QStringLiteral("recintos"), recintos);
            return documento;
        };
        const auto conVertices = [&](const std::vector<std::pair<double, double>>& puntos) {
            QJsonArray vertices;
            for (const auto& [x, y] : puntos)
                vertices.append(QJsonObject{{"x", x}, {"y", y}});
            return conRecinto([&](QJsonObject& r) { r.insert(QStringLiteral("vertices"), vertices); });
        };
        // A square of 1000 m with only four corners: the count is ordinary and the size alone is
        // refused.
        QTest::newRow("un kilómetro por lado") << conVertices({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}})
                                               << "ninguna sala tiene: 1000 m en «vertices»";
        std::vector<std::pair<double, double>> azar, circulo;
        // A small generator with a fixed seed, so that each run tries the same polygon. The
        // unsigned product wraps at 2^32, and dividing by 2^32 gives a number from 0 up to but not
        // including 1. From 7 the first step is 7 · 1664525 + 1013904223 = 1025555898, about
        // 0.2388, which makes a coordinate of some 2388 m.
        quint32 semilla = 7;
        const auto siguiente = [&] { return double(semilla = semilla * 1664525u + 1013904223u) / 4294967296.0; };
        for (int i = 0; i < 300; ++i)
            azar.emplace_back(siguiente() * 10000, siguiente() * 10000);
        // These points break two rules, being too many and too far apart. The expected text names
        // the count, so the count has to be judged before the size.
        QTest::newRow("300 vértices al azar en 10 km") << conVertices(azar) << "300 elementos en «vertices»";
        // A regular polygon of radius 4 around (5, 5): its coordinates lie between 1 and 9, a span
        // of about 8 m that a room can have. Only the number of vertices is left as a reason to
        // refuse it.
        for (int i = 0; i < 65; ++i)
            circulo.emplace_back(5 + 4 * std::cos(i * 2 * M_PI / 65), 5 + 4 * std::sin(i * 2 * M_PI / 65));
        QTest::newRow("65 vértices en 8 m") << conVertices(circulo) << "65 elementos en «vertices»";
        // Zero, a negative value and a tiny positive one are three separate rows because a check
        // for `alto > 0` alone would let the third through.
        QTest::newRow("alto 0") << conRecinto([](QJsonObject& r) { r.insert(QStringLiteral("alto"), 0); })
                                << "ninguna sala tiene: 0 m en «alto»";
        QTest::newRow("alto negativo") << conRecinto([](QJsonObject& r) { r.insert(QStringLiteral("alto"), -2.5); })
                                       << "ninguna sala tiene: -2.5 m en «alto»";
        // A design over such a room read "0 of 0 bands within the target", as if met.
        QTest::newRow("alto de un nanómetro") << conRecinto([](QJsonObject& r) { r.insert(QStringLiteral("alto"), 1e-9); })
                                              << "ninguna sala tiene: 1e-09 m en «alto»";
        // A thousand copies of one valid room: each would pass alone, so the refusal has to come
        // from counting them.
        QJsonObject muchos = base;
        QJsonArray recintos;
        for (int i = 0; i < 1000; ++i)
            recintos.append(base.value(QStringLiteral("recintos")).toArray().at(0));
        muchos.insert(QStringLiteral("recintos"), recintos);
        QTest::newRow("mil recintos") << muchos << "El proyecto tiene 1000 recintos";
        QJsonObject nombreLargo = base;
        // 2 · 1024 · 1024 is the 2097152 in the expected text. At one byte per letter the document
        // stays near 2 MB, under the 16 MB a document may weigh, so it is the length of the text
        // that gets it refused.
        nombreLargo.insert(QStringLiteral("nombre"), QString(2 * 1024 * 1024, QLatin1Char('n')));
        QTest::newRow("un nombre de 2 M caracteres") << nombreLargo << "tiene un texto de 2097152 caracteres";
    }
    void tamanosQueNingunaSalaTieneNoSeAbren()
    {
        QFETCH(QJsonObject, documento);
        QFETCH(QString, motivo);
        EstudioFacade e;
        // The row's name becomes the package's name, which gives each row a package of its own.
        const QString ruta = carpeta.filePath(QStringLiteral("%1.qlv").arg(QTest::currentDataTag()));
        // Written as JSON and not through a Proyecto, so the impossible value reaches the disk
        // just as the row built it.
        Archivo::guardarDocumento(documento, ruta, Archivo::Paquete::nuevo);
        QString razon;
        try {
            e.abrirArchivo(ruta);
        } catch (const Archivo::Error& error) {
            razon = error.motivo;
        }
        QVERIFY2(razon.contains(motivo), qPrintable(razon));
        QVERIFY(e.abiertos().empty());
        QVERIFY(!Recientes::guardadas().contains(ruta));
    }

    // The weight is judged before the text is read: 17 MB of zeros are not JSON either, yet the
    // expected message speaks of the weight and not of a syntax error.
    void unDocumentoEnormeNoSeLee()
    {
        EstudioFacade e;
        const QString ruta = carpeta.filePath(QStringLiteral("enorme.qlv"));
        QVERIFY(QDir().mkpath(ruta));
        QFile documento(ruta + QStringLiteral("/proyecto.json"));
        QVERIFY(documento.open(QIODevice::WriteOnly));
        QVERIFY(documento.resize(qint64(17) * 1024 * 1024)); // sparse: nothing written
        documento.close();
        try {
            e.abrirArchivo(ruta);
            // Reached only if the opening did not throw. QFAIL records the failure and returns
            // from the test.
            QFAIL("opened a document larger than any job writes");
        } catch (const Archivo::Error& error) {
            QCOMPARE(error.motivo, QStringLiteral("«proyecto.json» pesa 17 MB; un proyecto no pasa de 16 MB."));
        }
        QVERIFY(e.abiertos().empty());
    }

    // What a newer version wrote and this one does not know stays in the document through
    // an edit and a save, at every level where it was.
    void loQueEscribioUnaVersionNuevaSeConserva()
    {
        EstudioFacade e;
        e.ponerTiempos(rapidos());
        // A sweep with one take is added so that the saved document has a `tomas` level to carry
        // an unknown member too.
        Proyecto p = Entorno::proyecto(QStringLiteral("Futuro"));
        Barrido barrido;
        barrido.tomas.push_back(Toma{});
        p.barridos.push_back(barrido);
        const QString ruta = Entorno::paquete(carpeta, p, QStringLiteral("futuro"));

        QJsonObject documento = Archivo::leerDocumento(ruta);
        const QJsonObject nuevo{{"modo", "nuevo"}, {"capas", QJsonArray{1, 2}}};
        documento.insert(QStringLiteral("futuro"), nuevo);
        // From here each level is taken out as a copy, given a member the program does not know,
        // and put back from the inside out. A level not put back would leave the test without its
        // case there.
        QJsonObject plan = documento.value(QStringLiteral("plan")).toObject();
        plan.insert(QStringLiteral("rejilla"), 0.5);
        documento.insert(QStringLiteral("plan"), plan);
        QJsonArray recintos = documento.value(QStringLiteral("recintos")).toArray();
        QJsonObject recinto = recintos.at(0).toObject();
        recinto.insert(QStringLiteral("acabado"), QStringLiteral("fino"));
        QJsonArray vertices = recinto.value(QStringLiteral("vertices")).toArray();
        // Each vertex gets its own index as `z`, so a save that kept the values but attached them
        // to the wrong vertices would be caught.
        for (int i = 0; i < vertices.size(); ++i) {
            QJsonObject v = vertices.at(i).toObject();
            v.insert(QStringLiteral("z"), i);
            vertices.replace(i, v);
        }
        recinto.insert(QStringLiteral("vertices"), vertices);
        recintos.replace(0, recinto);
        documento.insert(QStringLiteral("recintos"), recintos);
        QJsonArray barridos = documento.value(QStringLiteral("barridos")).toArray();
        QJsonObject b = barridos.at(0).toObject();
        QJsonArray tomas = b.value(QStringLiteral("tomas")).toArray();
        QJsonObject toma = tomas.at(0).toObject();
        toma.insert(QStringLiteral("espectro"), QJsonArray{0.1, 0.2});
        tomas.replace(0, toma);
        b.insert(QStringLiteral("tomas"), tomas);
        barridos.replace(0, b);
        documento.insert(QStringLiteral("barridos"), barridos);
        Archivo::guardarDocumento(documento, ruta, Archivo::Paquete::existente);

        e.abrirArchivo(ruta);
        e.renombrar(p.id, QStringLiteral("Futuro 1"));
        e.guardarAhora(false);
        // A later save keeps them too.
        e.renombrar(p.id, QStringLiteral("Futuro editado"));
        // The edit touches a vertex that also carries an unknown `z`. Keeping unknown members only
        // in the parts that did not change would fail here.
        e.cambiarRecinto(QStringLiteral("Muro movido"), QString(), [](Recinto& r) { r.vertices[1].x = 5.5; });
        e.guardarAhora(false);

        // Compared as JSON, since these members are unknown to the program and would not be
        // visible in a Proyecto.
        const QJsonObject guardado = Archivo::leerDocumento(ruta);
        QCOMPARE(guardado.value(QStringLiteral("nombre")).toString(), QStringLiteral("Futuro editado"));
        QCOMPARE(guardado.value(QStringLiteral("futuro")).toObject(), nuevo);
        QCOMPARE(guardado.value(QStringLiteral("plan")).toObject().value(QStringLiteral("rejilla")).toDouble(), 0.5);
        const QJsonObject r = guardado.value(QStringLiteral("recintos")).toArray().at(0).toObject();
        QCOMPARE(r.value(QStringLiteral("acabado")).toString(), QStringLiteral("fino"));
        const QJsonArray vs = r.value(QStringLiteral("vertices")).toArray();
        QCOMPARE(vs.at(1).toObject().value(QStringLiteral("x")).toDouble(), 5.5);
        // A missing `z` reads as -1, which is no index. With the usual default of 0, vertex 0
        // would pass even after losing its member.
        for (int i = 0; i < vs.size(); ++i)
            QCOMPARE(vs.at(i).toObject().value(QStringLiteral("z")).toInt(-1), i);
        const QJsonObject t = guardado.value(QStringLiteral("barridos"))
                                  .toArray().at(0).toObject().value(QStringLiteral("tomas")).toArray().at(0).toObject();
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // argument in two.
        QCOMPARE(t.value(QStringLiteral("espectro")).toArray(), (QJsonArray{0.1, 0.2}));
    }

    // The autosave reads nothing back: after the open, two saves of a package holding a
    // newer version's member keep it without opening the document again.
    void dosGuardadosNoAbrenElDocumento()
    {
        EstudioFacade e;
        e.ponerTiempos(rapidos());
        const Proyecto p = Entorno::proyecto(QStringLiteral("Sin releer"));
        const QString ruta = Entorno::paquete(carpeta, p, QStringLiteral("sin-releer"));
        QJsonObject documento = Archivo::leerDocumento(ruta);
        documento.insert(QStringLiteral("futuro"), QStringLiteral("de una versión nueva"));
        Archivo::guardarDocumento(documento, ruta, Archivo::Paquete::existente);

        // Set up after the document has been prepared, so the reads and writes above are not
        // counted. The one opening expected at first is the one made by abrirArchivo.
        Aperturas aperturas(ruta, QStringLiteral("proyecto.json"));
        QVERIFY(aperturas.vigilando());
        e.abrirArchivo(ruta);
        QCOMPARE(aperturas.cuantas(), 1);
        e.renombrar(p.id, QStringLiteral("Uno"));
        // Both conditions are needed: `sucio` falls once the save is on its way, and
        // guardadoPendiente() stays true until the document has landed.
        QTRY_VERIFY(!e.activo()->sucio && !e.guardadoPendiente());
        e.renombrar(p.id, QStringLiteral("Dos"));
        QTRY_VERIFY(!e.activo()->sucio && !e.guardadoPendiente());
        // Has to come before the check that reads the document back, because that reading would
        // itself be counted.
        QCOMPARE(aperturas.cuantas(), 1);

        const QJsonObject guardado = Archivo::leerDocumento(ruta);
        QCOMPARE(guardado.value(QStringLiteral("nombre")).toString(), QStringLiteral("Dos"));
        QCOMPARE(guardado.value(QStringLiteral("futuro")).toString(), QStringLiteral("de una versión nueva"));
    }

    // Another program saved the package while it was open here: the autosave does not put
    // this version back over it, asks which one stays, and does what the person chose.
    void loQueOtroGuardoNoSePisaEnSilencio_data()
    {
        QTest::addColumn<QString>("eleccion");
        QTest::newRow("guardar la mía") << "sobrescribir";
        QTest::newRow("abrir la del disco") << "recargar";
    }
    void loQueOtroGuardoNoSePisaEnSilencio()
    {
        QFETCH(QString, eleccion);
        EstudioFacade e;
        e.ponerTiempos(rapidos());
        const Proyecto p = Entorno::proyecto(QStringLiteral("Compartido"));
        const QString ruta = Entorno::paquete(carpeta, p, QStringLiteral("compartido-") + eleccion);
        e.abrirArchivo(ruta);
        e.renombrar(p.id, QStringLiteral("Aquí"));
        // This first save of our own must land before the other program writes, so that the later
        // conflict is measured against a document this facade wrote itself.
        QTRY_VERIFY(!e.activo()->sucio && !e.guardadoPendiente());

        // The other program opened it before our rename was saved, and saves its own.
        Proyecto suyo = p;
        suyo.cliente = QStringLiteral("Cliente de allá");
        Archivo::guardar(suyo, ruta, Archivo::Paquete::existente);
        const QByteArray suyoEnDisco = [&] {
            QFile f(ruta + QStringLiteral("/proyecto.json"));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();

        e.renombrar(p.id, QStringLiteral("Aquí otra vez"));
        // The title keeps the name the project had when the conflict was found. The tab is renamed
        // once more below, and the notice is still looked up by this text.
        const QString titulo = QStringLiteral("«Aquí otra vez» cambió en el disco");
        QTRY_VERIFY(hayAviso(e, titulo, Aviso::Tono::mal));
        QVERIFY(e.activo()->sucio);
        // Edits go on and the autosave keeps waiting for the choice.
        e.renombrar(p.id, QStringLiteral("Aquí tres"));
        // Pending falls although the edit is not on disk: the attempt ended without writing, which
        // is why the tab stays changed and the disk is checked next.
        QTRY_VERIFY(!e.guardadoPendiente());
        QCOMPARE(Archivo::abrir(ruta).cliente, QStringLiteral("Cliente de allá"));
        QFile enDisco(ruta + QStringLiteral("/proyecto.json"));
        QVERIFY(enDisco.open(QIODevice::ReadOnly));
        // Compared byte for byte, which also rules out a rewrite of the other program's document
        // with the same content.
        QCOMPARE(enDisco.readAll(), suyoEnDisco);
        enDisco.close();

        const auto aviso = std::find_if(e.avisos().begin(), e.avisos().end(),
                                        [&](const Aviso& a) { return a.titulo == titulo; });
        QVERIFY(aviso != e.avisos().end());
        QCOMPARE(aviso->acciones.size(), size_t(2));
        QCOMPARE(aviso->acciones[0].titulo, QStringLiteral("Guardar la mía"));
        QCOMPARE(aviso->acciones[1].titulo, QStringLiteral("Abrir la del disco"));
        // Copied out of the list because carrying out the action removes the notice, and an
        // iterator or reference into avisos() would not outlive that.
        const Aviso elegido = *aviso;
        e.accionDeAviso(elegido, elegido.acciones[eleccion == QLatin1String("sobrescribir") ? 0 : 1]);

        if (eleccion == QLatin1String("sobrescribir")) {
            const Proyecto guardado = Archivo::abrir(ruta);
            QCOMPARE(guardado.nombre, QStringLiteral("Aquí tres"));
            // Keeping ours replaces the whole document: the other program's client goes, and the
            // two versions are not merged.
            QCOMPARE(guardado.cliente, p.cliente);
        } else {
            QCOMPARE(e.proyecto()->cliente, QStringLiteral("Cliente de allá"));
            // Taking the one on disk drops the three renames made here, and the name is again the
            // one both started from.
            QCOMPARE(e.proyecto()->nombre, p.nombre);
            QCOMPARE(Archivo::abrir(ruta).cliente, QStringLiteral("Cliente de allá"));
        }
        QVERIFY(!e.activo()->sucio);
        QVERIFY(std::none_of(e.avisos().begin(), e.avisos().end(), [&](const Aviso& a) { return a.titulo == titulo; }));
        // Later edits save as usual.
        e.renombrar(p.id, QStringLiteral("Después"));
        QTRY_VERIFY(!e.activo()->sucio && !e.guardadoPendiente());
        QCOMPARE(Archivo::abrir(ruta).nombre, QStringLiteral("Después"));
    }

    // The text breaks off in the middle of an object, so the parser fails. The error must reach
    // the caller, with no tab left half open and nothing added to the recent list.
    void unPaqueteIlegibleNoCambiaNada()
    {
        EstudioFacade e;
        const QString ruta = carpeta.filePath(QStringLiteral("roto.qlv"));
        QDir().mkpath(ruta);
        QFile f(ruta + QStringLiteral("/proyecto.json"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("{ no es json");
        f.close();
        QVERIFY_THROWS_EXCEPTION(Archivo::Error, e.abrirArchivo(ruta));
        QVERIFY(e.abiertos().empty());
        QVERIFY(!Recientes::guardadas().contains(ruta));
    }

    void cerrarEligeLaPestanaSiguiente_data()
    {
        QTest::addColumn<int>("activa");
        QTest::addColumn<int>("cerrada");
        QTest::addColumn<int>("esperada");
        // The numbers are places in the order of opening, before the close. Closing 1 while it is
        // active moves to its right neighbour, project 2, which by then sits in second place.
        QTest::newRow("activa del medio") << 1 << 1 << 2;
        // With nothing to the right, the choice falls on the left neighbour.
        QTest::newRow("activa la última") << 2 << 2 << 1;
        // Closing a tab in the background leaves the active one alone.
        QTest::newRow("una de fondo") << 0 << 2 << 0;
    }

    void cerrarEligeLaPestanaSiguiente()
    {
        QFETCH(int, activa);
        QFETCH(int, cerrada);
        QFETCH(int, esperada);
        EstudioFacade e;
        std::vector<Proyecto> ps;
        for (int i = 0; i < 3; ++i) {
            ps.push_back(Entorno::proyecto(QString::number(i)));
            e.abrir(ps.back(), std::nullopt);
        }
        // Opening a project also makes it the active one, so after the loop the last would be in
        // front; the row's choice has to be set here.
        e.ponerActivoID(ps[activa].id);
        e.cerrarPestana(ps[cerrada].id);
        QCOMPARE(e.abiertos().size(), size_t(2));
        QCOMPARE(e.activoID(), std::optional<QUuid>(ps[esperada].id));
    }

    void cerrarLaUltimaAvisaUnaVezSinActivo()
    {
        EstudioFacade e;
        const Proyecto p = Entorno::proyecto(QStringLiteral("Solo"));
        e.abrir(p, std::nullopt);
        int veces = 0;
        bool sinActivo = false;
        // By the time the callback runs there must be no active project, so that whoever listens
        // can already switch to an empty window. It is counted as well, since running it twice
        // would repeat that switch.
        e.ponerAlQuedarseSinProyectos([&] {
            ++veces;
            sinActivo = !e.activoID().has_value();
        });
        e.cerrarPestana(p.id);
        QCOMPARE(veces, 1);
        QVERIFY(sinActivo);
    }

    void guardarConAvisos_data()
    {
        QTest::addColumn<bool>("conArchivo");
        QTest::addColumn<bool>("conPestana");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<int>("tono");
        // Nothing was edited in this row, and «Guardado» is still said: a person who asks to save
        // gets an answer even when there was nothing new to write.
        QTest::newRow("con paquete") << true << true << QStringLiteral("Guardado") << int(Aviso::Tono::bien);
        QTest::newRow("ejemplo") << false << true << QStringLiteral("Este proyecto no tiene archivo") << int(Aviso::Tono::cuidado);
        QTest::newRow("sin pestañas") << false << false << QStringLiteral("Este proyecto no tiene archivo") << int(Aviso::Tono::cuidado);
    }

    void guardarConAvisos()
    {
        QFETCH(bool, conArchivo);
        QFETCH(bool, conPestana);
        QFETCH(QString, titulo);
        QFETCH(int, tono);
        EstudioFacade e;
        Proyecto p = Entorno::proyecto(QStringLiteral("Aviso"));
        if (conPestana)
            e.abrir(p, conArchivo ? std::optional<QString>(Entorno::paquete(carpeta, p, QStringLiteral("aviso"))) : std::nullopt);
        e.guardarAhora(true);
        QCOMPARE(e.avisos().size(), size_t(1));
        QCOMPARE(e.avisos().back().titulo, titulo);
        QCOMPARE(int(e.avisos().back().tono), tono);
    }

    // B is the tab in front and A sits behind it. One call saves both: A's failure is reported
    // under its package's name, B is written all the same, and the general «Guardado» is withheld
    // because not everything was saved.
    void unFalloDeFondoNoImpideLosDemas()
    {
        EstudioFacade e;
        const Proyecto a = Entorno::proyecto(QStringLiteral("A"));
        const Proyecto b = Entorno::proyecto(QStringLiteral("B"));
        const QString rutaA = Entorno::paquete(carpeta, a, QStringLiteral("falla-a"));
        const QString rutaB = Entorno::paquete(carpeta, b, QStringLiteral("bien-b"));
        e.abrirArchivo(rutaA);
        e.abrirArchivo(rutaB);
        e.renombrar(a.id, QStringLiteral("A2"));
        e.renombrar(b.id, QStringLiteral("B2"));
        QVERIFY(QDir(rutaA).removeRecursively()); // the package vanished from under us

        e.guardarAhora(true);
        QVERIFY(hayAviso(e, QStringLiteral("No se pudo guardar falla-a.qlv"), Aviso::Tono::mal));
        QVERIFY(!hayAviso(e, QStringLiteral("Guardado"), Aviso::Tono::bien));
        QVERIFY(e.ultimoError().has_value());
        QCOMPARE(Archivo::abrir(rutaB).nombre, QStringLiteral("B2"));
        // Tabs keep the order of opening, so 0 is A and 1 is B. A stays marked as changed and can
        // be tried again.
        QVERIFY(e.abiertos()[0].sucio);
        QVERIFY(!e.abiertos()[1].sucio);
    }

    // Closing must not throw away work that could not be written.
    void cerrarTrasUnFalloNoPierdeNadaSinPreguntar()
    {
        EstudioFacade e;
        const Proyecto a = Entorno::proyecto(QStringLiteral("Perdible"));
        const QString ruta = Entorno::paquete(carpeta, a, QStringLiteral("perdible"));
        e.abrirArchivo(ruta);
        e.renombrar(a.id, QStringLiteral("Perdible 2"));
        QVERIFY(QDir(ruta).removeRecursively());

        // The close tries to save first. As that fails, the tab stays open with its change and a
        // notice offers two actions.
        e.cerrarPestana(a.id);
        QCOMPARE(e.abiertos().size(), size_t(1));
        QVERIFY(e.abiertos().front().sucio);
        QVERIFY(hayAviso(e, QStringLiteral("No se cerró «Perdible 2»"), Aviso::Tono::mal));
        const Aviso& aviso = e.avisos().back();
        QCOMPARE(aviso.acciones.size(), size_t(2));

        // Retrying after the folder is back saves it, and then it closes normally.
        QDir().mkpath(ruta);
        // Only the empty folder is back, without a document in it, and that is enough for the save
        // to go through. This second close ends in a written package, unlike the next test, where
        // the folder stays missing.
        e.cerrarPestana(a.id);
        QVERIFY(e.abiertos().empty());
        QCOMPARE(Archivo::abrir(ruta).nombre, QStringLiteral("Perdible 2"));
    }

    // The first close warns and keeps the tab; a second one while the save still fails is taken as
    // the person's answer and discards the change. Without this a tab whose folder is gone could
    // never be closed.
    void elSegundoCierreCierraSinGuardar()
    {
        EstudioFacade e;
        const Proyecto a = Entorno::proyecto(QStringLiteral("Sin remedio"));
        const QString ruta = Entorno::paquete(carpeta, a, QStringLiteral("sin-remedio"));
        e.abrirArchivo(ruta);
        e.renombrar(a.id, QStringLiteral("X"));
        QVERIFY(QDir(ruta).removeRecursively());
        e.cerrarPestana(a.id);
        QCOMPARE(e.abiertos().size(), size_t(1));
        e.cerrarPestana(a.id);
        QVERIFY(e.abiertos().empty());
    }

    void variosCambiosSeGuardanUnaVez()
    {
        EstudioFacade e;
        e.ponerTiempos(rapidos());
        const Proyecto p = Entorno::proyecto(QStringLiteral("Ráfaga"));
        const QString ruta = Entorno::paquete(carpeta, p, QStringLiteral("rafaga"));
        e.abrirArchivo(ruta);
        QSignalSpy pendiente(&e, &EstudioFacade::guardadoPendienteCambio);
        e.renombrar(p.id, QStringLiteral("Uno"));
        e.renombrar(p.id, QStringLiteral("Dos"));
        // Each edit announces itself, so two renames give two signals, but they share one wait and
        // one write.
        QCOMPARE(pendiente.count(), 2);
        QVERIFY(e.guardadoPendiente());
        // No event has been processed since the renames, so the autosave cannot have run yet and
        // the disk still holds the first name.
        QCOMPARE(Archivo::abrir(ruta).nombre, QStringLiteral("Ráfaga"));
        QTRY_VERIFY(!e.activo()->sucio && !e.guardadoPendiente());
        QCOMPARE(Archivo::abrir(ruta).nombre, QStringLiteral("Dos"));
        // The single write carries both history lines: joining saves must not join the edits.
        QCOMPARE(Archivo::abrir(ruta).historial.size(), size_t(2));
    }

    // A save's document goes to the disk on a thread of its own: while the disk holds it
    // (here that thread is busy with a slow sync before it) the window's thread goes on, the
    // save is still pending, nothing is reported saved and the document on disk is as it
    // was. Once it lands, the document holds the edit and, asked for, "Guardado" is said.
    // Quitting meanwhile returns only once it is on disk.
    void unGuardadoNoEsperaAlDisco_data()
    {
        QTest::addColumn<QString>("como");
        QTest::newRow("el guardado automático") << "automatico";
        QTest::newRow("Ctrl+S") << "pedido";
        QTest::newRow("salir mientras se sincroniza") << "salir";
    }
    void unGuardadoNoEsperaAlDisco()
    {
        QFETCH(QString, como);
        EstudioFacade e;
        e.ponerTiempos(rapidos());
        const Proyecto p = Entorno::proyecto(QStringLiteral("Antes"));
        const QString ruta = Entorno::paquete(carpeta, p, QStringLiteral("disco-lento-") + como);
        e.abrirArchivo(ruta);
        // Placed after the opening and before the edit, so that the save queues behind it. Being
        // declared after `e`, it is also destroyed first, which frees the saving thread before the
        // facade goes, even when a check fails halfway.
        GuardadoRetenido retenido;
        e.renombrar(p.id, QStringLiteral("Después"));
        if (como == QLatin1String("pedido"))
            e.guardarAhora(true, true);
        QTRY_VERIFY(!e.activo()->sucio);
        // Three times the 50 ms in rapidos(), with events running, to give a save that got round
        // the held thread the chance to show itself.
        QTest::qWait(150);
        QVERIFY(e.guardadoPendiente());
        QCOMPARE(Archivo::abrir(ruta).nombre, QStringLiteral("Antes"));
        QVERIFY(!hayAviso(e, QStringLiteral("Guardado"), Aviso::Tono::bien));
        if (como == QLatin1String("salir")) {
            // Arranged before quitting because the quit blocks this thread until the document
            // lands, and nobody would be left to let it go.
            retenido.soltarEn(300);
            // Emits the signal by name with a direct connection: the connected work runs inside
            // this call, and the application itself keeps running for the tests that follow.
            const bool salio = QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection);
            const QString enDisco = Archivo::abrir(ruta).nombre;
            QVERIFY(salio);
            QCOMPARE(enDisco, QStringLiteral("Después"));
            QVERIFY(!e.guardadoPendiente());
            return;
        }
        retenido.soltar();
        QTRY_VERIFY(!e.guardadoPendiente());
        QCOMPARE(Archivo::abrir(ruta).nombre, QStringLiteral("Después"));
        QVERIFY(!e.activo()->sucio);
        // Checked in both directions: the notice must appear after Ctrl+S and must not appear
        // after an autosave nobody asked for.
        QCOMPARE(hayAviso(e, QStringLiteral("Guardado"), Aviso::Tono::bien), como == QLatin1String("pedido"));
        // The next save finds the document it wrote, not someone else's.
        e.renombrar(p.id, QStringLiteral("Otra vez"));
        QTRY_VERIFY(!e.activo()->sucio && !e.guardadoPendiente());
        QCOMPARE(Archivo::abrir(ruta).nombre, QStringLiteral("Otra vez"));
        // An entry here would mean the facade had taken its own late write for another program's.
        QVERIFY(EnDisco::de(e).cambiados.isEmpty());
    }

    // Ctrl+S on a tab changed again while its last autosave is still on its way: "Guardado"
    // is said only once the latest change is on disk, never while the disk holds less.
    void guardarTrasUnGuardadoEnCamino()
    {
        EstudioFacade e;
        e.ponerTiempos(rapidos());
        const Proyecto p = Entorno::proyecto(QStringLiteral("Antes"));
        const QString ruta = Entorno::paquete(carpeta, p, QStringLiteral("disco-lento-tras-otro"));
        e.abrirArchivo(ruta);
        GuardadoRetenido retenido;
        e.renombrar(p.id, QStringLiteral("Uno"));
        QTRY_VERIFY(!e.activo()->sucio);
        // «Uno» is now on its way but held back, while the tab already counts as unchanged. The
        // next rename marks it as changed again, which is the state this test needs.
        QVERIFY(e.guardadoPendiente());
        e.renombrar(p.id, QStringLiteral("Dos"));
        QVERIFY(e.activo()->sucio);
        // Timed from another thread so that the test does not hang whether guardarAhora waits for
        // the earlier save or returns at once.
        retenido.soltarEn(200);
        e.guardarAhora(true, true);
        const auto dicho = [&] { return hayAviso(e, QStringLiteral("Guardado"), Aviso::Tono::bien); };
        // Accepts either way of working: nothing has been said yet, or it has and «Dos» is on
        // disk. Saying it while the disk still holds «Antes» or «Uno» is the case ruled out.
        QVERIFY2(!dicho() || Archivo::abrir(ruta).nombre == QStringLiteral("Dos"), "«Guardado» con el disco atrasado");
        QTRY_VERIFY(!e.guardadoPendiente());
        QVERIFY(dicho());
        QCOMPARE(Archivo::abrir(ruta).nombre, QStringLiteral("Dos"));
        QVERIFY(!e.activo()->sucio);
    }

    void alSalirSeGuardaLoPendiente()
    {
        EstudioFacade e;
        const Proyecto p = Entorno::proyecto(QStringLiteral("Salida"));
        const QString ruta = Entorno::paquete(carpeta, p, QStringLiteral("salida"));
        e.abrirArchivo(ruta);
        e.renombrar(p.id, QStringLiteral("Al salir"));
        // No events run between the rename and this call, so the autosave had no chance to write,
        // and the new name on disk can only come from the quit.
        QVERIFY(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection));
        QCOMPARE(Archivo::abrir(ruta).nombre, QStringLiteral("Al salir"));
        QVERIFY(!e.activo()->sucio);
    }

    // The program ends with nobody to ask (a termination signal): what a tab could not
    // write to its package is left in a new package, first in the recent list, with its
    // take audio, and the package keeps what it had. Where nothing can be written, the
    // reason is given and no half package is left.
    void alTerminarSinPreguntarLoNoGuardadoQuedaAparte_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::newRow("otro programa guardó") << "conflicto";
        QTest::newRow("la carpeta ya no está") << "sin carpeta";
        QTest::newRow("el disco está lleno") << "lleno";
        QTest::newRow("se guardó") << "guardado";
    }
    void alTerminarSinPreguntarLoNoGuardadoQuedaAparte()
    {
        QFETCH(QString, caso);
        EstudioFacade e;
        const Proyecto p = Entorno::proyecto(QStringLiteral("Rescate"));
        const QString ruta = Entorno::paquete(carpeta, p, QStringLiteral("rescate-") + caso);
        e.abrirArchivo(ruta);
        // A take's audio is placed in the package directly, to see later whether it travels to the
        // package set aside.
        QFile audio(ruta + QStringLiteral("/audio/p1-A-1.caf"));
        QVERIFY(audio.open(QIODevice::WriteOnly));
        audio.write("la toma");
        audio.close();
        if (caso == QLatin1String("conflicto")) {
            // Saved after the tab was opened, so the document on disk is no longer the one the tab
            // knows, and guardarAhora has to leave it alone.
            Proyecto suyo = p;
            suyo.cliente = QStringLiteral("Cliente de allá");
            Archivo::guardar(suyo, ruta, Archivo::Paquete::existente);
        } else if (caso == QLatin1String("sin carpeta")) {
            QVERIFY(QDir(ruta).removeRecursively());
        }
        const QString nombre = QStringLiteral("Cambiado ") + caso;
        e.renombrar(p.id, nombre);
        // Lists what was left in the shared folder under this row's name. The name contains the
        // case, so one row does not find what another left behind.
        const auto apartes = [&] {
            return QDir(carpeta.path()).entryList({nombre + QStringLiteral(" (cambios sin guardar)*")}, QDir::AllEntries);
        };

        // Optional so that it can be lifted in the middle of the test: it has to cover both the
        // save and the setting aside, and be gone before the results are read and reported.
        std::optional<TopeDeEscritura> tope;
        if (caso == QLatin1String("lleno")) {
            tope.emplace(512);
            QVERIFY(tope->puesto());
        }
        e.guardarAhora(false);
        // Comes after a normal attempt to save, and takes up the tabs that are still unsaved. In
        // the «guardado» row there are none and the list is empty.
        const std::vector<EnDisco::Apartado> apartados = EnDisco::apartarLoNoGuardado(e);
        tope.reset();

        if (caso == QLatin1String("guardado")) {
            QVERIFY(apartados.empty());
            QCOMPARE(Archivo::abrir(ruta).nombre, nombre);
            QCOMPARE(apartes(), QStringList());
            return;
        }
        QCOMPARE(apartados.size(), size_t(1));
        const EnDisco::Apartado& a = apartados.front();
        QCOMPARE(a.nombre, nombre);
        if (caso == QLatin1String("lleno")) {
            // An entry without a package still has to tell why, since that reason is the only
            // trace of the unsaved work. The empty listing below shows that the failed attempt
            // cleaned up after itself.
            QVERIFY(!a.paquete);
            QVERIFY(!a.motivo.isEmpty());
            QCOMPARE(apartes(), QStringList());
            QCOMPARE(Archivo::abrir(ruta).nombre, p.nombre);
            return;
        }
        QVERIFY2(a.paquete, qPrintable(a.motivo));
        const Proyecto aparte = Archivo::abrir(*a.paquete);
        QCOMPARE(aparte.nombre, nombre + QStringLiteral(" (cambios sin guardar)"));
        // With the same id the two packages could not be open together, as tabs are told apart by
        // id, and the person will want to compare them.
        QVERIFY(aparte.id != p.id);
        QCOMPARE(aparte.historial, e.proyecto()->historial);
        QCOMPARE(Recientes::guardadas().value(0), *a.paquete);
        // The audio is looked for only in this case: in the other one that gets this far, the
        // folder was removed together with the audio, and there is nothing left to copy.
        if (caso == QLatin1String("conflicto")) {
            QCOMPARE(Archivo::abrir(ruta).cliente, QStringLiteral("Cliente de allá"));
            QFile copia(*a.paquete + QStringLiteral("/audio/p1-A-1.caf"));
            QVERIFY(copia.open(QIODevice::ReadOnly));
            QCOMPARE(copia.readAll(), QByteArray("la toma"));
        }
    }

    // The save returns to the person before the backup copy is made; the copy follows.
    void unGuardadoBuenoDejaCopiaDeRespaldo()
    {
        EstudioFacade e;
        const QString respaldo = carpeta.filePath(QStringLiteral("respaldo"));
        QDir().mkpath(respaldo);
        // The settings are shared by the whole program, so this lasts beyond the test. It is
        // cleared on the last line, or later tests would leave copies here too.
        QVERIFY(Ajustes::compartidos().asignar(&Ajustes::Datos::carpetaDeCopia, std::optional<QString>(respaldo)));
        const Proyecto p = Entorno::proyecto(QStringLiteral("Copia"));
        const QString ruta = Entorno::paquete(carpeta, p, QStringLiteral("respaldado"));
        const QString copia = respaldo + QStringLiteral("/respaldado.qlv");
        e.abrirArchivo(ruta);
        e.renombrar(p.id, QStringLiteral("Copiado"));
        e.guardarAhora(false);
        // The copy is made after the save returns, hence the wait; its existence is asked first so
        // that a package not there yet is not opened.
        QTRY_VERIFY(QFileInfo::exists(copia) && Archivo::abrir(copia).nombre == QStringLiteral("Copiado"));

        // Held back, the copy has not been made when the save is back, and is made after.
        std::function<void()> retenida;
        // Replaces the way the copy is launched: the task is stored and not run. That separates
        // the two moments, the save done with the old copy still there and then the new copy.
        CopiaDeRespaldo::de(e).ponerEjecutor([&](std::function<void()> tarea) { retenida = std::move(tarea); });
        e.renombrar(p.id, QStringLiteral("Otra vez"));
        e.guardarAhora(false);
        QCOMPARE(Archivo::abrir(ruta).nombre, QStringLiteral("Otra vez"));
        QVERIFY(retenida);
        QCOMPARE(Archivo::abrir(copia).nombre, QStringLiteral("Copiado"));
        // Run on another thread, as a copy away from the window's thread would be, and joined so
        // that the copy is finished before it is read.
        std::thread(retenida).join();
        QCOMPARE(Archivo::abrir(copia).nombre, QStringLiteral("Otra vez"));
        QVERIFY(Ajustes::compartidos().asignar(&Ajustes::Datos::carpetaDeCopia, std::optional<QString>()));
    }

    // A backup folder that would replace the package is refused and the user is told why;
    // the notice goes once a copy is made again.
    void unRespaldoRehusadoSeAvisa()
    {
        EstudioFacade e;
        const Proyecto p = Entorno::proyecto(QStringLiteral("Sin copia"));
        const QString ruta = Entorno::paquete(carpeta, p, QStringLiteral("sincopia"));
        // The backup folder is the very one that holds the package, so the copy «sincopia.qlv»
        // would land on the package itself. The save must still succeed; only the copy is refused.
        QVERIFY(Ajustes::compartidos().asignar(&Ajustes::Datos::carpetaDeCopia, std::optional<QString>(carpeta.path())));
        e.abrirArchivo(ruta);
        e.renombrar(p.id, QStringLiteral("Sin copia 2"));
        e.guardarAhora(false);
        QCOMPARE(Archivo::abrir(ruta).nombre, QStringLiteral("Sin copia 2"));
        const auto sinCopia = [&e] {
            return std::find_if(e.avisos().begin(), e.avisos().end(), [](const Aviso& a) {
                return a.titulo == QStringLiteral("No se hizo la copia de respaldo");
            });
        };
        // The notice arrives after the save has returned, so it is waited for. The iterator is
        // then asked for again, since the list may have changed while events ran.
        QTRY_VERIFY(sinCopia() != e.avisos().end());
        const auto aviso = sinCopia();
        QCOMPARE(aviso->tono, Aviso::Tono::cuidado);
        QVERIFY2(aviso->cuerpo.contains(QStringLiteral("reemplazaría al proyecto")), qPrintable(aviso->cuerpo));

        const QString respaldo = carpeta.filePath(QStringLiteral("otro respaldo"));
        QVERIFY(QDir().mkpath(respaldo));
        QVERIFY(Ajustes::compartidos().asignar(&Ajustes::Datos::carpetaDeCopia, std::optional<QString>(respaldo)));
        e.renombrar(p.id, QStringLiteral("Sin copia 3"));
        e.guardarAhora(false);
        // Cleared right after the save, perhaps before the copy is done. The copy must still reach
        // the folder that was set when the save was made, as the last check confirms.
        QVERIFY(Ajustes::compartidos().asignar(&Ajustes::Datos::carpetaDeCopia, std::optional<QString>()));
        QTRY_VERIFY(sinCopia() == e.avisos().end());
        QCOMPARE(Archivo::abrir(respaldo + QStringLiteral("/sincopia.qlv")).nombre, QStringLiteral("Sin copia 3"));
    }

    // A temporary document left by a crash is removed on opening and never weighed.
    void alAbrirSeQuitanLosSobrantes()
    {
        const Proyecto p = Entorno::proyecto(QStringLiteral("Cortado"));
        const QString ruta = Entorno::paquete(carpeta, p, QStringLiteral("cortado"));
        EstudioFacade vacio;
        // The spy is in place before the opening so that no signal is missed; the same is done for
        // the second facade below.
        QSignalSpy medido(&vacio, &EstudioFacade::pesoDelArchivoCambio);
        QVERIFY(!vacio.midiendoElPeso());  // nothing open, nothing to weigh
        vacio.abrirArchivo(ruta);
        // Opened, the size is weighed apart: the bar says "local" until the figure comes.
        QVERIFY(vacio.midiendoElPeso());
        QTRY_COMPARE(medido.count(), 1);
        QVERIFY(!vacio.midiendoElPeso());
        // The size of the package without leftovers, kept as text to compare with what the second
        // facade shows.
        const QString limpio = vacio.pesoDelArchivo();

        // The document's name followed by a dot and six characters is the form QSaveFile gives its
        // temporary file. The 3,000,000 bytes written into it would plainly change the size shown
        // if they were weighed.
        QFile sobrante(ruta + QStringLiteral("/proyecto.json.Xy12ab"));
        QVERIFY(sobrante.open(QIODevice::WriteOnly));
        sobrante.write(QByteArray(3'000'000, 'x'));
        sobrante.close();
        EstudioFacade e;
        QSignalSpy pesado(&e, &EstudioFacade::pesoDelArchivoCambio);
        e.abrirArchivo(ruta);
        // Already gone when abrirArchivo returns, with no waiting. The weighing comes later, so it
        // cannot count the leftover.
        QVERIFY(!QFileInfo::exists(sobrante.fileName()));
        QTRY_COMPARE(pesado.count(), 1);
        QCOMPARE(e.pesoDelArchivo(), limpio);
    }

    void renombrarYPintar()
    {
        EstudioFacade e;
        const Proyecto p = Entorno::proyecto(QStringLiteral("Mismo"));
        e.abrir(p, std::nullopt);
        // Renaming to the same name is not skipped: it leaves a history line and marks the tab as
        // changed.
        e.renombrar(p.id, QStringLiteral("Mismo"));
        QCOMPARE(e.proyecto()->historial.size(), size_t(1));
        QCOMPARE(e.proyecto()->historial.back().titulo, QStringLiteral("Cambió el nombre · «Mismo» → «Mismo»"));
        QVERIFY(e.activo()->sucio);

        EstudioFacade limpio;
        limpio.abrir(p, std::nullopt);
        QSignalSpy pendiente(&limpio, &EstudioFacade::guardadoPendienteCambio);
        // The project has no colour yet, so taking it away changes nothing and must not ask for a
        // save. Choosing green right after does, once.
        limpio.pintar(p.id, std::nullopt);
        QCOMPARE(pendiente.count(), 0);
        QVERIFY(!limpio.activo()->sucio);
        limpio.pintar(p.id, ColorDeProyecto::verde);
        QCOMPARE(pendiente.count(), 1);
        QCOMPARE(limpio.proyecto()->color, std::optional<ColorDeProyecto>(ColorDeProyecto::verde));
    }

    // Renaming a project writes both names into a history line: two long names are cut
    // short there, and the project opens again with its whole new name. A name longer than
    // a line is refused with a notice before anything is saved.
    void unNombreLargoNoDejaAlProyectoFuera_data()
    {
        QTest::addColumn<qsizetype>("antes");
        QTest::addColumn<qsizetype>("despues");
        QTest::addColumn<bool>("rehusado");
        const qsizetype linea = Archivo::caracteresDeUnaLinea;
        // The old and the new name together make 8080 characters before the words around them, and
        // both have to go into a single history line.
        QTest::newRow("de 4000 a 4080") << qsizetype(4000) << qsizetype(4080) << false;
        QTest::newRow("de 10 al tope") << qsizetype(10) << linea << false;
        // One character over the limit, the smallest length that has to be refused; the row above
        // sits exactly on the limit and is accepted.
        QTest::newRow("de 4000 a uno pasado") << qsizetype(4000) << linea + 1 << true;
    }
    void unNombreLargoNoDejaAlProyectoFuera()
    {
        QFETCH(qsizetype, antes);
        QFETCH(qsizetype, despues);
        QFETCH(bool, rehusado);
        Proyecto p = Entorno::proyecto(QStringLiteral("Largo"));
        p.nombre = QString(antes, QLatin1Char('a'));
        const QString ruta = Entorno::paquete(carpeta, p, QStringLiteral("largo-%1").arg(QTest::currentDataTag()));
        EstudioFacade e;
        e.ponerTiempos(rapidos());
        e.abrirArchivo(ruta);
        const QString nuevo = QString(despues, QLatin1Char('b'));
        e.renombrar(p.id, nuevo);
        e.guardarAhora(false);
        const Proyecto leido = Archivo::abrir(ruta);
        // A refusal leaves no trace: the name in memory, the mark of unsaved changes, the document
        // on disk and its history are as they were.
        if (rehusado) {
            QVERIFY(hayAviso(e, QStringLiteral("No se cambió el nombre"), Aviso::Tono::mal));
            QCOMPARE(e.proyecto()->nombre, p.nombre);
            QVERIFY(!e.activo()->sucio);
            QCOMPARE(leido.nombre, p.nombre);
            QCOMPARE(leido.historial.size(), p.historial.size());
            return;
        }
        QVERIFY(!e.activo()->sucio);
        QVERIFY(e.ultimoError() == std::nullopt);
        // Compares the whole project, so a history line cut differently in memory and on disk
        // would show up here.
        QVERIFY(leido == *e.proyecto());
        QCOMPARE(leido.nombre, nuevo);
        const QString titulo = leido.historial.back().titulo;
        QVERIFY(titulo.size() <= Archivo::caracteresDeUnaLinea);
        QVERIFY(titulo.startsWith(QStringLiteral("Cambió el nombre · «aaa")));
        // Two endings are valid: the new name fits whole and closes with its own letters, or it
        // was cut and an ellipsis stands before the closing quote.
        QVERIFY(titulo.endsWith(QStringLiteral("bbb»")) || titulo.endsWith(QStringLiteral("b…»")));
    }

    void elPesoSeMideAlAbrirYAlGuardar()
    {
        EstudioFacade e;
        // A project without a package has no size to measure and shows a fixed text at once. The
        // spy is created after it, so its count begins with the package.
        e.abrir(Entorno::proyecto(QStringLiteral("Ejemplo")), std::nullopt);
        QCOMPARE(e.pesoDelArchivo(), QStringLiteral("sin guardar · local"));

        const Proyecto p = Entorno::proyecto(QStringLiteral("Pesado"));
        const QString ruta = Entorno::paquete(carpeta, p, QStringLiteral("pesado"));
        QSignalSpy peso(&e, &EstudioFacade::pesoDelArchivoCambio);
        e.abrirArchivo(ruta);
        // Measured away from the window's thread, once.
        QTRY_COMPARE(peso.count(), 1);
        const QString antes = e.pesoDelArchivo();
        QVERIFY(antes.endsWith(QStringLiteral(" · local")));

        // A file added behind the model's back is not seen until the next save.
        QFile grande(ruta + QStringLiteral("/audio/grande.bin"));
        QVERIFY(grande.open(QIODevice::WriteOnly));
        grande.write(QByteArray(3'000'000, 'x'));
        grande.close();
        QCOMPARE(e.pesoDelArchivo(), antes);

        e.renombrar(p.id, QStringLiteral("Pesado 2"));
        e.guardarAhora(false);
        // The save is back but the weighing is not, so the old figure is still shown; the second
        // signal announces the new one.
        QCOMPARE(e.pesoDelArchivo(), antes);
        QTRY_COMPARE(peso.count(), 2);
        QVERIFY(e.pesoDelArchivo() != antes);
        // The 3,000,000 bytes are counted in decimal units: divided by 1,048,576 they would be
        // about 2.86 and the figure would not begin with 3.
        QVERIFY(e.pesoDelArchivo().startsWith(QStringLiteral("3")));
    }
};

// Starts a QCoreApplication with no window system, which is enough for the event loop that the
// QTRY checks need and for the aboutToQuit signal used above.
QTEST_GUILESS_MAIN(PruebaProyectos)
#include "tst_estudio_proyectos.moc"
