// A take's stored figures are what its stored response gives whenever it is analysed
// again. For takes through the test sound server's rooms, analysed as the program
// analyses a recording and kept in a package as the program keeps them: each band's T20,
// T30, EDT and validity equal the decay analysis of the response read back and trimmed to
// its direct sound, and what the decay chart reads from it. The same for the takes the
// simulator makes of the sample projects, whose responses the program keeps as it keeps
// a measured one.

#include "GrabacionDeBarrido.h"
#include "Salas.h"

#include "Dominio/Comun/Bandas.h"
#include "Negocio/Medicion/CorrerToma.h"
#include "Negocio/Medicion/Plan.h"
#include "Negocio/Resultados/AlmacenDeRespuestas.h"
#include "Dominio/Pasos/Ejemplos.h"
#include "Nucleo/Simulador/Simulador.h"
#include "Nucleo/Analisis/Decaimiento.h"
#include "Nucleo/Medicion/AudioDeToma.h"
#include "Pantallas/Analisis/GraficaDecaimiento.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString cifraDeLaToma(const std::optional<double>& v)
{
    return v ? QString::number(*v, 'g', 17) : QStringLiteral("—");
}

// The figures of band `b` as one reader has them.
struct CifrasDeBanda {
    std::optional<double> t20, t30, edt;
    bool valida = false;
    bool operator==(const CifrasDeBanda&) const = default;
    QString texto() const
    {
        return QStringLiteral("T20 %1 · T30 %2 · EDT %3 · %4")
            .arg(cifraDeLaToma(t20), cifraDeLaToma(t30), cifraDeLaToma(edt),
                 valida ? QStringLiteral("válida") : QStringLiteral("no válida"));
    }
};

CifrasDeBanda deLaBanda(const Decaimiento::Banda& b)
{
    return {b.t20, b.t30, b.edt, b.valida};
}

// Every band of `toma` against the analysis of `guardada` (the response as the package
// gives it back, at 48 kHz) and the decay chart's reading of it.
void compararConLaRespuesta(const Toma& toma, const std::vector<float>& guardada)
{
    const Decaimiento::Exigencia exigencia;
    const std::vector<float> alDirecto = Resultados::alDirecto(guardada, Resultados::fsDeAnalisis);
    const std::vector<Decaimiento::Banda> analisis = Decaimiento::analizar(alDirecto, Resultados::fsDeAnalisis, exigencia);
    std::vector<int> todas;
    for (int i = 0; i < Bandas::cuantas; ++i)
        todas.push_back(i);
    const GraficaDecaimiento::Datos grafica = GraficaDecaimiento::calcular({alDirecto}, todas, exigencia);
    QCOMPARE(toma.t20.size(), Bandas::centros.size());
    QCOMPARE(analisis.size(), Bandas::centros.size());
    QCOMPARE(grafica.bandas.size(), Bandas::centros.size());
    bool algunaValida = false;
    for (std::size_t b = 0; b < Bandas::centros.size(); ++b) {
        const CifrasDeBanda guardadas{toma.t20[b], toma.t30[b], toma.edt[b], toma.valida[b]};
        const CifrasDeBanda deLaRespuesta = deLaBanda(analisis[b]);
        const CifrasDeBanda deLaGrafica = deLaBanda(grafica.bandas[b].analisis);
        const QString donde = QStringLiteral("%1 Hz: ").arg(Bandas::centros[b]);
        QVERIFY2(guardadas == deLaRespuesta,
                 qPrintable(donde + guardadas.texto() + QStringLiteral(" guardadas, ") + deLaRespuesta.texto()
                            + QStringLiteral(" de la respuesta")));
        QVERIFY2(guardadas == deLaGrafica,
                 qPrintable(donde + guardadas.texto() + QStringLiteral(" guardadas, ") + deLaGrafica.texto()
                            + QStringLiteral(" en la gráfica")));
        algunaValida = algunaValida || guardadas.valida;
    }
    // A table of takes with nothing measured would compare nothing.
    QVERIFY(algunaValida);
}

} // namespace

class CifrasDeLaToma : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A take of each room, with a short sweep and with the program's own, analysed as the
    // program analyses it and its response written to a package and read back.
    void unaTomaMedida_data()
    {
        QTest::addColumn<QString>("sala");
        QTest::addColumn<double>("barrido");
        for (const auto& sala : Salas::todas) {
            QTest::addRow("%s, barrido corto", sala.nombre) << QString::fromLatin1(sala.nombre)
                                                             << GrabacionDeBarrido::kBarrido;
            QTest::addRow("%s, barrido del programa", sala.nombre)
                << QString::fromLatin1(sala.nombre) << GrabacionDeBarrido::barridoDelPrograma();
        }
    }
    void unaTomaMedida()
    {
        QFETCH(QString, sala);
        QFETCH(double, barrido);
        const std::vector<float> respuesta = Salas::respuesta(*Salas::porNombre(sala), GrabacionDeBarrido::kFs);
        const Medicion::Analizada a =
            GrabacionDeBarrido::analizar(GrabacionDeBarrido::grabacion(respuesta, 0, barrido), barrido);
        QVERIFY2(!a.salto, qPrintable(a.salto ? a.salto->descripcion() : QString()));
        Toma toma = Medicion::tomaDeBandas(a.bandas, 1, Bocina::Letra::a);
        QTemporaryDir paquete;
        QVERIFY(paquete.isValid());
        toma.audio = Medicion::guardarAudio(a.ir, GrabacionDeBarrido::kFs, Medicion::nombreDeToma(1, Bocina::Letra::a),
                                            paquete.path());
        QVERIFY(toma.audio);
        const auto ruta = Resultados::archivoDeLaToma(paquete.path(), toma);
        QVERIFY(ruta);
        const auto guardada = Resultados::leerRespuesta(*ruta);
        QVERIFY(guardada);
        compararConLaRespuesta(toma, *guardada);
    }

    // Every take of a sweep simulated over each sample project, against the response the
    // simulator hands over with it (what the package keeps).
    void unaTomaSimulada_data()
    {
        QTest::addColumn<QString>("ejemplo");
        for (const char* ejemplo : {"casa", "aula", "café"})
            QTest::newRow(ejemplo) << QString::fromUtf8(ejemplo);
    }
    void unaTomaSimulada()
    {
        QFETCH(QString, ejemplo);
        Proyecto p = ejemplo == QStringLiteral("casa")   ? Ejemplos::casaReforma()
                     : ejemplo == QStringLiteral("aula") ? Ejemplos::aulaTlalpan()
                                                         : Ejemplos::cafeRoma();
        // The positions the program proposes, as its simulated measurement takes them.
        if (p.plan.posiciones.empty())
            Medicion::proponerPosiciones(p, {});
        Simulador::Respuestas respuestas;
        const Barrido barrido = Simulador::barrido(p, QDateTime::currentDateTimeUtc(), std::nullopt, respuestas);
        QVERIFY(!barrido.tomas.empty());
        for (const Toma& toma : barrido.tomas) {
            QVERIFY(respuestas.contains(toma.id));
            compararConLaRespuesta(toma, *respuestas.value(toma.id));
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(QStringLiteral("posición %1, bocina %2").arg(toma.posicion).arg(int(toma.bocina))));
        }
    }
};

QTEST_GUILESS_MAIN(CifrasDeLaToma)
#include "tst_cifras_de_la_toma.moc"
