// The properties panel: which section and footer each state of the study model gets, the
// time estimate, and edits made through its widgets, checked on the model.

#include "Pantallas/Inspector/DialogosDelRecinto.h"
#include "Pantallas/Inspector/Inspector.h"
#include "Pantallas/Inspector/Secciones.h"

#include "../Teclear.h"

#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Comun/Formato.h"
#include "Dominio/Pasos/Ejemplos.h"
#include "Negocio/Medicion/Trazo.h"
#include "SistemaDeDiseno/Apariencia.h"
#include "SistemaDeDiseno/Componentes/CampoNumerico.h"
#include "SistemaDeDiseno/Componentes/CasillaYDesplegable.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "SistemaDeDiseno/Componentes/Teclas.h"
#include "SistemaDeDiseno/Fichas.h"
#include "tests/Pulsar.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QTest>

#include <functional>
#include <memory>

using Seleccion = EstudioFacade::Seleccion;
using Caso = Seleccion::Caso;
using Seccion = Contenido::Seccion;
using Estado = EstadoDelInspector;
using Cambio = std::function<void(Estado&)>;

// Qt Test keeps row values in QVariants, so the non-Qt types used as columns have to be registered
// before addColumn and QFETCH can take them. A column of another custom type needs its own line
// here.
Q_DECLARE_METATYPE(Cambio)
Q_DECLARE_METATYPE(Seccion)
Q_DECLARE_METATYPE(NivelISO)
Q_DECLARE_METATYPE(std::optional<Punto>)

namespace {

// Builds a state with a project open and leaves the remaining fields at their defaults, so a row
// sets just what it is about. Rows assign the result over the whole state, so it has to come first
// in a row: fields set before it would be lost.
Estado abierto(Vista::Caso vista, Seleccion sel = {})
{
    Estado e;
    e.hayProyecto = true;
    e.vista = vista;
    e.seleccion = sel;
    return e;
}

Recinto sala()
{
    Recinto r;
    r.forma = FormaDelRecinto::rectangulo;
    r.vertices = {{0, 0}, {5.4, 0}, {5.4, 4.1}, {0, 4.1}};
    r.alto = 2.7;
    // The faces come from the materials carried over from an empty room, so the tests get their
    // face ids from the generated list instead of writing them out.
    r.caras = Medicion::carasDeRectangulo(Medicion::materialesLlevados(Recinto{}));
    Bocina a, b;
    a.letra = Bocina::Letra::a;
    a.x = 1.8;
    a.y = 1.0;
    a.rango = Bocina::Rango::satelite;
    b.letra = Bocina::Letra::b;
    b.x = 3.6;
    b.y = 1.0;
    r.bocinas = {a, b};
    r.escucha = Punto{2.7, 2.8};
    return r;
}

// Wraps one room in a project. The default argument is evaluated on each call, so two projects
// made without arguments do not share a room object.
Proyecto proyecto(Recinto r = sala())
{
    Proyecto p;
    p.nombre = QStringLiteral("Sala");
    p.recintos = {r};
    return p;
}

// The model with a project open and the panel at the right column's size.
struct Banco {
    // Member order matters: members are destroyed in reverse, so the panel goes first, then the
    // model it was given by reference, and the temporary folder last.
    QTemporaryDir carpeta;
    std::unique_ptr<EstudioFacade> modelo;
    std::unique_ptr<Inspector> panel;

    explicit Banco(const Proyecto& p = proyecto())
    {
        // The variable is set before the model is constructed, so it is already in place for
        // whatever the model does at start-up. A second Banco in the same test overwrites it with
        // its own folder.
        qputenv("QUILVANO_CARPETA", carpeta.path().toUtf8());
        modelo = std::make_unique<EstudioFacade>();
        // The project is opened before the panel exists, so the panel's first build already has a
        // project to show.
        modelo->abrir(p, std::nullopt);
        panel = std::make_unique<Inspector>(*modelo);
        panel->resize(300, 760);
        panel->show();
    }
    // Returns a reference into the model, so it follows later edits; a test that needs the earlier
    // state takes a copy of the Proyecto or of the history size first. It dereferences the model's
    // current project, so it can't be called once the project is closed.
    const Proyecto& p() const { return *modelo->proyecto(); }
    // Lets the panel catch up with the model before a test reads it. The second pass gives events
    // queued while handling the first a chance to run too.
    void asentar()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    // Types into a number field as a user does and commits with Return.
    void escribir(CampoNumerico* campo, const QString& texto)
    {
        // The events are processed right after the typing, so the caller can look at the model and
        // at the panel as the edit left them.
        teclear(campo, texto);
        asentar();
    }
    // Settles pending events and then looks the widget up by type and object name, so the answer
    // reflects the latest model state. It gives null when nothing matches: tests check that with
    // QVERIFY before using the pointer, and a few rely on it to prove that a control is absent.
    template <class T>
    T* hijo(const QString& nombre)
    {
        asentar();
        return panel->findChild<T*>(nombre);
    }
};

} // namespace

// Qt Test runs the private slots as tests, feeding each one the rows of the slot with the same
// name plus "_data" when there is one. initTestCase runs before them and cleanupTestCase after
// them. A helper that should not run as a test must stay out of the slots section.
class PruebaInspector : public QObject {
    Q_OBJECT

private slots:
    // Fixes the default locale, so that the decimal point in the expected texts does not depend on
    // the language of the machine running the tests.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void contenidoPorEstado_data();
    void contenidoPorEstado();
    void piePorEstado_data();
    void piePorEstado();
    void tiempoEstimado_data();
    void tiempoEstimado();
    void elCorteSeGuardaAcotadoYSeDeshace_data();
    void elCorteSeGuardaAcotadoYSeDeshace();
    void pasarPorElCorteSinEscribirNoCambiaNada();
    void unClicEnUnaCaraAbreSuMaterial();
    void elNivelDelPlanSeEligeConSusTeclas();
    void elPanelSigueAlModelo();
    void corrimientoDelPrimerModo_data();
    void corrimientoDelPrimerModo();
    void laFormaSeCambiaConTeclasOSePideDeNuevo();
    void laAberturaNuevaSigueAlPuntero_data();
    void laAberturaNuevaSigueAlPuntero();
    void pieDeAnalisis_data();
    void pieDeAnalisis();
    void laFechaDelPieEsLaDelDiaLocal();
    void laAlturaDeUnaPosicionSeEditaYSeDeshace_data();
    void laAlturaDeUnaPosicionSeEditaYSeDeshace();
    void pasarPorLaAlturaSinEscribirNoCambiaNada();
    void laSalidaDeUnaBocinaSeEligeEnSuLista();
    void elSistemaDiceQueCanalesFaltan();
    void elNivelSeEligeConSusTarjetas();
    void verLosModosSobreElPlano();
    void perdidaDeLosDialogos_data();
    void perdidaDeLosDialogos();
    void elDialogoDeFormaAplicaLaElegida();
    void elDialogoDeBorrarVaciaElRecinto();
    void laCaraElegidaDiceSusAreas();
    // Pictures to look at, not a test: written only when QUILVANO_FOTOS names a folder.
    void cleanupTestCase()
    {
        // An unset variable and one set to an empty text both count as empty, so an ordinary run
        // draws nothing.
        if (!qEnvironmentVariableIsEmpty("QUILVANO_FOTOS"))
            fotos();
    }

private:
    // Declared outside the slots section so that Qt Test does not run it by itself;
    // cleanupTestCase calls it when pictures are wanted.
    void fotos();
};

// Each row holds a function that builds the state, the section expected for it and its number. The
// rows named "gana" set two competing conditions at once and so pin down the order of precedence;
// when a new section is added, a row of that kind shows where it ranks.
void PruebaInspector::contenidoPorEstado_data()
{
    QTest::addColumn<Cambio>("estado");
    QTest::addColumn<Seccion>("seccion");
    QTest::addColumn<int>("numero");

    // A random id is enough because the comparison looks at the section and the number, not at the
    // id. The lambdas capture it by value, since they run after this function has returned.
    const QUuid id = QUuid::createUuid();
    // The expected number defaults to 0, so rows that don't give one also check that no position
    // or vertex number leaks into their content.
    const auto fila = [](const char* nombre, Cambio c, Seccion s, int n = 0) {
        QTest::newRow(nombre) << c << s << n;
    };
    // The state is reset to its default, with no project, and then given a view, to show that the
    // missing project decides the section whichever of these views is open.
    for (Vista::Caso v : {Vista::recinto, Vista::diseno, Vista::salidas})
        fila(qPrintable(QStringLiteral("sin proyecto, vista %1").arg(int(v))), [v](Estado& e) { e = Estado{}; e.vista = v; },
             Seccion::sinProyecto);
    fila("recién abierto gana al trazo", [](Estado& e) { e = abierto(Vista::recinto); e.recienAbierto = true; e.puntosDelTrazo = 2; },
         Seccion::recienAbierto);
    fila("recién abierto en diseño", [](Estado& e) { e = abierto(Vista::diseno); e.recienAbierto = true; }, Seccion::recienAbierto);
    // Zero points still means that a trace is under way: a state where the count was not set at
    // all falls through to the other sections. So the test for a trace has to be whether the count
    // is present, not whether it is above zero.
    fila("trazo gana al soltar", [](Estado& e) { e = abierto(Vista::recinto); e.puntosDelTrazo = 0; e.justoSolto = true; },
         Seccion::trazando);
    fila("arrastre", [](Estado& e) { e = abierto(Vista::recinto); e.arrastrando = true; e.herramienta = Herramienta::abertura; },
         Seccion::alSoltar);
    fila("justo soltó", [](Estado& e) { e = abierto(Vista::recinto); e.justoSolto = true; }, Seccion::alSoltar);
    // The tool in hand outranks the selected loudspeaker. Two rows above, a drag in progress
    // outranks the same tool, so the order is drag, tool, selection.
    fila("herramienta abertura", [](Estado& e) { e = abierto(Vista::recinto, Seleccion::deBocina(Bocina::Letra::a)); e.herramienta = Herramienta::abertura; },
         Seccion::abertura);
    // The flag for a finished drop counts in the room view; in the measurement view it is ignored
    // and the empty selection leads to the geometry.
    fila("arrastre fuera del recinto no cuenta", [](Estado& e) { e = abierto(Vista::medicion); e.justoSolto = true; },
         Seccion::geometria);
    fila("análisis con barrido", [](Estado& e) { e = abierto(Vista::analisis); e.hayBarridoEnAnalisis = true; }, Seccion::analisis);
    fila("análisis sin barrido cae a la selección", [](Estado& e) { e = abierto(Vista::analisis); }, Seccion::geometria);
    // The design view has its own section, so the selected face has no say here, unlike in the
    // room view.
    fila("diseño", [](Estado& e) { e = abierto(Vista::diseno, Seleccion::deCara(QStringLiteral("n"))); }, Seccion::diseno);
    fila("salidas", [](Estado& e) { e = abierto(Vista::salidas); }, Seccion::salidas);
    // In the measurement view the noise comes first, then a dragged position, then the selected
    // one. This row sets the three together, and the next one drops the noise.
    fila("ruido gana a la posición arrastrada", [](Estado& e) { e = abierto(Vista::medicion, Seleccion::dePosicion(2)); e.mostrandoRuido = true; e.posicionArrastrada = 3; },
         Seccion::ruido);
    // The number must be that of the dragged position, 3, and not the selected one, 2; comparing
    // the section alone would not tell them apart.
    fila("posición arrastrada gana a la elegida", [](Estado& e) { e = abierto(Vista::medicion, Seleccion::dePosicion(2)); e.posicionArrastrada = 3; e.planConPosiciones = true; },
         Seccion::posicion, 3);
    // A selected position is shown even when the plan has been accepted, so the plan section
    // appears when no position is selected.
    fila("posición elegida en medición", [](Estado& e) { e = abierto(Vista::medicion, Seleccion::dePosicion(2)); e.planConPosiciones = true; e.planAceptado = true; },
         Seccion::posicion, 2);
    fila("plan sin aceptar", [](Estado& e) { e = abierto(Vista::medicion); e.planConPosiciones = true; }, Seccion::comoSeEligieron);
    fila("plan aceptado", [](Estado& e) { e = abierto(Vista::medicion); e.planConPosiciones = true; e.planAceptado = true; }, Seccion::plan);
    fila("medición sin posiciones cae a la selección", [](Estado& e) { e = abierto(Vista::medicion, Seleccion::de(Caso::resumen)); },
         Seccion::resumen);
    fila("cara muestra las superficies", [](Estado& e) { e = abierto(Vista::recinto, Seleccion::deCara(QStringLiteral("n"))); }, Seccion::superficies);
    fila("superficies", [](Estado& e) { e = abierto(Vista::recinto, Seleccion::de(Caso::superficies)); }, Seccion::superficies);
    fila("abertura elegida", [id](Estado& e) { e = abierto(Vista::recinto, Seleccion::deAbertura(id)); }, Seccion::abertura);
    // The same selection that opens a single position in the measurement view gives the list in
    // the room view, with the number back at 0.
    fila("posición en el recinto es la lista", [](Estado& e) { e = abierto(Vista::recinto, Seleccion::dePosicion(2)); }, Seccion::posiciones);
    fila("posiciones en análisis", [](Estado& e) { e = abierto(Vista::analisis, Seleccion::de(Caso::posiciones)); }, Seccion::posiciones);
    fila("bocina", [](Estado& e) { e = abierto(Vista::recinto, Seleccion::deBocina(Bocina::Letra::sub)); }, Seccion::bocina);
    fila("vértice", [](Estado& e) { e = abierto(Vista::recinto, Seleccion::deVertice(3)); }, Seccion::punto, 3);
    fila("cota", [id](Estado& e) { e = abierto(Vista::recinto, Seleccion::deCota(id)); }, Seccion::cota);
    fila("resumen", [](Estado& e) { e = abierto(Vista::recinto, Seleccion::de(Caso::resumen)); }, Seccion::resumen);
    // No selection, a geometry selection and an element selection share one fallback section. The
    // loop gives each its own row name so that a failure says which one broke.
    for (Caso c : {Caso::ninguna, Caso::geometria, Caso::elemento})
        fila(qPrintable(QStringLiteral("geometría por %1").arg(int(c))), [c](Estado& e) { e = abierto(Vista::recinto, Seleccion::de(c)); },
             Seccion::geometria);
}

// Works on a bare state, with neither model nor widgets: contenido() is given nothing but the
// state, so a section can be checked without building the panel.
void PruebaInspector::contenidoPorEstado()
{
    QFETCH(Cambio, estado);
    QFETCH(Seccion, seccion);
    QFETCH(int, numero);
    Estado e;
    estado(e);
    const Contenido c = contenido(e);
    QCOMPARE(c.seccion, seccion);
    QCOMPARE(c.numero, numero);
}

// The flags describe the first button, so they have no effect in rows that expect an empty list of
// titles.
void PruebaInspector::piePorEstado_data()
{
    QTest::addColumn<Cambio>("estado");
    QTest::addColumn<QStringList>("titulos");
    QTest::addColumn<bool>("activo");      // of the first button
    QTest::addColumn<bool>("acento");      // the first button is accented
    QTest::addColumn<bool>("escuchando");

    // The defaults describe a plain footer: first button active, not accented, and no listening
    // indicator. A row spells out just the flags where it differs.
    const auto fila = [](const char* nombre, Cambio c, QStringList t, bool activo = true, bool acento = false, bool escucha = false) {
        QTest::newRow(nombre) << c << t << activo << acento << escucha;
    };
    const QString reticula = QStringLiteral("Ver la retícula de modos");
    fila("recién abierto", [](Estado& e) { e = abierto(Vista::medicion); e.recienAbierto = true; }, {"Empezar por las medidas"}, true, true);
    fila("sin proyecto", [](Estado& e) { e = Estado{}; e.vista = Vista::medicion; }, {reticula}, false);
    // With a trace under way the undo button is shown from the start and stays inactive until
    // there is a point to take back: inactive with 0 points, active with 2.
    fila("trazo sin puntos", [](Estado& e) { e = abierto(Vista::recinto); e.puntosDelTrazo = 0; }, {"Deshacer el último Ctrl+Z"}, false);
    fila("trazo con puntos", [](Estado& e) { e = abierto(Vista::recinto); e.puntosDelTrazo = 2; }, {"Deshacer el último Ctrl+Z"}, true);
    // During a drag and just after a drop the footer is the same, and whether its button is active
    // depends on the model having something to undo.
    fila("soltó sin deshacer", [](Estado& e) { e = abierto(Vista::recinto); e.justoSolto = true; }, {"Deshacer Ctrl+Z"}, false);
    fila("soltó con deshacer", [](Estado& e) { e = abierto(Vista::recinto); e.arrastrando = true; e.puedeDeshacer = true; }, {"Deshacer Ctrl+Z"}, true);
    // The opening tool keeps one accented button whose title tells the state: no pointer, a place
    // where it fits, or one where it doesn't. It is active in the second case alone.
    fila("abertura sin puntero", [](Estado& e) { e = abierto(Vista::recinto); e.herramienta = Herramienta::abertura; }, {"Pasa sobre un muro"}, false, true);
    fila("abertura cabe", [](Estado& e) { e = abierto(Vista::recinto); e.herramienta = Herramienta::abertura; e.puntoDelPuntero = Punto{1, 0}; e.aberturaCabe = true; },
         {"Soltar aquí"}, true, true);
    fila("abertura no cabe", [](Estado& e) { e = abierto(Vista::recinto); e.herramienta = Herramienta::abertura; e.puntoDelPuntero = Punto{1, 0}; },
         {"Aquí no cabe"}, false, true);
    fila("resumen en recinto", [](Estado& e) { e = abierto(Vista::recinto, Seleccion::de(Caso::resumen)); }, {"Planear la medición"}, true, true);
    // The same selection leads to a different footer by view: in the room view the summary offers
    // to plan the measurement, here it falls back to the inactive grid button.
    fila("resumen en análisis sin barrido", [](Estado& e) { e = abierto(Vista::analisis, Seleccion::de(Caso::resumen)); }, {reticula}, false);
    fila("escuchando", [](Estado& e) { e = abierto(Vista::medicion); e.mostrandoRuido = true; e.escuchandoRuido = 0.5; }, {"Parar"}, true, false, true);
    // The accent moves with the progress: measuring is accented while there are no noise readings,
    // and loses the accent once there are some and it becomes a repeat.
    fila("ruido sin medidas", [](Estado& e) { e = abierto(Vista::medicion); e.mostrandoRuido = true; },
         {"Medir el ruido", "Seguir con el plan"}, true, true);
    fila("ruido con medidas", [](Estado& e) { e = abierto(Vista::medicion); e.mostrandoRuido = true; e.hayRuidos = true; },
         {"Medir otra vez", "Seguir con el plan"}, true, false);
    fila("posición movida", [](Estado& e) { e = abierto(Vista::medicion, Seleccion::dePosicion(2)); e.planConPosiciones = true; e.posicionElegidaMovida = true; },
         {"Devolverla a su sitio"});
    // A proposed position that nobody has moved has nothing to give back, so the footer has no
    // buttons at all. The row before sets the moved flag and gets the button.
    fila("posición propuesta", [](Estado& e) { e = abierto(Vista::medicion, Seleccion::dePosicion(2)); e.planConPosiciones = true; }, {});
    // While a position is dragged the section shows that position, but the footer goes back to the
    // plan's, even though the selected position counts as moved.
    fila("posición arrastrada muestra el plan", [](Estado& e) { e = abierto(Vista::medicion, Seleccion::dePosicion(2)); e.planConPosiciones = true; e.posicionArrastrada = 2; e.posicionElegidaMovida = true; },
         {"Usar estas y medir"}, true, true);
    fila("plan aceptado", [](Estado& e) { e = abierto(Vista::medicion); e.planConPosiciones = true; e.planAceptado = true; }, {"¿Cómo se mide?"});
    fila("sin posiciones", [](Estado& e) { e = abierto(Vista::medicion); }, {"Calcular dónde se mide"}, true, true);
    fila("cara", [](Estado& e) { e = abierto(Vista::recinto, Seleccion::deCara(QStringLiteral("n"))); }, {"Cambiar el material"}, true, true);
    for (Caso c : {Caso::superficies, Caso::posiciones})
        fila(qPrintable(QStringLiteral("sin pie %1").arg(int(c))), [c](Estado& e) { e = abierto(Vista::recinto, Seleccion::de(c)); }, {});
    fila("bocina", [](Estado& e) { e = abierto(Vista::recinto, Seleccion::deBocina(Bocina::Letra::a)); }, {reticula}, false);
}

// The titles are compared before the flags, so a wrong or missing button stops the test there. The
// guard around the flags is for rows that expect no buttons, where front() on an empty list would
// be undefined behaviour.
void PruebaInspector::piePorEstado()
{
    QFETCH(Cambio, estado);
    QFETCH(QStringList, titulos);
    QFETCH(bool, activo);
    QFETCH(bool, acento);
    QFETCH(bool, escuchando);
    Estado e;
    estado(e);
    const Pie p = pie(e);
    QStringList vistos;
    for (const AccionDelPie& a : p.botones)
        vistos << a.titulo;
    QCOMPARE(vistos, titulos);
    QCOMPARE(p.escuchando.has_value(), escuchando);
    if (!p.botones.empty()) {
        QCOMPARE(p.botones.front().activo, activo);
        QCOMPARE(p.botones.front().estilo == Boton::Estilo::acento, acento);
    }
}

// The estimates grow by two minutes a position: 5, 9 and 15 minutes for the 1, 3 and 6 positions
// that the plan tests below expect at these levels. The rows with a subwoofer expect the same
// minutes as those without. The last row pins the rounding of a half upwards.
void PruebaInspector::tiempoEstimado_data()
{
    QTest::addColumn<bool>("conSub");
    QTest::addColumn<double>("barrido");
    QTest::addColumn<double>("ruido");
    QTest::addColumn<NivelISO>("nivel");
    QTest::addColumn<int>("minutos");

    QTest::newRow("control") << false << 8.0 << 30.0 << NivelISO::control << 5;
    QTest::newRow("ingeniería") << false << 8.0 << 30.0 << NivelISO::ingenieria << 9;
    QTest::newRow("precisión") << false << 8.0 << 30.0 << NivelISO::precision << 15;
    QTest::newRow("ingeniería con sub") << true << 8.0 << 30.0 << NivelISO::ingenieria << 9;
    QTest::newRow("precisión con sub") << true << 8.0 << 30.0 << NivelISO::precision << 15;
    QTest::newRow("media redondea hacia arriba") << false << 10.0 << 35.0 << NivelISO::control << 6;
}

void PruebaInspector::tiempoEstimado()
{
    QFETCH(bool, conSub);
    QFETCH(double, barrido);
    QFETCH(double, ruido);
    QFETCH(NivelISO, nivel);
    QFETCH(int, minutos);
    Recinto r = sala();
    // The subwoofer is added both as the room's system and as a loudspeaker in its list, so the
    // room describes one consistent 2.1 setup.
    if (conSub) {
        r.sistema = SistemaDeBocinas::dosUno;
        Bocina s;
        s.letra = Bocina::Letra::sub;
        s.x = 0.5;
        s.y = 0.5;
        r.bocinas.push_back(s);
    }
    QCOMPARE(Secciones::minutos(proyecto(r), nivel, barrido, ruido), minutos);
}

// What is typed is clamped to between 30 and 250 Hz, so 20 is stored as 30 and 400 as 250. The
// stored value keeps its decimals while the history title drops them: 95.7 is stored and the title
// says 95. A decimal comma is accepted although the default locale is C.
void PruebaInspector::elCorteSeGuardaAcotadoYSeDeshace_data()
{
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<double>("guardado");
    QTest::addColumn<QString>("titulo");

    QTest::newRow("dentro") << "95.7" << 95.7 << "Corte de la bocina Izq a 95 Hz";
    QTest::newRow("bajo el mínimo") << "20" << 30.0 << "Corte de la bocina Izq a 30 Hz";
    QTest::newRow("sobre el máximo") << "400" << 250.0 << "Corte de la bocina Izq a 250 Hz";
    QTest::newRow("coma decimal") << "100,4" << 100.4 << "Corte de la bocina Izq a 100 Hz";
}

void PruebaInspector::elCorteSeGuardaAcotadoYSeDeshace()
{
    QFETCH(QString, tecleado);
    QFETCH(double, guardado);
    QFETCH(QString, titulo);
    Banco b;
    b.modelo->ponerSeleccion(Seleccion::deBocina(Bocina::Letra::a));
    auto* corte = b.hijo<CampoNumerico>(QStringLiteral("corte"));
    QVERIFY(corte);
    QCOMPARE(corte->valor(), 80.0);  // a satellite without a crossover
    // Taken by value before the edit, because b.p() refers to the live project and its history is
    // about to grow.
    const auto historial = b.p().historial.size();

    b.escribir(corte, tecleado);

    // One commit must give exactly one history entry, so that a single undo takes the whole edit
    // back.
    QCOMPARE(b.p().recinto().bocinas[0].corte, std::optional<double>(guardado));
    QCOMPARE(b.p().historial.size(), historial + 1);
    QCOMPARE(b.p().historial.back().titulo, titulo);
    // The field is looked up again instead of reusing the pointer, so the check holds even if the
    // edit made the panel replace its widgets. It also shows that a clamped entry is displayed as
    // stored.
    QCOMPARE(b.hijo<CampoNumerico>(QStringLiteral("corte"))->valor(), guardado);

    b.modelo->deshacer();
    // Undo must bring back the absence of a value, not 80: that figure is what the field shows
    // while the loudspeaker has no crossover of its own.
    QCOMPARE(b.p().recinto().bocinas[0].corte, std::nullopt);
}

// The field shows 80 while the loudspeaker stores no crossover, so committing the displayed text
// without typing would turn a default into a stored value and add an undo step. Leaving with Tab
// and pressing Return are both tried, and the loudspeakers, the history and the undo state must
// stay as they were.
void PruebaInspector::pasarPorElCorteSinEscribirNoCambiaNada()
{
    Banco b;
    b.modelo->ponerSeleccion(Seleccion::deBocina(Bocina::Letra::a));
    auto* corte = b.hijo<CampoNumerico>(QStringLiteral("corte"));
    QVERIFY(corte);
    const Proyecto antes = b.p();
    corte->edicion()->setFocus();
    QTest::keyClick(corte->edicion(), Qt::Key_Tab);
    QTest::keyClick(corte->edicion(), Qt::Key_Return);
    b.asentar();
    QCOMPARE(b.p().recinto().bocinas, antes.recinto().bocinas);
    QCOMPARE(b.p().historial.size(), antes.historial.size());
    QVERIFY(!b.modelo->puedeDeshacer());
}

void PruebaInspector::unClicEnUnaCaraAbreSuMaterial()
{
    Banco b;
    b.modelo->ponerSeleccion(Seleccion::de(Caso::superficies));
    // The id is copied because it serves both to find the row by name and, after the click has
    // changed the model, as the expected selection.
    const QString clave = b.p().recinto().caras[2].id;
    auto* fila = b.hijo<QWidget>(QStringLiteral("cara:") + clave);
    QVERIFY(fila);
    PULSAR_EN(fila, fila->rect().center());
    b.asentar();
    QCOMPARE(b.modelo->seleccion(), Seleccion::deCara(clave));
    // One click does two things: it selects the face and asks for the material catalogue of that
    // same face.
    QCOMPARE(b.modelo->caraEnCatalogo(), std::optional<QString>(clave));
    // The face's section is still the surfaces, and its footer changes the material.
    QCOMPARE(b.panel->contenidoMostrado().seccion, Seccion::superficies);
    QCOMPARE(b.panel->pieMostrado().botones.front().titulo, QStringLiteral("Cambiar el material"));
}

// Goes through the plan's steps in order, since positions have to be proposed before the plan is
// accepted. The selection is then the list and not one position, because a selected position would
// replace the plan section that holds the level keys.
void PruebaInspector::elNivelDelPlanSeEligeConSusTeclas()
{
    Banco b;
    b.modelo->ponerVista(Vista::medicion);
    b.modelo->proponerPosiciones();
    b.modelo->aceptarPlan();
    b.modelo->ponerSeleccion(Seleccion::de(Caso::posiciones));
    b.modelo->ponerMostrandoGuia(false);
    QCOMPARE(b.p().plan.posiciones.size(), std::size_t(3));
    auto* teclas = b.hijo<Teclas>(QStringLiteral("nivel"));
    QVERIFY(teclas);
    QCOMPARE(b.panel->contenidoMostrado().seccion, Seccion::plan);
    // Keys count from 0, so this is the third one, the precision level.
    PULSAR_EN(teclas, teclas->rectDeTecla(2).center().toPoint());
    b.asentar();
    QCOMPARE(b.p().plan.nivel, NivelISO::precision);
    // Changing the level recalculates the positions even though the plan was already accepted:
    // from the 3 of the starting level to 6.
    QCOMPARE(b.p().plan.posiciones.size(), std::size_t(6));
    // A row of the list selects its position, which then has its own section.
    auto* fila = b.hijo<QWidget>(QStringLiteral("posicion:4"));
    QVERIFY(fila);
    // Position 4 exists because of the change just made; the starting plan had three. The click
    // therefore also shows that the list was redrawn with the new positions.
    PULSAR_EN(fila, fila->rect().center());
    b.asentar();
    QCOMPARE(b.modelo->seleccion(), Seleccion::dePosicion(4));
    QCOMPARE(b.panel->contenidoMostrado().seccion, Seccion::posicion);
    QCOMPARE(b.panel->contenidoMostrado().numero, 4);
}

// Changes the model without touching the panel and expects the panel to follow. After the project
// is closed the test reads just the panel, because b.p() would have no project to refer to.
void PruebaInspector::elPanelSigueAlModelo()
{
    Banco b;
    b.modelo->ponerSeleccion(Seleccion::deBocina(Bocina::Letra::b));
    b.asentar();
    QCOMPARE(b.panel->contenidoMostrado().seccion, Seccion::bocina);
    QCOMPARE(b.panel->contenidoMostrado().letra, Bocina::Letra::b);
    b.modelo->cerrarSinGuardar(b.p().id);
    b.asentar();
    QCOMPARE(b.panel->contenidoMostrado().seccion, Seccion::sinProyecto);
}

// The shorter room gives the larger shift, as a mode's frequency varies inversely with the length.
// With a length of 0 there is no frequency to work out, so the text is a dash and not a number.
void PruebaInspector::corrimientoDelPrimerModo_data()
{
    QTest::addColumn<double>("largo");
    QTest::addColumn<QString>("texto");
    QTest::newRow("5 m") << 5.0 << "0.7 Hz.";
    QTest::newRow("3 m") << 3.0 << "1.8 Hz.";
    QTest::newRow("sin largo") << 0.0 << "—";
}

void PruebaInspector::corrimientoDelPrimerModo()
{
    QFETCH(double, largo);
    QFETCH(QString, texto);
    QCOMPARE(Secciones::corrimientoDelPrimerModo(largo), texto);
}

// Each block has its own scope, so the first Banco is gone before the second is made. Without
// openings a key changes the shape at once, and the L has six vertices. With an opening on a wall
// the keys give way to a button that just raises a request, and the shape stays until that is
// confirmed.
void PruebaInspector::laFormaSeCambiaConTeclasOSePideDeNuevo()
{
    {
        Banco b;
        auto* teclas = b.hijo<Teclas>(QStringLiteral("forma"));
        QVERIFY(teclas);
        PULSAR_EN(teclas, teclas->rectDeTecla(1).center().toPoint());
        b.asentar();
        QCOMPARE(b.p().recinto().forma, FormaDelRecinto::enL);
        QCOMPARE(b.p().recinto().vertices.size(), std::size_t(6));
    }
    {
        Recinto r = sala();
        Abertura ventana;
        ventana.cara = r.caras[0].id;
        r.aberturas = {ventana};
        Banco b(proyecto(r));
        // The absence of the keys is the point here: with them in the panel, one click could
        // change the shape with the opening still on its wall.
        QVERIFY(!b.hijo<Teclas>(QStringLiteral("forma")));
        Boton* otra = nullptr;
        // The button is searched for by its title, so rewording the title breaks this lookup and
        // leaves the pointer null for the check below.
        for (Boton* x : b.panel->findChildren<Boton*>())
            if (x->titulo() == QStringLiteral("Empezar la forma de nuevo…"))
                otra = x;
        QVERIFY(otra);
        PULSAR_EN(otra, otra->rect().center());
        b.asentar();
        QVERIFY(b.modelo->pidiendoNuevaForma());
        QCOMPARE(b.p().recinto().forma, FormaDelRecinto::rectangulo);
    }
}

void PruebaInspector::laAberturaNuevaSigueAlPuntero_data()
{
    QTest::addColumn<std::optional<Punto>>("puntero");
    QTest::addColumn<QString>("esquina");
    // Without a pointer the template keeps its own corner distance; over a wall it snaps in 0.1 m steps.
    QTest::newRow("sin puntero") << std::optional<Punto>() << "0.00 m";
    // The pointer is 5 cm inside the wall that runs along y = 0, at x = 2.64. The distance to the
    // corner is that of the opening, not of the pointer, which is why 2.00 is expected and not
    // something near 2.64.
    QTest::newRow("sobre el primer muro") << std::optional<Punto>(Punto{2.64, 0.05}) << "2.00 m";
}

void PruebaInspector::laAberturaNuevaSigueAlPuntero()
{
    QFETCH(std::optional<Punto>, puntero);
    QFETCH(QString, esquina);
    Banco b;
    b.modelo->ponerHerramienta(Herramienta::abertura);
    // The cursor is set with the tool already in hand, as when the pointer moves over the plan. An
    // empty optional stands for a pointer that is not over it.
    b.modelo->ponerCursor(puntero);
    b.asentar();
    QCOMPARE(b.panel->contenidoMostrado().seccion, Seccion::abertura);
    // The opening section serves both an existing opening and one about to be placed; this flag
    // tells them apart.
    QVERIFY(b.panel->contenidoMostrado().nueva);
    QString visto;
    // Rows are recognised by their label, the first of the pair, and the second is the value
    // shown. If no row has the label the text stays empty and the comparison fails.
    for (Renglon* r : b.panel->findChildren<Renglon*>())
        if (r->mostrados(1000).first == QStringLiteral("A la esquina"))
            visto = r->mostrados(1000).second;
    QCOMPARE(visto, esquina);
}

void PruebaInspector::pieDeAnalisis_data()
{
    using P = EstudioFacade::PestanaDeAnalisis;
    QTest::addColumn<Cambio>("estado");
    QTest::addColumn<QStringList>("titulos");
    QTest::addColumn<bool>("acento");  // the first button is accented
    QTest::addColumn<QString>("aviso");

    // The state common to these rows: the analysis view with a sweep to analyse. Without the sweep
    // the content would fall back to the selection.
    const auto enAnalisis = [](Estado& e) {
        e = abierto(Vista::analisis);
        e.hayBarridoEnAnalisis = true;
    };
    // Wraps the row's change so that the common state is applied first and the change goes on top.
    // Both functions are captured by value because the wrapper is run later, when this function's
    // locals no longer exist.
    const auto fila = [&](const char* nombre, Cambio c, QStringList t, bool acento = true, QString aviso = {}) {
        QTest::newRow(nombre) << Cambio([enAnalisis, c](Estado& e) { enAnalisis(e); c(e); }) << t << acento << aviso;
    };
    const QString otro = QStringLiteral("Salieron de otro barrido: la medición vigente cambió.");
    fila("sin pestaña", [](Estado&) {}, {"Sacar los hallazgos"});
    // Findings on show outrank the probe tool, so the buttons are the findings' even with the tool
    // in hand. The next row has the same two titles for stale findings but accents the repeat and
    // adds the notice.
    fila("hallazgos vigentes", [](Estado& e) { e.mostrandoHallazgos = true; e.herramienta = Herramienta::sonda; },
         {"Volver a sacarlos", "Proponer tratamiento"}, false);
    fila("hallazgos viejos", [](Estado& e) { e.mostrandoHallazgos = true; e.hallazgosViejos = true; },
         {"Volver a sacarlos", "Proponer tratamiento"}, true, otro);
    // The probe in turn outranks the open tab: the modes tab would offer a button, and with the
    // probe there is none.
    fila("sonda", [](Estado& e) { e.herramienta = Herramienta::sonda; e.pestana = P::modos; }, {});
    fila("claridad", [](Estado& e) { e.pestana = P::claridad; }, {"Proponer tratamiento"});
    fila("sti", [](Estado& e) { e.pestana = P::sti; }, {"Proponer tratamiento"});
    fila("cascada", [](Estado& e) { e.pestana = P::cascada; }, {"Llevarlo a la propuesta"});
    fila("reflexiones", [](Estado& e) { e.pestana = P::reflexiones; }, {"Llevarlo a la propuesta"});
    fila("respuesta", [](Estado& e) { e.pestana = P::respuesta; }, {"Ver el rebote en el plano"});
    fila("modos", [](Estado& e) { e.pestana = P::modos; }, {"Verlos sobre el plano"});
    fila("comparar el vigente", [](Estado& e) { e.pestana = P::comparar; }, {});
    // An old sweep set brings a button that names it by its day and month, built here from 7
    // March; comparing the current set, in the row above, offers nothing.
    fila("comparar uno viejo", [](Estado& e) {
        e.pestana = P::comparar;
        e.barridoNoVigente = QUuid::createUuid();
        e.fechaDelBarrido = QDateTime(QDate(2026, 3, 7), QTime(10, 0));
    }, {QStringLiteral("Dejar vigente el del 7 mar")});
}

void PruebaInspector::pieDeAnalisis()
{
    QFETCH(Cambio, estado);
    QFETCH(QStringList, titulos);
    QFETCH(bool, acento);
    QFETCH(QString, aviso);
    Estado e;
    estado(e);
    const Pie p = pie(e);
    QStringList vistos;
    for (const AccionDelPie& a : p.botones)
        vistos << a.titulo;
    QCOMPARE(vistos, titulos);
    QCOMPARE(p.aviso, aviso);
    if (!p.botones.empty())
        QCOMPARE(p.botones.front().estilo == Boton::Estilo::acento, acento);
}

// A sweep set stored in UTC is named by the day it was measured where the user is: one
// taken at nine in the evening in Mexico City is the 6th there, the 7th in UTC.
void PruebaInspector::laFechaDelPieEsLaDelDiaLocal()
{
    // The old value is kept and put back before the checks, not after: a failing QCOMPARE returns
    // from the function at once and would leave the changed time zone to the tests that follow.
    const QByteArray antes = qgetenv("TZ");
    qputenv("TZ", "America/Mexico_City");
    Estado e = abierto(Vista::analisis);
    e.hayBarridoEnAnalisis = true;
    e.pestana = EstudioFacade::PestanaDeAnalisis::comparar;
    e.barridoNoVigente = QUuid::createUuid();
    // Mexico City is six hours behind UTC on this date, so 03:00 on the 7th becomes 21:00 on the
    // 6th.
    e.fechaDelBarrido = QDateTime(QDate(2026, 3, 7), QTime(3, 0), QTimeZone::utc());
    const Pie p = pie(e);
    // A null result means the variable was not set, which is different from set but empty, so in
    // that case it is removed again instead of being written as an empty text.
    if (antes.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", antes);
    QCOMPARE(p.botones.size(), size_t(1));
    QCOMPARE(p.botones.front().titulo, QStringLiteral("Dejar vigente el del 6 mar"));
}

namespace {

// A measurement plan with its positions proposed and the second position selected.
void conPlan(Banco& b, int elegida = 1)
{
    // The positions must be proposed before one can be selected. The argument is a position's
    // number, not an index, so the default of 1 selects the one the history titles call "posición
    // 1". The plan is left without being accepted.
    b.modelo->ponerVista(Vista::medicion);
    b.modelo->proponerPosiciones();
    b.modelo->ponerSeleccion(Seleccion::dePosicion(elegida));
}

// Looks the position up by its number, so the result does not depend on the order of the list. It
// gives -1 when the number is missing, which matches none of the heights expected here.
double altura(const Proyecto& p, qint64 numero)
{
    for (const Posicion& x : p.plan.posiciones)
        if (x.numero == numero)
            return x.z;
    return -1;
}

} // namespace

void PruebaInspector::laAlturaDeUnaPosicionSeEditaYSeDeshace_data()
{
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<double>("guardada");
    QTest::addColumn<QString>("titulo");
    // The title writes the height with two decimals, so 2.7 appears as 2.70 and 0.1 as 0.10, while
    // the stored value is compared as a number.
    QTest::newRow("sentado") << "1.05" << 1.05 << "Altura de la posición 1 a 1.05 m";
    // Beyond these the field refuses the entry (the number fields' own tests cover that).
    QTest::newRow("en el techo") << "2.7" << 2.7 << "Altura de la posición 1 a 2.70 m";
    QTest::newRow("en el piso") << "0.1" << 0.1 << "Altura de la posición 1 a 0.10 m";
}

void PruebaInspector::laAlturaDeUnaPosicionSeEditaYSeDeshace()
{
    QFETCH(QString, tecleado);
    QFETCH(double, guardada);
    QFETCH(QString, titulo);
    Banco b;
    conPlan(b);
    const double antes = altura(b.p(), 1);
    auto* campo = b.hijo<CampoNumerico>(QStringLiteral("altura"));
    QVERIFY(campo);
    // Before typing, the field must show the height the plan holds; otherwise the edit would start
    // from a wrong figure.
    QCOMPARE(campo->valor(), antes);
    const auto historial = b.p().historial.size();

    b.escribir(campo, tecleado);

    QCOMPARE(altura(b.p(), 1), guardada);
    QCOMPARE(b.p().historial.size(), historial + 1);
    QCOMPARE(b.p().historial.back().titulo, titulo);
    QCOMPARE(b.hijo<CampoNumerico>(QStringLiteral("altura"))->valor(), guardada);

    b.modelo->deshacer();
    b.asentar();
    QCOMPARE(altura(b.p(), 1), antes);
    // Undoing does not remove the entry from the history: it stays last and is marked as undone,
    // which lets redo bring the same height back.
    QVERIFY(b.p().historial.back().deshecho);
    b.modelo->rehacer();
    QCOMPARE(altura(b.p(), 1), guardada);
}

// Focusing the field and leaving it with Tab must not count as an edit. The project is copied
// beforehand, since b.p() would otherwise be compared with itself.
void PruebaInspector::pasarPorLaAlturaSinEscribirNoCambiaNada()
{
    Banco b;
    conPlan(b);
    auto* campo = b.hijo<CampoNumerico>(QStringLiteral("altura"));
    QVERIFY(campo);
    const Proyecto antes = b.p();
    campo->edicion()->setFocus();
    QTest::keyClick(campo->edicion(), Qt::Key_Tab);
    b.asentar();
    QCOMPARE(b.p().plan.posiciones, antes.plan.posiciones);
    QCOMPARE(b.p().historial.size(), antes.historial.size());
    QVERIFY(!b.modelo->puedeDeshacer());
}

namespace {

// A 5.1 room with just the front pair and the centre placed, so three of its channels are missing.
// The centre is added last, which is why the tests reach it with back().
Recinto conCentro()
{
    Recinto r = sala();
    r.sistema = SistemaDeBocinas::cincoUno;
    Bocina c;
    c.letra = Bocina::Letra::c;
    c.x = 2.7;
    c.y = 0.8;
    r.bocinas.push_back(c);
    return r;
}

} // namespace

void PruebaInspector::laSalidaDeUnaBocinaSeEligeEnSuLista()
{
    Banco b(proyecto(conCentro()));
    b.modelo->ponerSeleccion(Seleccion::deBocina(Bocina::Letra::c));
    auto* salida = b.hijo<Desplegable>(QStringLiteral("salida"));
    QVERIFY(salida);
    PULSAR(salida);
    // The menu is asked for after the click has opened it, and the entry is triggered directly, so
    // the test does not depend on where the menu lands on the screen.
    QMenu* menu = salida->menu();
    QVERIFY(menu);
    QCOMPARE(menu->actions().size(), 8);
    // Actions count from 0, so index 4 is "Salida 5". Triggering an action from code does not
    // close the menu, hence the explicit close.
    menu->actions().at(4)->trigger();
    menu->close();
    b.asentar();
    QCOMPARE(b.p().recinto().bocinas.back().salida, QStringLiteral("Salida 5"));
    QCOMPARE(b.p().historial.back().titulo, QStringLiteral("Salida de Cen a la 5"));
    b.modelo->deshacer();
    // The centre was created without choosing an output, so undo has to return it to the default
    // of a new loudspeaker.
    QCOMPARE(b.p().recinto().bocinas.back().salida, Bocina{}.salida);

    // The front pair's outputs are set in the settings: no list there.
    b.modelo->ponerSeleccion(Seleccion::deBocina(Bocina::Letra::a));
    QVERIFY(!b.hijo<Desplegable>(QStringLiteral("salida")));
}

void PruebaInspector::elSistemaDiceQueCanalesFaltan()
{
    Banco b(proyecto(conCentro()));
    b.modelo->ponerSeleccion(Seleccion::deBocina(Bocina::Letra::c));
    auto* sistema = b.hijo<Bloque>(QStringLiteral("sistema"));
    QVERIFY(sistema);
    QStringList faltan;
    // Collects the label of the rows whose value is "falta". The list is compared in order, so the
    // sequence in which the block lists the channels is checked as well.
    for (Renglon* r : sistema->findChildren<Renglon*>())
        if (r->mostrados(1000).second == QStringLiteral("falta"))
            faltan << r->mostrados(1000).first;
    // The extra parentheses are needed because the preprocessor would otherwise split the macro's
    // arguments at the commas inside the braces.
    QCOMPARE(faltan, (QStringList{"Envolvente izquierda", "Envolvente derecha", "Subwoofer"}));

    // A stereo room's left loudspeaker has no system block.
    Banco estereo;
    estereo.modelo->ponerSeleccion(Seleccion::deBocina(Bocina::Letra::a));
    QVERIFY(!estereo.hijo<Bloque>(QStringLiteral("sistema")));
    // The subwoofer belongs to the system block even in a project that has none placed, whereas
    // the left loudspeaker of a stereo room does not.
    QVERIFY(Secciones::bocinaConSistema(estereo.p(), Bocina::Letra::sub));
    QVERIFY(!Secciones::bocinaConSistema(estereo.p(), Bocina::Letra::a));
}

void PruebaInspector::elNivelSeEligeConSusTarjetas()
{
    Banco b;
    conPlan(b);
    QCOMPARE(b.p().plan.nivel, NivelISO::ingenieria);
    // The level selector is built on its own, outside the panel, and has no parent, so the
    // unique_ptr owns it. It is declared after the Banco and is therefore destroyed before the
    // model it works on.
    std::unique_ptr<QWidget> selector(Secciones::nivelDelPlan(*b.modelo, b.p()));
    selector->resize(300, 600);
    selector->show();
    auto* tarjeta = selector->findChild<QWidget*>(QStringLiteral("nivel:control"));
    QVERIFY(tarjeta);
    PULSAR_EN(tarjeta, tarjeta->rect().center());
    b.asentar();
    QCOMPARE(b.p().plan.nivel, NivelISO::control);
    // Going down a level recalculates the plan too: the engineering level's three positions become
    // one.
    QCOMPARE(b.p().plan.posiciones.size(), std::size_t(1));
}

void PruebaInspector::verLosModosSobreElPlano()
{
    Banco b;
    b.modelo->ponerVista(Vista::analisis);
    Secciones::verModosEnPlano(*b.modelo);
    // Converted to the plain enum so that both sides of QCOMPARE have the same type.
    QCOMPARE(Herramienta::Caso(b.modelo->herramienta()), Herramienta::sonda);
    // No measured peak: the lowest room mode.
    QVERIFY(b.modelo->modoEnPlano());
    QCOMPARE(*b.modelo->modoEnPlano(), b.modelo->modos().front().f);
}

// The number of openings changes the grammar: with none the phrase is left out, one takes the
// singular "su", and two or more the plural "sus". In the deletion text it also moves the "y",
// which goes before the loudspeakers. The asterisks are part of the returned text.
void PruebaInspector::perdidaDeLosDialogos_data()
{
    QTest::addColumn<int>("aberturas");
    QTest::addColumn<QString>("forma");
    QTest::addColumn<QString>("borrar");
    QTest::newRow("sin aberturas") << 0
                                   << "Se pierden sus **4 muros**. Las bocinas y la escucha se quedan si caben en la forma nueva."
                                   << "Se van sus **4 muros** y las bocinas. Las mediciones ya hechas no se tocan.";
    QTest::newRow("una abertura")
        << 1 << "Se pierden sus **4 muros** y su **1 abertura**. Las bocinas y la escucha se quedan si caben en la forma nueva."
        << "Se van sus **4 muros**, su **1 abertura** y las bocinas. Las mediciones ya hechas no se tocan.";
    QTest::newRow("dos aberturas")
        << 2 << "Se pierden sus **4 muros** y sus **2 aberturas**. Las bocinas y la escucha se quedan si caben en la forma nueva."
        << "Se van sus **4 muros**, sus **2 aberturas** y las bocinas. Las mediciones ya hechas no se tocan.";
}

void PruebaInspector::perdidaDeLosDialogos()
{
    QFETCH(int, aberturas);
    QFETCH(QString, forma);
    QFETCH(QString, borrar);
    QCOMPARE(ModalNuevaForma::perdida(4, aberturas), forma);
    QCOMPARE(ModalBorrarRecinto::perdida(4, aberturas), borrar);
}

void PruebaInspector::elDialogoDeFormaAplicaLaElegida()
{
    Banco b;
    b.modelo->ponerPidiendoNuevaForma(true);
    ModalNuevaForma dialogo(*b.modelo);
    // The dialog stands alone here, with no window to lay it out, so it is given its preferred
    // size for the clicks to land on real key rectangles.
    dialogo.resize(dialogo.sizeHint());
    dialogo.show();
    QCOMPARE(dialogo.forma(), FormaDelRecinto::rectangulo);
    QCOMPARE(dialogo.confirmar()->titulo(), QStringLiteral("Cambiar la forma"));
    Teclas* teclas = dialogo.teclas();
    PULSAR_EN(teclas, teclas->rectDeTecla(1).center().toPoint());
    // The second choice replaces the first, and the confirm button's title follows it, because a
    // freehand shape starts a trace instead of applying a finished form.
    PULSAR_EN(teclas, teclas->rectDeTecla(2).center().toPoint());
    QCOMPARE(dialogo.forma(), FormaDelRecinto::aMano);
    QCOMPARE(dialogo.confirmar()->titulo(), QStringLiteral("Trazar a mano"));
    QVERIFY(b.p().recinto().forma == FormaDelRecinto::rectangulo);  // nothing until confirmed
    PULSAR_EN(dialogo.confirmar(), dialogo.confirmar()->rect().center());
    // Confirming does two things: it withdraws the request that keeps the dialog open and, for the
    // freehand shape, leaves a trace under way in the model.
    QVERIFY(!b.modelo->pidiendoNuevaForma());
    QVERIFY(b.modelo->trazo().has_value());

    // The close control only clears the request.
    Banco otro;
    otro.modelo->ponerPidiendoNuevaForma(true);
    ModalNuevaForma cerrado(*otro.modelo);
    emit cerrado.cerrar();
    QVERIFY(!otro.modelo->pidiendoNuevaForma());
    // The room is compared whole with a newly built one, which relies on sala() giving an equal
    // room each time it is called.
    QCOMPARE(otro.p().recinto(), sala());
}

void PruebaInspector::elDialogoDeBorrarVaciaElRecinto()
{
    Banco b;
    b.modelo->ponerPidiendoBorrarRecinto(true);
    ModalBorrarRecinto dialogo(*b.modelo);
    dialogo.resize(dialogo.sizeHint());
    dialogo.show();
    PULSAR_EN(dialogo.confirmar(), dialogo.confirmar()->rect().center());
    QVERIFY(!b.modelo->pidiendoBorrarRecinto());
    QVERIFY(b.p().recinto().vertices.empty());
    QVERIFY(b.p().recinto().bocinas.empty());
    // Deleting empties the outline and the loudspeakers but keeps the faces, so their number must
    // match that of the starting room. A single undo then brings the four corners back.
    QCOMPARE(b.p().recinto().caras.size(), sala().caras.size());
    b.modelo->deshacer();
    QCOMPARE(b.p().recinto().vertices.size(), std::size_t(4));
}

void PruebaInspector::laCaraElegidaDiceSusAreas()
{
    Recinto r = sala();
    Abertura ventana;
    ventana.tipo = Abertura::Tipo::ventana;
    ventana.cara = r.caras[0].id;
    ventana.ancho = 1.0;
    ventana.alto = 1.0;
    r.aberturas = {ventana};
    const Proyecto p = proyecto(r);
    std::unique_ptr<QWidget> seccion(Secciones::caraElegida(p, r.caras[0].id));
    // Keyed by label, so rows can be checked without regard to their order; if two rows had the
    // same label the later one would replace the earlier.
    QMap<QString, QString> filas;
    for (Renglon* x : seccion->findChildren<Renglon*>())
        filas.insert(x->mostrados(1000).first, x->mostrados(1000).second);
    const double bruta = Acustica::areaBruta(r.caras[0], r);
    QCOMPARE(filas.value(QStringLiteral("Área")), Formato::m2(bruta, 2));
    // The window measures 1.0 by 1.0 m, so exactly 1 m² comes off the gross area.
    QCOMPARE(filas.value(QStringLiteral("Sin aberturas")), Formato::m2(bruta - 1.0, 2));
    QCOMPARE(filas.value(QStringLiteral("Aberturas")), QStringLiteral("ventana"));
    // An id that matches no face still gives a widget, one without rows, so a caller can show the
    // result without checking for null.
    std::unique_ptr<QWidget> ninguna(Secciones::caraElegida(p, QStringLiteral("no-existe")));
    QVERIFY(ninguna->findChildren<Renglon*>().isEmpty());
}

// Writes pictures of the panel when QUILVANO_FOTOS names a folder; checks nothing else.
void PruebaInspector::fotos()
{
    const QString carpeta = qEnvironmentVariable("QUILVANO_FOTOS");
    // Creates the folder together with the parents it lacks, since save() does not create folders.
    QDir().mkpath(carpeta);
    struct Caso_ {
        QString nombre;
        Proyecto proyecto;
        std::function<void(EstudioFacade&)> poner;
    };
    // These cases go through the whole panel: each opens its project, puts the model in the wanted
    // state and lets the panel pick the section.
    const std::vector<Caso_> casos{
        {"casa-bocina", Ejemplos::casaReforma(), [](EstudioFacade& m) { m.ponerSeleccion(Seleccion::deBocina(Bocina::Letra::a)); }},
        {"casa-superficies", Ejemplos::casaReforma(), [](EstudioFacade& m) { m.ponerSeleccion(Seleccion::de(Caso::superficies)); }},
        {"aula-plan", Ejemplos::aulaTlalpan(), [](EstudioFacade& m) {
             m.ponerVista(Vista::medicion);
             // Positions are proposed just when the example has none, so a plan that comes with
             // the example is drawn as it is.
             if (m.proyecto()->plan.posiciones.empty())
                 m.proponerPosiciones();
             m.aceptarPlan();
             m.ponerMostrandoGuia(false);
             m.ponerSeleccion(Seleccion::de(Caso::posiciones));
         }},
        {"cafe-posicion", Ejemplos::cafeRoma(), [](EstudioFacade& m) {
             m.ponerVista(Vista::medicion);
             if (m.proyecto()->plan.posiciones.empty())
                 m.proponerPosiciones();
             m.ponerSeleccion(Seleccion::dePosicion(1));
         }},
        {"casa-abertura", Ejemplos::casaReforma(), [](EstudioFacade& m) {
             m.ponerSeleccion(Seleccion::deAbertura(m.proyecto()->recinto().aberturas.front().id));
         }},
        {"casa-geometria", Ejemplos::casaReforma(), [](EstudioFacade&) {}},
        {"sala-satelite", proyecto(), [](EstudioFacade& m) { m.ponerSeleccion(Seleccion::deBocina(Bocina::Letra::a)); }},
    };
    // Sections the dispatch reaches only with a measured set are drawn on their own.
    const auto seccion = [&](const QString& nombre, const std::function<void(EstudioFacade&)>& poner,
                             const std::function<QWidget*(EstudioFacade&)>& hacer) {
        // One model serves both appearances, but the widget is built again inside the loop, with
        // the appearance already forced, so that it takes its colours from it.
        Banco b(Ejemplos::casaReforma());
        poner(*b.modelo);
        for (Aspecto a : {Aspecto::claro, Aspecto::oscuro}) {
            Apariencia::Forzado forzado(a);
            std::unique_ptr<QWidget> w(hacer(*b.modelo));
            // On its own the section lacks the panel behind it, so it is given the panel's colour
            // as background. The colour is read here, under the forced appearance, to match the
            // light or dark picture.
            w->setAutoFillBackground(true);
            QPalette paleta = w->palette();
            paleta.setColor(QPalette::Window, QColor(Fichas::panel()));
            w->setPalette(paleta);
            w->resize(300, std::max(560, w->sizeHint().height()));
            w->show();
            b.asentar();
            // A failed check returns from the lambda and not from the whole function, so the
            // sections after it are still drawn.
            QVERIFY(w->grab().save(QStringLiteral("%1/%2-%3.png").arg(carpeta, nombre, a == Aspecto::claro ? "claro" : "oscuro")));
        }
    };
    const auto nada = [](EstudioFacade&) {};
    seccion("sonda", [](EstudioFacade& m) { m.ponerVista(Vista::analisis); m.ponerHerramienta(Herramienta::sonda); },
            [](EstudioFacade& m) { return Secciones::analisis(m, *m.proyecto()); });
    seccion("claridad", [](EstudioFacade& m) { m.ponerPestanaDeAnalisis(EstudioFacade::PestanaDeAnalisis::claridad); },
            [](EstudioFacade& m) { return Secciones::analisis(m, *m.proyecto()); });
    seccion("ruido", nada, [](EstudioFacade& m) { return Secciones::ruido(m, *m.proyecto()); });
    seccion("resumen", nada, [](EstudioFacade& m) { return Secciones::resumen(m, *m.proyecto()); });
    seccion("como", [](EstudioFacade& m) { m.proponerPosiciones(); },
            [](EstudioFacade& m) { return Secciones::comoSeEligieron(m, *m.proyecto()); });
    seccion("nivel", [](EstudioFacade& m) { m.proponerPosiciones(); },
            [](EstudioFacade& m) { return Secciones::nivelDelPlan(m, *m.proyecto()); });
    // A room being traced, given directly as three points, so no trace has to be started in the
    // model.
    seccion("trazando", nada, [](EstudioFacade& m) {
        return Secciones::trazando(m, {{0, 0}, {4, 0}, {4, 3.1}});
    });
    seccion("forma", nada, [](EstudioFacade& m) { return new ModalNuevaForma(m); });
    seccion("borrar", nada, [](EstudioFacade& m) { return new ModalBorrarRecinto(m); });

    for (const Caso_& c : casos) {
        Banco b(c.proyecto);
        c.poner(*b.modelo);
        b.asentar();
        for (Aspecto a : {Aspecto::claro, Aspecto::oscuro}) {
            Apariencia::Forzado forzado(a);
            // The panel was built before the appearance was forced, so it has to be rebuilt for
            // its widgets to take the new colours.
            b.panel->reconstruir();
            b.asentar();
            QVERIFY(b.panel->grab().save(QStringLiteral("%1/%2-%3.png").arg(carpeta, c.nombre,
                                                                             a == Aspecto::claro ? "claro" : "oscuro")));
        }
    }
}

// Supplies a main() with a QApplication, which the widgets need. The moc output is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(PruebaInspector)
#include "tst_inspector.moc"
