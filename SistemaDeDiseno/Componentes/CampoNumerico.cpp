#include "SistemaDeDiseno/Componentes/CampoNumerico.h"

#include "SistemaDeDiseno/Apariencia.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"

#include "Dominio/Comun/Escrito.h"
#include "Dominio/Comun/Idioma.h"
#include "SistemaDeDiseno/Componentes/TextoPlano.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolTip>

#include <cstdio>

CampoNumerico::CampoNumerico(double valor, const QString& unidad, int decimales, double ancho, QWidget* padre)
    : Componente(padre), valor_(valor), decimales_(std::max(0, decimales)), edicion_(new QLineEdit(this)),
      unidad_(new Texto(unidad, 11.5))
{
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(8, 0, 8, 0);
    fila->setSpacing(4);
    fila->addWidget(edicion_, 1);
    fila->addWidget(unidad_);
    unidad_->setColor(Fichas::texto3());
    unidad_->setVisible(!unidad.isEmpty());
    edicion_->setFrame(false);
    edicion_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edicion_->setFont(Dibujo::fuente(11.5, QFont::Medium));
    edicion_->setTextMargins(0, 0, 0, 0);
    edicion_->installEventFilter(this);
    unidad_->installEventFilter(this);
    setFocusProxy(edicion_);
    setFixedSize(int(std::ceil(ancho)), 24);
    connect(edicion_, &QLineEdit::textEdited, this, [this] {
        editado_ = true;
        if (!mensaje_.isEmpty()) {
            mensaje_.clear();
            TextoPlano::ponerAyuda(*edicion_, {});
            update();
        }
    });
    Dibujo::temaDeEdicion(edicion_);
    mostrar();
}

std::optional<double> CampoNumerico::leer(const QString& texto)
{
    return Importe::leerNumero(texto).valor;
}

QString CampoNumerico::formatear(double valor, int decimales)
{
    // C's printf rounding (12.25 → "12.2"), which Qt's own formatter does not follow.
    char texto[400];
    std::snprintf(texto, sizeof texto, "%.*f", std::clamp(decimales, 0, 17), valor);
    return QString::fromLatin1(texto);
}

QString CampoNumerico::textoMostrado() const
{
    return edicion_->text();
}

QString CampoNumerico::mostrable(double valor, int decimales)
{
    // A value finer than the field's decimals (one typed so) is shown with the digits it
    // needs, so that what the field shows is what it holds; a computed one with endless
    // digits keeps the field's.
    for (int d = std::max(0, decimales); d <= 6; ++d)
        if (leer(formatear(valor, d)) == valor)
            return formatear(valor, d);
    return formatear(valor, decimales);
}

void CampoNumerico::mostrar()
{
    rehusado_ = QString();
    const QString texto = mostrable(valor_, decimales_);
    edicion_->setText(texto);
    // Shown from its first digit; a value wider than the field widens it, so no digit is
    // ever hidden.
    edicion_->setCursorPosition(0);
    // The edit's share of the box: the box less its margins and the unit caption.
    const int disponible = width() - 16 - (unidad_->isHidden() ? 0 : 4 + unidad_->sizeHint().width());
    const int falta = QFontMetrics(edicion_->font()).horizontalAdvance(texto) + 6 - disponible;
    if (falta > 0)
        setFixedWidth(width() + falta);
    editado_ = false;
}

void CampoNumerico::setValor(double valor)
{
    if (!std::isfinite(valor) || valor == valor_)
        return;
    valor_ = valor;
    // Text the user typed is kept until the entry is committed; untouched text follows.
    if (!editado_)
        mostrar();
}

void CampoNumerico::setUnidad(const QString& unidad)
{
    unidad_->setTexto(unidad);
    unidad_->setVisible(!unidad.isEmpty());
}

void CampoNumerico::setDecimales(int decimales)
{
    decimales_ = std::max(0, decimales);
    if (!editado_)
        mostrar();
}

void CampoNumerico::setAncho(double ancho)
{
    setFixedWidth(int(std::ceil(ancho)));
}

void CampoNumerico::setRango(const Rango& rango, Fuera fuera)
{
    rango_ = rango;
    if (rango_->minimo > rango_->maximo)
        std::swap(rango_->minimo, rango_->maximo);
    fuera_ = fuera;
}

void CampoNumerico::setRango(std::optional<std::pair<double, double>> rango, bool minimoExcluido)
{
    if (!rango) {
        rango_.reset();
        return;
    }
    setRango(Rango{rango->first, rango->second, minimoExcluido});
}

bool CampoNumerico::admite(double v) const
{
    if (!std::isfinite(v))
        return false;
    return !rango_ || rango_->admite(v);
}

QString CampoNumerico::explicar(const Rango& rango, int decimales, const QString& unidad)
{
    const QString conUnidad = unidad.isEmpty() ? QString() : QStringLiteral(" ") + unidad;
    const auto numero = [decimales](double v) {
        // A bound finer than the field's decimals is shown with what it needs, with the
        // decimal mark of the language in use, as every message writes a number.
        return mostrable(v, decimales).replace(QLatin1Char('.'), Importe::marcasEnUso().decimal);
    };
    const QString minimo = numero(rango.minimo), maximo = numero(rango.maximo);
    if (!std::isfinite(rango.maximo) || rango.maximo >= 1e300)
        return rango.minimoExcluido ? Idioma::formato(QStringLiteral("Tiene que ser mayor que %@%@"), {minimo, conUnidad})
                                    : Idioma::formato(QStringLiteral("Tiene que ser al menos %@%@"), {minimo, conUnidad});
    return rango.minimoExcluido
        ? Idioma::formato(QStringLiteral("Tiene que ser mayor que %@ y hasta %@%@"), {minimo, maximo, conUnidad})
        : Idioma::formato(QStringLiteral("Tiene que estar entre %@ y %@%@"), {minimo, maximo, conUnidad});
}

QString CampoNumerico::textoDelRango() const
{
    if (!mensajePropio_.isEmpty())
        return mensajePropio_;
    if (!rango_)
        return Idioma::traducir(QStringLiteral("Tiene que ser un número"));
    return explicar(*rango_, decimales_, unidad_->isHidden() ? QString() : unidad_->text());
}

void CampoNumerico::rehusar(const QString& motivo)
{
    mensaje_ = motivo.isEmpty() ? textoDelRango() : motivo;
    // Refused with Return, what was typed stays, chosen, for the person to correct; a field
    // left goes back to what it holds.
    if (edicion_->hasFocus()) {
        rehusado_ = edicion_->text();
        edicion_->selectAll();
    } else {
        mostrar();
    }
    update();
    // Also on the field while it stays refused, for the pointer that comes back to it.
    TextoPlano::ponerAyuda(*edicion_, mensaje_);
    decir();
    Q_EMIT rehusado(mensaje_);
}

void CampoNumerico::decir()
{
    if (mensaje_.isEmpty() || !isVisible())
        return;
    // A refusal on leaving the field comes while the focus moves on, and the focus change
    // (or the click that made it) would take the note away at once: it is said once the
    // focus has settled and the button is up, where the person tabbing on still sees it.
    if (QApplication::mouseButtons() != Qt::NoButton || QApplication::focusWidget() != edicion_) {
        if (!diciendo_) {
            diciendo_ = true;
            QTimer::singleShot(QApplication::mouseButtons() != Qt::NoButton ? 30 : 0, this, [this] {
                diciendo_ = false;
                if (QApplication::mouseButtons() != Qt::NoButton) {
                    decir();
                    return;
                }
                if (!mensaje_.isEmpty() && isVisible())
                    TextoPlano::mostrarAyuda(mapToGlobal(QPoint(0, height() + 2)), mensaje_, this);
            });
        }
        return;
    }
    TextoPlano::mostrarAyuda(mapToGlobal(QPoint(0, height() + 2)), mensaje_, this);
}

void CampoNumerico::setLector(Lector lector)
{
    lector_ = std::move(lector);
}

void CampoNumerico::confirmar()
{
    // Visiting the field without typing changes nothing: the shown text is rounded and
    // would otherwise overwrite the exact value.
    if (!editado_) {
        mostrar();
        return;
    }
    // An entry already refused and left as it was: the field goes back to what it holds,
    // the refusal said once.
    if (!rehusado_.isNull() && edicion_->text() == rehusado_ && !edicion_->hasFocus()) {
        rehusado_ = QString();
        mostrar();
        return;
    }
    // An emptied field is told which values it takes, not how a number is written.
    if (Escrito::recortar(edicion_->text()).isEmpty()) {
        rehusar();
        return;
    }
    const Importe::Lectura lectura = lector_ ? lector_(edicion_->text()) : Importe::leerNumero(edicion_->text());
    if (const std::optional<double>& leido = lectura.valor; leido && std::isfinite(*leido)) {
        double nuevo = *leido;
        if (!admite(nuevo) && fuera_ == Fuera::acotar && rango_ && !rango_->minimoExcluido)
            nuevo = rango_->acotar(nuevo);
        if (!admite(nuevo)) {
            Q_EMIT fueraDeRango(nuevo);
            rehusar();
            return;
        }
        const bool cambia = nuevo != valor_;
        valor_ = nuevo;
        // Shown before the signals, so a caller that resets the value is not overwritten.
        mostrar();
        if (cambia)
            Q_EMIT valorCambiado(valor_);
        Q_EMIT confirmado(valor_);
        return;
    }
    // An entry that is no number (letters, nothing at all) is refused where it can be
    // seen, never dropped in silence.
    rehusar(lectura.motivo);
}

bool CampoNumerico::eventFilter(QObject* objeto, QEvent* evento)
{
    // The unit caption is part of the box: a click on it is a click in the field, the
    // value ready to be typed over.
    if (objeto == unidad_ && evento->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton && edicion_->isEnabled()) {
        edicion_->setFocus(Qt::MouseFocusReason);
        edicion_->selectAll();
        return true;
    }
    if (objeto == edicion_) {
        // Return commits the entry and goes no further: it must not also press a
        // dialog's default button with a number half-way through an edit.
        if (evento->type() == QEvent::KeyPress) {
            const int tecla = static_cast<QKeyEvent*>(evento)->key();
            if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
                confirmar();
                return true;
            }
        }
        if (evento->type() == QEvent::FocusOut)
            confirmar();
        // Focus from the keyboard shows the ring on the box.
        if (evento->type() == QEvent::FocusIn)
            edicion_->setProperty("quilvanoAnillo", Dibujo::focoDelTeclado(static_cast<QFocusEvent*>(evento)));
        if (evento->type() == QEvent::FocusIn || evento->type() == QEvent::FocusOut)
            update();
    }
    return Componente::eventFilter(objeto, evento);
}

void CampoNumerico::paintEvent(QPaintEvent*)
{
    QPainter pintor(this);
    const QColor borde = !mensaje_.isEmpty()   ? QColor(Fichas::rojo().actual())
                       : edicion_->hasFocus() ? Dibujo::acento(0.38)
                                              : Fichas::filete().actual();
    Dibujo::caja(pintor, QRectF(rect()), 6, Fichas::inset().actual(), borde);
    // A refusal keeps its red border in sight.
    if (mensaje_.isEmpty() && edicion_->hasFocus() && edicion_->property("quilvanoAnillo").toBool())
        Dibujo::pintarFoco(pintor, QRectF(rect()), 6);
}

namespace {
constexpr double margenDelPulgar = 6;
} // namespace

Deslizador::Deslizador(double valor, double minimo, double maximo, QWidget* padre)
    : Componente(padre), valor_(valor), minimo_(minimo), maximo_(maximo)
{
    setFocusPolicy(Qt::StrongFocus);
    setFixedHeight(16);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

bool Deslizador::valido() const
{
    return std::isfinite(minimo_) && std::isfinite(maximo_) && maximo_ > minimo_;
}

void Deslizador::setValor(double valor)
{
    if (!std::isfinite(valor) || valor == valor_)
        return;
    valor_ = valor;
    update();
}

void Deslizador::setRango(double minimo, double maximo)
{
    minimo_ = minimo;
    maximo_ = maximo;
    update();
}

void Deslizador::poner(double valor)
{
    valor_ = std::clamp(valor, minimo_, maximo_);
    update();
    Q_EMIT valorCambiado(valor_);
}

void Deslizador::desdePunto(double x)
{
    const double w = width() - 2 * margenDelPulgar;
    if (!valido() || w <= 0)
        return;
    const double t = std::clamp((x - margenDelPulgar) / w, 0.0, 1.0);
    poner(minimo_ + (maximo_ - minimo_) * t);
}

void Deslizador::mousePressEvent(QMouseEvent* evento)
{
    if (evento->button() == Qt::LeftButton)
        desdePunto(evento->position().x());
}

void Deslizador::mouseMoveEvent(QMouseEvent* evento)
{
    if (evento->buttons() & Qt::LeftButton)
        desdePunto(evento->position().x());
}

void Deslizador::keyPressEvent(QKeyEvent* evento)
{
    if (!valido()) {
        Componente::keyPressEvent(evento);
        return;
    }
    const double paso = (maximo_ - minimo_) / 100;
    switch (evento->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down:
        poner(valor_ - paso);
        return;
    case Qt::Key_Right:
    case Qt::Key_Up:
        poner(valor_ + paso);
        return;
    case Qt::Key_PageDown:
        poner(valor_ - 10 * paso);
        return;
    case Qt::Key_PageUp:
        poner(valor_ + 10 * paso);
        return;
    case Qt::Key_Home:
        poner(minimo_);
        return;
    case Qt::Key_End:
        poner(maximo_);
        return;
    default:
        Componente::keyPressEvent(evento);
    }
}

void Deslizador::paintEvent(QPaintEvent*)
{
    QPainter pintor(this);
    pintor.setRenderHint(QPainter::Antialiasing);
    // The track is inset by half the thumb so the thumb is never cut at either end.
    pintor.translate(margenDelPulgar, 0);
    const double w = width() - 2 * margenDelPulgar;
    const double centro = height() / 2.0;
    Dibujo::caja(pintor, QRectF(0, centro - 2, w, 4), 2, Fichas::control2().actual());
    if (!valido())
        return;
    // The drawing follows the value even outside the range; only the pointer clamps.
    const double f = (valor_ - minimo_) / (maximo_ - minimo_);
    const double lleno = std::max(0.0, f * w);
    if (lleno > 0)
        Dibujo::caja(pintor, QRectF(0, centro - 2, lleno, 4), 2, Dibujo::acento());
    const QRectF pulgar(f * w - 6, centro - 6, 12, 12);
    pintor.setPen(Qt::NoPen);
    pintor.setBrush(Fichas::sombra(0.4).en(Aspecto::oscuro));
    pintor.drawEllipse(pulgar.translated(0, 1).adjusted(-0.5, -0.5, 0.5, 0.5));
    pintor.setBrush(Qt::white);
    if (hasFocus())
        pintor.setPen(QPen(Dibujo::acento(), 1.5));
    pintor.drawEllipse(pulgar);
}
