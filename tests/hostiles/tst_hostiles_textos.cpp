// Names in a project file are data. A package whose every user-visible name holds printf
// conversions, Markdown and HTML opens in the study window, which is driven through its
// views, tabs, selections and panels with the pointer swept over it: nothing crashes or
// hangs, and wherever a name shows it shows as written. A package the reader refuses
// for such a value gets an alert that shows the reason as written.

#include "Procesar.h"

#include "App/Ventanas.h"
#include "Dominio/Pasos/Ejemplos.h"
#include "Dominio/Pasos/Paso.h"
#include "Herramientas/EsperarSimulacion.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Archivo/Archivo.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Negocio/Inicio/InicioFacade.h"
#include "Pantallas/Estudio/VentanaEstudio.h"
#include "Pantallas/Graficas/Grafica.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTimer>

#include <functional>

#include <sys/stat.h>

namespace {

const QString marcas = QStringLiteral("%s%n%1%2 *_[x](y)<b>");
const QString imagen = QStringLiteral("<img src=\"/dev/zero\">");

// The keys of the document that hold a name or a text the user wrote.
const QStringList clavesDeNombre{QStringLiteral("nombre"), QStringLiteral("cliente"), QStringLiteral("titulo"),
                                 QStringLiteral("detalle"), QStringLiteral("causa"), QStringLiteral("accion"),
                                 QStringLiteral("concepto"), QStringLiteral("descripcion")};

QJsonValue renombrado(const QJsonValue& valor, const QString& nombre)
{
    if (valor.isArray()) {
        QJsonArray lista;
        for (const QJsonValue& v : valor.toArray())
            lista.append(renombrado(v, nombre));
        return lista;
    }
    if (!valor.isObject())
        return valor;
    QJsonObject objeto = valor.toObject();
    for (auto it = objeto.begin(); it != objeto.end(); ++it)
        *it = it->isString() && clavesDeNombre.contains(it.key()) ? QJsonValue(nombre) : renombrado(*it, nombre);
    return objeto;
}

QJsonObject documento(const QString& paquete)
{
    QFile f(paquete + QStringLiteral("/proyecto.json"));
    return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object() : QJsonObject();
}

bool escribir(const QString& paquete, const QJsonObject& objeto)
{
    QFile f(paquete + QStringLiteral("/proyecto.json"));
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(QJsonDocument(objeto).toJson()) > 0;
}

// A room-conditioning sample measured as "--medido" does (sweeps, noise, findings) and
// with its example proposals, so that every graph and card has something to show; the
// insulation samples come measured.
Proyecto muestra(const QString& cual)
{
    if (const auto pro = EjemplosPro::de(cual))
        return *pro;
    EstudioFacade estudio;
    estudio.abrir(Ejemplos::casaReforma(), std::nullopt);
    Herramientas::medirMuestra(estudio);
    estudio.sembrarVersiones();
    return *estudio.proyecto();
}

Material materialPropio(const QString& nombre)
{
    Material m;
    m.id = QStringLiteral("propio-hostil");
    m.nombre = nombre;
    m.clase = Material::Clase::acabado;
    m.alfa = std::vector<double>(8, 0.3);
    m.propio = true;
    return m;
}

// What a label or tooltip puts on screen: its text, or the text its markup renders.
QString mostrado(const QString& texto, Qt::TextFormat formato)
{
    const bool rico = formato == Qt::RichText || (formato == Qt::AutoText && Qt::mightBeRichText(texto));
    return rico ? QTextDocumentFragment::fromHtml(texto).toPlainText() : texto;
}

// The tail of the name, which no rendering mistake removes: where it shows, the whole
// name must show.
QString colaDe(const QString& nombre)
{
    return nombre == imagen ? QStringLiteral("dev/zero") : QStringLiteral("[x](y)");
}

bool muestraElNombre(const QString& crudo, const QString& visto, const QString& nombre)
{
    const QString cola = colaDe(nombre);
    if (!crudo.contains(cola, Qt::CaseInsensitive) && !visto.contains(cola, Qt::CaseInsensitive))
        return true;
    return visto.contains(nombre, Qt::CaseInsensitive);
}

class Recorrido {
public:
    Recorrido(EstudioFacade& modelo, VentanaEstudio& ventana, QString nombre)
        : modelo_(modelo), ventana_(ventana), nombre_(std::move(nombre))
    {
    }

    // Every visible label and every tooltip of the window, after a sweep of the pointer
    // over each graph.
    void revisar(const QString& donde)
    {
        procesar();
        for (LienzoDeGrafica* lienzo : ventana_.findChildren<LienzoDeGrafica*>()) {
            if (!lienzo->isVisibleTo(&ventana_) || lienzo->width() < 2)
                continue;
            // Every 8 points: the read-out of a single reflection is some 40 points wide.
            for (int x = 0; x < lienzo->width(); x += 8) {
                // Sent straight to the graph: a repaint after every move would only cost time.
                const QPointF punto(x, lienzo->height() / 2.0);
                QMouseEvent movida(QEvent::MouseMove, punto, lienzo->mapToGlobal(punto), Qt::NoButton, Qt::NoButton,
                                   Qt::NoModifier);
                QCoreApplication::sendEvent(lienzo, &movida);
                if (const auto lectura = lienzo->lecturaActual())
                    QVERIFY2(muestraElNombre(lectura->texto, lectura->texto, nombre_),
                             qPrintable(donde + QStringLiteral(" · lectura: ") + lectura->texto));
            }
        }
        procesar();
        for (QLabel* etiqueta : ventana_.findChildren<QLabel*>()) {
            if (!etiqueta->isVisibleTo(&ventana_))
                continue;
            const QString visto = mostrado(etiqueta->text(), etiqueta->textFormat());
            QVERIFY2(muestraElNombre(etiqueta->text(), visto, nombre_),
                     qPrintable(donde + QStringLiteral(" · etiqueta: ") + etiqueta->text()));
            if (etiqueta->text() == nombre_)
                QCOMPARE(etiqueta->textFormat(), Qt::PlainText);
        }
        for (QWidget* w : ventana_.findChildren<QWidget*>()) {
            const QString ayuda = w->toolTip();
            QVERIFY2(muestraElNombre(ayuda, mostrado(ayuda, Qt::AutoText), nombre_),
                     qPrintable(donde + QStringLiteral(" · ayuda: ") + ayuda));
        }
    }

    void porTodo()
    {
        QVERIFY(modelo_.proyecto());
        for (const Vista vista : Vista::todas()) {
            if (!tras(vista.valor(), [&] { modelo_.ponerVista(vista); }))
                return;
            const int pestanas = vista == Vista::analisis ? int(EstudioFacade::PestanaDeAnalisis::comparar) + 1
                : vista == Vista::diseno                 ? int(EstudioFacade::PestanaDeDiseno::antesYDespues) + 1
                                                         : 0;
            for (int k = 0; k < pestanas; ++k)
                if (!tras(vista.valor() + QStringLiteral(" · pestaña ") + QString::number(k), [&] {
                        if (vista == Vista::analisis)
                            modelo_.ponerPestanaDeAnalisis(EstudioFacade::PestanaDeAnalisis(k));
                        else
                            modelo_.ponerPestanaDeDiseno(EstudioFacade::PestanaDeDiseno(k));
                    }))
                    return;
            if (!seleccionarCadaCosa(vista.valor()))
                return;
        }
        for (const Paso& paso : pasos(modelo_.proyecto()->trabajo))
            if (!tras(QStringLiteral("paso ") + paso.nombre, [&] { modelo_.ponerPasoActual(paso.clave); }))
                return;
        for (const Panel panel : {Panel::inspector, Panel::proyecto, Panel::capas, Panel::biblioteca, Panel::historial})
            if (!tras(QStringLiteral("panel ") + QString::number(int(Panel::Caso(panel))),
                      [&] { modelo_.mostrarPanel(panel, true); }))
                return;
        for (const Version& version : std::vector<Version>(modelo_.proyecto()->versiones))
            if (!tras(QStringLiteral("versión"), [&] {
                    modelo_.ponerVista(Vista::diseno);
                    modelo_.ponerVersionActivaID(version.id);
                }))
                return;
    }

private:
    // Does what a person would, then looks; false once something failed.
    bool tras(const QString& donde, const std::function<void()>& accion)
    {
        accion();
        revisar(donde);
        return !QTest::currentTestFailed();
    }

    // The cards: a few faces and positions of the room, one after another.
    bool seleccionarCadaCosa(const QString& donde)
    {
        const Proyecto* p = modelo_.proyecto();
        const auto caras = p->recinto().caras;
        for (size_t i = 0; i < std::min<size_t>(caras.size(), 3); ++i)
            if (!tras(donde + QStringLiteral(" · cara ") + caras[i].id,
                      [&] { modelo_.ponerSeleccion(EstudioFacade::Seleccion::deCara(caras[i].id)); }))
                return false;
        const auto posiciones = p->plan.posiciones;
        for (size_t i = 0; i < std::min<size_t>(posiciones.size(), 2); ++i)
            if (!tras(donde + QStringLiteral(" · posición"), [&] {
                    modelo_.ponerSeleccion(EstudioFacade::Seleccion::dePosicion(int(posiciones[i].numero)));
                }))
                return false;
        return tras(donde + QStringLiteral(" · resumen"), [&] {
            modelo_.ponerSeleccion(EstudioFacade::Seleccion::de(EstudioFacade::Seleccion::Caso::resumen));
        });
    }

    EstudioFacade& modelo_;
    VentanaEstudio& ventana_;
    QString nombre_;
};

} // namespace

class PruebaTextosHostiles : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta;

    // A sample saved by the program, then every name of its document replaced.
    QString paqueteConNombres(Proyecto p, const QString& nombre, const QString& carpetaDelPaquete)
    {
        for (Recinto& r : p.recintos)
            if (!r.caras.empty())
                r.caras.front().material = QStringLiteral("propio-hostil");
        const QString ruta = carpeta.filePath(carpetaDelPaquete);
        Archivo::guardar(p, ruta, Archivo::Paquete::nuevo);
        if (!escribir(ruta, renombrado(documento(ruta), nombre).toObject()))
            return {};
        return ruta;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(carpeta.isValid());
        qputenv("QUILVANO_CARPETA", carpeta.path().toUtf8());
        const QString preferencias = carpeta.filePath(QStringLiteral("preferencias"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, preferencias);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, preferencias);
        QSettings().clear();
    }

    void losNombresSeMuestranComoSeEscribieron_data()
    {
        QTest::addColumn<QString>("cual");
        QTest::addColumn<QString>("nombre");
        for (const char* cual : {"casa", "aereo", "impacto", "oficina", "prediccion"})
            QTest::newRow(cual) << QString::fromLatin1(cual) << marcas;
        QTest::newRow("casa, una imagen") << QStringLiteral("casa") << imagen;
    }

    void losNombresSeMuestranComoSeEscribieron()
    {
        QFETCH(QString, cual);
        QFETCH(QString, nombre);
        QVERIFY(Ajustes::compartidos().asignar(&Ajustes::Datos::materialesPropios,
                                               std::vector<Material>{materialPropio(nombre)}));
        // The package's folder holds the name too where a folder can.
        const QString enCarpeta = nombre.contains(QLatin1Char('/')) ? QStringLiteral("imagen") : nombre;
        const QString paquete = paqueteConNombres(muestra(cual), nombre, cual + QLatin1Char(' ') + enCarpeta + QStringLiteral(".qlv"));
        QVERIFY(!paquete.isEmpty());

        EstudioFacade modelo;
        modelo.abrirArchivo(paquete);
        QVERIFY(modelo.proyecto());
        QCOMPARE(modelo.proyecto()->nombre, nombre);
        QCOMPARE(modelo.proyecto()->cliente, nombre);

        // A copy of the same package is refused with a notice naming both folders.
        const QString copia = carpeta.filePath(cual + QStringLiteral(" copia ") + enCarpeta + QStringLiteral(".qlv"));
        QVERIFY(QDir().mkpath(copia));
        QVERIFY(QFile::copy(paquete + QStringLiteral("/proyecto.json"), copia + QStringLiteral("/proyecto.json")));
        modelo.abrirArchivo(copia);
        QCOMPARE(modelo.abiertos().size(), size_t(1));

        VentanaEstudio ventana(modelo);
        ventana.resize(1180, 760);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        Recorrido recorrido(modelo, ventana, nombre);
        recorrido.porTodo();
    }

    void elMotivoDeNoAbrirSeMuestraComoTexto_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::newRow("imagen") << imagen;
        QTest::newRow("marcas") << marcas;
        // A named pipe as an image source would block its reader for ever.
        const QString tubo = carpeta.filePath(QStringLiteral("tubo"));
        QVERIFY(::mkfifo(QFile::encodeName(tubo).constData(), 0600) == 0 || QFile::exists(tubo));
        QTest::newRow("tubería") << QStringLiteral("<img src=\"%1\">").arg(tubo);
    }

    void elMotivoDeNoAbrirSeMuestraComoTexto()
    {
        QFETCH(QString, valor);
        const QString paquete = carpeta.filePath(QStringLiteral("no abre %1.qlv").arg(QString::fromUtf8(QTest::currentDataTag())));
        Archivo::guardar(Ejemplos::casaReforma(), paquete, Archivo::Paquete::nuevo);
        QJsonObject objeto = documento(paquete);
        QVERIFY(objeto.contains(QStringLiteral("trabajo")));
        objeto.insert(QStringLiteral("trabajo"), valor);
        QVERIFY(escribir(paquete, objeto));
        QString motivo;
        try {
            Archivo::abrir(paquete);
        } catch (const Archivo::Error& e) {
            motivo = e.motivo;
        }
        QVERIFY(!motivo.isEmpty());

        EstudioFacade estudio;
        InicioFacade inicio;
        Ventanas ventanas(estudio, inicio);
        QStringList textos;
        QList<Qt::TextFormat> formatos;
        QTimer buscar;
        connect(&buscar, &QTimer::timeout, this, [&] {
            auto* alerta = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!alerta)
                return;
            buscar.stop();
            for (QLabel* etiqueta : alerta->findChildren<QLabel*>())
                if (!etiqueta->text().isEmpty()) {
                    textos << etiqueta->text();
                    formatos << etiqueta->textFormat();
                }
            alerta->accept();
        });
        buscar.start(10);
        QVERIFY(!ventanas.abrirProyecto(paquete));
        QVERIFY(textos.contains(motivo));
        for (qsizetype i = 0; i < textos.size(); ++i)
            QVERIFY2(formatos[i] == Qt::PlainText || !Qt::mightBeRichText(textos[i]), qPrintable(textos[i]));
    }
};

QTEST_MAIN(PruebaTextosHostiles)
#include "tst_hostiles_textos.moc"
