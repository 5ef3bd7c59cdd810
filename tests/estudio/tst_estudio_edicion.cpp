// Project edits through the study model: data, requirements, versions, background plan,
// room changes and the layer counts.

#include "Entorno.h"

#include "Dominio/Aislamiento/Exigencia.h"
#include "Negocio/Archivo/Archivo.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Negocio/Estudio/LecturasDelPaquete.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

// Edits a project through EstudioFacade and reads back what the edit left behind: the active
// project, its dirty flag, the history, the notices and the signal for a pending save. The tests
// tell apart edits that are refused or change nothing, edits that only mark the project as dirty,
// and edits that also add a history entry. Most work on a project held in memory; the background
// test writes a package to disk, because its image is read from there by a worker thread.
// initTestCase prepares the shared temporary folder before the rest.
class PruebaEdicion : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta;

    // Taken from Exigencia::todas() and not written out, so "every row" stays true when the list
    // of requirements changes.
    static std::vector<QString> todasLasClaves()
    {
        std::vector<QString> claves;
        for (const Exigencia& e : Exigencia::todas())
            claves.push_back(e.clave());
        return claves;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(carpeta.isValid());
        Entorno::preparar(carpeta);
    }

    void sinProyectoNadaCambiaNiSeGuarda()
    {
        EstudioFacade e;
        // The spy has to exist before the edits, since it counts only the signals emitted after it
        // is attached.
        QSignalSpy pendiente(&e, &EstudioFacade::guardadoPendienteCambio);
        e.cambiarDatos(QStringLiteral("X"), {}, UsoDelCuarto::salaDeControl, {}, {});
        e.guardarVersion(QStringLiteral("v"));
        e.quitarObjetivoPropio();
        e.cambiarRecinto(QStringLiteral("t"), {}, [](Recinto& r) { r.alto = 9; });
        QCOMPARE(pendiente.count(), 0);
        QVERIFY(e.avisos().empty());
        QCOMPARE(e.cuenta(EstudioFacade::Capa::muros), QString());
    }

    void unNombreEnBlancoNoCambiaNada()
    {
        EstudioFacade e;
        e.abrir(Entorno::proyecto(QStringLiteral("Nombre")), std::nullopt);
        e.ponerMostrandoDatos(true);
        // The name trims down to nothing, so the whole edit is refused, client and use included,
        // and the data sheet stays open.
        e.cambiarDatos(QStringLiteral(" \t "), QStringLiteral("Cliente"), UsoDelCuarto::salaDeControl, {QStringLiteral("R")}, {});
        QCOMPARE(e.proyecto()->nombre, QStringLiteral("Nombre"));
        QVERIFY(!e.activo()->sucio);
        QVERIFY(e.mostrandoDatos());
        QVERIFY(e.avisos().empty());
    }

    void cambiarDatos()
    {
        EstudioFacade e;
        Proyecto p = Entorno::proyecto(QStringLiteral("Viejo"));
        p.recintos.push_back(Recinto{});
        p.objetivoPropio = 0.4;
        e.abrir(p, std::nullopt);
        e.ponerMostrandoDatos(true);
        // Picks a use that differs from the helper's, whatever that is, so the edit is a real
        // change of use.
        const UsoDelCuarto otroUso = p.uso == UsoDelCuarto::salaDeControl ? UsoDelCuarto::aula : UsoDelCuarto::salaDeControl;
        // Room names go by position and are trimmed. The first becomes "Sala", the blank one
        // leaves the second room unnamed, and "Sobra" has no third room to go to and is dropped.
        e.cambiarDatos(QStringLiteral("  Nuevo\t"), QStringLiteral(" Cli "), otroUso,
                       {QStringLiteral(" Sala "), QStringLiteral("  "), QStringLiteral("Sobra")}, QStringLiteral("muro"));
        const Proyecto& q = *e.proyecto();
        QCOMPARE(q.nombre, QStringLiteral("Nuevo"));
        QCOMPARE(q.cliente, QStringLiteral("Cli"));
        QCOMPARE(q.uso, otroUso);
        // Changing the use discards the project's own target; elUsoNoCambiaEnAislamiento shows it
        // kept when the use does not change.
        QVERIFY(!q.objetivoPropio);
        QCOMPARE(q.recintos[0].nombre, std::optional<QString>(QStringLiteral("Sala")));
        QVERIFY(!q.recintos[1].nombre);
        QCOMPARE(q.historial.back().titulo, QStringLiteral("Datos del proyecto"));
        QCOMPARE(q.historial.back().detalle, QStringLiteral("Nuevo"));
        QVERIFY(!e.mostrandoDatos());
        QCOMPARE(e.avisos().back().titulo, QStringLiteral("Datos guardados"));
    }

    void elUsoNoCambiaEnAislamiento()
    {
        EstudioFacade e;
        Proyecto p = Entorno::proyecto(QStringLiteral("Aéreo"), Trabajo::aislamientoAereo);
        p.objetivoPropio = 0.5;
        e.abrir(p, std::nullopt);
        const UsoDelCuarto otroUso = p.uso == UsoDelCuarto::salaDeControl ? UsoDelCuarto::aula : UsoDelCuarto::salaDeControl;
        e.cambiarDatos(QStringLiteral("Aéreo"), {}, otroUso, {}, {});
        // In sound insulation work the requested use is ignored, so the project's own target of
        // 0.5 survives as well.
        QCOMPARE(e.proyecto()->uso, p.uso);
        QCOMPARE(e.proyecto()->objetivoPropio, std::optional<double>(0.5));
    }

    // "Every row applies" is stored as absent, and only when every row's key is there.
    void requisitos_data()
    {
        QTest::addColumn<int>("quitar");
        QTest::addColumn<bool>("duplicar");
        QTest::addColumn<bool>("ausente");
        QTest::newRow("todas") << 0 << false << true;
        QTest::newRow("una menos") << 1 << false << false;
        // One key is missing and another is repeated, so the count equals that of the full list. A
        // check by size alone would wrongly store this as "every row".
        QTest::newRow("una menos y otra repetida") << 1 << true << false;
    }

    void requisitos()
    {
        QFETCH(int, quitar);
        QFETCH(bool, duplicar);
        QFETCH(bool, ausente);
        std::vector<QString> claves = todasLasClaves();
        QVERIFY(claves.size() > 2);
        // Removes from the end, so the first key is still there to be repeated below.
        claves.resize(claves.size() - quitar);
        if (duplicar)
            claves.push_back(claves.front());
        EstudioFacade e;
        e.abrir(Entorno::proyecto(QStringLiteral("R")), std::nullopt);
        e.cambiarRequisitos(claves, std::nullopt);
        QCOMPARE(!e.proyecto()->requisitos.has_value(), ausente);
        if (!ausente)
            QCOMPARE(*e.proyecto()->requisitos, claves);
        QVERIFY(e.activo()->sucio);
        // This edit marks the project as dirty but leaves no entry in the history.
        QVERIFY(e.proyecto()->historial.empty());
    }

    void versionConComillas()
    {
        EstudioFacade e;
        e.abrir(Entorno::proyecto(QStringLiteral("V")), std::nullopt);
        e.guardarVersion(QStringLiteral("«antes»"));
        const EventoDelHistorial& ev = e.proyecto()->historial.back();
        // The name is wrapped in quotation marks as it was typed, so its own marks are neither
        // stripped nor merged.
        QCOMPARE(ev.titulo, QStringLiteral("Versión guardada · ««antes»»"));
        QVERIFY(ev.tipo == EventoDelHistorial::Tipo::version);
        QCOMPARE(ev.detalle, QStringLiteral("versión"));
        QVERIFY(ev.instantanea.has_value());
        // The snapshot must decode to a room equal to the current one, or the saved version could
        // not be brought back.
        QCOMPARE(Archivo::recinto(*ev.instantanea), std::optional<Recinto>(e.proyecto()->recinto()));
    }

    void fondo_data()
    {
        QTest::addColumn<QString>("archivo");
        QTest::addColumn<bool>("seLee");
        QTest::newRow("dentro de fondo") << QStringLiteral("fondo/plano.png") << true;
        QTest::newRow("el documento") << QStringLiteral("proyecto.json") << false;
        // This path begins with the right folder but climbs out of it, so checking only how it
        // starts would let the document through.
        QTest::newRow("sube") << QStringLiteral("fondo/../proyecto.json") << false;
        QTest::newRow("absoluta") << QStringLiteral("/etc/hostname") << false;
        // A file is written at this path below, so the refusal comes from its folder and not from
        // a missing file.
        QTest::newRow("otra carpeta") << QStringLiteral("audio/plano.png") << false;
    }

    void fondo()
    {
        QFETCH(QString, archivo);
        QFETCH(bool, seLee);
        Proyecto p = Entorno::proyecto(QStringLiteral("Fondo"));
        p.fondo = PlanoDeFondo{};
        p.fondo->archivo = archivo;
        // The hash of the path gives each row its own package name, so rows do not share files in
        // the common folder.
        const QString ruta = Entorno::paquete(carpeta, p, QStringLiteral("fondo-") + QString::number(qHash(archivo)));
        for (const QString& nombre : {QStringLiteral("fondo/plano.png"), QStringLiteral("audio/plano.png")}) {
            QFile f(ruta + u'/' + nombre);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("imagen");
        }
        EstudioFacade e;
        e.abrirArchivo(ruta);
        // Attached before the first request for the image, which is what starts the read; later,
        // the signal could be missed.
        QSignalSpy leida(&LecturasDelPaquete::de(e), &LecturasDelPaquete::fondoLeido);
        // Never read by the caller's thread: a worker reads it and says so.
        QVERIFY(!e.imagenDeFondo());
        QThreadPool::globalInstance()->waitForDone();
        // Waiting for the pool only ends the worker. Its result comes back to this thread as a
        // posted event, which has to be delivered by hand because no event loop is running here.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(leida.count(), seLee ? 1 : 0);
        QCOMPARE(e.imagenDeFondo().has_value(), seLee);
        if (seLee) {
            // Served from memory once read.
            QVERIFY(QFile::remove(ruta + QStringLiteral("/fondo/plano.png")));
            QCOMPARE(e.imagenDeFondo(), std::optional<QByteArray>("imagen"));
        }
    }

    void opacidadYQuitarFondo()
    {
        EstudioFacade e;
        Proyecto p = Entorno::proyecto(QStringLiteral("Opaco"));
        e.abrir(p, std::nullopt);
        QSignalSpy pendiente(&e, &EstudioFacade::guardadoPendienteCambio);
        // With no background there is nothing to remove or fade, so neither call may ask for a
        // save or show a notice.
        e.quitarFondo();
        e.cambiarOpacidadDelFondo(0.5);
        QCOMPARE(pendiente.count(), 0);
        QVERIFY(e.avisos().empty());

        p.fondo = PlanoDeFondo{};
        EstudioFacade f;
        f.abrir(p, std::nullopt);
        // Opacity is held between 0.05 and 1: 0 rises to 0.05, so the plan never vanishes
        // entirely, and 3 drops to 1.
        f.cambiarOpacidadDelFondo(0);
        QCOMPARE(f.proyecto()->fondo->opacidad, 0.05);
        f.cambiarOpacidadDelFondo(3);
        QCOMPARE(f.proyecto()->fondo->opacidad, 1.0);
        QCOMPARE(f.cuenta(EstudioFacade::Capa::fondo), QStringLiteral("100 %"));
        f.quitarFondo();
        QVERIFY(!f.proyecto()->fondo);
        QCOMPARE(f.avisos().back().titulo, QStringLiteral("Se quitó el plano de fondo"));
    }

    void cambiarRecinto()
    {
        EstudioFacade e;
        Proyecto p = Entorno::proyecto(QStringLiteral("Cambio"));
        p.recintos.push_back(Recinto{});
        p.recintoActivo = 7; // past the end: the last room
        e.abrir(p, std::nullopt);

        // The callback leaves the room as it was, so despite the title nothing is marked as dirty
        // and no entry is added.
        e.cambiarRecinto(QStringLiteral("Nada"), QStringLiteral("x"), [](Recinto&) {});
        QVERIFY(!e.activo()->sucio);
        QVERIFY(e.proyecto()->historial.empty());

        // With no title the change is kept and the project is dirty, but the history gets no
        // entry.
        e.cambiarRecinto(std::nullopt, QStringLiteral("x"), [](Recinto& r) { r.alto = 2.5; });
        QVERIFY(e.activo()->sucio);
        QVERIFY(e.proyecto()->historial.empty());
        QCOMPARE(e.proyecto()->recintos[1].alto, 2.5);

        e.cambiarRecinto(QStringLiteral("Alto"), QStringLiteral("historial"), [](Recinto& r) { r.alto = 2.7; });
        const EventoDelHistorial& ev = e.proyecto()->historial.back();
        // The entry records the stored index 7 as it is, although the room edited was the last
        // one, at index 1.
        QCOMPARE(ev.recinto, std::optional<qint64>(7));
        // The snapshot is taken after the edit, so it holds 2.7 and not the 2.5 from before.
        QCOMPARE(Archivo::recinto(*ev.instantanea)->alto, 2.7);
        QVERIFY(e.pilaDeDeshacer().empty());
    }

    void cuentas_data()
    {
        QTest::addColumn<int>("capa");
        QTest::addColumn<QString>("texto");
        using C = EstudioFacade::Capa;
        QTest::newRow("cotas") << int(C::cotas) << QStringLiteral("2");
        // Two speakers plus the listening point make 3.
        QTest::newRow("bocinas") << int(C::bocinas) << QStringLiteral("3");
        // Three faces less the one set to floor below leave 2; a Cara with its default type counts
        // as a wall.
        QTest::newRow("muros") << int(C::muros) << QStringLiteral("2");
        QTest::newRow("reflexiones") << int(C::reflexiones) << QStringLiteral("3");
        QTest::newRow("piezas") << int(C::piezas) << QStringLiteral("0");
        QTest::newRow("rejilla") << int(C::rejilla) << QString();
        // This project has no background, so the layer has no figure; with one it shows the
        // opacity, as in opacidadYQuitarFondo.
        QTest::newRow("fondo") << int(C::fondo) << QString();
    }

    void cuentas()
    {
        QFETCH(int, capa);
        QFETCH(QString, texto);
        Proyecto p = Entorno::proyecto(QStringLiteral("Cuenta"));
        Recinto& r = p.recintos.front();
        r.bocinas = {Bocina{}, Bocina{}};
        r.escucha = Punto{1, 1};
        r.caras = {Cara{}, Cara{}, Cara{}};
        r.caras[2].tipo = Cara::Tipo::piso;
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        QCOMPARE(e.cuenta(EstudioFacade::Capa(capa)), texto);
    }

    void empezarPorLasMedidas()
    {
        EstudioFacade e;
        const Proyecto p = Entorno::proyecto(QStringLiteral("Nuevo"));
        e.abrir(p, std::nullopt);
        // Marks the open project as newborn by its id, which is what makes recienAbierto() true.
        // Starting with the measurements clears that state and selects the geometry.
        e.anotarRecienNacido(p.id);
        QVERIFY(e.recienAbierto());
        e.empezarPorLasMedidas();
        QVERIFY(!e.recienAbierto());
        QVERIFY(e.seleccion() == EstudioFacade::Seleccion::de(EstudioFacade::Seleccion::Caso::geometria));
    }
};

QTEST_GUILESS_MAIN(PruebaEdicion)
#include "tst_estudio_edicion.moc"
