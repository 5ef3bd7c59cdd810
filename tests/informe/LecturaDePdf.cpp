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

// The document as a file in a temporary folder, for the tools to read.
struct EnDisco {
    QTemporaryDir carpeta;
    QString ruta = carpeta.filePath(QStringLiteral("informe.pdf"));
    bool escrito = false;

    explicit EnDisco(const QByteArray& pdf)
    {
        QFile archivo(ruta);
        escrito = archivo.open(QIODevice::WriteOnly) && archivo.write(pdf) == pdf.size();
    }
};

} // namespace

Resultado leer(const QByteArray& pdf)
{
    Resultado r;
    const EnDisco archivo(pdf);
    if (!archivo.escrito)
        return r;
    const QString& ruta = archivo.ruta;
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

std::vector<std::vector<Palabra>> palabras(const QByteArray& pdf)
{
    std::vector<std::vector<Palabra>> paginas;
    const EnDisco archivo(pdf);
    if (!archivo.escrito)
        return paginas;
    bool ok = false;
    const QString html =
        correr(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), archivo.ruta, QStringLiteral("-")}, &ok);
    if (!ok)
        return paginas;
    static const QRegularExpression etiqueta(
        QStringLiteral("<page |<word xMin=\"([-\\d.]+)\" yMin=\"([-\\d.]+)\" xMax=\"([-\\d.]+)\" "
                       "yMax=\"([-\\d.]+)\">([^<]*)</word>"));
    for (auto it = etiqueta.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0) == QStringLiteral("<page ")) {
            paginas.emplace_back();
            continue;
        }
        if (paginas.empty())
            continue;
        QString texto = m.captured(5);
        texto.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        paginas.back().push_back({texto, QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                                QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return paginas;
}

QStringList solapes(const std::vector<Palabra>& pagina, double tolerancia)
{
    const auto describir = [](const Palabra& p) {
        return QStringLiteral("«%1» (%2, %3)").arg(p.texto).arg(p.caja.x(), 0, 'f', 1).arg(p.caja.y(), 0, 'f', 1);
    };
    QStringList resultado;
    for (size_t i = 0; i < pagina.size(); ++i)
        for (size_t j = i + 1; j < pagina.size(); ++j) {
            const QRectF comun = pagina[i].caja.intersected(pagina[j].caja);
            if (comun.width() > tolerancia && comun.height() > tolerancia)
                resultado << describir(pagina[i]) + QStringLiteral(" sobre ") + describir(pagina[j]);
        }
    return resultado;
}

std::vector<Trazo> trazos(const QByteArray& pdf, int pagina)
{
    const EnDisco archivo(pdf);
    if (!archivo.escrito)
        return {};
    bool ok = false;
    const QString svg = archivo.carpeta.filePath(QStringLiteral("pagina.svg"));
    correr(QStringLiteral("pdftocairo"),
           {QStringLiteral("-svg"), QStringLiteral("-f"), QString::number(pagina), QStringLiteral("-l"),
            QString::number(pagina), archivo.ruta, svg},
           &ok);
    QFile f(svg);
    if (!ok || !f.open(QIODevice::ReadOnly))
        return {};
    const QString texto = QString::fromUtf8(f.readAll());
    // Glyphs are <symbol> paths without a stroke: only stroked paths are kept.
    static const QRegularExpression elemento(QStringLiteral("<path\\b([^>]*)>"));
    static const QRegularExpression d(QStringLiteral("\\bd=\"([^\"]*)\""));
    static const QRegularExpression ancho(QStringLiteral("stroke-width:([\\d.]+)|stroke-width=\"([\\d.]+)\""));
    static const QRegularExpression guiones(QStringLiteral("stroke-dasharray:([^;\"]+)|stroke-dasharray=\"([^\"]+)\""));
    static const QRegularExpression sinTrazo(QStringLiteral("stroke:none|stroke=\"none\""));
    std::vector<Trazo> resultado;
    for (auto it = elemento.globalMatch(texto); it.hasNext();) {
        const QString atributos = it.next().captured(1);
        const auto md = d.match(atributos);
        const auto ma = ancho.match(atributos);
        if (!md.hasMatch() || !ma.hasMatch() || sinTrazo.match(atributos).hasMatch())
            continue;
        Trazo t;
        t.d = md.captured(1);
        t.ancho = (ma.captured(1).isEmpty() ? ma.captured(2) : ma.captured(1)).toDouble();
        if (const auto mg = guiones.match(atributos); mg.hasMatch())
            t.guiones = (mg.captured(1).isEmpty() ? mg.captured(2) : mg.captured(1)).trimmed();
        if (t.guiones == QLatin1String("none"))
            t.guiones.clear();
        resultado.push_back(t);
    }
    return resultado;
}

QImage imagen(const QByteArray& pdf, int pagina, int ppp)
{
    const EnDisco archivo(pdf);
    if (!archivo.escrito)
        return {};
    bool ok = false;
    const QString base = archivo.carpeta.filePath(QStringLiteral("pagina"));
    correr(QStringLiteral("pdftoppm"),
           {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(ppp), QStringLiteral("-f"),
            QString::number(pagina), QStringLiteral("-l"), QString::number(pagina), QStringLiteral("-singlefile"), archivo.ruta,
            base},
           &ok);
    return ok ? QImage(base + QStringLiteral(".png")) : QImage();
}

} // namespace LecturaDePdf
