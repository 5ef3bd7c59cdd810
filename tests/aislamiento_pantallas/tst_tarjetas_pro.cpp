// The insulation cards driven as a user drives them: the header and next step of each
// job, the separating element's fields, the position counts, the measurement steps and
// their footer, the layer list and the requirements the results are compared with.

#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Aislamiento/Resultados.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Comun/IdiomasEnviados.h"
#include "Dominio/Pasos/Ejemplos.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Negocio/Estudio/FalloPro.h"
#include "Pantallas/Aislamiento/FilasPro.h"
#include "Pantallas/Aislamiento/LienzoPro.h"
#include "Pantallas/Aislamiento/TarjetasPro.h"
#include "Pantallas/Tarjetas/CascaronDeTarjeta.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/CampoDeTexto.h"
#include "SistemaDeDiseno/Componentes/CampoNumerico.h"
#include "SistemaDeDiseno/Componentes/Interruptor.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "tests/estudio/MotorDePrueba.h"
#include "tests/tecleo/Estudio.h"
#include "tests/Pulsar.h"

#include <QAccessible>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using Q = Aislamiento::QueSeMide;
using Tipo = TarjetasPro::Tipo;

// QTest::addColumn and QFETCH move each cell through Qt's meta-type system, so the project's own
// column types are declared to it here. The macro specialises a Qt template, which has to be done
// at global scope; that is why these lines stand outside the anonymous namespace. A new column
// type of the project's own belongs in this list too.
Q_DECLARE_METATYPE(Proyecto)
Q_DECLARE_METATYPE(std::optional<Q>)
Q_DECLARE_METATYPE(Tipo)
Q_DECLARE_METATYPE(EstudioFacade::CuentaPro)
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(std::optional<Tomador::Falla>)

namespace {

// One reading at the given position with the same 60 dB in its 21 third-octave bands. The band
// tests further down show the order: index 3 is 100 Hz and index 6 is 200 Hz, so the list runs
// from 50 Hz to 5000 Hz. Emitter and receiver readings built here are equal, hence a difference of
// 0 dB unless a test lowers one side.
NivelMedido nivelEn(qint64 posicion)
{
    NivelMedido n;
    n.posicion = posicion;
    n.niveles = Aislamiento::ListaDeTercios(21, 60.0);
    return n;
}

// A box room of floor 1 × 1 m: its volume is its height.
Recinto caja(double volumen)
{
    Recinto r;
    // With a floor of 1 m² the height alone sets the volume: caja(24.9) is 24.9 m³ and caja(25) is
    // 25 m³. The rows about corner positions need to sit exactly on either side of that limit.
    r.vertices = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    r.alto = volumen;
    return r;
}

// Starts from the sample airborne project and replaces its measurement record with one holding
// just the counts asked for. The first arguments are positions already measured, not planned ones:
// aereo(3, 1, 0, 40) means 3 emitter readings of 3 planned, 1 receiver reading of 5 and no corners
// in a 40 m³ room. The reverberation is left unset, so a test that needs a rating has to add it.
Proyecto aereo(size_t emisores, size_t receptores, size_t esquinas, double volumenDelReceptor, bool ruido = false)
{
    Proyecto p = EjemplosPro::aereo();
    // Resizing first makes index 1 valid however many rooms the sample brings; that second room is
    // the receiving one, whose volume decides whether corners are wanted.
    p.recintos.resize(2);
    p.recintos[1] = caja(volumenDelReceptor);
    MedicionDeAislamiento m;
    // The planned counts are written out so that the expected texts, such as "posición 1 de 5",
    // rest on this function and not on the record's defaults.
    m.posicionesEmisor = 3;
    m.posicionesReceptor = 5;
    for (size_t i = 0; i < emisores; ++i)
        m.emisor.push_back(nivelEn(qint64(i + 1)));
    for (size_t i = 0; i < receptores; ++i)
        m.receptor.push_back(nivelEn(qint64(i + 1)));
    for (size_t i = 0; i < esquinas; ++i)
        m.esquinas.push_back(nivelEn(qint64(i + 1)));
    if (ruido)
        m.ruido = Aislamiento::ListaDeTercios(21, 20.0);
    p.aislamiento = m;
    return p;
}

// Takes the machine positions themselves and not a count, so a row can describe repeats, gaps and
// positions beyond the plan: {1, 1, 3} is three readings that cover only two of the four planned
// positions.
Proyecto impacto(std::vector<qint64> posiciones, qint64 planeadas = 4)
{
    Proyecto p = EjemplosPro::impacto();
    MedicionDeImpacto m;
    m.posicionesDeMaquina = planeadas;
    for (qint64 n : posiciones)
        m.golpes.push_back(nivelEn(n));
    p.impacto = m;
    return p;
}

// An office project with just the parts a row asks for. `medidos` holds zero-based indices into
// the route, so {0, 2} marks the first and third points. The stored readings are default ones: for
// the next step it is enough that the key is there.
Proyecto oficina(bool fuente, size_t puntos, bool ruido, std::vector<qint64> medidos)
{
    Proyecto p = EjemplosPro::oficina();
    MedicionDeOficina o;
    if (fuente)
        o.fuente = Punto{0, 0};
    for (size_t i = 0; i < puntos; ++i)
        o.recorrido.push_back(Punto{2.0 + double(i), 0});
    if (ruido)
        o.ruidoA = 40;
    for (qint64 i : medidos)
        o.medidos[i] = PuntoDeOficina{};
    p.oficina = o;
    return p;
}

// The study window over the project (saved in a package, another project in a second
// tab, the autosave running), and the insulation card its canvas docks: the card is
// rebuilt by its host whenever the model says so, as in use.
struct Mesa : Estudio {
    explicit Mesa(const Proyecto& p, Vista v = Vista::recinto) : Estudio(p)
    {
        // The view decides which card the canvas docks. Settling right after it lets that docking
        // finish before a test looks for the card.
        m().ponerVista(v);
        Estudio::asentar();
    }
    const Proyecto& proyecto() const { return p(); }
    // Tests take this count before an action and compare it afterwards; antes + 1 is how they
    // state that exactly one entry was recorded, and an unchanged count that none was.
    size_t historial() const { return p().historial.size(); }
    // The project as the package on disk holds it.
    Proyecto enDisco() const { return Archivo::abrir(modelo->activo()->archivo.value_or(QString())); }
    LienzoPro* lienzo() const { return ventana->findChild<LienzoPro*>(); }
    // The card the canvas shows now; any rebuild the last change asked for is done first.
    CascaronDeTarjeta* tarjeta() const
    {
        Estudio::asentar();
        LienzoPro* l = lienzo();
        return l ? l->tarjeta() : nullptr;
    }
    // Brings up the card of `tipo` and opens its tab `pestana` with a click on it, as a
    // person does; the job's view was chosen when the window opened.
    CascaronDeTarjeta* cuerpo(Tipo tipo, int pestana = 0)
    {
        // Only the element's card is brought up by a selection. For the other types the view
        // passed to the constructor must already lead to the card; otherwise the check below logs
        // a warning and returns null, which the caller's QVERIFY turns into a failure.
        if (tipo == Tipo::elemento)
            m().ponerSeleccion(EstudioFacade::Seleccion::de(EstudioFacade::Seleccion::Caso::elemento));
        CascaronDeTarjeta* t = tarjeta();
        const auto cual = modelo->tarjeta();
        // The type is read from the model and the widget from the canvas, and both are required: a
        // card on screen is not enough if the model has chosen another type.
        if (!t || !cual || cual->tipo.caso != tipo) {
            qWarning() << "the canvas does not show the card asked for";
            return nullptr;
        }
        if (t->pestana() != pestana) {
            // The click goes to whatever widget lies at the centre of the tab, as a pointer's
            // would. If something else covered the tab it would take the click, and the check
            // after it would find the tab still closed.
            QWidget* cabeza = t->childAt(t->rectDePestana(pestana).center());
            // Check macros in the style of QTest leave with a bare return, which does not compile
            // in a function returning a pointer. The void lambda gives the click macro a scope
            // where that is allowed.
            [cabeza] { PULSAR(cabeza); }();
            // Opening a tab can rebuild the card, so the pointer from before the click is dropped
            // and the card is fetched again. The new one is what gets checked and returned.
            t = tarjeta();
            if (!t || t->pestana() != pestana) {
                qWarning() << "the tab did not open";
                return nullptr;
            }
        }
        return t;
    }
    // Finds a child of the card shown at this moment by type and object name, and scrolls it into
    // view so that a click can reach it. The pointer holds only until the next rebuild, so tests
    // call this again after a change instead of keeping the result. A missing child logs its name
    // and gives null; callers check for that before using it.
    template <class T>
    T* hijo(const QString& nombre) const
    {
        CascaronDeTarjeta* t = tarjeta();
        T* w = t ? t->findChild<T*>(nombre) : nullptr;
        if (!w)
            qWarning() << "falta" << nombre;
        else
            Pulsar::traerALaVista(w);
        return w;
    }
    // The button of the card (body or footer) that reads `titulo`, scrolled into view.
    Boton* boton(const QString& titulo) const
    {
        CascaronDeTarjeta* t = tarjeta();
        // With no card the loop runs over an empty list and falls through to the warning. If two
        // buttons read the same, the first one found is returned.
        for (Boton* b : t ? t->findChildren<Boton*>() : QList<Boton*>())
            if (b->titulo() == titulo) {
                Pulsar::traerALaVista(b);
                return b;
            }
        qWarning() << "falta el botón" << titulo;
        return nullptr;
    }
    // Every text the card shows, translated, one per line.
    QString textos() const
    {
        CascaronDeTarjeta* t = tarjeta();
        if (!t)
            return {};
        QStringList lista;
        for (const QLabel* l : t->findChildren<QLabel*>())
            lista << l->text();
        // Rows paint their label and value themselves.
        for (const Renglon* r : t->findChildren<Renglon*>()) {
            // Rows are not QLabels, so the loop above misses their text. Label and value are
            // joined with " · ", which lets a test look for either part in the same string as the
            // labels.
            const auto [etiqueta, valor] = r->mostrados(1000);
            lista << etiqueta + QStringLiteral(" · ") + valor;
        }
        return lista.join(QLatin1Char('\n'));
    }
};

// Clicks into the field, types over what it shows and commits with Return.
void escribirYConfirmar(CampoNumerico* campo, const QString& texto)
{
    // QVERIFY returns from this helper only. With a null field the test is already marked as
    // failed, but the caller still goes on to its own checks.
    QVERIFY(campo);
    PULSAR(campo->edicion());
    // Selecting the old content first makes the typed text replace it; without this "25" would be
    // added to the number already shown.
    campo->edicion()->selectAll();
    QTest::keyClicks(campo->edicion(), texto);
    QTest::keyClick(campo->edicion(), Qt::Key_Return);
    Estudio::asentar();
}

} // namespace

// QTest runs each private slot as a test, except that a slot ending in _data supplies the rows for
// the slot of the same name. Tests that need the window build their own Mesa, so what one of them
// does to its project does not reach the next.
class PruebaTarjetasPro : public QObject {
    Q_OBJECT

private slots:
    // Each row gives a project, the step expected next and its text; an empty optional means there
    // is nothing to measure next. The airborne rows follow the order emitter, receiver, corners
    // when the room is small, background noise, reverberation. Each row completes one more stage
    // than the row before it or moves one limit.
    void siguientePaso_data()
    {
        QTest::addColumn<Proyecto>("proyecto");
        QTest::addColumn<std::optional<Q>>("paso");
        QTest::addColumn<QString>("texto");
        Proyecto sinRegistro = EjemplosPro::aereo();
        // With no record at all there is nothing to read a plan from, yet the step must still say
        // "1 de 3": the planned count then comes from the defaults.
        sinRegistro.aislamiento.reset();
        QTest::newRow("aéreo sin registro") << sinRegistro << std::optional(Q::emisor(1))
                                            << QStringLiteral("Medir el emisor · posición 1 de 3");
        QTest::newRow("tres emisores") << aereo(3, 0, 0, 50) << std::optional(Q::receptor(1))
                                       << QStringLiteral("Medir el receptor · posición 1 de 5");
        // 24.9 m³ lies just under the limit, so the two corners come before the noise. The row
        // with exactly 25 m³ skips them, which fixes the comparison as strictly less than 25.
        QTest::newRow("receptor chico: esquinas") << aereo(3, 5, 0, 24.9) << std::optional(Q::esquina(1))
                                                  << QStringLiteral("Medir la esquina 1 de 2");
        QTest::newRow("segunda esquina") << aereo(3, 5, 1, 24.9) << std::optional(Q::esquina(2))
                                         << QStringLiteral("Medir la esquina 2 de 2");
        QTest::newRow("25 m³ justos: sin esquinas") << aereo(3, 5, 0, 25) << std::optional(Q::de(Q::Caso::ruidoReceptor))
                                                    << QStringLiteral("Medir el ruido de fondo del receptor");
        QTest::newRow("falta la reverberación") << aereo(3, 5, 2, 24.9, true)
                                                << std::optional(Q::de(Q::Caso::reverberacionReceptor))
                                                << QStringLiteral("Medir la reverberación del receptor");
        // A skipped machine position is what is missing, not one past the count.
        QTest::newRow("golpeteo 1, 1 y 3") << impacto({1, 1, 3}) << std::optional(Q::golpeteo(2))
                                           << QStringLiteral("Medir con la máquina en la 2 de 4");
        QTest::newRow("golpeteo 2 y 3") << impacto({2, 3}) << std::optional(Q::golpeteo(1))
                                        << QStringLiteral("Medir con la máquina en la 1 de 4");
        QTest::newRow("golpeteo sin medir") << impacto({}) << std::optional(Q::golpeteo(1))
                                            << QStringLiteral("Medir con la máquina en la 1 de 4");
        QTest::newRow("golpeteo completo") << impacto({1, 2, 3, 4}) << std::optional(Q::de(Q::Caso::ruidoAbajo))
                                           << QStringLiteral("Medir el ruido de fondo abajo");
        // Three readings are stored, but position 5 is outside the plan of four and fills none of
        // its places. The lowest planned position without a reading is 3; going by the number of
        // readings would give 4.
        QTest::newRow("posición fuera del plan") << impacto({1, 2, 5}) << std::optional(Q::golpeteo(3))
                                                 << QStringLiteral("Medir con la máquina en la 3 de 4");
        // Without a talker or without a route there is no point to measure, so the office gives no
        // step at all, not even the background noise.
        QTest::newRow("oficina sin quien habla") << oficina(false, 5, false, {}) << std::optional<Q>() << QString();
        QTest::newRow("oficina sin recorrido") << oficina(true, 0, false, {}) << std::optional<Q>() << QString();
        QTest::newRow("oficina sin ruido") << oficina(true, 5, false, {}) << std::optional(Q::de(Q::Caso::ruidoDeOficina))
                                           << QStringLiteral("Medir el ruido de fondo");
        // Indices 0 and 2 are taken, so index 1 is the first gap. The step carries the zero-based
        // index 1, while its text counts from one and reads "2 de 5".
        QTest::newRow("oficina 0 y 2 medidos") << oficina(true, 5, true, {0, 2}) << std::optional(Q::puntoDelRecorrido(1))
                                               << QStringLiteral("Medir el punto 2 de 5");
        QTest::newRow("oficina completa") << oficina(true, 2, true, {0, 1}) << std::optional<Q>() << QString();
        QTest::newRow("predicción") << EjemplosPro::prediccion() << std::optional<Q>() << QString();
    }
    void siguientePaso()
    {
        QFETCH(Proyecto, proyecto);
        QFETCH(std::optional<Q>, paso);
        QFETCH(QString, texto);
        // The next step is worked out from the project alone, so this test needs no window. The
        // text is compared only when there is a step; the empty string in the other rows is just a
        // filler.
        const auto s = TarjetasPro::siguiente(proyecto);
        QCOMPARE(s ? std::optional(s->que) : std::nullopt, paso);
        if (s)
            QCOMPARE(s->texto, texto);
    }

    // Headers in the less usual states: a name left empty, an element or a wall that is not there,
    // a subtitle that counts points. A row without a name expects an empty title while the
    // subtitle still says what the card is about; a slab project without its element falls back to
    // "Losa".
    void encabezado_data()
    {
        QTest::addColumn<Proyecto>("proyecto");
        QTest::addColumn<Tipo>("tipo");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("subtitulo");
        QTest::addColumn<QStringList>("pestanas");
        Proyecto sinNombre = EjemplosPro::aereo();
        sinNombre.elemento->nombre.clear();
        Proyecto losaSinElemento = EjemplosPro::impacto();
        losaSinElemento.elemento.reset();
        Proyecto sinMuro = EjemplosPro::prediccion();
        sinMuro.muro.reset();
        const QStringList datos{QStringLiteral("Datos"), QStringLiteral("Flancos"), QStringLiteral("Qué es")};
        QTest::newRow("elemento sin nombre") << sinNombre << Tipo::elemento << QString() << QStringLiteral("Elemento separador")
                                             << datos;
        QTest::newRow("losa sin elemento") << losaSinElemento << Tipo::elemento << QStringLiteral("Losa")
                                           << QStringLiteral("Lo que separa arriba de abajo") << datos;
        QTest::newRow("recintos de impacto") << EjemplosPro::impacto() << Tipo::recintosPro << QStringLiteral("Arriba y abajo")
                                             << QStringLiteral("ISO 16283-2") << QStringList();
        // The subtitle carries the number of route points, so 7 is chosen to differ from the 5
        // used in the other office rows.
        QTest::newRow("recorrido") << oficina(true, 7, false, {}) << Tipo::medicionPro << QStringLiteral("Recorrido")
                                   << QStringLiteral("ISO 3382-3 · 7 puntos") << QStringList();
        QTest::newRow("resultado de oficina") << EjemplosPro::oficina() << Tipo::resultadoPro
                                              << QStringLiteral("Distancia de distracción") << QStringLiteral("ISO 3382-3")
                                              << QStringList{QStringLiteral("Resultado"), QStringLiteral("Puntos")};
        QTest::newRow("capas sin muro") << sinMuro << Tipo::capas << QStringLiteral("Muro")
                                        << QStringLiteral("Predicción ISO 12354")
                                        << QStringList{QStringLiteral("Capas"), QStringLiteral("Predicción"),
                                                       QStringLiteral("En obra")};
        QTest::newRow("predicción sin muro") << sinMuro << Tipo::resultadoPro << QStringLiteral("Predicción")
                                             << QStringLiteral("Predicción ISO 12354")
                                             << QStringList{QStringLiteral("Predicción"), QStringLiteral("En obra")};
    }
    void encabezado()
    {
        QFETCH(Proyecto, proyecto);
        QFETCH(Tipo, tipo);
        QFETCH(QString, titulo);
        QFETCH(QString, subtitulo);
        QFETCH(QStringList, pestanas);
        const TarjetasPro::Datos d = TarjetasPro::datos(tipo, proyecto);
        QCOMPARE(d.titulo, titulo);
        // A header without a subtitle and one with an empty subtitle count as the same here, since
        // the column is a plain string.
        QCOMPARE(d.subtitulo.value_or(QString()), subtitulo);
        QCOMPARE(d.pestanas, pestanas);
    }

    // Typing a description records nothing; Return or leaving the field records one entry,
    // and the autosave writes it. The card is rebuilt by its host after each entry.
    void descripcionSeConfirmaUnaVez()
    {
        Mesa b(EjemplosPro::aereo());
        QVERIFY(b.cuerpo(Tipo::elemento));
        // Looks the field up at every use. The card is rebuilt after each recorded entry, and a
        // QLineEdit kept from before would belong to the old card.
        const auto edicion = [&]() -> QLineEdit* {
            auto* campo = b.hijo<CampoDeTexto>(QStringLiteral("descripcion"));
            return campo ? campo->edicion() : nullptr;
        };
        QVERIFY(edicion());
        const size_t antes = b.historial();
        PULSAR(edicion());
        edicion()->selectAll();
        // Half of the text is typed before the other tab's save and half after it. If that save
        // rebuilt this card or committed the field, the count would already have changed or the
        // final text would not read "Tabique doble".
        QTest::keyClicks(edicion(), QStringLiteral("Tabique"));
        // The autosave of another tab ends half-way through the entry.
        b.cambioYGuardado();
        QTest::keyClicks(edicion(), QStringLiteral(" doble"));
        Estudio::asentar();
        QCOMPARE(b.historial(), antes);
        QTest::keyClick(edicion(), Qt::Key_Return);
        Estudio::asentar();
        QCOMPARE(b.historial(), antes + 1);
        QCOMPARE(b.proyecto().elemento->descripcion, QStringLiteral("Tabique doble"));
        QCOMPARE(b.proyecto().historial.back().titulo, QStringLiteral("Cambió el elemento"));
        QCOMPARE(b.proyecto().historial.back().detalle, QStringLiteral("elemento"));
        // The file is written later by the autosave, not by Return, so the package is read again
        // and again until it holds the text or 5 seconds have passed.
        QTRY_COMPARE_WITH_TIMEOUT(b.enDisco().elemento->descripcion, QStringLiteral("Tabique doble"), 5000);

        // Return again without a change records nothing.
        QVERIFY(edicion() && edicion()->hasFocus());
        QTest::keyClick(edicion(), Qt::Key_Return);
        Estudio::asentar();
        QCOMPARE(b.historial(), antes + 1);

        // Leaving the field commits what was typed.
        QTest::keyClick(edicion(), Qt::Key_End);
        // The cursor was moved to the end first, so this adds to the stored text instead of
        // replacing it, and no Return follows. The click into the surface field takes the focus
        // away, and that alone must record the second entry.
        QTest::keyClicks(edicion(), QStringLiteral(" 14 cm"));
        auto* area = b.hijo<CampoNumerico>(QStringLiteral("superficie"));
        QVERIFY(area);
        PULSAR(area->edicion());
        Estudio::asentar();
        QCOMPARE(b.historial(), antes + 2);
        QCOMPARE(b.proyecto().elemento->descripcion, QStringLiteral("Tabique doble 14 cm"));
    }

    // A template's description reads in the interface's language and stays stored as its
    // key while the person leaves it as shown; what the person types is kept as typed.
    void laDescripcionDeLaPlantillaEnSuIdioma_data()
    {
        // The language must reach only what is shown. Each row pairs a sample project with the
        // text its description should read in that language, and the test then checks that the
        // stored text has not moved.
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<Proyecto>("proyecto");
        QTest::addColumn<QString>("mostrada");
        QTest::newRow("predicción en inglés") << "en" << EjemplosPro::prediccion() << "Double plasterboard wall";
        QTest::newRow("predicción en alemán") << "de" << EjemplosPro::prediccion() << "Doppelte Gipskartonwand";
        QTest::newRow("aéreo en inglés") << "en" << EjemplosPro::aereo() << "14 cm partition plastered both sides";
        // The expected German text is read from the shipped table instead of being written out
        // here. A key absent from the table would give an empty string, which is why the test
        // first checks that the expected text is not empty.
        QTest::newRow("impacto en alemán") << "de" << EjemplosPro::impacto()
                                           << Idioma::tablaEnviada(QStringLiteral("de")).value(QStringLiteral("Losa de concreto 12 cm"));
        QTest::newRow("predicción en español") << "es" << EjemplosPro::prediccion() << "Muro doble de yeso";
    }
    void laDescripcionDeLaPlantillaEnSuIdioma()
    {
        QFETCH(QString, idioma);
        QFETCH(Proyecto, proyecto);
        QFETCH(QString, mostrada);
        QVERIFY(!mostrada.isEmpty());
        // The language is set before the window is built, so that the card is made with it from
        // the start.
        Idioma::ponerIdioma(idioma);
        // Used as a scope guard. A shared_ptr built with a deleter runs it even for a null
        // pointer, so the table is put back on leaving the function, also when a failed check
        // returns early; otherwise the language would leak into later tests. It is declared before
        // the window and is therefore destroyed after it.
        const std::shared_ptr<void> alFinal(nullptr, [](void*) { Idioma::ponerTabla({}); });
        // What the project stores before the window opens. The later comparison against it shows
        // that a translated text was not written back over the stored one.
        const QString clave = proyecto.elemento->descripcion;
        Mesa b(proyecto);
        QVERIFY(b.cuerpo(Tipo::elemento));
        const auto edicion = [&]() -> QLineEdit* {
            auto* campo = b.hijo<CampoDeTexto>(QStringLiteral("descripcion"));
            return campo ? campo->edicion() : nullptr;
        };
        QVERIFY(edicion());
        QCOMPARE(edicion()->text(), mostrada);

        // Into the field and out again, and Return: nothing was written, the key stays.
        const size_t antes = b.historial();
        // Tries both ways of committing, Return and then leaving for another field, with the text
        // untouched. A commit that compared the shown translation with the stored key would see a
        // difference and record a change here.
        PULSAR(edicion());
        QTest::keyClick(edicion(), Qt::Key_Return);
        auto* area = b.hijo<CampoNumerico>(QStringLiteral("superficie"));
        QVERIFY(area);
        PULSAR(area->edicion());
        Estudio::asentar();
        QCOMPARE(b.historial(), antes);
        QCOMPARE(b.proyecto().elemento->descripcion, clave);

        // The person's own words are stored and shown as typed.
        PULSAR(edicion());
        edicion()->selectAll();
        QTest::keyClicks(edicion(), QStringLiteral("Trockenbau W112"));
        QTest::keyClick(edicion(), Qt::Key_Return);
        Estudio::asentar();
        QCOMPARE(b.historial(), antes + 1);
        QCOMPARE(b.proyecto().elemento->descripcion, QStringLiteral("Trockenbau W112"));
        QCOMPARE(edicion()->text(), QStringLiteral("Trockenbau W112"));
    }

    // For `area`, -1 means that the row does not touch the surface and the old value must remain.
    // `masa` is an optional because a mass can be absent, which is different from zero.
    void camposDelElemento_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<double>("area");
        QTest::addColumn<std::optional<double>>("masa");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("superficie mínima") << QStringLiteral("superficie") << QStringLiteral("0.5") << 0.5
                                           << std::optional<double>(215) << QStringLiteral("Superficie a 0.5 m²");
        // The decimal comma is accepted on entry: "12,5" is stored as 12.5, and the history title
        // writes it with a point.
        QTest::newRow("superficie con coma") << QStringLiteral("superficie") << QStringLiteral("12,5") << 12.5
                                             << std::optional<double>(215) << QStringLiteral("Superficie a 12.5 m²");
        // The stored value keeps its decimals while the title drops them: 215.7 is saved, and the
        // entry reads 215 and not the rounded 216.
        QTest::newRow("masa con decimales") << QStringLiteral("masa") << QStringLiteral("215.7") << -1.0
                                            << std::optional<double>(215.7) << QStringLiteral("Masa a 215 kg/m²");
        // Zero is the way to remove the mass: the optional ends up empty, while the history still
        // tells what was typed.
        QTest::newRow("masa cero la quita") << QStringLiteral("masa") << QStringLiteral("0") << -1.0
                                            << std::optional<double>() << QStringLiteral("Masa a 0 kg/m²");
    }
    void camposDelElemento()
    {
        QFETCH(QString, campo);
        QFETCH(QString, entrada);
        QFETCH(double, area);
        QFETCH(std::optional<double>, masa);
        QFETCH(QString, titulo);
        Proyecto p = EjemplosPro::aereo();
        // A known starting mass gives the surface rows something to compare: editing one field
        // must leave the other at 215.
        p.elemento->masa = 215;
        Mesa b(p);
        QVERIFY(b.cuerpo(Tipo::elemento));
        const double areaAntes = p.elemento->area;
        escribirYConfirmar(b.hijo<CampoNumerico>(campo), entrada);
        QCOMPARE(b.proyecto().elemento->area, area < 0 ? areaAntes : area);
        QCOMPARE(b.proyecto().elemento->masa, masa);
        QCOMPARE(b.proyecto().historial.back().titulo, titulo);
    }

    void flancos_data()
    {
        QTest::addColumn<QString>("interruptor");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("losa") << QStringLiteral("Losa continua") << QStringLiteral("Losa");
        QTest::newRow("fachada") << QStringLiteral("Fachada continua") << QStringLiteral("Fachada");
        // The search in the title is case sensitive, and this entry has the words in the middle of
        // its sentence, hence the lower case.
        QTest::newRow("ducto") << QStringLiteral("Ducto compartido") << QStringLiteral("ducto compartido");
    }
    void flancos()
    {
        QFETCH(QString, interruptor);
        QFETCH(QString, titulo);
        Proyecto p = EjemplosPro::aereo();
        // With the three flags off, one click must leave exactly one on. The sum of the flags
        // below shows that a switch did not change a neighbour as well, and the history title
        // tells which one it was.
        p.elemento->losaContinua = p.elemento->fachadaContinua = p.elemento->ductoCompartido = false;
        Mesa b(p);
        QVERIFY(b.cuerpo(Tipo::elemento, 1));
        auto* s = b.hijo<Interruptor>(interruptor);
        QVERIFY(s);
        PULSAR(s);
        Estudio::asentar();
        const ElementoSeparador& e = *b.proyecto().elemento;
        QCOMPARE(int(e.losaContinua) + int(e.fachadaContinua) + int(e.ductoCompartido), 1);
        const QString hecho = b.proyecto().historial.back().titulo;
        QVERIFY2(hecho.contains(titulo), qPrintable(hecho));
        // The title has to describe the flank being turned on. "cortada" or a leading "Sin" would
        // be the wording for turning it off, and the check on the flank's name alone could let
        // that pass.
        QVERIFY(!hecho.contains(QStringLiteral("cortada")) && !hecho.startsWith(QStringLiteral("Sin")));
    }

    // The typed number is brought into the range of its count before it is stored. For the emitter
    // 2 rises to 3, 4.9 loses its fraction and becomes 4, and 25 drops to 10; the receiver's 4
    // rises to 5 and the machine's 3 to 4, while 7 machine positions stay as typed.
    void cuentas_data()
    {
        QTest::addColumn<Proyecto>("proyecto");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<EstudioFacade::CuentaPro>("cuenta");
        QTest::addColumn<qint64>("guardada");
        // No record exists yet, so changing a count has to create one, and the test can see what
        // the other count starts with.
        Proyecto sinRegistro = EjemplosPro::aereo();
        sinRegistro.aislamiento.reset();
        using C = EstudioFacade::CuentaPro;
        QTest::newRow("emisor 2") << sinRegistro << QStringLiteral("En el emisor") << QStringLiteral("2") << C::emisor << qint64(3);
        QTest::newRow("emisor 4.9") << sinRegistro << QStringLiteral("En el emisor") << QStringLiteral("4.9") << C::emisor << qint64(4);
        QTest::newRow("emisor 25") << sinRegistro << QStringLiteral("En el emisor") << QStringLiteral("25") << C::emisor << qint64(10);
        QTest::newRow("receptor 4") << sinRegistro << QStringLiteral("En el receptor") << QStringLiteral("4") << C::receptor << qint64(5);
        QTest::newRow("máquina 3") << impacto({}) << QStringLiteral("Arriba") << QStringLiteral("3") << C::maquina << qint64(4);
        QTest::newRow("máquina 7") << impacto({}) << QStringLiteral("Arriba") << QStringLiteral("7") << C::maquina << qint64(7);
    }
    void cuentas()
    {
        QFETCH(Proyecto, proyecto);
        QFETCH(QString, campo);
        QFETCH(QString, entrada);
        QFETCH(EstudioFacade::CuentaPro, cuenta);
        QFETCH(qint64, guardada);
        Mesa b(proyecto, Vista::medicion);
        QVERIFY(b.cuerpo(Tipo::medicionPro));
        const size_t antes = b.historial();
        escribirYConfirmar(b.hijo<CampoNumerico>(campo), entrada);
        const Proyecto& p = b.proyecto();
        using C = EstudioFacade::CuentaPro;
        // Reads the count from whichever project it is given, so the same lambda serves the one in
        // memory and the one on disk. Without a record it gives -1, which matches no expected
        // value, so a package not yet written simply keeps the wait going.
        const auto leer = [cuenta](const Proyecto& q) -> qint64 {
            if (cuenta == C::maquina)
                return q.impacto ? q.impacto->posicionesDeMaquina : -1;
            if (!q.aislamiento)
                return -1;
            return cuenta == C::emisor ? q.aislamiento->posicionesEmisor : q.aislamiento->posicionesReceptor;
        };
        QCOMPARE(leer(p), guardada);
        // The other count of a new record keeps its default; no history entry.
        if (cuenta == C::emisor)
            QCOMPARE(p.aislamiento->posicionesReceptor, qint64(5));
        QCOMPARE(b.historial(), antes);
        // The autosave writes the count.
        QTRY_COMPARE_WITH_TIMEOUT(leer(b.enDisco()), guardada, 5000);
        // The rebuilt card shows it.
        auto* mostrado = b.hijo<CampoNumerico>(campo);
        QVERIFY(mostrado);
        // The field has to show the stored number and not the typed one: after entering 25 for the
        // emitter it reads 10.
        QCOMPARE(mostrado->valor(), double(guardada));
    }

    void cuentaRechazaLoQueNoEsNumero()
    {
        // A NaN ends at the receiver's minimum of 5. The value 1e300 does not fit in a qint64, and
        // converting it directly would be undefined in C++, so the limit has to be applied while
        // the number is still a double; the result is the emitter's maximum of 10.
        QCOMPARE(EstudioFacade::cuentaPro(EstudioFacade::CuentaPro::receptor, std::nan("")), qint64(5));
        QCOMPARE(EstudioFacade::cuentaPro(EstudioFacade::CuentaPro::emisor, 1e300), qint64(10));
    }

    // A step row starts its measurement; while it runs the rows go inert, the footer shows
    // the step and "Parar", and "Parar" ends it.
    void pasoDesdeLaTarjeta()
    {
        Proyecto p = EjemplosPro::aereo();
        p.aislamiento.reset();
        Mesa b(p, Vista::medicion);
        auto motor = std::make_shared<MotorDePrueba>();
        // Makes the engine hold its recording, so the step stays in progress while the card is
        // inspected. An engine that answered would end the step before the checks.
        motor->retener = true;
        b.modelo->ponerMotorPro(motor);
        QVERIFY(b.cuerpo(Tipo::medicionPro));
        auto* fila = b.hijo<TarjetasPro::PasoPro>(QStringLiteral("Nivel en el receptor"));
        QVERIFY(fila && fila->sePuedeMedir());
        QCOMPARE(fila->toolTip(), QStringLiteral("Medir: Nivel en el receptor"));
        PULSAR(fila);
        Estudio::asentar();
        QVERIFY(b.modelo->midiendoPro());
        QVERIFY(b.modelo->midiendoPro()->texto.contains(QStringLiteral("receptor")));

        // The host has rebuilt the card for the running step.
        CascaronDeTarjeta* t = b.cuerpo(Tipo::medicionPro);
        QVERIFY(t);
        // The rows are searched for again in the rebuilt card; `fila` belonged to the one that was
        // clicked. The list is checked for being non-empty, because the loop over no rows would
        // pass without testing anything.
        const auto filas = t->findChildren<TarjetasPro::PasoPro*>();
        QVERIFY(!filas.isEmpty());
        for (auto* f : filas) {
            QVERIFY(!f->sePuedeMedir());
            QCOMPARE(f->toolTip(), QStringLiteral("Espera a que termine la medición en curso"));
        }
        QVERIFY(t->findChild<Boton*>(QStringLiteral("pararPro")));
        // Another card, the element's, has the step and "Parar" for its footer too.
        QVERIFY(b.cuerpo(Tipo::elemento));
        auto* parar = b.hijo<Boton>(QStringLiteral("pararPro"));
        QVERIFY(parar);
        PULSAR(parar);
        Estudio::asentar();
        QVERIFY(!b.modelo->midiendoPro());
        // Here the button is expected to be gone, so the "falta" warning that the lookup logs is
        // part of a passing run.
        QVERIFY(!b.hijo<Boton>(QStringLiteral("pararPro")));
    }

    // The footer's button stays under the pointer from one receiving position to the next:
    // the same place of the window, clicked twice, measures two positions.
    void elBotonDelPieNoSeMueve()
    {
        // The emitter is complete and 40 m³ needs no corners, so the next two steps are receiver
        // positions 1 and 2. That makes the footer offer the same kind of step on both clicks.
        Mesa b(aereo(3, 0, 0, 40), Vista::medicion);
        auto motor = std::make_shared<MotorDePrueba>();
        motor->responder = MotorDePrueba::sala(0.5);
        b.modelo->ponerMotorPro(motor);
        QVERIFY(b.cuerpo(Tipo::medicionPro));
        Boton* pie = b.hijo<Boton>(QStringLiteral("pieDeTarjetaPro"));
        QVERIFY(pie);
        QWidget* ventana = pie->window();
        // The place is fixed once, in window coordinates, before the first click. Looking the
        // button up again in the loop would follow it wherever it went and miss the movement this
        // test is about.
        const QPoint donde = pie->mapTo(ventana, pie->rect().center());
        for (size_t vez = 1; vez <= 2; ++vez) {
            QVERIFY(b.tarjeta());
            QWidget* bajo = ventana->childAt(donde);
            QWidget* boton = bajo;
            // childAt gives the deepest widget under the point, which may be a part inside the
            // button, so the search climbs the parents until it meets a Boton or runs out.
            while (boton && !qobject_cast<Boton*>(boton))
                boton = boton->parentWidget();
            QVERIFY2(boton && boton->objectName() == u"pieDeTarjetaPro",
                     qPrintable(QStringLiteral("la %1.ª vez cae en %2").arg(vez).arg(bajo ? Pulsar::nombreDe(bajo) : "nada")));
            PULSAR_EN(bajo, bajo->mapFrom(ventana, donde));
            // A step is over once neither the step nor its measurement is reported as running. The
            // wait ends as soon as that holds and fails after 30 seconds.
            QVERIFY(QTest::qWaitFor([&] { return !b.modelo->pasoProEnCurso() && !b.modelo->midiendoPro(); }, 30000));
            QVERIFY(b.proyecto().aislamiento);
            // One click must store exactly one position, so the number of readings equals the
            // number of clicks so far.
            QCOMPARE(b.proyecto().aislamiento->receptor.size(), vez);
        }
    }

    // The result's curve names only the corrections made to its levels, as its chart does.
    void laCurvaDiceSoloLoHecho_data()
    {
        QTest::addColumn<bool>("ruido");
        QTest::addColumn<bool>("reverberacion");
        QTest::addColumn<QString>("nota");
        QTest::newRow("las dos") << true << true
                                 << "DnT por tercio: ruido de fondo descontado y corregido por la reverberación del receptor.";
        QTest::newRow("sin reverberación") << true << false
                                           << "Ruido de fondo descontado; sin la reverberación del receptor no se corrige.";
        QTest::newRow("sin ruido") << false << true << "Corregido por la reverberación del receptor; sin ruido de fondo medido.";
    }
    void laCurvaDiceSoloLoHecho()
    {
        QFETCH(bool, ruido);
        QFETCH(bool, reverberacion);
        QFETCH(QString, nota);
        Proyecto p = EjemplosPro::aereo();
        // The rows only take things away from the sample, so it has to come with both the noise
        // and the reverberation. Without this check a poorer sample would make the rows test
        // something else.
        QVERIFY(p.aislamiento && p.aislamiento->ruido && p.aislamiento->reverberacion);
        if (!ruido)
            p.aislamiento->ruido.reset();
        if (!reverberacion)
            p.aislamiento->reverberacion.reset();
        // A bare model without a window is enough to build this part of the card. The widget comes
        // back without a parent, so the unique_ptr owns it; it is declared after the model and
        // goes before it.
        EstudioFacade modelo;
        modelo.abrir(p, std::nullopt);
        std::unique_ptr<QWidget> curva(TarjetasPro::aereo(modelo, *modelo.proyecto(), 1));
        QStringList notas;
        for (const Nota* n : curva->findChildren<Nota*>())
            notas << n->fuente();
        // QStringList::contains compares whole entries, so a note that says more than the expected
        // sentence does not match. On failure the message lists the notes that were found.
        QVERIFY2(notas.contains(nota), qPrintable(notas.join(u'\n')));
    }

    // A step is ticked when its own measurements are complete, whatever the other room holds.
    void cadaPasoSeMarcaConLoSuyo_data()
    {
        // The rows vary one room while the other is empty or full. The last one has only 1 of 3
        // emitter positions and no receiver readings, and its noise step must be ticked all the
        // same.
        QTest::addColumn<Proyecto>("proyecto");
        QTest::addColumn<QString>("paso");
        QTest::addColumn<bool>("hecho");
        QTest::newRow("emisor 3 de 3, sin receptor") << aereo(3, 0, 0, 40) << "Nivel en el emisor" << true;
        QTest::newRow("emisor 2 de 3") << aereo(2, 0, 0, 40) << "Nivel en el emisor" << false;
        QTest::newRow("receptor 5 de 5") << aereo(3, 5, 0, 40) << "Nivel en el receptor" << true;
        QTest::newRow("receptor 1 de 5") << aereo(3, 1, 0, 40) << "Nivel en el receptor" << false;
        QTest::newRow("ruido medido") << aereo(1, 0, 0, 40, true) << "Ruido de fondo del receptor" << true;
    }
    void cadaPasoSeMarcaConLoSuyo()
    {
        QFETCH(Proyecto, proyecto);
        QFETCH(QString, paso);
        QFETCH(bool, hecho);
        Mesa b(proyecto, Vista::medicion);
        QVERIFY(b.cuerpo(Tipo::medicionPro));
        auto* fila = b.hijo<TarjetasPro::PasoPro>(paso);
        QVERIFY(fila);
        QCOMPARE(fila->hecho(), hecho);
    }

    void pieDeLaMedicionMideLoQueSigue()
    {
        // Three readings with a repeat leave position 2 as the gap, so the footer must offer 2 of
        // 4. This ties the button to the same rule as the next-step test, and the step that starts
        // is compared with that position too.
        Mesa b(impacto({1, 1, 3}), Vista::medicion);
        auto motor = std::make_shared<MotorDePrueba>();
        motor->retener = true;
        b.modelo->ponerMotorPro(motor);
        QVERIFY(b.cuerpo(Tipo::medicionPro));
        Boton* boton = b.boton(QStringLiteral("Medir con la máquina en la 2 de 4"));
        QVERIFY(boton);
        PULSAR(boton);
        Estudio::asentar();
        QVERIFY(b.modelo->midiendoPro());
        QCOMPARE(b.modelo->midiendoPro()->texto, Q::golpeteo(2).nombre());
        // The engine is still holding the recording, so the measurement is cancelled before the
        // window and its model are destroyed.
        b.modelo->cancelarMedicionPro();
    }

    // A step that could not be measured says why on the card, past its notice and past any
    // rebuild, until the person measures again (which stores the step) or sets it aside.
    void pasoFallidoDiceElMotivo_data()
    {
        // A failure can come from two places: on switching the engine on, before any sound, or in
        // the answer to a recording. `otraVez` chooses how the person reacts. `motivo` may be just
        // the beginning of the message, since it is looked up with contains.
        QTest::addColumn<std::optional<Tomador::Falla>>("alEncender");
        QTest::addColumn<std::optional<Tomador::Falla>>("alGrabar");
        QTest::addColumn<QString>("motivo");
        QTest::addColumn<bool>("otraVez");
        const auto sinMicrofono = std::optional(Tomador::Falla{Tomador::Falla::Tipo::sinMicrofono, {}});
        const auto interrumpida = std::optional(Tomador::Falla::aparato(
            QStringLiteral("La salida se interrumpió y la señal no sonó completa; repite la toma.")));
        // An empty optional of the full type. Streaming std::nullopt directly would give the row a
        // cell of another type than its column.
        const std::optional<Tomador::Falla> nada;
        QTest::newRow("sin micrófono, medir otra vez") << sinMicrofono << nada << QStringLiteral("No hay micrófono conectado.") << true;
        QTest::newRow("sin micrófono, entendido") << sinMicrofono << nada << QStringLiteral("No hay micrófono conectado.") << false;
        QTest::newRow("salida interrumpida, medir otra vez")
            << nada << interrumpida << QStringLiteral("La salida se interrumpió") << true;
        QTest::newRow("salida interrumpida, entendido") << nada << interrumpida << QStringLiteral("La salida se interrumpió") << false;
        // Measured again by itself first, then refused all the same.
        const auto cadaVez = std::optional(Tomador::Falla::deUnIntento(
            QStringLiteral("La salida se interrumpió y la señal no sonó completa; repite la toma.")));
        QTest::newRow("salida interrumpida en cada intento") << nada << cadaVez << QStringLiteral("La salida se interrumpió") << true;
    }
    void pasoFallidoDiceElMotivo()
    {
        QFETCH(std::optional<Tomador::Falla>, alEncender);
        QFETCH(std::optional<Tomador::Falla>, alGrabar);
        QFETCH(QString, motivo);
        QFETCH(bool, otraVez);
        Proyecto p = EjemplosPro::aereo();
        p.aislamiento.reset();
        Mesa b(p, Vista::medicion);
        auto motor = std::make_shared<MotorDePrueba>();
        motor->fallaAlEncender = alEncender;
        // The outcome is captured by value because the engine keeps this function beyond the
        // statement. With a failure set, each request gets it back; otherwise the simulated room
        // answers.
        motor->responder = [alGrabar](const MotorDePrueba::Pedido& pedido) {
            if (alGrabar)
                return Tomador::Resultado{{}, alGrabar, false, std::nullopt};
            return MotorDePrueba::sala(0.5)(pedido);
        };
        b.modelo->ponerMotorPro(motor);
        QVERIFY(b.cuerpo(Tipo::medicionPro));
        QVERIFY(!b.tarjeta()->findChild<QWidget*>(QStringLiteral("falloPro")));
        auto* fila = b.hijo<TarjetasPro::PasoPro>(QStringLiteral("Nivel en el receptor"));
        QVERIFY(fila);
        PULSAR(fila);
        QVERIFY(QTest::qWaitFor([&] { return !b.modelo->pasoProEnCurso() && !b.modelo->midiendoPro(); }, 30000));
        // The project started without a record, so this shows that a failed step leaves no trace
        // in it, not even an empty record.
        QVERIFY(!b.proyecto().aislamiento);

        // The notice goes by itself and the card is rebuilt by other changes: the reason stays.
        b.modelo->ponerUltimoError(std::nullopt);
        // Going to another view and back makes the canvas replace the card, so the reason must
        // come from somewhere that outlives the widget. The notice was cleared just before, so it
        // cannot be the source either.
        b.modelo->ponerVista(Vista::recinto);
        b.modelo->ponerVista(Vista::medicion);
        QVERIFY(b.cuerpo(Tipo::medicionPro));
        auto* nota = b.hijo<Nota>(QStringLiteral("motivoDelFallo"));
        QVERIFY(nota);
        // The note has to name the step that failed as well as the cause; a bare cause would not
        // tell which measurement to repeat.
        QVERIFY2(nota->fuente().contains(Q::receptor(1).nombre()), qPrintable(nota->fuente()));
        QVERIFY2(nota->fuente().contains(motivo), qPrintable(nota->fuente()));

        if (otraVez) {
            // Both causes are removed before the button is pressed, so one test body serves the
            // rows that fail on switching on and those that fail on recording.
            motor->fallaAlEncender.reset();
            motor->responder = MotorDePrueba::sala(0.5);
            Boton* boton = b.hijo<Boton>(QStringLiteral("medirOtraVezPro"));
            QVERIFY(boton);
            PULSAR(boton);
            // While it measures again, the card no longer says it failed.
            QVERIFY(!b.tarjeta()->findChild<QWidget*>(QStringLiteral("falloPro")));
            QVERIFY(QTest::qWaitFor([&] { return !b.modelo->pasoProEnCurso() && !b.modelo->midiendoPro(); }, 30000));
            QVERIFY(b.proyecto().aislamiento);
            QCOMPARE(b.proyecto().aislamiento->receptor.size(), size_t(1));
            // The repeated step is the one that failed, receiver position 1, stored once. The
            // failed attempt must not have used up a position.
            QCOMPARE(b.proyecto().aislamiento->receptor.front().posicion, qint64(1));
        } else {
            Boton* boton = b.hijo<Boton>(QStringLiteral("olvidarFalloPro"));
            QVERIFY(boton);
            PULSAR(boton);
            // Setting the failure aside only removes the message: no measurement starts and the
            // project still has no record.
            QVERIFY(!b.modelo->midiendoPro());
            QVERIFY(!b.proyecto().aislamiento);
        }
        QVERIFY(b.cuerpo(Tipo::medicionPro));
        QVERIFY(!b.tarjeta()->findChild<QWidget*>(QStringLiteral("falloPro")));
        // Both ways out must also clear the stored failure itself; if only the card's block went,
        // the next rebuild would bring it back.
        QVERIFY(!FalloPro::de(*b.modelo).ultimo());
    }

    void planearLaMedicion()
    {
        Proyecto p = EjemplosPro::impacto();
        // Planning is offered on the rooms card when nothing has been measured yet. The button's
        // effect is checked through the view, which has to change to the measurement.
        p.impacto.reset();
        Mesa b(p);
        QVERIFY(b.cuerpo(Tipo::recintosPro));
        Boton* boton = b.boton(QStringLiteral("Planear la medición"));
        QVERIFY(boton);
        PULSAR(boton);
        Estudio::asentar();
        QCOMPARE(Vista::Caso(b.modelo->vista()), Vista::medicion);
    }

    // The element's row is a key a person reaches with Tab; a screen reader names it by the
    // text it paints, since it has no label of its own.
    void laFilaDelElementoSeNombra()
    {
        Mesa b(EjemplosPro::aereo());
        QVERIFY(b.cuerpo(Tipo::recintosPro));
        auto* fila = b.hijo<QWidget>(QStringLiteral("elementoPro"));
        QVERIFY(fila);
        // focusPolicy is a set of flags, so the Tab bit is tested on its own; the row may also
        // accept focus by click.
        QVERIFY(fila->focusPolicy() & Qt::TabFocus);
        QAccessibleInterface* acceso = QAccessible::queryAccessibleInterface(fila);
        QVERIFY(acceso);
        const QString nombre = acceso->text(QAccessible::Name);
        // The name must carry both what the element is called and its surface, so a screen reader
        // gives the same facts as the painted row.
        QVERIFY2(nombre.contains(QStringLiteral("Muro divisorio")) && nombre.contains(QStringLiteral("m²")), qPrintable(nombre));
    }

    // The sample wall through the layer card's empty state.
    void muroDeYeso()
    {
        Proyecto p = EjemplosPro::prediccion();
        // The empty state with its starting button shows up only when the project has no wall, so
        // the sample's own is removed first.
        p.muro.reset();
        Mesa b(p, Vista::medicion);
        QVERIFY(b.cuerpo(Tipo::capas));
        Boton* empezar = b.boton(QStringLiteral("Empezar con un muro de yeso"));
        QVERIFY(empezar);
        PULSAR(empezar);
        Estudio::asentar();
        const Proyecto& q = b.proyecto();
        QVERIFY(q.muro);
        QCOMPARE(q.muro->capas.size(), size_t(3));
        QVERIFY(q.muro->bastidoresDesacoplados);
        // The outer layers are the same kind of board, so only their ids tell them apart. Equal
        // ids would make moving or removing one of them ambiguous.
        QVERIFY(q.muro->capas[0].id != q.muro->capas[2].id);
        QCOMPARE(q.historial.back().titulo, QStringLiteral("Empezó con un muro de yeso"));
        QCOMPARE(q.historial.back().detalle, QStringLiteral("capas"));
        QCOMPARE(Vista::Caso(b.modelo->vista()), Vista::diseno);

        const auto r = Aislamiento::resultadoPrediccion(q);
        QVERIFY(r && r->rw);
        // The thickness adds up from the layers: 12.7 + 90 + 12.7 = 115.4 mm, shown on the card as
        // 11.5 cm. The two boards weigh 10.40 kg/m² each and make up 20.8 of the 24.4. Numbers are
        // compared as formatted text, so small floating-point differences do not matter.
        QCOMPARE(QString::asprintf("%.1f", r->espesor), QStringLiteral("115.4"));
        QCOMPARE(QString::asprintf("%.1f", r->masa), QStringLiteral("24.4"));
        // A missing coincidence frequency becomes 0 and fails the comparison with a readable
        // value, instead of dereferencing an empty optional.
        QCOMPARE(QString::asprintf("%.0f", TarjetasPro::coincidencia(q).value_or(0)), QStringLiteral("2788"));

        QVERIFY(b.cuerpo(Tipo::capas, 1));
        const QString t = b.textos();
        QVERIFY2(t.contains(QStringLiteral("11.5 cm")), qPrintable(t));
        QVERIFY(t.contains(QStringLiteral("24.4 kg/m²")));
        QVERIFY(t.contains(QStringLiteral("2788 Hz")));
    }

    void espesorDeUnaCapa_data()
    {
        // The surface mass follows the thickness in proportion. The board starts with 10.40 kg/m²
        // at 12.7 mm, so 25 mm gives 10.40 × 25 / 12.7 = 20.47. The thickness is kept between 1
        // and 500 mm, and the title quotes the value after that limit. The layer's name stays
        // "Yeso 13 mm" whatever its thickness.
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<double>("espesor");
        QTest::addColumn<QString>("masa");
        QTest::addColumn<QString>("titulo");  // empty: nothing recorded
        QTest::newRow("25 mm") << QStringLiteral("25") << 25.0 << QStringLiteral("20.47") << QStringLiteral("Yeso 13 mm a 25 mm");
        QTest::newRow("cero sube a 1") << QStringLiteral("0") << 1.0 << QStringLiteral("0.82") << QStringLiteral("Yeso 13 mm a 1 mm");
        QTest::newRow("800 baja a 500") << QStringLiteral("800") << 500.0 << QStringLiteral("409.45")
                                        << QStringLiteral("Yeso 13 mm a 500 mm");
        // Confirming the thickness the layer already has must leave the history alone, hence the
        // empty title.
        QTest::newRow("el mismo valor") << QStringLiteral("12.7") << 12.7 << QStringLiteral("10.40") << QString();
    }
    void espesorDeUnaCapa()
    {
        QFETCH(QString, entrada);
        QFETCH(double, espesor);
        QFETCH(QString, masa);
        QFETCH(QString, titulo);
        Proyecto p = EjemplosPro::prediccion();
        p.muro.reset();
        Mesa b(p, Vista::diseno);
        b.modelo->muroDeEjemplo();
        QVERIFY(b.cuerpo(Tipo::capas));
        const size_t antes = b.historial();
        auto* fila = b.hijo<QWidget>(QStringLiteral("capa0"));
        QVERIFY(fila);
        // The search starts from the layer's own row and not from the card, so it reaches the
        // first layer's thickness field even if other rows have one of the same name.
        escribirYConfirmar(fila->findChild<CampoNumerico*>(QStringLiteral("espesor")), entrada);
        const Prediccion::Capa& c = b.proyecto().muro->capas[0];
        QCOMPARE(c.espesorMM, espesor);
        QCOMPARE(QString::asprintf("%.2f", c.masaSuperficial), masa);
        QCOMPARE(b.historial(), antes + (titulo.isEmpty() ? 0 : 1));
        if (!titulo.isEmpty())
            QCOMPARE(b.proyecto().historial.back().titulo, titulo);
    }

    void moverYQuitarCapas()
    {
        Proyecto p = EjemplosPro::prediccion();
        p.muro.reset();
        Mesa b(p, Vista::diseno);
        b.modelo->muroDeEjemplo();
        QVERIFY(b.cuerpo(Tipo::capas));
        // The order is followed by id because the first and last boards share the name "Yeso 13
        // mm"; names alone could not show which of them moved or went.
        const auto ids = [&] {
            std::vector<QUuid> v;
            for (const auto& c : b.proyecto().muro->capas)
                v.push_back(c.id);
            return v;
        };
        const std::vector<QUuid> antes = ids();
        // Looked up afresh each time: every change rebuilds the card.
        auto control = [&](int fila, const QString& nombre) -> Tocable* {
            auto* renglon = b.hijo<QWidget>(QStringLiteral("capa%1").arg(fila));
            return renglon ? renglon->findChild<Tocable*>(nombre) : nullptr;
        };
        // Both controls must exist before the next lines dereference them. The first layer cannot
        // go up nor the last one down, so these buttons are present but disabled.
        QVERIFY(control(0, QStringLiteral("Subir la capa")) && control(2, QStringLiteral("Bajar la capa")));
        QVERIFY(!control(0, QStringLiteral("Subir la capa"))->isEnabled());
        QVERIFY(!control(2, QStringLiteral("Bajar la capa"))->isEnabled());
        PULSAR(control(1, QStringLiteral("Subir la capa")));
        Estudio::asentar();
        // Raising the middle layer swaps it with the one above: [0, 1, 2] becomes [1, 0, 2]. Index
        // 2 is still the last board, which is the one removed next, leaving [1, 0].
        QCOMPARE(ids(), (std::vector<QUuid>{antes[1], antes[0], antes[2]}));
        QCOMPARE(b.proyecto().historial.back().titulo, QStringLiteral("Subió lana mineral 90 mm"));
        QVERIFY(b.cuerpo(Tipo::capas));
        PULSAR(control(2, QStringLiteral("Quitar la capa")));
        Estudio::asentar();
        QCOMPARE(ids(), (std::vector<QUuid>{antes[1], antes[0]}));
        QCOMPARE(b.proyecto().historial.back().titulo, QStringLiteral("Quitó yeso 13 mm"));
        QVERIFY(b.cuerpo(Tipo::capas));
        auto* desacoplados = b.hijo<Interruptor>(QStringLiteral("Desacoplados"));
        PULSAR(desacoplados);
        Estudio::asentar();
        // The sample wall starts with decoupled frames, so one click on the switch turns them into
        // a single one.
        QVERIFY(!b.proyecto().muro->bastidoresDesacoplados);
        QCOMPARE(b.proyecto().historial.back().titulo, QStringLiteral("Un solo bastidor"));
    }

    void cambiarMuroSinMuroUsaElElemento()
    {
        Proyecto p = EjemplosPro::prediccion();
        p.muro.reset();
        // A default element with just a name, so that whatever the new wall takes from it can be
        // recognised.
        p.elemento = ElementoSeparador{};
        p.elemento->nombre = QStringLiteral("Tabique norte");
        Mesa b(p, Vista::diseno);
        const size_t antes = b.historial();
        // The change itself does nothing, so what the wall holds afterwards is what the model
        // creates when there is none: the element's name, decoupled frames and no layers. Even so
        // one entry is recorded, and it carries no snapshot.
        b.modelo->cambiarMuro(QStringLiteral("prueba"), [](Prediccion::Elemento&) {});
        QCOMPARE(b.proyecto().muro->nombre, QStringLiteral("Tabique norte"));
        QVERIFY(b.proyecto().muro->bastidoresDesacoplados);
        QVERIFY(b.proyecto().muro->capas.empty());
        QCOMPARE(b.historial(), antes + 1);
        QVERIFY(!b.proyecto().historial.back().instantanea);
    }

    // The tab remembered for the result card is shared by every job; an office job, whose
    // card has two tabs, shows its last one rather than none.
    void laPestanaRecordadaSeAcotaALasDelTrabajo()
    {
        Mesa b(EjemplosPro::oficina(), Vista::analisis);
        const auto t = b.modelo->tarjeta();
        QVERIFY(t && t->tipo.caso == Tipo::resultadoPro);
        // Index 2 is a valid third tab for jobs with three of them. The office card has only
        // indices 0 and 1, so the remembered 2 has to come out as 1.
        b.modelo->elegirPestanaDeTarjeta(2, t->tipo);
        CascaronDeTarjeta* tarjeta = b.tarjeta();
        QVERIFY(tarjeta);
        QCOMPARE(tarjeta->pestana(), 1);
        // The rectangles are checked as well as the index: the tab shown must really have a place
        // in the header, and there must be none for the index that was asked for.
        QVERIFY(!tarjeta->rectDePestana(1).isEmpty());
        QVERIFY(tarjeta->rectDePestana(2).isEmpty());
    }

    // Choosing other requirements changes the rows the result card compares against.
    void requisitosElegidos()
    {
        Mesa b(EjemplosPro::aereo(), Vista::analisis);
        QVERIFY(b.cuerpo(Tipo::resultadoPro));
        const auto filas = [&] { return b.tarjeta()->findChildren<Renglon*>().size(); };
        const qsizetype todas = filas();
        // More than one row at the start is needed for the later "fewer rows" check to mean
        // anything.
        QVERIFY(todas > 1);
        Exigencia propia;
        propia.pais = QStringLiteral("Propio");
        propia.norma = QStringLiteral("Contrato");
        propia.familia = FamiliaDeNormas::iso;
        // A minimum of 90 is set far above what the sample reaches, so the comparison must show a
        // shortfall, and its row is recognised by a value starting with "faltan".
        propia.aereoMinimo = 90;
        // The new choice is one shipped requirement, named by its key, plus the person's own. The
        // card must drop the other rows, so the count falls, and still show the added one.
        b.modelo->cambiarRequisitos(std::vector<QString>{Exigencia::todas().front().clave()}, propia);
        // The host rebuilds the card from the change.
        QVERIFY(b.cuerpo(Tipo::resultadoPro));
        const QString t = b.textos();
        QVERIFY2(t.contains(QStringLiteral("Propio")), qPrintable(t));
        QVERIFY(filas() < todas);
        bool falta = false;
        for (Renglon* r : b.tarjeta()->findChildren<Renglon*>())
            falta = falta || r->mostrados(400).second.startsWith(QStringLiteral("faltan"));
        QVERIFY(falta);
    }

    // A receiving-room reverberation valid in a few bands only: the measurement card does
    // not tick it and says where it is missing, the result card names that quantity and
    // those bands (not the levels), and once it is whole the rating is there.
    void loQueFaltaEnLasTarjetas()
    {
        Proyecto p = aereo(3, 5, 0, 40);
        for (NivelMedido& n : p.aislamiento->receptor)
            n.niveles = Aislamiento::ListaDeTercios(21, 20.0);  // 40 dB through the wall
        Aislamiento::ListaDeTercios t(21, 0.4);
        // Indices 3 to 6 are 100, 125, 160 and 200 Hz. The other bands keep 0.4 s, which is why
        // the row still shows "0.40 s" next to the bands that are missing.
        for (int i : {3, 4, 5, 6})
            t[size_t(i)].reset();
        p.aislamiento->reverberacion = t;
        Mesa b(p, Vista::medicion);
        QVERIFY(b.cuerpo(Tipo::medicionPro));
        auto* fila = b.hijo<TarjetasPro::PasoPro>(QStringLiteral("Reverberación del receptor"));
        QVERIFY(fila);
        // The tooltip reveals the state of the step: "Medir:" belongs to one still to be done,
        // while the finished emitter step below offers to be measured again.
        QCOMPARE(fila->toolTip(), QStringLiteral("Medir: Reverberación del receptor"));
        QVERIFY2(b.textos().contains(QStringLiteral("0.40 s · falta en 100, 125, 160 y 200 Hz")), qPrintable(b.textos()));
        auto* emisor = b.hijo<TarjetasPro::PasoPro>(QStringLiteral("Nivel en el emisor"));
        QVERIFY(emisor);
        QCOMPARE(emisor->toolTip(), QStringLiteral("Nivel en el emisor: se puede volver a medir"));

        b.m().ponerVista(Vista::analisis);
        Estudio::asentar();
        QVERIFY(b.cuerpo(Tipo::resultadoPro));
        QString textos = b.textos();
        QVERIFY2(textos.contains(QStringLiteral("Falta para DnT,w: la reverberación del receptor en 100, 125, 160 y 200 Hz.")),
                 qPrintable(textos));
        // The emitter levels are complete, so the card must not blame them for the missing rating.
        QVERIFY(!textos.contains(QStringLiteral("el nivel en el emisor")));

        Proyecto completo = p;
        completo.aislamiento->reverberacion = Aislamiento::ListaDeTercios(21, 0.4);
        Mesa c(completo, Vista::analisis);
        QVERIFY(c.cuerpo(Tipo::resultadoPro));
        textos = c.textos();
        QVERIFY2(!textos.contains(QStringLiteral("Falta")), qPrintable(textos));
        // The expected figure is worked out by the domain from the same project, so this checks
        // that the card shows that rating and not what the rating should be.
        QVERIFY(textos.contains(QString::number(Aislamiento::resultadoAereo(completo)->dntw->valor)));
    }

    // All four quantities taken, the receiving room's reverberation without 200, 250 and
    // 315 Hz: no DnT,w can be worked out, so nothing says the measurement is complete. The
    // status bar counts three of four and names the reverberation, the job's step is in
    // progress and says the same, the measurement card neither ticks it nor says the result
    // is there: it says what the rating lacks, with its bands. Whole, all three say done.
    void conLasCuatroSinResultadoDiceQueFalta()
    {
        Proyecto p = aereo(3, 5, 0, 40, true);
        for (NivelMedido& n : p.aislamiento->receptor)
            n.niveles = Aislamiento::ListaDeTercios(21, 20.0);  // 40 dB through the wall
        Aislamiento::ListaDeTercios t(21, 0.4);
        for (int i : {6, 7, 8})  // 200, 250 and 315 Hz
            t[size_t(i)].reset();
        p.aislamiento->reverberacion = t;
        // The count includes a reverberation with gaps, since it has been taken, and so gives
        // four. The rating is nonetheless absent; the texts below must go by what is usable, not
        // by this count.
        QCOMPARE(p.aislamiento->cuantas(), 4);
        const auto r = Aislamiento::resultadoAereo(p);
        QVERIFY(r && !r->dntw);

        // State of the measurement step as the model reports it. If the job had no such step, a
        // default state would come back and the comparisons would show it.
        const auto alPaso = [](Mesa& b) {
            for (const EstudioFacade::PasoConEstado& c : b.m().pasos())
                if (c.paso.clave == Paso::Clave::medicion)
                    return c.estado;
            return EstadoDePaso{};
        };
        // Joins the status bar's value and its reference with a space, which gives the whole
        // phrase to compare. The fallback text makes a missing reading recognisable in the failure
        // message.
        const auto mediciones = [](Mesa& b) {
            for (const Lectura& l : b.m().lecturas())
                if (l.rotulo == u"Mediciones")
                    return l.valor + QStringLiteral(" ") + l.referencia;
            return QStringLiteral("(sin «Mediciones»)");
        };
        Mesa b(p, Vista::medicion);
        QVERIFY(b.cuerpo(Tipo::medicionPro));
        QCOMPARE(mediciones(b), QStringLiteral("3 de 4 · falta la reverberación del receptor"));
        const EstadoDePaso paso = alPaso(b);
        QCOMPARE(paso.caso, EstadoDePaso::Caso::curso);
        QCOMPARE(paso.texto, QStringLiteral("3 de 4 mediciones · falta la reverberación del receptor"));
        QString textos = b.textos();
        QVERIFY2(textos.contains(QStringLiteral("Falta para DnT,w: la reverberación del receptor en 200, 250 y 315 Hz.")),
                 qPrintable(textos));
        // The gaps must also silence the sentence that says the result is there, not just add the
        // one about what is missing.
        QVERIFY2(!textos.contains(QStringLiteral("el resultado ya está")), qPrintable(textos));
        auto* fila = b.hijo<TarjetasPro::PasoPro>(QStringLiteral("Reverberación del receptor"));
        QVERIFY(fila);
        QCOMPARE(fila->toolTip(), QStringLiteral("Medir: Reverberación del receptor"));

        // The same project with the one gap filled, so the change from three to four can only come
        // from the reverberation.
        Proyecto completo = p;
        completo.aislamiento->reverberacion = Aislamiento::ListaDeTercios(21, 0.4);
        Mesa c(completo, Vista::medicion);
        QVERIFY(c.cuerpo(Tipo::medicionPro));
        QCOMPARE(mediciones(c), QStringLiteral("4 de 4"));
        QCOMPARE(alPaso(c).caso, EstadoDePaso::Caso::hecho);
        QCOMPARE(alPaso(c).texto, QStringLiteral("4 de 4 mediciones"));
        textos = c.textos();
        QVERIFY2(textos.contains(QStringLiteral("Con las cuatro, el resultado ya está en")), qPrintable(textos));
    }

    // Both levels measured in one room: the difference is shown as measured, with no
    // rating that would read like a wall.
    void sinMuroNoSeCalifica()
    {
        Proyecto p = aereo(3, 5, 0, 40);
        // The reverberation is whole, so missing data is not what holds the rating back. Both
        // rooms read 60 dB in each band, which makes the average difference 0.0 dB.
        p.aislamiento->reverberacion = Aislamiento::ListaDeTercios(21, 0.4);
        Mesa b(p, Vista::analisis);
        QVERIFY(b.cuerpo(Tipo::resultadoPro));
        const QString textos = b.textos();
        QVERIFY2(textos.contains(QStringLiteral("D promedio")) && textos.contains(QStringLiteral("0.0 dB")), qPrintable(textos));
        QVERIFY(textos.contains(QStringLiteral("sin número único")));
        // The rating standard must not be mentioned either, because its name beside the difference
        // would make it look like a rated wall.
        QVERIFY(!textos.contains(QStringLiteral("ISO 717-1")));
    }

    void textosDeResultados()
    {
        // These values sit on the limits between verdicts: 55 still gets the mildest one, 60 the
        // middle one and 61 the strongest, which also quotes the number.
        QCOMPARE(TarjetasPro::veredictoDeImpacto(55), QStringLiteral("Las pisadas casi no llegan abajo."));
        QCOMPARE(TarjetasPro::veredictoDeImpacto(60), QStringLiteral("Las pisadas se oyen abajo."));
        QCOMPARE(TarjetasPro::veredictoDeImpacto(61), QStringLiteral("61 dB es mucho: las pisadas se oyen claro abajo."));
        QCOMPARE(TarjetasPro::comparacionAerea(52, 52), QStringLiteral("Los dos salen de la misma curva y coinciden."));
        // The second argument is the NNIC. From 50 to 51 the text must use the singular "1 punto",
        // and from 53 to 50 it gives the difference of 3 as lower and adds the reason.
        QVERIFY(TarjetasPro::comparacionAerea(50, 51).contains(QStringLiteral("NNIC sale 1 punto más alto")));
        QVERIFY(TarjetasPro::comparacionAerea(53, 50).endsWith(QStringLiteral("3 puntos más bajo porque no mira debajo de 125 Hz.")));
    }

    // The insulation canvas docks the card the model chooses, and follows it.
    void lienzoMuestraLaTarjeta()
    {
        Mesa b(EjemplosPro::aereo(), Vista::medicion);
        LienzoPro* lienzo = b.lienzo();
        QVERIFY(lienzo && lienzo->isVisible());
        QVERIFY(b.tarjeta());
        QVERIFY(b.tarjeta()->isVisible());
        QVERIFY(b.tarjeta()->findChild<TarjetasPro::PasoPro*>(QStringLiteral("Nivel en el emisor")));
        // The change is made on the model alone, without touching the canvas, so the new card can
        // appear only if the canvas follows it.
        b.modelo->ponerVista(Vista::analisis);
        QVERIFY(b.lienzo());
        QVERIFY(b.tarjeta());
        QVERIFY(b.tarjeta()->findChild<QWidget*>(QStringLiteral("ExigenciasPro")));
    }
};

// Generates main with the application object that widgets need. The .moc is included below because
// a Q_OBJECT class defined in a .cpp needs its generated code in the same translation unit.
QTEST_MAIN(PruebaTarjetasPro)
#include "tst_tarjetas_pro.moc"
