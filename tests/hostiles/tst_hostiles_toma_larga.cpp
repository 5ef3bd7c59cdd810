// A long take at the highest rate costs a while to read and resample. Shown in the study
// window with its card, it is read by a worker, never by the window's thread, and the
// window hears when it is in.

#include "Negocio/Estudio/LecturasDelPaquete.h"
#include "Plazo.h"

#include "Dominio/Pasos/Ejemplos.h"
#include "Herramientas/EsperarSimulacion.h"
#include "Negocio/Archivo/Archivo.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Nucleo/Medicion/AudioDeToma.h"
#include "Pantallas/Estudio/VentanaEstudio.h"

#include <QDir>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

class HostilesTomaLarga : public QObject {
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

    void unaTomaLargaSeLeeFueraDeLaVentana()
    {
        EstudioFacade fuente;
        fuente.abrir(Ejemplos::casaReforma(), std::nullopt);
        Herramientas::medirMuestra(fuente);
        Proyecto p = *fuente.proyecto();
        Barrido& barrido = p.barridos.back();
        QVERIFY(!barrido.tomas.empty());
        barrido.tomas.resize(1);
        const QString relativa = QStringLiteral("audio/p1-A-1700000000.caf");
        barrido.tomas.front().audio = relativa;
        const QString ruta = paquete(QStringLiteral("larga"), p);
        // Ten seconds at the highest rate: a decaying tone that costs a while to read and
        // resample (a full minute does too, but would keep a busy test machine for over one).
        std::vector<float> muestras(std::size_t(10 * Medicion::fsMaxima));
        for (std::size_t i = 0; i < muestras.size(); ++i)
            muestras[i] = float(std::exp(-double(i) / 40000.0) * std::sin(double(i) * 0.01));
        QVERIFY(QDir(ruta).mkpath(QStringLiteral("audio")));
        QVERIFY(Medicion::escribirCaf(ruta + QLatin1Char('/') + relativa, muestras, Medicion::fsMaxima));
        muestras = {};

        EstudioFacade modelo;
        QSignalSpy leidas(&LecturasDelPaquete::de(modelo), &LecturasDelPaquete::respuestasLeidas);
        modelo.abrirArchivo(ruta);
        QVERIFY(modelo.proyecto());
        const Toma& toma = modelo.proyecto()->barridos.back().tomas.front();
        // Asked on the window's thread, the take is not read there: a worker reads it.
        QVERIFY(!modelo.ir(toma));
        QVERIFY(!modelo.claridad(toma));
        VentanaEstudio ventana(modelo);
        ventana.resize(1180, 760);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        modelo.abrirMedicion(modelo.proyecto()->barridos.back().id);
        modelo.ponerSeleccion(EstudioFacade::Seleccion::dePosicion(int(toma.posicion)));
        QTRY_VERIFY_WITH_TIMEOUT(leidas.count() > 0, 50000);
        QVERIFY(modelo.ir(toma));
        QVERIFY(modelo.claridad(toma));
    }

};

QTEST_MAIN(HostilesTomaLarga)
#include "tst_hostiles_toma_larga.moc"
