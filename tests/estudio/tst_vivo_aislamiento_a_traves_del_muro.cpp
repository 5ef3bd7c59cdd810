// An airborne insulation job measured from the measurement card of the study window
// through the test sound server: the source room is the dry studio, the receiving room the
// live hall heard through a wall that loses 40 dB ("vecino"). With the receiving level still
// withheld, the result card names that quantity as what is missing; once it is measured,
// the card shows the DnT,w the rating's own function gives from the stored levels, and
// the wall's 40 dB show in it.

#include "Dominio/Aislamiento/Aislamiento.h"
#include "Dominio/Aislamiento/QueFalta.h"
#include "Dominio/Aislamiento/Resultados.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Aislamiento/FilasPro.h"
#include "Pantallas/Aislamiento/LienzoPro.h"
#include "Pantallas/Tarjetas/CascaronDeTarjeta.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "tests/estudio/Entorno.h"
#include "tests/tecleo/Estudio.h"
#include "tests/Pulsar.h"

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// The source room as drawn and a receiving room of 48 m³ (no corner procedure), one
// position on each side.
Proyecto muro()
{
    Proyecto p = Entorno::proyecto(QStringLiteral("Muro de 40 dB"), Trabajo::aislamientoAereo);
    Recinto receptor = p.recintos.front();
    receptor.vertices = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    p.recintos.resize(1);
    p.recintos.push_back(receptor);
    MedicionDeAislamiento m;
    m.posicionesEmisor = 1;
    m.posicionesReceptor = 1;
    p.aislamiento = m;
    return p;
}

QString entrada(const char* sala)
{
    return QStringLiteral("quilvano_entrada_") + QString::fromLatin1(sala);
}

} // namespace

class VivoAislamientoMuro : public QObject {
    Q_OBJECT
    QTemporaryDir carpeta;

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
    // of the room it is measured in; the shared machine may starve the server mid-signal,
    // and then it is measured again.
    void medir(Estudio& e, const QString& paso, const char* sala)
    {
        e.m().tomador().setEntradaID(entrada(sala));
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
            QVERIFY(QTest::qWaitFor([&] { return !e.m().pasoProEnCurso(); }, 60000));
            if (!e.m().ultimoError() || !e.m().ultimoError()->startsWith(QStringLiteral("La salida se interrumpió")))
                break;
        }
        QVERIFY2(!e.m().ultimoError(), qPrintable(e.m().ultimoError().value_or(QString())));
        std::printf("medido: %s (%s)\n", qPrintable(paso), sala);
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("PULSE_SERVER"))
            QSKIP("Sin servidor de sonido de prueba (PULSE_SERVER)");
        QVERIFY(carpeta.isValid());
        Entorno::prepararEnVivo(carpeta);
    }

    void delEmisorAlNumero()
    {
        Estudio e(muro());
        Entorno::prepararEnVivo(carpeta);

        // The loudspeaker in the source room: its level there; then the receiving room's
        // background noise, and its reverberation with the loudspeaker carried over to it.
        medir(e, QStringLiteral("Nivel en el emisor"), "estudio");
        medir(e, QStringLiteral("Ruido de fondo del receptor"), "vecino");
        medir(e, QStringLiteral("Reverberación del receptor"), "auditorio");
        if (QTest::currentTestFailed())
            return;
        const MedicionDeAislamiento& m = *e.p().aislamiento;
        QVERIFY(m.reverberacion);
        QVERIFY2(Aislamiento::completaParaCalificar(m.reverberacion, true),
                 qPrintable(Aislamiento::textoDeFalta(QStringLiteral("DnT,w"), Aislamiento::faltaParaAereo(e.p()))));

        // The receiving level withheld: the result card says that is what is missing.
        e.m().ponerVista(Vista::analisis);
        QString t = textos(e);
        QVERIFY2(t.contains(QStringLiteral("Falta para DnT,w: el nivel en el receptor (sin medir).")), qPrintable(t));
        QVERIFY(!t.contains(QStringLiteral("reverberación del receptor en")));

        // Through the wall: the rating, as its own function gives it from what is stored.
        medir(e, QStringLiteral("Nivel en el receptor"), "vecino");
        if (QTest::currentTestFailed())
            return;
        const MedicionDeAislamiento& completa = *e.p().aislamiento;
        const auto promedio = [](const std::vector<NivelMedido>& niveles) {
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
        };
        const auto dnt = Aislamiento::dnt(promedio(completa.emisor), promedio(completa.receptor),
                                          completa.ruido.value_or(Aislamiento::ListaDeTercios(Tercios::cuantos)),
                                          *completa.reverberacion);
        const auto rw = Aislamiento::rw(dnt.dnt);
        QVERIFY2(rw, "los niveles guardados no dan un DnT,w");
        const auto r = Aislamiento::resultadoAereo(e.p());
        QVERIFY(r && r->dntw);
        std::printf("DnT,w en la tarjeta %d dB; de los niveles guardados %d dB\n", r->dntw->valor, rw->valor);
        QVERIFY(std::abs(r->dntw->valor - rw->valor) <= 1);
        // A wall that loses 40 dB between two rooms of different decay: a wall's rating,
        // not the few dB of two places in one room.
        QVERIFY2(rw->valor >= 20 && rw->valor <= 60, qPrintable(QString::number(rw->valor)));
        QVERIFY(!Aislamiento::sinMuroEntreMedio(*r));

        e.m().ponerVista(Vista::analisis);
        t = textos(e);
        QVERIFY2(!t.contains(QStringLiteral("Falta")), qPrintable(t));
        QVERIFY2(t.contains(QString::number(rw->valor)) && t.contains(QStringLiteral("DnT,w")), qPrintable(t));
    }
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
