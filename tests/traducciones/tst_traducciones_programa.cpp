// Every user text the program shows has a translation in each shipped table. The texts
// are gathered as a person meets them: the program itself is started over the harness
// states (each window, view, tab, dialog, the report) with the interface in Spanish, and
// every text it translates without finding it in a table is noted as it is drawn. Each
// part lists, per shipped table, the texts the table lacks, one a line.
//
// The tables themselves are checked too: every translation keeps its key's placeholders,
// so a filled-in text never loses or invents a value.

#include "tests/RutasDePruebas.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Comun/IdiomasEnviados.h"
#include "EstadosDelPrograma.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <optional>
#include <variant>

namespace {

// What a start noted: the texts it translated without a table, and the texts of the data
// it held (project, client and element names, file paths, folios, its own name and version).
struct Recogido {
    QStringList textos;
    QStringList datos;
};

// One start of the program, each in its own folder, settings and list of missing texts.
struct Arranque {
    QStringList argumentos;
    std::unique_ptr<QTemporaryDir> carpeta = std::make_unique<QTemporaryDir>();
    std::unique_ptr<QProcess> proceso = std::make_unique<QProcess>();

    Arranque(QStringList a) : argumentos(std::move(a)) {}
    Arranque(Arranque&&) = default;
    ~Arranque()
    {
        // A part that stops early leaves no program running behind it.
        if (proceso && proceso->state() != QProcess::NotRunning) {
            proceso->kill();
            proceso->waitForFinished();
        }
    }

    QString faltan() const { return carpeta->filePath(QStringLiteral("faltan.txt")); }

    void lanzar()
    {
        auto entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        entorno.insert(QStringLiteral("QUILVANO_CARPETA"), carpeta->path());
        entorno.insert(QStringLiteral("XDG_CONFIG_HOME"), carpeta->filePath(QStringLiteral("config")));
        entorno.insert(QStringLiteral("HOME"), carpeta->path());
        entorno.insert(QStringLiteral("QUILVANO_FALTAN"), faltan());
        // Spanish is the source language: with it every text the program translates is a
        // miss, and so is noted.
        entorno.insert(QStringLiteral("LANGUAGE"), QStringLiteral("es"));
        entorno.insert(QStringLiteral("LANG"), QStringLiteral("es_ES.UTF-8"));
        entorno.insert(QStringLiteral("LC_ALL"), QStringLiteral("es_ES.UTF-8"));
        // No sound server: the program says it has no devices, in words that are noted too.
        entorno.insert(QStringLiteral("PULSE_SERVER"),
                       QStringLiteral("unix:") + carpeta->filePath(QStringLiteral("sin-servidor")));
        proceso->setProcessEnvironment(entorno);
        proceso->setWorkingDirectory(carpeta->path());
        proceso->setProcessChannelMode(QProcess::MergedChannels);
        QStringList todos = argumentos;
        if (!todos.contains(QStringLiteral("--pdf")))
            todos << QStringLiteral("--foto") << QStringLiteral("f.png") << QStringLiteral("--esperar")
                  << QStringLiteral("0.4");
        proceso->start(RutasDePruebas::binario(), todos);
    }

    // The texts noted and the data the program held, or an explanation of why the run failed.
    std::variant<Recogido, QString> recoger()
    {
        const QString nombre = argumentos.join(QLatin1Char(' '));
        if (!proceso->waitForFinished(-1)) {
            proceso->kill();
            proceso->waitForFinished();
            return nombre + QStringLiteral(": no terminó");
        }
        if (proceso->exitStatus() != QProcess::NormalExit || proceso->exitCode() != 0)
            return nombre + QStringLiteral(": terminó con ") + QString::number(proceso->exitCode()) +
                   QStringLiteral("\n") + QString::fromUtf8(proceso->readAll());
        const auto textos = lineas(faltan());
        if (!textos)
            return nombre + QStringLiteral(": no anotó ningún texto");
        const auto datos = lineas(faltan() + QStringLiteral(".datos"));
        if (!datos)
            return nombre + QStringLiteral(": no anotó sus datos");
        return Recogido{*textos, *datos};
    }

    // One text a line, a line break inside a text written as "\n".
    static std::optional<QStringList> lineas(const QString& ruta)
    {
        QFile archivo(ruta);
        if (!archivo.open(QIODevice::ReadOnly))
            return std::nullopt;
        QStringList textos = QString::fromUtf8(archivo.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (QString& texto : textos)
            texto.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
        return textos;
    }
};

// The placeholders of a text, each in a form that does not depend on its place: "%@" in
// the third place is "3@", "%2$lld" is "2lld"; "%1" of a filled-in text and "%%" as they
// are; printf conversions in order.
QStringList marcas(const QString& texto)
{
    static const QRegularExpression marca(
        QStringLiteral("%(?:(\\d+)\\$)?(lld|@)|%%|%\\d+|%[-+#0]*\\d*(?:\\.\\d+)?[dfsuxegc]"));
    QStringList lista;
    int siguiente = 0;
    auto it = marca.globalMatch(texto);
    while (it.hasNext()) {
        const auto m = it.next();
        if (!m.captured(2).isEmpty()) {
            const int lugar = m.captured(1).isEmpty() ? ++siguiente : m.captured(1).toInt();
            lista << QString::number(lugar) + m.captured(2);
        } else {
            lista << m.captured(0);
        }
    }
    std::sort(lista.begin(), lista.end());
    return lista;
}

// The places of the values a text puts in quotes ("«%@»" in the first place is 1): a
// translation that swaps two values without numbering them quotes the wrong one.
QList<int> entreComillas(const QString& texto)
{
    static const QRegularExpression marca(QStringLiteral("%(?:(\\d+)\\$)?(?:lld|@)"));
    static const QString apertura = QStringLiteral("«“„「『\"‘'");
    QList<int> lugares;
    int siguiente = 0;
    auto it = marca.globalMatch(texto);
    while (it.hasNext()) {
        const auto m = it.next();
        const int lugar = m.captured(1).isEmpty() ? ++siguiente : m.captured(1).toInt();
        if (m.capturedStart() > 0 && apertura.contains(texto.at(m.capturedStart() - 1)))
            lugares << lugar;
    }
    std::sort(lugares.begin(), lugares.end());
    return lugares;
}

// A noted text as a piece that may stand inside a longer one: its literal parts, each
// placeholder matching one value and its unit ("Punto %lld · " stands in "Punto 3 · 6.0 m"). Pieces
// with fewer than three letters of their own ("%@ %@", " a ") would match anything; two
// do beside a value ("de %lld").
std::optional<QRegularExpression> patronDePieza(const QString& pieza)
{
    static const QRegularExpression marca(
        QStringLiteral("%(?:\\d+\\$)?(?:lld|@)|%\\d+|%[-+#0]*\\d*(?:\\.\\d+)?[dfsuxegc]"));
    QString patron;
    qsizetype desde = 0;
    int letras = 0;
    auto it = marca.globalMatch(pieza);
    const auto literal = [&](qsizetype hasta) {
        const QString parte = pieza.mid(desde, hasta - desde);
        letras += int(std::count_if(parte.begin(), parte.end(), [](QChar c) { return c.isLetter(); }));
        patron += QRegularExpression::escape(parte);
    };
    while (it.hasNext()) {
        const auto m = it.next();
        literal(m.capturedStart());
        patron += QStringLiteral("\\S+(?: \\S+)?"); // a value, with its unit
        desde = m.capturedEnd();
    }
    literal(pieza.size());
    const bool conValores = desde > 0;
    if (letras < 3 && !(conValores && letras == 2))
        return std::nullopt;
    return QRegularExpression(patron);
}

// Numbers with their units, names of standards and indices, version names: the same in
// every language, so no table needs them.
bool sinPalabras(const QString& texto)
{
    static const QRegularExpression igual(QStringLiteral(
        "\\b(?:k?Hz|dBFS|dB|SPL|m²|m³|cm|mm|ms|m|s|ft|kg|kB|US\\$|MXN|USD|v\\d+|ISO|ASTM|IEC|E413|E989|EDT|"
        "T20|T30|C50|C80|D50|D2,S|STI|NRC|NC|NISR|NNIC|STC|IIC|R_w|Rw|DnT,w|L'nT,w|r_D|r_P|RT|ref|k)\\b"));
    static const QRegularExpression valores(QStringLiteral(
        "%(?:\\d+\\$)?(?:lld|@)|%\\d+|%[-+#0]*\\d*(?:\\.\\d+)?[dfsuxegc]|dB\\(A\\)|US\\$|(?<=\\d)k\\b"));
    QString resto = texto;
    resto.remove(valores);
    resto.remove(igual);
    for (const QChar c : resto)
        if (c.isLetter())
            return false;
    return true;
}

} // namespace

class PruebaTraduccionesDelPrograma : public QObject {
    Q_OBJECT

private slots:
    void cadaParteTieneSuEntrada()
    {
#ifdef QUILVANO_PARTES
        QStringList esperadas{QStringLiteral("cadaParteTieneSuEntrada"), QStringLiteral("cadaTablaGuardaSusMarcas")};
        for (const QString& p : EstadosDelPrograma::partes())
            esperadas << QStringLiteral("cadaTextoVistoTieneSuTraduccion:") + p;
        QStringList dadas = QStringLiteral(QUILVANO_PARTES).split(QLatin1Char(','));
        std::sort(esperadas.begin(), esperadas.end());
        std::sort(dadas.begin(), dadas.end());
        QCOMPARE(dadas, esperadas);
#else
        QSKIP("Sin lista de partes: el programa corre entero");
#endif
    }

    // A translation with a value more, less or of another kind than its key would show a
    // wrong or empty value, or end the program's formatting early. Its bold marks, line
    // breaks and quoted values are the key's too.
    void cadaTablaGuardaSusMarcas_data()
    {
        QTest::addColumn<QString>("idioma");
        for (const QString& codigo : Idioma::localizaciones())
            if (codigo != QLatin1String("es"))
                QTest::newRow(qPrintable(codigo)) << codigo;
    }

    void cadaTablaGuardaSusMarcas()
    {
        QFETCH(QString, idioma);
        const auto tabla = Idioma::tablaEnviada(idioma);
        QVERIFY(!tabla.isEmpty());
        QStringList malas;
        for (auto it = tabla.cbegin(); it != tabla.cend(); ++it) {
            const QString& clave = it.key();
            const QString& valor = it.value();
            const bool igualForma = clave.count(QStringLiteral("**")) == valor.count(QStringLiteral("**")) &&
                                    clave.count(QLatin1Char('\n')) == valor.count(QLatin1Char('\n')) &&
                                    entreComillas(clave) == entreComillas(valor);
            if (valor.trimmed().isEmpty() || marcas(clave) != marcas(valor) || !igualForma)
                malas << clave + QStringLiteral(" → ") + valor;
        }
        std::sort(malas.begin(), malas.end());
        QVERIFY2(malas.isEmpty(), qPrintable(malas.join(QLatin1Char('\n'))));
    }

    void cadaTextoVistoTieneSuTraduccion_data()
    {
        QTest::addColumn<QString>("parte");
        for (const QString& p : EstadosDelPrograma::partes())
            QTest::newRow(qPrintable(p)) << p;
    }

    void cadaTextoVistoTieneSuTraduccion()
    {
        QFETCH(QString, parte);
        // A few starts at a time: the machine may be busy with other tests.
        const QList<QStringList> lista = EstadosDelPrograma::estados(parte);
        QVERIFY(!lista.isEmpty());
        QSet<QString> vistos;
        QSet<QString> datos;
        constexpr int aLaVez = 3;
        for (qsizetype desde = 0; desde < lista.size(); desde += aLaVez) {
            std::vector<Arranque> tanda;
            tanda.reserve(aLaVez);
            for (qsizetype i = desde; i < std::min(lista.size(), desde + aLaVez); ++i) {
                tanda.push_back(Arranque{lista.at(i)});
                tanda.back().lanzar();
            }
            for (Arranque& a : tanda) {
                const auto recogidos = a.recoger();
                if (const auto* error = std::get_if<QString>(&recogidos))
                    QFAIL(qPrintable(*error));
                const Recogido& r = std::get<Recogido>(recogidos);
                vistos.unite(QSet<QString>(r.textos.begin(), r.textos.end()));
                for (const QString& dato : r.datos) {
                    // A name is also shown in its parts ("v4 · copia de v3" as "v4" and "copia de v3").
                    datos.insert(dato);
                    for (const QString& parte : dato.split(QStringLiteral(" · ")))
                        datos.insert(parte);
                }
            }
        }
        // A part that notes almost nothing has not reached its screens.
        QVERIFY2(vistos.size() > 20, qPrintable(QString::number(vistos.size())));
        // Data drawn by a label passes through the translation layer too; it is no interface
        // text. A stored text some table translates (a wall named "norte") stays checked.
        QSet<QString> enAlgunaTabla;
        for (const QString& idioma : Idioma::localizaciones())
            for (const QString& clave : Idioma::tablaEnviada(idioma).keys())
                enAlgunaTabla.insert(clave);
        for (const QString& dato : std::as_const(datos))
            if (!enAlgunaTabla.contains(dato))
                vistos.remove(dato);

        // A text put together from other noted texts and values ("Punto 3 · 6.0 m" from
        // "Punto %lld · ", "Cotizar v2" from "Cotizar %1") was translated piece by piece
        // already; the lookup of the whole is a second one, and no text of its own.
        std::vector<std::pair<QString, QRegularExpression>> piezas;
        for (const QString& texto : std::as_const(vistos))
            if (auto patron = patronDePieza(texto))
                piezas.emplace_back(texto, std::move(*patron));
        std::sort(piezas.begin(), piezas.end(), [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
        QStringList ordenados;
        for (const QString& texto : std::as_const(vistos)) {
            QString resto = texto;
            for (const auto& [pieza, patron] : piezas)
                if (pieza != texto)
                    resto.remove(patron);
            if (!sinPalabras(resto))
                ordenados << texto;
        }
        std::sort(ordenados.begin(), ordenados.end());
        QStringList incompletas;
        for (const QString& idioma : Idioma::localizaciones()) {
            if (idioma == QLatin1String("es"))
                continue;
            const auto tabla = Idioma::tablaEnviada(idioma);
            QStringList faltan;
            for (const QString& texto : ordenados)
                if (!tabla.contains(texto))
                    faltan << texto;
            // The whole list, one text a line, for the translators (a failure message is cut short).
            for (const QString& texto : faltan)
                qInfo().noquote() << idioma << "sin traducir:" << QString(texto).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
            if (!faltan.isEmpty())
                incompletas << idioma + QStringLiteral(": ") + QString::number(faltan.size()) + QStringLiteral(" textos sin traducir");
        }
        // Every table is listed before the part fails.
        QVERIFY2(incompletas.isEmpty(), qPrintable(incompletas.join(QStringLiteral("; "))));
    }
};

QTEST_MAIN(PruebaTraduccionesDelPrograma)
#include "tst_traducciones_programa.moc"
