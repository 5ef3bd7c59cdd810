#include "Pantallas/Plano/Vacio.h"

#include "Dominio/Comun/Idioma.h"
#include "Pantallas/Plano/Dibujo.h"
#include "SistemaDeDiseno/Fichas.h"
#include "SistemaDeDiseno/Icono.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString css(const QColor& c)
{
    return c.name(QColor::HexArgb);
}

QPushButton* boton(const Vacio::Accion& accion, bool principal, QWidget* padre)
{
    auto* b = new QPushButton(Idioma::traducir(accion.titulo), padre);
    b->setCursor(Qt::PointingHandCursor);
    b->setFont(Dibujo::letra(12, QFont::Medium));
    const QColor fondo = principal ? Dibujo::acento() : QColor(Fichas::control());
    const QColor tinta = principal ? QColor(Qt::white) : QColor(Fichas::texto());
    b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3;"
                                    " border-radius: 7px; padding: 5px 12px; }")
                         .arg(css(fondo), css(tinta), css(principal ? fondo : QColor(Fichas::filete2()))));
    QObject::connect(b, &QPushButton::clicked, padre, [hacer = accion.hacer] {
        if (hacer)
            hacer();
    });
    return b;
}

QLabel* rotulo(const QString& texto, const QFont& letra, const QColor& color, QWidget* padre)
{
    auto* l = new QLabel(texto, padre);
    l->setFont(letra);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    QPalette paleta = l->palette();
    paleta.setColor(QPalette::WindowText, color);
    l->setPalette(paleta);
    return l;
}

} // namespace

Vacio::Vacio(QString titulo, QString texto, std::optional<QString> icono, std::optional<Accion> accion,
             std::optional<Accion> otra, QWidget* padre)
    : QWidget(padre), titulo_(std::move(titulo)), texto_(std::move(texto)), icono_(std::move(icono))
{
    auto* columna = new QVBoxLayout(this);
    columna->setSpacing(6);
    columna->setContentsMargins(0, 0, 0, 0);
    if (icono_)
        columna->addSpacing(40 + 6);
    columna->addWidget(rotulo(Idioma::traducir(titulo_), Dibujo::letra(13, QFont::DemiBold), Fichas::texto2(), this));
    QLabel* explicacion = rotulo(Idioma::traducir(texto_), Dibujo::letra(11.5), Fichas::texto3(), this);
    explicacion->setMaximumWidth(320);
    columna->addWidget(explicacion, 0, Qt::AlignHCenter);
    if (accion || otra) {
        columna->addSpacing(12);
        auto* fila = new QHBoxLayout;
        fila->setSpacing(8);
        fila->addStretch();
        if (otra)
            fila->addWidget(boton(*otra, false, this));
        if (accion)
            fila->addWidget(boton(*accion, true, this));
        fila->addStretch();
        columna->addLayout(fila);
    }
}

void Vacio::paintEvent(QPaintEvent*)
{
    if (!icono_)
        return;
    const auto icono = Icono::deTexto(*icono_);
    if (!icono)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF caja(width() / 2.0 - 20, 0.5, 40, 40);
    QPainterPath forma;
    forma.addRoundedRect(caja.adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    p.fillPath(forma, QColor(Fichas::control()));
    p.strokePath(forma, Dibujo::pluma(Fichas::filete(), 1));
    Dibujo::icono(p, *icono, caja.center(), 18, Fichas::texto3());
}
