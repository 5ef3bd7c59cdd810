// The harness options applied to the study model over the sample projects: each names a
// state, and the model is in it afterwards.

#include "Muestras.h"

#include "Herramientas/Arranque/Arranque.h"
#include "Herramientas/EsperarSimulacion.h"
#include "Dominio/Bocinas/Bocinas.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "SistemaDeDiseno/Apariencia.h"

#include <QTest>

#include <functional>

using RevisionDelEstado = std::function<bool(const EstudioFacade&)>;
using Sel = EstudioFacade::Seleccion;
// QTest carries each table cell in a QVariant, and this makes the function type known to Qt's
// meta-type system for that. The macro specialises a Qt template, so it has to stay at global
// scope and cannot move into the unnamed namespace below.
Q_DECLARE_METATYPE(RevisionDelEstado)

namespace {

// Dereferences the open project without a check, so it may be called only once a sample is open.
// The table's checks meet this because the runner opens one before it calls them.
const Recinto& recinto(const EstudioFacade& e)
{
    return e.proyecto()->recinto();
}

} // namespace

// Drives the start-up options from text to model: a list of arguments is read into options, the
// options are applied to a study model, and the model is then asked what state it is in. The big
// table covers single options and pairs whose order or combination matters; the remaining tests
// need a measured sample, no open project, or two applications in a row. Appearance and settings
// are reached through shared objects, so what a test sets there outlives its own model.
class PruebaAplicar : public QObject {
    Q_OBJECT

    Muestras::Carpeta carpeta;

private slots:
    // Each row gives the arguments and a check that receives the finished model. A new option
    // needs only a new row here, as the runner knows nothing about particular options.
    void cadaOpcionDejaSuEstado_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<RevisionDelEstado>("revision");
        using M = EstudioFacade::EstadoDeMezcladora;
        // Taking the check as a RevisionDelEstado parameter turns each lambda into the column's
        // exact type. QTest requires the type streamed into a row to match the one declared by
        // addColumn, so a bare lambda would not do.
        const auto fila = [](const char* nombre, QStringList a, RevisionDelEstado r) { QTest::newRow(nombre) << a << r; };

        fila("vista", {"--vista", "analisis"}, [](const EstudioFacade& e) { return e.vista() == Vista::analisis; });
        // The layout is stored per view. With no view named in the arguments, it is the entry for
        // the room view that must change.
        fila("distribucion", {"--distribucion", "unoALaVez"}, [](const EstudioFacade& e) {
            return e.distribucionPorVista().at(Vista::recinto) == Distribucion::unoALaVez;
        });
        fila("sin caja", {"--sin-caja"}, [](const EstudioFacade& e) { return !e.cajaAbierta(); });
        fila("herramienta", {"--herramienta", "cota"},
             [](const EstudioFacade& e) { return e.herramienta() == Herramienta::cota; });
        fila("panel", {"--panel", "historial"},
             [](const EstudioFacade& e) { return e.donde(Panel::historial) != EstudioFacade::DondeEsta::cerrado; });
        fila("pasos plegados", {"--pasos-plegados"}, [](const EstudioFacade& e) { return e.pasosPlegados(); });
        fila("mezcladora", {"--vista", "analisis", "--mezcladora", "suelta"},
             [](const EstudioFacade& e) { return e.estadoDeMezcladora() == M::suelta; });
        fila("cursor", {"--cursor", "1.5,2"}, [](const EstudioFacade& e) { return e.cursor() == Punto{1.5, 2}; });
        // Looks at both sides of the removal: no sub is left among the speakers, and the list of
        // missing roles holds the sub and nothing else.
        fila("sistema sin sub", {"--sistema", "2.1", "--sin", "SUB"}, [](const EstudioFacade& e) {
            const auto& b = recinto(e).bocinas;
            return std::none_of(b.begin(), b.end(), [](const Bocina& x) { return x.letra == Bocina::Letra::sub; }) &&
                   e.papelesQueFaltan() == std::vector<Bocina::Letra>{Bocina::Letra::sub};
        });
        // The counterpart of the row above: without a system option the removal is ignored, so a
        // speaker with letter A must still be there.
        fila("sin sin sistema no quita", {"--sin", "A"}, [](const EstudioFacade& e) {
            const auto& b = recinto(e).bocinas;
            return std::any_of(b.begin(), b.end(), [](const Bocina& x) { return x.letra == Bocina::Letra::a; });
        });
        fila("bocina", {"--bocina", "B"}, [](const EstudioFacade& e) { return e.seleccion() == Sel::deBocina(Bocina::Letra::b); });
        // Two dimensions are expected, a chained one running from vertex 0 to vertex 1 and a
        // linear one that ends up selected. The size is tested first because the indexing after it
        // is unchecked. The undo test shows that they entered the model as an edit that can be
        // taken back.
        fila("cotas", {"--cotas"}, [](const EstudioFacade& e) {
            const auto& c = recinto(e).cotas;
            return c.size() == 2 && c[0].tipo == Cota::Tipo::encadenada && c[0].puntos.front() == Cota::Ancla::vertice(0) &&
                   c[0].puntos.back() == Cota::Ancla::vertice(1) && c[1].tipo == Cota::Tipo::lineal &&
                   e.seleccion() == Sel::deCota(c[1].id) && e.puedeDeshacer();
        });
        // The extra option narrows the selection from the whole second dimension to its point with
        // index 1.
        fila("cotas con punta", {"--cotas", "--punta"}, [](const EstudioFacade& e) {
            return e.seleccion() == Sel::dePuntoDeCota(recinto(e).cotas.at(1).id, 1);
        });
        fila("variantes", {"--herramienta", "muro", "--variantes"},
             [](const EstudioFacade& e) { return e.variantesAbiertas() == std::optional<Herramienta>(Herramienta::muro); });
        // Relies on the sample room having at least one opening, since front() on an empty list is
        // undefined.
        fila("abertura", {"--abertura"}, [](const EstudioFacade& e) {
            return e.seleccion() == Sel::deAbertura(recinto(e).aberturas.front().id);
        });
        fila("pestana", {"--pestana", "sti"}, [](const EstudioFacade& e) {
            return e.pestanaDeAnalisis() == std::optional(EstudioFacade::PestanaDeAnalisis::sti);
        });
        // All bands together is represented by an empty optional, not by a special number; the
        // next row shows that a digit is stored as it is.
        fila("banda todas", {"--banda", "todas"}, [](const EstudioFacade& e) { return !e.bandaEnAnalisis(); });
        fila("banda 3", {"--banda", "3"}, [](const EstudioFacade& e) { return e.bandaEnAnalisis() == std::optional(3); });
        fila("hallazgos", {"--hallazgos"}, [](const EstudioFacade& e) { return e.mostrandoHallazgos(); });
        fila("catalogo", {"--catalogo"}, [](const EstudioFacade& e) { return e.mostrandoCatalogo(); });
        // A lone dash opens the search with no text, which is how an empty query is written on the
        // command line.
        fila("buscar vacío", {"--buscar", "-"},
             [](const EstudioFacade& e) { return e.mostrandoBuscar() && e.textoDeBusqueda().isEmpty(); });
        fila("buscar", {"--buscar", "panel"},
             [](const EstudioFacade& e) { return e.mostrandoBuscar() && e.textoDeBusqueda() == QStringLiteral("panel"); });
        // The two options work as a pair: the list must contain the notice and the last error must
        // hold its text. Both are compared word for word, so rewording either message means
        // changing this row. The row after it gives the error option alone, which must leave
        // neither.
        fila("avisos con error", {"--avisos", "--error"}, [](const EstudioFacade& e) {
            return std::any_of(e.avisos().begin(), e.avisos().end(),
                               [](const Aviso& a) { return a.titulo == QStringLiteral("Subió el ruido mientras medías"); }) &&
                   e.ultimoError() == std::optional<QString>(QStringLiteral("No se pudo guardar el PDF: el disco está lleno."));
        });
        fila("error sin avisos", {"--error"}, [](const EstudioFacade& e) { return !e.ultimoError() && e.avisos().empty(); });
        // Ignores the model, because theme and primary colour live in the shared appearance
        // object. The runner does not put them back, so rows that follow run with these values.
        fila("tema", {"--tema", "claro", "--primario", "cielo"}, [](const EstudioFacade&) {
            return Apariencia::compartida().tema() == Tema::claro && Apariencia::compartida().primario() == Primario::cielo;
        });
        fila("pdf", {"--pdf", "x.pdf"},
             [](const EstudioFacade& e) { return e.vista() == Vista::salidas && e.opcionesDelInforme().anexo; });
        fila("modal datos", {"--modal", "datos"}, [](const EstudioFacade& e) { return e.mostrandoDatos(); });
        fila("modal forma", {"--modal", "forma"}, [](const EstudioFacade& e) { return e.pidiendoNuevaForma(); });
        fila("modal propuesta", {"--modal", "propuesta"}, [](const EstudioFacade& e) {
            return e.vista() == Vista::diseno && e.pidiendoOtraVersion() && !e.proyecto()->versiones.empty();
        });
        // Indexes from the end so that the number of versions before the copies does not matter.
        // The last is v26, and 22 places earlier, at size - 23, is v4, which makes 23 copies. The
        // entry at size - 24 is the one just before them, and its pieces must have reached the
        // last copy unchanged. Testing the size first keeps those unsigned subtractions from
        // wrapping round.
        fila("muchas propuestas", {"--modal", "muchas-propuestas"}, [](const EstudioFacade& e) {
            const auto& v = e.proyecto()->versiones;
            return v.size() >= 24 && v.back().nombre == QStringLiteral("v26 · copia de v25") &&
                   v[v.size() - 23].nombre == QStringLiteral("v4 · copia de v3") && e.versionActivaID() == v.back().id &&
                   e.pidiendoOtraVersion() && v.back().piezas == v[v.size() - 24].piezas;
        });
        fila("muchas propuestas sin modal", {"--modal", "muchas-propuestas-sin-modal"},
             [](const EstudioFacade& e) { return !e.pidiendoOtraVersion() && e.proyecto()->versiones.size() >= 24; });
        fila("sin muro", {"--sin-muro"}, [](const EstudioFacade& e) { return !e.proyecto()->muro; });
        fila("posicion en analisis", {"--posicion-analisis", "2"},
             [](const EstudioFacade& e) { return e.posicionEnAnalisis() == std::optional(2); });
        fila("salidas exportar", {"--salidas", "exportar"},
             [](const EstudioFacade& e) { return e.vista() == Vista::salidas && e.mostrandoExportar(); });
        // The quotation is optional, so its presence is tested before its currency is read.
        fila("salidas usd", {"--salidas", "usd"}, [](const EstudioFacade& e) {
            return e.vista() == Vista::salidas && e.cotizacion() && e.cotizacion()->moneda == std::optional<QString>("USD");
        });
        fila("salidas desfasada", {"--salidas", "desfasada"},
             [](const EstudioFacade& e) { return e.vista() == Vista::salidas && e.cotizacionDesfasada(); });
        fila("diseno comparar", {"--diseno", "comparar"}, [](const EstudioFacade& e) {
            return e.vista() == Vista::diseno && e.pestanaDeDiseno() == EstudioFacade::PestanaDeDiseno::comparar;
        });
        // The piece option places the cursor itself, at 0.2, 1.4 as the next row shows. Here an
        // explicit cursor is given too and must win, so it has to take effect after the design
        // option.
        fila("diseno pieza, cursor leído otra vez", {"--diseno", "pieza", "--cursor", "1,2"}, [](const EstudioFacade& e) {
            return e.herramienta() == Herramienta::pieza && e.cursor() == Punto{1, 2};
        });
        fila("diseno pieza", {"--diseno", "pieza"}, [](const EstudioFacade& e) { return e.cursor() == Punto{0.2, 1.4}; });
        fila("seleccion superficies", {"--seleccion", "superficies"},
             [](const EstudioFacade& e) { return e.seleccion() == Sel::de(Sel::Caso::superficies); });
        fila("seleccion posicion", {"--seleccion", "posicion3"},
             [](const EstudioFacade& e) { return e.seleccion() == Sel::dePosicion(3); });
        fila("seleccion cara", {"--seleccion", "cara-norte"},
             [](const EstudioFacade& e) { return e.seleccion() == Sel::deCara(QStringLiteral("norte")); });
        // No dimension is asked for separately, so the selection option has to create one before
        // it can select it.
        fila("seleccion cota crea una", {"--seleccion", "cota"}, [](const EstudioFacade& e) {
            return !recinto(e).cotas.empty() && e.seleccion() == Sel::deCota(recinto(e).cotas.front().id);
        });
        // Both options choose a view. The simulation's measurement view must be the one that
        // remains.
        fila("simular plan gana a la vista", {"--vista", "analisis", "--simular", "plan"},
             [](const EstudioFacade& e) { return e.vista() == Vista::medicion; });
        fila("simular antes", {"--simular", "antes"}, [](const EstudioFacade& e) {
            return e.pantallaDeToma() == std::optional(PantallaDeToma::antesDeMedir()) && e.proyecto()->plan.aceptado;
        });
        fila("simular ruido", {"--simular", "ruido"},
             [](const EstudioFacade& e) { return e.proyecto()->ruidos.size() == 2 && e.mostrandoRuido(); });
        // While listening, the noise exists only as eight live values and nothing has been stored
        // in the project; the row before it covers the finished state, with two stored noises.
        fila("simular escuchando", {"--simular", "escuchando"}, [](const EstudioFacade& e) {
            return e.proyecto()->ruidos.empty() && e.ruidoEnVivo() &&
                   e.ruidoEnVivo()->size() == 8 && e.pantallaDeToma() == std::optional(PantallaDeToma::ruido(0.4));
        });
        // The short margin must reach the takes themselves: take 0 carries the reason in words,
        // take 3 is invalid and take 4 has a margin of 26. Using at() makes a list that is too
        // short throw instead of reading past its end.
        fila("simular campo corto", {"--simular", "campo", "--margen-corto"}, [](const EstudioFacade& e) {
            return e.pantallaDeToma() == std::optional(PantallaDeToma::campo(3)) &&
                   e.ultimaToma().at(0).motivo == std::optional<QString>(QStringLiteral("margen de 29 dB · pide 35")) &&
                   e.ultimaToma().at(4).margen == 26 && !e.ultimaToma().at(3).valida && !e.mostrandoRuido();
        });
        // Compares only the case of the screen, unlike the rows that compare a whole screen value,
        // so its position, speaker and progress are left open.
        fila("simular sonando", {"--simular", "sonando"}, [](const EstudioFacade& e) {
            return e.curvaEnVivo().size() == 60 && e.pantallaDeToma() &&
                   e.pantallaDeToma()->caso == PantallaDeToma::Caso::sonando && e.proyecto()->barridos.size() == 1;
        });
        fila("simular catalogo", {"--simular", "catalogo"}, [](const EstudioFacade& e) {
            return e.caraEnCatalogo() == std::optional<QString>(QStringLiteral("norte")) &&
                   e.seleccion() == Sel::de(Sel::Caso::superficies);
        });
        fila("tarjeta suelta", {"--abertura", "--tarjeta-suelta"}, [](const EstudioFacade& e) {
            return e.tarjetaSuelta() && e.tarjeta() && e.tarjeta()->tipo.caso == Tarjeta::Tipo::Caso::abertura;
        });
        // An unknown word must change nothing: the model stays in the room view with no take
        // screen.
        fila("simular desconocido", {"--simular", "nada"},
             [](const EstudioFacade& e) { return e.vista() == Vista::recinto && !e.pantallaDeToma(); });
    }

    // Runs once per row with a new model, so no row inherits another's project or selection. The
    // sample is opened before the options are applied because many of them act on the project.
    void cadaOpcionDejaSuEstado()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(RevisionDelEstado, revision);
        EstudioFacade e;
        Muestras::abrir(e);
        // The first element takes the place of the program name that heads a real command line, so
        // the reader gets the same shape of list as at start-up.
        Arranque::aplicar(Arranque::leer(QStringList{"quilvano"} + argumentos), e);
        // The check is a single yes or no, so a failure reports little more than the row's name.
        // Keep row names distinct.
        QVERIFY(revision(e));
    }

    // "--medido" leaves the sample measured before the other options run, so those that
    // read the measurement find it: the probe starts on the tallest peak's mode.
    void laSondaSobreLoMedidoEmpiezaEnElPicoMasAlto()
    {
        EstudioFacade e;
        Muestras::abrir(e);
        Herramientas::medirMuestra(e);
        // This and the next checks establish that the sample really was measured. If one fails,
        // the trouble is in the preparation and not in the probe option.
        QVERIFY(!e.simulando());
        QVERIFY(!e.proyecto()->barridos.empty());
        QVERIFY(e.barridoEnAnalisis());
        // Taken before the option is applied, so the expected frequency comes from the measurement
        // and not from what the probe did. The first peak must have a mode, as its frequency is
        // read below.
        const auto picos = e.picosConModo();
        QVERIFY(!picos.empty() && picos.front().modo);
        Arranque::aplicar(Arranque::leer({"quilvano", "--vista", "analisis", "--sonda"}), e);
        QCOMPARE(e.herramienta(), Herramienta::sonda);
        QCOMPARE(e.modoEnPlano(), std::optional<double>(picos.front().modo->f));
    }

    // The names are case-sensitive. Lower-case "astm" is stored, while "ASTM" is not recognised
    // and gives ISO, replacing the ASTM set just before instead of keeping it. The value sits in
    // the shared settings, so a new model would see it as well.
    void normasSeGuardanEnLosAjustes()
    {
        EstudioFacade e;
        Muestras::abrir(e);
        Arranque::aplicar(Arranque::leer({"quilvano", "--normas", "astm"}), e);
        QCOMPARE(Ajustes::compartidos().d().familiaDeNormas, FamiliaDeNormas::astm);
        Arranque::aplicar(Arranque::leer({"quilvano", "--normas", "ASTM"}), e);
        QCOMPARE(Ajustes::compartidos().d().familiaDeNormas, FamiliaDeNormas::iso);
    }

    // No sample is opened here. The fake noise and takes must cope with a model that has no active
    // project: the last take is still left in the model, and the noise is not shown.
    void sinPestanaActivaLasTomasFalsasSoloDejanLaUltima()
    {
        EstudioFacade e;
        Arranque::ruidoFalso(e);
        Arranque::tomasFalsas(e, 2);
        QCOMPARE(e.ultimaToma().size(), size_t(8));
        QVERIFY(!e.mostrandoRuido());
    }

    // The fake takes are made twice on purpose. The project must end with a single sweep, so a
    // repeated call does not pile up another.
    void lasTomasFalsasVanPorPosicionYBocina()
    {
        EstudioFacade e;
        Muestras::abrir(e);
        Arranque::tomasFalsas(e, 2);
        Arranque::tomasFalsas(e, 2);
        const Proyecto& p = *e.proyecto();
        QCOMPARE(p.barridos.size(), size_t(1));
        const std::vector<Bocina::Letra> suenan = Bocinas::bocinasQueSuenan(p);
        // With no sounding speaker the count below would be satisfied by 0 == 0 and the loop would
        // check nothing.
        QVERIFY(!suenan.empty());
        const auto& tomas = p.barridos.front().tomas;
        QCOMPARE(tomas.size(), 2 * suenan.size());
        for (size_t i = 0; i < tomas.size(); ++i) {
            // Takes are grouped by position, with the speakers cycling inside each one. With two
            // speakers, indices 0 to 3 give positions 1, 1, 2, 2 and speakers 0, 1, 0, 1.
            QCOMPARE(tomas[i].posicion, qint64(1 + i / suenan.size()));
            QCOMPARE(tomas[i].bocina, suenan[i % suenan.size()]);
            QCOMPARE(tomas[i].t20, tomas[0].t20);
        }
    }
};

// Supplies main() with the application object the tests need. As the class is defined in a .cpp,
// its generated moc code has to be included below, after the class.
QTEST_MAIN(PruebaAplicar)
#include "tst_arranque_aplicar.moc"
