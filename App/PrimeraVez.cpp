/*
 * Stacks a title, a wrapped paragraph and a row of two buttons, and hands each click to the
 * callback given for it. It keeps no state and hides nothing itself, so what follows a click is up
 * to the callbacks.
 */
#include "App/PrimeraVez.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

PrimeraVez::PrimeraVez(std::function<void()> buscar, std::function<void()> despues, QWidget* padre) : QWidget(padre)
{
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(28, 28, 28, 28);
    auto* titulo = new QLabel(QStringLiteral("Antes de medir: tu micrófono"), this);
    QFont grande = titulo->font();
    grande.setPointSizeF(grande.pointSizeF() * 1.4);
    grande.setBold(true);
    titulo->setFont(grande);
    auto* texto = new QLabel(QStringLiteral("Con el archivo de calibración de tu micrófono las lecturas salen en dB "
                                            "reales. Viene con su número de serie."),
                             this);
    texto->setWordWrap(true);
    auto* elegir = new QPushButton(QStringLiteral("Buscar el archivo…"), this);
    auto* luego = new QPushButton(QStringLiteral("Después"), this);
    // Both callbacks must be set, since they are called without a test.
    connect(elegir, &QPushButton::clicked, this, [buscar = std::move(buscar)] { buscar(); });
    connect(luego, &QPushButton::clicked, this, [despues = std::move(despues)] { despues(); });
    capa->addWidget(titulo);
    capa->addWidget(texto);
    capa->addStretch();
    auto* botones = new QHBoxLayout;
    // Takes the spare width on the left, so the buttons sit at the right edge.
    botones->addStretch();
    botones->addWidget(luego);
    botones->addWidget(elegir);
    capa->addLayout(botones);
}
