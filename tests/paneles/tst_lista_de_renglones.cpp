// The painted row list while it is shown: its rows change under it (a project tab switch
// rebuilds a panel's rows), and the list resizes itself at once. Every dots button must name
// a row of the list it has at that moment, already while the list lays itself out.

#include "Pantallas/Paneles/Renglones.h"
#include "SistemaDeDiseno/Componentes/MenuDeRenglon.h"

#include <QApplication>
#include <QMenu>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Rows named "<prefijo> 1…n", the first `conMenu` of them with a menu.
std::vector<RenglonDeLista> filasConMenu(int cuantas, int conMenu, const QString& prefijo)
{
    std::vector<RenglonDeLista> filas;
    for (int i = 0; i < cuantas; ++i) {
        RenglonDeLista r;
        r.clave = prefijo + QString::number(i + 1);
        r.nombre = r.clave;
        r.alto = 25 + 3 * i;
        r.pintar = [](QPainter&, const QRectF&, bool) {};
        r.clic = [] {};
        if (i < conMenu)
            r.menu = [](QMenu& m) { m.addAction(QStringLiteral("x")); };
        filas.push_back(std::move(r));
    }
    return filas;
}

// What every dots button says it opens, checked against the rows the list holds now.
QStringList puntosQueNoNombranUnaFila(const ListaDeRenglones& lista)
{
    QStringList nombres;
    for (const RenglonDeLista& r : lista.renglones())
        if (r.menu)
            nombres << QStringLiteral("Más acciones · ") + r.nombre;
    QStringList sobran;
    for (const BotonDePuntos* b : lista.findChildren<BotonDePuntos*>(Qt::FindDirectChildrenOnly))
        if (!nombres.contains(b->accessibleName()))
            sobran << b->accessibleName();
    return sobran;
}

// The list as a panel holds it, and a record of every layout it went through.
class ListaVigilada : public ListaDeRenglones {
public:
    using ListaDeRenglones::ListaDeRenglones;
    QStringList fallos;
    int redimensiones = 0;

protected:
    void resizeEvent(QResizeEvent* evento) override
    {
        ListaDeRenglones::resizeEvent(evento);
        ++redimensiones;
        fallos << puntosQueNoNombranUnaFila(*this);
    }
};

} // namespace

class PruebaListaDeRenglones : public QObject {
    Q_OBJECT

private slots:
    void losPuntosSiguenALasFilasNuevas_data();
    void losPuntosSiguenALasFilasNuevas();
    void unaParadaFueraDeLaListaNoSeLee();
};

void PruebaListaDeRenglones::losPuntosSiguenALasFilasNuevas_data()
{
    QTest::addColumn<int>("antes");
    QTest::addColumn<int>("menusAntes");
    QTest::addColumn<int>("despues");
    QTest::addColumn<int>("menusDespues");
    QTest::addColumn<QString>("prefijoDespues");
    QTest::newRow("3 menús → 1") << 6 << 3 << 2 << 1 << QStringLiteral("fila ");
    QTest::newRow("5 menús → 0") << 5 << 5 << 0 << 0 << QStringLiteral("fila ");
    QTest::newRow("0 menús → 4") << 2 << 0 << 7 << 4 << QStringLiteral("fila ");
    QTest::newRow("4 → 4, otras claves") << 8 << 4 << 4 << 4 << QStringLiteral("otra ");
}

void PruebaListaDeRenglones::losPuntosSiguenALasFilasNuevas()
{
    QFETCH(int, antes);
    QFETCH(int, menusAntes);
    QFETCH(int, despues);
    QFETCH(int, menusDespues);
    QFETCH(QString, prefijoDespues);

    QWidget ventana;
    auto* area = new QScrollArea(&ventana);
    area->setWidgetResizable(true);
    auto* contenido = new QWidget;
    auto* columna = new QVBoxLayout(contenido);
    auto* lista = new ListaVigilada;
    columna->addWidget(lista);
    columna->addStretch();
    area->setWidget(contenido);
    (new QVBoxLayout(&ventana))->addWidget(area);
    ventana.resize(300, 500);
    lista->setRenglones(filasConMenu(antes, menusAntes, QStringLiteral("fila ")));
    ventana.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ventana));
    QCOMPARE(puntosQueNoNombranUnaFila(*lista), QStringList());

    lista->fallos.clear();
    lista->redimensiones = 0;
    lista->setRenglones(filasConMenu(despues, menusDespues, prefijoDespues));
    QCoreApplication::processEvents();
    // A change of height resizes the shown list before the call returns.
    if (despues != antes)
        QVERIFY(lista->redimensiones > 0);
    QCOMPARE(lista->fallos, QStringList());
    QCOMPARE(puntosQueNoNombranUnaFila(*lista), QStringList());
    QCOMPARE(int(lista->findChildren<BotonDePuntos*>(Qt::FindDirectChildrenOnly).size()), menusDespues);
    for (const RenglonDeLista& r : lista->renglones())
        if (r.menu) {
            QWidget* puntos = lista->botonDeMenu(r.clave);
            QVERIFY(puntos);
            QVERIFY(lista->rectDe(r.clave)->toRect().contains(puntos->geometry().center()));
        }
}

// A stop kept by a screen reader's object outlives the rows it pointed at.
void PruebaListaDeRenglones::unaParadaFueraDeLaListaNoSeLee()
{
    ListaDeRenglones lista;
    lista.setRenglones(filasConMenu(4, 4, QStringLiteral("fila ")));
    lista.setRenglones(filasConMenu(1, 1, QStringLiteral("fila ")));
    for (const ListaDeRenglones::Parada fuera : {ListaDeRenglones::Parada{3, -1}, ListaDeRenglones::Parada{-1, -1},
                                                  ListaDeRenglones::Parada{1, 0}}) {
        QCOMPARE(lista.nombreDe(fuera), QString());
        QCOMPARE(lista.rectDe(fuera), QRectF());
        lista.pulsar(fuera);
    }
    QCOMPARE(lista.nombreDe({0, -1}), QStringLiteral("fila 1"));
}

QTEST_MAIN(PruebaListaDeRenglones)
#include "tst_lista_de_renglones.moc"
