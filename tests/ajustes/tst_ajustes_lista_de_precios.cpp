// A supplier's price list as a person imports it from the settings window: every price
// cell is read as the catalogue's price field reads the same text typed, in the person's
// language; quoted fields, byte-order marks and UTF-16 are honoured; a line that cannot
// be read is refused by its number, and nothing is stored until the person accepts the
// summary. A key of millions of characters is quoted short and never holds the window up.

#include "Escribir.h"

#include "Dominio/Comun/Idioma.h"
#include "Dominio/Comun/Importe.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Ajustes/AjustesFacade.h"
#include "Pantallas/Ajustes/Paginas.h"
#include "Pantallas/Ajustes/VentanaAjustes.h"
#include "Pantallas/Catalogo/FilaDeCatalogo.h"
#include "Pantallas/Catalogo/ResumenDeImportacion.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/CampoNumerico.h"
#include "SistemaDeDiseno/Componentes/Dialogo.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "tests/Pulsar.h"
#include "tests/Teclear.h"

#include <QApplication>
#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <time.h>

#include <memory>
#include <variant>

namespace {

// What became of one price: the number stored, or what the person was told.
using DePrecio = std::variant<double, QString>;

QString comoSeDice(const DePrecio& d)
{
    if (const double* v = std::get_if<double>(&d))
        return QString::number(*v, 'g', 12);
    return QStringLiteral("rechazado: ") + std::get<QString>(d);
}

double cpuDelHiloDeLaVentana()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// A timer on the window's thread that ticks every 10 ms and keeps the most that thread
// ran between two ticks: how long it kept the window from answering. Its own CPU, not the
// wall clock, which on a shared machine counts other programs' turns too.
class PulsoDeLaVentana {
public:
    PulsoDeLaVentana()
    {
        QObject::connect(&reloj_, &QTimer::timeout, &reloj_, [this] {
            const double ahora = cpuDelHiloDeLaVentana();
            peorCpu_ = std::max(peorCpu_, ahora - antes_);
            antes_ = ahora;
        });
        antes_ = cpuDelHiloDeLaVentana();
        reloj_.start(10);
    }
    double peorCpu() const { return peorCpu_; }

private:
    QTimer reloj_;
    double antes_ = 0;
    double peorCpu_ = 0;
};

QByteArray enUtf16(const QString& texto, QStringConverter::Encoding codificacion)
{
    QStringEncoder codificador(codificacion, QStringConverter::Flag::WriteBom);
    return codificador.encode(texto);
}

} // namespace

class PruebaListaDePrecios : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta_;
    std::unique_ptr<Ajustes> ajustes_;
    std::unique_ptr<AjustesFacade> modelo_;
    std::unique_ptr<VentanaAjustes> ventana_;
    QString elegida_;  // the file the open dialog answers with

    Ajustes& ajustes() { return *ajustes_; }
    AjustesFacade& modelo() { return *modelo_; }

    QString lista(const QByteArray& contenido)
    {
        const QString ruta = carpeta_.filePath(QStringLiteral("listas/lista.csv"));
        escribir(ruta, contenido);
        return ruta;
    }

    // The model's answer to a list: waits for its summary, or for the end of an import
    // that had nothing to ask.
    bool leer(const QString& ruta)
    {
        QSignalSpy terminado(&modelo(), &AjustesFacade::preciosImportados);
        modelo().importarPreciosDe(ruta);
        return QTest::qWaitFor([&] { return modelo().importacion() || terminado.count() > 0; }, 20000);
    }

    // A fresh settings record and model, as at the start of a test.
    void reiniciar()
    {
        ventana_.reset();
        modelo_.reset();
        ajustes_.reset();
        Catalogo::fijarPreciosPropios({});
        QSettings().clear();
        ajustes_ = Ajustes::cargar(QStringLiteral("ajustes.v2"));
        modelo_ = std::make_unique<AjustesFacade>(*ajustes_);
    }

    void abrirVentana()
    {
        ventana_ = std::make_unique<VentanaAjustes>(modelo());
        ventana_->resize(900, 640);
        ventana_->show();
        QVERIFY(QTest::qWaitForWindowExposed(ventana_.get()));
        Pulsar::traerALaVista(ventana_->fila(QStringLiteral("catalogo")));
        PULSAR(ventana_->fila(QStringLiteral("catalogo")));
        QCOMPARE(modelo().seccion(), AjustesFacade::Seccion::catalogo);
    }

    void clic(QWidget* w)
    {
        Pulsar::traerALaVista(w);
        PULSAR(w);
    }

    ResumenDeImportacion* resumen() const
    {
        return ventana_ ? qobject_cast<ResumenDeImportacion*>(ventana_->velo()->dialogo()) : nullptr;
    }

    // What the catalogue's price field of panel-50 makes of `texto` typed and confirmed
    // with Return, in the real window: the price stored, or what the field says.
    DePrecio tecleadoEnElCatalogo(const QString& texto)
    {
        clic(ventana_->pagina()->findChild<Boton*>(QStringLiteral("abrirCatalogo")));
        FilaDeCatalogo* fila = nullptr;
        if (!QTest::qWaitFor([&] { return (fila = ventana_->findChild<FilaDeCatalogo*>(QStringLiteral("panel-50"))) != nullptr; }, 5000))
            return QStringLiteral("(sin fila)");
        CampoNumerico* campo = fila->precio();
        const auto antes = ajustes().d().preciosPropios;
        Pulsar::traerALaVista(campo);
        // What it shows is taken away first, so that nothing typed is an entry too.
        campo->edicion()->setFocus(Qt::MouseFocusReason);
        campo->edicion()->selectAll();
        QTest::keyClick(campo->edicion(), Qt::Key_Delete);
        teclear(campo, texto);
        const QString mensaje = campo->mensaje();
        const auto despues = ajustes().d().preciosPropios;
        modelo().fijarMostrandoCatalogo(false);
        if (despues != antes && despues.count(QStringLiteral("panel-50")))
            return despues.at(QStringLiteral("panel-50")).precio;
        return mensaje;
    }

    // Imports, through the window, a list of a key of `largo` characters that matches
    // nothing and one good line, accepts it, and resizes the window twice: the most CPU the
    // window's thread spent between two ticks of a 10 ms timer meanwhile; none when the
    // import did not come out as it should, or quoted the key whole.
    std::optional<double> turnoMasLargoAlImportar(qsizetype largo)
    {
        QByteArray contenido(largo, 'k');
        contenido += ",5,Prov\npanel-50,7\n";
        elegida_ = lista(contenido);
        contenido.clear();
        const QString cita = largo <= ListaDePrecios::largoDeUnaCita ? QString(largo, u'k') : QString(39, u'k') + QChar(0x2026);
        PulsoDeLaVentana pulso;
        clic(ventana_->pagina()->findChild<Boton*>(QStringLiteral("importar")));
        if (!QTest::qWaitFor([this] { return resumen() != nullptr; }, 30000))
            return std::nullopt;
        bool corto = resumen()->textos().join(u'\n').contains(cita);
        for (const QString& t : resumen()->textos())
            corto = corto && t.size() < 500;
        clic(resumen()->aceptar());
        if (!QTest::qWaitFor([this] { return !modelo().importacion() && !ventana_->velo()->mostrando(); }, 10000))
            return std::nullopt;
        const QString aviso = modelo().aviso().value_or(QString());
        corto = corto && !ventana_->banner()->isHidden() && aviso.size() < 500 && aviso.endsWith(cita + u'.');
        QTest::qWait(300);
        ventana_->resize(700, 600);
        QTest::qWait(100);
        ventana_->resize(900, 640);
        QTest::qWait(200);
        if (!corto || ajustes().d().preciosPropios.at(QStringLiteral("panel-50")).precio != 7.0)
            return std::nullopt;
        return pulso.peorCpu();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(carpeta_.isValid());
        QCoreApplication::setOrganizationName(QStringLiteral("QuilvanoPruebas"));
        QCoreApplication::setApplicationName(QStringLiteral("listaDePrecios"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, carpeta_.path());
        qputenv("QUILVANO_CARPETA", carpeta_.filePath(QStringLiteral("datos")).toUtf8());
        Paginas::dialogos() = {[](const QString&) { return std::optional<QString>(); },
                               [this](const QString&, const QStringList&) {
                                   return elegida_.isEmpty() ? std::nullopt : std::optional<QString>(elegida_);
                               },
                               [](const QString&) { return std::optional<QString>(); }};
    }

    void init()
    {
        reiniciar();
        elegida_.clear();
    }

    void cleanup()
    {
        ventana_.reset();
        modelo_.reset();
        ajustes_.reset();
        Idioma::ponerTabla({});
        Catalogo::fijarPreciosPropios({});
    }

    // Each price cell, in quotation marks and without, read in each language: one price
    // stored, or the line refused with one reason in that language. A quoted cell comes
    // out as the catalogue's price field does with the same text typed, reason and all; an
    // unquoted one whose comma cuts it is refused rather than read as another number.
    void unaCeldaSeLeeComoUnPrecioTecleado_data()
    {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("entreComillas");
        QTest::addColumn<QString>("esperado");  // the price, "rechazado", or "" where the rule decides alone
        struct Celda {
            const char* texto;
            const char* entreComillas;
            const char* sinComillas;
        };
        const Celda celdas[] = {
            {"1.500", "", ""},
            {"1.250,00", "1250", "rechazado"},
            {"12,50", "12.5", "rechazado"},
            {"1e3", "rechazado", "rechazado"},
            {"-3", "rechazado", "rechazado"},
            {"", "rechazado", "rechazado"},
        };
        for (const char* idioma : {"es", "en", "de", "pt-BR"})
            for (const Celda& c : celdas)
                for (const bool comillas : {true, false})
                    QTest::addRow("%s · %s · %s", idioma, c.texto, comillas ? "entre comillas" : "sin comillas")
                        << QString::fromLatin1(idioma) << QString::fromUtf8(c.texto) << comillas
                        << QString::fromUtf8(comillas ? c.entreComillas : c.sinComillas);
    }
    void unaCeldaSeLeeComoUnPrecioTecleado()
    {
        QFETCH(QString, idioma);
        QFETCH(QString, texto);
        QFETCH(bool, entreComillas);
        QFETCH(QString, esperado);
        Idioma::ponerIdioma(idioma);
        const QString celda = entreComillas ? u'"' + texto + u'"' : texto;
        const QString ruta = lista("clave,precio,proveedor\npanel-50," + celda.toUtf8() + ",Prov\n");
        QVERIFY(leer(ruta));
        DePrecio importado;
        if (const auto& i = modelo().importacion()) {
            const ListaDePrecios::Lectura& l = i->lectura;
            QCOMPARE(l.lineas, 1);
            QCOMPARE(l.rechazadas, 0);
            QCOMPARE(l.precios.size(), size_t(1));
            QCOMPARE(l.precios.front().clave, QStringLiteral("panel-50"));
            QCOMPARE(l.precios.front().proveedor, std::optional<QString>(QStringLiteral("Prov")));
            importado = l.precios.front().precio;
            modelo().aceptarImportacion();
            QCOMPARE(ajustes().d().preciosPropios.at(QStringLiteral("panel-50")).precio, std::get<double>(importado));
        } else {
            // Nothing to accept: nothing stored, and the notice says which line was refused.
            QVERIFY(!ajustes().d().preciosPropios.count(QStringLiteral("panel-50")));
            QCOMPARE(modelo().tonoDelAviso(), Aviso::Tono::cuidado);
            QVERIFY(modelo().aviso().value_or(QString()).contains(u'2'));
            // Its reason, as the model read it.
            const auto leida = AjustesFacade::leerListaDePrecios(ruta, AjustesFacade::clavesDelCatalogo());
            QVERIFY(leida.importacion);
            const ListaDePrecios::Lectura& l = leida.importacion->lectura;
            QCOMPARE(l.lineas, 0);
            QCOMPARE(l.rechazadas, 1);
            QCOMPARE(l.primerasRechazadas.front().linea, 2);
            QCOMPARE(l.primerasRechazadas.front().cita, QStringLiteral("panel-50,") + celda + QStringLiteral(",Prov"));
            QVERIFY(!l.primerasRechazadas.front().motivo.isEmpty());
            importado = l.primerasRechazadas.front().motivo;
        }

        reiniciar();
        abrirVentana();
        const DePrecio tecleado = tecleadoEnElCatalogo(texto);
        const QString dicho = comoSeDice(importado);
        // A cut cell may be refused where the typed text reads; it never reads otherwise.
        if (entreComillas || !texto.contains(u',') || std::holds_alternative<double>(importado))
            QCOMPARE(dicho, comoSeDice(tecleado));
        if (esperado == u"rechazado")
            QVERIFY2(std::holds_alternative<QString>(importado), qPrintable(dicho));
        else if (!esperado.isEmpty())
            QCOMPARE(dicho, esperado);
        // German and Portuguese group thousands with a point: never a thousandth of the price.
        if (idioma == u"de" || idioma == u"pt-BR")
            QVERIFY2(dicho != QStringLiteral("1.5") && dicho != QStringLiteral("1.25"), qPrintable(dicho));
    }

    // A spreadsheet saves "Unicode text" as UTF-16 with its byte-order mark, and UTF-8
    // with or without one: each gives the same prices and suppliers as the plain file.
    void cadaCodificacionDaLosMismosPrecios_data()
    {
        QTest::addColumn<QByteArray>("contenido");
        const QString texto = QStringLiteral("clave,precio,proveedor\r\npanel-50,1250.5,Acústica Año\r\n"
                                             "\"nube\",\"$980\",\"Fibras, S.A.\"\r\n");
        QTest::newRow("utf-8") << texto.toUtf8();
        QTest::newRow("utf-8 con marca") << QByteArray("\xEF\xBB\xBF") + texto.toUtf8();
        QTest::newRow("utf-16 LE con marca") << enUtf16(texto, QStringConverter::Utf16LE);
        QTest::newRow("utf-16 BE con marca") << enUtf16(texto, QStringConverter::Utf16BE);
        QTest::newRow("windows-1252") << texto.toLatin1();
    }
    void cadaCodificacionDaLosMismosPrecios()
    {
        QFETCH(QByteArray, contenido);
        QVERIFY(leer(lista(contenido)));
        QVERIFY(modelo().importacion());
        const ListaDePrecios::Lectura& l = modelo().importacion()->lectura;
        const std::vector<ListaDePrecios::Precio> esperados{
            {QStringLiteral("panel-50"), 1250.5, QStringLiteral("Acústica Año")},
            {QStringLiteral("nube"), 980, QStringLiteral("Fibras, S.A.")}};
        QCOMPARE(l.precios, esperados);
        QCOMPARE(l.rechazadas, 0);
        QCOMPARE(l.sinCasar, 0);
    }

    // A NUL is no character of a price list: its line is refused by number, whether the
    // NUL stands in a key (which then names no key as unmatched) or in a price; in UTF-16
    // too. The other lines are read.
    void unNuloRechazaSuLinea_data()
    {
        QTest::addColumn<QByteArray>("contenido");
        QTest::addColumn<qint64>("linea");
        const QByteArray enLaClave = QByteArray("panel-50,5\npanel") + '\0' + "-100,7\nnube,9\n";
        const QByteArray enElPrecio = QByteArray("panel-50,5\npanel-100,7") + '\0' + "\nnube,9\n";
        QTest::newRow("en la clave") << enLaClave << qint64(2);
        QTest::newRow("en el precio") << enElPrecio << qint64(2);
        QTest::newRow("en el precio, utf-16")
            << enUtf16(QString::fromUtf8(enElPrecio.constData(), enElPrecio.size()), QStringConverter::Utf16LE) << qint64(2);
        QTest::newRow("en la primera línea") << QByteArray(1, '\0') + "clave,precio\npanel-50,5\nnube,9\n" << qint64(1);
    }
    void unNuloRechazaSuLinea()
    {
        QFETCH(QByteArray, contenido);
        QFETCH(qint64, linea);
        QVERIFY(leer(lista(contenido)));
        QVERIFY(modelo().importacion());
        const ListaDePrecios::Lectura& l = modelo().importacion()->lectura;
        QCOMPARE(l.rechazadas, 1);
        QCOMPARE(l.primerasRechazadas.front().linea, linea);
        QCOMPARE(l.primerasRechazadas.front().motivo, QStringLiteral("Tiene un carácter nulo."));
        QVERIFY(!l.primerasRechazadas.front().cita.contains(QChar(0)));
        QCOMPARE(l.sinCasar, 0);
        QCOMPARE(l.lineas, 2);
        QCOMPARE(l.precios.back().clave, QStringLiteral("nube"));
    }

    // Quotation marks keep commas inside a field; two marks stand for one. A field whose
    // marks do not close, or with text after them, refuses its line instead of reading
    // what follows as another field.
    void lasComillasGuardanSusComas_data()
    {
        QTest::addColumn<QByteArray>("linea");
        QTest::addColumn<QString>("proveedor");  // empty: refused
        QTest::addColumn<QString>("motivo");
        QTest::newRow("proveedor con coma") << QByteArray("panel-50,\"1.250,00\",\"Acústica, Norte\"") << "Acústica, Norte"
                                            << QString();
        QTest::newRow("comillas dobladas") << QByteArray("panel-50,9,\"El \"\"Bajío\"\"\"") << "El \"Bajío\"" << QString();
        QTest::newRow("blancos alrededor") << QByteArray(" \"panel-50\" , \"9\" ,\tProv ") << "Prov" << QString();
        QTest::newRow("sin cerrar") << QByteArray("panel-50,\"9,Prov") << QString()
                                    << "Unas comillas abren un campo y no lo cierran.";
        QTest::newRow("texto tras las comillas") << QByteArray("panel-50,\"9\"0,Prov") << QString()
                                                 << "Tras las comillas que cierran un campo sigue texto sin una coma.";
        QTest::newRow("sin coma") << QByteArray("panel-50;9;Prov") << QString()
                                  << "Le falta la coma entre la clave y el precio.";
        // A supplier is a name the settings keep and the quotations carry: no longer than one.
        QTest::newRow("proveedor de 5000 caracteres") << "panel-50,9," + QByteArray(5000, 'p') << QString()
                                                      << "Un nombre no pasa de 4096 caracteres; este tiene 5000.";
        QTest::newRow("espacio entre las cifras") << QByteArray("panel-50,\"$1 250.00\"") << QString()
                                                  << "Escribe solo el número, sin letras: 1250 o 12.5";
    }
    void lasComillasGuardanSusComas()
    {
        QFETCH(QByteArray, linea);
        QFETCH(QString, proveedor);
        QFETCH(QString, motivo);
        QVERIFY(leer(lista("clave,precio,proveedor\n" + linea + "\nnube,5\n")));
        QVERIFY(modelo().importacion());
        const ListaDePrecios::Lectura& l = modelo().importacion()->lectura;
        if (!proveedor.isEmpty()) {
            QCOMPARE(l.rechazadas, 0);
            QCOMPARE(l.precios.front().clave, QStringLiteral("panel-50"));
            QCOMPARE(l.precios.front().proveedor, std::optional<QString>(proveedor));
            return;
        }
        QCOMPARE(l.rechazadas, 1);
        QCOMPARE(l.primerasRechazadas.front().linea, 2);
        QCOMPARE(l.primerasRechazadas.front().motivo, motivo);
        QCOMPARE(l.lineas, 1);
    }

    // The list waits for the person: nothing is stored until accepted, a cancel stores
    // nothing, and accepting stores every price in one write with the notice after it.
    void nadaSeGuardaHastaAceptar()
    {
        const QString ruta = lista("panel-50,10,Uno\npanel-100,20\nx,1\npanel-50,\"1,5\"\n");
        const Ajustes::Datos antes = ajustes().d();
        QVERIFY(leer(ruta));
        QVERIFY(modelo().importacion());
        QCOMPARE(ajustes().d(), antes);
        QCOMPARE(modelo().importacion()->archivo, QStringLiteral("lista.csv"));
        QSignalSpy terminado(&modelo(), &AjustesFacade::preciosImportados);
        modelo().cancelarImportacion();
        QCOMPARE(terminado.count(), 1);
        QVERIFY(!modelo().importacion());
        QCOMPARE(ajustes().d(), antes);

        QVERIFY(leer(ruta));
        QSignalSpy guardados(&ajustes(), &Ajustes::cambio);
        modelo().aceptarImportacion();
        QCOMPARE(guardados.count(), 1);
        QVERIFY(!modelo().importacion());
        QCOMPARE(terminado.count(), 2);
        const auto& precios = ajustes().d().preciosPropios;
        QCOMPARE(precios.at(QStringLiteral("panel-50")).precio, 1.5);
        QVERIFY(!precios.at(QStringLiteral("panel-50")).proveedor);
        QCOMPARE(precios.at(QStringLiteral("panel-100")).precio, 20.0);
        QCOMPARE(modelo().aviso(), std::optional<QString>(QStringLiteral("Se actualizaron 3 precios. No casó 1 clave: x.")));
        QCOMPARE(modelo().tonoDelAviso(), Aviso::Tono::cuidado);
        QCOMPARE(Ajustes::cargar(QStringLiteral("ajustes.v2"))->d().preciosPropios, precios);
    }

    // Two lists asked for one after the other: the one asked for last waits, whichever
    // is read first; the other, a long list read after it, does not take its place.
    void laUltimaListaPedidaEsLaQueEspera()
    {
        QByteArray larga;
        for (int i = 0; i < 200000; ++i)
            larga += "panel-50," + QByteArray::number(i) + ",Larga\n";
        const QString primera = carpeta_.filePath(QStringLiteral("listas/larga.csv"));
        escribir(primera, larga);
        const QString segunda = carpeta_.filePath(QStringLiteral("listas/corta.csv"));
        escribir(segunda, "nube,5,Corta\n");
        QSignalSpy cambios(&modelo(), &AjustesFacade::overlaysCambio);
        modelo().importarPreciosDe(primera);
        modelo().importarPreciosDe(segunda);
        QTRY_VERIFY_WITH_TIMEOUT(modelo().importacion(), 20000);
        // Time for the long one to be read and answer too.
        QTest::qWait(1500);
        QCOMPARE(modelo().importacion()->archivo, QStringLiteral("corta.csv"));
        QCOMPARE(modelo().importacion()->lectura.lineas, 1);
        QCOMPARE(cambios.count(), 1);
    }

    // The person's way in German: a supplier's file with grouped prices in quotation
    // marks, a figure that reads two ways and a decimal comma unquoted. The summary says
    // what would be stored and which lines are refused, in German; accepting stores the
    // prices with their suppliers, and the banner says so.
    void unaListaAlemanaSeAceptaEnLaVentana()
    {
        Idioma::ponerIdioma(QStringLiteral("de"));
        elegida_ = lista("Schlüssel,Preis,Lieferant\n"
                         "panel-100,1.500,Proveedor A\n"
                         "panel-50,\"1.250,00\",Proveedor B\n"
                         "nube,\"2.340,50\",\"Akustik Nord, Köln\"\n"
                         "trampa,12,50\n");
        abrirVentana();
        clic(ventana_->pagina()->findChild<Boton*>(QStringLiteral("importar")));
        QTRY_VERIFY_WITH_TIMEOUT(resumen(), 20000);
        // "1.500" is stored only where the typed rule reads it, and never as 1.5.
        const std::optional<double> milQuinientos = Importe::leer(QStringLiteral("1.500")).valor;
        QVERIFY(milQuinientos != std::optional<double>(1.5));
        const QStringList textos = resumen()->textos();
        const QString todo = textos.join(u'\n');
        QVERIFY2(todo.contains(milQuinientos ? QStringLiteral("3 Preise werden als deine gespeichert")
                                             : QStringLiteral("2 Preise werden als deine gespeichert")),
                 qPrintable(todo));
        QVERIFY2(todo.contains(QStringLiteral("Zeile 5 · „trampa,12,50“")), qPrintable(todo));
        QVERIFY2(todo.contains(QStringLiteral("Ein Komma teilt den Preis")), qPrintable(todo));
        if (!milQuinientos)
            QVERIFY2(todo.contains(QStringLiteral("Zeile 2 · „panel-100,1.500,Proveedor A“")), qPrintable(todo));
        QVERIFY(ajustes().d().preciosPropios.empty());

        clic(resumen()->aceptar());
        QTRY_VERIFY(!resumen());
        const auto& precios = ajustes().d().preciosPropios;
        QCOMPARE(precios.at(QStringLiteral("panel-50")).precio, 1250.0);
        QCOMPARE(precios.at(QStringLiteral("panel-50")).proveedor, std::optional<QString>(QStringLiteral("Proveedor B")));
        QCOMPARE(precios.at(QStringLiteral("nube")).precio, 2340.5);
        QCOMPARE(precios.at(QStringLiteral("nube")).proveedor,
                 std::optional<QString>(QStringLiteral("Akustik Nord, Köln")));
        QVERIFY(!precios.count(QStringLiteral("trampa")));
        if (milQuinientos)
            QCOMPARE(precios.at(QStringLiteral("panel-100")).precio, *milQuinientos);
        else
            QVERIFY(!precios.count(QStringLiteral("panel-100")));
        QVERIFY(!ventana_->banner()->isHidden());
        QVERIFY2(modelo().aviso().value_or(QString()).contains(QStringLiteral("nicht importiert")),
                 qPrintable(modelo().aviso().value_or(QString())));
        QCOMPARE(modelo().tonoDelAviso(), Aviso::Tono::cuidado);
    }

    // Cancelling the summary, by its button or by Esc, stores nothing and closes it.
    void cancelarNoGuardaNada_data()
    {
        QTest::addColumn<bool>("conEsc");
        QTest::newRow("Cancelar") << false;
        QTest::newRow("Esc") << true;
    }
    void cancelarNoGuardaNada()
    {
        QFETCH(bool, conEsc);
        elegida_ = lista("panel-50,\"1250,50\",Prov\nnube,7\n");
        abrirVentana();
        const Ajustes::Datos antes = ajustes().d();
        clic(ventana_->pagina()->findChild<Boton*>(QStringLiteral("importar")));
        QTRY_VERIFY_WITH_TIMEOUT(resumen(), 20000);
        QVERIFY(resumen()->textos().join(u'\n').contains(QStringLiteral("Se guardarán 2 precios como tuyos")));
        if (conEsc)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : ventana_.get(), Qt::Key_Escape);
        else
            clic(resumen()->cancelar());
        QTRY_VERIFY(!modelo().importacion());
        QTRY_VERIFY(!ventana_->velo()->mostrando());
        QCOMPARE(ajustes().d(), antes);
        QVERIFY(ventana_->isVisible());
    }

    // A list with a key of 15 million characters on one line, beside a good one: the
    // summary and the notice quote the key short, and the window's thread never spends
    // 100 ms more without answering than it does for the same list with a key of 40
    // characters, through the import, the summary, the notice and two resizes. (Showing
    // a dialog over the blurred window costs the thread some 50 to 100 ms of its own on
    // a busy machine, whatever the dialog says: the short list measures that.)
    void unaClaveEnormeNoDetieneLaVentana()
    {
        abrirVentana();
        const std::optional<double> corta = turnoMasLargoAlImportar(40);
        QVERIFY(corta);
        const std::optional<double> enorme = turnoMasLargoAlImportar(15'000'000);
        QVERIFY(enorme);
        qInfo("the window's thread ran at most %.0f ms between two ticks with the long key, %.0f ms with the short one",
              *enorme * 1000, *corta * 1000);
        QVERIFY2(*enorme < *corta + 0.1,
                 qPrintable(QStringLiteral("%1 ms against %2 ms").arg(*enorme * 1000, 0, 'f', 0).arg(*corta * 1000, 0, 'f', 0)));
    }
};

QTEST_MAIN(PruebaListaDePrecios)
#include "tst_ajustes_lista_de_precios.moc"
