// Open tabs, opening packages, closing and saving, as the tab bar and the menus drive them.

#include "Entorno.h"

#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Archivo/Archivo.h"
#include "Negocio/Archivo/Recientes.h"
#include "Negocio/Estudio/EstudioFacade.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

class PruebaProyectos : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta;

    static bool hayAviso(const EstudioFacade& e, const QString& inicio, Aviso::Tono tono)
    {
        return std::any_of(e.avisos().begin(), e.avisos().end(),
                           [&](const Aviso& a) { return a.titulo.startsWith(inicio) && a.tono == tono; });
    }

    static EstudioFacade::Tiempos rapidos() { return {std::chrono::milliseconds(50), std::chrono::milliseconds(8000)}; }

private slots:
    void initTestCase()
    {
        QVERIFY(carpeta.isValid());
        Entorno::preparar(carpeta);
    }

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
        e.abrirArchivo(ruta + QStringLiteral("/"));
        QCOMPARE(e.abiertos().size(), size_t(1));
        QCOMPARE(e.proyecto()->nombre, QStringLiteral("Sala"));
        QCOMPARE(Recientes::guardadas().value(0), ruta);
    }

    void unaCopiaDelMismoProyectoAvisaYNoActivaLaOtra()
    {
        EstudioFacade e;
        const Proyecto p = Entorno::proyecto(QStringLiteral("Original"));
        const QString ruta = Entorno::paquete(carpeta, p, QStringLiteral("original"));
        const QString copia = Entorno::paquete(carpeta, p, QStringLiteral("copia"));
        const Proyecto otro = Entorno::proyecto(QStringLiteral("Otro"));
        e.abrirArchivo(ruta);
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
        QFile::remove(ruta + QStringLiteral("/proyecto.json"));
        QVERIFY(QFile::copy(QStringLiteral(QUILVANO_FIXTURAS "/") + fixtura, ruta + QStringLiteral("/proyecto.json")));
        QString motivo;
        try {
            e.abrirArchivo(ruta);
        } catch (const Archivo::Error& error) {
            motivo = error.motivo;
        }
        QVERIFY2(motivo.startsWith(QStringLiteral("El recinto tiene una medida que ninguna sala tiene")), qPrintable(motivo));
        QVERIFY2(motivo.contains(medida), qPrintable(motivo));
        QVERIFY(e.abiertos().empty());
        QVERIFY(!Recientes::guardadas().contains(ruta));
    }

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
        QTest::newRow("activa del medio") << 1 << 1 << 2;
        QTest::newRow("activa la última") << 2 << 2 << 1;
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

        e.cerrarPestana(a.id);
        QCOMPARE(e.abiertos().size(), size_t(1));
        QVERIFY(e.abiertos().front().sucio);
        QVERIFY(hayAviso(e, QStringLiteral("No se cerró «Perdible 2»"), Aviso::Tono::mal));
        const Aviso& aviso = e.avisos().back();
        QCOMPARE(aviso.acciones.size(), size_t(2));

        // Retrying after the folder is back saves it, and then it closes normally.
        QDir().mkpath(ruta);
        e.cerrarPestana(a.id);
        QVERIFY(e.abiertos().empty());
        QCOMPARE(Archivo::abrir(ruta).nombre, QStringLiteral("Perdible 2"));
    }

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
        QCOMPARE(pendiente.count(), 2);
        QVERIFY(e.guardadoPendiente());
        QCOMPARE(Archivo::abrir(ruta).nombre, QStringLiteral("Ráfaga"));
        QTRY_VERIFY(!e.activo()->sucio);
        QCOMPARE(Archivo::abrir(ruta).nombre, QStringLiteral("Dos"));
        QCOMPARE(Archivo::abrir(ruta).historial.size(), size_t(2));
    }

    void alSalirSeGuardaLoPendiente()
    {
        EstudioFacade e;
        const Proyecto p = Entorno::proyecto(QStringLiteral("Salida"));
        const QString ruta = Entorno::paquete(carpeta, p, QStringLiteral("salida"));
        e.abrirArchivo(ruta);
        e.renombrar(p.id, QStringLiteral("Al salir"));
        QVERIFY(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection));
        QCOMPARE(Archivo::abrir(ruta).nombre, QStringLiteral("Al salir"));
        QVERIFY(!e.activo()->sucio);
    }

    void unGuardadoBuenoDejaCopiaDeRespaldo()
    {
        EstudioFacade e;
        const QString respaldo = carpeta.filePath(QStringLiteral("respaldo"));
        QDir().mkpath(respaldo);
        QVERIFY(Ajustes::compartidos().asignar(&Ajustes::Datos::carpetaDeCopia, std::optional<QString>(respaldo)));
        const Proyecto p = Entorno::proyecto(QStringLiteral("Copia"));
        const QString ruta = Entorno::paquete(carpeta, p, QStringLiteral("respaldado"));
        e.abrirArchivo(ruta);
        e.renombrar(p.id, QStringLiteral("Copiado"));
        e.guardarAhora(false);
        QCOMPARE(Archivo::abrir(respaldo + QStringLiteral("/respaldado.qlv")).nombre, QStringLiteral("Copiado"));
        QVERIFY(Ajustes::compartidos().asignar(&Ajustes::Datos::carpetaDeCopia, std::optional<QString>()));
    }

    void renombrarYPintar()
    {
        EstudioFacade e;
        const Proyecto p = Entorno::proyecto(QStringLiteral("Mismo"));
        e.abrir(p, std::nullopt);
        e.renombrar(p.id, QStringLiteral("Mismo"));
        QCOMPARE(e.proyecto()->historial.size(), size_t(1));
        QCOMPARE(e.proyecto()->historial.back().titulo, QStringLiteral("Cambió el nombre · «Mismo» → «Mismo»"));
        QVERIFY(e.activo()->sucio);

        EstudioFacade limpio;
        limpio.abrir(p, std::nullopt);
        QSignalSpy pendiente(&limpio, &EstudioFacade::guardadoPendienteCambio);
        limpio.pintar(p.id, std::nullopt);
        QCOMPARE(pendiente.count(), 0);
        QVERIFY(!limpio.activo()->sucio);
        limpio.pintar(p.id, ColorDeProyecto::verde);
        QCOMPARE(pendiente.count(), 1);
        QCOMPARE(limpio.proyecto()->color, std::optional<ColorDeProyecto>(ColorDeProyecto::verde));
    }

    void elPesoSeMideAlAbrirYAlGuardar()
    {
        EstudioFacade e;
        e.abrir(Entorno::proyecto(QStringLiteral("Ejemplo")), std::nullopt);
        QCOMPARE(e.pesoDelArchivo(), QStringLiteral("sin guardar · local"));

        const Proyecto p = Entorno::proyecto(QStringLiteral("Pesado"));
        const QString ruta = Entorno::paquete(carpeta, p, QStringLiteral("pesado"));
        e.abrirArchivo(ruta);
        const QString antes = e.pesoDelArchivo();
        QVERIFY(antes.endsWith(QStringLiteral(" · local")));

        // A file added behind the model's back is not seen until the next save.
        QFile grande(ruta + QStringLiteral("/audio/grande.bin"));
        QVERIFY(grande.open(QIODevice::WriteOnly));
        grande.write(QByteArray(3'000'000, 'x'));
        grande.close();
        QCOMPARE(e.pesoDelArchivo(), antes);

        QSignalSpy peso(&e, &EstudioFacade::pesoDelArchivoCambio);
        e.renombrar(p.id, QStringLiteral("Pesado 2"));
        e.guardarAhora(false);
        QCOMPARE(peso.count(), 1);
        QVERIFY(e.pesoDelArchivo() != antes);
        QVERIFY(e.pesoDelArchivo().startsWith(QStringLiteral("3")));
    }
};

QTEST_GUILESS_MAIN(PruebaProyectos)
#include "tst_estudio_proyectos.moc"
