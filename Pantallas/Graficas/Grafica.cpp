#include "Pantallas/Graficas/Grafica.h"

#include "Dominio/Comun/Idioma.h"
#include "Pantallas/Graficas/Ejes.h"
#include "SistemaDeDiseno/Apariencia.h"
#include "SistemaDeDiseno/Componentes/Componente.h"
#include "SistemaDeDiseno/Componentes/TextoPlano.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <QVBoxLayout>

QString markdownEnHtml(const QString& texto)
{
    const QStringList partes = texto.split(QStringLiteral("**"));
    if (partes.size() % 2 == 0)
        return texto.toHtmlEscaped();
    QString html;
    for (qsizetype i = 0; i < partes.size(); ++i)
        html += i % 2 == 1 ? QStringLiteral("<b>%1</b>").arg(partes[i].toHtmlEscaped()) : partes[i].toHtmlEscaped();
    return html;
}

QColor colorDeAcento()
{
    return Fichas::rgb(Fichas::primario().base());
}

QColor conOpacidad(QColor color, double opacidad)
{
    color.setAlphaF(color.alphaF() * opacidad);
    return color;
}

// ---- Canvas ----

LienzoDeGrafica::LienzoDeGrafica(Pintar pintar, Leer leer, QWidget* padre)
    : QWidget(padre), pintar_(std::move(pintar)), leer_(std::move(leer))
{
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumHeight(120);
}

std::optional<QPointF> LienzoDeGrafica::puntoLeido() const
{
    return punto_ ? punto_ : LecturaAlPasar::punteroDePrueba(size());
}

std::optional<LecturaDeGrafica> LienzoDeGrafica::lecturaActual() const
{
    const auto p = puntoLeido();
    return p && leer_ ? leer_(*p, size()) : std::nullopt;
}

void LienzoDeGrafica::pintarEn(QPainter& p, QSizeF tamano) const
{
    if (pintar_)
        pintar_(p, tamano);
}

void LienzoDeGrafica::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.save();
    if (pintar_)
        pintar_(p, size());
    p.restore();
    const auto punto = puntoLeido();
    if (!punto || !leer_)
        return;
    if (const auto lectura = leer_(*punto, size()))
        LecturaAlPasar::dibujar(p, size(), *lectura, *punto);
}

void LienzoDeGrafica::mouseMoveEvent(QMouseEvent* e)
{
    punto_ = e->position();
    update();
}

void LienzoDeGrafica::leaveEvent(QEvent*)
{
    punto_.reset();
    update();
}

// ---- Header ----

CabeceraDeGrafica::CabeceraDeGrafica(const QString& titulo, QWidget* padre)
    : QWidget(padre), titulo_(new QLabel(this)), texto_(new QLabel(this)), controles_(new QHBoxLayout)
{
    titulo_->setTextFormat(Qt::PlainText);
    titulo_->setText(Idioma::traducir(titulo));
    titulo_->setFont(Dibujo::fuente(13, QFont::DemiBold));
    texto_->setFont(Dibujo::fuente(11));
    texto_->setWordWrap(true);
    texto_->setTextFormat(Qt::RichText);
    auto* izquierda = new QVBoxLayout;
    izquierda->setSpacing(4);
    izquierda->addWidget(titulo_);
    izquierda->addWidget(texto_);
    izquierda->addStretch();
    controles_->setSpacing(8);
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 0, 0, 10);
    fila->setSpacing(16);
    fila->addLayout(izquierda, 1);
    fila->addSpacing(8);
    fila->addLayout(controles_);
    fila->setAlignment(controles_, Qt::AlignTop);
    tematizar();
}

void CabeceraDeGrafica::ponerTexto(const QString& texto)
{
    const QString html = markdownEnHtml(Idioma::traducir(texto));
    if (texto_->text() != html)
        texto_->setText(html);
}

QString CabeceraDeGrafica::texto() const
{
    return texto_->text();
}

void CabeceraDeGrafica::tematizar()
{
    titulo_->setStyleSheet(QStringLiteral("color: %1").arg(Fichas::texto().actual().name(QColor::HexArgb)));
    texto_->setStyleSheet(QStringLiteral("color: %1").arg(Fichas::texto2().actual().name(QColor::HexArgb)));
}

// ---- Legend row ----

FilaDeClaves::FilaDeClaves(std::function<std::vector<Clave>()> claves, QWidget* padre)
    : QWidget(padre), claves_(std::move(claves))
{
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

std::vector<QRectF> FilaDeClaves::disponer(const std::vector<Clave>& claves) const
{
    const QFontMetricsF m(Dibujo::fuente(11));
    std::vector<QRectF> rects;
    double x = 0;
    const double alto = std::max(18.0, m.height() + 4);
    for (const Clave& c : claves) {
        double ancho = m.horizontalAdvance(Idioma::traducir(c.texto));
        if (!c.sinMuestra)
            ancho += (c.bloque ? 12 : 14) + 6;
        if (c.alClic)
            ancho += 8;
        rects.emplace_back(x, (height() - alto) / 2, ancho, alto);
        x += ancho + 18;
    }
    return rects;
}

QRect FilaDeClaves::rectDe(int i) const
{
    const auto rects = disponer(claves_());
    return i >= 0 && size_t(i) < rects.size() ? rects[size_t(i)].toAlignedRect() : QRect();
}

QSize FilaDeClaves::sizeHint() const
{
    return {200, 28};
}

void FilaDeClaves::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto claves = claves_();
    const auto rects = disponer(claves);
    const QFont fuente = Dibujo::fuente(11);
    for (size_t i = 0; i < claves.size(); ++i) {
        const Clave& c = claves[i];
        QRectF r = rects[i];
        if (c.alClic && int(i) == encima_) {
            QPainterPath fondo;
            fondo.addRoundedRect(r, 4, 4);
            p.fillPath(fondo, Fichas::control().actual());
        }
        if (c.alClic)
            r.adjust(4, 0, -4, 0);
        double x = r.left();
        const double medio = r.center().y();
        if (!c.sinMuestra) {
            if (c.bloque) {
                QPainterPath bloque;
                bloque.addRoundedRect(QRectF(x, medio - 4.5, 12, 9), 2, 2);
                p.fillPath(bloque, c.color);
                x += 12;
            } else if (c.punteada) {
                p.fillRect(QRectF(x, medio - 0.75, 4, 1.5), c.color);
                p.fillRect(QRectF(x + 6, medio - 0.75, 4, 1.5), c.color);
                x += 14;
            } else {
                p.fillRect(QRectF(x, medio - 0.8, 14, 1.6), c.color);
                x += 14;
            }
            x += 6;
        }
        TextoDeGrafica::dibujar(p, Idioma::traducir(c.texto), {x, medio}, fuente,
                                c.sinMuestra ? Fichas::texto3().actual() : Fichas::texto2().actual(),
                                TextoDeGrafica::Ancla::inicio);
    }
}

void FilaDeClaves::mousePressEvent(QMouseEvent* e)
{
    const auto claves = claves_();
    const auto rects = disponer(claves);
    for (size_t i = 0; i < claves.size(); ++i)
        if (claves[i].alClic && rects[i].contains(e->position())) {
            claves[i].alClic();
            return;
        }
}

void FilaDeClaves::mouseMoveEvent(QMouseEvent* e)
{
    const auto rects = disponer(claves_());
    int encima = -1;
    for (size_t i = 0; i < rects.size(); ++i)
        if (rects[i].contains(e->position()))
            encima = int(i);
    if (encima != encima_) {
        encima_ = encima;
        const auto claves = claves_();
        setCursor(encima >= 0 && claves[size_t(encima)].alClic ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
}

void FilaDeClaves::leaveEvent(QEvent*)
{
    encima_ = -1;
    update();
}

bool FilaDeClaves::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        auto* ayuda = static_cast<QHelpEvent*>(e);
        const auto claves = claves_();
        const auto rects = disponer(claves);
        for (size_t i = 0; i < claves.size(); ++i)
            if (rects[i].contains(ayuda->pos()) && !claves[i].ayuda.isEmpty()) {
                QToolTip::showText(ayuda->globalPos(), TextoPlano::comoEscrito(claves[i].ayuda), this);
                return true;
            }
        QToolTip::hideText();
        return true;
    }
    return QWidget::event(e);
}

// ---- Segmented keys ----

TeclasDeGrafica::TeclasDeGrafica(std::function<QStringList()> nombres, std::function<int()> elegida,
                                 std::function<void(int)> elegir, QWidget* padre)
    : QWidget(padre), nombres_(std::move(nombres)), elegida_(std::move(elegida)), elegir_(std::move(elegir))
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

std::vector<QRectF> TeclasDeGrafica::segmentos() const
{
    const QFontMetricsF m(Dibujo::fuente(11, QFont::Medium));
    std::vector<QRectF> rects;
    double x = 2;
    for (const QString& n : nombres_()) {
        const double ancho = m.horizontalAdvance(Idioma::traducir(n)) + 20;
        rects.emplace_back(x, 2, ancho, 22);
        x += ancho;
    }
    return rects;
}

QRect TeclasDeGrafica::rectDe(int i) const
{
    const auto s = segmentos();
    return i >= 0 && size_t(i) < s.size() ? s[size_t(i)].toAlignedRect() : QRect();
}

QSize TeclasDeGrafica::sizeHint() const
{
    const auto s = segmentos();
    return {int(std::ceil(s.empty() ? 0 : s.back().right() + 2)), 26};
}

void TeclasDeGrafica::paintEvent(QPaintEvent*)
{
    const auto s = segmentos();
    if (s.empty())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath fondo;
    fondo.addRoundedRect(QRectF(0, 0, s.back().right() + 2, 26), 7, 7);
    p.fillPath(fondo, Fichas::control().actual());
    const QStringList nombres = nombres_();
    const int elegida = elegida_();
    for (size_t i = 0; i < s.size(); ++i) {
        const bool esta = int(i) == elegida;
        if (esta) {
            QPainterPath marca;
            marca.addRoundedRect(s[i], 5, 5);
            p.fillPath(marca, Fichas::panel().actual());
            p.setPen(QPen(Fichas::filete2().actual(), 1));
            p.drawPath(marca);
        }
        TextoDeGrafica::dibujar(p, Idioma::traducir(nombres[qsizetype(i)]), s[i].center(),
                                Dibujo::fuente(11, esta ? QFont::Medium : QFont::Normal),
                                esta ? Fichas::texto().actual() : Fichas::texto2().actual());
    }
}

void TeclasDeGrafica::mousePressEvent(QMouseEvent* e)
{
    const auto s = segmentos();
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i].contains(e->position())) {
            elegir_(int(i));
            update();
            return;
        }
}

// ---- Accent button ----

QSize BotonDeAcento::sizeHint() const
{
    return {int(QFontMetricsF(Dibujo::fuente(12, QFont::Medium)).horizontalAdvance(text())) + 24, 28};
}

void BotonDeAcento::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath forma;
    forma.addRoundedRect(QRectF(rect()), 7, 7);
    p.fillPath(forma, isDown() ? colorDeAcento().darker(115) : colorDeAcento());
    TextoDeGrafica::dibujar(p, text(), QRectF(rect()).center(), Dibujo::fuente(12, QFont::Medium), Qt::white);
}

// ---- Graph column ----

Grafica::Grafica(const QString& titulo, QWidget* padre)
    : QWidget(padre), columna_(new QVBoxLayout(this)), cabecera_(new CabeceraDeGrafica(titulo, this))
{
    columna_->setContentsMargins(0, 0, 0, 0);
    columna_->setSpacing(0);
    columna_->addWidget(cabecera_);
    connect(&Apariencia::compartida(), &Apariencia::aspectoCambiado, this, &Grafica::refrescar);
    connect(&Apariencia::compartida(), &Apariencia::versionCambiada, this, &Grafica::refrescar);
}

void Grafica::ponerLienzo(LienzoDeGrafica::Pintar pintar, Leer leer)
{
    lienzo_ = new LienzoDeGrafica(std::move(pintar), std::move(leer), this);
    columna_->addWidget(lienzo_, 1);
}

void Grafica::ponerLeyenda(std::function<std::vector<Clave>()> claves)
{
    leyenda_ = new FilaDeClaves(std::move(claves), this);
    columna_->addSpacing(10);
    columna_->addWidget(leyenda_);
}

TeclasDeGrafica* Grafica::agregarTeclas(std::function<QStringList()> nombres, std::function<int()> elegida,
                                        std::function<void(int)> elegir)
{
    auto* teclas = new TeclasDeGrafica(std::move(nombres), std::move(elegida), std::move(elegir), this);
    agregarControl(teclas);
    return teclas;
}

TeclasDeGrafica* Grafica::agregarTeclasDe(bool& valor, const QString& uno, const QString& dos, bool primero)
{
    propio(valor);
    return agregarTeclas([uno, dos] { return QStringList{uno, dos}; }, [&valor, primero] { return valor == primero ? 0 : 1; },
                         [this, &valor, primero](int i) {
                             valor = (i == 0) == primero;
                             refrescar();
                         });
}

void Grafica::agregarControl(QWidget* control)
{
    cabecera_->controles()->addWidget(control, 0, Qt::AlignTop);
}

void Grafica::empezarDeNuevo()
{
    bool cambia = false;
    for (const auto& volver : inicios_)
        cambia = volver() || cambia;
    if (cambia)
        refrescar();
}

void Grafica::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (pendiente_)
        refrescar();
}

void Grafica::refrescar()
{
    // Hidden on purpose, it would only ask for data nobody sees.
    if (isHidden() && testAttribute(Qt::WA_WState_ExplicitShowHide)) {
        pendiente_ = true;
        return;
    }
    pendiente_ = false;
    if (textoDeCabecera)
        cabecera_->ponerTexto(textoDeCabecera());
    cabecera_->tematizar();
    for (auto* teclas : findChildren<TeclasDeGrafica*>()) {
        teclas->updateGeometry();
        teclas->update();
    }
    if (leyenda_)
        leyenda_->update();
    if (lienzo_)
        lienzo_->update();
    update();
}
