/*
 * Prints each check as soon as it is recorded and keeps what the closing summary needs. Failures
 * and checks that could not run share one count but are stored apart: the first as finished text,
 * the second as name and reason. The summary only reads them, so it is complete once the last
 * check is in.
 */
#include "Herramientas/Recorridos/Corrida.h"

namespace Recorridos {

namespace {
const QString bien = QStringLiteral("  \u2713 ");
const QString mal = QStringLiteral("  \u2717 ");
const QString sinHacer = QStringLiteral("  \u2013 ");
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
    // Kept without its mark, which resumen() puts in front again.
    if (!paso)
        fallas_ << cuerpo;
}

void Corrida::sinCorrer(const QString& nombre, const QString& motivo)
{
    ++cuenta_;
    imprimir(sinHacer + nombre + raya + motivo);
    sinCorrer_.emplace_back(nombre, motivo);
}

QStringList Corrida::resumen() const
{
    QStringList lineas{QString()};
    if (fallas_.isEmpty() && sinCorrer_.empty()) {
        lineas << QStringLiteral("TODO BIEN \u00B7 %1 comprobaciones").arg(cuenta_);
        return lineas;
    }
    if (!fallas_.isEmpty()) {
        lineas << QStringLiteral("%1 FALLA(S) de %2:").arg(fallas_.size()).arg(cuenta_);
        for (const QString& falla : fallas_)
            lineas << mal + falla;
    }
    // One line per reason, in the order the reasons first came up.
    QStringList motivos;
    // The list is short, so a linear search is enough, and unlike a set it keeps the order.
    for (const auto& [nombre, motivo] : sinCorrer_)
        if (!motivos.contains(motivo))
            motivos << motivo;
    for (const QString& motivo : motivos) {
        QStringList nombres;
        for (const auto& [nombre, suyo] : sinCorrer_)
            if (suyo == motivo)
                nombres << nombre;
        // The two texts go in with a single arg() call, so a "%" followed by a digit inside a
        // reason is not taken for a placeholder.
        lineas << QStringLiteral("NO CORRIERON %1 de %2 (%3): %4")
                      .arg(nombres.size())
                      .arg(cuenta_)
                      .arg(motivo, nombres.join(QStringLiteral(" \u00B7 ")));
    }
    return lineas;
}

} // namespace Recorridos
