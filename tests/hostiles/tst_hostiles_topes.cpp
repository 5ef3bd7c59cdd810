// What the reader accepts is what the screens can show in a frame or two: one more take,
// finding or character than that is refused on open with its reason, as many opens; and a
// history of any length builds the history panel from its newest entries only.

#include "Dominio/Pasos/Ejemplos.h"
#include "Dominio/Comun/Bandas.h"
#include "Negocio/Archivo/Archivo.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Estudio/VentanaEstudio.h"
#include "Pantallas/Paneles/PanelHistorial.h"
#include "Pantallas/Paneles/Renglones.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

Toma toma(int n)
{
    Toma t;
    t.posicion = 1 + n % 12;
    for (int b = 0; b < Bandas::cuantas; ++b) {
        t.margen.push_back(35);
        t.t20.push_back(0.4);
        t.t30.push_back(0.42);
        t.edt.push_back(0.38);
        t.valida.push_back(true);
        t.motivo.push_back(std::nullopt);
    }
    return t;
}

} // namespace

class HostilesTopes : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta;

    // The reason `p` is refused on open, or empty when it opens. Its document is written
    // as it stands, as a package received from elsewhere has it: the program's own save
    // refuses what the reader would.
    QString motivoAlAbrir(const Proyecto& p, const QString& nombre)
    {
        const QString ruta = carpeta.filePath(nombre + QStringLiteral(".qlv"));
        Archivo::guardarDocumento(Proyecto::aJson(p), ruta, Archivo::Paquete::nuevo);
        try {
            Archivo::abrir(ruta);
        } catch (const Archivo::Error& e) {
            return e.motivo;
        }
        return {};
    }

private slots:
    void initTestCase()
    {
        QVERIFY(carpeta.isValid());
        qputenv("QUILVANO_CARPETA", carpeta.path().toUtf8());
        const QString preferencias = carpeta.filePath(QStringLiteral("preferencias"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, preferencias);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, preferencias);
        QSettings().clear();
    }

    void hastaElTope_data()
    {
        QTest::addColumn<QString>("que");
        QTest::addColumn<int>("cuantos");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("5000 takes") << "tomas" << 5000 << QString();
        QTest::newRow("5001 takes") << "tomas" << 5001 << "tiene 5001 tomas; un proyecto no pasa de 5000.";
        QTest::newRow("1000 findings") << "hallazgos" << 1000 << QString();
        QTest::newRow("1001 findings") << "hallazgos" << 1001 << "tiene 1001 hallazgos; un proyecto no pasa de 1000.";
        QTest::newRow("a name of 4096") << "nombre" << 4096 << QString();
        QTest::newRow("a name of 4097") << "nombre" << 4097
                                        << "tiene un texto de 4097 caracteres; un proyecto no pasa de 4096.";
        QTest::newRow("a client of 4097") << "cliente" << 4097
                                          << "tiene un texto de 4097 caracteres; un proyecto no pasa de 4096.";
    }

    void hastaElTope()
    {
        QFETCH(QString, que);
        QFETCH(int, cuantos);
        QFETCH(QString, motivo);
        Proyecto p = Ejemplos::casaReforma();
        if (que == QLatin1String("tomas")) {
            // Over two sets, as a project measured twice has them.
            Barrido uno, otro;
            for (int n = 0; n < cuantos; ++n)
                (n % 2 ? otro : uno).tomas.push_back(toma(n));
            p.barridos = {uno, otro};
        } else if (que == QLatin1String("hallazgos")) {
            p.hallazgos.assign(std::size_t(cuantos), Hallazgo{});
        } else if (que == QLatin1String("nombre")) {
            p.nombre = QString(cuantos, QLatin1Char('n'));
        } else {
            p.cliente = QString(cuantos, QLatin1Char('c'));
        }
        const QString porque = motivoAlAbrir(p, QString::fromLatin1(QTest::currentDataTag()));
        if (motivo.isEmpty())
            QVERIFY2(porque.isEmpty(), qPrintable(porque));
        else
            QVERIFY2(porque.contains(motivo), qPrintable(porque));
    }

    // A room snapshot in the history is a whole room's text, far longer than a name.
    void unaInstantaneaLargaSeAbre()
    {
        Proyecto p = Ejemplos::casaReforma();
        EventoDelHistorial e;
        e.titulo = QStringLiteral("Cambio");
        e.instantanea = QString(100000, QLatin1Char(' ')) + Archivo::textoDeRecinto(p.recinto());
        p.historial.push_back(e);
        QVERIFY(motivoAlAbrir(p, QStringLiteral("instantanea")).isEmpty());
    }

    void elHistorialListaLoMasNuevo()
    {
        Proyecto p = Ejemplos::casaReforma();
        for (int n = 0; n < 20000; ++n) {
            EventoDelHistorial e;
            e.titulo = QStringLiteral("Cambio %1").arg(n);
            e.detalle = QStringLiteral("muro");
            p.historial.push_back(e);
        }
        const QString ruta = carpeta.filePath(QStringLiteral("historial.qlv"));
        Archivo::guardar(p, ruta, Archivo::Paquete::nuevo);

        EstudioFacade modelo;
        modelo.abrirArchivo(ruta);
        QVERIFY(modelo.proyecto());
        VentanaEstudio ventana(modelo);
        ventana.resize(1180, 760);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        modelo.mostrarPanel(Panel::historial, true);
        QCoreApplication::processEvents();
        const auto paneles = ventana.findChildren<PanelHistorial*>();
        QVERIFY(!paneles.empty());
        const auto listas = paneles.front()->findChildren<ListaDeRenglones*>();
        QVERIFY(!listas.empty());
        const QStringList claves = listas.front()->claves();
        // The newest entry first, then the rest of the newest few hundred, and a last row
        // that says how many older ones are not listed.
        QVERIFY(claves.contains(p.historial.back().id.toString(QUuid::WithoutBraces)));
        QVERIFY(!claves.contains(p.historial.front().id.toString(QUuid::WithoutBraces)));
        QVERIFY(claves.size() < 400);
        QCOMPARE(claves.back(), QStringLiteral("omitidas"));
    }
};

QTEST_MAIN(HostilesTopes)
#include "tst_hostiles_topes.moc"
