// One quantity, one figure: a measured sample read where each of its figures shows (the
// bands strip of every view, the Schroeder frequency, the target, the report's sheets),
// and an insulation sample's rating named where it shows, each place as the person reads
// it, every cell an exact text.

#include "LecturaDePdf.h"
#include "Muestras.h"
#include "tests/graficas/TextosPintados.h"

#include "Dominio/Tratamiento/Schroeder.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Ajustes/Datos.h"
#include "Negocio/Archivo/Archivo.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Negocio/Inicio/InicioFacade.h"
#include "Pantallas/Aislamiento/TarjetasPro.h"
#include "Pantallas/Analisis/GraficaModos.h"
#include "Pantallas/Analisis/GraficaRespuesta.h"
#include "Pantallas/Diseno/CurvasDeVersiones.h"
#include "Pantallas/Estudio/BarraDeEstado.h"
#include "Pantallas/Informe/DelEstudio.h"
#include "Pantallas/Informe/PaginasDelInforme.h"
#include "Pantallas/Inicio/ModalTrabajo.h"
#include "Pantallas/Inspector/Secciones.h"
#include "Pantallas/Paneles/PanelProyecto.h"
#include "Pantallas/Salidas/ModalExportar.h"
#include "Pantallas/Salidas/ModalVerificacion.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"

#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {


// The status bar's reading titled `titulo` in view `v`: "value · reference".
QString lectura(EstudioFacade& e, Vista v, const QString& titulo)
{
    e.ponerVista(v);
    for (const Lectura& l : e.lecturas())
        if (l.rotulo == titulo)
            return l.valor + QStringLiteral(" · ") + l.referencia
                   + (l.estado.tipo == Lectura::Estado::Tipo::acento ? QStringLiteral(" · ") + l.estado.texto : QString());
    return QStringLiteral("(sin «%1»)").arg(titulo);
}

// The bands strip of view `v`.
QString franja(EstudioFacade& e, Vista v)
{
    e.ponerVista(v);
    return e.mezcla().resumen;
}

// Every text of a widget tree: labels as they read, rows as "label · value".
QString textos(QWidget* w)
{
    QStringList lista;
    for (const QLabel* l : w->findChildren<QLabel*>())
        lista << l->text();
    for (const Renglon* r : w->findChildren<Renglon*>()) {
        const auto [etiqueta, valor] = r->mostrados(1000);
        lista << etiqueta + QStringLiteral(" · ") + valor;
    }
    return lista.join(QLatin1Char('\n'));
}

// The line of `todo` that holds `clave`, trimmed; the whole text when none does.
QString renglonCon(const QString& todo, const QString& clave)
{
    for (const QString& l : todo.split(QLatin1Char('\n')))
        if (l.contains(clave))
            return l.simplified();
    return todo;
}

// The design's before-and-after chart: the label of its Schroeder line.
QString schroederDelDiseno(EstudioFacade& m)
{
    const auto datos = CurvasDeVersiones::datos(m, false);
    return datos ? CurvasDeVersiones::rotuloDeSchroeder(*datos) : QStringLiteral("(sin datos)");
}

// The Schroeder label an analysis chart draws, as its paint draws it.
template <class G>
QString schroederDeLaGrafica(EstudioFacade& m)
{
    m.ponerVista(Vista::analisis);
    G grafica(m);
    const QSize tamano(900, 420);
    TextosPintados textos(tamano);
    QPainter p(&textos);
    grafica.lienzo()->pintarEn(p, tamano);
    p.end();
    for (const QString& t : textos.textos())
        if (t.startsWith(QStringLiteral("Schroeder")))
            return t;
    return QStringLiteral("(sin Schroeder en «%1»)").arg(textos.textos().join(QStringLiteral(" | ")));
}

// What `donde` reads of the same sample before any sweep, when the Schroeder frequency
// is the drawn room's estimate.
QString sinMedir(const std::function<QString(EstudioFacade&)>& donde)
{
    EstudioFacade modelo;
    modelo.abrir(Muestras::casaReforma(), std::nullopt);
    return donde(modelo);
}

// The airborne sample's rating as its result card and the project tree name it, with or
// without the receiver's reverberation that turns D_w into DnT,w.
QString numeroDelAereo(bool conReverberacion, bool enElArbol)
{
    Proyecto p = Muestras::aereo();
    if (!conReverberacion && p.aislamiento)
        p.aislamiento->reverberacion.reset();
    EstudioFacade modelo;
    modelo.abrir(p, std::nullopt);
    if (enElArbol) {
        PanelProyecto panel(modelo);
        for (const PanelProyecto::Grupo& g : panel.arbol())
            if (g.titulo == u"Resultado" && !g.hojas.empty())
                return g.hojas.front().nombre + QStringLiteral(" · ") + g.hojas.front().meta;
        return QStringLiteral("(sin resultado en el árbol)");
    }
    // The card's figure block: the norm, the figure and the rating's name under it.
    std::unique_ptr<QWidget> tarjeta(TarjetasPro::aereo(modelo, *modelo.proyecto(), 0));
    const QStringList lineas = textos(tarjeta.get()).split(QLatin1Char('\n'));
    const qsizetype norma = lineas.indexOf(QStringLiteral("ISO 717-1"));
    return norma < 0 || norma + 2 >= lineas.size() ? lineas.join(QLatin1Char('\n'))
                                                   : lineas.mid(norma + 1, 2).join(QStringLiteral(" · "));
}

} // namespace

Q_DECLARE_METATYPE(std::function<QString(EstudioFacade&)>)

class PruebaUnaCifra : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta;
    std::unique_ptr<EstudioFacade> e;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(carpeta.isValid());
        qputenv("QUILVANO_CARPETA", carpeta.path().toUtf8());
        const QString preferencias = carpeta.filePath(QStringLiteral("preferencias"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, preferencias);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, preferencias);
        QSettings().clear();
        Ajustes::compartidos().asignar(&Ajustes::Datos::ajustarAlVolumen, true);
        const Proyecto p = Muestras::casaReformaMedida();
        const QString ruta = carpeta.filePath(QStringLiteral("casa.qlv"));
        Archivo::guardar(p, ruta, Archivo::Paquete::nuevo);
        e = std::make_unique<EstudioFacade>();
        e->abrir(p, ruta);
        Informe::conectar(*e);
    }

    void cleanupTestCase() { e.reset(); }

    void cadaCifraSeLeeIgual_data()
    {
        QTest::addColumn<std::function<QString(EstudioFacade&)>>("donde");
        QTest::addColumn<QString>("texto");
        using F = std::function<QString(EstudioFacade&)>;

        // The bands strip counts over the same bands in every view.
        QTest::newRow("franja · medición") << F([](EstudioFacade& m) { return franja(m, Vista::medicion); }) << "3 / 5";
        QTest::newRow("franja · análisis") << F([](EstudioFacade& m) { return franja(m, Vista::analisis); }) << "3 / 5";
        QTest::newRow("franja · diseño") << F([](EstudioFacade& m) { return franja(m, Vista::diseno); }) << "3 / 5";
        QTest::newRow("bandas · barra de análisis")
            << F([](EstudioFacade& m) { return lectura(m, Vista::analisis, QStringLiteral("Bandas dentro del objetivo")); })
            << "3 · de 5";

        // The Schroeder frequency: the measured one everywhere, and said to be measured.
        QTest::newRow("Schroeder · barra del recinto")
            << F([](EstudioFacade& m) { return lectura(m, Vista::recinto, QStringLiteral("Frecuencia de Schroeder")); })
            << "173 Hz · medida · abajo mandan los modos";
        QTest::newRow("Schroeder · tarjeta del recinto") << F([](EstudioFacade& m) {
            std::unique_ptr<QWidget> w(Secciones::resumen(m, *m.proyecto()));
            const QString todo = textos(w.get());
            const qsizetype donde = todo.indexOf(QStringLiteral("SCHROEDER"));
            return donde < 0 ? todo : todo.mid(donde).section(QLatin1Char('\n'), 0, 1).replace(QLatin1Char('\n'), QLatin1Char(' '));
        }) << "SCHROEDER · MEDIDA 173";
        QTest::newRow("Schroeder · diálogo de verificación") << F([](EstudioFacade& m) {
            return ModalVerificacion::cuentas(m).grafica.rotuloDeSchroeder();
        }) << "Schroeder 173 Hz · medida";
        QTest::newRow("Schroeder · diseño, antes y después") << F(schroederDelDiseno) << "Schroeder 173 Hz · medida";
        QTest::newRow("Schroeder · análisis, respuesta") << F(schroederDeLaGrafica<GraficaRespuesta>)
                                                         << "Schroeder 173 Hz · medida";
        QTest::newRow("Schroeder · análisis, modos") << F(schroederDeLaGrafica<GraficaModos>) << "Schroeder 173 Hz · medida";
        // Before any sweep every place says the figure is the drawn room's estimate.
        QTest::newRow("Schroeder estimada · barra del recinto") << F([](EstudioFacade&) {
            return sinMedir([](EstudioFacade& m) { return lectura(m, Vista::recinto, QStringLiteral("Frecuencia de Schroeder")); });
        }) << "203 Hz · abajo mandan los modos · ESTIMADA";
        // The bar of the default window leaves the references out; the estimate's mark stays.
        QTest::newRow("Schroeder estimada · barra estrecha") << F([](EstudioFacade&) {
            return sinMedir([](EstudioFacade& m) {
                m.ponerVista(Vista::recinto);
                BarraDeEstado barra(m);
                barra.resize(760, 28);
                const QString forma = barra.forma() == BarraDeEstado::Forma::completa ? QStringLiteral("completa")
                                                                                      : QStringLiteral("recortada");
                TextosPintados pintados(barra.size());
                barra.render(&pintados);
                const QStringList textos = pintados.textos();
                const qsizetype hz = textos.indexOf(QStringLiteral("203 Hz"));
                return forma + QStringLiteral(" · ")
                       + (hz >= 0 && hz + 1 < textos.size() ? textos[hz] + QStringLiteral(" ") + textos[hz + 1]
                                                             : textos.join(QStringLiteral(" | ")));
            });
        }) << "recortada · 203 Hz ESTIMADA";
        QTest::newRow("Schroeder estimada · diseño, antes y después")
            << F([](EstudioFacade&) { return sinMedir(schroederDelDiseno); }) << "Schroeder 203 Hz · estimada";
        QTest::newRow("Schroeder estimada · análisis, respuesta")
            << F([](EstudioFacade&) { return sinMedir(schroederDeLaGrafica<GraficaRespuesta>); })
            << "Schroeder 203 Hz · estimada";
        QTest::newRow("Schroeder estimada · diálogo de verificación") << F([](EstudioFacade&) {
            return sinMedir([](EstudioFacade& m) { return ModalVerificacion::cuentas(m).grafica.rotuloDeSchroeder(); });
        }) << "Schroeder 203 Hz · estimada";
        QTest::newRow("Schroeder · informe") << F([](EstudioFacade& m) {
            return QStringLiteral("%1 Hz").arg(Tratamiento::schroederEnHercios(Informe::entradaDe(m, *m.proyecto()).schroeder));
        }) << "173 Hz";

        // The target stretched to the room's volume says so wherever it shows.
        QTest::newRow("objetivo · barra del recinto")
            << F([](EstudioFacade& m) { return lectura(m, Vista::recinto, QStringLiteral("Reverberación estimada")).section(QStringLiteral(" · "), 1); })
            << "buscas 0.40";
        QTest::newRow("objetivo · barra de análisis")
            << F([](EstudioFacade& m) { return lectura(m, Vista::analisis, QStringLiteral("Reverberación medida")).section(QStringLiteral(" · "), 1); })
            << "buscas 0.40";
        QTest::newRow("objetivo · tarjeta de análisis") << F([](EstudioFacade& m) {
            m.ponerVista(Vista::analisis);
            std::unique_ptr<QWidget> w(Secciones::analisis(m, *m.proyecto()));
            return renglonCon(textos(w.get()), QStringLiteral("Objetivo · "));
        }) << "Objetivo · 0.40 s";
        QTest::newRow("objetivo · proyecto nuevo") << F([](EstudioFacade& m) {
            // The new-project dialog, its use chosen as the sample's: the note and the line
            // that says the time will follow the room's volume.
            InicioFacade inicio;
            inicio.elegir(m.proyecto()->uso);
            ModalTrabajo modal(inicio);
            const QLabel* ajuste = modal.findChild<QLabel*>(QStringLiteral("ajusteAlVolumen"));
            return ModalTrabajo::eleccion(inicio) + QStringLiteral(" · ") + (ajuste ? ajuste->text() : QStringLiteral("(sin ajuste)"));
        }) << "Elegido: Sala de control · 0.40 s ±0.08 · NC-25 · Cada tiempo se ajusta luego al volumen de la sala (Ajustes "
              "· Objetivos por uso).";
        QTest::newRow("objetivo · proyecto nuevo, fila propia") << F([](EstudioFacade&) {
            // A use whose row the person rewrote in the settings: the dialog reads that row.
            Ajustes& ajustes = Ajustes::compartidos();
            std::map<QString, Objetivo> propios = ajustes.d().objetivos;
            propios[QStringLiteral("otro")] = Objetivo{0.7, 0.12, 28, QStringLiteral("tuyo")};
            ajustes.asignar(&Ajustes::Datos::objetivos, propios);
            InicioFacade inicio;
            inicio.elegir(UsoDelCuarto::otro);
            return ModalTrabajo::eleccion(inicio);
        }) << "Elegido: Otro · 0.70 s ±0.12 · NC-28";
        QTest::newRow("objetivo · informe") << F([](EstudioFacade& m) {
            const QString texto = Muestras::plano(LecturaDePdf::leer(Informe::pdf(m, *m.proyecto())).texto);
            const auto hallado = QRegularExpression(QStringLiteral("para una [^;]*?se busca \\d+\\.\\d+ s\\.")).match(texto);
            return hallado.hasMatch() ? hallado.captured() : texto;
        }) << "para una sala de control se busca 0.40 s.";

        // The rating's name follows the result, not its note: a preliminary D_w is never DnT,w.
        QTest::newRow("número · tarjeta, sin reverberación")
            << F([](EstudioFacade&) { return numeroDelAereo(false, false); }) << "57 · D_w (dB)";
        QTest::newRow("número · árbol, sin reverberación")
            << F([](EstudioFacade&) { return numeroDelAereo(false, true); }) << "D_w · 57 dB";
        QTest::newRow("número · tarjeta, completo")
            << F([](EstudioFacade&) { return numeroDelAereo(true, false); }) << "58 · DnT,w (dB)";
        QTest::newRow("número · árbol, completo")
            << F([](EstudioFacade&) { return numeroDelAereo(true, true); }) << "DnT,w · 58 dB";

        // The report's sheets: the status bar, the export dialog and the written file.
        QTest::newRow("hojas · barra de salidas")
            << F([](EstudioFacade& m) { return lectura(m, Vista::salidas, QStringLiteral("Informe")).section(QStringLiteral(" · "), 0, 0); })
            << "6 págs.";
        QTest::newRow("hojas · diálogo de exportar") << F([](EstudioFacade& m) {
            ModalExportar modal(m);
            return modal.nota();
        }) << "6 páginas";
        QTest::newRow("hojas · PDF escrito") << F([](EstudioFacade& m) {
            return QStringLiteral("%1 páginas").arg(LecturaDePdf::leer(Informe::pdf(m, *m.proyecto())).paginas);
        }) << "6 páginas";
    }

    void cadaCifraSeLeeIgual()
    {
        QFETCH(std::function<QString(EstudioFacade&)>, donde);
        QFETCH(QString, texto);
        QCOMPARE(donde(*e), texto);
    }
};

QTEST_MAIN(PruebaUnaCifra)
#include "tst_una_cifra.moc"
