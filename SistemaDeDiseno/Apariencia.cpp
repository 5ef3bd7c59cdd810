/*
 * Decides whether the interface is drawn dark or light and installs the matching application
 * palette. A live Forzado guard wins, then an explicit theme; under Tema::sistema the desktop
 * portal's answer comes first and the lightness of the original system palette is the fallback.
 * The portal is asked once, on first need, and its change signal then keeps the stored answer
 * current. All of this state sits in one shared object.
 */
#include "SistemaDeDiseno/Apariencia.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QGuiApplication>

namespace {

const QString servicioDelPortal = QStringLiteral("org.freedesktop.portal.Desktop");
const QString rutaDelPortal = QStringLiteral("/org/freedesktop/portal/desktop");
const QString interfazDeAjustes = QStringLiteral("org.freedesktop.portal.Settings");
const QString espacioDeApariencia = QStringLiteral("org.freedesktop.appearance");
const QString claveDeEsquema = QStringLiteral("color-scheme");

// The portal wraps the value in one or two variants; 1 prefers dark, 2 prefers light.
std::optional<Aspecto> aspectoDeEsquema(QVariant valor)
{
    // The loop peels off however many layers are left, since the change handler has already
    // removed one before calling.
    while (valor.canConvert<QDBusVariant>() && valor.userType() == qMetaTypeId<QDBusVariant>())
        valor = valor.value<QDBusVariant>().variant();
    bool ok = false;
    const uint esquema = valor.toUInt(&ok);
    if (!ok)
        return std::nullopt;
    if (esquema == 1)
        return Aspecto::oscuro;
    if (esquema == 2)
        return Aspecto::claro;
    // Zero or any other number counts as no answer, which sends aspectoDelSistema on to the
    // palette.
    return std::nullopt;
}

} // namespace

Apariencia& Apariencia::compartida()
{
    static Apariencia* const unica = new Apariencia;
    return *unica;
}

Apariencia::Apariencia()
{
    if (qGuiApp)
        paletaDelSistema_ = QGuiApplication::palette();
}

std::optional<Aspecto> Apariencia::aspecto() const
{
    return forzado_ ? forzado_ : aspectoElegido();
}

// Leaves forzado_ out, so a temporary guard alters neither the application palette nor the
// comparison in aplicar.
std::optional<Aspecto> Apariencia::aspectoElegido() const
{
    switch (tema_) {
    case Tema::oscuro:
        return Aspecto::oscuro;
    case Tema::claro:
        return Aspecto::claro;
    case Tema::sistema:
        break;
    }
    return aspectoDelSistema();
}

std::optional<Aspecto> Apariencia::aspectoDelSistema() const
{
    const_cast<Apariencia*>(this)->consultarElPortal();
    if (delPortal_)
        return delPortal_;
    if (!paletaDelSistema_ && qGuiApp)
        const_cast<Apariencia*>(this)->paletaDelSistema_ = QGuiApplication::palette();
    if (!paletaDelSistema_)
        return std::nullopt;
    // A Window lightness of 0.94 gives claro and 0.2 gives oscuro; exactly 0.5 is oscuro too.
    return paletaDelSistema_->color(QPalette::Window).lightnessF() > 0.5 ? Aspecto::claro : Aspecto::oscuro;
}

void Apariencia::consultarElPortal()
{
    if (portalConsultado_)
        return;
    // Set before the call, so a failed or timed-out request is not repeated and the signal is
    // connected at most once.
    portalConsultado_ = true;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage pedido = QDBusMessage::createMethodCall(servicioDelPortal, rutaDelPortal, interfazDeAjustes,
                                                         QStringLiteral("Read"));
    pedido << espacioDeApariencia << claveDeEsquema;
    // A short wait: a missing portal must not hold up the first drawing.
    const QDBusMessage respuesta = bus.call(pedido, QDBus::Block, 300);
    if (respuesta.type() == QDBusMessage::ReplyMessage && !respuesta.arguments().isEmpty())
        delPortal_ = aspectoDeEsquema(respuesta.arguments().constFirst());
    bus.connect(servicioDelPortal, rutaDelPortal, interfazDeAjustes, QStringLiteral("SettingChanged"), this,
                SLOT(alCambiarAjusteDelPortal(QString, QString, QDBusVariant)));
}

void Apariencia::alCambiarAjusteDelPortal(const QString& espacio, const QString& clave, const QDBusVariant& valor)
{
    if (espacio != espacioDeApariencia || clave != claveDeEsquema)
        return;
    const std::optional<Aspecto> nuevo = aspectoDeEsquema(valor.variant());
    if (nuevo == delPortal_)
        return;
    // Stored under a fixed theme as well, so a later switch to Tema::sistema starts from the
    // current value.
    delPortal_ = nuevo;
    if (tema_ == Tema::sistema) {
        ponerLaPaleta();
        Q_EMIT aspectoCambiado();
    }
}

void Apariencia::aplicar(Tema tema, Primario primario)
{
    const Primario anterior = primario_;
    // Taken before tema_ changes. Going from sistema, resolved as dark, to oscuro compares equal
    // and emits no aspectoCambiado, though the palette is set again.
    const std::optional<Aspecto> aspectoAnterior = aspectoElegido();
    primario_ = primario;
    tema_ = tema;
    ponerLaPaleta();
    if (aspectoElegido() != aspectoAnterior)
        Q_EMIT aspectoCambiado();
    if (primario == anterior)
        return;
    ++version_;
    Q_EMIT versionCambiada(version_);
}

void Apariencia::ponerLaPaleta()
{
    if (!qGuiApp)
        return;
    // The desktop's palette has to be saved before setPalette replaces it; read afterwards, it
    // would give the program's own colours and aspectoDelSistema would measure those.
    if (!paletaDelSistema_)
        paletaDelSistema_ = QGuiApplication::palette();
    QGuiApplication::setPalette(paleta(aspectoElegido()));
}

QPalette Apariencia::paleta(std::optional<Aspecto> aspecto)
{
    QPalette p;
    const auto poner = [&](QPalette::ColorRole rol, const ColorDinamico& color) { p.setColor(rol, color.en(aspecto)); };
    poner(QPalette::Window, Fichas::region());
    poner(QPalette::WindowText, Fichas::texto());
    poner(QPalette::Base, Fichas::panel());
    poner(QPalette::AlternateBase, Fichas::columna());
    poner(QPalette::Text, Fichas::texto());
    poner(QPalette::Button, Fichas::control());
    poner(QPalette::ButtonText, Fichas::texto());
    poner(QPalette::PlaceholderText, Fichas::texto3());
    poner(QPalette::ToolTipBase, Fichas::panel());
    poner(QPalette::ToolTipText, Fichas::texto());
    poner(QPalette::Mid, Fichas::control2());
    poner(QPalette::Light, Fichas::control());
    poner(QPalette::Dark, Fichas::marco());
    poner(QPalette::BrightText, Fichas::rojo());
    p.setColor(QPalette::Highlight, Fichas::rgb(Fichas::primario().base()));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, Fichas::acentoTexto().en(aspecto));
    // setColor without a group writes every group, so the disabled colours must come after the
    // calls above or they would be overwritten.
    for (const QPalette::ColorRole rol : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, rol, Fichas::texto3().en(aspecto));
    return p;
}

// The previous value is saved before the body replaces it, so nested guards unwind in reverse
// order: claro inside oscuro goes back to oscuro, then to none. No signal is emitted.
Apariencia::Forzado::Forzado(Aspecto aspecto) : anterior_(compartida().forzado_)
{
    compartida().forzado_ = aspecto;
}

Apariencia::Forzado::~Forzado()
{
    compartida().forzado_ = anterior_;
}
