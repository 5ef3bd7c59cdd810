// The notice stack: replacement by title, at most three, going by themselves.

#include "Entorno.h"

#include "Negocio/Estudio/EstudioFacade.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

class PruebaAvisos : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta;

    static Aviso aviso(const QString& titulo)
    {
        Aviso a;
        a.titulo = titulo;
        return a;
    }

    static QStringList titulos(const EstudioFacade& e)
    {
        QStringList lista;
        for (const Aviso& a : e.avisos())
            lista << a.titulo;
        return lista;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(carpeta.isValid());
        Entorno::preparar(carpeta);
    }

    void quedanLosTresUltimos()
    {
        EstudioFacade e;
        for (const char* t : {"a", "b", "c", "d"})
            e.avisar(aviso(QString::fromLatin1(t)), false);
        QCOMPARE(titulos(e), (QStringList{"b", "c", "d"}));
    }

    void elMismoTituloReemplaza()
    {
        EstudioFacade e;
        for (const char* t : {"a", "b", "c", "b"})
            e.avisar(aviso(QString::fromLatin1(t)), false);
        QCOMPARE(titulos(e), (QStringList{"a", "c", "b"}));
    }

    void cerrarPorId()
    {
        EstudioFacade e;
        const Aviso a = aviso("a");
        e.avisar(a, false);
        e.avisar(aviso("b"), false);
        QSignalSpy spy(&e, &EstudioFacade::avisosCambio);
        e.cerrarAviso(QUuid::createUuid());
        QCOMPARE(spy.count(), 0);
        e.cerrarAviso(a.id);
        QCOMPARE(titulos(e), (QStringList{"b"}));
    }

    // The first notice's timer must not take away the one that replaced it.
    void unReemplazoNoSeVaConElTemporizadorDelOtro()
    {
        EstudioFacade e;
        e.ponerTiempos({std::chrono::milliseconds(800), std::chrono::milliseconds(100)});
        e.avisar(aviso("x"), true);
        QTest::qWait(50);
        const Aviso fijo = aviso("x");
        e.avisar(fijo, false);
        QTest::qWait(250);
        QCOMPARE(e.avisos().size(), size_t(1));
        QCOMPARE(e.avisos().front().id, fijo.id);

        e.avisar(aviso("y"), true);
        QTRY_COMPARE(titulos(e), QStringList{"x"});
    }

    void accionesQueMuevenLaVentana()
    {
        EstudioFacade e;
        const Aviso a{QUuid::createUuid(), Aviso::Tono::cuidado, QStringLiteral("Subió"), {},
                      {{QStringLiteral("Ver la curva"), false, QStringLiteral("curva")}}};
        e.avisar(a, false);
        e.accionDeAviso(a, a.acciones.front());
        QVERIFY(e.avisos().empty());
        QCOMPARE(Vista::Caso(e.vista()), Vista::medicion);
        QVERIFY(e.mostrandoRuido());

        e.accionDeAviso(a, {QStringLiteral("Comparar"), true, QStringLiteral("comparar")});
        QCOMPARE(Vista::Caso(e.vista()), Vista::diseno);
        QVERIFY(e.pestanaDeDiseno() == EstudioFacade::PestanaDeDiseno::comparar);

        // An id without its number, or unknown, only closes the notice.
        e.avisar(a, false);
        e.accionDeAviso(a, {QStringLiteral("Repetir"), true, QStringLiteral("repetir:")});
        e.accionDeAviso(a, {QStringLiteral("X"), true, QStringLiteral("::")});
        QVERIFY(e.avisos().empty());
        QCOMPARE(Vista::Caso(e.vista()), Vista::diseno);
    }

    void cerrarSinGuardarDesdeElAviso()
    {
        EstudioFacade e;
        const Proyecto p = Entorno::proyecto(QStringLiteral("Sin guardar"));
        const QString ruta = Entorno::paquete(carpeta, p, QStringLiteral("sin-guardar"));
        e.abrirArchivo(ruta);
        e.renombrar(p.id, QStringLiteral("Otro"));
        QVERIFY(QDir(ruta).removeRecursively());
        e.cerrarPestana(p.id);
        const auto aviso = std::find_if(e.avisos().begin(), e.avisos().end(),
                                        [](const Aviso& a) { return a.titulo.startsWith(QStringLiteral("No se cerró")); });
        QVERIFY(aviso != e.avisos().end());
        const Aviso copia = *aviso;
        e.accionDeAviso(copia, copia.acciones.back());
        QVERIFY(e.abiertos().empty());
    }

    void cadaErrorAvisaAunqueSeRepita()
    {
        EstudioFacade e;
        QSignalSpy avisos(&e, &EstudioFacade::avisosCambio);
        e.ponerUltimoError(QStringLiteral("Falló"));
        e.ponerUltimoError(QStringLiteral("Falló"));
        QCOMPARE(avisos.count(), 2);
        QCOMPARE(e.avisos().size(), size_t(1));
        QVERIFY(e.avisos().front().tono == Aviso::Tono::mal);
        e.ponerUltimoError(std::nullopt);
        QCOMPARE(avisos.count(), 2);
    }
};

QTEST_GUILESS_MAIN(PruebaAvisos)
#include "tst_estudio_avisos.moc"
