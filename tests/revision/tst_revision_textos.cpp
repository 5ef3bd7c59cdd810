// The layout check over every named state: each state is started as its own program run
// in check mode, in the light and the dark theme, the study window at 1180 × 760 and at its
// minimum size; what the run drew is checked against the rules in Reglas.h. The few
// intended exceptions are listed below, each with its reason.

#include "tests/RutasDePruebas.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Comun/IdiomasEnviados.h"
#include "Estados.h"
#include "Reglas.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>
#include <vector>

using namespace Revision;

namespace {

// One text in one state, "<group>/<state>" as Estados.h names them.
struct Caso {
    // Literals are read as UTF-8 by porCaso. This one must equal what nombrado() returns, so it
    // carries no batch number: "recinto/avisos", not "recinto.2/avisos".
    const char* estado;
    // Compared whole, ellipsis included, so a text elided at two widths needs two entries. Empty
    // stands for a control, which has no text of its own.
    const char* texto;
};

// The entries for one reason: a fault of that kind in a widget whose path matches, for each
// (state, text) case.
QList<Permitida> porCaso(const char* tipo, const char* ruta, const char* motivo, std::initializer_list<Caso> casos,
                         const char* detalle = "")
{
    // Makes one Permitida per case, all sharing kind, path, reason and detail. The kind is wrapped
    // as ^(?:…)$ so both anchors hold for every alternative: "tapado en parte" must not also
    // excuse "control tapado en parte", nor "fuera" excuse "fuera de lado". Path and detail get no
    // anchors: they match anywhere in the string unless the caller writes ^ or $, and an empty
    // pattern matches whatever it is given.
    QList<Permitida> r;
    for (const Caso& c : casos)
        r << Permitida{QRegularExpression(QStringLiteral("^(?:") + QString::fromUtf8(tipo) + QStringLiteral(")$")),
                       QString::fromUtf8(c.texto), QRegularExpression(QString::fromUtf8(ruta)), QString::fromUtf8(c.estado),
                       QString::fromUtf8(motivo), QRegularExpression(QString::fromUtf8(detalle))};
    // The order of the cases is kept. A fault is excused by the first entry that covers it, so
    // between overlapping entries the order decides which reason is printed.
    return r;
}

// The intended exceptions, each with its reason.
const QList<Permitida>& permitidas()
{
    // Built once, on the first call, by a lambda run on the spot. It is returned by reference
    // because tanda() takes cbegin() and cend() from separate calls: with a list returned by
    // value, the two iterators would belong to different lists.
    static const QList<Permitida> lista = [] {
        QList<Permitida> l;
        // The cut falls at a different letter depending on the room a row has, and texts are
        // compared whole, so the same step state appears with several endings ("… caras …", "…
        // caras · 1…"). A change of font, width or sample data moves the cut and calls for new
        // entries here.
        l << porCaso("elidido", "PasosDelProyecto#",
                     "el estado de un paso es un renglón bajo su nombre; se lee entero en la ayuda del renglón",
                     {{"aislamiento1/aereo-analisis", "Tabique 14 cm aplanado dos caras …"},
                      {"aislamiento1/aereo-analisis", "tabique 14 cm aplanado dos caras · 1…"},
                      {"aislamiento1/aereo-analisis", "tabique 14 cm aplanado dos caras …"},
                      {"aislamiento1/aereo-diseno", "Tabique 14 cm aplanado dos caras …"},
                      {"aislamiento1/aereo-diseno", "tabique 14 cm aplanado dos caras · 1…"},
                      {"aislamiento1/aereo-diseno", "tabique 14 cm aplanado dos caras …"},
                      {"aislamiento1/aereo-medicion", "Tabique 14 cm aplanado dos caras …"},
                      {"aislamiento1/aereo-medicion", "tabique 14 cm aplanado dos caras · 1…"},
                      {"aislamiento1/aereo-medicion", "tabique 14 cm aplanado dos caras …"},
                      {"aislamiento1/aereo-recinto", "Tabique 14 cm aplanado dos caras …"},
                      {"aislamiento1/aereo-recinto", "tabique 14 cm aplanado dos caras · 1…"},
                      {"aislamiento1/aereo-recinto", "tabique 14 cm aplanado dos caras …"},
                      {"aislamiento1/aereo-salidas", "Tabique 14 cm aplanado dos caras …"},
                      {"aislamiento1/aereo-salidas", "tabique 14 cm aplanado dos caras · 1…"},
                      {"aislamiento1/aereo-salidas", "tabique 14 cm aplanado dos caras …"},
                      {"aislamiento1/aereo-analisis", "14 cm partition plastered both side…"},
                      {"aislamiento1/aereo-analisis", "Ziegelwand 14 cm, beidseitig verp…"},
                      {"aislamiento1/aereo-diseno", "14 cm partition plastered both side…"},
                      {"aislamiento1/aereo-diseno", "Ziegelwand 14 cm, beidseitig verp…"},
                      {"aislamiento1/aereo-medicion", "14 cm partition plastered both side…"},
                      {"aislamiento1/aereo-medicion", "Ziegelwand 14 cm, beidseitig verp…"},
                      {"aislamiento1/aereo-recinto", "14 cm partition plastered both side…"},
                      {"aislamiento1/aereo-recinto", "Ziegelwand 14 cm, beidseitig verp…"},
                      {"aislamiento1/aereo-salidas", "14 cm partition plastered both side…"},
                      {"aislamiento1/aereo-salidas", "Ziegelwand 14 cm, beidseitig verp…"},
                      {"aislamiento2/prediccion-analisis", "Wand M-1 · Doppelte Gipskartonwa…"},
                      {"aislamiento2/prediccion-diseno", "Wand M-1 · Doppelte Gipskartonwa…"},
                      {"aislamiento2/prediccion-medicion", "Wand M-1 · Doppelte Gipskartonwa…"},
                      {"aislamiento2/prediccion-recinto", "Wand M-1 · Doppelte Gipskartonwa…"},
                      {"aislamiento2/prediccion-salidas", "Wand M-1 · Doppelte Gipskartonwa…"},
                      {"medicion/escuchando", "0 von 6 Aufnahmen · Stufe Ingenie…"},
                      {"medicion/ruido", "0 von 6 Aufnahmen · Stufe Ingenie…"},
                      {"medicion/ruido-vacio", "0 von 6 Aufnahmen · Stufe Ingenie…"}});
        // Two widgets show the project's name, so the path pattern has two alternatives. The four
        // endings of "Piso 4 · …" are four cuts of one name, from "Uvo…" down to a cut after the
        // whole second word.
        l << porCaso("elidido", "BarraSuperior#|PestanasDeProyecto#",
                     "el nombre del proyecto ocupa un renglón en la barra y en su pestaña: se elide por diseño",
                     {{"aislamiento2/oficina-analisis", "Piso 4 · Revodadivur Uvo…"},
                      {"aislamiento2/oficina-analisis", "Piso 4 · Revodadivur Uv…"},
                      {"aislamiento2/oficina-analisis", "Piso 4 · Revodadivur U…"},
                      {"aislamiento2/oficina-analisis", "Piso 4 · Revodadivur…"},
                      {"aislamiento2/oficina-diseno", "Piso 4 · Revodadivur Uvo…"},
                      {"aislamiento2/oficina-diseno", "Piso 4 · Revodadivur Uv…"},
                      {"aislamiento2/oficina-diseno", "Piso 4 · Revodadivur U…"},
                      {"aislamiento2/oficina-diseno", "Piso 4 · Revodadivur…"},
                      {"aislamiento2/oficina-medicion", "Piso 4 · Revodadivur Uvo…"},
                      {"aislamiento2/oficina-medicion", "Piso 4 · Revodadivur Uv…"},
                      {"aislamiento2/oficina-medicion", "Piso 4 · Revodadivur U…"},
                      {"aislamiento2/oficina-medicion", "Piso 4 · Revodadivur…"},
                      {"aislamiento2/oficina-recinto", "Piso 4 · Revodadivur Uvo…"},
                      {"aislamiento2/oficina-recinto", "Piso 4 · Revodadivur Uv…"},
                      {"aislamiento2/oficina-recinto", "Piso 4 · Revodadivur U…"},
                      {"aislamiento2/oficina-recinto", "Piso 4 · Revodadivur…"},
                      {"aislamiento2/oficina-salidas", "Piso 4 · Revodadivur Uvo…"},
                      {"aislamiento2/oficina-salidas", "Piso 4 · Revodadivur Uv…"},
                      {"aislamiento2/oficina-salidas", "Piso 4 · Revodadivur U…"},
                      {"aislamiento2/oficina-salidas", "Piso 4 · Revodadivur…"},
                      {"aislamiento2/prediccion-analisis", "Muro tipo · Torre Alu…"},
                      {"aislamiento2/prediccion-analisis", "Typical wall · Torre A…"},
                      {"aislamiento2/prediccion-diseno", "Muro tipo · Torre Alu…"},
                      {"aislamiento2/prediccion-diseno", "Typical wall · Torre A…"},
                      {"aislamiento2/prediccion-medicion", "Muro tipo · Torre Alu…"},
                      {"aislamiento2/prediccion-medicion", "Typical wall · Torre A…"},
                      {"aislamiento2/prediccion-recinto", "Muro tipo · Torre Alu…"},
                      {"aislamiento2/prediccion-recinto", "Typical wall · Torre A…"},
                      {"aislamiento2/prediccion-salidas", "Muro tipo · Torre Alu…"},
                      {"aislamiento2/prediccion-salidas", "Typical wall · Torre A…"}});
        // The final $ ties the exception to the line edit itself; a label or other widget deeper
        // in that path is still checked. Both kinds are needed because a long text may leave the
        // field at its side or in some other way. The same wall type is listed in Spanish, English
        // and German, since the field shows it in the language of the run.
        l << porCaso("fuera|fuera de lado", "/QLineEdit$",
                     "un campo de texto desplaza lo escrito que no le cabe, como todo campo",
                     {{"aislamiento2/prediccion-recinto", "Muro doble de yeso"},
                      {"aislamiento2/prediccion-recinto", "Double plasterboard wall"},
                      {"aislamiento2/prediccion-recinto", "Doppelte Gipskartonwand"}});
        // The detail pattern is what keeps this narrow: the text must be covered by the content of
        // the scroll area named "sin-barra". If a notice or a card covered the same word in the
        // same state, the detail would differ and the fault would stand. In the path, [^/]*
        // accepts any name for the Tocable but does not cross into another level.
        l << porCaso("tapado en parte", "/Tocable#[^/]*/Texto#nombre$",
                     "la lista de secciones de Ajustes se desvanece en su borde de abajo para decir que sigue: la "
                     "última sección a la vista queda bajo ese velo",
                     {{"ajustes/apariencia", "Atajos"},
                      {"ajustes/apariencia", "ショートカット"},
                      {"ajustes/audio", "Atajos"},
                      {"ajustes/audio", "ショートカット"},
                      {"ajustes/catalogo", "Atajos"},
                      {"ajustes/catalogo", "ショートカット"},
                      {"ajustes/cotizacion", "Atajos"},
                      {"ajustes/cotizacion", "ショートカット"},
                      {"ajustes/general", "Atajos"},
                      {"ajustes/general", "ショートカット"},
                      {"ajustes/informe", "Atajos"},
                      {"ajustes/informe", "ショートカット"},
                      {"ajustes/marca", "Atajos"},
                      {"ajustes/marca", "ショートカット"},
                      {"ajustes/medicion", "Atajos"},
                      {"ajustes/medicion", "ショートカット"},
                      {"ajustes/microfono", "Atajos"},
                      {"ajustes/microfono", "ショートカット"},
                      {"ajustes/normas", "Atajos"},
                      {"ajustes/normas", "ショートカット"},
                      {"ajustes/objetivos", "Atajos"},
                      {"ajustes/objetivos", "ショートカット"},
                      {"ajustes/proyectos", "Atajos"},
                      {"ajustes/proyectos", "ショートカット"}}, "^bajo .*/QScrollArea#sin-barra/QWidget$");
        // An empty path pattern matches every widget, because the notice lies over many kinds of
        // them; the state, the exact text and a detail naming PilaDeAvisos# do the narrowing. The
        // entry with an empty text is the one for controls. A control covered whole, "control
        // tapado", is not among the kinds and still fails. Texts that come in pieces, such as the
        // Japanese ones, need an entry for each piece.
        l << porCaso("tapado|tapado en parte|control tapado en parte", "",
                     "el aviso «Cotización en USD» confirma el cambio de moneda sobre el panel y la tarjeta: se va "
                     "solo o con su cierre",
                     {{"otros/usd", ""},
                      {"otros/usd", "2"},
                      {"otros/usd", "2 Aufnahmen"},
                      {"otros/usd", "2 takes"},
                      {"otros/usd", "2 tomas"},
                      {"otros/usd", "2 テイク"},
                      {"otros/usd", "3"},
                      {"otros/usd", "5"},
                      {"otros/usd", "6"},
                      {"otros/usd", "6 Aufnahmen"},
                      {"otros/usd", "6 takes"},
                      {"otros/usd", "6 tomas"},
                      {"otros/usd", "6 テイク"},
                      {"otros/usd", "BEHANDLUNGSVORSCHLÄGE"},
                      {"otros/usd", "Background noise"},
                      {"otros/usd", "Barrido · 12 sept · sim."},
                      {"otros/usd", "Barrido · 18 sept · sim."},
                      {"otros/usd", "Befunde"},
                      {"otros/usd", "DIAGNOSE"},
                      {"otros/usd", "DIAGNOSIS"},
                      {"otros/usd", "DIAGNÓSTICO"},
                      {"otros/usd", "Entwurf"},
                      {"otros/usd", "Findings"},
                      {"otros/usd", "Gilt für Materialien, nicht für den"},
                      {"otros/usd", "Hallazgos"},
                      {"otros/usd", "Hintergrundgeräusch"},
                      {"otros/usd", "It applies to materials, not to labour. "},
                      {"otros/usd", "MEASUREMENTS"},
                      {"otros/usd", "MEDICIONES"},
                      {"otros/usd", "MESSUNGEN"},
                      {"otros/usd", "Moden"},
                      {"otros/usd", "Modes"},
                      {"otros/usd", "Modos"},
                      {"otros/usd", "NC-39"},
                      {"otros/usd", "OVER CATALOGUE"},
                      {"otros/usd", "PROPUESTAS DE TRATAMIENTO"},
                      {"otros/usd", "Ruido de fondo"},
                      {"otros/usd", "SOBRE CATÁLOGO"},
                      {"otros/usd", "Se aplica a los materiales, no a la mano de"},
                      {"otros/usd", "Sweep · 12. Sept. · sim."},
                      {"otros/usd", "Sweep · 18. Sept. · sim."},
                      {"otros/usd", "Sweep · Sep 12 · sim."},
                      {"otros/usd", "Sweep · Sep 18 · sim."},
                      {"otros/usd", "TREATMENT PROPOSALS"},
                      {"otros/usd", "The"},
                      {"otros/usd", "borrador"},
                      {"otros/usd", "draft"},
                      {"otros/usd", "ÜBER KATALOG"},
                      {"otros/usd", "き"},
                      {"otros/usd", "きます。"},
                      {"otros/usd", "されません。"},
                      {"otros/usd", "して"},
                      {"otros/usd", "の"},
                      {"otros/usd", "スイープ · 9"},
                      {"otros/usd", "モード"},
                      {"otros/usd", "下書"},
                      {"otros/usd", "処理"},
                      {"otros/usd", "対"},
                      {"otros/usd", "指摘事項"},
                      {"otros/usd", "提案"},
                      {"otros/usd", "暗騒音"},
                      {"otros/usd", "月12日 · 模擬"},
                      {"otros/usd", "月18日 · 模擬"},
                      {"otros/usd", "測定"},
                      {"otros/usd", "診断"},
                      {"otros/usd", "適用"}}, "^bajo .*PilaDeAvisos#");
        // The path asks for a ListaDeRenglones at its end and a PanelHistorial somewhere above it,
        // so the same kind of list in another panel gets no excuse.
        l << porCaso("elidido", "PanelHistorial#.*/ListaDeRenglones$",
                     "el detalle de un evento del historial es un renglón; se lee entero en la ayuda de su fila",
                     {{"paneles/historial", "bocina de camp…"},
                      {"paneles/historial", "bocina de ca…"}});
        // Some of these texts are paths, and they can be listed only because lanzar() makes the
        // run's own folder the home for the state that seeds long names. Without that, the
        // temporary folder's name would be part of the text and differ on each run.
        l << porCaso("elidido", "/FilaReciente$",
                     "el nombre, los detalles y la ruta de un reciente son un renglón cada uno en su fila de 75 "
                     "pt; se leen enteros en la ayuda de la fila",
                     {{"recientes/recientes-largos", "Aula 4 · Prepa Tlalpan · segundo piso po…"},
                      {"recientes/recientes-largos", "Aula 4 · Prepa Tlalpan · segundo piso p…"},
                      {"recientes/recientes-largos", "Aula · 187.7 m³ · Grupo Inmobiliario Reforma Poniente,…"},
                      {"recientes/recientes-largos", "Classroom · 187.7 m³ · Grupo Inmobiliario Reform…"},
                      {"recientes/recientes-largos", "Control room · 59.8 m³ · Grupo Inmobiliario Refor…"},
                      {"recientes/recientes-largos", "Klassenzimmer · 187.7 m³ · Grupo Inmobiliario R…"},
                      {"recientes/recientes-largos", "Regieraum · 59.8 m³ · Grupo Inmobiliario Refor…"},
                      {"recientes/recientes-largos", "Restaurant · 340.5 m³ · Grupo Inmobiliario Reform…"},
                      {"recientes/recientes-largos", "Restaurant · 340.5 m³ · Grupo Inmobiliario Refor…"},
                      {"recientes/recientes-largos", "Restaurante · 340.5 m³ · Grupo Inmobiliario Reforma P…"},
                      {"recientes/recientes-largos", "Sala de control del Auditorio Municipal de Tl…"},
                      {"recientes/recientes-largos", "Sala de control del Auditorio Municipal d…"},
                      {"recientes/recientes-largos", "Sala de control del Auditorio Municipal …"},
                      {"recientes/recientes-largos", "Sala de control · 59.8 m³ · Grupo Inmobiliario Reforma …"}});
        // As with the currency notice, the path is left open and the detail must name the pile of
        // notices. The texts are labels of the plan that happen to lie in its corner, so moving
        // the pile or the sample room changes which ones belong here.
        l << porCaso("tapado|tapado en parte|control tapado en parte", "",
                     "la pila de avisos flota en la esquina del plano, libre de las barras, el panel y los pasos; "
                     "se va sola o con su cierre, y lo que tapa vuelve a verse",
                     {{"recinto/avisos", "100 %"},
                      {"recinto/avisos", "5.40 m"},
                      {"recinto/avisos", "Der"},
                      {"recinto/avisos", "R"},
                      {"recinto/avisos", "右"}}, "^bajo .*PilaDeAvisos#");
        return l;
    }();
    return lista;
}

// Faults seen and not mended yet: not intended, so never on the list above. Each names its
// state and text and says what must change; they are printed on every run, and an entry
// goes as soon as its fault is mended.
const QList<Permitida>& pendientes()
{
    // Same type and same matching as permitidas(), and static for the same reason: the caller asks
    // for both ends of the list in separate calls. A fault covered here is printed and does not
    // fail the batch, while one on neither list does.
    static const QList<Permitida> lista;
    return lista;
}

// The Spanish texts a language's table translates into other words, in lower case: in a
// run of that language an exception's text that reads as one of them is Spanish left on the
// screen, and no exception stands for that. A text is read in its parts between " · ", the
// last one, when elided, as the start of a text; parts of fewer than four letters (a
// number, "R", "Der") tell no language.
class SinTraducir {
public:
    // Keeps the Spanish keys whose translation differs in more than case. A key written the same
    // in both languages is left out, as seeing it on the screen would not tell which language it
    // came from. Keys are stored in lower case and without their "**" marks, the form lee()
    // compares with.
    explicit SinTraducir(const QHash<QString, QString>& tabla)
    {
        for (auto it = tabla.cbegin(); it != tabla.cend(); ++it)
            if (it.value().toLower() != it.key().toLower())
                claves_ << it.key().toLower().remove(QStringLiteral("**"));
    }

    // True as soon as one part reads as a Spanish key. In German, "Wand M-1 · Muro doble de ye…"
    // loses its ellipsis and splits in two: "wand m-1" equals no key, but "muro doble de ye" is
    // the start of one, so the whole text counts as not translated.
    bool lee(const QString& texto) const
    {
        QString t = texto.trimmed();
        // U+2026 is the single ellipsis character; three separate dots do not count as an elision.
        // The mark is cut off before comparing, since no key would start with it.
        const bool elidido = t.endsWith(QChar(0x2026));
        if (elidido)
            t.chop(1);
        const QStringList partes = t.split(QStringLiteral(" · "));
        for (qsizetype i = 0; i < partes.size(); ++i) {
            // Trimmed again because a cut between words leaves a space: "… dos caras …" without
            // its ellipsis ends in one, and a key that ends at that word would then not match.
            const QString parte = partes[i].trimmed().toLower();
            // "R" has one letter and "14 cm" two, so both are passed over; "12 sept" has four and
            // is read. The empty text of a control has none, so controls go on to the lists of
            // exceptions.
            if (std::count_if(parte.begin(), parte.end(), [](QChar c) { return c.isLetter(); }) < 4)
                continue;
            // Only the last part can have lost its end. The earlier ones are complete and must
            // equal a key; matching them by their start would flag a translated word that happens
            // to begin a Spanish one.
            const bool comienzo = elidido && i == partes.size() - 1;
            for (const QString& clave : claves_)
                if (comienzo ? clave.startsWith(parte) : clave == parte)
                    return true;
        }
        return false;
    }

private:
    // Searched from end to end for each part. That is enough here, as lee() is called just for
    // texts that already have a fault.
    QStringList claves_;
};

// One row of the tanda test: a group, or a slice of one, in one theme, size and language. lanzar()
// turns the last three into arguments and environment, and nombrado() uses the group's name to
// find exceptions.
struct Tanda {
    Grupo grupo;
    QString tema;
    QString tamano;  // "1180x760", "100x100" (the window's minimum) or empty
    QString idioma = QStringLiteral("es");
};

// Spanish in both themes and both sizes; each other language in one theme and one size of
// the study window, the themes taking turns: a translation changes the lengths of texts,
// and lengths do not change with the theme. German, the longest, is seen where room is
// shortest; the fixed windows in the languages whose texts differ most in length and
// script. So the whole check keeps within the suite's time on a two-core machine.
struct OtroIdioma {
    // The code used in three places: as the LANGUAGE of the run, as the key of the shipped table
    // for SinTraducir, and as the suffix of the batch's name.
    const char* idioma;
    const char* tema;
    const char* tamano;  // "grande" or "minimo"
    // Read when the group has no size of its own to set. With false, as for English, such a group
    // gets no batch in that language in the short check.
    bool fijas;          // the fixed windows too
};
// A sized group of one batch gives seven rows in the short check: four in Spanish (two themes by
// two sizes) and one for each language here. A fixed group gives four: two in Spanish, one in
// German and one in Japanese. With the whole matrix they become sixteen and eight. A new language
// also needs its locale in lanzar().
const OtroIdioma otrosIdiomas[] = {
    {"en", "claro", "grande", false}, {"de", "oscuro", "minimo", true}, {"ja", "claro", "grande", true}};

// At most this many states a batch, so that one stays well under a minute on a machine
// with twice its cores busy.
constexpr qsizetype porTanda = 2;

// A group split into batches of `porTanda`, named "<group>.1", "<group>.2"… when it takes more
// than one.
QList<Grupo> enTandas(const Grupo& g)
{
    // A small group keeps its plain name, so its batches read "recinto-claro-grande" with no
    // number in them. Growing past porTanda renames its rows, and the list of parts given to CTest
    // must follow.
    if (g.estados.size() <= porTanda)
        return {g};
    QList<Grupo> r;
    // Five states give "<group>.1" with states 0 and 1, "<group>.2" with 2 and 3, and "<group>.3"
    // with state 4 alone: mid() stops at the end of the list. The number is i / porTanda + 1, that
    // is 0, 2 and 4 turned into 1, 2 and 3.
    for (qsizetype i = 0; i < g.estados.size(); i += porTanda)
        r << Grupo{g.nombre + QLatin1Char('.') + QString::number(i / porTanda + 1), g.conTamano, g.estados.mid(i, porTanda)};
    return r;
}

// Lists every batch with its name, the one place where names are made. tanda_data(), tanda() and
// cadaParteTieneSuEntrada() each call it afresh, so for one environment it must give the same
// names, and no name twice: tanda() finds its batch by name alone.
QList<std::pair<QString, Tanda>> tandas()
{
    QList<std::pair<QString, Tanda>> r;
    // `tamanos`: the sizes of the study window to see, "grande" and/or "minimo".
    const auto agregar = [&r](const Grupo& g, const QString& tema, const QString& idioma, const QStringList& tamanos,
                              bool fijas) {
        // A full name reads "<group>[.n]-<theme>[-grande|-minimo][-<language>]", for example
        // "recinto.2-oscuro-minimo-de". Spanish adds no suffix.
        const QString base = g.nombre + QLatin1Char('-') + tema;
        const QString sufijo = idioma == QLatin1String("es") ? QString() : QLatin1Char('-') + idioma;
        // A group with a size gets a row for each size asked for and ignores `fijas`; a group of
        // fixed windows ignores the sizes and looks at `fijas` alone. Its size stays empty, which
        // makes lanzar() leave out --tamano.
        if (g.conTamano) {
            if (tamanos.contains(QStringLiteral("grande")))
                r.append({base + QStringLiteral("-grande") + sufijo, Tanda{g, tema, QStringLiteral("1180x760"), idioma}});
            if (tamanos.contains(QStringLiteral("minimo")))
                r.append({base + QStringLiteral("-minimo") + sufijo, Tanda{g, tema, QStringLiteral("100x100"), idioma}});
        } else if (fijas) {
            r.append({base + sufijo, Tanda{g, tema, QString(), idioma}});
        }
    };
    // QUILVANO_REVISION_ENTERA=1 runs every language in both themes and both sizes, the
    // fixed windows too: the whole matrix, too long for the suite, run by hand before a
    // release (scripts/revision_entera.sh).
    const bool entera = qEnvironmentVariableIntValue("QUILVANO_REVISION_ENTERA") == 1;
    // Groups are split first, so each slice goes through all its themes, sizes and languages
    // before the next slice begins.
    for (const Grupo& entero : grupos())
        for (const Grupo& g : enTandas(entero)) {
            // Spanish runs in full in both modes; the environment variable changes just what the
            // other languages get.
            for (const char* tema : {"claro", "oscuro"})
                agregar(g, QString::fromLatin1(tema), QStringLiteral("es"),
                        {QStringLiteral("grande"), QStringLiteral("minimo")}, true);
            for (const OtroIdioma& o : otrosIdiomas) {
                if (!entera) {
                    // For a fixed group the size passed here has no effect; whether it gets a row
                    // depends on o.fijas.
                    agregar(g, QString::fromLatin1(o.tema), QString::fromLatin1(o.idioma),
                            {QString::fromLatin1(o.tamano)}, o.fijas);
                    continue;
                }
                for (const char* tema : {"claro", "oscuro"})
                    agregar(g, QString::fromLatin1(tema), QString::fromLatin1(o.idioma),
                            {QStringLiteral("grande"), QStringLiteral("minimo")}, true);
            }
        }
    return r;
}

// A state as the lists above name it: its group (without the batch's number) and its name.
QString nombrado(const Tanda& t, const Estado& e)
{
    // "recinto.2" becomes "recinto": what stands before the first dot. A group's own name must
    // therefore hold no dot, or its exceptions would be looked up under a shortened name.
    return t.grupo.nombre.section(QLatin1Char('.'), 0, 0) + QLatin1Char('/') + e.nombre;
}

// A state being run, with its folder and its process. Members are destroyed from last to first, so
// the process is gone before its folder is removed. The pointers let a Corrida move into a vector,
// as a QProcess itself cannot be moved, and they keep both objects at the same address when the
// vector grows.
struct Corrida {
    Estado estado;
    std::unique_ptr<QTemporaryDir> carpeta;
    std::unique_ptr<QProcess> proceso;
};

// Starts the program for one state and returns without waiting. The caller must wait for the
// process, and must keep `carpeta` alive until then and until revision.jsonl has been read.
// `esperar` goes to --esperar: "2" is the full wait, and tests that need less, or none, pass their
// own.
std::unique_ptr<QProcess> lanzar(const Estado& e, const Tanda& t, const QTemporaryDir& carpeta,
                                 const QString& esperar = QStringLiteral("2"))
{
    // The run begins with the machine's environment and then replaces what would make its result
    // depend on that machine: display, configuration folder, sound server and language.
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    // Qt's offscreen platform draws without a display, so the check runs on a machine that has no
    // screen.
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    entorno.insert(QStringLiteral("QUILVANO_CARPETA"), carpeta.path());
    // Settings kept under the user's configuration folder would change language or layout. A new
    // empty folder gives each run the same start, and two runs at once do not share files.
    entorno.insert(QStringLiteral("XDG_CONFIG_HOME"), carpeta.filePath(QStringLiteral("config")));
    // A socket that does not exist: a PulseAudio client finds no server, so the sound devices of
    // the machine do not show up in what is drawn.
    entorno.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:/nonexistent/quilvano-sin-servidor"));
    // Recent projects show their path from home as "~": with the run's folder as home, the
    // paths read the same on every run, and an exception can name them.
    if (e.argumentos.contains(QStringLiteral("--sembrar-largos")))
        entorno.insert(QStringLiteral("HOME"), carpeta.path());
    // The file the tests open once the process has ended. They read its first line, one JSON
    // object holding "textos" and "widgets".
    entorno.insert(QStringLiteral("QUILVANO_REVISAR_TEXTOS"), carpeta.filePath(QStringLiteral("revision.jsonl")));
    // The interface follows the system's language when the settings name none.
    entorno.insert(QStringLiteral("LANGUAGE"), t.idioma);
    // Any code other than "es", "en" and "de" falls through to the Japanese locale. A language
    // added to otrosIdiomas needs its own branch here, or LANGUAGE and LANG would disagree.
    entorno.insert(QStringLiteral("LANG"), t.idioma == QLatin1String("es") ? QStringLiteral("es_ES.UTF-8")
                                           : t.idioma == QLatin1String("en") ? QStringLiteral("en_US.UTF-8")
                                           : t.idioma == QLatin1String("de") ? QStringLiteral("de_DE.UTF-8")
                                                                             : QStringLiteral("ja_JP.UTF-8"));
    // Must come before start(): a process takes its environment and its working folder when it is
    // launched, and later changes do not reach it.
    p->setProcessEnvironment(entorno);
    p->setWorkingDirectory(carpeta.path());
    // The state's own arguments come first, followed by those common to every run.
    QStringList argumentos = e.argumentos;
    // The picture itself is not looked at: it goes to the run's folder, never to a system path.
    argumentos << QStringLiteral("--tema") << t.tema << QStringLiteral("--foto") << carpeta.filePath(QStringLiteral("foto.png"))
               << QStringLiteral("--esperar") << esperar;
    // Fixed windows, and tests that do not care about the size, leave this empty and the program
    // opens at the size it chooses itself.
    if (!t.tamano.isEmpty())
        argumentos << QStringLiteral("--tamano") << t.tamano;
    // start() returns at once. A program that cannot be launched is noticed at the caller's
    // waitForFinished(), which then returns false.
    p->start(RutasDePruebas::binario(), argumentos);
    return p;
}

// A line written by the program itself, as the rules expect it.
QJsonObject linea(const QJsonArray& textos, const QJsonArray& widgets = {})
{
    // A window of 400 × 300 points, against which the rows below are measured. There is no
    // "botones" entry; conBotones adds it where a row needs painted buttons.
    return QJsonObject{{"estado", "prueba"}, {"ventana", QJsonArray{400, 300}}, {"textos", textos}, {"widgets", widgets}};
}

// Rectangles are x, y, width, height in window points. Widget, visible part and permitted part
// start out equal, so nothing is cut until a row changes one of them. `id` tells which widget drew
// the text: two texts left at the default count as drawn by the same one.
QJsonObject texto(const QString& t, QJsonArray rect, QJsonArray widget, int id = 1)
{
    return QJsonObject{{"texto", t},         {"rect", rect},          {"widget", widget},   {"visible", widget},
                       {"permitido", widget}, {"desplazable", false}, {"ruta", "Texto"}, {"id", id}};
}

// A control that is seen whole unless `visible` is given. `padre` is the id of the widget that
// holds it, with 0 for none on the line; it lets the rules tell a control inside another from two
// that collide.
QJsonObject control(int id, int padre, QJsonArray rect, QJsonArray visible = {})
{
    return QJsonObject{{"id", id},
                       {"padre", padre},
                       {"rect", rect},
                       {"visible", visible.isEmpty() ? rect : visible},
                       {"desplazable", false},
                       {"control", true},
                       {"ruta", QStringLiteral("Boton%1").arg(id)}};
}

} // namespace

// Tests at three levels. reglas() feeds hand-written lines to fallas(), with no program involved.
// tanda(), tarjetaConSusTextos() and igualSinEsperar() run the real program and read the line it
// wrote. The rest guard the lists themselves: what an exception covers, that it names a state that
// exists, and that every part has its CTest entry. With no shared state between functions, each
// can run alone, as CTest does.
class PruebaRevisionDeTextos : public QObject {
    Q_OBJECT

private slots:
    // The rules see each fault they name, and nothing in a clean layout.
    void reglas_data()
    {
        // The expected kinds are the complete list in the order fallas() reports them, so a row
        // also fails when a rule adds a second fault for the same defect.
        QTest::addColumn<QJsonObject>("linea");
        QTest::addColumn<QStringList>("tipos");
        // The usual widget of these rows: x from 10 to 210 and y from 10 to 30.
        const QJsonArray caja{10, 10, 200, 20};
        QTest::newRow("limpio") << linea({texto("Guardar", {12, 14, 50, 12}, caja),
                                          texto("Abrir", {70, 14, 40, 12}, caja)},
                                         {control(1, 0, {10, 10, 100, 20}), control(2, 0, {120, 10, 100, 20})})
                                << QStringList{};
        // The text runs from 12 to 232 and the widget ends at 210. A text past the side gets its
        // own kind because scrolling down does not bring it back.
        QTest::newRow("más ancho que su widget") << linea({texto("Usar esta plantilla", {12, 14, 220, 12}, caja)})
                                                 << QStringList{"fuera de lado"};
        // The ink starts at 7, three points above the widget's top edge at 10, as accents on
        // capitals do.
        QTest::newRow("acentos sobre el borde") << linea({texto("QUÉ HACER", {12, 7, 60, 12}, caja)})
                                                << QStringList{"fuera"};
        // Inside its own widget, which reaches 460, but the text ends at 440 and the window at
        // 400.
        QTest::newRow("fuera de la ventana") << linea({texto("Importar…", {380, 280, 60, 12}, {370, 270, 90, 40})})
                                             << QStringList{"fuera"};
        // Its container shows x from 10 to 50 while the text goes on to 72. The row after it cuts
        // the height instead: y is shown down to 18 and the text reaches 26.
        QJsonObject cortado = texto("Historial", {12, 14, 60, 12}, caja);
        cortado["visible"] = QJsonArray{10, 10, 40, 20};
        QTest::newRow("cortado de lado por su contenedor") << linea({cortado}) << QStringList{"recortado de lado"};
        QJsonObject cortadoAbajo = texto("Historial", {12, 14, 60, 12}, caja);
        cortadoAbajo["visible"] = QJsonArray{10, 10, 200, 8};
        QTest::newRow("cortado abajo por su contenedor") << linea({cortadoAbajo}) << QStringList{"recortado"};
        QJsonObject desplazado = texto("Historial", {12, 14, 60, 12}, caja);
        desplazado["visible"] = QJsonArray{10, 10, 200, 8};
        desplazado["desplazable"] = true;
        QTest::newRow("cortado abajo en un área que se desplaza") << linea({desplazado}) << QStringList{};
        // "desplazable" alone means an area that moves up and down, which excuses a cut at the
        // bottom but not one at the side. "deLado" says that it also moves sideways.
        QJsonObject deLado = cortado;
        deLado["desplazable"] = true;
        QTest::newRow("cortado de lado en un área que solo baja") << linea({deLado}) << QStringList{"recortado de lado"};
        deLado["deLado"] = true;
        QTest::newRow("cortado de lado en un área que se desplaza de lado") << linea({deLado}) << QStringList{};
        // The visible part starts at y 100 and the text ends at 26, so no piece of it is in view.
        // Its sideways cut is not judged, though the area does not scroll sideways.
        QJsonObject fueraDeVista = deLado;
        fueraDeVista["deLado"] = false;
        fueraDeVista["visible"] = QJsonArray{10, 100, 40, 20};
        QTest::newRow("de lado pero fuera de la vista") << linea({fueraDeVista}) << QStringList{};
        // "completo" carries the whole text when the one drawn is a shortened form of it.
        QJsonObject elidido = texto("Sala de cont…", {12, 14, 60, 12}, caja);
        elidido["completo"] = "Sala de control";
        QTest::newRow("elidido") << linea({elidido}) << QStringList{"elidido"};
        // They share x from 50 to 72 and y from 16 to 26.
        QTest::newRow("encimados") << linea({texto("bajo Schroeder", {12, 14, 60, 12}, caja),
                                             texto("GRAVES", {50, 16, 40, 12}, caja)})
                                   << QStringList{"encimados"};
        const QJsonArray alta{10, 10, 200, 40};
        // Axis labels a step too close: 7 points of ink at 7.1 points from each other.
        QTest::newRow("rótulos que se tocan") << linea({texto("-10", {12, 20, 14, 7}, alta), texto("-20", {12, 27.1, 14, 7}, alta)})
                                             << QStringList{"encimados"};
        // The first ends at 42 and the second starts at 42.5, half a point apart, and they come
        // from different widgets. The next row has the same gap inside one widget and passes as
        // pieces of one line; the one after it overlaps by three points, 89 against 92, and fails
        // even so.
        QTest::newRow("lado a lado sin aire") << linea({texto("+14 dB", {12, 14, 30, 8}, alta), texto("GRAVES", {42.5, 14, 30, 8}, alta, 2)})
                                              << QStringList{"encimados"};
        QTest::newRow("piezas de un renglón") << linea({texto("VERIFICACIÓN /", {12, 14, 80, 10}, alta), texto("· CASA", {92.5, 16, 40, 8}, alta)})
                                              << QStringList{};
        QTest::newRow("piezas que se pisan") << linea({texto("VERIFICACIÓN /", {12, 14, 80, 10}, alta), texto("· CASA", {89, 16, 40, 8}, alta)})
                                             << QStringList{"encimados"};
        // The ink ends at 27 and the next begins at 28.2. Together with the labels above, 0.1
        // apart and reported, this row brackets the gap that stacked texts need.
        QTest::newRow("con un punto de aire") << linea({texto("-10", {12, 20, 14, 7}, alta), texto("-20", {12, 28.2, 14, 7}, alta)})
                                              << QStringList{};
        // "maquetado" marks lines of one laid-out text. They stand half a point apart, 24 against
        // 24.5, which is ordinary line spacing within one label; the same two lines from different
        // widgets are a fault.
        QJsonObject renglon1 = texto("Cuánto tarda el sonido", {12, 14, 90, 10}, alta), renglon2 = renglon1;
        renglon1["maquetado"] = renglon2["maquetado"] = true;
        renglon2["texto"] = "Ágil y justo";
        renglon2["rect"] = QJsonArray{12, 24.5, 60, 10};
        QTest::newRow("renglones de una etiqueta") << linea({renglon1, renglon2}) << QStringList{};
        QJsonObject otraEtiqueta = renglon2;
        otraEtiqueta["id"] = 2;
        QTest::newRow("dos etiquetas juntas") << linea({renglon1, otraEtiqueta}) << QStringList{"encimados"};
        // The same words moved by one point are a shadow of the text, not a second text on top of
        // it.
        QTest::newRow("con su sombra") << linea({texto("GRAVES", {12, 14, 60, 12}, caja), texto("GRAVES", {12, 15, 60, 12}, caja)})
                                       << QStringList{};
        // At y 240 this text is far outside its widget, which ends at 30, and would read as
        // "fuera" were it not marked as hidden.
        QJsonObject pasado = texto("Salidas", {12, 240, 50, 12}, caja);
        pasado["oculto"] = true;
        QTest::newRow("pasado el recorte de su lista") << linea({pasado}) << QStringList{};
        // The two texts overlap on purpose: one covered by a notice is reported as covered, and
        // the clash with the notice's own text must not be counted as well.
        QJsonObject tapado = texto("PASOS", {12, 14, 50, 12}, caja);
        tapado["tapado"] = "TarjetaDeAviso";
        QTest::newRow("bajo un aviso") << linea({tapado, texto("Esa toma no", {20, 14, 50, 12}, caja)}) << QStringList{"tapado"};
        QJsonObject bajoLaTarjeta = texto("Las dos", {12, 14, 50, 12}, caja);
        bajoLaTarjeta["tapado"] = "Lienzo/CascaronDeTarjeta#tarjeta";
        QTest::newRow("bajo la tarjeta acoplada") << linea({bajoLaTarjeta}) << QStringList{"tapado"};
        QJsonObject botonTapado = control(1, 0, {10, 10, 100, 20});
        botonTapado["tapado"] = "Lienzo/CascaronDeTarjeta#tarjeta";
        QTest::newRow("control bajo la tarjeta") << linea({}, {botonTapado}) << QStringList{"control tapado"};
        // "5" lies below its widget and also on top of the other text, yet one fault is expected:
        // a text already out of place is not reported again for what it meets there.
        QTest::newRow("fuera cuenta una vez") << linea({texto("5", {12, 30, 8, 12}, caja), texto("Sin micrófono", {10, 31, 60, 12}, {10, 28, 200, 20})})
                                              << QStringList{"fuera"};
        // From 350 to 450 in a window that ends at 400.
        QTest::newRow("control fuera") << linea({}, {control(1, 0, {350, 10, 100, 20})}) << QStringList{"control fuera"};
        QTest::newRow("control cortado de lado") << linea({}, {control(1, 0, {10, 10, 100, 20}, {10, 10, 60, 20})})
                                                 << QStringList{"control cortado de lado"};
        QTest::newRow("control cortado abajo") << linea({}, {control(1, 0, {10, 10, 100, 20}, {10, 10, 100, 12})})
                                               << QStringList{"control cortado"};
        // They share x from 90 to 110. Both have 0 as parent, so neither holds the other; compare
        // the last row, where the second control is a child of the first and the overlap is right.
        QTest::newRow("controles encimados") << linea({}, {control(1, 0, {10, 10, 100, 20}), control(2, 0, {90, 10, 100, 20})})
                                             << QStringList{"controles encimados"};
        // Five of its 100 points are cut at the side, in an area that moves only up and down: a
        // person cannot scroll to them. The row after it hides 14 of 20 points at the bottom, and
        // scrolling shows those.
        QJsonObject enLista = control(1, 0, {10, 10, 100, 20}, {10, 10, 95, 20});
        enLista["desplazable"] = true;
        QTest::newRow("control cortado de lado en un área que solo baja") << linea({}, {enLista})
                                                                          << QStringList{"control cortado de lado"};
        QJsonObject enListaAbajo = control(1, 0, {10, 10, 100, 20}, {10, 10, 100, 6});
        enListaAbajo["desplazable"] = true;
        QTest::newRow("control cortado abajo en un área que se desplaza") << linea({}, {enListaAbajo}) << QStringList{};
        QJsonObject enParte = texto("NUBE · TECHO", {12, 14, 80, 12}, caja);
        enParte["tapadoEnParte"] = "PilaDeAvisos#avisos/TarjetaDeAviso";
        QTest::newRow("tapado en parte") << linea({enParte}) << QStringList{"tapado en parte"};
        QJsonObject botonEnParte = control(1, 0, {10, 10, 100, 20});
        botonEnParte["tapadoEnParte"] = "Lienzo/CascaronDeTarjeta#tarjeta";
        QTest::newRow("control tapado en parte") << linea({}, {botonEnParte}) << QStringList{"control tapado en parte"};
        // The library's list at the minimum size: 6 points for rows of 44.
        QJsonObject area = control(1, 0, {10, 10, 200, 6});
        // Not a control but a scroll area. "renglon" is the height of one row of its content and
        // "vista" the part that shows it: 6 points cannot hold a row of 44, 50 can.
        area["control"] = false;
        area["renglon"] = 44;
        area["vista"] = QJsonArray{10, 10, 200, 6};
        QTest::newRow("área sin renglón") << linea({}, {area}) << QStringList{"área sin renglón"};
        area["vista"] = QJsonArray{10, 10, 200, 50};
        QTest::newRow("área con un renglón") << linea({}, {area}) << QStringList{};
        // Painted buttons are not widgets, so they travel in a list of their own beside the texts.
        const auto conBotones = [](QJsonArray textos, QJsonArray botones) {
            QJsonObject l = linea(textos);
            l["botones"] = botones;
            return l;
        };
        // It spans x from 150 to 230 and the list ends at 210. The variants move it: to 120 it
        // fits, ending at 200; at y 20 it ends at 36, past the bottom at 30; at y 200 it is wholly
        // beyond the list and not drawn for anyone to see.
        const QJsonObject pintado{{"texto", "Volver aquí"}, {"rect", QJsonArray{150, 12, 80, 16}}, {"permitido", caja},
                                  {"ruta", "ListaDeRenglones"}, {"id", 1}};
        QTest::newRow("botón pintado cortado de lado") << conBotones({}, {pintado}) << QStringList{"botón cortado de lado"};
        QJsonObject pintadoBien = pintado;
        pintadoBien["rect"] = QJsonArray{120, 12, 80, 16};
        QJsonObject pintadoAbajo = pintado;
        pintadoAbajo["rect"] = QJsonArray{120, 20, 80, 16};
        QTest::newRow("botón pintado cortado abajo") << conBotones({}, {pintadoAbajo}) << QStringList{"botón cortado"};
        pintadoAbajo["desplazable"] = true;
        QTest::newRow("botón pintado cortado abajo en una lista que baja") << conBotones({}, {pintadoAbajo}) << QStringList{};
        QTest::newRow("botón pintado entero") << conBotones({}, {pintadoBien}) << QStringList{};
        QJsonObject pasadoDeLista = pintado;
        pasadoDeLista["rect"] = QJsonArray{120, 200, 80, 16};
        QTest::newRow("botón pintado pasado de su lista") << conBotones({}, {pasadoDeLista}) << QStringList{};
        // The elided title lies inside the painted button and carries the same words. The expected
        // result is one fault, on the button, and not a second "elidido" for the text.
        QJsonObject titulo = texto("Diese verwenden…", {124, 14, 70, 10}, caja);
        titulo["completo"] = "Diese verwenden und messen";
        pintadoBien["texto"] = "Diese verwenden…";
        QTest::newRow("botón pintado elidido") << conBotones({titulo}, {pintadoBien}) << QStringList{"botón elidido"};
        // "sobre" is what the recorder found under the text and "obstaculo" its rectangle. The
        // words after "sobre un" in the fault's kind come from here.
        QJsonObject sobreCurva = texto("AGUDOS", {120, 40, 40, 9}, alta);
        sobreCurva["sobre"] = "trazo";
        sobreCurva["obstaculo"] = QJsonArray{10, 20, 300, 60};
        QTest::newRow("sobre una curva") << linea({sobreCurva}) << QStringList{"sobre un trazo"};
        QJsonObject sobreSimbolo = texto("NUBE · TECHO", {120, 40, 60, 9}, alta);
        sobreSimbolo["sobre"] = "símbolo";
        sobreSimbolo["obstaculo"] = QJsonArray{130, 38, 12, 12};
        QTest::newRow("sobre un símbolo") << linea({sobreSimbolo}) << QStringList{"sobre un símbolo"};
        // The opposite order: "encima" is the rectangle of a shape drawn after the text. It covers
        // x from 190 to 202 of a text that goes from 120 to 210.
        QJsonObject bajoDibujo = texto("unterhalb von Schroeder", {120, 40, 90, 9}, alta);
        bajoDibujo["encima"] = QJsonArray{190, 30, 12, 40};
        QTest::newRow("bajo un dibujo") << linea({bajoDibujo}) << QStringList{"bajo un dibujo"};
        QJsonObject placaSobreCurva = texto("+14 dB · 117 Hz", {120, 40, 60, 9}, alta);
        placaSobreCurva["sobre"] = "trazo que su placa tapa";
        placaSobreCurva["obstaculo"] = QJsonArray{10, 20, 300, 60};
        QTest::newRow("placa sobre una curva") << linea({placaSobreCurva}) << QStringList{"sobre un trazo que su placa tapa"};
        // Builds a text with its size, weight and measured contrast. The rows bracket the limits:
        // at 9 points 4.5 passes and 2.4 fails; 3.2 is enough at 20 points, or at 14 in bold, but
        // not at 12 in bold.
        const auto conContraste = [&](double puntos, bool negrita, double contraste, bool inactivo = false,
                                      std::optional<QJsonArray> desplazadoA = std::nullopt) {
            QJsonObject t = texto("AGUDOS", {120, 40, 40, 9}, alta);
            t["puntos"] = puntos;
            t["negrita"] = negrita;
            t["contraste"] = contraste;
            t["color"] = "#ff8a8f99";
            t["fondo"] = "#f4f5f7";
            if (inactivo)
                t["inactivo"] = true;
            if (desplazadoA) {
                // Both keys are needed: a visible part that left the text out would be a cut, and
                // a fault of another kind, if the area did not scroll.
                t["desplazable"] = true;
                t["visible"] = *desplazadoA;
            }
            return linea({t});
        };
        QTest::newRow("contraste pobre") << conContraste(9, false, 2.4) << QStringList{"contraste"};
        QTest::newRow("contraste justo") << conContraste(9, false, 4.5) << QStringList{};
        QTest::newRow("grande pide menos") << conContraste(20, false, 3.2) << QStringList{};
        QTest::newRow("negrita grande pide menos") << conContraste(14, true, 3.2) << QStringList{};
        QTest::newRow("negrita pequeña pide lo mismo") << conContraste(12, true, 3.2) << QStringList{"contraste"};
        // A control that is switched off is drawn pale to say so, so its low contrast is no fault.
        QTest::newRow("control inactivo") << conContraste(9, false, 2.4, true) << QStringList{};
        // The scroll area shows rows 10 to 30 pt: a text below them is hidden, one partly shown is read.
        QTest::newRow("desplazado fuera de la vista") << conContraste(9, false, 2.4, false, QJsonArray{10, 10, 200, 20})
                                                      << QStringList{};
        // The text takes y from 40 to 49 and the view ends at 44, so four points of it are seen,
        // enough for its contrast to count. In the row before, the view ends at 30 and none is.
        QTest::newRow("desplazado a medias a la vista") << conContraste(9, false, 2.4, false, QJsonArray{10, 10, 200, 34})
                                                        << QStringList{"contraste"};
        QTest::newRow("control dentro de otro") << linea({}, {control(1, 0, {10, 10, 100, 20}), control(2, 1, {20, 12, 30, 16})})
                                                << QStringList{};
    }
    void reglas()
    {
        // Compared as lists, so a missing kind, an extra one or a change of order each fail the
        // row.
        QFETCH(QJsonObject, linea);
        QFETCH(QStringList, tipos);
        QStringList vistos;
        for (const Falla& f : fallas(linea))
            vistos << f.tipo;
        QCOMPARE(vistos, tipos);
    }

    // Just the name goes into the row; tanda() looks the batch up again. This keeps Tanda out of
    // QtTest's columns, which take types known to the meta-object system.
    void tanda_data()
    {
        QTest::addColumn<QString>("nombre");
        for (const auto& [nombre, t] : tandas())
            QTest::newRow(qPrintable(nombre)) << nombre;
    }
    // Runs the states of one batch, waits for them all, then judges every recorded fault. Faults
    // are gathered and reported together at the end, so one run of the test shows the whole list
    // and not just the first.
    void tanda()
    {
        QFETCH(QString, nombre);
        Tanda t;
        for (const auto& [n, de] : tandas())
            if (n == nombre)
                t = de;
        // A name found in no batch leaves `t` empty, and without this check the loops below would
        // pass having tested nothing.
        QVERIFY(!t.grupo.estados.isEmpty());

        // Two runs at a time: each spends most of its life waiting for its state to settle.
        std::vector<Corrida> corridas;
        // Filled while the runs end and examined after the last one, so a failed run does not hide
        // the errors of the other.
        QStringList errores;
        // To be called once for each run: waitForFinished() also returns false for a process that
        // has already been seen to finish, and that would be noted as "no terminó".
        const auto terminar = [&](Corrida& c) {
            // No wait of its own: on a loaded machine a run may take long, and the entry's
            // own time limit is the one that counts.
            if (!c.proceso->waitForFinished(-1)) {
                // Reached too when the program could not be started. The second wait collects the
                // killed process before its folder goes away.
                c.proceso->kill();
                c.proceso->waitForFinished();
                errores << c.estado.nombre + QStringLiteral(": no terminó");
            } else if (c.proceso->exitStatus() != QProcess::NormalExit || c.proceso->exitCode() != 0) {
                // A crash or an exit code other than 0 means the recording cannot be relied on.
                // What the program wrote to its standard output is added to the message.
                errores << c.estado.nombre + QStringLiteral(": salió con ") + QString::number(c.proceso->exitCode()) +
                               QLatin1Char(' ') + QString::fromUtf8(c.proceso->readAll());
            }
        };
        for (const Estado& e : t.grupo.estados) {
            // Waits for the last but one before starting another, which leaves one running. For
            // four states: state 0 is awaited before state 2 starts, and state 1 before state 3.
            if (corridas.size() >= 2)
                terminar(corridas[corridas.size() - 2]);
            // The folder is made before lanzar() needs its path. Moving `c` into the vector
            // afterwards moves the pointers, not the folder or the process.
            Corrida c{e, std::make_unique<QTemporaryDir>(), nullptr};
            c.proceso = lanzar(e, t, *c.carpeta);
            corridas.push_back(std::move(c));
        }
        // Collects the last two runs, the ones the loop above has not waited for. The test on the
        // size is needed because size_t has no negatives: with one run, 1 - 2 would wrap to a huge
        // index and the wait would be skipped.
        for (size_t i = corridas.size() > 2 ? corridas.size() - 2 : 0; i < corridas.size(); ++i)
            terminar(corridas[i]);
        QVERIFY2(errores.isEmpty(), qPrintable(errores.join(QLatin1Char('\n'))));

        QStringList quejas;
        int textos = 0;
        // Made from the table of the batch's language, once for all its states.
        const SinTraducir sinTraducir(Idioma::tablaEnviada(t.idioma));
        for (const Corrida& c : corridas) {
            QFile f(c.carpeta->filePath(QStringLiteral("revision.jsonl")));
            QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(c.estado.nombre + QStringLiteral(": sin revisión")));
            // Each process pictures one state, so the first line is the one to judge. A line that
            // does not parse gives an empty object, which the count of texts below turns into a
            // failure.
            const QJsonObject l = QJsonDocument::fromJson(f.readLine()).object();
            const int aqui = int(l.value(QStringLiteral("textos")).toArray().size());
            // A state that drew nothing means the recorder saw nothing, not a clean layout.
            QVERIFY2(aqui > 0, qPrintable(c.estado.nombre + QStringLiteral(": ningún texto")));
            textos += aqui;
            // This name, without theme, size or language, is what exceptions are matched with, so
            // an exception holds in all of them. `donde` adds the three for the person reading the
            // message.
            const QString estado = nombrado(t, c.estado);
            const QString donde = estado + QStringLiteral(" (") + t.idioma + QLatin1Char(' ') + t.tema +
                                  (t.tamano.isEmpty() ? QString() : QLatin1Char(' ') + t.tamano) + QLatin1Char(')');
            for (const Falla& falla : fallas(l)) {
                // An exception must match the fault and the state together; the same function
                // serves both lists.
                const auto cubre = [&](const Permitida& p) { return p.cubre(falla, estado); };
                // An exception is for a layout, never for a text the language translates.
                if (sinTraducir.lee(falla.texto)) {
                    quejas << donde + QStringLiteral(" · sin traducir · ") + falla.linea();
                    continue;
                }
                // Intended exceptions are looked up first. A covered fault is still printed with
                // its reason, so the log shows which exceptions are in use.
                if (const auto p = std::find_if(permitidas().cbegin(), permitidas().cend(), cubre); p != permitidas().cend()) {
                    qInfo("permitida (%s): %s · %s", qPrintable(p->motivo), qPrintable(donde), qPrintable(falla.linea()));
                    continue;
                }
                // The only branch of the three that lets a known fault through without calling it
                // intended; whatever is on neither list becomes a complaint and fails the batch.
                if (const auto p = std::find_if(pendientes().cbegin(), pendientes().cend(), cubre); p != pendientes().cend())
                    qInfo("pendiente (%s): %s · %s", qPrintable(p->motivo), qPrintable(donde), qPrintable(falla.linea()));
                else
                    quejas << donde + QStringLiteral(" · ") + falla.linea();
            }
        }
        qInfo("%d estados, %d textos", int(corridas.size()), textos);
        // One line each: the test's own message would cut a long list.
        for (const QString& q : std::as_const(quejas))
            qWarning("%s", qPrintable(q));
        // Checked after every state has been read and every complaint printed, so the message
        // needs to give only their number.
        QVERIFY2(quejas.isEmpty(), qPrintable(QString::number(quejas.size()) + QStringLiteral(" fallas, arriba")));
    }

    // An open card is drawn through its shadow's picture: the recording still sees every
    // text inside it, wherever the card lives, or no check reads the card at all.
    void tarjetaConSusTextos_data()
    {
        // Each row opens a card by another way. `titulo` is a text that must be found inside it;
        // where it is empty, the number of texts is the only thing checked.
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("abertura") << QStringList{"--ejemplos", "--vista", "recinto", "--abertura"} << "Quitar la abertura";
        QTest::newRow("bocina") << QStringList{"--ejemplos", "--medido", "--vista", "recinto", "--seleccion", "bocina-A"}
                                << "Función";
        QTest::newRow("cota") << QStringList{"--ejemplos", "--medido", "--vista", "recinto", "--seleccion", "cota"}
                              << "Pegada a";
        QTest::newRow("pestana") << QStringList{"--ejemplos", "--medido", "--vista", "analisis", "--pestana", "sti"} << "";
        QTest::newRow("salidas") << QStringList{"--ejemplos", "--vista", "salidas"} << "";
    }
    void tarjetaConSusTextos()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(QString, titulo);
        // lanzar() reads the theme, the size and the language of a Tanda and not its group, so an
        // empty group will do. The language stays "es", which is why the expected titles are in
        // Spanish.
        const Tanda tanda{Grupo{}, QStringLiteral("claro"), QStringLiteral("1180x760")};
        QTemporaryDir carpeta;
        const auto p = lanzar(Estado{QStringLiteral("tarjeta"), argumentos}, tanda, carpeta, QStringLiteral("0.5"));
        QVERIFY(p->waitForFinished(-1));
        QCOMPARE(p->exitCode(), 0);
        QFile f(carpeta.filePath(QStringLiteral("revision.jsonl")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QJsonObject l = QJsonDocument::fromJson(f.readLine()).object();
        QString tarjeta;
        // Looks for the card by the end of its path, since it may live under different parents
        // from one view to another. If there were several, the last one would be kept.
        for (const QJsonValue& v : l.value(QStringLiteral("widgets")).toArray())
            if (const QString ruta = v.toObject().value(QStringLiteral("ruta")).toString();
                ruta.endsWith(QStringLiteral("CascaronDeTarjeta#tarjeta")))
                tarjeta = ruta;
        QVERIFY2(!tarjeta.isEmpty(), "sin tarjeta abierta");
        QStringList dentro;
        for (const QJsonValue& v : l.value(QStringLiteral("textos")).toArray()) {
            const QJsonObject o = v.toObject();
            const QString ruta = o.value(QStringLiteral("ruta")).toString();
            // The slash matters: comparing with the bare path would also take in a sibling whose
            // name merely begins with "tarjeta".
            if (ruta == tarjeta || ruta.startsWith(tarjeta + QLatin1Char('/')))
                dentro << o.value(QStringLiteral("texto")).toString();
        }
        // Its title bar, its rows and its buttons: several texts, never none.
        QVERIFY2(dentro.size() >= 3, qPrintable(QString::number(dentro.size()) + QStringLiteral(" textos en la tarjeta")));
        if (!titulo.isEmpty())
            QVERIFY2(dentro.contains(titulo), qPrintable(dentro.join(QStringLiteral(" | "))));
    }

    // A dialog fading in, notices sliding in: recorded at once or after the full wait, a
    // state gives the same texts in the same places, as it does on a loaded machine where
    // the wait may end at any moment of a move.
    void igualSinEsperar_data()
    {
        // States with something that moves on opening: dialogs in the first three rows, notices in
        // the last.
        QTest::addColumn<QStringList>("argumentos");
        QTest::newRow("guia") << QStringList{"--ejemplos", "--vista", "medicion", "--simular", "guia"};
        QTest::newRow("forma") << QStringList{"--ejemplos", "--vista", "recinto", "--modal", "forma"};
        QTest::newRow("propuesta") << QStringList{"--ejemplos", "--modal", "propuesta"};
        QTest::newRow("avisos") << QStringList{"--ejemplos", "--vista", "recinto", "--avisos"};
    }
    void igualSinEsperar()
    {
        QFETCH(QStringList, argumentos);
        const Estado estado{QStringLiteral("prisa"), argumentos};
        const Tanda tanda{Grupo{}, QStringLiteral("claro"), QString()};
        // Two folders because both processes run at the same time and write a file with the same
        // name.
        QTemporaryDir ya, luego;
        // Both are started before either is awaited, so the pair takes about as long as the slower
        // one.
        const auto conPrisa = lanzar(estado, tanda, ya, QStringLiteral("0"));
        const auto sinPrisa = lanzar(estado, tanda, luego, QStringLiteral("2"));
        QList<QStringList> lineas;
        for (const auto& [p, carpeta] : {std::pair{conPrisa.get(), &ya}, std::pair{sinPrisa.get(), &luego}}) {
            QVERIFY(p->waitForFinished(-1));
            QCOMPARE(p->exitCode(), 0);
            QFile f(carpeta->filePath(QStringLiteral("revision.jsonl")));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QStringList textos;
            for (const QJsonValue& v : QJsonDocument::fromJson(f.readLine()).object().value(QStringLiteral("textos")).toArray()) {
                const QJsonObject o = v.toObject();
                // A text together with its rectangle, as one string: "Guardar [12,14,50,12]". A
                // text caught halfway through a move would have other numbers and make the lists
                // differ.
                textos << o.value(QStringLiteral("texto")).toString() + QLatin1Char(' ') +
                              QString::fromUtf8(QJsonDocument(o.value(QStringLiteral("rect")).toArray()).toJson(QJsonDocument::Compact));
            }
            // Sorted so that the comparison is about which texts there are and where, not about
            // the order they were painted in.
            textos.sort();
            lineas << textos;
        }
        // Two empty recordings would be equal too, and would prove nothing.
        QVERIFY(!lineas[1].isEmpty());
        QCOMPARE(lineas[0], lineas[1]);
    }

    // An exception covers its own case only: the same text in another state, a longer or
    // shorter text in its state, or the text in another kind of widget is still a fault.
    void unaExcepcionCubreSuCaso_data()
    {
        // One exception is tried against a fault that varies in a single thing per row: the state,
        // the text or the path.
        QTest::addColumn<QString>("estado");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<bool>("cubre");
        // The path of a section's name in Settings, which the pattern must match by its end: a
        // Tocable of any name, then "Texto#nombre".
        const QString nombre = QStringLiteral("VentanaAjustes/QScrollArea#sin-barra/QWidget/Tocable#atajos/Texto#nombre");
        QTest::newRow("el suyo") << "ajustes/audio" << "Atajos" << nombre << true;
        QTest::newRow("en otro estado") << "ajustes/general" << "Atajos" << nombre << false;
        QTest::newRow("un texto más largo") << "ajustes/audio" << "Atajos de teclado" << nombre << false;
        QTest::newRow("parte del texto") << "ajustes/audio" << "Ataj" << nombre << false;
        QTest::newRow("en otro widget") << "ajustes/audio" << "Atajos" << "VentanaAjustes/Etiqueta" << false;
    }
    void unaExcepcionCubreSuCaso()
    {
        QFETCH(QString, estado);
        QFETCH(QString, texto);
        QFETCH(QString, ruta);
        QFETCH(bool, cubre);
        // Built with porCaso(), so the anchors and conversions it adds are tested as well. The
        // kind and the detail agree with the fault in all the rows, which leaves the other three
        // to decide.
        const Permitida p = porCaso("tapado en parte", "/Tocable#[^/]*/Texto#nombre$", "velo", {{"ajustes/audio", "Atajos"}},
                                    "^bajo ")
                                .first();
        QCOMPARE(p.cubre(Falla{QStringLiteral("tapado en parte"), texto, ruta, QStringLiteral("bajo QScrollArea")}, estado),
                 cubre);
    }

    // In a run in another language, a fault on a text that language translates is Spanish
    // left on the screen: no exception covers it, whatever its layout. Over the shipped tables.
    void unTextoSinTraducirNoTieneExcepcion_data()
    {
        // The rows that expect true lean on the shipped tables: if the Spanish source text
        // changes, its row must change with it.
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("sinTraducir");
        QTest::newRow("elidido en inglés") << "en" << "tabique 14 cm aplanado dos caras …" << true;
        QTest::newRow("elidido tras un punto") << "de" << "Wand M-1 · Muro doble de ye…" << true;
        QTest::newRow("entero en alemán") << "de" << "Historial" << true;
        // The English wording is no Spanish key, so an exception may cover it. A project's name,
        // two rows below, is in no table either and is left alone in any language.
        QTest::newRow("su traducción") << "en" << "14 cm partition plastered both side…" << false;
        QTest::newRow("en español") << "es" << "tabique 14 cm aplanado dos caras …" << false;
        QTest::newRow("un nombre") << "en" << "Piso 4 · Revodadivur Uvo…" << false;
        QTest::newRow("pocas letras") << "de" << "R" << false;
    }
    void unTextoSinTraducirNoTieneExcepcion()
    {
        QFETCH(QString, idioma);
        QFETCH(QString, texto);
        QFETCH(bool, sinTraducir);
        // The same two steps tanda() takes: the table of the language, then the text of the fault.
        QCOMPARE(SinTraducir(Idioma::tablaEnviada(idioma)).lee(texto), sinTraducir);
    }

    // Each exception, intended or still to mend, names a state the check pictures and one
    // text (none only for a control): a state renamed or dropped leaves no entry behind.
    void cadaExcepcionNombraUnEstado()
    {
        // Names are built from grupos() directly, before any split into batches, which gives the
        // same form as nombrado().
        QStringList estados;
        for (const Grupo& g : grupos())
            for (const Estado& e : g.estados)
                estados << g.nombre + QLatin1Char('/') + e.nombre;
        // Pointers to the two static lists, so neither is copied.
        for (const QList<Permitida>* lista : {&permitidas(), &pendientes()})
            for (const Permitida& p : *lista) {
                QVERIFY2(estados.contains(p.estado), qPrintable(p.estado + QStringLiteral(": ") + p.motivo));
                // An empty text is meant for controls. On an entry whose kind names none it would
                // be a text left out by mistake.
                QVERIFY2(!p.texto.isEmpty() || p.tipo.pattern().contains(QLatin1String("control")),
                         qPrintable(p.estado + QStringLiteral(": sin texto")));
            }
    }

    // CTest runs this program once per part: every batch and every other test function.
    void cadaParteTieneSuEntrada()
    {
        // The whole matrix has many more rows than the list given to CTest, so comparing them
        // would fail for no reason.
        if (qEnvironmentVariableIntValue("QUILVANO_REVISION_ENTERA") == 1)
            QSKIP("La matriz entera no tiene entradas propias");
#ifdef QUILVANO_PARTES
        // A text set by the build, parts separated by commas. Each is a function, "reglas", or a
        // function and its row, "tanda:recinto-claro-grande", the form QtTest takes on its command
        // line.
        const QStringList partes = QStringLiteral(QUILVANO_PARTES).split(QLatin1Char(','));
        for (const auto& [nombre, t] : tandas())
            QVERIFY2(partes.contains(QStringLiteral("tanda:") + nombre), qPrintable(nombre));
        QVERIFY(partes.contains(QStringLiteral("reglas")));
        QVERIFY(partes.contains(QStringLiteral("cadaParteTieneSuEntrada")));
        // Rows are named one by one because a whole function as one part would add the times of
        // its program runs.
        for (const char* fila : {"guia", "forma", "propuesta", "avisos"})
            QVERIFY2(partes.contains(QStringLiteral("igualSinEsperar:") + QString::fromLatin1(fila)), fila);
        QVERIFY(partes.contains(QStringLiteral("cadaExcepcionNombraUnEstado")));
        QVERIFY(partes.contains(QStringLiteral("unaExcepcionCubreSuCaso")));
        QVERIFY(partes.contains(QStringLiteral("unTextoSinTraducirNoTieneExcepcion")));
        for (const char* fila : {"abertura", "bocina", "cota", "pestana", "salidas"})
            QVERIFY2(partes.contains(QStringLiteral("tarjetaConSusTextos:") + QString::fromLatin1(fila)), fila);
        // The checks above find parts that are missing; this one finds parts left over or
        // repeated. The sum is every batch, five functions run whole, four rows of igualSinEsperar
        // and five of tarjetaConSusTextos. A new test function or row must be added above and
        // counted here.
        QCOMPARE(partes.size(), int(tandas().size()) + 5 + 4 + 5);
#else
        QSKIP("Sin lista de partes: el programa corre entero");
#endif
    }
};

// Writes a main() that runs the functions and rows named on the command line, or all of them when
// none is named.
QTEST_MAIN(PruebaRevisionDeTextos)
#include "tst_revision_textos.moc"
