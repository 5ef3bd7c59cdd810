#include "SistemaDeDiseno/Componentes/CampoDeTexto.h"
#include "SistemaDeDiseno/Elision.h"

#include "SistemaDeDiseno/Apariencia.h"
#include "SistemaDeDiseno/Componentes/CierreYRotuloDeCampo.h"

#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QTimer>

#include <algorithm>

namespace {

// A field with no name of its own is called by what it asks for.
void nombrar(QLineEdit* campo, const QString& antes, const QString& texto)
{
    const QString nombre = campo->accessibleName();
    if (nombre.isEmpty() || nombre == Dibujo::t(antes))
        campo->setAccessibleName(Dibujo::t(texto));
}

// Whether the field's entry took the focus from the keyboard: its box then draws the ring.
constexpr const char* anillo = "quilvanoAnillo";

// Notes how the entry took the focus and has the box drawn again as it comes and goes.
class FocoDelCampo : public QObject {
public:
    FocoDelCampo(QLineEdit* edicion, QWidget* caja) : QObject(caja), caja_(caja) { edicion->installEventFilter(this); }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::FocusIn)
            objeto->setProperty(anillo, Dibujo::focoDelTeclado(static_cast<QFocusEvent*>(evento)));
        if (evento->type() == QEvent::FocusIn || evento->type() == QEvent::FocusOut)
            caja_->update();
        return false;
    }

private:
    QWidget* caja_;
};

} // namespace

MarcadorDeCampo::MarcadorDeCampo(QLineEdit* campo, const QString& texto, double tamano)
    : QWidget(campo), campo_(campo), texto_(texto), tamano_(tamano)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    campo_->installEventFilter(this);
    connect(campo_, &QLineEdit::textChanged, this, &MarcadorDeCampo::seguir);
    connect(&Apariencia::compartida(), &Apariencia::aspectoCambiado, this, qOverload<>(&QWidget::update));
    seguir();
    nombrar(campo_, QString(), texto_);
}

void MarcadorDeCampo::setTexto(const QString& texto)
{
    const QString antes = texto_;
    texto_ = texto;
    nombrar(campo_, antes, texto_);
    update();
}



bool MarcadorDeCampo::visibleAhora() const
{
    return campo_->text().isEmpty();
}

void MarcadorDeCampo::seguir()
{
    setGeometry(campo_->rect());
    setVisible(visibleAhora());
}

bool MarcadorDeCampo::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == campo_ && evento->type() == QEvent::Resize)
        seguir();
    return QWidget::eventFilter(objeto, evento);
}

void MarcadorDeCampo::paintEvent(QPaintEvent*)
{
    QPainter pintor(this);
    pintor.setRenderHint(QPainter::TextAntialiasing);
    // Start where the field draws its first character.
    const QRect zona = campo_->rect().marginsRemoved(campo_->textMargins()).adjusted(2, 0, 0, 0);
    const QString texto = Dibujo::t(texto_);
    // An example a little too long for its field steps down by up to an eighth before it is cut.
    const QFont letra = Elision::letraQueCabe(Dibujo::fuente(tamano_), texto, zona.width(), 7.0 / 8);
    pintor.setFont(letra);
    pintor.setPen(Fichas::texto3().actual());
    pintor.drawText(zona, Qt::AlignLeft | Qt::AlignVCenter, Elision::elidir(QFontMetrics(letra), texto, Qt::ElideRight, zona.width()));
}

CampoDeTexto::CampoDeTexto(const QString& marcador, QWidget* padre)
    : Componente(padre), edicion_(new QLineEdit(this)), marcador_(new MarcadorDeCampo(edicion_, marcador, 11.5))
{
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(12, 0, 12, 0);
    fila->addWidget(edicion_);
    edicion_->setFrame(false);
    edicion_->setFont(Dibujo::fuente(12.5));
    edicion_->setAttribute(Qt::WA_MacShowFocusRect, false);
    setFixedHeight(32);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusProxy(edicion_);
    new FocoDelCampo(edicion_, this);
    connect(edicion_, &QLineEdit::textChanged, this, &CampoDeTexto::textoCambiado);
    connect(edicion_, &QLineEdit::returnPressed, this, &CampoDeTexto::aceptado);
    Dibujo::temaDeEdicion(edicion_);
}

QString CampoDeTexto::texto() const
{
    return edicion_->text();
}

void CampoDeTexto::setTexto(const QString& texto)
{
    if (texto == edicion_->text())
        return;
    // A rewrite of what the person is typing (made uppercase, cut to length) leaves the
    // cursor where they typed, not at the end.
    const bool tecleando = edicion_->hasFocus();
    const int cursor = edicion_->cursorPosition();
    edicion_->setText(texto);
    if (tecleando)
        edicion_->setCursorPosition(std::min(cursor, int(texto.size())));
}

void CampoDeTexto::setBorrable(bool si)
{
    if (si && !borrar_) {
        borrar_ = new BorrarBusqueda(10, this);
        borrar_->seguir(edicion_);
        static_cast<QHBoxLayout*>(layout())->addWidget(borrar_);
    }
    if (borrar_ && !si) {
        delete borrar_;
        borrar_ = nullptr;
    }
}

QWidget* CampoDeTexto::borrar() const
{
    return borrar_;
}

void CampoDeTexto::setMarcador(const QString& marcador)
{
    marcador_->setTexto(marcador);
}

void CampoDeTexto::setMono(bool mono)
{
    // The system face's digits are already of one width; fixed pitch makes it certain.
    QFont letra = Dibujo::fuente(12.5);
    if (mono)
        letra.setFamilies({letra.family(), QStringLiteral("monospace")});
    letra.setFixedPitch(mono);
    edicion_->setFont(letra);
}

void CampoDeTexto::showEvent(QShowEvent* evento)
{
    Componente::showEvent(evento);
    if (!enfocarAlAbrir_)
        return;
    QPointer<QLineEdit> edicion = edicion_;
    QTimer::singleShot(150, this, [edicion] {
        if (edicion)
            edicion->setFocus(Qt::OtherFocusReason);
    });
}

void CampoDeTexto::paintEvent(QPaintEvent*)
{
    QPainter pintor(this);
    Dibujo::caja(pintor, QRectF(rect()), 6, Fichas::inset().actual(), Fichas::filete2().actual());
    if (edicion_->hasFocus() && edicion_->property(anillo).toBool())
        Dibujo::pintarFoco(pintor, QRectF(rect()), 6);
}
