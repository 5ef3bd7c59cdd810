#include "SistemaDeDiseno/Elision.h"

#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <optional>

namespace Elision {

namespace {

Testigo*& testigo()
{
    static Testigo* t = nullptr;
    return t;
}

QString anotar(const QString& completo, QString visible)
{
    if (Testigo* t = testigo(); t && visible != completo)
        t->elidido(completo, visible);
    return visible;
}

// Laying out a whole name of thousands of characters to show the few that fit costs
// milliseconds a row. Only the ends the mode keeps are laid out, each several times as
// many characters as fit, with a gap between them that the elision removes; when what is
// kept reaches the gap (characters far narrower than the font's average), the whole text
// is laid out.
template <class Medida>
QString elidido(const Medida& medida, const QString& texto, Qt::TextElideMode modo, qreal ancho, int banderas)
{
    const qreal promedio = std::max<qreal>(1, medida.averageCharWidth());
    const qsizetype extremo = qsizetype(std::clamp<qreal>(4 * ancho / promedio, 0, 1 << 20)) + 16;
    if (modo == Qt::ElideNone || texto.size() <= 2 * extremo + 16)
        return medida.elidedText(texto, modo, ancho, banderas);
    const QString hueco(16, QLatin1Char('M'));
    QString corto;
    if (modo == Qt::ElideRight)
        corto = texto.left(extremo) + hueco;
    else if (modo == Qt::ElideLeft)
        corto = hueco + texto.right(extremo);
    else
        corto = texto.left(extremo) + hueco + texto.right(extremo);
    // What is kept from either end must stop short of the gap for the result to be the
    // whole text's.
    const QString visible = medida.elidedText(corto, modo, ancho, banderas);
    if (visible.size() >= extremo)
        return medida.elidedText(texto, modo, ancho, banderas);
    return visible;
}

// Two letters of a script that writes words apart: a break between them splits a word.
// Scripts written without spaces (Chinese, Japanese) break between any two characters.
bool dentroDeUnaPalabra(QChar antes, QChar despues)
{
    const auto deCorrido = [](QChar c) {
        switch (c.script()) {
        case QChar::Script_Han:
        case QChar::Script_Hiragana:
        case QChar::Script_Katakana:
        case QChar::Script_Thai: return true;
        default: return false;
        }
    };
    return antes.isLetterOrNumber() && despues.isLetterOrNumber() && !deCorrido(antes) && !deCorrido(despues);
}

} // namespace

void ponerTestigo(Testigo* t)
{
    testigo() = t;
}

QString elidir(const QFontMetricsF& medida, const QString& texto, Qt::TextElideMode modo, qreal ancho, int banderas)
{
    return anotar(texto, elidido(medida, texto, modo, ancho, banderas));
}

QString elidir(const QFontMetrics& medida, const QString& texto, Qt::TextElideMode modo, int ancho, int banderas)
{
    return anotar(texto, elidido(medida, texto, modo, qreal(ancho), banderas));
}

namespace {

double anchoDibujado(const QString& texto, const QFont& letra)
{
    QTextLayout composicion(texto, letra);
    composicion.beginLayout();
    QTextLine linea = composicion.createLine();
    linea.setNumColumns(int(texto.size()));
    composicion.endLayout();
    return linea.naturalTextWidth();
}

} // namespace

QString elidir(const QFont& letra, const QString& texto, Qt::TextElideMode modo, qreal ancho)
{
    const QFontMetricsF medida(letra);
    qreal cabe = ancho;
    QString visible = elidido(medida, texto, modo, cabe, 0);
    // Each try takes off what the last one went over.
    for (int intento = 0; intento < 4; ++intento) {
        const double sobra = anchoDibujado(visible, letra) - ancho;
        if (sobra <= 0 || cabe <= 0)
            break;
        cabe -= sobra + 0.5;
        visible = elidido(medida, texto, modo, std::max<qreal>(0, cabe), 0);
    }
    return anotar(texto, visible);
}

namespace {

bool esVocal(QChar c)
{
    return QStringLiteral("aeiouyäöüáéíóúàèìòùâêîôûã").contains(c.toLower());
}

// Where a long word breaks, at most `hasta` letters into `texto`, leaving three letters or
// more on each side: at a compound's joint when one of the usual heads of the interface's
// compounds follows ("Luftschall-dämmung", "Klassen-zimmer"), else before a consonant that
// opens a syllable ("Schwer-punkt", never "dämm-ung"), "ch", "ck", "ph", "th" and "sch"
// kept whole. Nothing when neither is found.
std::optional<qsizetype> corteDePalabra(const QString& texto, qsizetype hasta)
{
    static const QStringList cabezas{
        QStringLiteral("dämm"),    QStringLiteral("schall"),   QStringLiteral("wand"),      QStringLiteral("wände"),
        QStringLiteral("decke"),   QStringLiteral("zeit"),     QStringLiteral("raum"),      QStringLiteral("räume"),
        QStringLiteral("boden"),   QStringLiteral("platte"),   QStringLiteral("wert"),      QStringLiteral("stufe"),
        QStringLiteral("pegel"),   QStringLiteral("messung"),  QStringLiteral("lautsprech"), QStringLiteral("zimmer"),
        QStringLiteral("fläche"),  QStringLiteral("absorber"), QStringLiteral("frequenz"),  QStringLiteral("schutz"),
        QStringLiteral("geräusch"), QStringLiteral("nachhall"), QStringLiteral("stelle"),   QStringLiteral("position"),
        QStringLiteral("kammer"),  QStringLiteral("saal"),     QStringLiteral("studio"),    QStringLiteral("regie"),
        QStringLiteral("kabine"),  QStringLiteral("bericht"),  QStringLiteral("angebot"),   QStringLiteral("material"),
        QStringLiteral("vorlage"), QStringLiteral("projekt"),  QStringLiteral("mikrofon"),  QStringLiteral("ergebnis"),
        QStringLiteral("dämpfung"), QStringLiteral("körper"),  QStringLiteral("signal"),    QStringLiteral("zone"),
        QStringLiteral("fenster"), QStringLiteral("leistung"), QStringLiteral("grenze"),    QStringLiteral("kurve"),
        QStringLiteral("bereich"), QStringLiteral("verlauf"),  QStringLiteral("ebene"),     QStringLiteral("kosten")};
    qsizetype inicio = hasta;
    while (inicio > 0 && texto.at(inicio - 1).isLetter())
        --inicio;
    qsizetype fin = hasta;
    while (fin < texto.size() && texto.at(fin).isLetter())
        ++fin;
    const QString palabra = texto.mid(inicio, fin - inicio).toLower();
    const qsizetype ultimo = std::min(hasta, fin - 3) - inicio;
    for (qsizetype k = ultimo; k >= 3; --k)
        for (const QString& cabeza : cabezas)
            if (palabra.mid(k).startsWith(cabeza))
                return inicio + k;
    for (qsizetype k = ultimo; k >= 3; --k) {
        const QChar antes = palabra.at(k - 1), aqui = palabra.at(k);
        const bool unido = (aqui == QLatin1Char('h') && QStringLiteral("cspt").contains(antes))
                           || (aqui == QLatin1Char('k') && antes == QLatin1Char('c'));
        if (!esVocal(aqui) && esVocal(palabra.at(k + 1)) && !unido)
            return inicio + k;
    }
    return std::nullopt;
}

} // namespace

QFont letraQueCabe(const QFont& letra, const QString& texto, double ancho, double escalaMinima)
{
    QFont menor = letra;
    const double minimo = letra.pointSizeF() * escalaMinima;
    while (QFontMetricsF(menor).horizontalAdvance(texto) > ancho && menor.pointSizeF() - 0.25 >= minimo)
        menor.setPointSizeF(menor.pointSizeF() - 0.25);
    return menor;
}

QStringList enLineas(const QString& texto, const QFont& letra, double ancho, int tope)
{
    const QFontMetricsF medida(letra);
    QTextOption opcion;
    opcion.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QStringList lineas;
    QString resto = texto;
    while (!resto.isEmpty()) {
        if (lineas.size() == tope - 1) {
            lineas << elidir(medida, resto, Qt::ElideRight, ancho);
            break;
        }
        QTextLayout composicion(resto, letra);
        composicion.setTextOption(opcion);
        composicion.beginLayout();
        QTextLine l = composicion.createLine();
        l.setLineWidth(ancho);
        const qsizetype largo = std::max(1, l.textLength());
        composicion.endLayout();
        QString linea = resto.left(largo);
        if (largo < resto.size() && dentroDeUnaPalabra(resto.at(largo - 1), resto.at(largo))) {
            // A word wider than the line is broken with a hyphen, never silently, and leaves
            // at least three of its letters on each line when it can.
            while (linea.size() > 1 && medida.horizontalAdvance(linea + QLatin1Char('-')) > ancho)
                linea.chop(1);
            const auto letrasAntes = [&] {
                qsizetype n = 0;
                while (n < linea.size() && linea.at(linea.size() - 1 - n).isLetterOrNumber())
                    ++n;
                return n;
            };
            const auto letrasDespues = [&] {
                qsizetype n = linea.size();
                while (n < resto.size() && resto.at(n).isLetterOrNumber())
                    ++n;
                return n - linea.size();
            };
            while (letrasDespues() < 3 && letrasAntes() > 3)
                linea.chop(1);
            if (const auto corte = corteDePalabra(resto, linea.size()))
                linea.truncate(*corte);
            resto.remove(0, linea.size());
            lineas << linea + QLatin1Char('-');
        } else {
            resto.remove(0, largo);
            lineas << linea.trimmed();
        }
        while (!resto.isEmpty() && resto.front().isSpace())
            resto.remove(0, 1);
    }
    return lineas;
}

} // namespace Elision
