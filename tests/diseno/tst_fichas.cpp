/*
 * Checks the design tokens: accent mixes, light and dark values of each colour, contrast of text
 * on its surfaces, paper colours, fonts and the spring of the thumb. Apariencia::aplicar sets
 * theme and accent for the whole process; a ColorDinamico is then read either for a given
 * appearance with en() or for the current one with actual(). Since that state outlives a test,
 * tests that depend on it apply their own theme and accent first.
 */
#include "SistemaDeDiseno/Apariencia.h"
#include "SistemaDeDiseno/Contraste.h"
#include "SistemaDeDiseno/Fichas.h"
#include "SistemaDeDiseno/Primario.h"
#include "SistemaDeDiseno/Tema.h"

#include <QDBusConnection>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

#include <string_view>

namespace {

// Packs the channels as 0xRRGGBB and drops alpha, so colours that differ only in opacity compare
// equal here. Red 0x1B, green 0x1D and blue 0x22 give 0x1B1D22.
quint32 hex(const QColor& c)
{
    return quint32(c.red()) << 16 | quint32(c.green()) << 8 | quint32(c.blue());
}

} // namespace

class FichasTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void mezclaDelAcento_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<uint>("base");
        QTest::addColumn<uint>("encima");
        QTest::addColumn<uint>("apagado");
        QTest::addColumn<uint>("hondo");
        QTest::addColumn<uint>("texto");
        // Accent text in light: the base darkened 22 %, and further where that would not read
        // at 4.5:1 on the light surfaces, the chosen key, its own badge tint and a row selected
        // with the base's tint.
        QTest::addColumn<uint>("acentoClaro");
        // Darkening by 22 % alone is not enough in these rows. For violet the red channel would be
        // 132 × 0.78 = 103 (0x67), while the expected text colour has 0x60.
        QTest::newRow("violeta") << "violeta" << 0x8478ECu << 0x6F63E0u << 0x4B4590u << 0x1C1A36u << 0xB0A8FAu << 0x6057B5u;
        // The "encima" value here is the base with 12 % black: 0x5B, 0x7C, 0xF0 times 0.88 give
        // 80, 109, 211, which is 0x506DD3. Violet is the exception, see violetaNoSigueLaRegla.
        QTest::newRow("indigo") << "indigo" << 0x5B7CF0u << 0x506DD3u << 0x384B8Du << 0x192036u << 0x94AAF5u << 0x435DB6u;
        QTest::newRow("cielo") << "cielo" << 0x3A9BE0u << 0x3388C5u << 0x265C84u << 0x142534u << 0x7FBEEBu << 0x276998u;
        QTest::newRow("turquesa") << "turquesa" << 0x2FAFB3u << 0x299A9Eu << 0x20676Bu << 0x12292Du << 0x78CBCEu << 0x1E7072u;
        QTest::newRow("rosa") << "rosa" << 0xDB66A2u << 0xC15A8Fu << 0x7E3F62u << 0x2E1D2Au << 0xE89CC3u << 0x9A4871u;
    }
    void mezclaDelAcento()
    {
        QFETCH(QString, nombre);
        QFETCH(uint, base);
        QFETCH(uint, encima);
        QFETCH(uint, apagado);
        QFETCH(uint, hondo);
        QFETCH(uint, texto);
        QFETCH(uint, acentoClaro);
        const std::optional<Primario> p = Primario::deTexto(nombre);
        QVERIFY(p);
        QCOMPARE(p->base(), base);
        QCOMPARE(p->encima(), encima);
        QCOMPARE(p->apagado(), apagado);
        QCOMPARE(p->hondo(), hondo);
        QCOMPARE(p->texto(), texto);
        // The accent text is read from the accent in force, so it must be applied before the two
        // checks below. The theme does not matter to them, because each asks for its appearance by
        // name.
        Apariencia::compartida().aplicar(Tema::sistema, *p);
        QCOMPARE(hex(Fichas::acentoTexto().en(Aspecto::claro)), acentoClaro);
        QCOMPARE(hex(Fichas::acentoTexto().en(Aspecto::oscuro)), texto);
    }

    // Without a desktop portal the theme "sistema" follows the lightness of the palette
    // the application started with (light on the offscreen platform), not the one it set.
    void sistemaSinPortal()
    {
        // A portal on the session bus could report the desktop's own preference, and another
        // platform could start with a dark palette. Either would make the expected light result
        // depend on the machine.
        if (QDBusConnection::sessionBus().isConnected() || QGuiApplication::platformName() != QStringLiteral("offscreen"))
            QSKIP("Hay un bus de sesión o no es la plataforma offscreen.");
        Apariencia& a = Apariencia::compartida();
        // Goes dark first, so that the application's own palette is dark when "sistema" is
        // applied. Reading that palette instead of the starting one would give the wrong answer.
        a.aplicar(Tema::oscuro, Primario::violeta);
        a.aplicar(Tema::sistema, Primario::violeta);
        QCOMPARE(a.aspecto(), std::optional<Aspecto>(Aspecto::claro));
    }

    void violetaNoSigueLaRegla()
    {
        // The rule would give 132, 120, 236 times 0.88, rounded to 116, 106, 208, which is
        // 0x746AD0. Violet has its own value instead, so it must not be replaced by the computed
        // mix.
        QCOMPARE(Primario::mezclar(Primario(Primario::violeta).base(), 0x000000, 0.12), 0x746AD0u);
        QCOMPARE(Primario(Primario::violeta).encima(), 0x6F63E0u);
    }

    void textosGuardados()
    {
        // Saved texts are matched exactly, capitals included, and an unknown text gives an empty
        // optional, so the caller decides what to fall back on.
        QCOMPARE(Primario::deTexto(QStringLiteral("Violeta")), std::nullopt);
        QCOMPARE(Tema::deTexto(QStringLiteral("oscuro")), std::optional<Tema>(Tema::oscuro));
        QCOMPARE(Tema::deTexto(QStringLiteral("auto")), std::nullopt);
        QCOMPARE(Tema(Tema::claro).nombre(), QStringLiteral("claro"));
    }

    void versionCuentaSoloCambiosDeAcento()
    {
        Apariencia& a = Apariencia::compartida();
        // The accent is set before the spy exists, so a change from the accent left by an earlier
        // test is not counted. The version is never reset between tests, hence the comparisons
        // with "antes".
        a.aplicar(Tema::sistema, Primario::cielo);
        QSignalSpy cambios(&a, &Apariencia::versionCambiada);
        const int antes = a.version();

        // A change of theme alone must update the tokens and the application palette but leave the
        // version as it was.
        a.aplicar(Tema::oscuro, Primario::cielo);
        QCOMPARE(a.version(), antes);
        QCOMPARE(a.aspecto(), std::optional<Aspecto>(Aspecto::oscuro));
        QCOMPARE(hex(Fichas::panel().actual()), 0x1B1D22u);
        QCOMPARE(hex(QGuiApplication::palette().color(QPalette::Window)), 0x14161Bu);

        a.aplicar(Tema::claro, Primario::cielo);
        QCOMPARE(a.version(), antes);
        QCOMPARE(hex(Fichas::panel().actual()), 0xFFFFFFu);
        QCOMPARE(hex(QGuiApplication::palette().color(QPalette::Window)), 0xFFFFFFu);

        a.aplicar(Tema::claro, Primario::rosa);
        QCOMPARE(a.version(), antes + 1);
        QCOMPARE(Fichas::primario(), Primario(Primario::rosa));
        QCOMPARE(cambios.count(), 1);
        // The first argument of the recorded signal is the new version, so listeners receive the
        // number after the increase.
        QCOMPARE(cambios.first().first().toInt(), antes + 1);
    }

    void forzadoClaro()
    {
        Apariencia& a = Apariencia::compartida();
        a.aplicar(Tema::oscuro, Fichas::primario());
        {
            // The appearance is forced for as long as this object lives, so it needs a name: a
            // temporary would end on the same line. Nested objects work like a stack, and the end
            // of the inner block brings back light, not the dark theme.
            const Apariencia::Forzado claro(Aspecto::claro);
            QCOMPARE(hex(Fichas::texto().actual()), 0x1A1C21u);
            {
                const Apariencia::Forzado oscuro(Aspecto::oscuro);
                QCOMPARE(hex(Fichas::texto().actual()), 0xEDEEF1u);
            }
            QCOMPARE(hex(Fichas::texto().actual()), 0x1A1C21u);
            // Applying a theme meanwhile still sets the palette of the chosen theme.
            a.aplicar(Tema::oscuro, Fichas::primario());
            QCOMPARE(hex(QGuiApplication::palette().color(QPalette::Window)), 0x14161Bu);
        }
        // With no forced appearance left, the tokens follow the applied dark theme again.
        QCOMPARE(hex(Fichas::texto().actual()), 0xEDEEF1u);
    }

    void fichas_data()
    {
        QTest::addColumn<QString>("cual");
        QTest::addColumn<QColor>("claro");
        QTest::addColumn<QColor>("oscuro");
        // The expected colours are built with the same helper as the tokens, so alpha is rounded
        // the same way on both sides. These comparisons include alpha, unlike those made with
        // hex().
        const auto rgba = [](quint32 v, double a) { return Fichas::rgb(v, a); };
        QTest::newRow("panel") << "panel" << rgba(0xFFFFFF, 1) << rgba(0x1B1D22, 1);
        QTest::newRow("rotulo") << "rotulo" << rgba(0xFFFFFF, 0.9) << rgba(0x0A0B0D, 0.9);
        QTest::newRow("verde") << "verde" << rgba(0x196E43, 1) << rgba(0x56C48B, 1);
        QTest::newRow("verdeTenue") << "verdeTenue" << rgba(0x196E43, 0.12) << rgba(0x56C48B, 0.12);
        QTest::newRow("filete") << "filete" << rgba(0x000000, 0.09) << rgba(0xFFFFFF, 0.07);
        QTest::newRow("tiradorBorde") << "tiradorBorde" << rgba(0x000000, 0.55) << rgba(0xFFFFFF, 0.55);
        QTest::newRow("rejillaMetro") << "rejillaMetro" << rgba(0x000000, 0.1) << rgba(0xFFFFFF, 0.09);
        QTest::newRow("banda 5") << "bandas5" << rgba(0x1F6FD1, 1) << rgba(0x4DA3FF, 1);
        // In light the shadow keeps 35 % of the opacity asked for: 0.55 × 0.35 = 0.1925. In dark
        // it keeps all of it.
        QTest::newRow("sombra 0.55") << "sombra" << rgba(0x000000, 0.1925) << rgba(0x000000, 0.55);
    }
    void fichas()
    {
        QFETCH(QString, cual);
        QFETCH(QColor, claro);
        QFETCH(QColor, oscuro);
        const std::map<QString, ColorDinamico> tabla{
            {QStringLiteral("panel"), Fichas::panel()},
            {QStringLiteral("rotulo"), Fichas::rotulo()},
            {QStringLiteral("verde"), Fichas::verde()},
            {QStringLiteral("verdeTenue"), Fichas::verdeTenue()},
            {QStringLiteral("filete"), Fichas::filete()},
            {QStringLiteral("tiradorBorde"), Fichas::Plano::tiradorBorde()},
            {QStringLiteral("rejillaMetro"), Fichas::Plano::rejillaMetro()},
            {QStringLiteral("bandas5"), Fichas::bandas()[5]},
            {QStringLiteral("sombra"), Fichas::sombra(0.55)},
        };
        // at() throws for a missing key, so each name used in the rows of fichas_data needs an
        // entry in the table above.
        const ColorDinamico& ficha = tabla.at(cual);
        QCOMPARE(ficha.en(Aspecto::claro), claro);
        QCOMPARE(ficha.en(Aspecto::oscuro), oscuro);
        // An appearance that is neither light nor dark draws the dark value.
        QCOMPARE(ficha.en(std::nullopt), oscuro);
    }

    // Every text colour reads at 4.5:1 or more on every surface the screens draw it on, in
    // both appearances and with every accent: on the tab strip and the status bar, on a row
    // or step selected with the accent's tint, the status colours also on their own tinted
    // badges and plan labels, and white on the fills of accent and destructive controls.
    void textoSeLee_data()
    {
        QTest::addColumn<QColor>("texto");
        QTest::addColumn<QColor>("fondo");
        struct Ficha {
            const char* nombre;
            ColorDinamico color;
        };
        const Ficha superficies[] = {
            {"panel", Fichas::panel()},   {"inset", Fichas::inset()},   {"control", Fichas::control()},
            {"columna", Fichas::columna()}, {"lienzo", Fichas::lienzo()}, {"hondo", Fichas::hondo()},
            {"pozo", Fichas::pozo()},     {"region", Fichas::region()}, {"lcd", Fichas::lcd()},
            {"marco", Fichas::marco()},   {"control2", Fichas::control2()},
        };
        // Where rows, steps and list items are selected.
        const Ficha bajoSeleccion[] = {
            {"panel", Fichas::panel()}, {"hondo", Fichas::hondo()}, {"columna", Fichas::columna()}, {"region", Fichas::region()}};
        const auto blanco = QColor(Qt::white);
        for (const Primario acento : Primario::todos()) {
            // Has to come before the text colours are read, because the accent text and the accent
            // fills depend on the accent in force. The rows store finished QColor values, so a
            // later change of accent does not alter them.
            Apariencia::compartida().aplicar(Tema::sistema, acento);
            const Ficha textos[] = {
                {"texto", Fichas::texto()}, {"texto2", Fichas::texto2()}, {"texto3", Fichas::texto3()},
                {"ambar", Fichas::ambar()}, {"rojo", Fichas::rojo()},     {"verde", Fichas::verde()},
                {"acentoTexto", Fichas::acentoTexto()},
            };
            for (const Aspecto aspecto : {Aspecto::claro, Aspecto::oscuro}) {
                const char* cual = aspecto == Aspecto::claro ? "claro" : "oscuro";
                // Row names join accent, appearance, text and surface, which keeps them distinct
                // and lets one failing combination be run alone.
                const QByteArray pre = acento.nombre().toLatin1() + ' ' + cual + ' ';
                for (const auto& t : textos) {
                    const QColor tinta = t.color.en(aspecto);
                    for (const auto& s : superficies)
                        QTest::newRow(pre + t.nombre + " sobre " + s.nombre) << tinta << s.color.en(aspecto);
                    for (const auto& s : bajoSeleccion) {
                        // Contrast is measured between opaque colours, so the 16 % tint is first
                        // blended onto its surface. Violet 0x8478EC on a white panel gives about
                        // 0xEBE9FC.
                        const QColor seleccion = Contraste::sobre(Fichas::rgb(acento.base(), 0.16), s.color.en(aspecto));
                        QTest::newRow(pre + t.nombre + " sobre la seleccion en " + s.nombre) << tinta << seleccion;
                    }
                    // Skips texto, texto2 and texto3, which have no badge of their own. The
                    // comparison minds capitals and looks only at the start, so "acentoTexto" goes
                    // on to the badge check and is left out just before the zone check.
                    if (std::string_view(t.nombre).starts_with("texto"))
                        continue;
                    // The badges of the status bar and the lists: the colour on its own 13 % tint;
                    // labels of the plan on a zone of their colour, up to 20 %.
                    const QColor tinte = Contraste::sobre(Fichas::rgb(tinta.rgb() & 0xFFFFFF, 0.13), Fichas::panel().en(aspecto));
                    QTest::newRow(pre + t.nombre + " sobre su tinte") << tinta << tinte;
                    if (std::string_view(t.nombre) == "acentoTexto")
                        continue;
                    // QColor::rgb() carries an alpha of 0xFF in its top byte. The mask removes it,
                    // because the opacity is passed separately.
                    const QColor zona = Contraste::sobre(Fichas::rgb(tinta.rgb() & 0xFFFFFF, 0.2), Fichas::lienzo().en(aspecto));
                    QTest::newRow(pre + t.nombre + " sobre su zona") << tinta << zona;
                }
                // The coral series is labelled in its colour on charts and plans.
                for (const auto& s : {Ficha{"lienzo", Fichas::lienzo()}, Ficha{"panel", Fichas::panel()}, Ficha{"hondo", Fichas::hondo()}})
                    QTest::newRow(pre + "coral sobre " + s.nombre) << Fichas::coral().en(aspecto) << s.color.en(aspecto);
                QTest::newRow(pre + "blanco sobre acento") << blanco << Fichas::rellenoDeAcento().en(aspecto);
                QTest::newRow(pre + "blanco sobre acento encima") << blanco << Fichas::rellenoDeAcento(true).en(aspecto);
                QTest::newRow(pre + "blanco sobre peligro") << blanco << Fichas::rellenoDePeligro().en(aspecto);
            }
        }
        // The loop leaves the last accent applied, so violet is put back for whatever runs next.
        Apariencia::compartida().aplicar(Tema::sistema, Primario::violeta);
    }
    void textoSeLee()
    {
        QFETCH(QColor, texto);
        QFETCH(QColor, fondo);
        const double r = Contraste::razon(texto, fondo);
        // The decision uses the exact ratio and the message a rounded one: 4.496 fails although it
        // is printed as 4.50.
        QVERIFY2(r >= Contraste::minimoDeTexto,
                 qPrintable(QStringLiteral("%1 sobre %2: %3:1").arg(texto.name(), fondo.name()).arg(r, 0, 'f', 2)));
    }

    // Moving only the lightness keeps the hue, and a colour that reads is left alone.
    void legibleConservaElTono()
    {
        const QColor ambar = Fichas::rgb(0xC98314);
        // The result must read on both surfaces. The grey 0xF3F4F6 is darker than white, so it is
        // the harder one for dark text and the one measured below.
        const QColor leido = Contraste::legible(ambar, {Fichas::rgb(0xFFFFFF), Fichas::rgb(0xF3F4F6)});
        QVERIFY(Contraste::razon(leido, Fichas::rgb(0xF3F4F6)) >= 4.5);
        // The upper limit shows that darkening stops soon after the text becomes readable and does
        // not run on towards black.
        QVERIFY(Contraste::razon(leido, Fichas::rgb(0xF3F4F6)) < 4.7);
        // Two degrees of hue are allowed for rounding to whole channel values.
        QVERIFY(std::abs(leido.hslHue() - ambar.hslHue()) <= 2);
        QCOMPARE(Contraste::legible(Fichas::rgb(0x1A1C21), {Fichas::rgb(0xFFFFFF)}), Fichas::rgb(0x1A1C21));
        // On a dark surface the colour is lightened.
        const QColor gris = Contraste::legible(Fichas::rgb(0x666B75), {Fichas::rgb(0x1B1D22)});
        QVERIFY(gris.lightness() > Fichas::rgb(0x666B75).lightness());
        QVERIFY(Contraste::razon(gris, Fichas::rgb(0x1B1D22)) >= 4.5);
    }

    void colorDeProyecto()
    {
        // The project colour "violeta" stands for the accent in force: it gives 0x3A9BE0 under
        // cielo and 0xDB66A2 under rosa. The blue keeps 0x5B9CF0 under both.
        Apariencia::compartida().aplicar(Tema::claro, Primario::cielo);
        QCOMPARE(hex(Fichas::color(ColorDeProyecto::violeta).actual()), 0x3A9BE0u);
        QCOMPARE(hex(Fichas::color(ColorDeProyecto::azul).actual()), 0x5B9CF0u);
        QCOMPARE(hex(Fichas::color(ColorDeProyecto::verde).en(Aspecto::oscuro)), 0x56C48Bu);
        Apariencia::compartida().aplicar(Tema::claro, Primario::rosa);
        QCOMPARE(hex(Fichas::color(ColorDeProyecto::violeta).actual()), 0xDB66A2u);
        QCOMPARE(hex(Fichas::color(ColorDeProyecto::azul).actual()), 0x5B9CF0u);
    }

    void papel()
    {
        QCOMPARE(Fichas::Papel::marcaHex(), 0x5A4DCFu);
        QCOMPARE(Fichas::Papel::marca(), QColor(0x5A, 0x4D, 0xCF));
        Fichas::Papel::ponerMarcaHex(0x123456);
        QCOMPARE(Fichas::Papel::marca(), QColor(0x12, 0x34, 0x56));
        // The brand colour is static, so the default is restored for later readers, including the
        // first check of this test if it runs again in the same process.
        Fichas::Papel::ponerMarcaHex(0x5A4DCF);
        // Paper ignores the screen's appearance.
        Apariencia::compartida().aplicar(Tema::oscuro, Fichas::primario());
        QCOMPARE(hex(Fichas::Papel::tinta()), 0x16181Du);
    }

    void estiloDeTexto()
    {
        const QFont f = Fichas::Tipo::estilo(12, QFont::DemiBold);
        QCOMPARE(f.pointSizeF(), 12.0);
        QCOMPARE(f.weight(), QFont::DemiBold);
        // The test looks for the font itself, so it holds on machines with and without Geist.
        // Where it is absent, the family must be the system's general font.
        const bool hay = QFontDatabase::families().contains(QStringLiteral("Geist"), Qt::CaseInsensitive);
        QCOMPARE(Fichas::Tipo::hayGeist(), hay);
        if (!hay)
            QCOMPARE(f.family(), QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    }

    void resorte()
    {
        // For a damping ratio of 0.72 the usual step response peaks at 1 + exp(-π × 0.72 / √(1 -
        // 0.72²)), about 1.038, which lies inside the range from 1.0 to 1.05 checked below.
        const auto& p = Fichas::Movimiento::pulgar;
        QCOMPARE(p.posicion(0), 0.0);
        // Damping 0.72 overshoots a little, then settles.
        double maximo = 0;
        // The peak falls somewhere between start and end, so the curve is sampled in steps of
        // 0.005; checking only the end would miss it.
        for (double t = 0; t < p.duracion(); t += 0.005)
            maximo = std::max(maximo, p.posicion(t));
        QVERIFY(maximo > 1.0 && maximo < 1.05);
        // At its stated duration the spring is only within 0.001 of the target. The easing curve
        // made from it must still end on exactly 1, or an animation would stop slightly off its
        // final value.
        QVERIFY(std::abs(p.posicion(p.duracion()) - 1) <= 1e-3);
        QCOMPARE(Fichas::Movimiento::curvaDePulgar().valueForProgress(1), 1.0);
    }
};

// Starts a full application and not a core one, since the tests read palettes and fonts.
QTEST_MAIN(FichasTest)
#include "tst_fichas.moc"
