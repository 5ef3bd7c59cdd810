// What a screen reader finds in the program's windows: walking each window's accessible
// tree, every control the keyboard can reach (shown, taking Tab) says its name and a role.

#include "Muestras.h"

#include "App/Ventanas.h"
#include "Negocio/Ajustes/AjustesFacade.h"
#include "Negocio/Inicio/InicioFacade.h"

#include <QAccessible>
#include <QTest>
#include <QWidget>

namespace {

// The keyboard's stops under `raiz` that a screen reader cannot name or place.
QStringList sinNombreORol(QAccessibleInterface* raiz)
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
        auto* w = qobject_cast<QWidget*>(i->object());
        // The window itself is no control.
        if (i == raiz || !w || !w->isVisible() || !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy())
            continue;
        ++vistos;
        const QString nombre = i->text(QAccessible::Name);
        const QAccessible::Role rol = i->role();
        if (nombre.trimmed().isEmpty() || rol == QAccessible::NoRole || rol == QAccessible::Client)
            faltas << QStringLiteral("%1 «%2» (%3) role %4")
                          .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(),
                               w->parentWidget() ? QString::fromLatin1(w->parentWidget()->metaObject()->className()) : QString())
                          .arg(int(rol));
    }
    if (vistos == 0)
        faltas << QStringLiteral("no control found at all");
    return faltas;
}

} // namespace

class PruebaAccesible : public QObject {
    Q_OBJECT

    Muestras::Carpeta carpeta;

private Q_SLOTS:
    void cadaControlVisibleTieneNombreYRol_data()
    {
        QTest::addColumn<QString>("ventana");
        QTest::newRow("estudio") << QStringLiteral("estudio");
        QTest::newRow("inicio") << QStringLiteral("inicio");
        for (AjustesFacade::Seccion s : AjustesFacade::todas())
            QTest::newRow(qPrintable(QStringLiteral("ajustes: ") + AjustesFacade::id(s))) << AjustesFacade::id(s);
    }

    void cadaControlVisibleTieneNombreYRol()
    {
        QFETCH(QString, ventana);
        EstudioFacade e;
        Muestras::abrir(e);
        InicioFacade i;
        Ventanas v(e, i);
        QWidget* w = nullptr;
        if (ventana == QLatin1String("estudio")) {
            v.abrirEstudio();
            w = v.ventanaEstudio();
        } else if (ventana == QLatin1String("inicio")) {
            v.abrirInicio();
            w = v.ventanaInicio();
        } else {
            v.abrirAjustes(ventana);
            w = v.ventanaAjustes();
        }
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QTest::qWait(50);
        QAccessibleInterface* raiz = QAccessible::queryAccessibleInterface(w);
        QVERIFY(raiz);
        const QStringList faltas = sinNombreORol(raiz);
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QStringLiteral("\n"))));
    }
};

QTEST_MAIN(PruebaAccesible)
#include "tst_arranque_accesible.moc"
