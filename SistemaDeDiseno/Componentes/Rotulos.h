#pragma once
// The passive text pieces screens are assembled from: a themed text (`Texto`), small-caps
// captions (`Versalitas`), a tinted badge (`Estampa`), a key cap (`Tecla`), a number box
// (`CajaNumero`), the label/value row (`Renglon`), the titled section (`Bloque`), the
// hairline (`Filete`) and the explanatory paragraph with Markdown emphasis (`Nota`).
// Texts are Spanish source texts, translated when shown. None reacts to the pointer.

#include "Dominio/Comun/TalCual.h"
#include "SistemaDeDiseno/Componentes/Componente.h"

#include <QLabel>
#include <QVBoxLayout>

#include <optional>
#include <utility>
#include <vector>

// Upper case, except the Greek letters of "αβγδεΔωλμρστ", which stay as written, and "ß",
// which becomes the capital "ẞ".
QString versalitas(const QString& texto);

// A label in a text style and a token colour that follows the theme.
class Texto : public QLabel {
    Q_OBJECT
public:
    explicit Texto(const QString& fuente = {}, double puntos = 12, QFont::Weight peso = QFont::Normal,
                   QWidget* padre = nullptr);
    // A text shown as it is (a name the person typed).
    explicit Texto(const TalCual& texto, double puntos = 12, QFont::Weight peso = QFont::Normal,
                   QWidget* padre = nullptr);

    QString fuente() const { return fuente_; }
    // The Spanish source text; shown translated.
    void setTexto(const QString& fuente);
    void setTexto(const TalCual& texto);
    void setColor(const ColorDinamico& color);
    void setEstilo(double puntos, QFont::Weight peso = QFont::Normal, double espaciado = 0);
    // Kept for the text, font, margins and wrapping it was measured with: a label lays its
    // whole text out again at every ask (a rich one twice), and a card being built, or
    // showing again a section it kept, asks the same widths many times.
    int heightForWidth(int ancho) const override;
    // How many heights the texts inside `raiz` have measured rather than kept.
    static int medicionesDentroDe(const QWidget* raiz);

protected:
    virtual QString mostrado(const QString& traducido) const { return traducido; }
    // The height at a width, measured.
    virtual int medirAlto(int ancho) const { return QLabel::heightForWidth(ancho); }
    void refrescar();
    void changeEvent(QEvent* evento) override;

private:
    QString fuente_;
    bool talCual_ = false;
    ColorDinamico color_;
    // A layout asks at more than one width (its minimum and its own) in turn: a few are kept.
    struct Medida {
        QString texto;
        QFont letra;
        QMargins margenes;
        bool partido = false;
        int sangria = 0, margen = 0, minimo = 0;
        Qt::Alignment alineacion;
        Qt::TextFormat formato = Qt::PlainText;
        std::vector<std::pair<int, int>> altos;  // width, height
        bool mismoTexto(const Medida& otra) const
        {
            return texto == otra.texto && letra == otra.letra && margenes == otra.margenes && partido == otra.partido
                && sangria == otra.sangria && margen == otra.margen && minimo == otra.minimo
                && alineacion == otra.alineacion && formato == otra.formato;
        }
    };
    mutable std::optional<Medida> medida_;
    mutable int mediciones_ = 0;
};

class Versalitas : public Texto {
    Q_OBJECT
public:
    // `espacio` is the letter spacing as a fraction of the size.
    explicit Versalitas(const QString& fuente = {}, double tamano = 10, QWidget* padre = nullptr);
    Versalitas(const QString& fuente, double tamano, const ColorDinamico& color, double espacio,
               QWidget* padre = nullptr);

    // Taller than the font by the ink of accented capitals, which many fonts raise above
    // their ascent: the label centres its line, so half goes above and half below.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    QString mostrado(const QString& traducido) const override { return versalitas(traducido); }
    int medirAlto(int ancho) const override;
};

// A small boxed text; `Estampa` tints it with its tone, `Tecla` is a key cap.
class Estampa : public Componente {
    Q_OBJECT
public:
    Estampa(const QString& texto, const ColorDinamico& tono, QWidget* padre = nullptr);
    QString texto() const { return texto_; }
    void setTexto(const QString& texto);
    void setTono(const ColorDinamico& tono);
    QSize sizeHint() const override;
    // A badge's text in its tone, moved in lightness until it reads on its own tint over
    // the surfaces badges sit on (panels and the bars' frame). Also for badges painted
    // by hand.
    static QColor tinta(const QColor& tono);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString texto_;
    ColorDinamico tono_;
};

class Tecla : public Componente {
    Q_OBJECT
public:
    explicit Tecla(const QString& texto, bool activa = false, QWidget* padre = nullptr);
    void setTexto(const QString& texto);
    void setActiva(bool activa);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString texto_;
    bool activa_;
};

// A read-out number in an inset box, at least 62 wide, the text at the trailing side.
class CajaNumero : public Componente {
    Q_OBJECT
public:
    explicit CajaNumero(const QString& texto = {}, QWidget* padre = nullptr);
    void setTexto(const QString& texto);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString texto_;
};

// A label on the left and a value on the right, 32 high. A value shorter than 17
// characters never truncates (the label does); a longer one truncates first.
// With `setDosLineas` a row that does not fit on one line grows to two instead: a short
// value keeps its place and the label wraps beside it; a long value goes to the second
// line, under the label. Only what still does not fit on two lines is elided.
class Renglon : public Componente {
    Q_OBJECT
public:
    Renglon(const QString& etiqueta, const QString& valor, QWidget* padre = nullptr);
    Renglon(const QString& etiqueta, const QString& valor, const ColorDinamico& tono, QWidget* padre = nullptr);
    // A value shown as it is (a name the person typed).
    Renglon(const QString& etiqueta, const TalCual& valor, QWidget* padre = nullptr);
    Renglon(const TalCual& etiqueta, const QString& valor, QWidget* padre = nullptr);

    void setEtiqueta(const QString& etiqueta);
    void setValor(const QString& valor);
    void setValor(const TalCual& valor);
    void setTono(const ColorDinamico& tono);
    void setDosLineas(bool si);
    bool dosLineas() const { return dosLineas_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return dosLineas_; }
    int heightForWidth(int ancho) const override;

    // The shown label and value at a width (elided as the rules above say); on two lines
    // the label's lines are joined by a line feed.
    std::pair<QString, QString> mostrados(double ancho) const;

    // How a row is set at a width.
    struct Disposicion {
        QStringList etiqueta;  // one line, or two when it wraps beside a short value
        QString valor;
        bool valorDebajo = false;  // a long value on the second line
        int lineas() const { return valorDebajo ? 2 : int(etiqueta.size()); }
    };
    // Kept for the texts, fonts and width it was set at: the row's paints and its layout's
    // asks set it once.
    Disposicion disposicion(double ancho) const;
    // How many times the rows inside `raiz` have set their texts rather than kept them.
    static int disposicionesDentroDe(const QWidget* raiz);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString etiquetaMostrada() const;
    QString valorMostrado() const;
    Disposicion disponer(double ancho) const;

    QString etiqueta_;
    QString valor_;
    bool etiquetaTalCual_ = false;
    bool valorTalCual_ = false;
    ColorDinamico tono_;
    bool dosLineas_ = false;
    struct Dispuesta {
        QString etiqueta, valor, fuenteDelValor;
        QFont letraDeEtiqueta, letraDeValor;
        bool dosLineas = false;
        double ancho = 0;
        Disposicion disposicion;
    };
    // The widths the card's measure, its layout and the paints ask at, in turn.
    mutable std::vector<Dispuesta> dispuestas_;
    mutable int disposiciones_ = 0;
};

// A titled section: a small-caps caption, then the content, with a hairline below.
// With `crece` it takes all the height it is offered and keeps its content at the top.
class Bloque : public Componente {
    Q_OBJECT
public:
    explicit Bloque(const QString& rotulo, bool crece = false, QWidget* padre = nullptr);

    QVBoxLayout* contenido() const { return contenido_; }
    void agregar(QWidget* hijo) { contenido_->addWidget(hijo); }
    void setRotulo(const QString& rotulo);
    void setCrece(bool crece);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    Versalitas* rotulo_;
    QVBoxLayout* contenido_;
    QVBoxLayout* exterior_;
    bool crece_ = false;
};

class Filete : public Componente {
    Q_OBJECT
public:
    explicit Filete(bool vertical = false, QWidget* padre = nullptr);
    void setColor(const ColorDinamico& color);
    QSize sizeHint() const override { return {1, 1}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    ColorDinamico color_;
};

// An explanatory paragraph from a Spanish source text with Markdown emphasis.
class Nota : public Texto {
    Q_OBJECT
public:
    explicit Nota(const QString& fuente = {}, QWidget* padre = nullptr);
    // Bold runs in their own colour (a figure that stands out of a quieter line).
    void setColorDeNegrita(const ColorDinamico& color);

protected:
    QString mostrado(const QString& traducido) const override;

private:
    std::optional<ColorDinamico> negrita_;
};
