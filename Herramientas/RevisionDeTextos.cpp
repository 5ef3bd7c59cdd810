#include "Herramientas/RevisionDeTextos.h"

#include "SistemaDeDiseno/Componentes/Componente.h"
#include "SistemaDeDiseno/Elision.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPointer>
#include <QTabBar>
#include <QTextEdit>

namespace RevisionDeTextos {

namespace {

const QChar puntos(0x2026);

// Every elision since the check started, by what was shown.
class Elisiones : public Elision::Testigo {
public:
    void elidido(const QString& completo, const QString& visible) override { completos.insert(visible, completo); }
    QHash<QString, QString> completos;
};

Elisiones& elisiones()
{
    static Elisiones e;
    return e;
}

QJsonArray rectangulo(const QRectF& r)
{
    const auto redondo = [](double v) { return std::round(v * 10) / 10; };
    return {redondo(r.x()), redondo(r.y()), redondo(r.width()), redondo(r.height())};
}

// The widget's rectangle in its window, cut by every ancestor up to the window; whether a
// scroll area's viewport is among the ancestors (content there is cut by design), and
// whether one of those areas scrolls sideways (else only a vertical cut is by design).
struct Lugar {
    QRectF rect;
    QRectF visible;
    bool desplazable = false;
    bool deLado = false;
};

Lugar lugarDe(const QWidget& w, const QWidget& ventana)
{
    Lugar l;
    l.rect = QRectF(QRect(w.mapTo(&ventana, QPoint(0, 0)), w.size()));
    l.visible = l.rect;
    for (const QWidget* a = w.parentWidget(); a && a != &ventana; a = a->parentWidget()) {
        l.visible &= QRectF(QRect(a->mapTo(&ventana, QPoint(0, 0)), a->size()));
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(a->parentWidget()); area && area->viewport() == a) {
            l.desplazable = true;
            if (area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff && area->horizontalScrollBar()->maximum() > 0)
                l.deLado = true;
        }
    }
    l.visible &= QRectF(QPointF(0, 0), QSizeF(ventana.size()));
    return l;
}

QString rutaDe(const QWidget& w, const QWidget& ventana)
{
    QStringList partes;
    for (const QWidget* a = &w; a && a != &ventana; a = a->parentWidget())
        partes.prepend(a->objectName().isEmpty() ? QString::fromLatin1(a->metaObject()->className())
                                                 : QString::fromLatin1(a->metaObject()->className()) + QLatin1Char('#') +
                                                       a->objectName());
    return partes.join(QLatin1Char('/'));
}

// A widget placed by hand over its parent's content rather than by its parent's layout:
// notices, cards, popovers.
bool flotante(const QWidget& w)
{
    const QWidget* padre = w.parentWidget();
    return padre && !w.isWindow() && (!padre->layout() || padre->layout()->indexOf(&w) < 0);
}

bool esControl(const QWidget& w)
{
    // A stand-in the pointer passes through (the key stop over a painted zone) takes no
    // click from what lies under it.
    if (w.testAttribute(Qt::WA_TransparentForMouseEvents))
        return false;
    return qobject_cast<const Pulsable*>(&w) || qobject_cast<const QAbstractButton*>(&w) ||
           qobject_cast<const QLineEdit*>(&w) || qobject_cast<const QTextEdit*>(&w) ||
           qobject_cast<const QAbstractSpinBox*>(&w) || qobject_cast<const QComboBox*>(&w) ||
           qobject_cast<const QAbstractSlider*>(&w) || qobject_cast<const QTabBar*>(&w);
}

// The whole texts a standard widget holds, to tell Qt's own elisions from a "…" written.
QStringList textosDe(const QWidget& w)
{
    QStringList t;
    if (const auto* l = qobject_cast<const QLabel*>(&w))
        t << l->text();
    if (const auto* b = qobject_cast<const QAbstractButton*>(&w))
        t << b->text();
    if (const auto* e = qobject_cast<const QLineEdit*>(&w))
        t << e->text() << e->placeholderText();
    if (const auto* c = qobject_cast<const QComboBox*>(&w))
        t << c->currentText();
    if (const auto* b = qobject_cast<const QTabBar*>(&w))
        for (int i = 0; i < b->count(); ++i)
            t << b->tabText(i);
    return t;
}

struct Estado {
    QWidget* ventana = nullptr;
    QPointer<QWidget> actual;  // the widget whose paint event runs
    int orden = 0;
    QHash<const QWidget*, int> ordenes;
    QJsonArray textos;
    // A number for every widget, so the lines can name parents without paths.
    int id(const QWidget* w)
    {
        if (!w || w == ventana)
            return 0;
        auto i = ids.constFind(w);
        if (i == ids.cend())
            i = ids.insert(w, int(ids.size()) + 1);
        return *i;
    }
    QHash<const QWidget*, int> ids;
};

class Motor : public QPaintEngine {
public:
    explicit Motor(Estado& e) : QPaintEngine(QPaintEngine::AllFeatures), e_(e) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    Type type() const override { return QPaintEngine::User; }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawRects(const QRectF*, int) override {}
    void drawRects(const QRect*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawLines(const QLine*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawPoints(const QPointF*, int) override {}
    void drawTextItem(const QPointF& punto, const QTextItem& item) override;

private:
    Estado& e_;
};

class Dispositivo : public QPaintDevice {
public:
    Dispositivo(Estado& e, QSize tamano) : motor_(e), tamano_(tamano) {}
    QPaintEngine* paintEngine() const override { return &motor_; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return tamano_.width();
        case PdmHeight: return tamano_.height();
        case PdmWidthMM: return tamano_.width() * 254 / 960;
        case PdmHeightMM: return tamano_.height() * 254 / 960;
        case PdmNumColors: return INT_MAX;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    mutable Motor motor_;
    QSize tamano_;
};

void Motor::drawTextItem(const QPointF& punto, const QTextItem& item)
{
    const QString texto = item.text();
    if (texto.trimmed().isEmpty() || !e_.actual || !painter())
        return;
    const QPainter& p = *painter();
    if (p.pen().style() == Qt::NoPen || p.pen().color().alpha() == 0 || p.opacity() <= 0.01)
        return;
    const QFontMetricsF medida(item.font());
    const QRectF tinta = medida.tightBoundingRect(texto).translated(punto);
    const QTransform t = p.deviceTransform();
    const QRectF enVentana = t.mapRect(tinta);
    const QWidget& w = *e_.actual;
    const Lugar lugar = lugarDe(w, *e_.ventana);
    QRectF permitido = lugar.rect;
    if (p.hasClipping())
        permitido &= t.mapRect(p.clipBoundingRect());

    QJsonObject o;
    // Wholly outside the painter's clip (a list scrolled past it) the text is not shown.
    if (p.hasClipping() && !enVentana.intersects(permitido))
        o[QStringLiteral("oculto")] = true;
    o[QStringLiteral("texto")] = texto;
    o[QStringLiteral("puntos")] = item.font().pointSizeF();
    o[QStringLiteral("rect")] = rectangulo(enVentana);
    o[QStringLiteral("permitido")] = rectangulo(permitido);
    o[QStringLiteral("widget")] = rectangulo(lugar.rect);
    o[QStringLiteral("visible")] = rectangulo(lugar.visible);
    o[QStringLiteral("desplazable")] = lugar.desplazable;
    o[QStringLiteral("deLado")] = lugar.deLado;
    o[QStringLiteral("ruta")] = rutaDe(w, *e_.ventana);
    o[QStringLiteral("id")] = e_.id(&w);
    o[QStringLiteral("orden")] = e_.ordenes.value(&w);
    // Laid out by Qt's own text layout (a label's wrapped lines), not placed by hand.
    if (!textosDe(w).isEmpty())
        o[QStringLiteral("maquetado")] = true;
    if (const auto c = elisiones().completos.constFind(texto); c != elisiones().completos.cend())
        o[QStringLiteral("completo")] = *c;
    else if (texto.contains(puntos)) {
        bool escrito = false;
        for (const QString& entero : textosDe(w))
            escrito = escrito || entero.contains(texto);
        if (!escrito && !textosDe(w).isEmpty())
            o[QStringLiteral("completo")] = textosDe(w).join(QLatin1String(" | "));
    }
    e_.textos.append(o);
}

// Notes which widget paints now, in painting order.
class Vigia : public QObject {
public:
    explicit Vigia(Estado& e) : e_(e) {}
    bool eventFilter(QObject* o, QEvent* ev) override
    {
        if (ev->type() == QEvent::Paint && o->isWidgetType()) {
            auto* w = static_cast<QWidget*>(o);
            if (w->window() == e_.ventana) {
                e_.actual = w;
                e_.ordenes.insert(w, ++e_.orden);
            }
        }
        return false;
    }

private:
    Estado& e_;
};

// The floating widgets of the window (notices, cards, popovers) with what they paint, to
// tell what lies under their opaque surface: covered, not overlapping.
class Capas {
public:
    Capas(Estado& e, QWidget& ventana) : e_(e), ventana_(ventana)
    {
        for (QWidget* w : ventana.findChildren<QWidget*>())
            if (w->isVisibleTo(&ventana) && w->window() == &ventana && flotante(*w) && e.ordenes.contains(w))
                capas_ << Capa{w, lugarDe(*w, ventana).rect, QImage()};
    }

    // The path of the floating widget painted after `w` that hides `rect`, if any.
    QString tapa(const QWidget* w, const QRectF& rect)
    {
        const int orden = e_.ordenes.value(w);
        for (Capa& c : capas_) {
            if (!w || e_.ordenes.value(c.w) <= orden || c.w == w || c.w->isAncestorOf(w) || w->isAncestorOf(c.w) ||
                !c.rect.intersects(rect))
                continue;
            if (c.imagen.isNull())
                c.imagen = c.w->grab().toImage();
            // Sampled on a grid: covered when nearly every point is under nearly opaque
            // paint (a card's material is its colour at high opacity).
            int dentro = 0, total = 0;
            for (int i = 0; i < 5; ++i)
                for (int j = 0; j < 3; ++j) {
                    const QPointF punto = rect.topLeft() + QPointF(rect.width() * (i + 0.5) / 5, rect.height() * (j + 0.5) / 3);
                    const QPoint local = (punto - c.rect.topLeft()).toPoint();
                    ++total;
                    if (c.imagen.rect().contains(local) && qAlpha(c.imagen.pixel(local)) >= 200)
                        ++dentro;
                }
            if (dentro * 10 >= total * 9)
                return rutaDe(*c.w, ventana_);
        }
        return {};
    }

private:
    struct Capa {
        QWidget* w;
        QRectF rect;
        QImage imagen;
    };
    Estado& e_;
    QWidget& ventana_;
    QList<Capa> capas_;
};

QRectF rectDe(const QJsonValue& v)
{
    const QJsonArray a = v.toArray();
    return QRectF(a.at(0).toDouble(), a.at(1).toDouble(), a.at(2).toDouble(), a.at(3).toDouble());
}

} // namespace

std::optional<QString> archivo()
{
    const QString v = qEnvironmentVariable("QUILVANO_REVISAR_TEXTOS");
    return v.isEmpty() ? std::nullopt : std::optional<QString>(v);
}

void empezar()
{
    Elision::ponerTestigo(&elisiones());
}

bool anotar(QWidget& ventana, const QString& estado, const QString& ruta)
{
    Estado e;
    e.ventana = &ventana;
    {
        Vigia vigia(e);
        qApp->installEventFilter(&vigia);
        Dispositivo dispositivo(e, ventana.size());
        QPainter p(&dispositivo);
        ventana.render(&p, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
        p.end();
        qApp->removeEventFilter(&vigia);
    }

    Capas capas(e, ventana);
    QJsonArray textos;
    for (const QJsonValue& v : std::as_const(e.textos)) {
        QJsonObject o = v.toObject();
        const QString tapa = capas.tapa(e.ids.key(o.value(QStringLiteral("id")).toInt()), rectDe(o.value(QStringLiteral("rect"))));
        if (!tapa.isEmpty())
            o[QStringLiteral("tapado")] = tapa;
        textos.append(o);
    }
    QJsonArray widgets;
    for (QWidget* w : ventana.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&ventana) || w->window() != &ventana)
            continue;
        const Lugar l = lugarDe(*w, ventana);
        QJsonObject o;
        o[QStringLiteral("ruta")] = rutaDe(*w, ventana);
        o[QStringLiteral("rect")] = rectangulo(l.rect);
        o[QStringLiteral("visible")] = rectangulo(l.visible);
        o[QStringLiteral("desplazable")] = l.desplazable;
        o[QStringLiteral("deLado")] = l.deLado;
        o[QStringLiteral("control")] = esControl(*w);
        o[QStringLiteral("flotante")] = flotante(*w);
        if (const QString tapa = capas.tapa(w, l.visible); !tapa.isEmpty())
            o[QStringLiteral("tapado")] = tapa;
        o[QStringLiteral("id")] = e.id(w);
        o[QStringLiteral("padre")] = e.id(w->parentWidget());
        o[QStringLiteral("orden")] = e.ordenes.value(w);
        widgets.append(o);
    }
    QJsonObject linea;
    linea[QStringLiteral("estado")] = estado;
    linea[QStringLiteral("ventana")] = QJsonArray{ventana.width(), ventana.height()};
    linea[QStringLiteral("textos")] = textos;
    linea[QStringLiteral("widgets")] = widgets;

    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QByteArray bytes = QJsonDocument(linea).toJson(QJsonDocument::Compact) + '\n';
    return f.write(bytes) == bytes.size();
}

} // namespace RevisionDeTextos
