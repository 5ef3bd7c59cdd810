// The response's peak and dip at each position of a sample measured by the study model's
// own simulation, as the analysis canvas and the properties panel beside it show them on
// one study model: the chart's chips and the card read the same texts, at each smoothing
// the chart's keys choose.

#include "tests/Pulsar.h"
#include "tests/estudio/Entorno.h"
#include "tests/graficas/TextosPintados.h"

#include "Dominio/Pasos/Ejemplos.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Negocio/Resultados/Curvas.h"
#include "Pantallas/Analisis/DatosDeGraficas.h"
#include "Pantallas/Analisis/GraficaRespuesta.h"
#include "Pantallas/Analisis/LienzoAnalisis.h"
#include "Pantallas/Inspector/Inspector.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "SistemaDeDiseno/Componentes/Teclas.h"

#include <QHBoxLayout>
#include <QRegularExpression>
#include <QTest>

namespace UnPico {

// The chips the chart's canvas draws: the peak's ("+14 dB · 117 Hz") and the dip's
// ("-9 dB · 180 Hz"); "—", as the card reads, for one it does not draw.
std::pair<QString, QString> chips(GraficaRespuesta& grafica)
{
    const QSize tamano = grafica.lienzo()->size();
    TextosPintados pintados(tamano);
    QPainter p(&pintados);
    grafica.lienzo()->pintarEn(p, tamano);
    p.end();
    std::pair<QString, QString> dichos{QStringLiteral("—"), QStringLiteral("—")};
    static const QRegularExpression pico(QStringLiteral("^\\+\\d+ dB · \\d+ Hz$"));
    static const QRegularExpression hoyo(QStringLiteral("^-?\\d+ dB · \\d+ Hz$"));
    for (const QString& t : pintados.textos()) {
        if (pico.match(t).hasMatch())
            dichos.first = t;
        else if (hoyo.match(t).hasMatch())
            dichos.second = t;
    }
    return dichos;
}

// The value of the card's row labelled `etiqueta`, as it reads.
QString fila(const QWidget& panel, const QString& etiqueta)
{
    for (const Renglon* r : panel.findChildren<Renglon*>()) {
        const auto [e, valor] = r->mostrados(1000);
        if (e == etiqueta)
            return valor;
    }
    return QStringLiteral("(sin «%1»)").arg(etiqueta);
}

} // namespace UnPico

class UnPicoPorPosicion : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta;
    std::unique_ptr<EstudioFacade> modelo;

private slots:
    void initTestCase()
    {
        QVERIFY(carpeta.isValid());
        Entorno::preparar(carpeta);
        modelo = std::make_unique<EstudioFacade>();
        modelo->abrir(Ejemplos::casaReforma(), std::nullopt);
        modelo->simularMediciones();
        QTRY_VERIFY_WITH_TIMEOUT(!modelo->simulando(), 60000);
        QVERIFY(modelo->barridoEnAnalisis());
        modelo->ponerVista(Vista::analisis);
        modelo->ponerPestanaDeAnalisis(EstudioFacade::PestanaDeAnalisis::respuesta);
    }

    // Every position of the sample's sweep in analysis, at each smoothing: the chip over the
    // curve and the card's row read one text.
    void elChipYLaTarjetaDicenLoMismo_data()
    {
        QTest::addColumn<int>("posicion");
        QTest::addColumn<int>("tecla");
        for (int posicion = 1; posicion <= 3; ++posicion)
            for (int tecla = 0; tecla < 3; ++tecla)
                QTest::addRow("posición %d · tecla %d", posicion, tecla) << posicion << tecla;
    }
    void elChipYLaTarjetaDicenLoMismo()
    {
        QFETCH(int, posicion);
        QFETCH(int, tecla);
        modelo->ponerPosicionEnAnalisis(posicion);
        QWidget ventana;
        auto* fila = new QHBoxLayout(&ventana);
        auto* lienzo = new LienzoAnalisis(*modelo);
        auto* panel = new Inspector(*modelo);
        fila->addWidget(lienzo, 1);
        fila->addWidget(panel);
        panel->setFixedWidth(300);
        ventana.resize(1180, 760);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        auto* grafica = qobject_cast<GraficaRespuesta*>(lienzo->grafica());
        QVERIFY(grafica);
        auto* teclas = grafica->findChild<Teclas*>();
        QVERIFY(teclas);
        PULSAR_EN(teclas, teclas->rectDeTecla(tecla).center().toPoint());
        QCOMPARE(teclas->indiceElegido(), tecla);
        QTRY_VERIFY_WITH_TIMEOUT(DatosDeGraficas::de(*modelo).quieto(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(GraficaRespuesta::pedir(*modelo, grafica->fraccion()), 30000);
        QCoreApplication::processEvents();
        panel->reconstruir();

        const auto [chipDelPico, chipDelHoyo] = UnPico::chips(*grafica);
        const QString tarjetaDelPico = UnPico::fila(*panel, QStringLiteral("Pico"));
        const QString tarjetaDelHoyo = UnPico::fila(*panel, QStringLiteral("Hoyo"));
        qInfo("%d %d | %s | %s | %s | %s", posicion, tecla, qPrintable(chipDelPico), qPrintable(tarjetaDelPico),
              qPrintable(chipDelHoyo), qPrintable(tarjetaDelHoyo));
        QCOMPARE(tarjetaDelPico, chipDelPico);
        QCOMPARE(tarjetaDelHoyo, chipDelHoyo);
        // Every position of the sample has a hump of 14 dB or more over its average at
        // every smoothing: a card reading "—" there hides what the chart shows.
        QVERIFY2(chipDelPico != QStringLiteral("—"), "the peak is drawn but not said");
    }

    void cleanupTestCase()
    {
        modelo.reset();
    }
};

QTEST_MAIN(UnPicoPorPosicion)
#include "tst_un_pico.moc"
