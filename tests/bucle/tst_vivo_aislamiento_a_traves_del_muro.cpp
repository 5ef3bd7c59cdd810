// An airborne insulation job measured from the measurement card of the study window
// through the test sound server: the source room is the dry studio, the receiving room the
// live hall heard through a wall that loses 40 dB ("vecino"); the receiving room's
// reverberation is measured with the loudspeaker carried over to it (the hall itself).
// With the receiving level still withheld, the result card names that quantity as what is
// missing; once it is measured, the card shows the DnT,w the rating's own function gives
// from the stored levels, and the wall's 40 dB show in it.
//
// Two parts, each well within a minute: the first measures the source room's level and the
// receiving room's noise and leaves the project beside the test sound server's socket; the
// second goes on from it with the receiving room's reverberation and level.

#include "CambioDeSala.h"
#include "Salas.h"

#include "Dominio/Aislamiento/Aislamiento.h"
#include "Dominio/Aislamiento/QueFalta.h"
#include "Dominio/Aislamiento/Resultados.h"
#include "Dominio/Pasos/Plantilla.h"
#include "Negocio/Archivo/Archivo.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Aislamiento/FilasPro.h"
#include "Pantallas/Aislamiento/LienzoPro.h"
#include "Pantallas/Tarjetas/CascaronDeTarjeta.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "tests/Pulsar.h"
#include "tests/PartesDelPrograma.h"
#include "tests/tecleo/Estudio.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTest>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Where the first part leaves the project for the second.
QString paqueteDelMuro()
{
    const QString servidor = Salas::carpetaCompartida();
    return servidor.isEmpty() ? QString() : servidor + QStringLiteral("/aislamiento-a-traves-del-muro/Muro de 40 dB.qlv");
}

// Two rooms of block, tile and concrete, 60 m³ and a receiving room of 48 m³ (no corner
// procedure), one position on each side. Drawn hard, as the hall is: a step's recording
// runs on past the sweep for as long as the drawn rooms' predicted decay says, and a dry
// drawing would cut the hall's tail short and leave no decay to read.
Proyecto muro()
{
    Proyecto p;
    p.nombre = QStringLiteral("Muro de 40 dB");
    p.trabajo = Trabajo::aislamientoAereo;
    Plantilla plantilla;
    plantilla.largo = 5;
    plantilla.ancho = 4;
    plantilla.alto = 3;
    plantilla.muros = QStringLiteral("block-aplanado");
    plantilla.piso = QStringLiteral("loseta");
    plantilla.techo = QStringLiteral("concreto");
    p.recintos = {plantilla.recinto()};
    plantilla.largo = 4;
    p.recintos.push_back(plantilla.recinto());
    MedicionDeAislamiento m;
    m.posicionesEmisor = 1;
    m.posicionesReceptor = 1;
    p.aislamiento = m;
    return p;
}

// Settings of this run: no chime or notice at the end of a step, the shortest noise
// recording a step takes, and sweeps long enough for the hall's low bands.
void ajustesDeLaPrueba()
{
    Ajustes& a = Ajustes::compartidos();
    a.asignar(&Ajustes::Datos::sonarAlTerminar, false);
    a.asignar(&Ajustes::Datos::avisarAlTerminar, false);
    a.asignar(&Ajustes::Datos::segundosDeRuido, 10.0);
    a.asignar(&Ajustes::Datos::duracionDelBarrido, 3.0);
}

// Per third octave, the energetic mean of the stored levels.
Aislamiento::ListaDeTercios promedio(const std::vector<NivelMedido>& niveles)
{
    Aislamiento::ListaDeTercios l(Tercios::cuantos);
    for (int i = 0; i < Tercios::cuantos; ++i) {
        std::vector<double> v;
        for (const NivelMedido& n : niveles)
            if (const auto x = Aislamiento::enBanda(n.niveles, i))
                v.push_back(*x);
        if (!v.empty())
            l[size_t(i)] = Aislamiento::promedioEnergetico(v);
    }
    return l;
}

} // namespace

class VivoAislamientoMuro : public QObject {
    Q_OBJECT

    CascaronDeTarjeta* tarjeta(Estudio& e)
    {
        e.asentar();
        auto* lienzo = e.ventana->findChild<LienzoPro*>();
        return lienzo ? lienzo->tarjeta() : nullptr;
    }

    // Every text the card shows, one per line.
    QString textos(Estudio& e)
    {
        CascaronDeTarjeta* t = tarjeta(e);
        QStringList lista;
        for (const QLabel* l : t ? t->findChildren<QLabel*>() : QList<QLabel*>())
            lista << l->text();
        for (const Renglon* r : t ? t->findChildren<Renglon*>() : QList<Renglon*>()) {
            const auto [etiqueta, valor] = r->mostrados(1000);
            lista << etiqueta + QStringLiteral(" ") + valor;
        }
        return lista.join(u'\n');
    }

    // The step's row of the measurement card, clicked as a person does, with the microphone
    // in the room it is measured in; the shared machine may starve the server mid-signal,
    // and then it is measured again.
    void medir(Estudio& e, const QString& paso, const char* sala)
    {
        const QString sitio = QString::fromLatin1(sala);
        const QString cambio = CambioDeSala::a(e.m(), Salas::entrada(sitio));
        QVERIFY2(cambio.isEmpty(), qPrintable(cambio));
        for (int vez = 0; vez < 3; ++vez) {
            e.m().ponerUltimoError(std::nullopt);
            e.m().ponerVista(Vista::medicion);
            CascaronDeTarjeta* t = tarjeta(e);
            QVERIFY(t);
            auto* fila = t->findChild<TarjetasPro::PasoPro*>(paso);
            QVERIFY2(fila && fila->sePuedeMedir(), qPrintable(paso));
            Pulsar::traerALaVista(fila);
            PULSAR(fila);
            QVERIFY(e.m().midiendoPro());
            QVERIFY(QTest::qWaitFor([&] { return !e.m().pasoProEnCurso(); }, 40000));
            if (!e.m().ultimoError() || !e.m().ultimoError()->startsWith(QStringLiteral("La salida se interrumpió")))
                break;
        }
        QVERIFY2(!e.m().ultimoError(), qPrintable(e.m().ultimoError().value_or(QString())));
        // Still the room it was measured in: nothing switched the microphone meanwhile.
        QCOMPARE(CambioDeSala::grabando(), QStringList{Salas::entrada(sitio)});
        std::printf("medido: %s (%s)\n", qPrintable(paso), qPrintable(sitio));
    }

    // With only the receiving level withheld, that is what the rating lacks, and what the
    // result card says, naming nothing else. The rating is D_w until the receiving room's
    // reverberation is measured, DnT,w after.
    bool elReceptorEsLoQueFalta(Estudio& e)
    {
        const QString calificacion = e.p().aislamiento->reverberacion ? QStringLiteral("DnT,w") : QStringLiteral("D_w");
        const std::vector<Aislamiento::FaltaParaCalificar> soloElReceptor{
            {Aislamiento::FaltaParaCalificar::Cantidad::nivelReceptor, {}}};
        if (Aislamiento::faltaParaAereo(e.p()) != soloElReceptor) {
            qWarning("%s", qPrintable(Aislamiento::textoDeFalta(QStringLiteral("DnT,w"), Aislamiento::faltaParaAereo(e.p()))));
            return false;
        }
        e.m().ponerVista(Vista::analisis);
        const QString t = textos(e);
        const bool dice = t.contains(QStringLiteral("Falta para %1: el nivel en el receptor (sin medir).").arg(calificacion))
                          && !t.contains(QStringLiteral("el nivel en el emisor"))
                          && !t.contains(QStringLiteral("reverberación del receptor en"));
        if (!dice)
            qWarning("%s", qPrintable(t));
        return dice;
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("PULSE_SERVER"))
            QSKIP("Sin servidor de sonido de prueba (PULSE_SERVER)");
        for (const char* sala : {"estudio", "auditorio", "vecino"})
            QVERIFY2(QFile::exists(Salas::archivo(QString::fromLatin1(sala))),
                     "El servidor de sonido de prueba no tiene salas: arráncalo con scripts/sonido.sh");
    }

    // The emitting level and the receiving room's noise; the receiving level withheld,
    // which the result card then names as what is missing.
    void sinElNivelDelReceptor()
    {
        QFile::remove(paqueteDelMuro());
        Estudio e(muro());
        ajustesDeLaPrueba();

        medir(e, QStringLiteral("Nivel en el emisor"), "estudio");
        medir(e, QStringLiteral("Ruido de fondo del receptor"), "vecino");
        if (QTest::currentTestFailed())
            return;
        QVERIFY(elReceptorEsLoQueFalta(e));
        QVERIFY(QDir().mkpath(QFileInfo(paqueteDelMuro()).absolutePath()));
        Archivo::guardar(e.p(), paqueteDelMuro(), Archivo::Paquete::nuevo);
    }

    // Through the wall: the rating, as its own function gives it from what is stored.
    void atravesDelMuro()
    {
        QVERIFY2(QFile::exists(paqueteDelMuro()), "Sin el proyecto de la primera parte: corre antes sinElNivelDelReceptor");
        Estudio e(Archivo::abrir(paqueteDelMuro()));
        ajustesDeLaPrueba();
        QVERIFY(e.p().aislamiento && e.p().aislamiento->receptor.empty());

        // The receiving room's reverberation, with the loudspeaker carried over to it: the
        // hall's decay, in every band the ratings read.
        medir(e, QStringLiteral("Reverberación del receptor"), "auditorio");
        if (QTest::currentTestFailed())
            return;
        const std::optional<Aislamiento::ListaDeTercios>& reverberacion = e.p().aislamiento->reverberacion;
        QVERIFY(reverberacion);
        QVERIFY2(Aislamiento::completaParaCalificar(reverberacion, true),
                 qPrintable(Aislamiento::textoDeFalta(QStringLiteral("DnT,w"), Aislamiento::faltaParaAereo(e.p()))));
        const double t500 = Aislamiento::enBanda(*reverberacion, 10).value_or(0);
        QVERIFY2(std::abs(t500 / Salas::auditorio.tiempos[3] - 1) < 0.1, qPrintable(QString::number(t500)));
        QVERIFY(elReceptorEsLoQueFalta(e));

        // Through the wall.
        medir(e, QStringLiteral("Nivel en el receptor"), "vecino");
        if (QTest::currentTestFailed())
            return;
        const MedicionDeAislamiento& m = *e.p().aislamiento;
        QVERIFY(Aislamiento::faltaParaAereo(e.p()).empty());
        const auto dnt = Aislamiento::dnt(promedio(m.emisor), promedio(m.receptor),
                                          m.ruido.value_or(Aislamiento::ListaDeTercios(Tercios::cuantos)), *m.reverberacion);
        const auto rw = Aislamiento::rw(dnt.dnt);
        QVERIFY2(rw, "los niveles guardados no dan un DnT,w");
        const auto r = Aislamiento::resultadoAereo(e.p());
        QVERIFY(r && r->dntw);
        std::printf("DnT,w en la tarjeta %d dB; de los niveles guardados %d dB\n", r->dntw->valor, rw->valor);
        QVERIFY(std::abs(r->dntw->valor - rw->valor) <= 1);
        // A wall that loses 40 dB between two rooms of different decay: a wall's rating,
        // not the few dB of two places in one room.
        QVERIFY2(rw->valor >= 25 && rw->valor <= 55, qPrintable(QString::number(rw->valor)));
        QVERIFY(!Aislamiento::sinMuroEntreMedio(*r));
        QVERIFY(!r->sinReverberacion);
        // Kept beside the test server, so the rating can be checked by hand against the
        // stored levels.
        Archivo::guardar(e.p(), paqueteDelMuro(), Archivo::Paquete::existente);

        e.m().ponerVista(Vista::analisis);
        const QString t = textos(e);
        QVERIFY2(!t.contains(QStringLiteral("Falta")), qPrintable(t));
        QVERIFY2(t.contains(QStringLiteral("DnT,w")) && t.contains(QString::number(r->dntw->valor)), qPrintable(t));
    }

    // CTest runs this program once per part, so that each stays well within a minute:
    // every part has its entry.
    void cadaParteTieneSuEntrada() { PartesDelPrograma::comprobar(*this, QUILVANO_PARTES_O_NADA); }
};

// Widgets need a QApplication; as in the other live tests, leave without static
// destructors once the verdict is printed.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    VivoAislamientoMuro prueba;
    QTEST_SET_MAIN_SOURCE_PATH
    const int resultado = QTest::qExec(&prueba, argc, argv);
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(resultado);
}

#include "tst_vivo_aislamiento_a_traves_del_muro.moc"
