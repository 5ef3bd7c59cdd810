/*
 * Pins the exact text produced for lengths, areas, volumes, frequencies, plain numbers, byte
 * counts, money and dates. Tests with several cases come in pairs: a _data function builds named
 * rows, and Qt Test runs the function of the same name once per row. The unit system and the
 * currency are settings of the whole process, so a test sets what it needs before formatting, and
 * cleanup puts metres and MXN back. Relative dates take the current moment as an argument, which
 * keeps their results independent of the clock.
 */
#include "Dominio/Comun/Formato.h"

#include <QTest>

#include <cmath>
#include <limits>

class FormatoTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before the other functions, so the local times built by the date rows are all read in
    // one fixed zone, whatever the machine is set to.
    void initTestCase() { qputenv("TZ", "America/Mexico_City"); }
    // Qt Test calls this after each data row too, so feet or another currency set by one row
    // cannot leak into the next.
    void cleanup()
    {
        Formato::ponerEnPies(false);
        Formato::ponerMoneda(QStringLiteral("MXN"));
    }

    void longitudes_data()
    {
        QTest::addColumn<bool>("pies");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        // The text packs a call as "function value decimals", which longitudes() splits at the
        // spaces. The expected text goes through fromUtf8 because it may hold ², ³ or ×.
        auto fila = [](const char* nombre, bool pies, const QString& texto, const char* esperado) {
            QTest::newRow(nombre) << pies << texto << QString::fromUtf8(esperado);
        };
        Formato::ponerEnPies(false);
        fila("m", false, QStringLiteral("m 2.5 2"), "2.50 m");
        fila("m pies", true, QStringLiteral("m 2.5 2"), "8.20 ft");
        fila("m2", false, QStringLiteral("m2 20 1"), "20.0 m²");
        // 20 m² is 215.28 ft². Square feet print one decimal fewer than asked: 1 gives 215 and 2
        // gives 215.3, while 0 stays at 0 instead of going negative.
        fila("m2 pies baja un decimal", true, QStringLiteral("m2 20 1"), "215 ft²");
        fila("m2 pies sin decimales", true, QStringLiteral("m2 20 0"), "215 ft²");
        fila("m2 pies dos decimales", true, QStringLiteral("m2 20 2"), "215.3 ft²");
        fila("m3", false, QStringLiteral("m3 60 1"), "60.0 m³");
        // 60 m³ is 2118.9 ft³, shown as a whole number however many decimals are asked for.
        fila("m3 pies", true, QStringLiteral("m3 60 1"), "2119 ft³");
        fila("m3 pies ignora decimales", true, QStringLiteral("m3 60 3"), "2119 ft³");
        fila("medidas", false, QStringLiteral("medidas"), "5.4 × 4.1 × 2.7 m");
        // Each side is converted and rounded on its own (5.4 m is 17.72 ft, 4.1 m is 13.45 ft),
        // and the unit is written once, at the end.
        fila("medidas pies", true, QStringLiteral("medidas"), "17.7 × 13.5 × 8.9 ft");
        fila("punto", false, QStringLiteral("punto"), "1.50, 2.00 m");
        fila("punto pies", true, QStringLiteral("punto"), "4.92, 6.56 ft");
    }
    void longitudes()
    {
        QFETCH(bool, pies);
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        Formato::ponerEnPies(pies);
        // "medidas" and "punto" give a single part, so parts 1 and 2 may be read only in the m, m2
        // and m3 branches.
        const auto partes = texto.split(QLatin1Char(' '));
        QString dado;
        if (partes[0] == QLatin1String("m"))
            dado = Formato::m(partes[1].toDouble(), partes[2].toInt());
        else if (partes[0] == QLatin1String("m2"))
            dado = Formato::m2(partes[1].toDouble(), partes[2].toInt());
        else if (partes[0] == QLatin1String("m3"))
            dado = Formato::m3(partes[1].toDouble(), partes[2].toInt());
        else if (partes[0] == QLatin1String("medidas"))
            dado = Formato::medidas({5.4, 4.1, 2.7}, 1);
        else
            dado = Formato::punto(1.5, 2);
        QCOMPARE(dado, esperado);
    }

    void frecuencias_data()
    {
        QTest::addColumn<double>("hz");
        QTest::addColumn<QString>("esperado");
        // The unit is chosen from the value before rounding: 999.6 is below 1000, so it stays in
        // Hz although it prints as 1000, while an exact 1000 becomes 1.0 kHz.
        QTest::newRow("999.6 redondea pero sigue en Hz") << 999.6 << QStringLiteral("1000 Hz");
        QTest::newRow("1000") << 1000.0 << QStringLiteral("1.0 kHz");
        QTest::newRow("12500") << 12500.0 << QStringLiteral("12.5 kHz");
        QTest::newRow("63") << 63.0 << QStringLiteral("63 Hz");
    }
    void frecuencias()
    {
        QFETCH(double, hz);
        QFETCH(QString, esperado);
        QCOMPARE(Formato::hz(hz), esperado);
    }

    void numeros_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("esperado");
        // A whole value loses its decimal; others keep one, so 2.26 becomes 2.3.
        QTest::newRow("3.0") << 3.0 << QStringLiteral("3");
        QTest::newRow("-12.0") << -12.0 << QStringLiteral("-12");
        QTest::newRow("2.26") << 2.26 << QStringLiteral("2.3");
        QTest::newRow("7.5") << 7.5 << QStringLiteral("7.5");
        // 1e300 is whole too, but no integer type can hold it and casting it would be undefined
        // behaviour, so the plain one-decimal text is expected.
        QTest::newRow("fuera de rango no se convierte a entero") << 1e300 << QString::asprintf("%.1f", 1e300);
        QTest::newRow("nan") << std::nan("") << QStringLiteral("nan");
    }
    void numeros()
    {
        QFETCH(double, valor);
        QFETCH(QString, esperado);
        QCOMPARE(Formato::numero(valor), esperado);
    }

    void bytes_data()
    {
        QTest::addColumn<qint64>("cuantos");
        QTest::addColumn<QString>("esperado");
        // Units step by 1000, not 1024: 20500 bytes is 20.5 kB, where 1024 would give 20.0.
        QTest::newRow("kB con punto") << qint64(20500) << QStringLiteral("20.5 kB");
        QTest::newRow("MB con punto") << qint64(3300000) << QStringLiteral("3.3 MB");
        QTest::newRow("bytes") << qint64(512) << QStringLiteral("512 bytes");
    }
    void bytes()
    {
        QFETCH(qint64, cuantos);
        QFETCH(QString, esperado);
        // The interface language must not change the decimal separator.
        QLocale::setDefault(QLocale(QStringLiteral("de")));
        // Kept in a variable so that the default locale is reset before QCOMPARE, which returns at
        // once on a mismatch and would leave German set for later tests.
        const QString visto = Formato::bytes(cuantos);
        QLocale::setDefault(QLocale::c());
        QCOMPARE(visto, esperado);
    }

    void pesos_data()
    {
        QTest::addColumn<double>("cantidad");
        QTest::addColumn<QString>("codigo"); // empty: the process-wide currency
        QTest::addColumn<QString>("global");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("MXN") << 12345.0 << "MXN" << "MXN" << QStringLiteral("$12,345");
        QTest::newRow("USD") << 12345.0 << "USD" << "MXN" << QStringLiteral("US$12,345");
        QTest::newRow("EUR") << 12345.0 << "EUR" << "MXN" << QStringLiteral("12,345 €");
        // A code that is not among monedas() does not print a symbol of its own; here the amount
        // comes out in MXN.
        QTest::newRow("no ofrecida") << 12345.0 << "JPY" << "MXN" << QStringLiteral("$12,345");
        QTest::newRow("negativa") << -1200.0 << "MXN" << "MXN" << QStringLiteral("$-1,200");
        // Ties go to the even neighbour, so 2.5 drops to 2 and 3.5 rises to 4.
        QTest::newRow("empate al par de abajo") << 2.5 << "MXN" << "MXN" << QStringLiteral("$2");
        QTest::newRow("empate al par de arriba") << 3.5 << "MXN" << "MXN" << QStringLiteral("$4");
        QTest::newRow("millones") << 1234567.4 << "MXN" << "MXN" << QStringLiteral("$1,234,567");
        QTest::newRow("moneda del proceso") << 500.0 << "" << "EUR" << QStringLiteral("500 €");
        // A sum that overflowed is no amount: never "$inf".
        QTest::newRow("infinita") << std::numeric_limits<double>::infinity() << "MXN" << "MXN" << QStringLiteral("—");
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << "USD" << "MXN" << QStringLiteral("—");
    }
    void pesos()
    {
        QFETCH(double, cantidad);
        QFETCH(QString, codigo);
        QFETCH(QString, global);
        QFETCH(QString, esperado);
        Formato::ponerMoneda(global);
        // nullopt, not an empty code, is what asks pesos() for the process-wide currency.
        const auto c = codigo.isEmpty() ? std::nullopt : std::optional<QString>(codigo);
        QCOMPARE(Formato::pesos(cantidad, c), esperado);
    }

    void haceCuanto_data()
    {
        QTest::addColumn<QDateTime>("fecha");
        QTest::addColumn<QString>("esperado");
        // Must stay equal to the moment in haceCuanto(), since the rows are offsets from it.
        const QDateTime ahora(QDate(2025, 3, 20), QTime(12, 0));
        QTest::newRow("30 s") << ahora.addSecs(-30) << QStringLiteral("ahora");
        QTest::newRow("59.9 s") << ahora.addMSecs(-59900) << QStringLiteral("ahora");
        QTest::newRow("60 s") << ahora.addSecs(-60) << QStringLiteral("hace 1 min");
        // Minutes are cut, not rounded up: 125 s is 2 full minutes.
        QTest::newRow("125 s") << ahora.addSecs(-125) << QStringLiteral("hace 2 min");
        QTest::newRow("futuro") << ahora.addSecs(60) << QStringLiteral("ahora");
        // Nearly three hours back but on the same calendar day, so the clock time replaces the
        // count of minutes.
        QTest::newRow("hoy") << QDateTime(QDate(2025, 3, 20), QTime(9, 5)) << QStringLiteral("hoy 09:05");
        QTest::newRow("otro dia") << QDateTime(QDate(2025, 3, 14), QTime(16, 40)) << QStringLiteral("14 mar · 16:40");
        // An earlier year is not written out, and the abbreviated month carries no full stop.
        QTest::newRow("septiembre sin punto") << QDateTime(QDate(2024, 9, 3), QTime(8, 0)) << QString::fromUtf8("3 sept · 08:00");
    }
    void haceCuanto()
    {
        QFETCH(QDateTime, fecha);
        QFETCH(QString, esperado);
        const QDateTime ahora(QDate(2025, 3, 20), QTime(12, 0));
        const auto texto = Formato::haceCuanto(fecha, ahora);
        QCOMPARE(texto, esperado);
        QVERIFY(!texto.contains(QLatin1Char('.')));
    }

    // Each shipped language reads a date in its own order and words.
    void fechasPorIdioma_data()
    {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("corta");
        QTest::addColumn<QString>("conAno");
        QTest::newRow("es") << "es" << "18 sept" << "18 sept 2026";
        QTest::newRow("en") << "en" << "Sep 18" << "Sep 18, 2026";
        // Here the German full stops belong to the date and stay, unlike in haceCuanto().
        QTest::newRow("de") << "de" << "18. Sept." << "18. Sept. 2026";
        QTest::newRow("ja") << "ja" << QString::fromUtf8("9月18日") << QString::fromUtf8("2026年9月18日");
        QTest::newRow("ko") << "ko" << QString::fromUtf8("9월 18일") << QString::fromUtf8("2026년 9월 18일");
    }
    void fechasPorIdioma()
    {
        QFETCH(QString, idioma);
        QFETCH(QString, corta);
        QFETCH(QString, conAno);
        const QDateTime f(QDate(2026, 9, 18), QTime(12, 0));
        const QLocale l(idioma);
        QCOMPARE(Formato::fechaCorta(f, l), corta);
        QCOMPARE(Formato::fechaConAno(f, l), conAno);
    }

    void hora() { QCOMPARE(Formato::hora(QDateTime(QDate(2025, 1, 2), QTime(7, 3))), QStringLiteral("07:03")); }

    void valoresIniciales()
    {
        QCOMPARE(Formato::moneda(), QStringLiteral("MXN"));
        QVERIFY(!Formato::enPies());
        // The order is checked as well as the contents.
        QCOMPARE(Formato::monedas(), (QStringList{"MXN", "USD", "EUR"}));
    }
};

QTEST_GUILESS_MAIN(FormatoTest)
#include "tst_formato.moc"
