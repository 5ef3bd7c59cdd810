// Reading the command line: forms, vocabularies, and what is dropped.

#include "Herramientas/Arranque/Opciones.h"

#include <QTest>

using Arranque::Opciones;

// Lets a QVariant hold an Opciones, which the `esperado` column and QFETCH need. It has to stand
// outside the anonymous namespace and before the first addColumn<Opciones>.
Q_DECLARE_METATYPE(Opciones)

namespace {

// Puts a program name in front, because `leer` skips the first argument; the rows then list only
// what a person types after it.
Opciones de(const QStringList& argumentos)
{
    return Arranque::leer(QStringList{QStringLiteral("quilvano")} + argumentos);
}

} // namespace

// Each row pairs a command line with the complete Opciones it must give, so a value that is
// dropped is tested as well as one that is read.
class PruebaOpciones : public QObject {
    Q_OBJECT

private slots:
    // Qt Test finds this table by the slot's name plus `_data` and runs the slot once per row.
    void cadaOpcionLeeSuValor_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<Opciones>("esperado");
        // Builds the expected result from a default Opciones. Every row has at least one argument
        // that starts with dashes, so `algunGuion` is set here and `f` adds only what the row's
        // options change. An empty `f` means the option was seen but its value dropped.
        const auto con = [](std::function<void(Opciones&)> f) {
            Opciones o;
            o.algunGuion = true;
            f(o);
            return o;
        };
        QTest::newRow("vista") << QStringList{"--vista", "analisis"} << con([](Opciones& o) { o.vista = Vista::analisis; });
        // Vocabularies are case-sensitive: `Analisis` is not `analisis`, and the field keeps its
        // default.
        QTest::newRow("vista desconocida") << QStringList{"--vista", "Analisis"} << con([](Opciones&) {});
        QTest::newRow("sin valor al final") << QStringList{"--vista"} << con([](Opciones&) {});
        // A repeated option does not overwrite: `diseno` stays and `salidas` is ignored.
        QTest::newRow("solo la primera cuenta")
            << QStringList{"--vista", "diseno", "--vista", "salidas"} << con([](Opciones& o) { o.vista = Vista::diseno; });
        QTest::newRow("distribucion") << QStringList{"--distribucion", "apilados"}
                                      << con([](Opciones& o) { o.distribucion = Distribucion::apilados; });
        // Order does not decide between these two flags: `--sin-caja` comes first here and
        // `--caja` still wins.
        QTest::newRow("caja gana a sin-caja") << QStringList{"--sin-caja", "--caja"} << con([](Opciones& o) { o.caja = true; });
        QTest::newRow("sin-caja") << QStringList{"--sin-caja"} << con([](Opciones& o) { o.caja = false; });
        QTest::newRow("herramienta") << QStringList{"--herramienta", "medirAqui"}
                                     << con([](Opciones& o) { o.herramienta = Herramienta::medirAqui; });
        QTest::newRow("panel") << QStringList{"--panel", "historial"} << con([](Opciones& o) { o.panel = Panel::historial; });
        QTest::newRow("objetivo") << QStringList{"--objetivo", "0.45"} << con([](Opciones& o) { o.objetivo = 0.45; });
        // QString's own conversion accepts "inf" as a double, so being a number is not enough for
        // this option.
        QTest::newRow("objetivo no finito") << QStringList{"--objetivo", "inf"} << con([](Opciones&) {});
        QTest::newRow("mezcladora") << QStringList{"--mezcladora", "suelta"}
                                    << con([](Opciones& o) { o.mezcladora = EstudioFacade::EstadoDeMezcladora::suelta; });
        // Empty pieces are skipped before counting: ",1,,2," leaves 1 and 2, a valid point.
        QTest::newRow("cursor con comas vacías") << QStringList{"--cursor", ",1,,2,"}
                                                 << con([](Opciones& o) { o.cursor = Punto{1, 2}; });
        // Exactly two numbers make a point; a third is not cut off, it drops the whole value.
        QTest::newRow("cursor de tres números") << QStringList{"--cursor", "1,2,3"} << con([](Opciones&) {});
        QTest::newRow("cursor de uno") << QStringList{"--cursor", "1"} << con([](Opciones&) {});
        // A piece that is not a number is skipped like an empty one, so "1,x,2" still has its two
        // numbers.
        QTest::newRow("cursor con una palabra") << QStringList{"--cursor", "1,x,2"}
                                                << con([](Opciones& o) { o.cursor = Punto{1, 2}; });
        QTest::newRow("sistema y sin") << QStringList{"--sistema", "5.1", "--sin", "SUB"} << con([](Opciones& o) {
            o.sistema = SistemaDeBocinas::cincoUno;
            o.sin = Bocina::Letra::sub;
        });
        QTest::newRow("bocina en minúscula") << QStringList{"--bocina", "a"} << con([](Opciones&) {});
        QTest::newRow("pestana sti") << QStringList{"--pestana", "sti"}
                                     << con([](Opciones& o) { o.pestana = EstudioFacade::PestanaDeAnalisis::sti; });
        QTest::newRow("pestana STI no") << QStringList{"--pestana", "STI"} << con([](Opciones&) {});
        // `todas` gives an std::optional<int> with no number in it, while `3` gives one holding 3.
        QTest::newRow("banda todas") << QStringList{"--banda", "todas"}
                                     << con([](Opciones& o) { o.banda = std::optional<int>(); });
        QTest::newRow("banda 3") << QStringList{"--banda", "3"} << con([](Opciones& o) { o.banda = std::optional<int>(3); });
        // Unlike most options, an unreadable value is not dropped here: it reads the same as
        // `todas`.
        QTest::newRow("banda palabra: todas") << QStringList{"--banda", "x"}
                                              << con([](Opciones& o) { o.banda = std::optional<int>(); });
        QTest::newRow("buscar guion es vacío") << QStringList{"--buscar", "-"}
                                               << con([](Opciones& o) { o.buscar = QString(); });
        // The argument after an option is its value even when it looks like an option itself.
        QTest::newRow("valor que empieza con guiones") << QStringList{"--buscar", "--vista"}
                                                       << con([](Opciones& o) { o.buscar = QStringLiteral("--vista"); });
        // A flag is found wherever it stands, so `--avisos` counts twice: as the text of `--modal`
        // and as the flag.
        QTest::newRow("bandera como valor de otra") << QStringList{"--modal", "--avisos"} << con([](Opciones& o) {
            o.modal = QStringLiteral("--avisos");
            o.avisos = true;
        });
        // `temaPedido` records that `--tema` was given, not that its value was understood; `tema`
        // itself keeps its default.
        QTest::newRow("tema desconocido aún pide tema") << QStringList{"--tema", "rojo"}
                                                        << con([](Opciones& o) { o.temaPedido = true; });
        QTest::newRow("tema y primario") << QStringList{"--tema", "claro", "--primario", "rosa"} << con([](Opciones& o) {
            o.tema = Tema::claro;
            o.primario = Primario::rosa;
            o.temaPedido = true;
        });
        QTest::newRow("seleccion posicion3") << QStringList{"--seleccion", "posicion3"} << con([](Opciones& o) {
            o.seleccion = Arranque::SeleccionPedida{Arranque::SeleccionPedida::Caso::posicion, 3};
        });
        // The number is part of the form: without one the selection is dropped, not read as
        // position zero.
        QTest::newRow("seleccion posicionX") << QStringList{"--seleccion", "posicionX"} << con([](Opciones&) {});
        // Here the part after the hyphen may be missing: the selection is still a face, with its
        // other fields at their defaults.
        QTest::newRow("seleccion cara vacía") << QStringList{"--seleccion", "cara-"} << con([](Opciones& o) {
            o.seleccion = Arranque::SeleccionPedida{Arranque::SeleccionPedida::Caso::cara};
        });
        QTest::newRow("seleccion bocina-ED") << QStringList{"--seleccion", "bocina-ED"} << con([](Opciones& o) {
            Arranque::SeleccionPedida s{Arranque::SeleccionPedida::Caso::bocina};
            s.letra = Bocina::Letra::ed;
            o.seleccion = s;
        });
        QTest::newRow("pro conocido") << QStringList{"--pro", "impacto"} << con([](Opciones& o) { o.pro = QStringLiteral("impacto"); });
        QTest::newRow("pro desconocido") << QStringList{"--pro", "casa"} << con([](Opciones&) {});
        QTest::newRow("ejemplo negativo") << QStringList{"--ejemplo", "-1"} << con([](Opciones&) {});
        QTest::newRow("ejemplo 2") << QStringList{"--ejemplo", "2"} << con([](Opciones& o) { o.ejemplo = 2; });
        // The seed is 2^64 − 1, the largest unsigned 64-bit value, so reading it through a signed
        // integer or a double would fail this row.
        QTest::newRow("explorar con semilla y acciones")
            << QStringList{"--explorar", "18446744073709551615", "--acciones", "5000"} << con([](Opciones& o) {
                   o.explorar = 18446744073709551615ull;
                   o.acciones = 5000;
               });
        // Both values are dropped: `x` is no seed, and zero actions is not a count.
        QTest::newRow("explorar sin número") << QStringList{"--explorar", "x", "--acciones", "0"} << con([](Opciones&) {});
        QTest::newRow("explorar con sonido, siguiendo")
            << QStringList{"--explorar", "4", "--con-sonido", "--seguir-en", "37"} << con([](Opciones& o) {
                   o.explorar = 4;
                   o.conSonido = true;
                   o.seguirEn = 37;
               });
        QTest::newRow("seguir en la primera acción no es seguir") << QStringList{"--seguir-en", "1"} << con([](Opciones&) {});
        // The path is taken as the value of `--explorar`: it is no seed, and it does not appear in
        // `paquetes` either.
        QTest::newRow("un paquete tras explorar es su semilla") << QStringList{"--explorar", "a.qlv"} << con([](Opciones&) {});
        QTest::newRow("ajustes audio") << QStringList{"--ajustes", "audio"} << con([](Opciones& o) {
            o.ajustes = QStringLiteral("audio");
            o.fotoDeAjustes = true;
        });
        // As with the theme, the request outlives an unknown value: `fotoDeAjustes` is set and
        // `ajustes` is not.
        QTest::newRow("ajustes desconocido") << QStringList{"--ajustes", "sonido"}
                                             << con([](Opciones& o) { o.fotoDeAjustes = true; });
        // No vocabulary is applied at this point; the text is kept as typed.
        QTest::newRow("inicio-paso guarda cualquier valor") << QStringList{"--inicio-paso", "otro"}
                                                            << con([](Opciones& o) { o.inicioPaso = QStringLiteral("otro"); });
        QTest::newRow("esperar") << QStringList{"--esperar", "0.5"} << con([](Opciones& o) { o.esperar = 0.5; });
        QTest::newRow("esperar palabra") << QStringList{"--esperar", "x"} << con([](Opciones&) {});
        QTest::newRow("esperar negativo") << QStringList{"--esperar", "-3"} << con([](Opciones&) {});
        QTest::newRow("tamano") << QStringList{"--tamano", "1180x760"}
                                << con([](Opciones& o) { o.tamano = QSize(1180, 760); });
        // 100 is the smallest side accepted; in the next row a width of 99 drops the size although
        // 760 is a fine height.
        QTest::newRow("tamano mínimo") << QStringList{"--tamano", "100x100"}
                                       << con([](Opciones& o) { o.tamano = QSize(100, 100); });
        QTest::newRow("tamano demasiado chico") << QStringList{"--tamano", "99x760"} << con([](Opciones&) {});
        QTest::newRow("tamano con una medida") << QStringList{"--tamano", "1180"} << con([](Opciones&) {});
        QTest::newRow("tamano con palabras") << QStringList{"--tamano", "anchoxalto"} << con([](Opciones&) {});
        QTest::newRow("tamano con tres medidas") << QStringList{"--tamano", "10x200x300"} << con([](Opciones&) {});
        QTest::newRow("opción desconocida") << QStringList{"--nada", "x"} << con([](Opciones&) {});
    }

    void cadaOpcionLeeSuValor()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(Opciones, esperado);
        // Compares the whole Opciones, not just the field the row is about.
        QVERIFY(de(argumentos) == esperado);
    }

    void losPaquetesSonLosQueNoSonValorDeUnaOpcion()
    {
        // `b.qlv` belongs to `--foto` and `d.txt` has another ending, which leaves two packages. A
        // trailing slash is accepted and kept.
        const Opciones o = de({"a.qlv", "--foto", "b.qlv", "c.qlv/", "d.txt"});
        QCOMPARE(o.paquetes, (QStringList{"a.qlv", "c.qlv/"}));
        // Even a value its option cannot use stays that option's value and does not become a
        // package.
        QCOMPARE(de({"--tamano", "x.qlv"}).paquetes, QStringList{});
        QCOMPARE(o.foto, std::optional<QString>(QStringLiteral("b.qlv")));
        // A bare path raises no `algunGuion`, the one field `con` sets for every row.
        QVERIFY(!de({"a.qlv"}).algunGuion);
    }

    void laRutaDelProgramaNoCuenta()
    {
        // Calls `leer` directly, since `de` would put a name in front. The only argument stands in
        // the program's place, so not even `algunGuion` is set.
        QVERIFY(Arranque::leer({QStringLiteral("--ejemplos")}) == Opciones{});
    }
};

// Runs on a QCoreApplication, with no window system, so a test added here cannot create widgets.
QTEST_GUILESS_MAIN(PruebaOpciones)
#include "tst_arranque_opciones.moc"
