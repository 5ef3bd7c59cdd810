// The state of one microphone position: per sounding loudspeaker ready, rejected or missing.

#include "Dominio/Pasos/EstadoDePosicion.h"

#include <QTest>

using L = Bocina::Letra;
using D = EstadoDePosicion::DeBocina;
using Tomas = std::vector<Toma>;
using Letras = std::vector<L>;
using Entradas = std::vector<std::pair<L, D>>;

// Checks how the takes of one microphone position reduce to one entry per sounding loudspeaker,
// plus the count of done ones and whether the position is complete. Each data row builds its takes
// with limpia or rechazada, and estados() hands them to EstadoDePosicion for position 2 with a
// lower frequency limit. The expected entries stand in the order of the sounding loudspeakers, not
// of the takes. The aliases let these types be columns of the data table; a bare std::pair<L, D>
// would split the macro's argument at its comma.
Q_DECLARE_METATYPE(Tomas)
Q_DECLARE_METATYPE(Letras)
Q_DECLARE_METATYPE(Entradas)

namespace {

// A take with every band valid and T20 = 0.4 s at 1 kHz.
Toma limpia(qint64 posicion, L letra)
{
    Toma t;
    t.posicion = posicion;
    t.bocina = letra;
    // One value per octave band: index 1 is 125 Hz and index 4 is 1 kHz, so lista(0.4) in the rows
    // comes from the fifth value.
    t.t20 = {0.6, 0.5, 0.45, 0.42, 0.4, 0.38, 0.35, 0.3};
    t.valida.assign(8, true);
    t.motivo.assign(8, std::nullopt);
    return t;
}

// Starts from a clean take and fails one band. banda must be 0 to 7, since the lists have eight
// entries and operator[] checks nothing; a nullopt motivo makes the band invalid without a reason.
Toma rechazada(qint64 posicion, L letra, int banda, std::optional<QString> motivo)
{
    Toma t = limpia(posicion, letra);
    t.valida[std::size_t(banda)] = false;
    t.motivo[std::size_t(banda)] = motivo;
    return t;
}

const QString corta = QStringLiteral("la respuesta es muy corta");

} // namespace

class PruebaPosiciones : public QObject {
    Q_OBJECT

private slots:
    void estados_data()
    {
        QTest::addColumn<Letras>("suenan");
        QTest::addColumn<Tomas>("tomas");
        QTest::addColumn<double>("desde");
        QTest::addColumn<Entradas>("esperado");
        QTest::addColumn<qint64>("hechas");
        QTest::addColumn<bool>("completa");

        // With nobody sounding there is nothing to wait for, yet the position is not complete; the
        // take present is ignored.
        QTest::newRow("nadie suena") << Letras{} << Tomas{limpia(2, L::a)} << 0.0 << Entradas{} << qint64(0) << false;
        QTest::newRow("sin tomas") << Letras{L::a, L::b} << Tomas{} << 0.0
                                   << Entradas{{L::a, D::falta()}, {L::b, D::falta()}} << qint64(0) << false;
        // The same loudspeaker twice, the rejected take last, so it replaces the clean one. The
        // next rows move the limit around its bad 125 Hz band: at 100 and 125 it is judged, at 150
        // it is not.
        const Tomas dos{limpia(2, L::a), rechazada(2, L::a, 1, corta)};
        QTest::newRow("la última toma cuenta") << Letras{L::a} << dos << 100.0
                                               << Entradas{{L::a, D::conRechazo(125, corta)}} << qint64(1) << false;
        QTest::newRow("banda bajo el límite no se juzga") << Letras{L::a} << dos << 150.0
                                                          << Entradas{{L::a, D::lista(0.4)}} << qint64(1) << true;
        QTest::newRow("banda igual al límite se juzga") << Letras{L::a} << dos << 125.0
                                                        << Entradas{{L::a, D::conRechazo(125, corta)}} << qint64(1)
                                                        << false;
        QTest::newRow("otra posición no cuenta") << Letras{L::a} << Tomas{limpia(3, L::a)} << 0.0
                                                 << Entradas{{L::a, D::falta()}} << qint64(0) << false;
        // Two invalid bands with reasons still give a ready loudspeaker, because these texts speak
        // of the range and not of a bad take.
        QTest::newRow("motivos del sub no cuentan")
            << Letras{L::a}
            << Tomas{[] {
                   Toma t = rechazada(2, L::a, 0, QStringLiteral("las da el sub"));
                   t.valida[1] = false;
                   t.motivo[1] = QStringLiteral("fuera del rango del sub");
                   return t;
               }()}
            << 0.0 << Entradas{{L::a, D::lista(0.4)}} << qint64(1) << true;
        QTest::newRow("inválida sin motivo no cuenta") << Letras{L::a} << Tomas{rechazada(2, L::a, 5, std::nullopt)}
                                                       << 0.0 << Entradas{{L::a, D::lista(0.4)}} << qint64(1) << true;
        // Bands 6 (4 kHz) and 3 (500 Hz) both fail; the lower one is reported, though it was
        // marked second.
        QTest::newRow("sólo el primer rechazo")
            << Letras{L::a}
            << Tomas{[] {
                   Toma t = rechazada(2, L::a, 6, QStringLiteral("ruido"));
                   t.valida[3] = false;
                   t.motivo[3] = corta;
                   return t;
               }()}
            << 0.0 << Entradas{{L::a, D::conRechazo(500, corta)}} << qint64(1) << false;
        // Four values stop short of index 4, so the loudspeaker is ready without a T20, and still
        // counts as done.
        QTest::newRow("t20 corto") << Letras{L::a}
                                   << Tomas{[] {
                                          Toma t = limpia(2, L::a);
                                          t.t20.resize(4);
                                          return t;
                                      }()}
                                   << 0.0 << Entradas{{L::a, D::lista(std::nullopt)}} << qint64(1) << true;
        // Band 1 is invalid but motivo has no entry for it, so there is no reason to reject the
        // take.
        QTest::newRow("listas cortas no rechazan") << Letras{L::a}
                                                   << Tomas{[] {
                                                          Toma t = limpia(2, L::a);
                                                          t.valida = {true, false};
                                                          t.motivo = {std::nullopt};
                                                          return t;
                                                      }()}
                                                   << 0.0 << Entradas{{L::a, D::lista(0.4)}} << qint64(1) << true;
        QTest::newRow("falta una") << Letras{L::a, L::b} << Tomas{limpia(2, L::a)} << 0.0
                                   << Entradas{{L::a, D::lista(0.4)}, {L::b, D::falta()}} << qint64(1) << false;
        QTest::newRow("las dos") << Letras{L::a, L::b} << Tomas{limpia(2, L::b), limpia(2, L::a)} << 0.0
                                 << Entradas{{L::a, D::lista(0.4)}, {L::b, D::lista(0.4)}} << qint64(2) << true;
        // A rejected loudspeaker counts as done, hence 2, but keeps the position from being
        // complete.
        QTest::newRow("una con rechazo") << Letras{L::a, L::b} << Tomas{limpia(2, L::a), rechazada(2, L::b, 7, corta)}
                                         << 0.0 << Entradas{{L::a, D::lista(0.4)}, {L::b, D::conRechazo(8000, corta)}}
                                         << qint64(2) << false;
    }
    void estados()
    {
        QFETCH(Letras, suenan);
        QFETCH(Tomas, tomas);
        QFETCH(double, desde);
        QFETCH(Entradas, esperado);
        QFETCH(qint64, hechas);
        QFETCH(bool, completa);
        const EstadoDePosicion e(2, suenan, tomas, desde);
        QVERIFY(e.bocinas == esperado);
        QCOMPARE(e.hechas(), hechas);
        QCOMPARE(e.completa(), completa);
    }

    void igualdad()
    {
        QVERIFY(D::lista(std::nullopt) != D::lista(0.4));
        QVERIFY(D::conRechazo(125, corta) != D::conRechazo(250, corta));
        QVERIFY(D::conRechazo(125, corta) != D::conRechazo(125, QStringLiteral("otro")));
        QVERIFY(D::falta() == D::falta());
        QCOMPARE(EstadoDePosicion::motivosDeRango().size(), 2);
    }
};

QTEST_GUILESS_MAIN(PruebaPosiciones)
#include "tst_estado_de_posicion.moc"
