// A hall of 100 × 80 × 12 m is a room the reader accepts, with some 85,000 modes below
// 200 Hz and tens of millions of pairs within 1 Hz. Its modes tab, painted and read with
// the pointer, comes back within a deadline and a memory bound.

#include "Plazo.h"
#include "Procesar.h"

#include "Dominio/Pasos/Ejemplos.h"
#include "Herramientas/EsperarSimulacion.h"
#include "Negocio/Archivo/Archivo.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Analisis/GraficaModos.h"
#include "Pantallas/Estudio/VentanaEstudio.h"
#include "Pantallas/Graficas/Grafica.h"

#include <QMouseEvent>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

namespace {

long rssMaximoEnMB()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss / 1024;
}

} // namespace

class HostilesModos : public QObject {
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

    void losModosDeUnaSalaEnorme()
    {
        // Measured, so that the analysis view and its tabs are there.
        EstudioFacade fuente;
        fuente.abrir(Ejemplos::casaReforma(), std::nullopt);
        Herramientas::medirMuestra(fuente);
        Proyecto p = *fuente.proyecto();
        Recinto& r = p.recintos[std::size_t(p.recintoActivo)];
        const double x0 = std::min_element(r.vertices.begin(), r.vertices.end(), [](auto& a, auto& b) { return a.x < b.x; })->x;
        const double y0 = std::min_element(r.vertices.begin(), r.vertices.end(), [](auto& a, auto& b) { return a.y < b.y; })->y;
        const double kx = 100 / r.largo(), ky = 80 / r.ancho();
        for (Punto& v : r.vertices)
            v = {(v.x - x0) * kx, (v.y - y0) * ky};
        r.alto = 12;
        const QString ruta = paquete(QStringLiteral("sala enorme"), p);

        const long antes = rssMaximoEnMB();
        EstudioFacade modelo;
        VentanaEstudio ventana(modelo);
        ventana.resize(1180, 760);
        {
            Plazo plazo(20, QStringLiteral("the modes tab of a hall"));
            modelo.abrirArchivo(ruta);
            QVERIFY(modelo.proyecto());
            QVERIFY(std::abs(modelo.proyecto()->recinto().largo() - 100) < 1e-6);
            ventana.show();
            QVERIFY(QTest::qWaitForWindowExposed(&ventana));
            modelo.ponerVista(Vista::analisis);
            modelo.ponerPestanaDeAnalisis(EstudioFacade::PestanaDeAnalisis::modos);
            procesar();
            ventana.grab();
            const auto graficas = ventana.findChildren<GraficaModos*>();
            QVERIFY(!graficas.empty());
            GraficaModos* grafica = graficas.front();
            QVERIFY(grafica->isVisibleTo(&ventana));
            QVERIFY(grafica->modos().size() > 80000);
            // The pointer over the graph reads the nearest mode.
            for (LienzoDeGrafica* lienzo : grafica->findChildren<LienzoDeGrafica*>())
                for (int x = 0; x < lienzo->width(); x += 16) {
                    const QPointF punto(x, lienzo->height() / 2.0);
                    QMouseEvent movida(QEvent::MouseMove, punto, lienzo->mapToGlobal(punto), Qt::NoButton, Qt::NoButton,
                                       Qt::NoModifier);
                    QCoreApplication::sendEvent(lienzo, &movida);
                }
            ventana.grab();
        }
        // The list of pairs alone once took gigabytes.
        QVERIFY2(rssMaximoEnMB() - antes < 1024, qPrintable(QString::number(rssMaximoEnMB() - antes)));
    }
};

QTEST_MAIN(HostilesModos)
#include "tst_hostiles_modos.moc"
