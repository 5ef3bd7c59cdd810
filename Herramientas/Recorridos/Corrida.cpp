#include "Herramientas/Recorridos/Corrida.h"

namespace Recorridos {

namespace {
const QString bien = QStringLiteral("  \u2713 ");
const QString mal = QStringLiteral("  \u2717 ");
const QString raya = QStringLiteral(" \u2014 ");
} // namespace

Corrida::Corrida(Escribir escribir) : escribir_(std::move(escribir)) {}

void Corrida::imprimir(const QString& linea) const
{
    if (escribir_)
        escribir_(linea);
}

void Corrida::comprobar(const QString& nombre, bool paso, const QString& detalle)
{
    ++cuenta_;
    const QString cuerpo = detalle.isEmpty() ? nombre : nombre + raya + detalle;
    imprimir((paso ? bien : mal) + cuerpo);
    if (!paso)
        fallas_ << cuerpo;
}

QStringList Corrida::resumen() const
{
    QStringList lineas{QString()};
    if (fallas_.isEmpty()) {
        lineas << QStringLiteral("TODO BIEN \u00B7 %1 comprobaciones").arg(cuenta_);
        return lineas;
    }
    lineas << QStringLiteral("%1 FALLA(S) de %2:").arg(fallas_.size()).arg(cuenta_);
    for (const QString& falla : fallas_)
        lineas << mal + falla;
    return lineas;
}

} // namespace Recorridos
