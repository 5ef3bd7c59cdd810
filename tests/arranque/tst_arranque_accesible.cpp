// What a screen reader finds in the program's windows, state by state: walking each
// window's accessible tree, every control the keyboard can reach (shown, taking Tab) and
// every part it can press says its name (its visible label, never the example text of an
// empty field) in the interface language, and a role that is not a filler; what is on or
// chosen says so as drawn, and controls alike in every row say which row is theirs.

#include "Muestras.h"

#include "App/Ventanas.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Comun/IdiomasEnviados.h"
#include "Herramientas/Arranque/Arranque.h"
#include "Negocio/Ajustes/AjustesFacade.h"
#include "Negocio/Inicio/InicioFacade.h"
#include "Pantallas/Estudio/VentanaDePaneles.h"
#include "SistemaDeDiseno/Componentes/Accesible.h"
#include "SistemaDeDiseno/Componentes/CasillaYDesplegable.h"
#include "SistemaDeDiseno/Componentes/Interruptor.h"
#include "SistemaDeDiseno/Componentes/Teclas.h"
#include "tests/PantallaAmplia.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QMultiHash>
#include <QTest>
#include <QWidget>

namespace {

QString nombreDe(const QAccessibleInterface* i)
{
    const auto* w = qobject_cast<const QWidget*>(i->object());
    if (!w)
        return QStringLiteral("«%1» role %2").arg(i->text(QAccessible::Name)).arg(int(i->role()));
    return QStringLiteral("%1 «%2» in %3 role %4 read «%5»")
        .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(),
             w->parentWidget() ? QString::fromLatin1(w->parentWidget()->metaObject()->className()) : QString())
        .arg(int(i->role()))
        .arg(i->text(QAccessible::Name));
}

bool generico(QAccessible::Role rol)
{
    // What the accessibility bus shows as a filler.
    return rol == QAccessible::NoRole || rol == QAccessible::Client;
}

// Whether `nombre`, or a piece of it between " · ", is a Spanish text the table in use
// reads otherwise: a name that was never translated.
bool sinTraducir(const QString& nombre)
{
    QStringList piezas = nombre.split(QStringLiteral(" · "));
    if (piezas.size() > 1)
        piezas.prepend(nombre);
    for (const QString& pieza : piezas)
        if (const auto traducida = Idioma::buscar(pieza); traducida && *traducida != pieza)
            return true;
    return false;
}

// How many parents up from `w` lies the first ancestor it shares with `otro`.
int pasosHastaLoComun(const QWidget* w, const QWidget* otro)
{
    int pasos = 0;
    for (const QWidget* a = w; a; a = a->parentWidget(), ++pasos)
        if (a == otro || a->isAncestorOf(otro))
            return pasos;
    return pasos;
}

// Two controls a screen reader reads alike that stand alike near each other (in rows of
// one list, zones of one bar: as deep under what they share) cannot be told apart; the
// same command offered in two places of a window can.
bool confundibles(const QList<QAccessibleInterface*>& iguales)
{
    for (qsizetype a = 0; a < iguales.size(); ++a)
        for (qsizetype b = a + 1; b < iguales.size(); ++b) {
            const auto* uno = qobject_cast<const QWidget*>(iguales[a]->object());
            const auto* otro = qobject_cast<const QWidget*>(iguales[b]->object());
            if (!uno || !otro)
                continue;
            const int pasos = pasosHastaLoComun(uno, otro);
            if (pasos <= 4 && pasos == pasosHastaLoComun(otro, uno))
                return true;
        }
    return false;
}

// What a screen reader would read wrong under `raiz`.
QStringList faltasBajo(QAccessibleInterface* raiz)
{
    QStringList faltas;
    std::vector<QAccessibleInterface*> pendientes{raiz};
    int vistos = 0;
    // The stops by what a screen reader says of them: two alike cannot be told apart.
    QMultiHash<QString, QAccessibleInterface*> porLoDicho;
    while (!pendientes.empty()) {
        QAccessibleInterface* i = pendientes.back();
        pendientes.pop_back();
        if (!i || !i->isValid() || i->state().invisible)
            continue;
        for (int c = 0; c < i->childCount(); ++c)
            pendientes.push_back(i->child(c));
        if (i == raiz)
            continue;
        auto* w = qobject_cast<QWidget*>(i->object());
        // A part a widget draws (a key of a segmented control) is pressed through its action.
        const bool parte = !w && i->actionInterface() && !i->actionInterface()->actionNames().isEmpty();
        const bool parada = w && w->isVisible() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy();
        if (!parte && !parada)
            continue;
        ++vistos;
        const QString nombre = i->text(QAccessible::Name).trimmed();
        if (nombre.isEmpty())
            faltas << QStringLiteral("no name: ") + nombreDe(i);
        if (generico(i->role()))
            faltas << QStringLiteral("no role: ") + nombreDe(i);
        if (sinTraducir(nombre))
            faltas << QStringLiteral("named in Spanish: ") + nombreDe(i);
        if (parada && !nombre.isEmpty() && !i->state().disabled)
            porLoDicho.insert(nombre + QLatin1Char('\n') + i->text(QAccessible::Description) + QLatin1Char('\n')
                                  + QString::number(int(i->role())),
                              i);
        if (const auto* campo = qobject_cast<const QLineEdit*>(w); campo && !campo->placeholderText().isEmpty()
                                                                  && nombre == campo->placeholderText().trimmed())
            faltas << QStringLiteral("named by its example text: ") + nombreDe(i);
        // On or off, chosen or not, as drawn.
        const QAccessible::State estado = i->state();
        if (const auto* casilla = qobject_cast<const Casilla*>(w); casilla && bool(estado.checked) != casilla->encendida())
            faltas << QStringLiteral("checked state not as drawn: ") + nombreDe(i);
        if (const auto* interruptor = qobject_cast<const Interruptor*>(w);
            interruptor && bool(estado.checked) != interruptor->encendido())
            faltas << QStringLiteral("checked state not as drawn: ") + nombreDe(i);
        if (w && Accesible::eleccion(w) == Accesible::Eleccion::pestana && bool(estado.selected) != Accesible::elegida(w))
            faltas << QStringLiteral("selected state not as drawn: ") + nombreDe(i);
        if (w && Accesible::eleccion(w) == Accesible::Eleccion::opcion && bool(estado.checked) != Accesible::elegida(w))
            faltas << QStringLiteral("checked state not as drawn: ") + nombreDe(i);
        if (auto* teclas = qobject_cast<Teclas*>(w)) {
            if (i->childCount() != teclas->opciones().size())
                faltas << QStringLiteral("keys not each a child: ") + nombreDe(i);
            for (int c = 0; c < i->childCount(); ++c)
                if (QAccessibleInterface* k = i->child(c); k && bool(k->state().checked) != (c == teclas->indiceElegido()))
                    faltas << QStringLiteral("key %1 checked state not as drawn: ").arg(c) + nombreDe(i);
        }
    }
    for (const QString& dicho : porLoDicho.uniqueKeys())
        if (porLoDicho.count(dicho) > 1 && confundibles(porLoDicho.values(dicho)))
            faltas << QStringLiteral("%1 controls read alike: ").arg(porLoDicho.count(dicho))
                          + nombreDe(porLoDicho.value(dicho));
    if (vistos == 0)
        faltas << QStringLiteral("no control found at all");
    return faltas;
}

// A state of the program: what to do to a fresh controller, and the window it shows.
using Estado = std::function<QWidget*(Ventanas&, EstudioFacade&, InicioFacade&)>;

Estado estudioCon(QStringList opciones)
{
    return [opciones](Ventanas& v, EstudioFacade& e, InicioFacade&) {
        v.abrirEstudio();
        Arranque::aplicar(Arranque::leer(QStringList{QStringLiteral("quilvano")} + opciones), e);
        return v.ventanaEstudio();
    };
}

Estado inicioEn(const QString& paso)
{
    return [paso](Ventanas& v, EstudioFacade&, InicioFacade& i) {
        v.abrirInicio();
        if (!paso.isEmpty())
            i.irAlPaso(paso);
        return v.ventanaInicio();
    };
}

} // namespace

Q_DECLARE_METATYPE(Estado)

class PruebaAccesible : public QObject {
    Q_OBJECT

    Muestras::Carpeta carpeta;

private Q_SLOTS:
    void cadaControlSeLeeComoSeVe_data()
    {
        QTest::addColumn<Estado>("estado");
        QTest::addColumn<QString>("idioma");  // empty: the source language
        const auto fila = [](const QString& nombre, const Estado& estado, const QString& idioma = {}) {
            QTest::newRow(qPrintable(idioma.isEmpty() ? nombre : idioma + QStringLiteral(": ") + nombre)) << estado << idioma;
        };
        const auto vista = [](const char* v) { return estudioCon({QStringLiteral("--vista"), QString::fromLatin1(v)}); };
        fila(QStringLiteral("recinto"), vista("recinto"));
        fila(QStringLiteral("medición"), vista("medicion"));
        for (const char* pestana : {"decaimiento", "claridad", "sti", "cascada", "respuesta", "modos", "reflexiones", "comparar"})
            fila(QStringLiteral("análisis: ") + QString::fromLatin1(pestana),
                 estudioCon({QStringLiteral("--vista"), QStringLiteral("analisis"), QStringLiteral("--pestana"),
                             QString::fromLatin1(pestana)}));
        for (const char* lienzo : {"plano", "comparar", "antes"})
            fila(QStringLiteral("diseño: ") + QString::fromLatin1(lienzo),
                 estudioCon({QStringLiteral("--diseno"), QString::fromLatin1(lienzo)}));
        // The insulation canvases: the two rooms, the band panel under them, the results charts.
        for (const auto& [pro, vista] : {std::pair{"aereo", "medicion"}, std::pair{"aereo", "analisis"},
                                         std::pair{"impacto", "medicion"}, std::pair{"oficina", "analisis"}})
            fila(QStringLiteral("aislamiento: %1, %2").arg(QString::fromLatin1(pro), QString::fromLatin1(vista)),
                 estudioCon({QStringLiteral("--pro"), QString::fromLatin1(pro), QStringLiteral("--vista"), QString::fromLatin1(vista)}));
        fila(QStringLiteral("cotización"), estudioCon({QStringLiteral("--salidas"), QStringLiteral("cotizacion")}));
        fila(QStringLiteral("exportar"), estudioCon({QStringLiteral("--salidas"), QStringLiteral("exportar")}));
        fila(QStringLiteral("un formulario"), estudioCon({QStringLiteral("--modal"), QStringLiteral("forma")}));
        fila(QStringLiteral("catálogo"), estudioCon({QStringLiteral("--catalogo")}));
        fila(QStringLiteral("material de una cara"), estudioCon({QStringLiteral("--modal"), QStringLiteral("catalogo")}));
        for (const auto& [nombre, panel] : {std::pair("proyecto", Panel(Panel::proyecto)), std::pair("capas", Panel(Panel::capas)),
                                            std::pair("biblioteca", Panel(Panel::biblioteca)),
                                            std::pair("historial", Panel(Panel::historial))})
            fila(QStringLiteral("panel suelto: ") + QString::fromLatin1(nombre),
                 Estado([panel](Ventanas& v, EstudioFacade& e, InicioFacade&) {
                     v.abrirEstudio();
                     e.soltarPanel(panel);
                     return VentanaDePaneles::compartida().ventana(panel);
                 }));
        fila(QStringLiteral("inicio"), inicioEn(QString()));
        for (const char* paso : {"trabajo", "nuevo", "plantilla", "importar"})
            fila(QStringLiteral("proyecto nuevo: ") + QString::fromLatin1(paso), inicioEn(QString::fromLatin1(paso)));
        // The name step as it first comes, its fields empty: each read by its caption, not
        // by the example it shows.
        fila(QStringLiteral("proyecto nuevo: nuevo, vacío"), Estado([](Ventanas& v, EstudioFacade&, InicioFacade& i) {
                 v.abrirInicio();
                 i.empezarNuevo();
                 i.ponerPaso(InicioFacade::Paso::nuevo);
                 return v.ventanaInicio();
             }));
        fila(QStringLiteral("primera vez"), Estado([](Ventanas& v, EstudioFacade&, InicioFacade&) {
                 v.abrirPrimeraVez();
                 return v.ventanaPrimeraVez();
             }));
        for (AjustesFacade::Seccion s : AjustesFacade::todas())
            fila(QStringLiteral("ajustes: ") + AjustesFacade::id(s),
                 Estado([id = AjustesFacade::id(s)](Ventanas& v, EstudioFacade&, InicioFacade&) {
                     v.abrirAjustes(id);
                     return v.ventanaAjustes();
                 }));
        fila(QStringLiteral("catálogo de ajustes"), Estado([](Ventanas& v, EstudioFacade&, InicioFacade&) {
                 v.abrirAjustes();
                 v.ajustes().fijarMostrandoCatalogo(true);
                 return v.ventanaAjustes();
             }));
        // The same in English: no name left in Spanish where the table reads otherwise.
        const QString ingles = QStringLiteral("en");
        fila(QStringLiteral("recinto"), vista("recinto"), ingles);
        fila(QStringLiteral("diseño: plano"), estudioCon({QStringLiteral("--diseno"), QStringLiteral("plano")}), ingles);
        fila(QStringLiteral("aislamiento: aereo, medicion"),
             estudioCon({QStringLiteral("--pro"), QStringLiteral("aereo"), QStringLiteral("--vista"), QStringLiteral("medicion")}), ingles);
        fila(QStringLiteral("cotización"), estudioCon({QStringLiteral("--salidas"), QStringLiteral("cotizacion")}), ingles);
        fila(QStringLiteral("catálogo de ajustes"), Estado([](Ventanas& v, EstudioFacade&, InicioFacade&) {
                 v.abrirAjustes();
                 v.ajustes().fijarMostrandoCatalogo(true);
                 return v.ventanaAjustes();
             }), ingles);
    }

    void cadaControlSeLeeComoSeVe()
    {
        QFETCH(Estado, estado);
        QFETCH(QString, idioma);
        struct Restaurar {
            ~Restaurar() { Idioma::ponerTabla({}); }
        } restaurar;
        if (!idioma.isEmpty())
            Idioma::ponerTabla(Idioma::tablaEnviada(idioma));
        EstudioFacade e;
        Muestras::abrir(e);
        InicioFacade i;
        Ventanas v(e, i);
        QWidget* w = estado(v, e, i);
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QTest::qWait(50);
        QAccessibleInterface* raiz = QAccessible::queryAccessibleInterface(w);
        QVERIFY(raiz);
        QVERIFY2(!generico(raiz->role()), "the window is read as a filler");
        const QStringList faltas = faltasBajo(raiz);
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QStringLiteral("\n"))));
    }
};

QTEST_MAIN(PruebaAccesible)
#include "tst_arranque_accesible.moc"
