/*
 * Turns marked-up text into a list of styled runs, and that list into HTML. `de` translates and
 * hands over to `leer`, which first tidies lines and bullets with `bloques`, then lets a `Lector`
 * walk the characters, gathering plain ones and closing a run at each marker. Reading is all or
 * nothing: when it fails, the runs gathered so far are replaced by one plain run. `html` works
 * from the finished runs alone.
 */
#include "SistemaDeDiseno/Componentes/TextoConMarcas.h"

#include "Dominio/Comun/Idioma.h"

#include <QStringList>

namespace {

// Lines become "\n", a run of blank lines one paragraph break "\n\n"; list items get a bullet.
QString bloques(const QString& texto)
{
    QStringList salida;
    bool blanco = false;
    for (QString linea : texto.split(QLatin1Char('\n'))) {
        if (linea.trimmed().isEmpty()) {
            // Only remembered here and written when a further line comes, so blank lines at either
            // end leave nothing: "a", two blank lines and "b" give "a\n\nb".
            blanco = !salida.isEmpty();
            continue;
        }
        if (linea.startsWith(QLatin1String("- ")) || linea.startsWith(QLatin1String("* ")))
            linea = QStringLiteral("• ") + linea.mid(2);
        if (blanco)
            salida << QString();
        blanco = false;
        salida << linea;
    }
    return salida.join(QLatin1Char('\n'));
}

// What a backslash takes literally: punctuation, and the ASCII symbols (the backtick too).
bool escapable(QChar c)
{
    return c.isPunct() || (c.unicode() < 128 && c.isSymbol());
}

// Both ends of the text count as space, so a marker at the very end cannot open and one at the
// very start cannot close.
bool espacio(const QString& s, qsizetype i)
{
    return i < 0 || i >= s.size() || s.at(i).isSpace();
}

class Lector {
public:
    explicit Lector(const QString& s) : s_(s) {}

    bool leer(QList<TextoConMarcas::Tramo>& tramos)
    {
        for (qsizetype i = 0; i < s_.size();) {
            const QChar c = s_.at(i);
            // A backslash before a letter, or at the very end, falls to the last branch and is
            // shown, as in "C:\dir".
            if (c == QLatin1Char('\\') && i + 1 < s_.size() && escapable(s_.at(i + 1))) {
                actual_ += s_.at(i + 1);
                i += 2;
            } else if (c == QLatin1Char('`')) {
                // Backslashes are not looked at inside code: the next backtick ends it.
                const qsizetype fin = s_.indexOf(QLatin1Char('`'), i + 1);
                if (fin < 0)
                    return false;
                cerrar(tramos);
                tramos << TextoConMarcas::Tramo{s_.mid(i + 1, fin - i - 1), negrita_, cursiva_, true};
                i = fin + 1;
            } else if (c == QLatin1Char('*') && i + 1 < s_.size() && s_.at(i + 1) == QLatin1Char('*')
                       && alterna(negrita_, i, 2)) {
                // The pending characters take the style in force before the flip, so "a **b**"
                // gives "a " plain and "b" bold.
                cerrar(tramos);
                negrita_ = !negrita_;
                i += 2;
            } else if ((c == QLatin1Char('*') || c == QLatin1Char('_')) && alterna(cursiva_, i, 1)
                       && !(c == QLatin1Char('_') && dentroDePalabra(i))) {
                cerrar(tramos);
                cursiva_ = !cursiva_;
                i += 1;
            } else {
                actual_ += c;
                ++i;
            }
        }
        cerrar(tramos);
        return !negrita_ && !cursiva_;
    }

private:
    // An opening marker must be followed by a non-space, a closing one preceded by one.
    bool alterna(bool abierto, qsizetype i, int largo) const
    {
        return abierto ? !espacio(s_, i - 1) : !espacio(s_, i + largo);
    }

    bool dentroDePalabra(qsizetype i) const
    {
        // Keeps names such as mi_sala_2 whole; a star has no such exception.
        return i > 0 && i + 1 < s_.size() && s_.at(i - 1).isLetterOrNumber() && s_.at(i + 1).isLetterOrNumber();
    }

    void cerrar(QList<TextoConMarcas::Tramo>& tramos)
    {
        if (!actual_.isEmpty())
            tramos << TextoConMarcas::Tramo{actual_, negrita_, cursiva_, false};
        actual_.clear();
    }

    // Held by reference: the string must outlive the reader.
    const QString& s_;
    QString actual_;
    bool negrita_ = false;
    bool cursiva_ = false;
};

} // namespace

TextoConMarcas TextoConMarcas::de(const QString& fuente)
{
    return leer(Idioma::traducir(fuente));
}

TextoConMarcas TextoConMarcas::leer(const QString& texto)
{
    TextoConMarcas resultado;
    const QString limpio = bloques(texto);
    if (!Lector(limpio).leer(resultado.tramos)) {
        resultado.valido = false;
        // The text as passed in, with its own blank lines and markers, not the tidied copy.
        resultado.plano = texto;
        resultado.tramos = {Tramo{texto}};
        return resultado;
    }
    for (const Tramo& tramo : resultado.tramos)
        resultado.plano += tramo.texto;
    return resultado;
}

QString TextoConMarcas::html(const QString& negrita) const
{
    QString salida;
    for (const Tramo& tramo : tramos) {
        // Escaping comes first; done later it would also escape the tags added below.
        QString parte = tramo.texto.toHtmlEscaped();
        parte.replace(QLatin1Char('\n'), QLatin1String("<br>"));
        if (tramo.codigo)
            parte = QStringLiteral("<code>") + parte + QStringLiteral("</code>");
        if (tramo.cursiva)
            parte = QStringLiteral("<i>") + parte + QStringLiteral("</i>");
        if (tramo.negrita)
            parte = (negrita.isEmpty() ? QStringLiteral("<b>") : QStringLiteral("<b style=\"color:%1\">").arg(negrita))
                  + parte + QStringLiteral("</b>");
        salida += parte;
    }
    return salida;
}
