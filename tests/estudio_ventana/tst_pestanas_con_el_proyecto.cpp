// Project tabs switched while the Project panel shows: a measured project has many rows in
// it, the others fewer, and the panel's list shrinks and grows under the person's clicks.

#include "Banco.h"

#include "Dominio/Pasos/Plantilla.h"
#include "Dominio/Proyecto/Proyecto.h"
#include "Herramientas/EsperarSimulacion.h"
#include "Pantallas/Estudio/PestanasDeProyecto.h"
#include "Pantallas/Paneles/PanelProyecto.h"
#include "Pantallas/Paneles/Renglones.h"
#include "SistemaDeDiseno/Componentes/MenuDeRenglon.h"
#include "tests/Pulsar.h"
#include "tests/Visible.h"

namespace {

// The Project panel the window shows, and what its rows' dots name that its rows do not.
QStringList puntosSinSuFila(VentanaEstudio& v)
{
    auto* panel = visible<PanelProyecto>(&v);
    if (!panel)
        return {QStringLiteral("no Project panel shows")};
    const ListaDeRenglones* lista = panel->lista();
    QStringList nombres;
    for (const RenglonDeLista& r : lista->renglones())
        if (r.menu)
            nombres << r.nombre;
    QStringList sobran;
    for (const BotonDePuntos* b : lista->findChildren<BotonDePuntos*>(Qt::FindDirectChildrenOnly))
        if (std::none_of(nombres.begin(), nombres.end(),
                         [&](const QString& n) { return b->accessibleName().endsWith(n); }))
            sobran << b->accessibleName();
    return sobran;
}

int filasDelPanel(VentanaEstudio& v)
{
    auto* panel = visible<PanelProyecto>(&v);
    return panel ? int(panel->lista()->renglones().size()) : -1;
}

void asentarLasPestanas()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

void clicEnLaPestana(Banco& b, int i)
{
    PestanasDeProyecto* tiras = b.ventana->pestanas();
    const QRectF zona = tiras->zona(PestanasDeProyecto::pestana(i));
    QVERIFY2(!zona.isEmpty(), "the tab is not there");
    PULSAR_EN(tiras, zona.center().toPoint());
    asentarLasPestanas();
}

} // namespace

class PruebaPestanasConElProyecto : public QObject {
    Q_OBJECT

private slots:
    void delMedidoALosDemasYDeVuelta();
    void unProyectoPequenoJuntoAUnoMedido();
};

void PruebaPestanasConElProyecto::delMedidoALosDemasYDeVuelta()
{
    Banco b;
    Herramientas::medirMuestra(b.m());
    b.m().elegirPestana(Panel::proyecto);
    asentarLasPestanas();
    const int medido = filasDelPanel(*b.ventana);
    QVERIFY(medido > 0);
    std::vector<int> filas{medido};
    for (int i : {2, 0, 1, 0, 2, 1, 0}) {
        clicEnLaPestana(b, i);
        QCOMPARE(b.m().activoID(), std::optional(b.m().abiertos()[size_t(i)].proyecto.id));
        QCOMPARE(puntosSinSuFila(*b.ventana), QStringList());
        filas.push_back(filasDelPanel(*b.ventana));
    }
    // The measured sample's panel is the longest: each switch away from it shrank the list.
    QCOMPARE(*std::max_element(filas.begin(), filas.end()), medido);
    QVERIFY(*std::min_element(filas.begin(), filas.end()) < medido);
}

void PruebaPestanasConElProyecto::unProyectoPequenoJuntoAUnoMedido()
{
    Banco b;
    Herramientas::medirMuestra(b.m());
    b.m().elegirPestana(Panel::proyecto);
    asentarLasPestanas();
    const int medido = filasDelPanel(*b.ventana);
    // A new project from the first factory template, as "Usar esta plantilla" opens it.
    Proyecto pequeno;
    pequeno.recintos = {Plantilla::deFabrica().front().recinto()};
    Plantilla::prepararTrabajo(pequeno, Trabajo::acondicionamiento);
    pequeno.nombre = QStringLiteral("Cuarto chico");
    b.m().abrir(pequeno, std::nullopt);
    asentarLasPestanas();
    QCOMPARE(b.m().proyecto()->nombre, QStringLiteral("Cuarto chico"));
    QVERIFY(filasDelPanel(*b.ventana) < medido);
    QCOMPARE(puntosSinSuFila(*b.ventana), QStringList());
    clicEnLaPestana(b, 0);
    QCOMPARE(filasDelPanel(*b.ventana), medido);
    QCOMPARE(puntosSinSuFila(*b.ventana), QStringList());
}

QTEST_MAIN(PruebaPestanasConElProyecto)
#include "tst_pestanas_con_el_proyecto.moc"
