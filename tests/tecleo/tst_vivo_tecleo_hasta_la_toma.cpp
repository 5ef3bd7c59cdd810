// A new project measured with the keyboard alone, through the test sound server: from
// "Proyecto nuevo" on a template with no loudspeakers, two loudspeakers put on the plan by
// keys where their rule wants them, the measurement planned, its positions gone through
// with the arrows, the guide, the checks, the background noise and the sweeps at position 1
// to their result.

#include "Programa.h"
#include "Tabular.h"

#include "App/Teclado.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Inicio/InicioFacade.h"
#include "Dominio/Bocinas/Colocacion.h"
#include "Negocio/Medicion/BocinasYEscucha.h"
#include "Negocio/Medicion/Revisiones.h"

#include <QScopeGuard>

#include <algorithm>
#include <cmath>

using Tabular::dicho;
using Tabular::foco;
using Tabular::tecla;

class TecleoHastaLaToma : public QObject {
    Q_OBJECT

    Muestras::Carpeta carpeta;

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("PULSE_SERVER"))
            QSKIP("Sin servidor de sonido de prueba (PULSE_SERVER)");
        Ajustes& a = Ajustes::compartidos();
        QVERIFY(a.asignar(&Ajustes::Datos::sonarAlTerminar, false));
        QVERIFY(a.asignar(&Ajustes::Datos::avisarAlTerminar, false));
        QVERIFY(a.asignar(&Ajustes::Datos::duracionDelBarrido, 2.0));
        QVERIFY(a.asignar(&Ajustes::Datos::repetirSola, qint64(0)));
        QVERIFY(a.asignar(&Ajustes::Datos::segundosDeRuido, 1.0));
        QVERIFY(Ajustes::compartidos().d().mostrarLaGuia);
    }

    void delProyectoNuevoALaTomaConElTecladoSolo()
    {
        Programa programa;
        // The study window's letters, as the program installs them at start-up.
        TecladoDelEstudio teclado([&programa] { return &programa.ventanas; });
        qApp->installEventFilter(&teclado);
        const auto quitar = qScopeGuard([&teclado] { qApp->removeEventFilter(&teclado); });
        programa.ventanas.abrirInicio();
        QVERIFY(Programa::conElTeclado(programa.ventanas.ventanaInicio()));

        // A new project on the control-room template, which has no loudspeaker.
        QVERIFY(Tabular::hasta(QStringLiteral("Proyecto nuevo")));
        tecla(Qt::Key_Space);
        Programa::asentar();
        QVERIFY(Tabular::hasta(QStringLiteral("Siguiente: quién y dónde")));
        tecla(Qt::Key_Return);
        Programa::asentar();
        teclearAlFoco(QStringLiteral("Sala Sur"));
        QVERIFY(Tabular::hasta(QStringLiteral("Siguiente: la forma")));
        tecla(Qt::Key_Space);
        Programa::asentar();
        QVERIFY(Tabular::hasta(QStringLiteral("Sala de control")));
        tecla(Qt::Key_Space);
        QVERIFY(Tabular::hasta(QStringLiteral("Usar esta plantilla")));
        tecla(Qt::Key_Space);
        QTRY_VERIFY(Programa::conElTeclado(programa.ventana()));
        EstudioFacade& e = programa.estudio;
        QCOMPARE(e.proyecto()->nombre, QStringLiteral("Sala Sur"));
        QCOMPARE(e.vista(), Vista(Vista::recinto));
        QVERIFY(e.proyecto()->recinto().bocinas.empty());

        // S arms the loudspeaker tool; Return on the plan puts one down where its card's
        // rule wants it, and Return again the next one, apart from the first.
        QVERIFY(Tabular::hasta(QStringLiteral("Plano del recinto")));
        tecla(Qt::Key_S);
        QCOMPARE(e.herramienta(), Herramienta::bocina);
        tecla(Qt::Key_Return);
        Programa::asentar();
        QCOMPARE(e.proyecto()->recinto().bocinas.size(), size_t(1));
        tecla(Qt::Key_Return);
        Programa::asentar();
        {
            const Recinto& r = e.proyecto()->recinto();
            QCOMPARE(r.bocinas.size(), size_t(2));
            const Bocina &a = r.bocinas[0], &b = r.bocinas[1];
            QVERIFY2(std::hypot(a.x - b.x, a.y - b.y) >= Medicion::separacionConTecla - 1e-9,
                     qPrintable(QString::asprintf("(%.2f, %.2f) and (%.2f, %.2f)", a.x, a.y, b.x, b.y)));
            for (const Bocina& x : r.bocinas)
                QVERIFY2(!r.escucha || Colocacion::desviacion(x, r).value_or(0) == 0,
                         qPrintable(QString::asprintf("%.1f° off its angle", Colocacion::desviacion(x, r).value_or(0))));
        }

        // The measurement view: the plan proposed, its positions gone through by arrows.
        tecla(Qt::Key_2, Qt::ControlModifier);
        Programa::asentar();
        QCOMPARE(e.vista(), Vista(Vista::medicion));
        QVERIFY(Tabular::hasta(QStringLiteral("Planear la medición")));
        tecla(Qt::Key_Space);
        Programa::asentar();
        const std::vector<Posicion> posiciones = e.proyecto()->plan.posiciones;
        QVERIFY(posiciones.size() >= 2);
        QVERIFY(Tabular::hasta(QStringLiteral("Plano del recinto")));
        tecla(Qt::Key_Right);
        QCOMPARE(e.seleccion(), EstudioFacade::Seleccion::dePosicion(int(posiciones[0].numero)));
        tecla(Qt::Key_Right);
        QCOMPARE(e.seleccion(), EstudioFacade::Seleccion::dePosicion(int(posiciones[1].numero)));
        tecla(Qt::Key_Left);
        QCOMPARE(e.seleccion(), EstudioFacade::Seleccion::dePosicion(int(posiciones[0].numero)));
        Programa::asentar();
        QVERIFY(Tabular::hasta(QStringLiteral("Usar estas y medir")));
        tecla(Qt::Key_Space);
        Programa::asentar();
        QVERIFY(e.proyecto()->plan.aceptado);

        // The guide, then the checks in the take window: nothing stops the start now.
        QTRY_VERIFY(e.mostrandoGuia());
        QVERIFY(Tabular::hasta(QStringLiteral("Entendido, a medir")));
        tecla(Qt::Key_Space);
        Programa::asentar();
        QTRY_COMPARE(e.pantallaDeToma(), std::optional(PantallaDeToma::antesDeMedir()));
        QVERIFY(Programa::conElTeclado(programa.ventanas.ventanaDeToma()));
        for (const Revision& r : e.revisiones())
            QVERIFY2(r.estado != Revision::Estado::mal, qPrintable(r.titulo + QStringLiteral(": ") + r.detalle));
        // It opens on its action: Space starts.
        QTRY_VERIFY2(Tabular::sellama(foco(), QStringLiteral("Empezar a medir")), qPrintable(dicho(foco())));
        // Where the keys go while the noise is measured, however briefly each stop lasts.
        QStringList focos;
        const QMetaObject::Connection seguir = QObject::connect(qApp, &QApplication::focusChanged, [&focos](QWidget*, QWidget* ahora) {
            focos << (ahora ? dicho(ahora) : QStringLiteral("nada"));
        });
        tecla(Qt::Key_Space);

        // The background noise is measured in the study window, the keys on "Parar" while
        // it listens (each tick builds its key anew), then on the way on.
        QTRY_VERIFY_WITH_TIMEOUT(!e.midiendoAlgo() && !e.proyecto()->ruidos.empty(), 20000);
        QObject::disconnect(seguir);
        QVERIFY2(std::any_of(focos.cbegin(), focos.cend(), [](const QString& f) { return f.contains(QStringLiteral("«Parar»")); }),
                 qPrintable(focos.join(QStringLiteral(" → "))));
        QVERIFY(Programa::conElTeclado(programa.ventana()));
        // The inspector shows the result when the window gets to it; a loaded machine
        // gets there later than the noise's end.
        QTRY_VERIFY2(Tabular::sellama(foco(), QStringLiteral("Seguir con el plan")), qPrintable(dicho(foco())));
        tecla(Qt::Key_Space);
        Programa::asentar();

        // The field mode at position 1, and the sweep to its result.
        QTRY_COMPARE(e.pantallaDeToma(), std::optional(PantallaDeToma::campo(posiciones[0].numero)));
        QVERIFY(Programa::conElTeclado(programa.ventanas.ventanaDeToma()));
        QTRY_VERIFY2(Tabular::sellama(foco(), QStringLiteral("Medir aquí")), qPrintable(dicho(foco())));
        tecla(Qt::Key_Space);
        QVERIFY(e.tomaEnCurso());
        // While it sounds the keyboard stays in the window, on the way to stop it.
        QTRY_VERIFY2(Tabular::sellama(foco(), QStringLiteral("Parar")) || !e.tomaEnCurso(), qPrintable(dicho(foco())));
        QTRY_VERIFY_WITH_TIMEOUT(!e.tomaEnCurso() && !e.tareaDeToma(), 40000);
        QCOMPARE(e.pantallaDeToma(), std::optional(PantallaDeToma::terminada(posiciones[0].numero)));
        QVERIFY(programa.ventanas.ventanaDeToma()->isVisible());
        // The result keeps the keyboard, on the way on.
        QTRY_VERIFY2(foco() && foco()->window() == programa.ventanas.ventanaDeToma()
                         && foco()->accessibleName().startsWith(QStringLiteral("Guardar")),
                     qPrintable(dicho(foco())));
        QVERIFY(!e.proyecto()->barridos.empty());
        // One take for each loudspeaker.
        QCOMPARE(e.proyecto()->barridos.back().tomas.size(), size_t(2));
    }
};

QTEST_MAIN(TecleoHastaLaToma)
#include "tst_vivo_tecleo_hasta_la_toma.moc"
