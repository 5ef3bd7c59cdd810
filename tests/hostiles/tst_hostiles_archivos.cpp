// Files a package names are whatever its sender put there. The plan's background and a
// take's audio, each as a named pipe (a read that never returns), as a sparse file of
// 16 GB and as a PDF whose page is 14400 points wide, are opened in the study window: each
// is refused with a reason that names it, or shown at a bounded size, within a deadline.

#include "Negocio/Estudio/LecturasDelPaquete.h"
#include "Plazo.h"
#include "Procesar.h"

#include "Dominio/Pasos/Ejemplos.h"
#include "Herramientas/EsperarSimulacion.h"
#include "Negocio/Archivo/Archivo.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Negocio/Resultados/MotivoSinRespuesta.h"
#include "Pantallas/Comun/ImagenAcotada.h"
#include "Pantallas/Estudio/VentanaEstudio.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>


#include <sys/stat.h>

namespace {

// A one-page PDF whose page is `puntos` wide and high, with a correct cross-reference table.
QByteArray pdfDePagina(int puntos)
{
    const QList<QByteArray> objetos{
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + QByteArray::number(puntos) + ' ' + QByteArray::number(puntos)
            + "] >>",
    };
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> lugares;
    for (qsizetype i = 0; i < objetos.size(); ++i) {
        lugares << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objetos[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objetos.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype lugar : lugares)
        pdf += QByteArray::number(lugar).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objetos.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

enum class Hostil { tuberia, disperso, pdfEnorme, enlaceAfuera, enlaceACero, falta, noEsImagen };

// Puts the hostile file at `ruta`; false when the system cannot make it.
bool crear(const QString& ruta, Hostil cual)
{
    QDir().mkpath(QFileInfo(ruta).path());
    switch (cual) {
    case Hostil::tuberia: return ::mkfifo(QFile::encodeName(ruta).constData(), 0600) == 0;
    case Hostil::disperso: {
        QFile f(ruta);
        // 16 GB that take no room on disk.
        return f.open(QIODevice::WriteOnly) && f.resize(qint64(16) << 30);
    }
    case Hostil::pdfEnorme: {
        QFile f(ruta);
        return f.open(QIODevice::WriteOnly) && f.write(pdfDePagina(14400)) > 0;
    }
    case Hostil::enlaceAfuera: {
        // A file of the sender's choosing outside the package.
        const QString afuera = QFileInfo(ruta).path() + QStringLiteral("/../../afuera.png");
        QFile f(afuera);
        return f.open(QIODevice::WriteOnly) && f.write("privado") > 0 && QFile::link(afuera, ruta);
    }
    case Hostil::enlaceACero: return QFile::link(QStringLiteral("/dev/zero"), ruta);
    case Hostil::falta: return true;
    case Hostil::noEsImagen: {
        QFile f(ruta);
        return f.open(QIODevice::WriteOnly) && f.write(QByteArray(4096, 'q')) > 0;
    }
    }
    return false;
}

QString conNombre(Hostil cual)
{
    return cual == Hostil::pdfEnorme ? QStringLiteral("plano.pdf") : QStringLiteral("plano.png");
}

} // namespace

Q_DECLARE_METATYPE(Hostil)

class HostilesArchivos : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta;

    QString paquete(const QString& nombre, const Proyecto& p)
    {
        const QString ruta = carpeta.filePath(nombre + QStringLiteral(".qlv"));
        Archivo::guardar(p, ruta, Archivo::Paquete::nuevo);
        return ruta;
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

    void elPlanoDeFondo_data()
    {
        QTest::addColumn<Hostil>("cual");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("named pipe") << Hostil::tuberia << "no es un archivo común";
        QTest::newRow("sparse 16 GB") << Hostil::disperso << "pesa";
        QTest::newRow("link out of the package") << Hostil::enlaceAfuera << "no está dentro de la carpeta «fondo»";
        QTest::newRow("link to /dev/zero") << Hostil::enlaceACero << "no está dentro de la carpeta «fondo»";
        QTest::newRow("missing") << Hostil::falta << "no existe";
        // Read, and not drawn: the plan says so.
        QTest::newRow("not a picture") << Hostil::noEsImagen << "no se pudo dibujar";
        // Accepted, and drawn at a bounded size.
        QTest::newRow("PDF page of 14400 pt") << Hostil::pdfEnorme << QString();
    }

    void elPlanoDeFondo()
    {
        QFETCH(Hostil, cual);
        QFETCH(QString, motivo);
        Proyecto p = Ejemplos::casaReforma();
        p.fondo = PlanoDeFondo{};
        p.fondo->archivo = QStringLiteral("fondo/") + conNombre(cual);
        p.fondo->puntoA = {0.25, 0.5};
        p.fondo->puntoB = {0.75, 0.5};
        p.fondo->metros = 5;
        p.fondo->anchoImagen = 1000;
        p.fondo->altoImagen = 1000;
        const QString ruta = paquete(QStringLiteral("fondo %1").arg(int(cual)), p);
        QVERIFY(crear(ruta + QLatin1Char('/') + p.fondo->archivo, cual));

        EstudioFacade modelo;
        QSignalSpy leido(&LecturasDelPaquete::de(modelo), &LecturasDelPaquete::fondoLeido);
        VentanaEstudio ventana(modelo);
        ventana.resize(1180, 760);
        {
            Plazo plazo(20, QStringLiteral("opening a package whose plan is hostile"));
            modelo.abrirArchivo(ruta);
            QVERIFY(modelo.proyecto());
            modelo.ponerVista(Vista::recinto);
            auto capas = modelo.capasVisibles();
            capas.insert(EstudioFacade::Capa::fondo);
            modelo.ponerCapasVisibles(capas);
            ventana.show();
            QVERIFY(QTest::qWaitForWindowExposed(&ventana));
            // Asked as the plan asks when it paints: a worker reads it.
            modelo.imagenDeFondo();
            // Read by the worker, or refused by its path at once with a notice.
            const auto refusado = [&modelo] {
                return std::any_of(modelo.avisos().begin(), modelo.avisos().end(), [](const Aviso& a) {
                    return a.titulo == QStringLiteral("No se muestra el plano de fondo");
                });
            };
            QTRY_VERIFY_WITH_TIMEOUT(leido.count() > 0 || refusado(), 15000);
            procesar();
            ventana.grab();
        }
        const auto bytes = modelo.imagenDeFondo();
        const auto aviso = [&modelo] {
            return std::find_if(modelo.avisos().begin(), modelo.avisos().end(), [](const Aviso& a) {
                return a.titulo == QStringLiteral("No se muestra el plano de fondo");
            });
        };
        if (cual == Hostil::noEsImagen) {
            QVERIFY(bytes);
            QTRY_VERIFY_WITH_TIMEOUT((ventana.grab(), aviso() != modelo.avisos().end()), 15000);
            QVERIFY2(aviso()->cuerpo.contains(QStringLiteral("fondo/plano.png")) && aviso()->cuerpo.contains(motivo),
                     qPrintable(aviso()->cuerpo));
            return;
        }
        if (motivo.isEmpty()) {
            QVERIFY(bytes);
            Plazo plazo(20, QStringLiteral("decoding the plan"));
            const QImage imagen = ImagenAcotada::decodificar(*bytes);
            QVERIFY(!imagen.isNull());
            QVERIFY(std::max(imagen.width(), imagen.height()) <= ImagenAcotada::kLadoMaximo);
            return;
        }
        QVERIFY(!bytes);
        // The notice names the file as the package names it, and says why.
        QVERIFY(aviso() != modelo.avisos().end());
        QVERIFY2(aviso()->cuerpo.contains(QStringLiteral("fondo/plano.png")), qPrintable(aviso()->cuerpo));
        QVERIFY2(aviso()->cuerpo.contains(motivo), qPrintable(aviso()->cuerpo));
        // Asked again, it is not read again (a path refused at once was never read at all).
        const qsizetype lecturas = leido.count();
        QVERIFY(lecturas <= 1);
        QVERIFY(!modelo.imagenDeFondo());
        QTest::qWait(50);
        QCOMPARE(leido.count(), lecturas);
    }

    void elAudioDeUnaToma_data()
    {
        QTest::addColumn<Hostil>("cual");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("named pipe") << Hostil::tuberia << "no es un archivo común";
        QTest::newRow("sparse 16 GB") << Hostil::disperso << "pesa";
        QTest::newRow("a PDF") << Hostil::pdfEnorme << "No se pudo leer el audio";
    }

    void elAudioDeUnaToma()
    {
        QFETCH(Hostil, cual);
        QFETCH(QString, motivo);
        EstudioFacade fuente;
        fuente.abrir(Ejemplos::casaReforma(), std::nullopt);
        Herramientas::medirMuestra(fuente);
        Proyecto p = *fuente.proyecto();
        QVERIFY(!p.barridos.empty() && !p.barridos.back().tomas.empty());
        const QString relativa = QStringLiteral("audio/hostil.caf");
        for (Barrido& b : p.barridos)
            for (Toma& t : b.tomas)
                t.audio = relativa;
        const QString ruta = paquete(QStringLiteral("toma %1").arg(int(cual)), p);
        QVERIFY(crear(ruta + QLatin1Char('/') + relativa, cual));

        EstudioFacade modelo;
        QSignalSpy leidas(&LecturasDelPaquete::de(modelo), &LecturasDelPaquete::respuestasLeidas);
        VentanaEstudio ventana(modelo);
        ventana.resize(1180, 760);
        {
            Plazo plazo(20, QStringLiteral("showing takes whose audio is hostile"));
            modelo.abrirArchivo(ruta);
            QVERIFY(modelo.proyecto());
            ventana.show();
            QVERIFY(QTest::qWaitForWindowExposed(&ventana));
            // The analysis of the last set, with a position's card: it asks for every take.
            modelo.abrirMedicion(modelo.proyecto()->barridos.back().id);
            modelo.ponerSeleccion(EstudioFacade::Seleccion::dePosicion(int(p.barridos.back().tomas.front().posicion)));
            procesar();
            ventana.grab();
            // Asked on the window's thread, as the card asks: a worker reads it.
            QVERIFY(!modelo.ir(modelo.proyecto()->barridos.back().tomas.front()));
            QTRY_VERIFY_WITH_TIMEOUT(leidas.count() > 0, 15000);
            procesar();
            ventana.grab();
        }
        const Toma& toma = modelo.proyecto()->barridos.back().tomas.front();
        QVERIFY(!modelo.ir(toma));
        Plazo plazo(20, QStringLiteral("the reason of a hostile take"));
        const QString porque = Resultados::motivoSinRespuesta(toma, ruta);
        QVERIFY2(porque.contains(relativa), qPrintable(porque));
        QVERIFY2(porque.contains(motivo), qPrintable(porque));
    }

};

QTEST_MAIN(HostilesArchivos)
#include "tst_hostiles_archivos.moc"
