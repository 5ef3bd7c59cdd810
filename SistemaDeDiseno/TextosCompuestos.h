#pragma once
// The one-line texts a widget paints, laid out once: a paint that draws a text it drew
// before, in the same font, draws the layout it kept instead of shaping the text again.
// Each widget has its own (a child object, gone with the widget), filled on its screen
// paints only; a picture, a printer or a recording lays its texts out as before.

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QObject>
#include <QRectF>
#include <QString>

#include <memory>
#include <unordered_map>
#include <vector>

class QPainter;
class QTextLayout;
class QWidget;

class TextosCompuestos : public QObject {
    Q_OBJECT
public:
    struct Compuesto {
        std::shared_ptr<QTextLayout> disposicion;
        // The line's glyphs as laid out, from its top left: drawn without walking the
        // layout's items again, which costs a small widget's repaint more than the rest.
        QList<QGlyphRun> glifos;
        double avance = 0;   // as QFontMetricsF::horizontalAdvance
        double ascenso = 0;  // of the laid-out line, fallback fonts included
        QRectF tinta;        // as QFontMetricsF::tightBoundingRect, from the baseline's start
        // The font's own ascent and descent (QFontMetricsF), as the charts centre a text.
        double ascensoDeLaFuente = 0, descensoDeLaFuente = 0;
        // The laid-out line's height and advance, as QPainter::drawText places it in a box.
        double altoDeLinea = 0, avanceDeLinea = 0;
    };

    ~TextosCompuestos() override;

    // The texts of the widget `p` paints on the screen; none for any other device.
    static TextosCompuestos* delPintor(const QPainter& p);
    // How many texts the widget and every widget inside it have laid out so far.
    static int composicionesDentroDe(const QWidget* raiz);
    // How many texts they have drawn or measured so far, laid out or kept, leaving out the widgets in
    // `salvo` and all inside them.
    static int dibujadosDentroDe(const QWidget* raiz, const std::vector<const QWidget*>& salvo = {});

    // `texto` (one line) in `fuente`, laid out on the first call.
    const Compuesto& compuesto(const QString& texto, const QFont& fuente, Qt::LayoutDirection direccion);
    // Draws it with its baseline's start at `base`, in the painter's pen.
    static void dibujar(QPainter& p, const Compuesto& c, QPointF base);
    // `p.drawText(caja, banderas, texto)` in the painter's font and pen, from the kept layout
    // when the text is one plain line aligned in the box (no wrap, mnemonic, tab, edge
    // space or decorated font) and the painter paints a widget on the screen, unscaled.
    static void dibujarEnCaja(QPainter& p, const QRectF& caja, int banderas, const QString& texto);
    int composiciones() const { return composiciones_; }

private:
    explicit TextosCompuestos(QWidget* widget);
    struct Clave {
        QString texto;
        QFont fuente;
        Qt::LayoutDirection direccion;
        bool operator==(const Clave&) const = default;
    };
    struct Dispersion {
        size_t operator()(const Clave& c) const;
    };
    QWidget* widget_;
    std::unordered_map<Clave, Compuesto, Dispersion> textos_;
    int composiciones_ = 0;
    int dibujados_ = 0;
};
