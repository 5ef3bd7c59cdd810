/*
 * Keeps what a screen reader should know about a widget in dynamic properties on the widget
 * itself, and passes it to Qt's accessibility layer. Setters write the property first and then
 * send an event, so a reader that asks back finds the new value. Interface factories, installed
 * once on first use, look at those properties to choose the interface for a widget. ConLecturas
 * then presents the stored texts as extra children numbered after the real child widgets.
 */
#include "SistemaDeDiseno/Componentes/Accesible.h"
#include "SistemaDeDiseno/Componentes/AccesoConPartes.h"

#include <QAccessible>
#include <QVariant>
#include <QWidget>
#include <QWindow>

namespace Accesible {

namespace {
constexpr const char* comoSeElige = "quilvanoEleccion";
constexpr const char* siEsLaElegida = "quilvanoElegida";
constexpr const char* loQueSeLee = "quilvanoLecturas";
constexpr const char* comoSeLee = "quilvanoRol";
constexpr const char* esSoloDibujo = "quilvanoSoloDibujo";

// Reports itself invisible even while the widget is on screen, which is what makes a reader pass
// over it.
class Dibujado : public QAccessibleWidget {
public:
    explicit Dibujado(QWidget* w) : QAccessibleWidget(w, QAccessible::Graphic) {}
    QAccessible::State state() const override
    {
        QAccessible::State estado = QAccessibleWidget::state();
        estado.invisible = true;
        return estado;
    }
};

// One of a widget's read-outs: a text, nothing to press.
class Lectura : public HojaDeWidget {
public:
    using HojaDeWidget::HojaDeWidget;

    // The index is checked against the current list, because a Lectura stays registered when the
    // list shrinks: with three made and one text left, indices 1 and 2 turn invalid and read as
    // empty.
    bool isValid() const override { return dueno_ && indice_ < lecturas(dueno_).size(); }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && isValid() ? lecturas(dueno_).at(indice_) : QString();
    }
    QRect rect() const override { return dueno_ ? enLaPantalla(QRectF(QPointF(0, 0), dueno_->size())) : QRect(); }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override
    {
        QAccessible::State estado;
        estado.readOnly = true;
        estado.invisible = !dueno_ || !dueno_->isVisible();
        return estado;
    }
};

} // namespace

void ponerEleccion(QWidget* w, Eleccion como, bool elegida)
{
    const Eleccion antes = eleccion(w);
    const bool eraLaElegida = Accesible::elegida(w);
    if (como == antes && elegida == eraLaElegida)
        return;
    w->setProperty(comoSeElige, int(como));
    w->setProperty(siEsLaElegida, elegida);
    // Only a change of state within the same kind is announced. The first marking moves the kind
    // away from ninguna, so it stays silent.
    if (como != antes || como == Eleccion::ninguna)
        return;
    // The event carries which flag changed, not its new value, so the flag is true here even when
    // the widget has just been turned off.
    QAccessible::State cambio;
    if (como == Eleccion::pestana)
        cambio.selected = true;
    else
        cambio.checked = true;
    QAccessibleStateChangeEvent evento(w, cambio);
    QAccessible::updateAccessibility(&evento);
}

Eleccion eleccion(const QWidget* w)
{
    // A widget never marked has no property, which converts to 0, that is Eleccion::ninguna.
    return Eleccion(w->property(comoSeElige).toInt());
}

bool elegida(const QWidget* w)
{
    return w->property(siEsLaElegida).toBool();
}

void avisarMarcado(QWidget* w)
{
    QAccessible::State cambio;
    cambio.checked = true;
    QAccessibleStateChangeEvent evento(w, cambio);
    QAccessible::updateAccessibility(&evento);
}

void nombrar(QWidget* control, const QString& nombre)
{
    // The search covers all descendants, and control is added because it gets the name even when
    // it takes no focus. Names already present are kept, so a second call with another text does
    // not rename anything.
    QList<QWidget*> controles = control->findChildren<QWidget*>();
    controles.prepend(control);
    for (QWidget* w : controles)
        if ((w == control || (w->focusPolicy() & Qt::TabFocus)) && w->accessibleName().isEmpty())
            w->setAccessibleName(nombre);
}

void ponerLecturas(QWidget* w, const QStringList& textos)
{
    if (lecturas(w) == textos)
        return;
    w->setProperty(loQueSeLee, textos);
    // A reader that already holds the widget's name and texts hears that they changed.
    if (w->isVisible()) {
        QAccessibleEvent nombre(w, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&nombre);
        QAccessibleEvent hijos(w, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&hijos);
    }
}

QStringList lecturas(const QWidget* w)
{
    return w->property(loQueSeLee).toStringList();
}

void soloDibujo(QWidget* w)
{
    // The static initialiser installs the factory a single time, and the comma expression only
    // supplies its value. Returning null for unmarked objects lets Qt go on to its other
    // factories. Qt keeps an interface once made, so the mark counts for those created after it.
    static const bool instalado = (QAccessible::installFactory([](const QString&, QObject* o) -> QAccessibleInterface* {
                                       if (!o->isWidgetType() || !o->property(esSoloDibujo).toBool())
                                           return nullptr;
                                       return new Dibujado(static_cast<QWidget*>(o));
                                   }),
                                   true);
    Q_UNUSED(instalado);
    w->setProperty(esSoloDibujo, true);
}

void leerComo(QWidget* w, QAccessible::Role rol, const QStringList& textos)
{
    static const bool instalado = (QAccessible::installFactory([](const QString&, QObject* o) -> QAccessibleInterface* {
                                       const QVariant rol = o->property(comoSeLee);
                                       if (!rol.isValid() || !o->isWidgetType())
                                           return nullptr;
                                       return new ConLecturas(static_cast<QWidget*>(o), QAccessible::Role(rol.toInt()));
                                   }),
                                   true);
    Q_UNUSED(instalado);
    if (w->property(comoSeLee) != int(rol)) {
        // The role is written before the query below, since that query may itself create the
        // interface and the factory reads the role from this property.
        w->setProperty(comoSeLee, int(rol));
        // An interface made for it before (an event while it was built) would stand in
        // for this one for as long as it lives.
        if (QAccessibleInterface* antes = QAccessible::queryAccessibleInterface(w); antes && !dynamic_cast<ConLecturas*>(antes))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(antes));
    }
    ponerLecturas(w, textos);
}

ConLecturas::ConLecturas(QWidget* w, QAccessible::Role rol, std::function<QString(const QWidget&)> nombre)
    : QAccessibleWidget(w, rol), nombre_(std::move(nombre))
{
}

ConLecturas::~ConLecturas()
{
    // The read-outs were registered by id with no QObject behind them, so nothing else removes
    // them when this interface goes.
    for (const QAccessible::Id id : lecturas_)
        QAccessible::deleteAccessibleInterface(id);
}

int ConLecturas::childCount() const
{
    return QAccessibleWidget::childCount() + int(lecturas(widget()).size());
}

// Widgets take the first indices and read-outs the rest: with 2 child widgets and 3 texts, index 3
// is the text at 1 and index 5 gives null.
QAccessibleInterface* ConLecturas::child(int indice) const
{
    const int propios = QAccessibleWidget::childCount();
    if (indice < propios)
        return QAccessibleWidget::child(indice);
    const int i = indice - propios;
    if (i >= lecturas(widget()).size())
        return nullptr;
    // Fills every slot up to i, so a Lectura's index always equals its place in the vector.
    // Reusing the stored ids returns the same interface each time, which the pointer comparison in
    // indexOfChild relies on.
    while (int(lecturas_.size()) <= i)
        lecturas_.push_back(QAccessible::registerAccessibleInterface(new Lectura(widget(), int(lecturas_.size()))));
    return QAccessible::accessibleInterface(lecturas_[size_t(i)]);
}

int ConLecturas::indexOfChild(const QAccessibleInterface* hijo) const
{
    for (size_t i = 0; i < lecturas_.size(); ++i)
        if (QAccessible::accessibleInterface(lecturas_[i]) == hijo)
            return QAccessibleWidget::childCount() + int(i);
    return QAccessibleWidget::indexOfChild(hijo);
}

QString ConLecturas::text(QAccessible::Text t) const
{
    const QString texto = QAccessibleWidget::text(t);
    // The callback is a last resort: it runs only for the name, and only when the widget itself
    // yields none.
    if (t != QAccessible::Name || !texto.isEmpty() || !nombre_)
        return texto;
    return nombre_(*widget());
}

} // namespace Accesible
