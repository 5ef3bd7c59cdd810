// The outputs sections of the inspector and their footer: which blocks and buttons show
// in each delivery state, what each control asks of the model, and the margin knob
// dragged and stepped with the keys.

#include "Fixtura.h"
#include "Folio.h"

#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Ajustes/Datos.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Inspector/Inspector.h"
#include "Pantallas/Paneles/PilaDeAvisos.h"
#include "Pantallas/Salidas/InspectorSalidas.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/CampoNumerico.h"
#include "SistemaDeDiseno/Componentes/Perilla.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "tests/Pulsar.h"
#include "tests/tecleo/Estudio.h"

#include <QApplication>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTest>

#include <cmath>
#include <memory>

namespace {

QStringList titulos(QWidget* w)
{
    QStringList t;
    if (w)
        for (Boton* b : w->findChildren<Boton*>())
            if (b->isVisibleTo(w) || !b->isHidden())
                t << b->titulo();
    return t;
}

Boton* boton(QWidget* w, const QString& titulo)
{
    for (Boton* b : w->findChildren<Boton*>())
        if (b->titulo() == titulo)
            return b;
    return nullptr;
}

QStringList rotulosDeBloques(QWidget* w)
{
    QStringList t;
    for (Bloque* b : w->findChildren<Bloque*>())
        t << b->findChild<Versalitas*>()->fuente();
    return t;
}

enum class Estado { sinCotizacion, aislamientoSinResultado, cotizada, mandadaAhora, mandadaAntes, instalada };

Proyecto proyectoEn(Estado estado)
{
    switch (estado) {
    case Estado::sinCotizacion: return Fixtura::proyecto(QStringLiteral("Vacía"));
    case Estado::aislamientoSinResultado: return Fixtura::proyecto(QStringLiteral("Muro"), Trabajo::aislamientoAereo);
    default: break;
    }
    Proyecto p = Fixtura::conCotizacion({Fixtura::partida("a", 2, 1000)});
    if (estado == Estado::mandadaAhora)
        p.cotizacion->enviada = QDateTime::currentDateTime();
    if (estado == Estado::mandadaAntes || estado == Estado::instalada)
        p.cotizacion->enviada = QDateTime::currentDateTime().addSecs(-60);
    if (estado == Estado::instalada) {
        p.instalado = true;
        p.fechaDeInstalacion = QDateTime::currentDateTime().addSecs(-30);
    }
    return p;
}

// The outputs inspector shown over a proposal not quoted yet, with the settings' margin at 0.
std::unique_ptr<Inspector> inspectorDelMargen(EstudioFacade& e)
{
    Ajustes::compartidos().asignar(&Ajustes::Datos::margen, 0.0);
    e.abrir(Fixtura::conPropuesta(), std::nullopt);
    e.ponerVista(Vista::salidas);
    auto inspector = std::make_unique<Inspector>(e);
    inspector->resize(300, 900);
    inspector->show();
    return inspector;
}

} // namespace

Q_DECLARE_METATYPE(Estado)

class PruebaInspectorSalidas : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta;

private slots:
    void initTestCase()
    {
        QVERIFY(carpeta.isValid());
        Fixtura::preparar(carpeta);
    }

    void pie_data()
    {
        QTest::addColumn<Estado>("estado");
        QTest::addColumn<QStringList>("botones");
        QTest::addColumn<bool>("instalableYa");
        QTest::newRow("sin cotización") << Estado::sinCotizacion << QStringList{} << false;
        QTest::newRow("aislamiento sin resultado") << Estado::aislamientoSinResultado << QStringList{} << false;
        QTest::newRow("cotizada") << Estado::cotizada
                                  << QStringList{"Marcar como mandada", "Generar el PDF"} << false;
        QTest::newRow("recién mandada") << Estado::mandadaAhora
                                        << QStringList{"Marcar como instalado", "Generar el PDF"} << false;
        QTest::newRow("mandada") << Estado::mandadaAntes << QStringList{"Marcar como instalado", "Generar el PDF"}
                                 << true;
        QTest::newRow("instalada") << Estado::instalada << QStringList{"Medir otra vez"} << false;
    }

    void pie()
    {
        QFETCH(Estado, estado);
        QFETCH(QStringList, botones);
        QFETCH(bool, instalableYa);
        EstudioFacade e;
        e.abrir(proyectoEn(estado), std::nullopt);
        std::unique_ptr<QWidget> pie(Salidas::pie(e));
        QCOMPARE(titulos(pie.get()), botones);
        if (pie)
            pie->show();
        if (Boton* b = pie ? boton(pie.get(), QStringLiteral("Marcar como instalado")) : nullptr) {
            QCOMPARE(b->isEnabled(), instalableYa);
            PULSAR(b);
            QCOMPARE(e.proyecto()->instalado, instalableYa);
        }
    }

    void bloques_data()
    {
        QTest::addColumn<Estado>("estado");
        QTest::addColumn<QStringList>("esperados");
        QTest::newRow("sin cotización") << Estado::sinCotizacion << QStringList{"Cotización"};
        QTest::newRow("aislamiento") << Estado::aislamientoSinResultado << QStringList{"Informe"};
        // The fixture's lines are not the proposal's pieces: the quotation has drifted.
        QTest::newRow("cotizada") << Estado::cotizada
                                  << QStringList{"Margen", "La propuesta cambió", "Estado", "Cómo se cobra",
                                                 "Lo que se excluye"};
        QTest::newRow("instalada") << Estado::instalada
                                   << QStringList{"Margen", "La propuesta cambió", "Estado", "Cómo se cobra",
                                                  "Lo que se excluye", "Obra"};
    }

    void bloques()
    {
        QFETCH(Estado, estado);
        QFETCH(QStringList, esperados);
        EstudioFacade e;
        e.abrir(proyectoEn(estado), std::nullopt);
        std::unique_ptr<QWidget> s(Salidas::secciones(e, *e.proyecto()));
        QCOMPARE(rotulosDeBloques(s.get()), esperados);
    }

    // The quotation's margin is a mark-up on the catalogue; a take's margin is its distance
    // above the noise. Spanish says both "Margen", German does not: the quotation's heading
    // is its own entry, and the take's word stays for the take.
    void margenDeLaCotizacionEnSuIdioma_data()
    {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("rotulo");
        QTest::addColumn<QString>("delRuido");
        QTest::newRow("es") << "es" << "MARGEN" << "Margen";
        QTest::newRow("en") << "en" << "MARGIN" << "Margin";
        QTest::newRow("de") << "de" << "AUFSCHLAG" << "Abstand";
        QTest::newRow("ja") << "ja" << "マージン" << "余裕";
    }
    void margenDeLaCotizacionEnSuIdioma()
    {
        QFETCH(QString, idioma);
        QFETCH(QString, rotulo);
        QFETCH(QString, delRuido);
        Idioma::ponerIdioma(idioma);
        const auto enEspanol = qScopeGuard([] { Idioma::ponerIdioma(QStringLiteral("es")); });
        EstudioFacade e;
        e.abrir(proyectoEn(Estado::cotizada), std::nullopt);
        std::unique_ptr<QWidget> s(Salidas::secciones(e, *e.proyecto()));
        QStringList vistos;
        for (Bloque* b : s->findChildren<Bloque*>())
            vistos << b->findChild<Versalitas*>()->text();
        QVERIFY2(vistos.contains(rotulo), qPrintable(vistos.join(QStringLiteral(" | "))));
        QCOMPARE(Idioma::traducir(QStringLiteral("Margen")), delRuido);
    }

    // The footer's delivery steps, pressed where the study window shows them (the outputs
    // card its host docks): the project saved in a package with the autosave running, the
    // footer rebuilt after each step, a dialog or a notice over it closed first.
    void pasosDeEntrega()
    {
        Estudio b(proyectoEn(Estado::cotizada));
        b.m().ponerVista(Vista::salidas);
        // The button that shows `titulo`, in the window or a dialog over it.
        const auto visible = [&](const QString& titulo) -> Boton* {
            b.asentar();
            for (Boton* x : b.ventana->findChildren<Boton*>())
                if (x->titulo() == titulo && x->isVisible())
                    return x;
            return nullptr;
        };
        // Waits until a person could press it (the footer is rebuilt after each step, a
        // dialog fades out), then presses it.
        const auto pulsarLo = [&](const std::function<QWidget*()>& cual) {
            QTRY_VERIFY2(Pulsar::porQueNo(cual(), Pulsar::centro(cual())).isEmpty(),
                         qPrintable(Pulsar::porQueNo(cual(), Pulsar::centro(cual()))));
            PULSAR(cual());
        };
        const auto pulsar = [&](const QString& titulo) { pulsarLo([&] { return visible(titulo); }); };
        pulsar(QStringLiteral("Generar el PDF"));
        QVERIFY(b.m().mostrandoExportar());
        // The export dialog covers the window until it goes.
        Boton* tapado = visible(QStringLiteral("Marcar como mandada"));
        QVERIFY(tapado && !Pulsar::porQueNo(tapado, Pulsar::centro(tapado)).isEmpty());
        pulsar(QStringLiteral("Cancelar"));
        QVERIFY(!b.m().mostrandoExportar());
        pulsar(QStringLiteral("Marcar como mandada"));
        QVERIFY(b.p().cotizacion->enviada);
        QTRY_VERIFY_WITH_TIMEOUT(Archivo::abrir(*b.m().activo()->archivo).cotizacion->enviada, 5000);

        b.m().marcarInstalado();
        // The notices in the window's corner lie over the footer; a person closes them.
        const auto cierreDeAviso = [&]() -> QWidget* {
            b.asentar();
            for (TarjetaDeAviso* t : b.ventana->findChildren<TarjetaDeAviso*>())
                if (t->isVisible())
                    return t->findChild<QWidget*>(QStringLiteral("cerrar"));
            return nullptr;
        };
        for (int i = 0; i < 5 && cierreDeAviso(); ++i)
            pulsarLo(cierreDeAviso);
        QTRY_VERIFY(!cierreDeAviso());
        pulsar(QStringLiteral("Medir otra vez"));
        QCOMPARE(Vista::Caso(b.m().vista()), Vista::medicion);
        QVERIFY(b.m().pantallaDeToma());
        QCOMPARE(b.m().pantallaDeToma()->caso, PantallaDeToma::Caso::antesDeMedir);
        QVERIFY(!b.m().posicionPedida());
    }

    // The footer is plugged into the inspector of the outputs view.
    void enElInspector()
    {
        EstudioFacade e;
        e.abrir(proyectoEn(Estado::cotizada), std::nullopt);
        e.ponerVista(Vista::salidas);
        Inspector inspector(e);
        QCoreApplication::processEvents();
        QVERIFY(boton(&inspector, QStringLiteral("Generar el PDF")));
        QVERIFY(!rotulosDeBloques(&inspector).isEmpty());
    }

    void campos_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<double>("anticipo");
        QTest::addColumn<qint64>("vigencia");
        QTest::newRow("anticipo de más") << "anticipo" << "150" << 1.0 << qint64(15);
        QTest::newRow("anticipo negativo") << "anticipo" << "-5" << 0.0 << qint64(15);
        QTest::newRow("anticipo") << "anticipo" << "35" << 0.35 << qint64(15);
        QTest::newRow("vigencia cero") << "vigencia" << "0" << 0.5 << qint64(1);
        QTest::newRow("vigencia de más") << "vigencia" << "400" << 0.5 << qint64(365);
        QTest::newRow("vigencia con fracción") << "vigencia" << "30.9" << 0.5 << qint64(30);
    }

    void campos()
    {
        QFETCH(QString, campo);
        QFETCH(QString, texto);
        QFETCH(double, anticipo);
        QFETCH(qint64, vigencia);
        EstudioFacade e;
        e.abrir(proyectoEn(Estado::cotizada), std::nullopt);
        std::unique_ptr<QWidget> s(Salidas::secciones(e, *e.proyecto()));
        s->show();
        auto* c = s->findChild<CampoNumerico*>(campo);
        QVERIFY(c);
        c->edicion()->setFocus();
        c->edicion()->selectAll();
        QTest::keyClicks(c->edicion(), texto);
        QTest::keyClick(c->edicion(), Qt::Key_Return);
        QCOMPARE(e.proyecto()->cotizacion->anticipo, anticipo);
        QCOMPARE(e.proyecto()->cotizacion->vigenciaDias, vigencia);
    }

    // Another currency brings the exchange-rate row, labelled with the catalogue's.
    void tipoDeCambio()
    {
        EstudioFacade e;
        e.abrir(proyectoEn(Estado::cotizada), std::nullopt);
        std::unique_ptr<QWidget> s(Salidas::secciones(e, *e.proyecto()));
        QVERIFY(!s->findChild<CampoNumerico*>(QStringLiteral("tipoDeCambio")));
        e.cambiarMonedaDeCotizacion(QStringLiteral("USD"));
        s.reset(Salidas::secciones(e, *e.proyecto()));
        auto* tipo = s->findChild<CampoNumerico*>(QStringLiteral("tipoDeCambio"));
        QVERIFY(tipo);
        bool rotulo = false;
        for (Texto* t : s->findChildren<Texto*>())
            rotulo = rotulo || t->text() == QStringLiteral("1 %1 =").arg(Formato::moneda());
        QVERIFY(rotulo);
    }

    // A click anywhere on an exclusion's row toggles it; a missing one counts as off.
    void exclusiones()
    {
        Proyecto p = proyectoEn(Estado::cotizada);
        p.cotizacion->exclusiones = {{QStringLiteral("Permisos y licencias"), true}};
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        std::unique_ptr<QWidget> s(Salidas::secciones(e, *e.proyecto()));
        s->show();
        QWidget* permisos = s->findChild<QWidget*>(QStringLiteral("exclusion Permisos y licencias"));
        QWidget* pintura = s->findChild<QWidget*>(QStringLiteral("exclusion Pintura y acabados"));
        QVERIFY(permisos && pintura);
        PULSAR_EN(pintura, QPoint(10, 10));
        QCOMPARE(e.proyecto()->cotizacion->exclusiones.at(QStringLiteral("Pintura y acabados")), true);
        PULSAR_EN(permisos, QPoint(10, 10));
        QCOMPARE(e.proyecto()->cotizacion->exclusiones.at(QStringLiteral("Permisos y licencias")), false);
    }

    void margen_data()
    {
        QTest::addColumn<QList<int>>("recorrido");  // vertical travel of each move, down positive
        QTest::addColumn<double>("margen");         // percent; the settings give 0
        QTest::addColumn<bool>("guarda");
        QTest::newRow("arriba 75 pt") << QList<int>{-13, -38, -75} << 30.0 << true;
        QTest::newRow("arriba de más") << QList<int>{-150, -300} << 60.0 << true;
        QTest::newRow("sube y vuelve") << QList<int>{-40, 0} << 0.0 << true;
        QTest::newRow("abajo desde cero") << QList<int>{40} << 0.0 << true;
        QTest::newRow("temblor") << QList<int>{-6, 6} << 0.0 << false;
    }

    // The margin knob in the outputs inspector, dragged as a person does: each step is a
    // multiple of 5 within 0 … 60 and reaches the model, so a drag that ends where it
    // began still stores the quotation (one folio); a wobble under the drag's threshold
    // stores nothing and spends no folio.
    void margen()
    {
        QFETCH(QList<int>, recorrido);
        QFETCH(double, margen);
        QFETCH(bool, guarda);
        EstudioFacade e;
        const auto inspectorPtr = inspectorDelMargen(e);
        Inspector& inspector = *inspectorPtr;
        QVERIFY(QTest::qWaitForWindowExposed(&inspector));
        QVERIFY(!e.proyecto()->cotizacion);
        const qint64 antes = contador();
        auto* perilla = inspector.findChild<Perilla*>(QStringLiteral("perilla"));
        QVERIFY(perilla);
        QCOMPARE(perilla->valor(), 0.0);
        const QPoint centro = perilla->dial().center().toPoint();
        QTest::mousePress(perilla, Qt::LeftButton, {}, centro);
        for (int dy : recorrido) {
            QTest::mouseMove(perilla, centro + QPoint(0, dy));
            if (guarda && dy != 0 && e.proyecto()->cotizacion) {
                const double m = e.proyecto()->cotizacion->margen * 100;
                QVERIFY2(std::fmod(std::round(m), 5) == 0 && m >= 0 && m <= 60, qPrintable(QString::number(m)));
            }
        }
        QTest::mouseRelease(perilla, Qt::LeftButton, {}, centro + QPoint(0, recorrido.back()));
        QCOMPARE(e.proyecto()->cotizacion.has_value(), guarda);
        QCOMPARE(contador(), antes + (guarda ? 1 : 0));
        if (guarda)
            QCOMPARE(std::round(e.proyecto()->cotizacion->margen * 100), margen);
        // The inspector is redrawn from the model once the drag is over.
        if (guarda)
            QTRY_VERIFY(inspector.findChild<Perilla*>(QStringLiteral("perilla")) != perilla);
        QCOMPARE(std::round(inspector.findChild<Perilla*>(QStringLiteral("perilla"))->valor()), margen);
    }

    // A stored quotation at a margin the knob cannot pass (60 % dragged up, 0 % dragged
    // down): the drag ends on the margin it began with, and still leaves the lines the
    // margin prices without their base price, their prices as they were; a line edited by
    // hand keeps its base.
    void margenQueNoSeMueveBorraLasBases_data()
    {
        QTest::addColumn<double>("margen");
        QTest::addColumn<int>("recorrido");  // down positive
        QTest::newRow("arriba desde 60") << 0.6 << -60;
        QTest::newRow("abajo desde 0") << 0.0 << 60;
    }
    void margenQueNoSeMueveBorraLasBases()
    {
        QFETCH(double, margen);
        QFETCH(int, recorrido);
        Cotizacion::Partida aMano = Fixtura::partida("b", 1, 700);
        aMano.tocada = true;
        aMano.base = 650;
        Cotizacion::Partida delMargen = Fixtura::partida("a", 2, 1000);
        delMargen.base = 900;
        Proyecto p = Fixtura::conCotizacion({delMargen, aMano});
        p.cotizacion->margen = margen;
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        e.ponerVista(Vista::salidas);
        Inspector inspector(e);
        inspector.resize(300, 900);
        inspector.show();
        QVERIFY(QTest::qWaitForWindowExposed(&inspector));
        auto* perilla = inspector.findChild<Perilla*>(QStringLiteral("perilla"));
        QVERIFY(perilla);
        const QPoint centro = perilla->dial().center().toPoint();
        QTest::mousePress(perilla, Qt::LeftButton, {}, centro);
        for (int dy : {recorrido / 3, recorrido})
            QTest::mouseMove(perilla, centro + QPoint(0, dy));
        QTest::mouseRelease(perilla, Qt::LeftButton, {}, centro + QPoint(0, recorrido));
        const Cotizacion& c = *e.proyecto()->cotizacion;
        QCOMPARE(c.margen, margen);
        QCOMPARE(c.partidas.size(), std::size_t(2));
        QCOMPARE(c.partidas[0].unitario, 1000.0);
        QVERIFY(!c.partidas[0].base);
        QCOMPARE(c.partidas[1].unitario, 700.0);
        QCOMPARE(c.partidas[1].base, std::optional<double>(650));
    }

    // Once clicked, the knob takes the arrow keys: one step of 5 per key, never past 0 or 60,
    // and it keeps the keys while the inspector is redrawn after each step.
    void margenConTeclas()
    {
        EstudioFacade e;
        const auto inspectorPtr = inspectorDelMargen(e);
        Inspector& inspector = *inspectorPtr;
        QVERIFY(QTest::qWaitForWindowActive(&inspector));
        auto* perilla = inspector.findChild<Perilla*>(QStringLiteral("perilla"));
        QVERIFY(perilla);
        PULSAR_EN(perilla, perilla->dial().center().toPoint());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(perilla));
        QVERIFY(!e.proyecto()->cotizacion);  // a click without a drag changes nothing
        const auto tecla = [&](Qt::Key k, double esperado) {
            QWidget* foco = QApplication::focusWidget();
            QVERIFY(qobject_cast<Perilla*>(foco));
            QTest::keyClick(foco, k);
            QTRY_COMPARE(std::round(e.proyecto()->cotizacion->margen * 100), esperado);
            QTRY_COMPARE(std::round(inspector.findChild<Perilla*>(QStringLiteral("perilla"))->valor()), esperado);
        };
        tecla(Qt::Key_Up, 5);
        tecla(Qt::Key_Up, 10);
        tecla(Qt::Key_Down, 5);
        tecla(Qt::Key_PageUp, 15);
        for (int i = 0; i < 10; ++i)
            tecla(Qt::Key_Up, std::min(20.0 + 5 * i, 60.0));
        tecla(Qt::Key_Up, 60);
        for (int i = 0; i < 13; ++i)
            tecla(Qt::Key_Down, std::max(55.0 - 5 * i, 0.0));
    }
};

QTEST_MAIN(PruebaInspectorSalidas)
#include "tst_salidas_inspector.moc"
