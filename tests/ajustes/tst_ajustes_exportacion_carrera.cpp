// "Exportar todo" reads each file when the archive closes, long after its walk found it.
// Whatever is swapped into the projects folder in between (a folder or a file turned into
// a link to elsewhere, or replaced by another) never gets into the archive: the export is
// refused, naming the file and why, in the interface's language.

#include "Escribir.h"

#include "Dominio/Comun/Idioma.h"
#include "Dominio/Comun/IdiomasEnviados.h"
#include "Negocio/Ajustes/Exportacion.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <zip.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace {

// Every entry's content, by name; absent when the archive cannot be read.
std::optional<std::map<QString, QByteArray>> contenidoDelZip(const QString& ruta)
{
    int codigo = 0;
    zip_t* zip = zip_open(QFile::encodeName(ruta).constData(), ZIP_RDONLY, &codigo);
    if (!zip)
        return std::nullopt;
    std::map<QString, QByteArray> contenido;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t st;
        if (zip_stat_index(zip, zip_uint64_t(i), 0, &st) != 0)
            continue;
        QByteArray bytes(qsizetype(st.size), '\0');
        if (zip_file_t* f = zip_fopen_index(zip, zip_uint64_t(i), 0)) {
            zip_fread(f, bytes.data(), st.size);
            zip_fclose(f);
        }
        contenido[QString::fromUtf8(st.name)] = bytes;
    }
    zip_discard(zip);
    return contenido;
}

} // namespace

class AjustesExportacionCarrera : public QObject {
    Q_OBJECT

private slots:
    void loCambiadoEntreElRecorridoYLaLecturaNoEntra_data()
    {
        QTest::addColumn<QString>("cambio");
        QTest::addColumn<QString>("nombrado"); // in the reason; empty: the archive is made
        QTest::newRow("nada cambia") << "nada" << QString();
        QTest::newRow("una carpeta del paquete por un enlace") << "carpetaPorEnlace" << "Sala.qlv/audio/p1-A.caf";
        QTest::newRow("el paquete por un enlace") << "paquetePorEnlace" << "Sala.qlv/audio/p1-A.caf";
        QTest::newRow("una carpeta por otra") << "carpetaPorOtra" << "Sala.qlv/audio/p1-A.caf";
        QTest::newRow("un archivo por un enlace") << "archivoPorEnlace" << "Sala.qlv/audio/p1-A.caf";
        QTest::newRow("un archivo por otro del mismo tamaño") << "archivoPorOtro" << "Sala.qlv/audio/p1-A.caf";
    }
    void loCambiadoEntreElRecorridoYLaLecturaNoEntra()
    {
        QFETCH(QString, cambio);
        QFETCH(QString, nombrado);
        QTemporaryDir dir;
        const QString proyectos = dir.filePath(QStringLiteral("Proyectos"));
        const QString paquete = proyectos + QStringLiteral("/Sala.qlv");
        escribir(paquete + QStringLiteral("/proyecto.json"), "{}");
        escribir(paquete + QStringLiteral("/audio/p1-A.caf"), "la toma");
        // Elsewhere, what must never get in: the same names, the same size.
        const QString afuera = dir.filePath(QStringLiteral("privado"));
        escribir(afuera + QStringLiteral("/Sala.qlv/proyecto.json"), "{}");
        escribir(afuera + QStringLiteral("/Sala.qlv/audio/p1-A.caf"), "SECRETO");

        const auto mover = [](const QString& de, const QString& a) { QVERIFY(QDir().rename(de, a)); };
        const std::function<void()> entreMedias = [&] {
            const QString audio = paquete + QStringLiteral("/audio");
            const QString toma = audio + QStringLiteral("/p1-A.caf");
            if (cambio == QLatin1String("carpetaPorEnlace")) {
                mover(audio, dir.filePath(QStringLiteral("audio-apartado")));
                QVERIFY(QFile::link(afuera + QStringLiteral("/Sala.qlv/audio"), audio));
            } else if (cambio == QLatin1String("paquetePorEnlace")) {
                mover(paquete, dir.filePath(QStringLiteral("apartado.qlv")));
                QVERIFY(QFile::link(afuera + QStringLiteral("/Sala.qlv"), paquete));
            } else if (cambio == QLatin1String("carpetaPorOtra")) {
                mover(audio, dir.filePath(QStringLiteral("audio-apartado")));
                mover(afuera + QStringLiteral("/Sala.qlv/audio"), audio);
            } else if (cambio == QLatin1String("archivoPorEnlace")) {
                QVERIFY(QFile::remove(toma));
                QVERIFY(QFile::link(afuera + QStringLiteral("/Sala.qlv/audio/p1-A.caf"), toma));
            } else if (cambio == QLatin1String("archivoPorOtro")) {
                QVERIFY(QFile::remove(toma));
                mover(afuera + QStringLiteral("/Sala.qlv/audio/p1-A.caf"), toma);
            }
        };
        const QString destino = dir.filePath(QStringLiteral("todo.zip"));
        Idioma::ponerTabla(Idioma::tablaEnviada(QStringLiteral("en")));
        const std::shared_ptr<void> alFinal(nullptr, [](void*) { Idioma::ponerTabla({}); });
        const QString motivo = Exportacion::escribir(destino, proyectos, {"{}", "[]"}, entreMedias);

        if (nombrado.isEmpty()) {
            QVERIFY2(motivo.isEmpty(), qPrintable(motivo));
            const auto contenido = contenidoDelZip(destino);
            QVERIFY(contenido);
            QCOMPARE(contenido->at(QStringLiteral("Quilvano/Proyectos/Sala.qlv/audio/p1-A.caf")), QByteArray("la toma"));
            return;
        }
        QVERIFY2(motivo.contains(nombrado), qPrintable(motivo));
        // In the interface's language: the table's words, not the Spanish ones.
        QVERIFY2(motivo.contains(QStringLiteral("changed while being exported")), qPrintable(motivo));
        // Nothing was written, not even part of an archive.
        QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("*.zip*"), QStringLiteral(".todo.zip*")},
                                            QDir::Files | QDir::Hidden),
                 QStringList());
    }
};

QTEST_GUILESS_MAIN(AjustesExportacionCarrera)
#include "tst_ajustes_exportacion_carrera.moc"
