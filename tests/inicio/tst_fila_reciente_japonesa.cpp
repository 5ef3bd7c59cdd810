// A recent project's row with the interface in Japanese, where the system's face for
// every script (Latin included) is a Japanese one and a path mixes ideographs with Latin
// letters: its name, details and path, shortened in the middle to the row's width, stay
// inside the room each is drawn in, whatever the folder is called and however wide the
// row is, as the layout check records their ink.

#include "Entorno.h"

#include "Herramientas/RevisionDeTextos.h"
#include "Negocio/Archivo/Recientes.h"
#include "Negocio/Inicio/InicioFacade.h"
#include "Pantallas/Inicio/FilaReciente.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>


namespace {

QRectF rectDe(const QJsonValue& v)
{
    const QJsonArray a = v.toArray();
    return QRectF(a.at(0).toDouble(), a.at(1).toDouble(), a.at(2).toDouble(), a.at(3).toDouble());
}

} // namespace

class PruebaFilaRecienteJaponesa : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta;

private slots:
    void initTestCase()
    {
        QVERIFY(carpeta.isValid());
        Entorno::preparar(carpeta);
    }

    void cadaTextoQuedaEnSuSitio_data()
    {
        QTest::addColumn<QString>("carpetaDelProyecto");
        QTest::addColumn<QString>("nombre");
        // Folders named as temporary ones are, with narrow and wide letters.
        const QString largo = QStringLiteral("第二スタジオ · 調整室 · 天井の高い録音ブース");
        QTest::newRow("letras mezcladas") << QStringLiteral("tst_revision_textos-aB3dEf") << largo;
        QTest::newRow("letras estrechas") << QStringLiteral("tst_revision_textos-iiiiil") << largo;
        QTest::newRow("letras anchas") << QStringLiteral("tst_revision_textos-MWMWMW") << largo;
        QTest::newRow("carpeta japonesa") << QStringLiteral("録音の記録-Xy9QwZ") << largo;
        QTest::newRow("nombre latino") << QStringLiteral("tst_revision_textos-Qq7Tt1")
                                       << QStringLiteral("Sala de control del Auditorio Municipal de Tlalpan");
    }
    void cadaTextoQuedaEnSuSitio()
    {
        QFETCH(QString, carpetaDelProyecto);
        QFETCH(QString, nombre);
        const QString donde = carpeta.filePath(carpetaDelProyecto);
        QVERIFY(QDir().mkpath(donde));
        Proyecto proyecto;
        proyecto.nombre = nombre;
        proyecto.cliente = QStringLiteral("株式会社 音響設計 · Grupo Inmobiliario Reforma Poniente");
        Recientes::Resumen resumen;
        resumen.url = Entorno::paquete(donde, proyecto, nombre);
        resumen.proyecto = proyecto;

        InicioFacade inicio;
        QWidget ventana;
        auto* fila = new FilaReciente(inicio, resumen, &ventana);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        const QString ruta = carpeta.filePath(QStringLiteral("revision.jsonl"));
        int elididas = 0;
        // Every third pixel from a narrow row to a wide one: where the cut falls, and so
        // the width of what is kept, changes from one to the next.
        for (int ancho = 420; ancho <= 760; ancho += 3) {
            ventana.resize(ancho, fila->height());
            fila->resize(ventana.size());
            QFile::remove(ruta);
            RevisionDeTextos::empezar();
            QVERIFY(RevisionDeTextos::anotar(ventana, QStringLiteral("fila"), ruta));
            QFile f(ruta);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QJsonArray textos = QJsonDocument::fromJson(f.readAll()).object().value(QStringLiteral("textos")).toArray();
            QVERIFY(textos.size() >= 3);
            // The path, split where its script changes, is the runs drawn in the room of
            // the one that starts it.
            QString camino;
            QRectF sitioDelCamino;
            for (const QJsonValue& v : textos) {
                const QJsonObject t = v.toObject();
                if (t.value(QStringLiteral("texto")).toString().startsWith(QLatin1Char('/')))
                    sitioDelCamino = rectDe(t.value(QStringLiteral("permitido")));
                if (!sitioDelCamino.isNull() && rectDe(t.value(QStringLiteral("permitido"))) == sitioDelCamino)
                    camino += t.value(QStringLiteral("texto")).toString();
            }
            QVERIFY2(camino.endsWith(QLatin1String(".qlv")), qPrintable(camino));
            elididas += camino.contains(QChar(0x2026));
            for (const QJsonValue& v : textos) {
                const QJsonObject t = v.toObject();
                const QString texto = t.value(QStringLiteral("texto")).toString();
                const QRectF tinta = rectDe(t.value(QStringLiteral("rect")));
                const QRectF sitio = rectDe(t.value(QStringLiteral("permitido")));
                // The check's slack: a glyph's edge touching its room is inside.
                QVERIFY2(tinta.left() >= sitio.left() - 1 && tinta.right() <= sitio.right() + 1,
                         qPrintable(QString::asprintf("at %d: ink %.1f–%.1f, room %.1f–%.1f: «", ancho, tinta.left(), tinta.right(),
                                                      sitio.left(), sitio.right()) +
                                    texto + QStringLiteral("»")));
            }
        }
        // Most widths tried do cut the path.
        QVERIFY2(elididas > 60, qPrintable(QString::number(elididas)));
    }
};

// The interface in Japanese from the start, as the program runs for a Japanese user: the
// language chooses the system's faces before the application starts.
int main(int argc, char* argv[])
{
    qputenv("LANG", "ja_JP.UTF-8");
    qputenv("LANGUAGE", "ja");
    QApplication app(argc, argv);
    PruebaFilaRecienteJaponesa prueba;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&prueba, argc, argv);
}

#include "tst_fila_reciente_japonesa.moc"
