// Typing in a settings field with the study window open behind, as the program runs them:
// the plan behind does not repaint for a setting it does not draw, the card behind is
// not made anew at every key, and what was typed
// reaches the disk when the session ends before the typing's pause.

#include "Muestras.h"
#include "ProgramaAlArrancar.h"

#include "App/Menus.h"
#include "App/Ventanas.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Ajustes/AjustesFacade.h"
#include "Negocio/Inicio/InicioFacade.h"
#include "Pantallas/Ajustes/Filas.h"
#include "Pantallas/Ajustes/VentanaAjustes.h"
#include "Pantallas/Plano/Plano.h"
#include "Pantallas/Tarjetas/CascaronDeTarjeta.h"
#include "Pantallas/Tarjetas/ColocadorDeTarjeta.h"
#include "SistemaDeDiseno/Componentes/CampoDeTexto.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "tests/PinturasDe.h"
#include "tests/Pulsar.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QSettings>
#include <QTest>

namespace {

// A key of the settings as the settings file holds it now.
QJsonValue guardado(const QString& clave)
{
    const QByteArray bytes = QSettings().value(Ajustes::llave()).toByteArray();
    return QJsonDocument::fromJson(bytes).object().value(clave);
}

// The text field of the settings row titled `titulo`, on the page shown.
CampoDeTexto* campoDeLaFila(QWidget* ventana, const QString& titulo)
{
    for (auto* f : ventana->findChildren<FilaDeAjuste*>())
        if (f->isVisible() && f->titulo()->fuente() == titulo)
            return f->findChild<CampoDeTexto*>();
    return nullptr;
}

} // namespace

class PruebaAjustesAlTeclear : public QObject {
    Q_OBJECT

    Muestras::Carpeta carpeta;
    std::unique_ptr<ProgramaAlArrancar> programa;

    // The study window with the samples open at the room view, and the settings window
    // over it at the firm's page: its name field.
    CampoDeTexto* abrirLaMarca()
    {
        programa = std::make_unique<ProgramaAlArrancar>();
        Muestras::abrir(programa->estudio);
        programa->estudio.ponerVista(Vista::recinto);
        programa->ventanas.abrirEstudio();
        if (!QTest::qWaitForWindowExposed(programa->ventanas.ventanaEstudio()))
            return nullptr;
        programa->ventanas.abrirAjustes(QStringLiteral("marca"));
        QWidget* ajustes = programa->ventanas.ventanaAjustes();
        if (!ajustes || !QTest::qWaitForWindowExposed(ajustes))
            return nullptr;
        return campoDeLaFila(ajustes, QStringLiteral("Nombre o despacho"));
    }

private slots:
    void cleanup()
    {
        programa.reset();
        Ajustes::compartidos().asignar(&Ajustes::Datos::marcaNombre, QString());
        Ajustes::compartidos().asignar(&Ajustes::Datos::unidades, QStringLiteral("Metros"));
    }

    // The firm's name is not on the plan: its keys leave the plan unpainted. The units
    // are: changing them repaints it.
    void unaTeclaQueElPlanoNoDibujaNoLoRepinta()
    {
        CampoDeTexto* campo = abrirLaMarca();
        QVERIFY(campo);
        // The room's card shows on the plan behind.
        programa->estudio.ponerSeleccion(EstudioFacade::Seleccion::de(EstudioFacade::Seleccion::Caso::resumen));
        auto* colocador = programa->ventanas.ventanaEstudio()->findChild<ColocadorDeTarjeta*>();
        QVERIFY(colocador);
        QTRY_VERIFY(colocador->tarjeta());
        QTest::qWait(400);  // its fade-in
        PULSAR(campo->edicion());
        QVERIFY(campo->edicion()->hasFocus());
        auto* plano = programa->ventanas.ventanaEstudio()->findChild<Plano*>();
        QVERIFY(plano && plano->isVisible());
        QTest::qWait(100);
        // The card behind is not made anew for a setting it does not show.
        QPointer<QWidget> cuerpo = colocador->tarjeta()->seccion();
        PinturasDe pinturas(plano);
        for (const char tecla : {'E', 'c', 'o', ' ', 'S', 'u', 'r'}) {
            QTest::keyClick(campo->edicion(), tecla);
            QTest::qWait(5);
        }
        QTest::qWait(50);
        QCOMPARE(Ajustes::compartidos().d().marcaNombre, QStringLiteral("Eco Sur"));
        QCOMPARE(pinturas.cuantas, 0);
        QVERIFY(cuerpo);
        QCOMPARE(colocador->tarjeta()->seccion(), cuerpo.data());
        QVERIFY(Ajustes::compartidos().asignar(&Ajustes::Datos::unidades, QStringLiteral("Pies")));
        QTRY_VERIFY(pinturas.cuantas > 0);
    }

    // The session ends a moment after the last key, before the typing's pause: the name
    // is on the disk all the same.
    void alTerminarLaSesionLoTecleadoLlega()
    {
        CampoDeTexto* campo = abrirLaMarca();
        QVERIFY(campo);
        PULSAR(campo->edicion());
        QTest::keyClicks(campo->edicion(), QStringLiteral("Eco"));
        QCOMPARE(Ajustes::compartidos().d().marcaNombre, QStringLiteral("Eco"));
        QVERIFY(Ajustes::compartidos().hayGuardadoPendiente());
        QVERIFY(programa->ventanas.alTerminarLaSesion(false));
        QCOMPARE(guardado(QStringLiteral("marcaNombre")), QJsonValue(QStringLiteral("Eco")));
    }
};

QTEST_MAIN(PruebaAjustesAlTeclear)
#include "tst_arranque_ajustes_al_teclear.moc"
