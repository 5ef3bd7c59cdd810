// The sample project measured by the study model's own simulation, in the analysis
// canvas: every tab gets its data from the cache and paints them, in light and dark; the
// mixer and its strip follow the mixer model. With QUILVANO_FOTOS set to a folder the
// pictures are written there to be looked at.

#include "tests/estudio/Entorno.h"
#include "tests/graficas/TextosPintados.h"

#include "Dominio/Comun/Idioma.h"
#include "Herramientas/RevisionDeTextos.h"

#include "Dominio/Pasos/Ejemplos.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Analisis/DatosDeGraficas.h"
#include "Pantallas/Analisis/GraficaCascada.h"
#include "Pantallas/Analisis/GraficaClaridad.h"
#include "Pantallas/Analisis/GraficaComparar.h"
#include "Pantallas/Analisis/GraficaDecaimiento.h"
#include "Pantallas/Analisis/GraficaModos.h"
#include "Pantallas/Analisis/GraficaReflexiones.h"
#include "Pantallas/Analisis/GraficaRespuesta.h"
#include "Pantallas/Analisis/LienzoAnalisis.h"
#include "Pantallas/Graficas/Grafica.h"
#include "Pantallas/Medicion/AvisoDeRuido.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/Medidores.h"
#include "Pantallas/Medicion/LienzoDeRuido.h"
#include "Pantallas/Medicion/Mezcladora.h"
#include "Pantallas/Medicion/VentanaDeToma.h"
#include "Nucleo/Audio/Tomador.h"
#include "SistemaDeDiseno/Apariencia.h"
#include "tests/Pulsar.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QRegularExpression>
#include <QTest>

using Pestana = EstudioFacade::PestanaDeAnalisis;
Q_DECLARE_METATYPE(Pestana)

namespace {

void foto(QWidget& w, const QString& nombre)
{
    const QString carpeta = qEnvironmentVariable("QUILVANO_FOTOS");
    if (carpeta.isEmpty())
        return;
    QDir().mkpath(carpeta);
    QVERIFY(w.grab().save(carpeta + QLatin1Char('/') + nombre + QStringLiteral(".png")));
}

Grafica* graficaPara(Pestana pestana, EstudioFacade& e, QWidget* padre)
{
    switch (pestana) {
    case Pestana::decaimiento: return new GraficaDecaimiento(e, padre);
    case Pestana::claridad: return new GraficaClaridad(e, padre);
    case Pestana::cascada: return new GraficaCascada(e, padre);
    case Pestana::respuesta: return new GraficaRespuesta(e, padre);
    case Pestana::modos: return new GraficaModos(e, padre);
    case Pestana::reflexiones: return new GraficaReflexiones(e, padre);
    case Pestana::comparar: return new GraficaComparar(e, padre);
    case Pestana::sti: break;
    }
    return nullptr;
}

// Less than a point of white between two inks reads as one smudge.
bool seTocan(const QRectF& a, const QRectF& b)
{
    return std::max(a.left() - b.right(), b.left() - a.right()) < 1 && std::max(a.top() - b.bottom(), b.top() - a.bottom()) < 1;
}

} // namespace

class MuestraMedida : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta;
    std::unique_ptr<EstudioFacade> modelo;

    // The tab's graph alone in `anfitrion` at that size, shown with its data in; null when
    // it does not get there.
    Grafica* mostrar(QWidget& anfitrion, Pestana pestana, QSize tamano)
    {
        modelo->ponerPestanaDeAnalisis(pestana);
        modelo->ponerBandaEnAnalisis(std::nullopt);
        anfitrion.resize(tamano);
        Grafica* g = graficaPara(pestana, *modelo, &anfitrion);
        if (!g)
            return nullptr;
        g->setGeometry(QRect(QPoint(), tamano));
        anfitrion.show();
        if (!QTest::qWaitForWindowExposed(&anfitrion))
            return nullptr;
        anfitrion.grab();
        if (!QTest::qWaitFor([this] { return DatosDeGraficas::de(*modelo).quieto(); }, 30000))
            return nullptr;
        QCoreApplication::processEvents();
        return g;
    }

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
        QVERIFY(modelo->barridoAnterior());
        modelo->ponerVista(Vista::analisis);
    }

    // The first visit of the clarity tab takes the simulated takes' responses as the study
    // model keeps them, shared rather than copied on this thread, and the graph gets its
    // data from the worker.
    void primeraVisitaSinCopiarRespuestas()
    {
        DatosDeGraficas& datos = DatosDeGraficas::de(*modelo);
        datos.olvidar();
        modelo->ponerPestanaDeAnalisis(Pestana::claridad);
        LienzoAnalisis lienzo(*modelo);
        lienzo.resize(1180, 790);
        lienzo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&lienzo));
        lienzo.grab();
        QTRY_VERIFY_WITH_TIMEOUT(datos.quieto(), 30000);
        const std::vector<Toma> tomas = modelo->barridoEnAnalisis()->tomas;
        QVERIFY(!tomas.empty());
        const DatosDeGraficas::Fuente fuente = datos.fuente(tomas);
        for (const Toma& t : tomas) {
            const Resultados::Respuesta delModelo = modelo->ir(t);
            QVERIFY(delModelo);
            QCOMPARE(fuente.respuestas->ir(t, std::nullopt).get(), delModelo.get());
        }
        QVERIFY2(!lienzo.aviso()->isVisible(), qPrintable(lienzo.aviso()->texto()));
    }

    void pestana_data()
    {
        QTest::addColumn<Pestana>("pestana");
        QTest::addColumn<bool>("claro");
        for (Pestana p : {Pestana::decaimiento, Pestana::claridad, Pestana::sti, Pestana::cascada, Pestana::respuesta,
                          Pestana::modos, Pestana::reflexiones, Pestana::comparar})
            for (bool claro : {true, false})
                QTest::newRow(qPrintable(EstudioFacade::valor(p) + (claro ? QStringLiteral(" claro") : QStringLiteral(" oscuro"))))
                    << p << claro;
    }
    void pestana()
    {
        QFETCH(Pestana, pestana);
        QFETCH(bool, claro);
        Apariencia::Forzado aspecto(claro ? Aspecto::claro : Aspecto::oscuro);
        modelo->ponerPestanaDeAnalisis(pestana);
        modelo->ponerBandaEnAnalisis(pestana == Pestana::decaimiento && !claro ? std::nullopt : std::optional(4));
        LienzoAnalisis lienzo(*modelo);
        lienzo.resize(1180, 790);
        lienzo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&lienzo));
        lienzo.grab();
        QTRY_VERIFY_WITH_TIMEOUT(DatosDeGraficas::de(*modelo).quieto(), 30000);
        QCoreApplication::processEvents();
        // With the data in, the canvas asks for nothing more.
        lienzo.grab();
        QVERIFY(DatosDeGraficas::de(*modelo).quieto());
        // The tab's graph shows, says nothing is missing, and reads a value of its data
        // under the pointer.
        QVERIFY(lienzo.grafica() && lienzo.grafica()->isVisible());
        QVERIFY2(!lienzo.aviso()->isVisible(), qPrintable(lienzo.aviso()->texto()));
        auto* grafica = lienzo.grafica()->findChild<LienzoDeGrafica*>();
        QVERIFY(grafica);
        qputenv("QUILVANO_PUNTERO", "0.45,0.4");
        const std::optional<LecturaDeGrafica> lectura = grafica->lecturaActual();
        QVERIFY(lectura);
        QVERIFY2(lectura->texto.contains(QRegularExpression(QStringLiteral("\\d"))), qPrintable(lectura->texto));
        foto(lienzo, QStringLiteral("analisis-%1-%2").arg(EstudioFacade::valor(pestana), claro ? "claro" : "oscuro"));
        qunsetenv("QUILVANO_PUNTERO");
    }

    // Each chart's texts (axis labels, zone names, peak chips, captions) stand apart from
    // one another, at the size a graph gets beside the docked card at 1180 × 760 and at the
    // window's minimum, where the plot is shortest.
    void textosSinTocarse_data()
    {
        QTest::addColumn<Pestana>("pestana");
        QTest::addColumn<QSize>("tamano");
        for (Pestana p : {Pestana::decaimiento, Pestana::claridad, Pestana::cascada, Pestana::respuesta, Pestana::modos,
                          Pestana::reflexiones, Pestana::comparar}) {
            QTest::newRow(qPrintable(EstudioFacade::valor(p) + QStringLiteral(" a 1180"))) << p << QSize(487, 378);
            QTest::newRow(qPrintable(EstudioFacade::valor(p) + QStringLiteral(" en la ventana mínima"))) << p << QSize(347, 258);
        }
    }
    void textosSinTocarse()
    {
        QFETCH(Pestana, pestana);
        QFETCH(QSize, tamano);
        QWidget anfitrion;
        Grafica* g = mostrar(anfitrion, pestana, tamano);
        QVERIFY(g);

        const QSize lienzo = g->lienzo()->size();
        TextosPintados pintados(lienzo);
        QPainter p(&pintados);
        g->lienzo()->pintarEn(p, lienzo);
        p.end();
        const QStringList& textos = pintados.textos();
        const QList<QRectF>& tintas = pintados.tintas();
        QVERIFY(textos.size() >= 4);
        for (qsizetype i = 0; i < textos.size(); ++i)
            for (qsizetype j = i + 1; j < textos.size(); ++j)
                QVERIFY2(!seTocan(tintas[i], tintas[j]),
                         qPrintable(QStringLiteral("«%1» y «%2» a %3 × %4").arg(textos[i], textos[j]).arg(lienzo.width()).arg(lienzo.height())));
        // Thinned, the vertical axis still reads: at least two labels left of the plot.
        int rotulosY = 0;
        for (qsizetype i = 0; i < textos.size(); ++i)
            rotulosY += tintas[i].right() < 40 && textos[i].contains(QRegularExpression(QStringLiteral("^[-+−]?\\d")));
        if (pestana != Pestana::cascada)
            QVERIFY2(rotulosY >= 2, qPrintable(textos.join(QStringLiteral(" | "))));
        // The sample's main peak sits in the bass: its chip shows, and clear of the zone name.
        if (pestana == Pestana::respuesta) {
            QVERIFY(textos.contains(QStringLiteral("GRAVES")));
            QVERIFY2(textos.indexOf(QRegularExpression(QStringLiteral("^\\+\\d+ dB · \\d+ Hz$"))) >= 0,
                     qPrintable(textos.join(QStringLiteral(" | "))));
        }
    }

    // A chart's label on a plate hides nothing it plots, and nothing it plots is drawn over
    // a label, as the layout check's recorder sees them: the peak chips and the mode labels
    // beside their curve, "bajo Schroeder" in German clear of the 250 Hz bars. At the same
    // two sizes as above, in Spanish and in the longest translation.
    void nadaTapaUnRotulo_data()
    {
        QTest::addColumn<Pestana>("pestana");
        QTest::addColumn<QSize>("tamano");
        QTest::addColumn<QString>("idioma");
        for (Pestana p : {Pestana::respuesta, Pestana::modos, Pestana::comparar})
            for (const QSize tamano : {QSize(487, 378), QSize(347, 258)})
                for (const char* idioma : {"es", "de"})
                    QTest::addRow("%s %dx%d %s", qPrintable(EstudioFacade::valor(p)), tamano.width(), tamano.height(), idioma)
                        << p << tamano << QString::fromLatin1(idioma);
    }
    void nadaTapaUnRotulo()
    {
        QFETCH(Pestana, pestana);
        QFETCH(QSize, tamano);
        QFETCH(QString, idioma);
        if (idioma != QLatin1String("es"))
            Idioma::ponerTabla(Idioma::leerTabla(QStringLiteral(":/idiomas/%1.json").arg(idioma)));
        const auto restaurar = qScopeGuard([] { Idioma::ponerTabla({}); });
        QWidget anfitrion;
        Grafica* g = mostrar(anfitrion, pestana, tamano);
        QVERIFY(g);

        const QString ruta = carpeta.filePath(QStringLiteral("revision.jsonl"));
        QFile::remove(ruta);
        RevisionDeTextos::empezar();
        QVERIFY(RevisionDeTextos::anotar(anfitrion, QStringLiteral("rotulos"), ruta));
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QJsonArray textos = QJsonDocument::fromJson(f.readAll()).object().value(QStringLiteral("textos")).toArray();
        QVERIFY(textos.size() >= 4);
        for (const QJsonValue& v : textos) {
            const QJsonObject t = v.toObject();
            const QString texto = t.value(QStringLiteral("texto")).toString();
            QVERIFY2(!t.contains(QStringLiteral("sobre")),
                     qPrintable(QStringLiteral("«%1» sobre un %2").arg(texto, t.value(QStringLiteral("sobre")).toString())));
            QVERIFY2(!t.contains(QStringLiteral("encima")), qPrintable(QStringLiteral("«%1» bajo un dibujo").arg(texto)));
        }
    }

    void mezcladora_data()
    {
        QTest::addColumn<bool>("claro");
        QTest::newRow("claro") << true;
        QTest::newRow("oscuro") << false;
    }
    void mezcladora()
    {
        QFETCH(bool, claro);
        Apariencia::Forzado aspecto(claro ? Aspecto::claro : Aspecto::oscuro);
        modelo->ponerPestanaDeAnalisis(Pestana::decaimiento);
        modelo->ponerMezcladora(EstudioFacade::EstadoDeMezcladora::abierta);
        Mezcladora abierta(*modelo, false);
        abierta.resize(1180, 180);
        abierta.show();
        QVERIFY(QTest::qWaitForWindowExposed(&abierta));
        foto(abierta, QStringLiteral("mezcladora-%1").arg(claro ? "claro" : "oscuro"));

        // Floating: the docked mixer's button stores the state; the window shows it.
        PULSAR(abierta.botonSoltar());
        QCOMPARE(modelo->estadoDeMezcladora(), EstudioFacade::EstadoDeMezcladora::suelta);
        VentanaDeBandas::compartida().mostrar(true, *modelo);
        QVERIFY(QTest::qWaitForWindowExposed(&VentanaDeBandas::compartida()));
        foto(VentanaDeBandas::compartida(), QStringLiteral("mezcladora-suelta-%1").arg(claro ? "claro" : "oscuro"));
        TiraDeBandas tira(*modelo);
        tira.resize(1180, 44);
        tira.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tira));
        QVERIFY(tira.botonFijar()->isVisible());
        QVERIFY(!tira.botonAbrir()->isVisible());
        foto(tira, QStringLiteral("tira-suelta-%1").arg(claro ? "claro" : "oscuro"));
        PULSAR(tira.botonFijar());
        QCOMPARE(modelo->estadoDeMezcladora(), EstudioFacade::EstadoDeMezcladora::abierta);
        VentanaDeBandas::compartida().mostrar(false, *modelo);
        QVERIFY(!VentanaDeBandas::compartida().isVisible());

        modelo->ponerMezcladora(EstudioFacade::EstadoDeMezcladora::tira);
        QVERIFY(tira.botonAbrir()->isVisible());
        const QString estado = tira.estado();
        QVERIFY2(estado.startsWith(QStringLiteral("La peor: ")) || estado == QStringLiteral("Todas dentro de la tolerancia"),
                 qPrintable(estado));
        foto(tira, QStringLiteral("tira-%1").arg(claro ? "claro" : "oscuro"));
        PULSAR_EN(&tira, QPoint(40, 22));
        QCOMPARE(modelo->estadoDeMezcladora(), EstudioFacade::EstadoDeMezcladora::abierta);
    }

    void ruido_data()
    {
        mezcladora_data();
    }
    void ruido()
    {
        QFETCH(bool, claro);
        Apariencia::Forzado aspecto(claro ? Aspecto::claro : Aspecto::oscuro);
        LienzoDeRuido lienzo(*modelo);
        lienzo.resize(1180, 640);
        lienzo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&lienzo));
        QVERIFY(lienzo.entrada().con || lienzo.entrada().sin);
        qputenv("QUILVANO_PUNTERO", "0.5,0.5");
        foto(lienzo, QStringLiteral("ruido-%1").arg(claro ? "claro" : "oscuro"));
        qunsetenv("QUILVANO_PUNTERO");
        AvisoDeRuido aviso(*modelo);
        aviso.resize(aviso.sizeHint());
        aviso.show();
        QVERIFY(QTest::qWaitForWindowExposed(&aviso));
        foto(aviso, QStringLiteral("aviso-de-ruido-%1").arg(claro ? "claro" : "oscuro"));
        // The sample's noise against the sweep level: a sweep this quiet leaves bands short,
        // and raising it by the button's 6 dB steps brings them back.
        QCOMPARE(aviso.margenes().size(), size_t(8));
        Tomador& tomador = modelo->tomador();
        const double nivel = tomador.nivelDelBarrido();
        tomador.setNivelDelBarrido(-60);
        QCOMPARE(aviso.titulo(), QStringLiteral("Hay demasiado ruido para medir"));
        QVERIFY2(aviso.subtitulo().startsWith(QStringLiteral("A ")), qPrintable(aviso.subtitulo()));
        QCOMPARE(aviso.subir()->titulo(), QStringLiteral("Subir el nivel 6 dB"));
        // Pressing it goes on with the take: there is none, so only the level is looked at.
        PULSAR(aviso.subir());
        QCOMPARE(tomador.nivelDelBarrido(), -54.0);
        tomador.setNivelDelBarrido(0);
        QVERIFY(aviso.cortas().empty());
        QVERIFY(!aviso.subir()->isEnabled());
        tomador.setNivelDelBarrido(nivel);
    }

    void tomas()
    {
        VentanaDeToma ventana(*modelo);
        const std::pair<PantallaDeToma, QString> estados[] = {
            {PantallaDeToma::campo(1), QStringLiteral("campo")},
            {PantallaDeToma::sonando(1, Bocina::Letra::a, 0.35, 1), QStringLiteral("sonando")},
            {PantallaDeToma::terminada(1), QStringLiteral("terminada")},
            {PantallaDeToma::falla(QStringLiteral("La salida de audio no respondió.")), QStringLiteral("falla")},
        };
        for (const auto& [estado, nombre] : estados) {
            modelo->ponerPantallaDeToma(estado);
            QVERIFY(ventana.pantalla());
            ventana.adjustSize();
            ventana.show();
            QVERIFY(QTest::qWaitForWindowExposed(&ventana));
            QTest::qWait(250);  // the cross-fade
            foto(ventana, QStringLiteral("toma-") + nombre);
        }
        modelo->ponerPantallaDeToma(std::nullopt);
        QVERIFY(!ventana.pantalla());
    }

    void cleanupTestCase()
    {
        modelo.reset();
    }
};

QTEST_MAIN(MuestraMedida)
#include "tst_muestra_medida.moc"
