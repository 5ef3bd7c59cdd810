// A click on another analysis tab in the study window does only what the tab changes: the
// docked card takes the tab's section in place, and its shadow is not blurred again.

#include "Estudio.h"
#include "Quietud.h"

#include "../plano/Sala.h"
#include "tests/estudio/Analizable.h"
#include "Pantallas/Analisis/LienzoAnalisis.h"
#include "Pantallas/Tarjetas/ColocadorDeTarjeta.h"
#include "Pantallas/Tarjetas/Transiciones.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "tests/Pulsar.h"

#include <QPointer>

using Pestana = EstudioFacade::PestanaDeAnalisis;
using Quietud::esperar;

namespace {

// The test room with a sweep set to analyse.
Proyecto medida()
{
    Proyecto p = Sala::proyecto();
    p.barridos = {Analizable::barrido({Analizable::medida(1, Bocina::Letra::a), Analizable::medida(1, Bocina::Letra::b)})};
    return p;
}

// Clicks the canvas's tab for `pestana` and lets the window settle.
void pulsarPestana(Estudio& e, Pestana pestana)
{
    auto* lienzo = e.ventana->findChild<LienzoAnalisis*>();
    QVERIFY(lienzo);
    PestanaDeAnalisis* tecla = lienzo->findChild<PestanaDeAnalisis*>(EstudioFacade::valor(pestana));
    PULSAR(tecla);
    QCOMPARE(e.m().pestanaDeAnalisis(), std::optional(pestana));
    esperar(200);
    Quietud::esperarQuietud();
}

Tarjetas::SombraDeTarjeta* sombraDe(const ColocadorDeTarjeta& colocador)
{
    return colocador.tarjeta() ? qobject_cast<Tarjetas::SombraDeTarjeta*>(colocador.tarjeta()->graphicsEffect()) : nullptr;
}

} // namespace

class PruebaReposoEnElAnalisis : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale::c());
        qputenv("PULSE_SERVER", "unix:/nonexistent/quilvano-sin-servidor");
    }

    // The analysis card's subtitle, section and footer follow the tab: they are replaced in
    // the card, whose bar and shadow stay. Each tab is visited once first, so that the card
    // has met each height.
    void laTarjetaSeQuedaAlCambiarDePestana()
    {
        Estudio e(medida());
        e.m().ponerVista(Vista::analisis);
        e.m().ponerPestanaDeAnalisis(Pestana::decaimiento);
        e.ventana->setFocus();
        esperar(400);
        Quietud::esperarQuietud();
        auto* colocador = e.ventana->findChild<ColocadorDeTarjeta*>();
        QVERIFY(colocador && colocador->tarjeta());
        const auto subtitulo = [&] {
            const auto* texto = colocador->tarjeta()->findChild<const Texto*>(QStringLiteral("subtitulo"));
            return texto ? texto->fuente() : QString();
        };
        QCOMPARE(subtitulo(), QStringLiteral("Decaimiento"));
        const std::pair<Pestana, const char*> pestanas[] = {
            {Pestana::claridad, "Claridad"}, {Pestana::sti, "Inteligibilidad"}, {Pestana::decaimiento, "Decaimiento"}};
        for (const auto& visita : pestanas)
            pulsarPestana(e, visita.first);

        QPointer<CascaronDeTarjeta> tarjeta = colocador->tarjeta();
        Tarjetas::SombraDeTarjeta* sombra = sombraDe(*colocador);
        QVERIFY(sombra);
        const int hechas = sombra->sombrasHechas();
        for (const auto& [pestana, nombre] : pestanas) {
            const int dibujos = sombra->dibujos();
            pulsarPestana(e, pestana);
            QCOMPARE(colocador->tarjeta(), tarjeta.data());
            QCOMPARE(subtitulo(), QString::fromUtf8(nombre));
            QVERIFY(sombra->dibujos() > dibujos);
            QCOMPARE(sombra->sombrasHechas(), hechas);
        }
    }
};

QTEST_MAIN(PruebaReposoEnElAnalisis)
#include "tst_reposo_en_el_analisis.moc"
