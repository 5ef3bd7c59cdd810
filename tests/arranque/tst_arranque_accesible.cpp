// What a screen reader finds in the program's windows, state by state: walking each
// window's accessible tree, every control the keyboard can reach (shown, taking Tab) and
// every part it can press says its name (its visible label, never the example text of an
// empty field) and a role that is not a filler, and what is on or chosen says so as drawn.

#include "Muestras.h"

#include "App/Ventanas.h"
#include "Herramientas/Arranque/Arranque.h"
#include "Negocio/Ajustes/AjustesFacade.h"
#include "Negocio/Inicio/InicioFacade.h"
#include "Pantallas/Estudio/VentanaDePaneles.h"
#include "SistemaDeDiseno/Componentes/Accesible.h"
#include "SistemaDeDiseno/Componentes/CasillaYDesplegable.h"
#include "SistemaDeDiseno/Componentes/Interruptor.h"
#include "SistemaDeDiseno/Componentes/Teclas.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

namespace {

QString nombreDe(const QAccessibleInterface* i)
{
    const auto* w = qobject_cast<const QWidget*>(i->object());
    if (!w)
        return QStringLiteral("«%1» role %2").arg(i->text(QAccessible::Name)).arg(int(i->role()));
    return QStringLiteral("%1 «%2» in %3 role %4")
        .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(),
             w->parentWidget() ? QString::fromLatin1(w->parentWidget()->metaObject()->className()) : QString())
        .arg(int(i->role()));
}

bool generico(QAccessible::Role rol)
{
    // What the accessibility bus shows as a filler.
    return rol == QAccessible::NoRole || rol == QAccessible::Client;
}

// What a screen reader would read wrong under `raiz`.
QStringList faltasBajo(QAccessibleInterface* raiz)
{
    QStringList faltas;
    std::vector<QAccessibleInterface*> pendientes{raiz};
    int vistos = 0;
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
        const auto vista = [](const char* v) { return estudioCon({QStringLiteral("--vista"), QString::fromLatin1(v)}); };
        QTest::newRow("recinto") << vista("recinto");
        QTest::newRow("medición") << vista("medicion");
        for (const char* pestana : {"decaimiento", "claridad", "sti", "cascada", "respuesta", "modos", "reflexiones", "comparar"})
            QTest::addRow("análisis: %s", pestana)
                << estudioCon({QStringLiteral("--vista"), QStringLiteral("analisis"), QStringLiteral("--pestana"),
                               QString::fromLatin1(pestana)});
        for (const char* lienzo : {"plano", "comparar", "antes"})
            QTest::addRow("diseño: %s", lienzo) << estudioCon({QStringLiteral("--diseno"), QString::fromLatin1(lienzo)});
        QTest::newRow("cotización") << estudioCon({QStringLiteral("--salidas"), QStringLiteral("cotizacion")});
        QTest::newRow("exportar") << estudioCon({QStringLiteral("--salidas"), QStringLiteral("exportar")});
        QTest::newRow("un formulario") << estudioCon({QStringLiteral("--modal"), QStringLiteral("forma")});
        QTest::newRow("panel suelto") << Estado([](Ventanas& v, EstudioFacade& e, InicioFacade&) {
            v.abrirEstudio();
            e.soltarPanel(Panel::capas);
            return VentanaDePaneles::compartida().ventana(Panel::capas);
        });
        QTest::newRow("inicio") << inicioEn(QString());
        for (const char* paso : {"trabajo", "nuevo", "plantilla", "importar"})
            QTest::addRow("proyecto nuevo: %s", paso) << inicioEn(QString::fromLatin1(paso));
        for (AjustesFacade::Seccion s : AjustesFacade::todas())
            QTest::newRow(qPrintable(QStringLiteral("ajustes: ") + AjustesFacade::id(s)))
                << Estado([id = AjustesFacade::id(s)](Ventanas& v, EstudioFacade&, InicioFacade&) {
                       v.abrirAjustes(id);
                       return v.ventanaAjustes();
                   });
    }

    void cadaControlSeLeeComoSeVe()
    {
        QFETCH(Estado, estado);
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
