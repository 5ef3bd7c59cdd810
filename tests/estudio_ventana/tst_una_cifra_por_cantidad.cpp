// One project measured before and after its treatment, and the places that show its
// Schroeder frequencies (the open set's and the job's promise's), its noise margin and its
// band counts: the study window's analysis
// as it draws it, its status bar and band mixer in analysis and design, the design's
// before-and-after chart and what its inspector says the proposal promises, the take
// window's finished take, the verification dialog, the report with its annex and the act. Each place must read the figure its
// one computation gives.

#include "tests/estudio/Diseno.h"
#include "tests/tecleo/Estudio.h"

#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Comun/Bandas.h"
#include "Dominio/Tratamiento/BandasDelObjetivo.h"
#include "Dominio/Tratamiento/Schroeder.h"
#include "Herramientas/RevisionDeTextos.h"
#include "Negocio/Estudio/Cifras.h"
#include "Negocio/Medicion/Plan.h"
#include "Pantallas/Informe/DelEstudio.h"
#include "Pantallas/Medicion/VentanaDeToma.h"
#include "Pantallas/Salidas/ModalVerificacion.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

namespace {

const QDateTime ahora = QDateTime::currentDateTimeUtc();

// Margins well past what a microphone can show at 1 kHz, lower elsewhere.
Toma tomaCon(qint64 posicion, Bocina::Letra bocina, double t, std::vector<double> margen)
{
    Toma toma = Diseno::toma(posicion, Diseno::parejo(t));
    toma.bocina = bocina;
    toma.margen = std::move(margen);
    return toma;
}

// A 60 m³ control room measured live before (1.1 s), treated with two panels, measured
// dry after (0.45 s, 63 Hz rejected) with a background noise on record.
Proyecto medido()
{
    Proyecto p = Diseno::sala(5, 4, 3, QStringLiteral("tablaroca-13"));
    p.nombre = QStringLiteral("Una cifra");
    Bocina a, b;
    a.x = 1.5, a.y = 0.6;
    b.letra = Bocina::Letra::b;
    b.x = 3.5, b.y = 0.6;
    p.recinto().bocinas = {a, b};
    p.recinto().escucha = Punto{2.5, 2.6};
    for (qint64 n = 1; n <= 3; ++n)
        p.plan.posiciones.push_back({n, 1.0 + n, 2.5, 1.2});
    const std::vector<double> margenes{52, 61, 74, 88, 161, 168, 120, 96};
    p.barridos = {Diseno::barrido(ahora.addDays(-3), true,
                                  {tomaCon(1, Bocina::Letra::a, 1.1, margenes), tomaCon(1, Bocina::Letra::b, 1.1, margenes)})};
    p.versiones = {Diseno::version(QStringLiteral("v1 · primera"),
                                   {Diseno::pieza(Pieza::Tipo::panel, QStringLiteral("sur"), 0.5, 1.2, 0.6),
                                    Diseno::pieza(Pieza::Tipo::panel, QStringLiteral("norte"), 0.5, 1.2, 0.6)})};
    p.versionCotizada = p.versiones.front().id;
    p.instalado = true;
    p.fechaDeInstalacion = ahora.addDays(-1);
    std::vector<double> despues{95, 120, 131, 142, 163, 150, 99, 97};
    Toma seca = tomaCon(1, Bocina::Letra::a, 0.45, despues);
    seca.t20[0].reset();
    seca.valida[0] = false;
    p.barridos.push_back(Diseno::barrido(ahora, true, {seca, tomaCon(2, Bocina::Letra::a, 0.47, despues)}));
    RuidoDeFondo ruido;
    ruido.fecha = ahora.addDays(-3);
    ruido.dB = {40, 35, 30, 25, 20, 18, 16, 15};
    ruido.nc = 20;
    p.ruidos = {ruido};
    return p;
}

// Every text the window drew in its last paint, as the layout check records them.
QStringList dibujados(QWidget& ventana, const QTemporaryDir& carpeta)
{
    const QString ruta = carpeta.filePath(QStringLiteral("textos.jsonl"));
    QFile::remove(ruta);
    if (!RevisionDeTextos::anotar(ventana, QStringLiteral("cifras"), ruta))
        return {};
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList textos;
    for (const QJsonValue& t : QJsonDocument::fromJson(f.readAll().trimmed()).object().value(QStringLiteral("textos")).toArray())
        textos << t.toObject().value(QStringLiteral("texto")).toString();
    return textos;
}

QString pdfATexto(const QByteArray& pdf, const QTemporaryDir& carpeta)
{
    const QString ruta = carpeta.filePath(QStringLiteral("cifras.pdf"));
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly) || f.write(pdf) != pdf.size())
        return {};
    f.close();
    QProcess proceso;
    proceso.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), ruta, QStringLiteral("-")});
    if (!proceso.waitForFinished(30000))
        return {};
    return QString::fromUtf8(proceso.readAllStandardOutput()).simplified();
}

QString lectura(const EstudioFacade& e, const QString& rotulo)
{
    for (const Lectura& l : e.lecturas())
        if (l.rotulo == rotulo)
            return l.valor + QStringLiteral(" ") + l.referencia;
    return {};
}

enum class Lugar {
    analisisModos,        // the analysis view, modes tab
    analisisBarra,        // the analysis view's status-bar readings
    analisisMezcla,       // the analysis view's band mixer
    disenoBarra,
    disenoMezcla,
    disenoAntesYDespues,  // the design's before-and-after chart and "Lo que promete" beside it
    ventanaDeToma,        // the take window's finished take
    verificacion,         // the verification dialog
    informe,              // the report with its annex
    acta,
};

enum class Cantidad { schroeder, schroederDelTrabajo, margen, bandasAnalisis, bandasDiseno, bandasPrometidas, promesa };

} // namespace

Q_DECLARE_METATYPE(Lugar)
Q_DECLARE_METATYPE(Cantidad)

class PruebaUnaCifra : public QObject {
    Q_OBJECT
    QTemporaryDir carpeta;

    // What `lugar` shows of the project, all its texts in one.
    QString enElLugar(Estudio& b, Lugar lugar)
    {
        EstudioFacade& e = b.m();
        const auto enLaVista = [&](Vista vista, EstudioFacade::PestanaDeAnalisis pestana) {
            e.ponerVista(vista);
            e.ponerPestanaDeAnalisis(pestana);
            Estudio::asentar();
            QTest::qWait(50);
            b.ventana->repaint();
            return dibujados(*b.ventana, carpeta).join(u'\n');
        };
        using P = EstudioFacade::PestanaDeAnalisis;
        switch (lugar) {
        case Lugar::analisisModos: return enLaVista(Vista::analisis, P::modos);
        case Lugar::analisisBarra:
            e.ponerVista(Vista::analisis);
            return lectura(e, QStringLiteral("Bandas dentro del objetivo"));
        case Lugar::analisisMezcla:
            e.ponerVista(Vista::analisis);
            e.ponerPestanaDeAnalisis(P::decaimiento);
            return e.mezcla().resumen;
        case Lugar::disenoBarra:
            e.ponerVista(Vista::diseno);
            return lectura(e, QStringLiteral("Bandas dentro del objetivo"));
        case Lugar::disenoMezcla:
            e.ponerVista(Vista::diseno);
            return e.mezcla().resumen;
        case Lugar::disenoAntesYDespues: {
            e.ponerVista(Vista::diseno);
            e.ponerPestanaDeDiseno(EstudioFacade::PestanaDeDiseno::antesYDespues);
            Estudio::asentar();
            QTest::qWait(50);
            b.ventana->repaint();
            return dibujados(*b.ventana, carpeta).join(u'\n');
        }
        case Lugar::ventanaDeToma: {
            // The take just finished is the one the margin is read from, as the model holds
            // it when a take ends.
            const Toma& toma = e.proyecto()->barridos.back().tomas.front();
            std::vector<Decaimiento::Banda> bandas(Bandas::cuantas);
            for (size_t i = 0; i < bandas.size(); ++i) {
                bandas[i].centro = Bandas::centros[i];
                bandas[i].margen = i < toma.margen.size() ? toma.margen[i] : 0;
                bandas[i].t20 = i < toma.t20.size() ? toma.t20[i] : std::nullopt;
                bandas[i].valida = i < toma.valida.size() && toma.valida[i];
                if (!bandas[i].valida)
                    bandas[i].motivo = QStringLiteral("la recta no ajusta");
            }
            e.ponerUltimaToma(bandas);
            VentanaDeToma ventana(e);
            ventana.resize(760, 560);
            ventana.show();
            (void)QTest::qWaitForWindowExposed(&ventana);
            e.ponerPantallaDeToma(PantallaDeToma::terminada(toma.posicion));
            Estudio::asentar();
            ventana.repaint();
            return dibujados(ventana, carpeta).join(u'\n');
        }
        case Lugar::verificacion: {
            ModalVerificacion m(e);
            return m.frase() + QStringLiteral("\n") + m.textoDeBandas();
        }
        case Lugar::informe: {
            Informe::Opciones o = Informe::opcionesDe(e);
            o.anexo = true;
            const QStringList nombres{"Resumen", "Mediciones", "Propuesta", "Anexo ISO"};
            return pdfATexto(Informe::renderizar(Informe::paginas(std::make_shared<const EntradaDelInforme>(
                                                                      Informe::entradaDe(e, *e.proyecto())),
                                                                  nombres, o),
                                                 Informe::papelDe(e)),
                             carpeta);
        }
        case Lugar::acta:
            return pdfATexto(Informe::acta(Informe::entradaDe(e, *e.proyecto())), carpeta);
        }
        return {};
    }

    // The figure of `cantidad` as its one computation gives it, in the shape `patron`
    // fills: one or two arguments.
    QStringList cifra(EstudioFacade& e, Cantidad cantidad)
    {
        switch (cantidad) {
        case Cantidad::schroeder: return {QString::number(Tratamiento::schroederEnHercios(e.schroederMedido()))};
        case Cantidad::schroederDelTrabajo: return {QString::number(Tratamiento::schroederEnHercios(e.promesa().schroeder))};
        case Cantidad::margen: {
            // The smallest margin of the first take of the last set, as the annex gives it.
            const std::vector<double>& m = e.proyecto()->barridos.back().tomas.front().margen;
            return {Medicion::textoDeMargen(*std::min_element(m.begin(), m.end()))};
        }
        case Cantidad::bandasAnalisis: {
            const Tratamiento::CuentaDeBandas c = Tratamiento::contarBandas(
                e.medido()->t20, Ajustes::compartidos().objetivo(*e.proyecto(), Acustica::volumen(e.proyecto()->recinto())),
                e.proyecto()->plan.nivel, e.schroederMedido());
            return {QString::number(c.dentro), QString::number(c.cuentan)};
        }
        case Cantidad::bandasDiseno:
            return {QString::number(e.bandasDentro(e.prediccion())), QString::number(Cifras::bandasQueCuentan(e))};
        case Cantidad::promesa: {
            // Today is the set the promise stands on (the one before the works), the active
            // proposal as the design counts it, both over the bands the design counts.
            std::vector<double> hoy(Bandas::cuantas, 0.0);
            const auto medido = e.medidoDeLaPromesa();
            for (size_t i = 0; medido && i < hoy.size() && i < medido->tiempo.size(); ++i)
                hoy[i] = medido->tiempo[i].value_or(0.0);
            const QStringList prometidas = cifra(e, Cantidad::bandasDiseno);
            return {QString::number(e.bandasDentro(hoy)), prometidas.front(), prometidas.back()};
        }
        case Cantidad::bandasPrometidas: {
            const auto bandas = Cifras::bandasVerificadas(e);
            const auto dentro = std::count_if(bandas.begin(), bandas.end(), [](const auto& b) { return b.dentro; });
            return {QString::number(dentro), QString::number(bandas.size())};
        }
        }
        return {};
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(carpeta.isValid()); }

    void cadaLugarLeeLoMismo_data()
    {
        QTest::addColumn<Cantidad>("cantidad");
        QTest::addColumn<Lugar>("lugar");
        QTest::addColumn<QString>("patron");
        using C = Cantidad;
        using L = Lugar;
        QTest::newRow("Schroeder · análisis, modos") << C::schroeder << L::analisisModos << "Schroeder %1 Hz · medida";
        QTest::newRow("Schroeder · verificación") << C::schroederDelTrabajo << L::verificacion << "Debajo de %1 Hz";
        QTest::newRow("Schroeder · informe") << C::schroederDelTrabajo << L::informe << "Debajo de %1 Hz mandan los modos";
        QTest::newRow("Schroeder · diseño, antes y después") << C::schroederDelTrabajo << L::disenoAntesYDespues << "\nSchroeder %1 Hz · medida\n";
        QTest::newRow("margen · anexo") << C::margen << L::informe << "margen mín. %1";
        QTest::newRow("margen · ventana de toma") << C::margen << L::ventanaDeToma << "\n%1\n";
        QTest::newRow("bandas · barra de análisis") << C::bandasAnalisis << L::analisisBarra << "%1 de %2";
        QTest::newRow("bandas · mezcla de análisis") << C::bandasAnalisis << L::analisisMezcla << "%1 / %2";
        QTest::newRow("bandas · barra de diseño") << C::bandasDiseno << L::disenoBarra << "%1 de %2";
        QTest::newRow("bandas · mezcla de diseño") << C::bandasDiseno << L::disenoMezcla << "%1 / %2";
        QTest::newRow("bandas · lo que promete") << C::promesa << L::disenoAntesYDespues << "\n%1 → %2 de %3\n";
        QTest::newRow("prometidas · verificación") << C::bandasPrometidas << L::verificacion << "\n%1 de %2";
        QTest::newRow("prometidas · acta") << C::bandasPrometidas << L::acta << "Bandas dentro de lo prometido %1 de %2";
    }
    void cadaLugarLeeLoMismo()
    {
        QFETCH(Cantidad, cantidad);
        QFETCH(Lugar, lugar);
        QFETCH(QString, patron);
        Estudio b(medido());
        QVERIFY(b.m().proyecto() && b.m().proyecto()->nombre == QStringLiteral("Una cifra"));
        const QStringList valores = cifra(b.m(), cantidad);
        QString esperado = patron;
        for (const QString& v : valores)
            esperado = esperado.arg(v);
        const QString texto = QStringLiteral("\n") + enElLugar(b, lugar) + QStringLiteral("\n");
        QVERIFY2(texto.contains(esperado),
                 qPrintable(QStringLiteral("«%1» no está en:\n%2").arg(esperado.trimmed(), texto.right(6000))));
    }

    // The project is one where the figures could part: margins past what a microphone
    // shows, the open set's Schroeder frequency (after) apart from the promise's (before),
    // counts that differ by view.
    void elProyectoSePrestaALaPrueba()
    {
        Estudio b(medido());
        EstudioFacade& e = b.m();
        QCOMPARE(cifra(e, Cantidad::margen), QStringList{QStringLiteral("> 90 dB")});
        QVERIFY(std::abs(e.schroederMedido() - 2000 * std::sqrt(0.46 / 60)) < 1);
        QVERIFY(std::abs(e.promesa().schroeder - 2000 * std::sqrt(1.1 / 60)) < 1);
        QVERIFY(Cifras::bandasVerificadas(e).size() > 0);
    }
};

QTEST_MAIN(PruebaUnaCifra)
#include "tst_una_cifra_por_cantidad.moc"
