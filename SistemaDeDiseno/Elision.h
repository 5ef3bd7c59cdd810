#pragma once
// Eliding a text to a width, through one place, so the layout check can tell a text cut
// to fit from one written with "…". Without a witness (every normal run) it is just
// QFontMetrics::elidedText.

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QString>
#include <QStringList>

namespace Elision {

// Told of every elision that shortened a text; installed only by the layout check.
class Testigo {
public:
    virtual ~Testigo() = default;
    virtual void elidido(const QString& completo, const QString& visible) = 0;
};

// The check owns the witness; nullptr takes it away.
void ponerTestigo(Testigo* testigo);

QString elidir(const QFontMetricsF& medida, const QString& texto, Qt::TextElideMode modo, qreal ancho,
               int banderas = 0);
QString elidir(const QFontMetrics& medida, const QString& texto, Qt::TextElideMode modo, int ancho,
               int banderas = 0);

// Elided with `letra` and checked as a painter lays the result out with it, fallback fonts
// included (ideographs a font's own metrics measure narrower than they are drawn): what
// comes out is never wider than `ancho` when drawn.
QString elidir(const QFont& letra, const QString& texto, Qt::TextElideMode modo, qreal ancho);

// `letra` stepped down by quarter points until `texto` fits in `ancho`, never below
// `escalaMinima` of its size (where it may still not fit); `letra` itself when it fits.
QFont letraQueCabe(const QFont& letra, const QString& texto, double ancho, double escalaMinima);

// `texto` broken at words into lines of at most `ancho` (a word wider than the line is
// broken with a hyphen), at most `tope` of them; the last one shown ends in "…" when the
// text goes on.
QStringList enLineas(const QString& texto, const QFont& letra, double ancho, int tope);

} // namespace Elision
