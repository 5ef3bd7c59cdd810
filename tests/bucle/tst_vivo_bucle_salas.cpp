// Takes through the rooms the test sound server puts between its loudspeaker and its
// microphones: each gives back the room's decay, as the program analyses the room's own
// response and as the room was built; and a loop slower than any device reports is
// measured in the settings and then measured through.

#include "MedirEnLaSala.h"
#include "Salas.h"

#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Ajustes/AjustesFacade.h"
#include "Negocio/Medicion/CorrerToma.h"
#include "tests/SalidaDeVivo.h"
#include "tests/audio/Vivo.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

using namespace Medicion;

namespace {

// A turn through the loop `bucle`, repeated when the shared machine starved the output
// or held the loop up mid-take (the room the take heard jumped, and its decay with it).
std::optional<ResultadoDeToma> tomar(Tomador& t, const QString& bucle, const QString& paquete, double cola,
                                     double latenciaMedida = 0)
{
    QDir().mkpath(paquete);
    PedidoDeToma p;
    p.duracion = 3;
    p.cola = cola;
    p.canalDeSalida = 0;
    p.posicion = 1;
    p.letra = Bocina::Letra::a;
    p.paquete = paquete;
    p.latenciaMedida = latenciaMedida;
    CorrerToma c(t);
    std::optional<ResultadoDeToma> r;
    for (int vez = 0; vez < 4; ++vez) {
        r.reset();
        const int reanudadas = Salas::reanudaciones(bucle);
        if (!c.correr(p, {}, [&](ResultadoDeToma x) { r = std::move(x); }))
            return std::nullopt;
        if (!QTest::qWaitFor([&] { return r.has_value(); }, 40000))
            return std::nullopt;
        if (Salas::volvioAEmpezar(bucle, reanudadas)) {
            qWarning("La sala %s volvió a empezar durante la toma; se repite", qPrintable(bucle));
            continue;
        }
        if (!(r->falla && r->falla->descripcion().startsWith(QStringLiteral("La salida se interrumpió"))))
            break;
        qWarning("La salida se interrumpió; se repite la toma");
    }
    return r;
}

std::vector<bool> validas(const Toma& toma)
{
    return {toma.valida.begin(), toma.valida.end()};
}

} // namespace

class VivoBucleSalas : public QObject {
    Q_OBJECT
    QTemporaryDir carpeta;

private Q_SLOTS:
    void initTestCase()
    {
        if (!Vivo::hayServidor())
            QSKIP("Sin servidor de sonido de prueba (PULSE_SERVER)");
        QCoreApplication::setOrganizationName(QStringLiteral("QuilvanoPruebas"));
        QCoreApplication::setApplicationName(QStringLiteral("vivoBucleSalas"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, carpeta.path());
        for (const QString& nombre : {QStringLiteral("estudio"), QStringLiteral("auditorio"), QStringLiteral("lejos")})
            QVERIFY2(QFile::exists(Salas::archivo(nombre)),
                     "El servidor de sonido de prueba no tiene salas: arráncalo con scripts/sonido.sh");
    }

    void unaTomaDaElTiempoDeLaSala_data()
    {
        QTest::addColumn<QString>("sala");
        for (const Salas::Sala& s : Salas::todas)
            QTest::newRow(s.nombre) << QString::fromLatin1(s.nombre);
    }
    void unaTomaDaElTiempoDeLaSala()
    {
        QFETCH(QString, sala);
        const Salas::Sala s = *Salas::porNombre(sala);
        const auto archivo = MedirEnLaSala::bandasDelArchivo(Salas::archivo(s));
        QVERIFY(archivo);
        Tomador t;
        t.setEntradaID(Salas::entrada(s));
        QVERIFY(!Vivo::encender(t));
        // A second take when the first misses: the loop can lose a block on its way in
        // (a record stream overrun no one reports), and the room the take hears shifts.
        // A fault of the analysis misses twice. A take refused for a passing fault (the
        // capture jumped where the loop lost its block) is taken again, as a person would.
        QString juicio;
        for (int vez = 0, rechazadas = 0; vez < 2;) {
            const auto r = tomar(t, sala, carpeta.filePath(sala), s.duracion);
            QVERIFY(r);
            if (!r->ok() && r->falla && r->falla->pasajera && ++rechazadas < 3) {
                qWarning("Se repite la toma rechazada: %s", qPrintable(r->falla->descripcion()));
                continue;
            }
            ++vez;
            QVERIFY2(r->ok(), qPrintable(r->falla ? r->falla->descripcion() : QStringLiteral("sin toma")));
            const auto filas = MedirEnLaSala::comparar(r->toma->t20, r->toma->t30, validas(*r->toma), *archivo, s);
            MedirEnLaSala::imprimir(QStringLiteral("Sala %1, una toma").arg(sala), filas);
            juicio = MedirEnLaSala::juzgar(filas, s.validas);
            if (juicio.isEmpty())
                break;
            qWarning("Se repite la toma: %s", qPrintable(juicio));
        }
        QVERIFY2(juicio.isEmpty(), qPrintable(juicio));
    }

    // An interface that holds the sound a second longer than it tells the server (the
    // server's "lejos" loop): the settings' latency check finds the delay, and a take
    // then still finds the direct sound and the room.
    void unRetrasoQueNadieAvisa()
    {
        const Salas::Sala s = Salas::estudio;
        const auto bandas = MedirEnLaSala::bandasDelArchivo(Salas::archivo(QStringLiteral("lejos")));
        QVERIFY(bandas);
        auto ajustes = Ajustes::cargar(QStringLiteral("ajustes.v2"));
        Tomador t;
        t.setEntradaID(Salas::entrada(QStringLiteral("lejos")));
        QVERIFY(!Vivo::encender(t));
        AjustesFacade modelo(*ajustes);
        modelo.fijarTomador(&t);
        modelo.medirLatencia();
        QTRY_VERIFY_WITH_TIMEOUT(!modelo.ocupado(), 30000);
        QVERIFY2(!modelo.aviso(), qPrintable(modelo.aviso().value_or(QString())));
        const auto ms = ajustes->d().latenciaMedidaMS;
        QVERIFY(ms);
        qInfo("latencia medida a través del retraso: %.1f ms", *ms);
        // The second of delay, the loop's cushion and the way to the microphone. The
        // cushion grows when a loaded machine holds the loop up (1388 ms was seen once);
        // the take below is what shows the measured figure is the one to use.
        QVERIFY2(*ms >= 1000 && *ms < 1500, qPrintable(QString::number(*ms)));

        const auto r = tomar(t, QStringLiteral("lejos"), carpeta.filePath(QStringLiteral("lejos")), s.duracion, *ms / 1000);
        QVERIFY(r);
        QVERIFY2(r->ok(), qPrintable(r->falla ? r->falla->descripcion() : QStringLiteral("sin toma")));
        const auto filas = MedirEnLaSala::comparar(r->toma->t20, r->toma->t30, validas(*r->toma), *bandas, s);
        MedirEnLaSala::imprimir(QStringLiteral("Sala estudio tras 1 s de retraso sin aviso"), filas);
        const QString juicio = MedirEnLaSala::juzgar(filas, s.validas);
        QVERIFY2(juicio.isEmpty(), qPrintable(juicio));
    }
};

QUILVANO_VIVO_MAIN(VivoBucleSalas)
#include "tst_vivo_bucle_salas.moc"
