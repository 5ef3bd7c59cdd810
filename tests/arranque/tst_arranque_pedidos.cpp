// What the prompts read from their fields: one number rule for every form, quotation
// lines and own layers accepted or refused with the right text.

#include "Pantallas/Comun/Pedidos.h"

#include <QTest>

// QTest columns hold their values in a QVariant, which needs these types declared before addColumn
// and QFETCH can use them.
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(Prediccion::Capa::Tipo)

class PruebaPedidos : public QObject {
    Q_OBJECT

private slots:
    // The rows fix the reading rule: one separator followed by three digits is ambiguous and gives
    // no number, while any other accepted form has a single reading.
    void unNumeroSeLeePorUnaSolaRegla_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<std::optional<double>>("numero");
        const std::optional<double> nada;
        QTest::newRow("coma decimal") << "1,5" << std::optional(1.5);
        QTest::newRow("punto decimal") << "1.5" << std::optional(1.5);
        // Could be 1500 or 1.5, so it is refused, not guessed. The same digits with a point are
        // refused too.
        QTest::newRow("miles o decimales") << "1,500" << nada;
        QTest::newRow("punto: miles o decimales") << "1.500" << nada;
        // With both separators present the last one is the decimal mark, so this and the German
        // form below both give 1200.5.
        QTest::newRow("miles y decimales") << "1,200.50" << std::optional(1200.5);
        QTest::newRow("miles y decimales a la alemana") << "1.200,50" << std::optional(1200.5);
        // The bare rule takes no currency sign. The price field does accept one, as "$1,200.00"
        // shows in unaPartida.
        QTest::newRow("signo de pesos") << "$1200" << nada;
        // A separator that appears twice, with three digits after each, can only group thousands.
        QTest::newRow("dos grupos de miles") << "1,234,567" << std::optional(1234567.0);
        QTest::newRow("coma con dos cifras") << "12,50" << std::optional(12.5);
        QTest::newRow("espacios a los lados") << " 2 " << std::optional(2.0);
        QTest::newRow("cero") << "0" << std::optional(0.0);
        QTest::newRow("vacío") << "" << nada;
        QTest::newRow("palabra") << "abc" << nada;
        QTest::newRow("dos comas sueltas") << "1,5,0" << nada;
        QTest::newRow("infinito") << "inf" << nada;
        // Larger than a double can hold; the result must be no number, never an infinity.
        QTest::newRow("enorme") << "1e400" << nada;
    }

    void unNumeroSeLeePorUnaSolaRegla()
    {
        QFETCH(QString, texto);
        QFETCH(std::optional<double>, numero);
        QCOMPARE(Pedidos::numeroEscrito(texto), numero);
    }

    void laCantidadYElPrecioLeenIgual()
    {
        // The same text goes in both fields, so a field with a rule of its own would show up as a
        // difference. The blank unit doesn't stop the line from being accepted.
        const auto p = Pedidos::leerPartida(QStringLiteral("Flete"), QStringLiteral("1,5"), QString(), QStringLiteral("1,5"));
        QVERIFY(std::holds_alternative<Pedidos::Partida>(p));
        QCOMPARE(std::get<Pedidos::Partida>(p).cantidad, 1.5);
        QCOMPARE(std::get<Pedidos::Partida>(p).cantidad, std::get<Pedidos::Partida>(p).unitario);
    }

    // A figure that reads two ways is refused with why and in which field, not with the
    // form's general complaint.
    void unaCifraDeDosLecturasDiceDonde_data()
    {
        QTest::addColumn<QString>("cantidad");
        QTest::addColumn<QString>("precio");
        QTest::addColumn<QString>("motivo");
        // The message starts with the field's label, then gives both readings in a form that can
        // be typed back without doubt.
        QTest::newRow("cantidad") << "1,500" << "10" << "Cantidad: Puede ser 1500 o 1.5: escribe 1500 o 1.5";
        // The currency sign is dropped before the figure is judged, so the readings offered are
        // plain 3500 and 3.5.
        QTest::newRow("precio") << "1" << "$3,500" << "Precio unitario: Puede ser 3500 o 3.5: escribe 3500 o 3.5";
        QTest::newRow("precio con letras") << "1" << "tres" << "Precio unitario: Escribe solo el número, sin letras: 1250 o 12.5";
        // A missing price is not a misread figure, so it gets the form's general text, with no
        // field label.
        QTest::newRow("sin precio") << "1" << "" << "Hace falta un concepto, una cantidad mayor a 0 y un precio.";
    }

    void unaCifraDeDosLecturasDiceDonde()
    {
        QFETCH(QString, cantidad);
        QFETCH(QString, precio);
        QFETCH(QString, motivo);
        const auto p = Pedidos::leerPartida(QStringLiteral("Flete"), cantidad, QStringLiteral("lote"), precio);
        // leerPartida answers either a Partida or the text of the refusal. This check comes first
        // because std::get throws when the other one is held.
        QVERIFY(std::holds_alternative<QString>(p));
        QCOMPARE(std::get<QString>(p), motivo);
    }

    void unaPartida_data()
    {
        QTest::addColumn<QString>("concepto");
        QTest::addColumn<QString>("cantidad");
        QTest::addColumn<QString>("precio");
        QTest::addColumn<bool>("aceptada");
        QTest::newRow("completa") << "Flete" << "1,5" << "$1,200.00" << true;
        // Zero is allowed as a price but not as a quantity, as the next row shows.
        QTest::newRow("precio cero") << "Flete" << "1" << "0" << true;
        QTest::newRow("cantidad cero") << "Flete" << "0" << "10" << false;
        QTest::newRow("precio negativo") << "Flete" << "1" << "-3" << false;
        // Spaces and tabs alone count as no concept.
        QTest::newRow("sin concepto") << "  \t" << "1" << "10" << false;
        QTest::newRow("sin precio") << "Flete" << "1" << "" << false;
        QTest::newRow("cantidad que ningún trabajo tiene") << "Flete" << "1e308" << "10" << false;
        QTest::newRow("precio que ningún trabajo tiene") << "Flete" << "1" << "1e15" << false;
        QTest::newRow("precio más alto que se escribe") << "Flete" << "1" << "100000000" << true;
    }

    void unaPartida()
    {
        QFETCH(QString, concepto);
        QFETCH(QString, cantidad);
        QFETCH(QString, precio);
        QFETCH(bool, aceptada);
        // Only acceptance is compared here; the wording of refusals belongs to
        // unaCifraDeDosLecturasDiceDonde.
        QCOMPARE(std::holds_alternative<Pedidos::Partida>(Pedidos::leerPartida(concepto, cantidad, QStringLiteral("lote"), precio)),
                 aceptada);
    }

    void unaCapa_data()
    {
        using T = Prediccion::Capa::Tipo;
        QTest::addColumn<T>("tipo");
        QTest::addColumn<QString>("espesor");
        QTest::addColumn<QString>("densidad");
        QTest::addColumn<QString>("perdida");
        QTest::addColumn<QString>("error");
        // Mass per square metre, which is the thickness in metres times the density. Rows that
        // expect an error leave this and the loss at 0, and the test never reads them.
        QTest::addColumn<double>("masa");
        QTest::addColumn<double>("perdidaLeida");
        const QString general = QStringLiteral("Hace falta un nombre, un espesor de 1 a 500 mm y la densidad (0 a 8000 kg/m³).");
        const QString panel = QStringLiteral("Un panel necesita densidad: es su masa la que aísla.");
        // 12.5 mm is 0.0125 m, and 0.0125 × 800 gives 10 kg/m².
        QTest::newRow("yeso") << T::panel << "12,5" << "800" << "0.02" << "" << 10.0 << 0.02;
        // A density of 0 lies within the general range, so a panel gets a refusal of its own. The
        // absorbent below is accepted with the same 0.
        QTest::newRow("panel sin densidad") << T::panel << "12" << "0" << "0.02" << panel << 0.0 << 0.0;
        QTest::newRow("absorbente sin densidad") << T::absorbente << "50" << "0" << "" << "" << 0.0 << 0.0;
        // 0.0005 m × 1000 gives 0.5 kg/m². The loss is blank, and a panel then takes 0.02.
        QTest::newRow("medio milímetro") << T::panel << "0.5" << "1000" << "" << "" << 0.5 << 0.02;
        QTest::newRow("espesor cero") << T::panel << "0" << "800" << "" << general << 0.0 << 0.0;
        QTest::newRow("espesor 501") << T::panel << "501" << "800" << "" << general << 0.0 << 0.0;
        QTest::newRow("densidad de más") << T::absorbente << "10" << "8001" << "" << general << 0.0 << 0.0;
        // A loss that is too high is not refused but brought down to 0.5; the row below shows 0
        // raised to 0.001.
        QTest::newRow("pérdida alta") << T::panel << "10" << "100" << "0.9" << "" << 1.0 << 0.5;
        QTest::newRow("pérdida cero") << T::panel << "10" << "100" << "0" << "" << 1.0 << 0.001;
        // The letters would be a bad density for another type. An air gap never reads the field,
        // so the layer is accepted with mass 0.
        QTest::newRow("cámara ignora la densidad") << T::camara << "50" << "abc" << "" << "" << 0.0 << 0.0;
    }

    void unaCapa()
    {
        QFETCH(Prediccion::Capa::Tipo, tipo);
        QFETCH(QString, espesor);
        QFETCH(QString, densidad);
        QFETCH(QString, perdida);
        QFETCH(QString, error);
        QFETCH(double, masa);
        QFETCH(double, perdidaLeida);
        const auto leida = Pedidos::leerCapa(QStringLiteral("Yeso 13 mm"), tipo, espesor, densidad, QString(), perdida);
        // An empty error column means the layer must be accepted; otherwise the refusal's text is
        // all there is to compare.
        if (!error.isEmpty()) {
            QCOMPARE(std::get<QString>(leida), error);
            return;
        }
        const auto& capa = std::get<Prediccion::Capa>(leida);
        QCOMPARE(capa.masaSuperficial, masa);
        QCOMPARE(capa.perdida, perdidaLeida);
        // Only panels carry a stiffness. The modulus field is passed blank here, so a panel must
        // come back with the default of 3e9 Pa.
        QCOMPARE(capa.moduloElastico.has_value(), tipo == Prediccion::Capa::Tipo::panel);
        if (capa.moduloElastico)
            QCOMPARE(*capa.moduloElastico, 3e9);
    }

    // A panel's stiffness as typed is held between soft rubber and diamond: no typed
    // figure gives the prediction an infinite or negative one.
    void elModuloQuedaEnLoQueUnMaterialTiene_data()
    {
        QTest::addColumn<QString>("modulo");
        QTest::addColumn<double>("pascales");
        // The field is typed in gigapascals and kept in pascals: 2.5 becomes 2.5e9.
        QTest::newRow("yeso") << "2,5" << 2.5e9;
        QTest::newRow("sin número") << "abc" << 3e9;
        // A 1 followed by 308 zeros still fits a double, but turning it into pascals multiplies it
        // by 1e9 and would overflow to infinity. It must come back as the upper limit, 1e12.
        QTest::newRow("desmedido") << QStringLiteral("1") + QString(308, QLatin1Char('0')) << 1e12;
        // No typed number takes an exponent: it is no number, as letters are not.
        QTest::newRow("con exponente") << "1e308" << 3e9;
        // A negative figure does read as a number, so it is raised to the lower limit, 1e7, and
        // doesn't fall back to the 3e9 used for unreadable text.
        QTest::newRow("negativo") << "-3" << 1e7;
    }
    void elModuloQuedaEnLoQueUnMaterialTiene()
    {
        QFETCH(QString, modulo);
        QFETCH(double, pascales);
        const auto leida = Pedidos::leerCapa(QStringLiteral("Yeso"), Prediccion::Capa::Tipo::panel, QStringLiteral("12"),
                                             QStringLiteral("800"), modulo, QString());
        // get_if gives null for a refusal, so the test fails on the next line instead of throwing.
        const auto* capa = std::get_if<Prediccion::Capa>(&leida);
        QVERIFY(capa);
        QCOMPARE(capa->moduloElastico, std::optional<double>(pascales));
    }

    void elNumeroDeLaPropuestaSeQueda_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("resto");
        QTest::newRow("con resto") << "v2 · con paneles" << "v2" << "con paneles";
        QTest::newRow("solo número") << "v3" << "v3" << "";
        // Only the first separator splits the name; later ones stay in the rest, which the person
        // is free to write.
        QTest::newRow("dos separadores") << "v4 · a · b" << "v4" << "a · b";
    }

    void elNumeroDeLaPropuestaSeQueda()
    {
        QFETCH(QString, nombre);
        QFETCH(QString, numero);
        QFETCH(QString, resto);
        const Pedidos::NombreDePropuesta n = Pedidos::partirNombre(nombre);
        QCOMPARE(n.numero, numero);
        QCOMPARE(n.resto, resto);
    }
};

// Pedidos is tested through plain functions on text, so no GUI application is started.
QTEST_GUILESS_MAIN(PruebaPedidos)
#include "tst_arranque_pedidos.moc"
