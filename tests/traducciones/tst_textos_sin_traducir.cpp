// No Spanish text is left on the screen in another language. The program is started over
// its states in each language it offers, and every text it draws is recorded as drawn. A
// drawn text that is a Spanish key of any shipped table (or fills one of its formats) is
// wrong when one of the tables lacks it, for that language shows it in Spanish, and when
// the run's own language reads otherwise, for it never went through the translator. Texts
// are taken whole, piece by piece between " · ", and a widget's lines joined, so that a
// wrapped sentence and a row put together from parts are seen too.
//
// Tooltips and the commands of the menus are read as well as what is painted.
//
// The run's stored data (the samples' names and texts) is exempt only where no translation
// of it exists: what the program stored as its own text is shown in the run's language,
// whole or as a piece inside a text put together around it ("Panel at muro oeste").

#include "tests/RutasDePruebas.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Comun/IdiomasEnviados.h"
#include "Dominio/Pasos/Ejemplos.h"
#include "EstadosDelPrograma.h"
#include "Negocio/Archivo/Archivo.h"
#include "Negocio/Estudio/EstudioFacade.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>
#include <vector>

namespace {

// A text as compared: bold marks gone, spaces simplified.
QString llano(QString texto)
{
    return texto.remove(QStringLiteral("**")).simplified();
}

// The Spanish keys of the shipped tables (a key of any one of them): whole ones, and
// formats as patterns (each placeholder one value and its unit). A shown key is wrong when
// a table lacks it (that language shows Spanish there) or when English reads otherwise (it
// never went through the translator).
struct Espanol {
    QHash<QString, QString> enteros;  // plain Spanish → its key
    QHash<QString, QString> minusculas;  // a key of two words or more in lower case → the key
    struct Formato {
        QString clave;
        QString trozo;  // its longest literal piece: a text without it cannot match
        QRegularExpression patron;
    };
    std::vector<Formato> formatos;
    QMap<QString, QHash<QString, QString>> tablas;  // language → its table
    // Language → the words its translations write often (five times or more), and its
    // translations whole.
    QHash<QString, QSet<QString>> palabras;
    QHash<QString, QSet<QString>> valores;

    static Espanol deLasTablas()
    {
        QMap<QString, QHash<QString, QString>> tablas;
        for (const QString& codigo : Idioma::localizaciones())
            if (codigo != QLatin1String("es"))
                tablas.insert(codigo, Idioma::tablaEnviada(codigo));
        return de(tablas);
    }

    static Espanol de(const QMap<QString, QHash<QString, QString>>& tablas)
    {
        static const QRegularExpression marca(
            QStringLiteral("%(?:\\d+\\$)?(?:lld|@)|%\\d+|%[-+#0]*\\d*(?:\\.\\d+)?[dfsuxegc]"));
        Espanol e;
        e.tablas = tablas;
        static const QRegularExpression noLetra(QStringLiteral("[^\\p{L}]+"));
        for (auto t = tablas.cbegin(); t != tablas.cend(); ++t) {
            QHash<QString, int> veces;
            for (const QString& valor : *t)
                e.valores[t.key()].insert(llano(valor));
            for (const QString& valor : *t)
                for (const QString& palabra : valor.split(noLetra, Qt::SkipEmptyParts))
                    ++veces[palabra];
            for (auto v = veces.cbegin(); v != veces.cend(); ++v)
                if (v.value() >= 5)
                    e.palabras[t.key()].insert(v.key());
        }
        QSet<QString> claves;
        for (const auto& tabla : tablas)
            for (auto it = tabla.cbegin(); it != tabla.cend(); ++it)
                claves.insert(it.key());
        for (const QString& original : std::as_const(claves)) {
            const QString clave = llano(original);
            if (!clave.contains(marca)) {
                // One letter ("m") is too short to tell a language by. Of two keys that read the
                // same ("L'nT,w" and "L'nT,w "), the one without spaces to spare is the shown one.
                if (std::count_if(clave.begin(), clave.end(), [](QChar c) { return c.isLetter(); }) >= 2
                    && (!e.enteros.contains(clave) || original == clave))
                    e.enteros.insert(clave, original);
                // A name inside a sentence is lowered ("muro oeste").
                if (clave.contains(QLatin1Char(' ')) && clave.toLower() != clave && !e.minusculas.contains(clave.toLower()))
                    e.minusculas.insert(clave.toLower(), original);
                continue;
            }
            QString patron;
            QString trozo;
            qsizetype desde = 0;
            int letras = 0;
            auto m = marca.globalMatch(clave);
            while (m.hasNext()) {
                const auto uno = m.next();
                const QString parte = clave.mid(desde, uno.capturedStart() - desde);
                if (parte.size() > trozo.size())
                    trozo = parte;
                letras += int(std::count_if(parte.begin(), parte.end(), [](QChar c) { return c.isLetter(); }));
                patron += QRegularExpression::escape(parte) + QStringLiteral("\\S+(?: \\S+)?");
                desde = uno.capturedEnd();
            }
            const QString cola = clave.mid(desde);
            if (cola.size() > trozo.size())
                trozo = cola;
            letras += int(std::count_if(cola.begin(), cola.end(), [](QChar c) { return c.isLetter(); }));
            patron += QRegularExpression::escape(cola);
            // A format with few letters of its own ("%@ de %@") would match English texts too.
            if (letras >= 5)
                e.formatos.push_back({original, trozo,
                                      QRegularExpression(QStringLiteral("^(?:") + patron + QStringLiteral(")$"))});
        }
        return e;
    }

    // The key a shown text is, whole or lowered inside a sentence.
    std::optional<QString> claveDe(const QString& texto) const
    {
        if (const auto it = enteros.constFind(texto); it != enteros.cend())
            return *it;
        if (const auto m = minusculas.constFind(texto); m != minusculas.cend())
            return *m;
        return std::nullopt;
    }

    // Whether `idioma` writes a text otherwise than Spanish does.
    bool traduce(const QString& texto, const QString& idioma) const
    {
        const auto clave = claveDe(texto);
        if (!clave)
            return false;
        const auto tabla = tablas.constFind(idioma);
        if (tabla == tablas.cend())
            return false;
        const auto it = tabla->constFind(*clave);
        return it != tabla->cend() && llano(*it) != llano(*clave);
    }

    // What is wrong with a text shown in `idioma`, when it is a Spanish key: the tables that
    // lack it, or that it was shown untranslated. Empty when it is fine.
    std::optional<QString> falta(const QString& texto, const QString& idioma) const
    {
        std::optional<QString> clave;
        if (const auto it = enteros.constFind(texto); it != enteros.cend()) {
            clave = *it;
        } else if (const auto m = minusculas.constFind(texto); m != minusculas.cend()) {
            clave = *m;
        } else {
            for (const Formato& f : formatos)
                if (texto.contains(f.trozo) && f.patron.match(texto).hasMatch()) {
                    clave = f.clave;
                    break;
                }
        }
        if (!clave)
            return std::nullopt;
        QStringList sinEntrada;
        for (auto it = tablas.cbegin(); it != tablas.cend(); ++it)
            if (!it.value().contains(*clave))
                sinEntrada << it.key();
        const QString entre = QStringLiteral(" (\"") + *clave + QStringLiteral("\")");
        if (!sinEntrada.isEmpty())
            return QStringLiteral("sin entrada en ") + sinEntrada.join(QStringLiteral(", ")) + entre;
        const QString traducido = tablas.value(idioma).value(*clave);
        // A text the run's language writes for another key (Portuguese "Capa" for the cover),
        // or one word it writes often (German "Der" on a wrapped line of its own), is that
        // language's, whatever Spanish key it spells.
        if (valores.value(idioma).contains(texto)
            || (!texto.contains(QLatin1Char(' ')) && palabras.value(idioma).contains(texto)))
            return std::nullopt;
        if (llano(traducido) != llano(*clave))
            return QStringLiteral("sin traducir") + entre;
        return std::nullopt;
    }
};

// What is wrong with one text shown in `idioma`: its Spanish pieces (the whole, a row's
// parts between " · ", the names along a chain "a → b") that are keys shown untranslated or
// lacking an entry, and pieces of data that the language translates left untranslated
// inside it. `datos` holds the run's data in lower case; `traducibles`, those of them the
// language translates. Data is exempt only where the language has no translation of it:
// the program's own texts stored in a project read in the run's language, as a whole and
// inside a sentence of the program's (a face's "Muro oeste" lowered to "muro oeste").
QStringList problemas(const Espanol& es, const QString& texto, const QSet<QString>& datos, const QStringList& traducibles,
                      const QSet<QString>& talCual, const QString& idioma)
{
    QStringList dichos;
    QStringList candidatos{texto};
    for (const QString& parte : texto.split(QStringLiteral(" · ")))
        candidatos << parte << parte.split(QStringLiteral(" → "));
    for (const QString& c : std::as_const(candidatos)) {
        const QString t = c.trimmed();
        if (t.isEmpty())
            continue;
        const bool dato = talCual.contains(t) || datos.contains(t.toLower());
        if (dato && !es.traduce(t, idioma))
            continue;
        if (const auto falta = es.falta(t, idioma))
            dichos << t + QStringLiteral(": ") + *falta;
    }
    // A package's path names a file on disk, the same in every language.
    static const QRegularExpression ruta(QStringLiteral("~?/[^~]*?\\.qlv"));
    const QString enMinusculas = QString(texto).remove(ruta).toLower();
    for (const QString& dato : traducibles) {
        // A single word ("techo") would be found inside too many texts of its own.
        if (!dato.contains(QLatin1Char(' ')))
            continue;
        const qsizetype en = enMinusculas.indexOf(dato);
        if (en < 0 || enMinusculas == dato)
            continue;
        // Whole words only: "muro" in "muros" is another text.
        const auto borde = [&enMinusculas](qsizetype i) { return i < 0 || i >= enMinusculas.size() || !enMinusculas.at(i).isLetterOrNumber(); };
        if (borde(en - 1) && borde(en + dato.size()))
            dichos << dato + QStringLiteral(": dato sin traducir dentro de «") + texto + QStringLiteral("»");
    }
    return dichos;
}

// The run's data that `idioma` translates (a face named by the program), in lower case.
QStringList traduciblesDe(const Espanol& es, const QSet<QString>& datos, const QString& idioma)
{
    QStringList lista;
    for (const QString& dato : datos) {
        const auto clave = es.minusculas.constFind(dato);
        const QString original = clave != es.minusculas.cend() ? *clave : es.enteros.value(dato);
        if (original.isEmpty())
            continue;
        const QString traducido = es.tablas.value(idioma).value(original);
        if (!traducido.isEmpty() && llano(traducido) != llano(original))
            lista << dato;
    }
    return lista;
}

// The languages the program offers besides Spanish, the language of its keys.
QStringList idiomasOfrecidos()
{
    QStringList lista = Idioma::localizaciones();
    lista.removeAll(QStringLiteral("es"));
    return lista;
}

// The shared states less the reports: a report is a file, not a screen.
QList<QStringList> estados(const QString& parte)
{
    QList<QStringList> lista;
    for (const QStringList& estado : EstadosDelPrograma::estados(parte))
        if (!estado.contains(QStringLiteral("--pdf")))
            lista << estado;
    return lista;
}

struct Corrida {
    QStringList argumentos;
    QString idioma = QStringLiteral("en");
    std::unique_ptr<QTemporaryDir> carpeta = std::make_unique<QTemporaryDir>();
    std::unique_ptr<QProcess> proceso = std::make_unique<QProcess>();

    explicit Corrida(QStringList a) : argumentos(std::move(a)) {}
    Corrida(Corrida&&) = default;
    ~Corrida()
    {
        if (proceso && proceso->state() != QProcess::NotRunning) {
            proceso->kill();
            proceso->waitForFinished();
        }
    }

    void lanzar()
    {
        auto entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        entorno.insert(QStringLiteral("QUILVANO_CARPETA"), carpeta->path());
        entorno.insert(QStringLiteral("XDG_CONFIG_HOME"), carpeta->filePath(QStringLiteral("config")));
        entorno.insert(QStringLiteral("HOME"), carpeta->path());
        entorno.insert(QStringLiteral("LANGUAGE"), idioma);
        entorno.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
        entorno.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
        entorno.insert(QStringLiteral("QUILVANO_REVISAR_TEXTOS"), carpeta->filePath(QStringLiteral("revision.jsonl")));
        // Noting misses also writes the data the run held, which is shown as it is.
        entorno.insert(QStringLiteral("QUILVANO_FALTAN"), carpeta->filePath(QStringLiteral("faltan.txt")));
        entorno.insert(QStringLiteral("PULSE_SERVER"),
                       QStringLiteral("unix:") + carpeta->filePath(QStringLiteral("sin-servidor")));
        proceso->setProcessEnvironment(entorno);
        proceso->setWorkingDirectory(carpeta->path());
        proceso->setProcessChannelMode(QProcess::MergedChannels);
        // A report is written, not shown.
        if (argumentos.contains(QStringLiteral("--pdf")))
            proceso->start(RutasDePruebas::binario(), argumentos);
        else
            proceso->start(RutasDePruebas::binario(), QStringList(argumentos) << QStringLiteral("--foto") << QStringLiteral("f.png")
                                                                              << QStringLiteral("--esperar") << QStringLiteral("0.6"));
    }

    // The texts shown, each with the widget that drew it, or why the run failed.
    std::optional<QString> recoger(QMultiMap<QString, QString>& textos, QSet<QString>& datos, QSet<QString>* talCual = nullptr)
    {
        const QString nombre = argumentos.join(QLatin1Char(' '));
        if (!proceso->waitForFinished(-1))
            return nombre + QStringLiteral(": no terminó");
        if (proceso->exitStatus() != QProcess::NormalExit || proceso->exitCode() != 0)
            return nombre + QStringLiteral(": terminó con ") + QString::number(proceso->exitCode()) + QLatin1Char('\n') +
                   QString::fromUtf8(proceso->readAll());
        QFile archivo(carpeta->filePath(QStringLiteral("revision.jsonl")));
        const bool informe = argumentos.contains(QStringLiteral("--pdf"));
        if (!informe && !archivo.open(QIODevice::ReadOnly))
            return nombre + QStringLiteral(": no anotó lo que dibujó");
        if (informe) {
            // The report's text as its reader gets it, a line's parts between wide gaps.
            QProcess pdf;
            pdf.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"),
                                                   carpeta->filePath(argumentos.at(argumentos.indexOf(QStringLiteral("--pdf")) + 1)),
                                                   QStringLiteral("-")});
            if (!pdf.waitForFinished(-1) || pdf.exitCode() != 0)
                return nombre + QStringLiteral(": el informe no se pudo leer");
            static const QRegularExpression hueco(QStringLiteral("\\s{2,}|\\f"));
            for (const QString& linea : QString::fromUtf8(pdf.readAllStandardOutput()).split(QLatin1Char('\n')))
                for (const QString& trozo : linea.split(hueco, Qt::SkipEmptyParts))
                    textos.insert(llano(trozo), QStringLiteral("informe"));
        }
        for (const QByteArray& renglon : archivo.readAll().split('\n')) {
            if (renglon.trimmed().isEmpty())
                continue;
            const QJsonObject linea = QJsonDocument::fromJson(renglon).object();
            QMap<QString, QStringList> porWidget;
            for (const QJsonValue& v : linea.value(QStringLiteral("textos")).toArray()) {
                const QJsonObject o = v.toObject();
                if (o.value(QStringLiteral("oculto")).toBool())
                    continue;
                const QString ruta = o.value(QStringLiteral("ruta")).toString();
                const QString texto = llano(o.value(QStringLiteral("texto")).toString());
                textos.insert(texto, ruta);
                porWidget[ruta + QLatin1Char('#') + QString::number(o.value(QStringLiteral("id")).toInt())] << texto;
            }
            // A wrapped text is drawn a line at a time.
            for (auto it = porWidget.cbegin(); it != porWidget.cend(); ++it)
                if (it.value().size() > 1)
                    textos.insert(it.value().join(QLatin1Char(' ')), it.key());
            // Tooltips and menu commands, met when pointing or opening.
            for (const QJsonValue& v : linea.value(QStringLiteral("leyendas")).toArray()) {
                const QJsonObject o = v.toObject();
                textos.insert(llano(o.value(QStringLiteral("texto")).toString()),
                              QStringLiteral("leyenda de ") + o.value(QStringLiteral("ruta")).toString());
            }
        }
        QFile conDatos(carpeta->filePath(QStringLiteral("faltan.txt.datos")));
        if (conDatos.open(QIODevice::ReadOnly))
            for (const QString& dato : QString::fromUtf8(conDatos.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                // A name is also shown in lower case inside a sentence ("losa").
                datos.insert(llano(dato).toLower());
                for (const QString& parte : dato.split(QStringLiteral(" · ")))
                    datos.insert(llano(parte).toLower());
                if (talCual) {
                    talCual->insert(llano(dato));
                    for (const QString& parte : dato.split(QStringLiteral(" · ")))
                        talCual->insert(llano(parte));
                }
            }
        return std::nullopt;
    }
};

// What the person typed in the packages below: texts of the program's tables, each with
// its own translation in English, German and Japanese.
const QStringList escritos{QStringLiteral("Muro tipo · Torre Aluna"), QStringLiteral("Estudio Acústico"),
                           QStringLiteral("Flete"),        QStringLiteral("Permisos y licencias"),
                           QStringLiteral("Planta abierta"), QStringLiteral("Depto 201"),
                           QStringLiteral("Muro M-1")};

// The two jobs as a person names them through the model: a treatment with its quotation
// (the project's data, a line and an exclusion of their own), and an insulation job
// (the data, the rooms and the wall).
std::vector<Proyecto> proyectosEscritos()
{
    std::vector<Proyecto> lista;
    {
        EstudioFacade e;
        // A sample whose client is not the one typed below.
        e.abrir(Ejemplos::cafeRoma(), std::nullopt);
        e.sembrarVersiones();
        e.cotizar(e.versionActiva()->id);
        e.agregarPartida(QStringLiteral("Flete"), 1, QStringLiteral("lote"), 450);
        e.agregarExclusion(QStringLiteral("Permisos y licencias"));
        e.cambiarDatos(QStringLiteral("Muro tipo · Torre Aluna"), QStringLiteral("Estudio Acústico"), e.proyecto()->uso, {}, {});
        lista.push_back(*e.proyecto());
    }
    {
        EstudioFacade e;
        e.abrir(EjemplosPro::aereo(), std::nullopt);
        e.cambiarDatos(QStringLiteral("Muro tipo · Torre Aluna"), QStringLiteral("Estudio Acústico"), e.proyecto()->uso,
                       {QStringLiteral("Planta abierta"), QStringLiteral("Depto 201")}, QStringLiteral("Muro M-1"));
        lista.push_back(*e.proyecto());
    }
    return lista;
}

} // namespace

class PruebaTextosSinTraducir : public QObject {
    Q_OBJECT

private slots:
    void cadaParteTieneSuEntrada()
    {
#ifdef QUILVANO_PARTES
        QStringList esperadas{QStringLiteral("cadaParteTieneSuEntrada"), QStringLiteral("seVenLosTextosSinTraducir"),
                              QStringLiteral("seVenLasPiezasSinTraducir"), QStringLiteral("lasTarjetasDicenLoSuyo"),
                              QStringLiteral("loEscritoSeVeTalCual:en"), QStringLiteral("loEscritoSeVeTalCual:de"),
                              QStringLiteral("loEscritoSeVeTalCual:ja")};
        for (const QString& idioma : idiomasOfrecidos()) {
            esperadas << QStringLiteral("elInformeEnSuIdioma:") + idioma;
            for (const QString& p : EstadosDelPrograma::partes())
                esperadas << QStringLiteral("ningunTextoQuedaEnEspanol:") + idioma + QLatin1Char('/') + p;
        }
        QStringList dadas = QStringLiteral(QUILVANO_PARTES).split(QLatin1Char(','));
        std::sort(esperadas.begin(), esperadas.end());
        std::sort(dadas.begin(), dadas.end());
        QCOMPARE(dadas, esperadas);
#else
        QSKIP("Sin lista de partes: el programa corre entero");
#endif
    }

    // What the check looks for: a Spanish key whole, in a row's parts, or filling a format,
    // shown in Spanish or lacking an entry in some table, judged against the run's own
    // language. Over a small set of tables, so that a table's gap is seen whatever the
    // shipped ones hold.
    void seVenLosTextosSinTraducir_data()
    {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("falta");
        QTest::newRow("clave entera") << "en" << "tangencial" << "sin traducir";
        QTest::newRow("formato lleno") << "en" << "hasta 1.50 m" << "sin traducir";
        QTest::newRow("igual en inglés, falta en alemán") << "en" << "Subwoofer" << "sin entrada en de";
        QTest::newRow("solo en una tabla") << "en" << "BAJA" << "sin entrada en de, en";
        QTest::newRow("formato que falta") << "en" << "45 dB(A) medidos" << "sin entrada en en";
        QTest::newRow("su traducción") << "en" << "tangential" << "";
        QTest::newRow("igual en todas") << "en" << "Ventana" << "";
        QTest::newRow("un número") << "en" << "1.50 m" << "";
        // English writes it alike; Japanese does not, and a Japanese screen shows it in Spanish.
        QTest::newRow("igual en inglés, en japonés no") << "ja" << "Panel 100 mm" << "sin traducir";
        QTest::newRow("igual en inglés, en inglés") << "en" << "Panel 100 mm" << "";
    }

    void seVenLosTextosSinTraducir()
    {
        QFETCH(QString, idioma);
        QFETCH(QString, texto);
        QFETCH(QString, falta);
        const auto con = [](std::initializer_list<std::pair<const char*, const char*>> pares) {
            QHash<QString, QString> tabla;
            for (const auto& [clave, valor] : pares)
                tabla.insert(QString::fromUtf8(clave), QString::fromUtf8(valor));
            return tabla;
        };
        QMap<QString, QHash<QString, QString>> tablas;
        tablas.insert(QStringLiteral("en"), con({{"tangencial", "tangential"}, {"hasta %.2f m", "up to %.2f m"},
                                                 {"Subwoofer", "Subwoofer"}, {"Ventana", "Ventana"},
                                                 {"Panel 100 mm", "Panel 100 mm"}}));
        tablas.insert(QStringLiteral("de"), con({{"tangencial", "tangential"}, {"hasta %.2f m", "bis %.2f m"},
                                                 {"Ventana", "Ventana"}, {"%.0f dB(A) medidos", "%.0f dB(A) gemessen"},
                                                 {"Panel 100 mm", "Panel 100 mm"}}));
        tablas.insert(QStringLiteral("ja"), con({{"tangencial", "接線"}, {"hasta %.2f m", "%.2f m まで"}, {"Subwoofer", "サブウーファー"},
                                                 {"Ventana", "Ventana"}, {"BAJA", "低"}, {"%.0f dB(A) medidos", "%.0f dB(A) 測定"},
                                                 {"Panel 100 mm", "パネル 100 mm"}}));
        const auto dicho = Espanol::de(tablas).falta(texto, idioma);
        QCOMPARE(dicho.value_or(QString()).section(QStringLiteral(" ("), 0, 0), falta);

        // The shipped tables are read the same way.
        QVERIFY(Espanol::deLasTablas().enteros.size() > 500);
    }

    // Texts put together from pieces, as the program showed them before their pieces went
    // through the tables: a face's name inside a tooltip, a device's transport in a menu
    // command, a joining word inside a format. The run's data (a face's name, an exclusion
    // the program wrote into the quotation, a name no table has) is exempt only where the
    // run's language has no translation of it, with the shipped tables.
    void seVenLasPiezasSinTraducir_data()
    {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("falta");
        QTest::newRow("cara dentro de una frase") << "en" << "Panel at muro oeste" << "muro oeste: dato sin traducir";
        QTest::newRow("cara en minúsculas") << "en" << "muro norte · absorbent panel" << "muro norte: sin traducir";
        QTest::newRow("tipo de resultado en la paleta") << "en" << "North wall · absorbent panel · superficie" << "superficie: sin traducir";
        QTest::newRow("transporte de un micrófono") << "en" << "Entrada_de_prueba · otro" << "otro: sin traducir";
        QTest::newRow("palabra de enlace") << "en" << "α 0.95 a 125 Hz · 1.00 a 500" << "α 0.95 a 125 Hz · 1.00 a 500: sin traducir";
        QTest::newRow("elemento de una plantilla") << "en" << "tabique 14 cm aplanado dos caras · 12.0 m²"
                                                   << "tabique 14 cm aplanado dos caras: sin traducir";
        QTest::newRow("cara tal cual, con traducción") << "en" << "Source room · Muro norte" << "Muro norte: sin traducir";
        QTest::newRow("exclusión guardada, en español") << "en" << "Not included: Obra eléctrica, Muebles y cortinas."
                                                        << "obra eléctrica: dato sin traducir";
        QTest::newRow("exclusión guardada, sola") << "de" << "Obra eléctrica" << "Obra eléctrica: sin traducir";
        QTest::newRow("material en portugués") << "pt-BR" << "Panel 100 mm · 1.2 m²" << "Panel 100 mm: sin traducir";
        QTest::newRow("material en japonés") << "ja" << "Panel 100 mm" << "Panel 100 mm: sin traducir";
        QTest::newRow("cara traducida") << "en" << "Panel on the west wall" << "";
        QTest::newRow("nombre propio") << "en" << "Sala Norte · Entrada_de_prueba" << "";
        QTest::newRow("frase traducida") << "en" << "α 0.95 at 125 Hz · 1.00 at 500" << "";
        QTest::newRow("exclusión traducida") << "en" << "Not included: Electrical work, Furniture and curtains." << "";
        QTest::newRow("material en inglés") << "en" << "Panel 100 mm · 1.2 m²" << "";
    }

    void seVenLasPiezasSinTraducir()
    {
        QFETCH(QString, idioma);
        QFETCH(QString, texto);
        QFETCH(QString, falta);
        const Espanol es = Espanol::deLasTablas();
        const QSet<QString> talCual{QStringLiteral("Muro oeste"), QStringLiteral("Muro norte"), QStringLiteral("Sala Norte"),
                                    QStringLiteral("Entrada_de_prueba"), QStringLiteral("Obra eléctrica"),
                                    QStringLiteral("Muebles y cortinas"), QStringLiteral("Panel 100 mm")};
        QSet<QString> datos;
        for (const QString& dato : talCual)
            datos.insert(dato.toLower());
        const QStringList dichos = problemas(es, llano(texto), datos, traduciblesDe(es, datos, idioma), talCual, idioma);
        if (falta.isEmpty()) {
            QVERIFY2(dichos.isEmpty(), qPrintable(dichos.join(QStringLiteral(" | "))));
            return;
        }
        QVERIFY2(std::any_of(dichos.cbegin(), dichos.cend(), [&falta](const QString& d) { return d.startsWith(falta); }),
                 qPrintable(dichos.join(QStringLiteral(" | "))));
    }

    // A card's texts in English, where a name came from the model or a key is shared with
    // another meaning: the opening's wall, a dimension's anchors, a loudspeaker's role
    // (not a paper size).
    void lasTarjetasDicenLoSuyo_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<QString>("dice");
        QTest::addColumn<QString>("noDice");
        QTest::newRow("abertura") << QStringList{"--ejemplos", "--abertura"} << "east (R)" << "este (der)";
        QTest::newRow("cota") << QStringList{"--ejemplos", "--vista", "recinto", "--cotas"} << "loudspeaker L" << "escucha";
        QTest::newRow("bocina") << QStringList{"--ejemplos", "--medido", "--vista", "recinto", "--seleccion", "bocina-A"}
                                << "Role" << "Paper";
    }
    void lasTarjetasDicenLoSuyo()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(QString, dice);
        QFETCH(QString, noDice);
        Corrida c(argumentos);
        c.lanzar();
        QMultiMap<QString, QString> textos;
        QSet<QString> datos;
        if (const auto error = c.recoger(textos, datos))
            QFAIL(qPrintable(*error));
        QSet<QString> partes;
        for (auto it = textos.cbegin(); it != textos.cend(); ++it)
            if (it.value().contains(QStringLiteral("CascaronDeTarjeta#tarjeta")))
                for (const QString& parte : it.key().split(QStringLiteral(" · ")))
                    for (const QString& nombre : parte.split(QStringLiteral(" → ")))
                        partes.insert(nombre.trimmed());
        const QString vistos = QStringList(partes.cbegin(), partes.cend()).join(QStringLiteral(" | "));
        QVERIFY2(partes.contains(dice), qPrintable(vistos));
        QVERIFY2(!partes.contains(noDice), qPrintable(vistos));
    }

    // Names a person typed that read like the program's own texts, opened in another
    // language: the screens and the report show each exactly as typed, and none of its
    // translations anywhere.
    void loEscritoSeVeTalCual_data()
    {
        QTest::addColumn<QString>("idioma");
        for (const char* idioma : {"en", "de", "ja"})
            QTest::newRow(idioma) << idioma;
    }

    void loEscritoSeVeTalCual()
    {
        QFETCH(QString, idioma);
        QTemporaryDir paquetes;
        QVERIFY(paquetes.isValid());
        std::vector<Corrida> tanda;
        const std::vector<Proyecto> proyectos = proyectosEscritos();
        for (size_t i = 0; i < proyectos.size(); ++i) {
            const QString paquete = paquetes.filePath(QStringLiteral("escrito%1.qlv").arg(i));
            Archivo::guardar(proyectos[i], paquete, Archivo::Paquete::nuevo);
            // The quotation's sheet for the treatment, the plan for the insulation job, and
            // each one's report.
            const QStringList pantalla = i == 0 ? QStringList{paquete, QStringLiteral("--vista"), QStringLiteral("salidas")}
                                                : QStringList{paquete};
            for (const QStringList& argumentos : {pantalla, QStringList{paquete, QStringLiteral("--pdf"), QStringLiteral("informe.pdf")}}) {
                tanda.emplace_back(argumentos);
                tanda.back().idioma = idioma;
                tanda.back().lanzar();
            }
        }
        QStringList vistos;
        for (Corrida& c : tanda) {
            QMultiMap<QString, QString> textos;
            QSet<QString> datos;
            if (const auto error = c.recoger(textos, datos))
                QFAIL(qPrintable(*error));
            vistos << textos.keys();
        }
        vistos.removeDuplicates();
        const QString todo = vistos.join(QLatin1Char('\n'));
        Idioma::ponerIdioma(idioma);
        QStringList dichos;
        for (const QString& escrito : escritos) {
            if (!todo.contains(escrito))
                dichos << QStringLiteral("no se ve tal cual: ") + escrito;
            const QStringList partes = QStringList{escrito} + escrito.split(QStringLiteral(" · "));
            for (const QString& parte : partes) {
                const QString traducida = Idioma::traducir(parte);
                if (traducida != parte && todo.contains(traducida))
                    dichos << QStringLiteral("traducido: ") + parte + QStringLiteral(" → ") + traducida;
            }
        }
        Idioma::ponerTabla({});
        dichos.removeDuplicates();
        QVERIFY2(dichos.isEmpty(), qPrintable(dichos.join(QLatin1Char('\n')) + QStringLiteral("\n---\n") + todo.left(6000)));
    }

    // The client's reports of the samples, in each language the program offers: no text of
    // them is a Spanish key the language translates, nor a piece of translatable data left
    // in Spanish.
    void elInformeEnSuIdioma_data()
    {
        QTest::addColumn<QString>("idioma");
        for (const QString& idioma : idiomasOfrecidos())
            QTest::newRow(qPrintable(idioma)) << idioma;
    }
    void elInformeEnSuIdioma()
    {
        QFETCH(QString, idioma);
        std::vector<Corrida> tanda;
        for (const QStringList& argumentos : {QStringList{"--ejemplos", "--pdf", "informe.pdf"},
                                              QStringList{"--pro", "aereo", "--pdf", "aislamiento.pdf"}}) {
            tanda.emplace_back(argumentos);
            tanda.back().idioma = idioma;
            tanda.back().lanzar();
        }
        const Espanol es = Espanol::deLasTablas();
        QStringList dichos;
        for (Corrida& c : tanda) {
            QMultiMap<QString, QString> textos;
            QSet<QString> datos, talCual;
            if (const auto error = c.recoger(textos, datos, &talCual))
                QFAIL(qPrintable(*error));
            QVERIFY2(textos.size() > 30, qPrintable(QString::number(textos.size())));
            const QStringList traducibles = traduciblesDe(es, datos, idioma);
            for (auto it = textos.cbegin(); it != textos.cend(); ++it)
                dichos << problemas(es, it.key(), datos, traducibles, talCual, idioma);
        }
        dichos.removeDuplicates();
        QVERIFY2(dichos.isEmpty(), qPrintable(dichos.join(QLatin1Char('\n'))));
    }

    // Every part of the states in every language the program offers, judged against that
    // language's table: "<language>/<part>".
    void ningunTextoQuedaEnEspanol_data()
    {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("parte");
        for (const QString& idioma : idiomasOfrecidos())
            for (const QString& p : EstadosDelPrograma::partes())
                QTest::newRow(qPrintable(idioma + QLatin1Char('/') + p)) << idioma << p;
    }

    void ningunTextoQuedaEnEspanol()
    {
        QFETCH(QString, idioma);
        QFETCH(QString, parte);
        const QList<QStringList> lista = estados(parte);
        QVERIFY(!lista.isEmpty());
        QMultiMap<QString, QString> textos;  // text → widget that drew it
        QSet<QString> datos, talCual;
        // A part's few starts run side by side: each waits on its window as much as it works.
        std::vector<Corrida> tanda;
        for (const QStringList& argumentos : lista) {
            tanda.emplace_back(argumentos);
            tanda.back().idioma = idioma;
            tanda.back().lanzar();
        }
        for (Corrida& c : tanda)
            if (const auto error = c.recoger(textos, datos, &talCual))
                QFAIL(qPrintable(*error));
        // The start window's parts show least: its two starts draw a score of texts.
        QVERIFY2(textos.size() > 10, qPrintable(QString::number(textos.size())));

        const Espanol es = Espanol::deLasTablas();
        const QStringList traducibles = traduciblesDe(es, datos, idioma);
        QMap<QString, QString> enEspanol;  // what is wrong → where
        for (auto it = textos.cbegin(); it != textos.cend(); ++it)
            for (const QString& problema : problemas(es, it.key(), datos, traducibles, talCual, idioma))
                enEspanol.insert(problema, it.value());
        QStringList lineas;
        for (auto it = enEspanol.cbegin(); it != enEspanol.cend(); ++it)
            lineas << it.key() + QStringLiteral("  ←  ") + it.value();
        for (const QString& l : std::as_const(lineas))
            qInfo().noquote() << "en español:" << l;
        QVERIFY2(lineas.isEmpty(), qPrintable(QString::number(lineas.size()) + QStringLiteral(" textos en español o sin entrada")));
    }
};

QTEST_MAIN(PruebaTextosSinTraducir)
#include "tst_textos_sin_traducir.moc"
