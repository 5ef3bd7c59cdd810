// A tooltip is rendered as HTML when its text looks like markup, and an image in that HTML
// is read whole on the GUI thread: /dev/zero grows without end, a named pipe blocks for
// ever. A package whose every name, history entry and finding is such an image opens in
// the study window, and every row and control that has a tooltip is hovered there: each
// hover returns within its deadline and shows the text as written.

#include "Plazo.h"

#include "Dominio/Pasos/Ejemplos.h"
#include "Herramientas/EsperarSimulacion.h"
#include "Negocio/Archivo/Archivo.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Estudio/VentanaEstudio.h"
#include "Pantallas/Paneles/Renglones.h"

#include <QApplication>
#include <QFile>
#include <QHelpEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocumentFragment>
#include <QToolTip>

#include <sys/stat.h>

namespace {

// Keys of the document that hold a name or a text someone wrote.
const QStringList clavesDeTexto{QStringLiteral("nombre"), QStringLiteral("cliente"), QStringLiteral("titulo"),
                                QStringLiteral("detalle"), QStringLiteral("causa"), QStringLiteral("accion"),
                                QStringLiteral("concepto"), QStringLiteral("descripcion")};

QJsonValue conTexto(const QJsonValue& valor, const QString& texto)
{
    if (valor.isArray()) {
        QJsonArray lista;
        for (const QJsonValue& v : valor.toArray())
            lista.append(conTexto(v, texto));
        return lista;
    }
    if (!valor.isObject())
        return valor;
    QJsonObject objeto = valor.toObject();
    for (auto it = objeto.begin(); it != objeto.end(); ++it)
        *it = it->isString() && clavesDeTexto.contains(it.key()) ? QJsonValue(texto) : conTexto(*it, texto);
    return objeto;
}

// A tooltip request at `punto` of `w`, as the pointer resting there makes one.
void pedirAyuda(QWidget* w, const QPoint& punto)
{
    QHelpEvent pedido(QEvent::ToolTip, punto, w->mapToGlobal(punto));
    QApplication::sendEvent(w, &pedido);
}

// What the shown tooltip reads as.
QString ayudaVista()
{
    const QString texto = QToolTip::text();
    return Qt::mightBeRichText(texto) ? QTextDocumentFragment::fromHtml(texto).toPlainText() : texto;
}

} // namespace

class HostilesAyudas : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta;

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

    void cadaAyudaSeMuestraComoSeEscribio_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::newRow("/dev/zero") << QStringLiteral("<img src=\"/dev/zero\">");
        const QString tubo = carpeta.filePath(QStringLiteral("tubo"));
        QVERIFY(::mkfifo(QFile::encodeName(tubo).constData(), 0600) == 0);
        QTest::newRow("named pipe") << QStringLiteral("<img src=\"%1\">").arg(tubo);
    }

    void cadaAyudaSeMuestraComoSeEscribio()
    {
        QFETCH(QString, texto);
        // A measured sample, so that the history has takes and the analysis findings.
        EstudioFacade fuente;
        fuente.abrir(Ejemplos::casaReforma(), std::nullopt);
        Herramientas::medirMuestra(fuente);
        fuente.sembrarVersiones();
        const QString paquete = carpeta.filePath(QString::fromLatin1(QTest::currentDataTag()).remove(QLatin1Char('/'))
                                                 + QStringLiteral(".qlv"));
        Proyecto medido = *fuente.proyecto();
        // A few history entries, whose titles and details the hostile text replaces.
        for (int n = 0; n < 3; ++n) {
            EventoDelHistorial e;
            e.titulo = QStringLiteral("Cambio");
            e.detalle = QStringLiteral("muro");
            medido.historial.push_back(e);
        }
        Archivo::guardar(medido, paquete, Archivo::Paquete::nuevo);
        {
            QFile f(paquete + QStringLiteral("/proyecto.json"));
            QVERIFY(f.open(QIODevice::ReadWrite));
            const QJsonValue hostil = conTexto(QJsonDocument::fromJson(f.readAll()).object(), texto);
            QVERIFY(f.resize(0));
            QVERIFY(f.write(QJsonDocument(hostil.toObject()).toJson()) > 0);
        }

        EstudioFacade modelo;
        modelo.abrirArchivo(paquete);
        QVERIFY(modelo.proyecto());
        QVERIFY(!modelo.proyecto()->historial.empty());
        QCOMPARE(modelo.proyecto()->historial.front().titulo, texto);

        VentanaEstudio ventana(modelo);
        ventana.resize(1180, 760);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));

        int filas = 0;
        int controles = 0;
        const auto revisar = [&](const QString& donde) {
            QCoreApplication::processEvents();
            for (ListaDeRenglones* lista : ventana.findChildren<ListaDeRenglones*>()) {
                if (!lista->isVisibleTo(&ventana))
                    continue;
                for (const QString& clave : lista->claves()) {
                    const auto rect = lista->rectDe(clave);
                    if (!rect)
                        continue;
                    QToolTip::hideText();
                    {
                        Plazo plazo(20, donde + QStringLiteral(" · row ") + clave);
                        pedirAyuda(lista, rect->center().toPoint());
                    }
                    ++filas;
                    if (QToolTip::isVisible() && QToolTip::text().contains(QLatin1String("img"), Qt::CaseInsensitive))
                        QVERIFY2(ayudaVista().contains(texto), qPrintable(donde + QStringLiteral(": ") + QToolTip::text()));
                }
            }
            for (QWidget* w : ventana.findChildren<QWidget*>()) {
                if (!w->isVisibleTo(&ventana) || w->toolTip().isEmpty())
                    continue;
                QToolTip::hideText();
                {
                    Plazo plazo(20, donde + QStringLiteral(" · ") + QString::fromLatin1(w->metaObject()->className()));
                    pedirAyuda(w, w->rect().center());
                }
                ++controles;
                if (QToolTip::isVisible() && QToolTip::text().contains(QLatin1String("img"), Qt::CaseInsensitive))
                    QVERIFY2(ayudaVista().contains(texto), qPrintable(donde + QStringLiteral(": ") + QToolTip::text()));
            }
        };

        for (const Vista vista : Vista::todas()) {
            modelo.ponerVista(vista);
            for (const Panel panel : {Panel::inspector, Panel::proyecto, Panel::capas, Panel::biblioteca,
                                      Panel::historial}) {
                modelo.mostrarPanel(panel, true);
                revisar(vista.valor() + QStringLiteral(" · panel ") + QString::number(int(Panel::Caso(panel))));
                if (QTest::currentTestFailed())
                    return;
            }
        }
        QToolTip::hideText();
        // The history panel was among them, with a row per entry.
        QVERIFY(filas >= int(modelo.proyecto()->historial.size()));
        QVERIFY(controles > 0);
    }
};

QTEST_MAIN(HostilesAyudas)
#include "tst_hostiles_ayudas.moc"
