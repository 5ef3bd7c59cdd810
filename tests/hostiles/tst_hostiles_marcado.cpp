// Qt renders a tooltip, a rich label or a text document as HTML or Markdown, and that HTML
// may name local files (an image source) that Qt then reads whole on the GUI thread. Texts
// from a project, the settings or a device reach those renderers only through the
// functions of TextoPlano, which escape them. This scans the program's sources for the raw
// calls: a new one outside the places listed here fails until it goes through those
// functions, or is listed with the reason its markup cannot come from outside.

#include "tests/RutasDePruebas.h"
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

QString raiz()
{
    return RutasDePruebas::fixturas() + QStringLiteral("/../..");
}

const QStringList carpetas{QStringLiteral("Dominio"), QStringLiteral("Nucleo"), QStringLiteral("Negocio"),
                           QStringLiteral("SistemaDeDiseno"), QStringLiteral("Pantallas"), QStringLiteral("App"),
                           QStringLiteral("Herramientas")};

// The safe functions themselves.
const QString seguro = QStringLiteral("SistemaDeDiseno/Componentes/TextoPlano.cpp");

// The text without comments and string literals, so that a mention in either is no call.
QString codigo(const QString& fuente)
{
    QString salida;
    salida.reserve(fuente.size());
    enum { nada, linea, bloque, cadena, caracter } estado = nada;
    for (qsizetype i = 0; i < fuente.size(); ++i) {
        const QChar c = fuente.at(i);
        const QChar sig = i + 1 < fuente.size() ? fuente.at(i + 1) : QChar();
        switch (estado) {
        case nada:
            if (c == QLatin1Char('/') && sig == QLatin1Char('/'))
                estado = linea;
            else if (c == QLatin1Char('/') && sig == QLatin1Char('*'))
                estado = bloque;
            else if (c == QLatin1Char('"'))
                estado = cadena;
            else if (c == QLatin1Char('\''))
                estado = caracter;
            salida += estado == nada ? c : QLatin1Char(' ');
            break;
        case linea:
            if (c == QLatin1Char('\n')) {
                estado = nada;
                salida += c;
            }
            break;
        case bloque:
            if (c == QLatin1Char('*') && sig == QLatin1Char('/')) {
                estado = nada;
                ++i;
            }
            if (c == QLatin1Char('\n'))
                salida += c;
            break;
        case cadena:
        case caracter:
            if (c == QLatin1Char('\\'))
                ++i;
            else if (c == (estado == cadena ? QLatin1Char('"') : QLatin1Char('\'')))
                estado = nada;
            break;
        }
    }
    return salida;
}

// Every place of `patron` in the program's sources, as "file:line".
QStringList usos(const QRegularExpression& patron)
{
    QStringList lugares;
    for (const QString& carpeta : carpetas) {
        QDirIterator it(raiz() + QLatin1Char('/') + carpeta, {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString ruta = it.next();
            QFile f(ruta);
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QString texto = codigo(QString::fromUtf8(f.readAll()));
            const QString relativa = ruta.mid(ruta.indexOf(carpeta + QLatin1Char('/')));
            for (auto m = patron.globalMatch(texto); m.hasNext();) {
                const auto hallado = m.next();
                lugares << relativa + QLatin1Char(':') + QString::number(texto.left(hallado.capturedStart()).count(QLatin1Char('\n')) + 1);
            }
        }
    }
    return lugares;
}

} // namespace

class HostilesMarcado : public QObject {
    Q_OBJECT

private slots:
    void lasFuentesEstanDondeSeEsperan()
    {
        // A scan of an empty tree passes everything: make sure it reads the real one.
        QVERIFY(QFile::exists(raiz() + QLatin1Char('/') + seguro));
        QVERIFY(usos(QRegularExpression(QStringLiteral("\\bQToolTip::showText\\b"))).size() >= 1);
    }

    void soloPorLasFuncionesSeguras_data()
    {
        QTest::addColumn<QString>("patron");
        QTest::addColumn<QStringList>("permitidos");
        QTest::newRow("tooltip shown") << "\\bQToolTip::showText\\b" << QStringList{seguro};
        QTest::newRow("tooltip given") << "\\bsetToolTip\\s*\\(" << QStringList{seguro};
        QTest::newRow("what's this") << "\\bsetWhatsThis\\s*\\(" << QStringList{};
        // Qt's Markdown passes raw HTML through: the program reads its own subset instead.
        QTest::newRow("Qt's Markdown label") << "\\bQt::MarkdownText\\b" << QStringList{};
        QTest::newRow("Qt's Markdown document") << "\\bsetMarkdown\\s*\\(" << QStringList{};
        QTest::newRow("guessed format") << "\\bQt::AutoText\\b" << QStringList{};
        // Only to read a shown text back as plain text (a screen reader's name), never to show it.
        QTest::newRow("HTML fragment") << "\\bQTextDocumentFragment::fromHtml\\b" << QStringList{seguro};
        // The places that build their own markup: each from TextoConMarcas::html (which
        // escapes every run) or from values escaped with toHtmlEscaped.
        QTest::newRow("rich label") << "\\bQt::RichText\\b"
                                    << QStringList{seguro,
                                                   // Nota: the Markdown of TextoConMarcas
                                                   QStringLiteral("SistemaDeDiseno/Componentes/Rotulos.cpp"),
                                                   // the graph's header: markdownEnHtml
                                                   QStringLiteral("Pantallas/Graficas/Grafica.cpp"),
                                                   // the supplier's name, escaped, in its colour
                                                   QStringLiteral("Pantallas/Catalogo/FichaDeProveedor.cpp")};
        QTest::newRow("HTML document") << "\\bsetHtml\\s*\\("
                                       << QStringList{seguro,
                                                      // the take's notes: the Markdown of TextoConMarcas
                                                      QStringLiteral("Pantallas/Medicion/MedidoresDeToma.cpp")};
    }

    void soloPorLasFuncionesSeguras()
    {
        QFETCH(QString, patron);
        QFETCH(QStringList, permitidos);
        QStringList fuera;
        for (const QString& lugar : usos(QRegularExpression(patron)))
            if (!permitidos.contains(lugar.section(QLatin1Char(':'), 0, 0)))
                fuera << lugar;
        QVERIFY2(fuera.isEmpty(), qPrintable(QStringLiteral("raw calls outside TextoPlano: ") + fuera.join(QStringLiteral(", "))));
    }

    // The scanner itself: comments and literals hold no calls; code does.
    void elCodigoSinComentariosNiCadenas_data()
    {
        QTest::addColumn<QString>("fuente");
        QTest::addColumn<bool>("llamada");
        QTest::newRow("call") << "w->setToolTip(x);" << true;
        QTest::newRow("line comment") << "// w->setToolTip(x);" << false;
        QTest::newRow("block comment") << "/* setToolTip( */ f();" << false;
        QTest::newRow("string") << "f(\"setToolTip(\");" << false;
        QTest::newRow("after an escaped quote") << "f(\"\\\"\"); setToolTip(x);" << true;
    }
    void elCodigoSinComentariosNiCadenas()
    {
        QFETCH(QString, fuente);
        QFETCH(bool, llamada);
        QCOMPARE(codigo(fuente).contains(QRegularExpression(QStringLiteral("\\bsetToolTip\\s*\\("))), llamada);
    }
};

QTEST_MAIN(HostilesMarcado)
#include "tst_hostiles_marcado.moc"
