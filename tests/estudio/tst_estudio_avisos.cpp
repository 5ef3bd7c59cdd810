// The notice stack: replacement by title, at most three, going by themselves.

#include "Entorno.h"

#include "Negocio/Estudio/EstudioFacade.h"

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
