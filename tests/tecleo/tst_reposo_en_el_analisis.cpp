// A click on another analysis tab in the study window does only what the tab changes: the
// docked card takes the tab's section and footer in place (the ones it built for the tab
// before, while nothing else changed), the option bar keeps the keys that still apply (and
// makes anew a drop-down whose options changed), the
// card's shadow is not blurred again, the card is drawn straight into
// the window, and the frame around the canvas is not painted again (of the right column,
// under the edge of the card's shadow, only the rows by the shadow's foot).

#include "Estudio.h"
#include "Quietud.h"

#include "../plano/Sala.h"
#include "tests/estudio/Analizable.h"
#include "Pantallas/Analisis/GraficaClaridad.h"
#include "Pantallas/Analisis/LienzoAnalisis.h"
#include "Pantallas/Estudio/ColumnaDePanel.h"
#include "Pantallas/Estudio/BarraDeActividad.h"
#include "Pantallas/Estudio/BarraDeOpciones.h"
#include "Pantallas/Estudio/BarraDeEstado.h"
#include "Pantallas/Estudio/BarraSuperior.h"
#include "Pantallas/Estudio/PasosDelProyecto.h"
#include "Pantallas/Inspector/Inspector.h"
#include "Pantallas/Medicion/Mezcladora.h"
#include "Pantallas/Paneles/PanelProyecto.h"
#include "Pantallas/Tarjetas/ColocadorDeTarjeta.h"
#include "Pantallas/Tarjetas/Transiciones.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/CampoDeTexto.h"
#include "SistemaDeDiseno/Componentes/CasillaYDesplegable.h"
#include "Dominio/Pasos/Ejemplos.h"
#include "Dominio/Pasos/Nombres.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "SistemaDeDiseno/Componentes/Teclas.h"
#include "tests/PartesDelPrograma.h"
#include "tests/Pulsar.h"

#include <QGraphicsEffect>
#include <QMenu>
#include <QPointer>

#include <map>

using Pestana = EstudioFacade::PestanaDeAnalisis;
using Quietud::esperar;

Q_DECLARE_METATYPE(const QMetaObject*)

namespace {

// The test room with a sweep set to analyse.
Proyecto medida()
{
    Proyecto p = Sala::proyecto();
    p.barridos = {Analizable::barrido({Analizable::medida(1, Bocina::Letra::a), Analizable::medida(1, Bocina::Letra::b)})};
    return p;
}

// Clicks the canvas's tab for `pestana` and lets the window settle.
void pulsarPestana(Estudio& e, Pestana pestana)
{
    auto* lienzo = e.ventana->findChild<LienzoAnalisis*>();
    QVERIFY(lienzo);
    PestanaDeAnalisis* tecla = lienzo->findChild<PestanaDeAnalisis*>(EstudioFacade::valor(pestana));
    PULSAR(tecla);
    QCOMPARE(e.m().pestanaDeAnalisis(), std::optional(pestana));
    esperar(200);
    Quietud::esperarQuietud();
}

// The paint events, by class, of the widgets inside any of the window's parts of class
// `marco` while it lives.
class PinturasDentroDe : public QObject {
public:
    PinturasDentroDe(QWidget* ventana, const QMetaObject* marco) : ventana_(ventana), marco_(marco)
    {
        qApp->installEventFilter(this);
    }
    ~PinturasDentroDe() override { qApp->removeEventFilter(this); }
    QStringList quienes;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() != QEvent::Paint || !objeto->isWidgetType())
            return false;
        for (QObject* o = objeto; o && o != ventana_; o = o->parent())
            if (o->metaObject()->inherits(marco_)) {
                quienes << QString::fromLatin1(objeto->metaObject()->className());
                break;
            }
        return false;
    }

private:
    QWidget* ventana_;
    const QMetaObject* marco_;
};

// The study window in the analysis view with every tab's section met once, and the window
// settled on the decay tab.
void enElAnalisis(Estudio& e)
{
    e.m().ponerVista(Vista::analisis);
    e.m().ponerPestanaDeAnalisis(Pestana::decaimiento);
    e.ventana->setFocus();
    esperar(400);
    Quietud::esperarQuietud();
    for (const Pestana p : {Pestana::claridad, Pestana::sti, Pestana::decaimiento})
        pulsarPestana(e, p);
}

// The clarity section's verdict in the card's section on show (null when it shows none).
QWidget* veredictoEnLaTarjeta(const ColocadorDeTarjeta& colocador)
{
    return colocador.tarjeta() ? colocador.tarjeta()->seccion()->findChild<QWidget*>(QStringLiteral("veredicto")) : nullptr;
}

// The caption under the verdict's figure: the parameter it weighs, with its unit.
QString rotuloDelVeredicto(const QWidget* veredicto)
{
    const auto* rotulo = veredicto ? veredicto->findChild<const Versalitas*>() : nullptr;
    return rotulo ? rotulo->fuente() : QString();
}

// The tabs whose sections the card keeps, met once by `enElAnalisis`.
constexpr Pestana pestanasQueVuelven[] = {Pestana::claridad, Pestana::sti, Pestana::decaimiento};

// The section the card shows for each of `pestanasQueVuelven`, each clicked in turn.
std::map<Pestana, QPointer<QWidget>> seccionDeCadaPestana(Estudio& e, const ColocadorDeTarjeta& colocador)
{
    std::map<Pestana, QPointer<QWidget>> secciones;
    for (const Pestana p : pestanasQueVuelven) {
        pulsarPestana(e, p);
        secciones[p] = colocador.tarjeta() ? colocador.tarjeta()->seccion() : nullptr;
    }
    return secciones;
}

// What a tab of the canvas shows, painted: its hover tint (pressed or not), whether it is
// chosen, its focus ring.
struct AspectoDePestana {
    double tinte = 0;
    bool presionada = false;
    bool marcada = false;
    bool anillo = false;
    bool operator==(const AspectoDePestana&) const = default;
    static AspectoDePestana de(const PestanaDeAnalisis& t)
    {
        return {t.tinte(), t.presionado() && t.tinte() > 0, t.marcada(), t.conAnillo()};
    }
    QString texto() const
    {
        return QStringLiteral("tint %1%2%3%4").arg(tinte).arg(presionada ? QStringLiteral(" pressed") : QString())
            .arg(marcada ? QStringLiteral(" chosen") : QString()).arg(anillo ? QStringLiteral(" ring") : QString());
    }
};

// Each paint of a canvas's tab, and those that showed what the tab's paint before showed.
class PinturasDePestanas : public QObject {
public:
    explicit PinturasDePestanas(const LienzoAnalisis& lienzo)
    {
        for (const PestanaDeAnalisis* t : lienzo.pestanas())
            ultimo_[t] = AspectoDePestana::de(*t);
        qApp->installEventFilter(this);
    }
    ~PinturasDePestanas() override { qApp->removeEventFilter(this); }
    std::map<const QObject*, QList<double>> tintes;  // a tab's tint at each of its paints
    QStringList iguales;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() != QEvent::Paint)
            return false;
        if (const auto* t = qobject_cast<const PestanaDeAnalisis*>(objeto)) {
            const AspectoDePestana ahora = AspectoDePestana::de(*t);
            if (ultimo_.count(t) && ultimo_[t] == ahora)
                iguales << t->objectName() + QStringLiteral(": ") + ahora.texto();
            ultimo_[t] = ahora;
            tintes[t] << ahora.tinte;
        }
        return false;
    }

private:
    std::map<const QObject*, AspectoDePestana> ultimo_;
};

Tarjetas::SombraDeTarjeta* sombraDe(const ColocadorDeTarjeta& colocador)
{
    return colocador.tarjeta() ? Tarjetas::SombraDeTarjeta::de(colocador.tarjeta()) : nullptr;
}

} // namespace

class PruebaReposoEnElAnalisis : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale::c());
        qputenv("PULSE_SERVER", "unix:/nonexistent/quilvano-sin-servidor");
    }

    // The analysis card's subtitle, section and footer follow the tab: they are replaced in
    // the card, whose bar and shadow stay. Each tab is visited once first, so that the card
    // has met each height.
    void laTarjetaSeQuedaAlCambiarDePestana()
    {
        Estudio e(medida());
        e.m().ponerVista(Vista::analisis);
        e.m().ponerPestanaDeAnalisis(Pestana::decaimiento);
        e.ventana->setFocus();
        esperar(400);
        Quietud::esperarQuietud();
        auto* colocador = e.ventana->findChild<ColocadorDeTarjeta*>();
        QVERIFY(colocador && colocador->tarjeta());
        const auto subtitulo = [&] {
            const auto* texto = colocador->tarjeta()->findChild<const Texto*>(QStringLiteral("subtitulo"));
            return texto ? texto->fuente() : QString();
        };
        QCOMPARE(subtitulo(), QStringLiteral("Decaimiento"));
        // The footer's buttons in sight (the ones kept aside for other tabs are not).
        const auto pie = [&] {
            QStringList titulos;
            for (const Boton* b : colocador->tarjeta()->findChildren<const Boton*>())
                if (b->objectName().startsWith(QLatin1String("accion")) && b->isVisibleTo(colocador->tarjeta()))
                    titulos << b->titulo();
            return titulos;
        };
        QCOMPARE(pie(), QStringList{QStringLiteral("Sacar los hallazgos")});
        struct Visita {
            Pestana pestana;
            const char* nombre;
            const char* boton;
        };
        const Visita pestanas[] = {{Pestana::claridad, "Claridad", "Proponer tratamiento"},
                                   {Pestana::sti, "Inteligibilidad", "Proponer tratamiento"},
                                   {Pestana::decaimiento, "Decaimiento", "Sacar los hallazgos"}};
        for (const Visita& visita : pestanas)
            pulsarPestana(e, visita.pestana);

        QPointer<CascaronDeTarjeta> tarjeta = colocador->tarjeta();
        Tarjetas::SombraDeTarjeta* sombra = sombraDe(*colocador);
        QVERIFY(sombra);
        const int hechas = sombra->sombrasHechas();
        for (const Visita& visita : pestanas) {
            const int dibujos = sombra->dibujos();
            pulsarPestana(e, visita.pestana);
            QCOMPARE(colocador->tarjeta(), tarjeta.data());
            QCOMPARE(subtitulo(), QString::fromUtf8(visita.nombre));
            QCOMPARE(pie(), QStringList{QString::fromUtf8(visita.boton)});
            QVERIFY(sombra->dibujos() > dibujos);
            QCOMPARE(sombra->sombrasHechas(), hechas);
        }
        // The button shown is the one that acts: the decay tab's brings the findings.
        QVERIFY(!e.m().mostrandoHallazgos());
        PULSAR(tarjeta->findChild<Boton*>(Inspector::nombreDeBoton(AccionDelPie::Que::sacarHallazgos)));
        QTRY_VERIFY(e.m().mostrandoHallazgos());
    }

    // A tab whose footer has as many keys as the one shown puts its own into the keys shown:
    // the same key widgets read the new titles, names and screen-reader names, and do the
    // new tab's action, never the old one's. A footer of another shape (none, on the
    // comparison tab of a single set) still comes and goes whole.
    void elPieDeIgualFormaSeRellenaEnSuSitio()
    {
        Estudio e(medida());
        enElAnalisis(e);
        auto* colocador = e.ventana->findChild<ColocadorDeTarjeta*>();
        QVERIFY(colocador && colocador->tarjeta());
        QPointer<CascaronDeTarjeta> tarjeta = colocador->tarjeta();
        const auto teclasDelPie = [&] {
            QList<Boton*> teclas;
            for (Boton* b : tarjeta->findChildren<Boton*>())
                if (b->objectName().startsWith(QLatin1String("accion")) && b->isVisibleTo(tarjeta))
                    teclas << b;
            return teclas;
        };
        QCOMPARE(teclasDelPie().size(), 1);
        QPointer<Boton> tecla = teclasDelPie().first();
        QCOMPARE(tecla->titulo(), QStringLiteral("Sacar los hallazgos"));
        struct Paso {
            Pestana pestana;
            const char* titulo;
            AccionDelPie::Que que;
            bool misma;  // the key shown stays
        };
        const Paso pasos[] = {
            {Pestana::claridad, "Proponer tratamiento", AccionDelPie::Que::proponerTratamiento, true},
            {Pestana::modos, "Verlos sobre el plano", AccionDelPie::Que::verModosEnPlano, true},
            {Pestana::cascada, "Llevarlo a la propuesta", AccionDelPie::Que::proponerTratamiento, true},
            {Pestana::comparar, nullptr, AccionDelPie::Que::ninguna, false},
            {Pestana::claridad, "Proponer tratamiento", AccionDelPie::Que::proponerTratamiento, false},
            {Pestana::comparar, nullptr, AccionDelPie::Que::ninguna, false},
            {Pestana::decaimiento, "Sacar los hallazgos", AccionDelPie::Que::sacarHallazgos, false},
            {Pestana::sti, "Proponer tratamiento", AccionDelPie::Que::proponerTratamiento, true},
            {Pestana::respuesta, "Ver el rebote en el plano", AccionDelPie::Que::sacarHallazgos, true},
        };
        for (const Paso& paso : pasos) {
            const QString donde = EstudioFacade::valor(paso.pestana);
            pulsarPestana(e, paso.pestana);
            QCOMPARE(colocador->tarjeta(), tarjeta.data());
            const QList<Boton*> teclas = teclasDelPie();
            if (!paso.titulo) {
                QVERIFY2(teclas.isEmpty(), qPrintable(donde));
                continue;
            }
            QCOMPARE(teclas.size(), 1);
            QVERIFY2(!paso.misma || teclas.first() == tecla.data(), qPrintable(donde));
            tecla = teclas.first();
            QVERIFY(tecla->isVisible());
            QCOMPARE(tecla->titulo(), QString::fromUtf8(paso.titulo));
            QCOMPARE(tecla->accessibleName(), QString::fromUtf8(paso.titulo));
            QCOMPARE(tecla->objectName(), Inspector::nombreDeBoton(paso.que));
            QCOMPARE(tarjeta->findChild<Boton*>(Inspector::nombreDeBoton(paso.que)), tecla.data());
        }
        // The key renewed last, the intelligibility tab's before, does the response tab's
        // action alone: it brings the findings and proposes no treatment (the design view).
        QVERIFY(!e.m().mostrandoHallazgos());
        PULSAR(tecla.data());
        QTRY_VERIFY(e.m().mostrandoHallazgos());
        esperar(100);
        QCOMPARE(e.m().vista(), Vista::analisis);
    }

    // The option bar keeps its position keys across the tabs that show them, drops them on
    // the comparison tab, and brings them back; the keys it kept choose the position.
    void laBarraSigueALaPestana()
    {
        Proyecto p = Sala::proyecto();
        p.barridos = {Analizable::barrido({Analizable::medida(1, Bocina::Letra::a), Analizable::medida(2, Bocina::Letra::a)})};
        Estudio e(p);
        e.m().ponerVista(Vista::analisis);
        e.m().ponerPestanaDeAnalisis(Pestana::decaimiento);
        Quietud::esperarQuietud();
        auto* barra = e.ventana->findChild<BarraDeOpciones*>();
        QVERIFY(barra);
        const auto conPosiciones = [&] { return barra->textos().contains(QStringLiteral("Posición")); };
        QVERIFY(conPosiciones());
        for (const Pestana pestana : {Pestana::claridad, Pestana::comparar, Pestana::decaimiento}) {
            pulsarPestana(e, pestana);
            QCOMPARE(conPosiciones(), pestana != Pestana::comparar);
            auto* teclas = qobject_cast<Teclas*>(barra->control(QStringLiteral("2")));
            QCOMPARE(teclas != nullptr, pestana != Pestana::comparar);
            if (!teclas)
                continue;
            QVERIFY(teclas->isVisible());
            // Each position in turn, by a click on its key.
            const int otra = e.m().posicionEnAnalisis().value_or(1) == 1 ? 2 : 1;
            PULSAR_EN(teclas, teclas->rectDeTecla(otra - 1).center().toPoint());
            QTRY_COMPARE(e.m().posicionEnAnalisis(), std::optional(otra));
            esperar(100);
            Quietud::esperarQuietud();
            QCOMPARE(qobject_cast<Teclas*>(barra->control(QStringLiteral("2")))->valor(), QVariant(otra - 1));
        }
    }

    // A drop-down whose options change is made anew, never kept showing the old ones: the
    // room chooser of the measurement view, after the person renames the room it does not
    // show in the project data, offers the new name.
    void elDesplegableDeLaBarraSigueASusOpciones()
    {
        Estudio e(EjemplosPro::aereo());
        e.m().ponerVista(Vista::medicion);
        Quietud::esperarQuietud();
        auto* barra = e.ventana->findChild<BarraDeOpciones*>();
        QVERIFY(barra);
        // What the bar's drop-down offers, read from its menu as a person opens it.
        const auto ofrece = [&](QStringList& textos) {
            textos.clear();
            QList<Desplegable*> visibles;
            for (Desplegable* d : barra->findChildren<Desplegable*>())
                if (d->isVisible())
                    visibles << d;
            QCOMPARE(visibles.size(), 1);
            Desplegable* desplegable = visibles.first();
            PULSAR(desplegable);
            QTRY_VERIFY(desplegable->menu() && desplegable->menu()->isVisible());
            QMenu* menu = desplegable->menu();
            for (const QAction* a : menu->actions())
                if (!a->isSeparator())
                    textos << a->text();
            QTest::keyClick(menu, Qt::Key_Escape);
            QTRY_VERIFY(!menu->isVisible());
        };
        QStringList antes, despues;
        ofrece(antes);
        QCOMPARE(antes.size(), 2);
        QVERIFY2(antes.first().contains(QStringLiteral("Emisor")), qPrintable(antes.join(QLatin1Char('|'))));
        QCOMPARE(e.p().recintoActivo, 0);

        e.m().ponerMostrandoDatos(true);
        e.asentar();
        auto* dialogo = e.ventana->dialogo();
        QVERIFY(dialogo);
        CampoDeTexto* receptor = nullptr;
        const QString nombreDelReceptor = Nombres::delRecinto(e.p().recintos[1]).value_or(QString());
        for (CampoDeTexto* c : dialogo->findChildren<CampoDeTexto*>())
            if (c->isVisible() && c->texto() == nombreDelReceptor)
                receptor = c;
        QVERIFY2(receptor, qPrintable(nombreDelReceptor));
        PULSAR(receptor->edicion());
        QTest::keyClick(receptor->edicion(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(receptor->edicion(), QStringLiteral("Cabina de grabacion"));
        e.otrasAcciones();
        QTest::keyClick(receptor->edicion(), Qt::Key_Return);
        QTRY_VERIFY(!e.m().modalEncima());
        QCOMPARE(e.p().recintos[1].nombre, std::optional(QStringLiteral("Cabina de grabacion")));
        esperar(100);
        Quietud::esperarQuietud();

        // The room shown is the same; what the drop-down offers is not.
        ofrece(despues);
        QCOMPARE(despues.size(), 2);
        QCOMPARE(despues.first(), antes.first());
        QVERIFY2(despues.last().contains(QStringLiteral("Cabina de grabacion")), qPrintable(despues.join(QLatin1Char('|'))));
        QCOMPARE(e.p().recintoActivo, 0);
    }

    // The card paints straight into the window: nothing of it goes through a graphics effect,
    // which would render the whole card into a picture at each repaint of any of its parts.
    // Its shadow lies under it.
    void laTarjetaSePintaSinEfecto()
    {
        Estudio e(medida());
        enElAnalisis(e);
        auto* colocador = e.ventana->findChild<ColocadorDeTarjeta*>();
        QVERIFY(colocador);
        for (const Pestana p : {Pestana::claridad, Pestana::sti, Pestana::decaimiento}) {
            pulsarPestana(e, p);
            QWidget* tarjeta = colocador->tarjeta();
            QVERIFY(tarjeta && tarjeta->isVisible());
            QStringList conEfecto;
            for (const QWidget* w = tarjeta; w; w = w->parentWidget())
                if (w->graphicsEffect() && w->graphicsEffect()->isEnabled())
                    conEfecto << QString::fromLatin1(w->metaObject()->className());
            QVERIFY2(conEfecto.isEmpty(), qPrintable(conEfecto.join(QLatin1Char(' '))));
            const Tarjetas::SombraDeTarjeta* sombra = sombraDe(*colocador);
            QVERIFY(sombra && sombra->isVisible());
            QVERIFY(sombra->geometry().contains(tarjeta->geometry()));
        }
    }

    // Nothing the frame around the canvas shows changes with the tab: none of it is painted
    // again, though the card's shadow lies over some of it. (The mixer shows the clarity and
    // STI figures on their tabs, and the option bar's back and forward keys follow the tabs
    // visited: both change.)
    void elMarcoNoSeRepinta_data()
    {
        QTest::addColumn<const QMetaObject*>("marco");
        QTest::newRow("panel del proyecto") << &PanelProyecto::staticMetaObject;
        QTest::newRow("pasos") << &PasosDelProyecto::staticMetaObject;
        QTest::newRow("barra superior") << &BarraSuperior::staticMetaObject;
        QTest::newRow("barra de actividad") << &BarraDeActividad::staticMetaObject;
        QTest::newRow("barra de estado") << &BarraDeEstado::staticMetaObject;
    }
    void elMarcoNoSeRepinta()
    {
        QFETCH(const QMetaObject*, marco);
        Estudio e(medida());
        enElAnalisis(e);
        bool alaVista = false;
        for (QWidget* w : e.ventana->findChildren<QWidget*>())
            alaVista = alaVista || (w->metaObject()->inherits(marco) && w->isVisible());
        QVERIFY2(alaVista, marco->className());
        for (const Pestana p : {Pestana::claridad, Pestana::sti, Pestana::decaimiento}) {
            PinturasDentroDe pinturas(e.ventana.get(), marco);
            pulsarPestana(e, p);
            QVERIFY2(pinturas.quienes.isEmpty(), qPrintable(pinturas.quienes.join(QLatin1Char(' '))));
        }
    }

    // Coming back to a tab shows the section the card built for it: nothing it shows has
    // changed meanwhile, so it is not built and laid out again. Away, it is hidden.
    void volverAUnaPestanaNoRehaceSuSeccion()
    {
        Estudio e(medida());
        enElAnalisis(e);
        auto* colocador = e.ventana->findChild<ColocadorDeTarjeta*>();
        QVERIFY(colocador);
        pulsarPestana(e, Pestana::claridad);
        QPointer<QWidget> veredicto = veredictoEnLaTarjeta(*colocador);
        QVERIFY(veredicto && veredicto->isVisible());
        const QString rotulo = rotuloDelVeredicto(veredicto);
        QVERIFY(!rotulo.isEmpty());
        for (const Pestana otra : {Pestana::sti, Pestana::decaimiento}) {
            pulsarPestana(e, otra);
            QVERIFY(!veredictoEnLaTarjeta(*colocador));
            QVERIFY(!veredicto || !veredicto->isVisible());
            pulsarPestana(e, Pestana::claridad);
            QVERIFY(veredicto);
            QCOMPARE(veredictoEnLaTarjeta(*colocador), veredicto.data());
            QVERIFY(veredicto->isVisible());
            QCOMPARE(rotuloDelVeredicto(veredicto), rotulo);
        }
    }

    // The section shown again is laid out in the card from the heights its texts measured
    // before, and painted from the rows as they were set: none of its captions, paragraphs
    // and rows lays its text out again.
    void volverAUnaPestanaNoMideSusTextos()
    {
        Estudio e(medida());
        enElAnalisis(e);
        auto* colocador = e.ventana->findChild<ColocadorDeTarjeta*>();
        QVERIFY(colocador && colocador->tarjeta());
        const std::map<Pestana, QPointer<QWidget>> secciones = seccionDeCadaPestana(e, *colocador);
        const auto mediciones = [&] {
            int n = 0;
            for (const auto& [pestana, seccion] : secciones)
                n += seccion ? Texto::medicionesDentroDe(seccion) + Renglon::disposicionesDentroDe(seccion) : 0;
            return n;
        };
        QVERIFY(mediciones() > 0);
        for (const Pestana p : pestanasQueVuelven) {
            const int antes = mediciones();
            pulsarPestana(e, p);
            QVERIFY(secciones.at(p));
            QCOMPARE(colocador->tarjeta()->seccion(), secciones.at(p).data());
            QCOMPARE(mediciones(), antes);
        }
    }

    // The sections the card keeps stay in it, hidden while another tab shows: a switch
    // neither moves them out of the card and back, which polishes, lays out and gives a
    // window to each of their parts again, nor lays them out anew, not even at the height
    // of the section before for a moment.
    void lasSeccionesGuardadasNoSeMueven()
    {
        Estudio e(medida());
        enElAnalisis(e);
        auto* colocador = e.ventana->findChild<ColocadorDeTarjeta*>();
        QVERIFY(colocador && colocador->tarjeta());
        const std::map<Pestana, QPointer<QWidget>> secciones = seccionDeCadaPestana(e, *colocador);
        struct Contadas : QObject {
            std::vector<QWidget*> raices;
            QStringList vistas;
            bool eventFilter(QObject* objeto, QEvent* evento) override
            {
                const QEvent::Type t = evento->type();
                const bool cuenta = t == QEvent::ParentChange || t == QEvent::Polish || t == QEvent::LayoutRequest
                                 || t == QEvent::Resize || t == QEvent::Move;
                if (cuenta && objeto->isWidgetType())
                    for (QWidget* raiz : raices)
                        if (objeto == raiz || raiz->isAncestorOf(static_cast<QWidget*>(objeto)))
                            vistas << QStringLiteral("%1 %2").arg(QString::fromLatin1(objeto->metaObject()->className())).arg(int(t));
                return false;
            }
        } contadas;
        for (const auto& [pestana, seccion] : secciones) {
            QVERIFY(seccion);
            contadas.raices.push_back(seccion);
        }
        QWidget* tarjeta = colocador->tarjeta();
        for (const Pestana p : pestanasQueVuelven) {
            qApp->installEventFilter(&contadas);
            pulsarPestana(e, p);
            qApp->removeEventFilter(&contadas);
            QCOMPARE(colocador->tarjeta(), tarjeta);
            QCOMPARE(colocador->tarjeta()->seccion(), secciones.at(p).data());
            for (const auto& [pestana, seccion] : secciones) {
                QVERIFY(tarjeta->isAncestorOf(seccion));
                QCOMPARE(seccion->isVisible(), pestana == p);
            }
            QVERIFY2(contadas.vistas.isEmpty(), qPrintable(contadas.vistas.join(QLatin1String(", "))));
        }
    }

    // A change of anything else while another tab is on show has the section built anew
    // on the way back: it shows the model as it is, not as it was.
    void otroCambioRehaceLaSeccionAlVolver()
    {
        Estudio e(medida());
        enElAnalisis(e);
        auto* colocador = e.ventana->findChild<ColocadorDeTarjeta*>();
        QVERIFY(colocador);
        pulsarPestana(e, Pestana::claridad);
        QPointer<QWidget> veredicto = veredictoEnLaTarjeta(*colocador);
        QVERIFY(veredicto);
        const Claridad::Parametro antes = e.m().parametroEnClaridad();
        const Claridad::Parametro otro = antes == Claridad::Parametro::c50 ? Claridad::Parametro::c80 : Claridad::Parametro::c50;
        QVERIFY(rotuloDelVeredicto(veredicto).startsWith(GraficaClaridad::nombre(antes)));
        pulsarPestana(e, Pestana::sti);
        e.m().ponerParametroDeClaridad(otro);
        esperar(200);
        Quietud::esperarQuietud();
        pulsarPestana(e, Pestana::claridad);
        QWidget* nuevo = veredictoEnLaTarjeta(*colocador);
        QVERIFY(nuevo && nuevo->isVisible());
        QVERIFY(nuevo != veredicto.data());
        QVERIFY2(rotuloDelVeredicto(nuevo).startsWith(GraficaClaridad::nombre(otro)), qPrintable(rotuloDelVeredicto(nuevo)));
    }

    // The mixer shows the clarity figures on the clarity tab and the decay times on the
    // others: going back and forth between two tabs it shows again what it drew before,
    // and draws it no more.
    void laMezcladoraNoSeDibujaOtraVezAlVolver()
    {
        Estudio e(medida());
        enElAnalisis(e);
        Mezcladora* mezcladora = nullptr;
        for (Mezcladora* m : e.ventana->findChildren<Mezcladora*>())
            if (m->isVisible())
                mezcladora = m;
        QVERIFY(mezcladora);
        pulsarPestana(e, Pestana::claridad);
        pulsarPestana(e, Pestana::decaimiento);
        const int dibujos = mezcladora->dibujos();
        for (int vuelta = 0; vuelta < 2; ++vuelta) {
            PinturasDentroDe pinturas(e.ventana.get(), &Mezcladora::staticMetaObject);
            pulsarPestana(e, Pestana::claridad);
            pulsarPestana(e, Pestana::decaimiento);
            QVERIFY(pinturas.quienes.contains(QStringLiteral("Mezcladora")));
        }
        QCOMPARE(mezcladora->dibujos(), dibujos);
    }

    // Most tabs show the same bands in the mixer: going between them leaves it unpainted,
    // while a tab with bands of its own (clarity) repaints it.
    void laMezcladoraSoloSePintaSiCambiaLoQueMuestra()
    {
        Estudio e(medida());
        enElAnalisis(e);
        for (const Pestana p : {Pestana::cascada, Pestana::claridad, Pestana::decaimiento})
            pulsarPestana(e, p);
        {
            PinturasDentroDe pinturas(e.ventana.get(), &Mezcladora::staticMetaObject);
            for (const Pestana p : {Pestana::cascada, Pestana::respuesta, Pestana::modos, Pestana::decaimiento})
                pulsarPestana(e, p);
            QVERIFY2(!pinturas.quienes.contains(QStringLiteral("Mezcladora")), qPrintable(pinturas.quienes.join(u' ')));
        }
        PinturasDentroDe pinturas(e.ventana.get(), &Mezcladora::staticMetaObject);
        pulsarPestana(e, Pestana::claridad);
        QVERIFY(pinturas.quienes.contains(QStringLiteral("Mezcladora")));
    }

    // The canvas and the mixer fill themselves with their opaque grounds: a graph, the card
    // or the mixer's figures changed on them repaint from there, and none of the window's
    // layers under them (the study pane, the row, the canvases' stack) is painted again.
    void loDeDebajoDelLienzoNoSePinta()
    {
        Estudio e(medida());
        enElAnalisis(e);
        auto* lienzo = e.ventana->findChild<LienzoAnalisis*>();
        QVERIFY(lienzo && lienzo->isVisible());
        struct Pintados : QObject {
            QWidget* lienzo;
            QStringList debajo;
            bool eventFilter(QObject* o, QEvent* evento) override
            {
                if (evento->type() == QEvent::Paint && o != lienzo && o->isWidgetType()
                    && static_cast<QWidget*>(o)->isAncestorOf(lienzo))
                    debajo << QString::fromLatin1(o->metaObject()->className()) + u' ' + o->objectName();
                return false;
            }
        } pintados;
        pintados.lienzo = lienzo;
        for (const Pestana p : {Pestana::claridad, Pestana::sti, Pestana::decaimiento}) {
            qApp->installEventFilter(&pintados);
            pulsarPestana(e, p);
            qApp->removeEventFilter(&pintados);
            QVERIFY2(pintados.debajo.isEmpty(), qPrintable(pintados.debajo.join(QStringLiteral(", "))));
        }
    }

    // The measured sample's card changes height from one tab to another, and its shadow
    // reaches over the edge of the right column. Of that column only the rows by the
    // shadow's foot, which moves, are painted again: not the column's whole height beside
    // the card, which its shadow covers the same before and after.
    void laColumnaDerechaSoloSePintaAlPieDeLaSombra()
    {
        Estudio e(Ejemplos::casaReforma());
        e.m().simularMediciones();
        QTRY_VERIFY_WITH_TIMEOUT(!e.m().simulando(), 60000);
        enElAnalisis(e);
        auto* colocador = e.ventana->findChild<ColocadorDeTarjeta*>();
        auto* columna = e.ventana->findChild<ColumnaDerecha*>();
        QVERIFY(colocador && columna && columna->isVisible());
        // Each tab met once, so that what a switch paints is only what the switch changes.
        const Pestana pestanas[] = {Pestana::claridad, Pestana::respuesta, Pestana::modos, Pestana::decaimiento};
        for (const Pestana p : pestanas)
            pulsarPestana(e, p);
        struct Pintado : QObject {
            QWidget* ventana;
            QWidget* columna;
            QRegion region;
            bool eventFilter(QObject* objeto, QEvent* evento) override
            {
                if (evento->type() == QEvent::Paint && objeto->isWidgetType()) {
                    auto* w = static_cast<QWidget*>(objeto);
                    if (w == columna || columna->isAncestorOf(w))
                        region += static_cast<QPaintEvent*>(evento)->region().translated(w->mapTo(ventana, QPoint(0, 0)));
                }
                return false;
            }
        };
        int cambiosDeAlto = 0;
        for (const Pestana p : pestanas) {
            QVERIFY(colocador->tarjeta());
            const QRect antes = colocador->tarjeta()->geometry();
            const QRect sombra = sombraDe(*colocador)->geometry().translated(colocador->tarjeta()->parentWidget()->mapTo(e.ventana.get(), QPoint(0, 0)));
            Pintado pintado;
            pintado.ventana = e.ventana.get();
            pintado.columna = columna;
            qApp->installEventFilter(&pintado);
            pulsarPestana(e, p);
            qApp->removeEventFilter(&pintado);
            const QRect despues = colocador->tarjeta()->geometry();
            QVERIFY(sombra.intersects(QRect(columna->mapTo(e.ventana.get(), QPoint(0, 0)), columna->size())));
            if (antes.height() == despues.height())
                continue;
            ++cambiosDeAlto;
            // The shadow's foot: its bottom corners' rows, from a little above the shorter
            // card's foot down.
            const int pie = colocador->tarjeta()->parentWidget()->mapTo(e.ventana.get(), QPoint(0, std::min(antes.bottom(), despues.bottom()))).y() - 24;
            QVERIFY2(pintado.region.isEmpty() || pintado.region.boundingRect().top() >= pie,
                     qPrintable(QStringLiteral("rows from %1 painted, the foot begins at %2")
                                    .arg(pintado.region.boundingRect().top()).arg(pie)));
        }
        QVERIFY(cambiosDeAlto > 0);
    }

    // A tab is painted only when what it shows changes: the pointer coming and going, the
    // press and the focus show only through the hover tint's steps and the keyboard's
    // ring. The tint still fades in and out in its three steps.
    void cadaPinturaDeUnaPestanaMuestraUnCambio()
    {
        Estudio e(medida());
        enElAnalisis(e);
        auto* lienzo = e.ventana->findChild<LienzoAnalisis*>();
        QVERIFY(lienzo);
        const auto tab = [&](Pestana p) { return lienzo->findChild<PestanaDeAnalisis*>(EstudioFacade::valor(p)); };
        const auto centro = [&](Pestana p) { return tab(p)->rect().center(); };
        const auto reposar = [] {
            esperar(300);
            Quietud::esperarQuietud();
        };
        QTest::mouseMove(tab(Pestana::claridad), centro(Pestana::claridad));
        QTest::mouseClick(tab(Pestana::claridad), Qt::LeftButton, {}, centro(Pestana::claridad));
        reposar();
        const QList<double> entra{5.0 / 9, 8.0 / 9, 1}, sale{4.0 / 9, 1.0 / 9, 0};
        const auto pasos = [](const QList<double>& tintes) {
            QList<double> redondeados;
            for (double t : tintes)
                redondeados << std::round(t * 900) / 900;
            return redondeados;
        };
        {
            // Onto another tab and pressed at once, the press taken before the release
            // comes, as a quick click is when a switch keeps the window busy.
            PinturasDePestanas pinturas(*lienzo);
            QTest::mouseMove(tab(Pestana::sti), centro(Pestana::sti));
            QTest::mousePress(tab(Pestana::sti), Qt::LeftButton, {}, centro(Pestana::sti));
            QCoreApplication::processEvents();
            QTest::mouseRelease(tab(Pestana::sti), Qt::LeftButton, {}, centro(Pestana::sti));
            reposar();
            QCOMPARE(e.m().pestanaDeAnalisis(), std::optional(Pestana::sti));
            QVERIFY2(pinturas.iguales.isEmpty(), qPrintable(pinturas.iguales.join(QStringLiteral("; "))));
            QCOMPARE(pasos(pinturas.tintes[tab(Pestana::sti)]), pasos(QList<double>{0} + entra));
            QCOMPARE(pasos(pinturas.tintes[tab(Pestana::claridad)]), pasos(QList<double>{1} + sale));
            QCOMPARE(pinturas.tintes.size(), 2u);
        }
        {
            // Off the tab and back before its tint began to fade: nothing to show.
            PinturasDePestanas pinturas(*lienzo);
            QTest::mouseMove(lienzo, QPoint(lienzo->width() / 2, lienzo->height() / 2));
            QTest::mouseMove(tab(Pestana::sti), centro(Pestana::sti));
            reposar();
            QVERIFY2(pinturas.tintes.empty(), qPrintable(QString::number(pinturas.tintes.size())));
            QCOMPARE(tab(Pestana::sti)->tinte(), 1.0);
        }
        {
            // Off it for good: the tint fades out in its steps.
            PinturasDePestanas pinturas(*lienzo);
            QTest::mouseMove(lienzo, QPoint(lienzo->width() / 2, lienzo->height() / 2));
            reposar();
            QVERIFY2(pinturas.iguales.isEmpty(), qPrintable(pinturas.iguales.join(QStringLiteral("; "))));
            QCOMPARE(pasos(pinturas.tintes[tab(Pestana::sti)]), pasos(sale));
        }
        {
            // From the keyboard the ring shows, and the arrows' choice moves it along.
            PinturasDePestanas pinturas(*lienzo);
            tab(Pestana::claridad)->setFocus(Qt::MouseFocusReason);
            tab(Pestana::sti)->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
            QVERIFY(tab(Pestana::sti)->conAnillo());
            tab(Pestana::claridad)->setFocus(Qt::TabFocusReason);
            reposar();
            QVERIFY2(pinturas.iguales.isEmpty(), qPrintable(pinturas.iguales.join(QStringLiteral("; "))));
            QCOMPARE(pinturas.tintes[tab(Pestana::sti)].size(), 2);
            QCOMPARE(pinturas.tintes[tab(Pestana::claridad)].size(), 1);
        }
    }

    void cadaParteTieneSuEntrada() { PartesDelPrograma::comprobar(*this, QUILVANO_PARTES_O_NADA); }
};

QTEST_MAIN(PruebaReposoEnElAnalisis)
#include "tst_reposo_en_el_analisis.moc"
