#include "LecturaDePdf.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace LecturaDePdf {

namespace {

QString correr(const QString& programa, const QStringList& argumentos, bool* ok, QString* quejas = nullptr)
{
    QProcess proceso;
    proceso.start(programa, argumentos);
    *ok = proceso.waitForFinished(30000) && proceso.exitStatus() == QProcess::NormalExit && proceso.exitCode() == 0;
    if (quejas)
        *quejas = QString::fromUtf8(proceso.readAllStandardError());
    return QString::fromUtf8(proceso.readAllStandardOutput());
}

} // namespace

Resultado leer(const QByteArray& pdf)
{
    Resultado r;
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(QStringLiteral("informe.pdf"));
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly) || archivo.write(pdf) != pdf.size())
        return r;
    archivo.close();
    bool ok = false;
    const QString info = correr(QStringLiteral("pdfinfo"), {ruta}, &ok, &r.quejas);
    if (!ok)
        return r;
    r.valido = true;
    const QRegularExpression paginas(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption);
    const QRegularExpression tamano(QStringLiteral("^Page size:\\s+([\\d.]+ x [\\d.]+)"), QRegularExpression::MultilineOption);
    if (const auto m = paginas.match(info); m.hasMatch())
        r.paginas = m.captured(1).toInt();
    if (const auto m = tamano.match(info); m.hasMatch())
        r.tamano = m.captured(1);
    if (r.paginas > 0)
        r.texto = correr(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), ruta, QStringLiteral("-")}, &ok);
    return r;
}

QImage imagen(const QByteArray& pdf, int pagina, int ppp)
{
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(QStringLiteral("informe.pdf"));
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly))
        return {};
    archivo.write(pdf);
    archivo.close();
    bool ok = false;
    const QString base = carpeta.filePath(QStringLiteral("pagina"));
    correr(QStringLiteral("pdftoppm"),
           {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(ppp), QStringLiteral("-f"),
            QString::number(pagina), QStringLiteral("-l"), QString::number(pagina), QStringLiteral("-singlefile"), ruta,
            base},
           &ok);
    return ok ? QImage(base + QStringLiteral(".png")) : QImage();
}

} // namespace LecturaDePdf
