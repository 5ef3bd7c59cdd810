#pragma once
// The record of one walkthrough run: every check is printed as it is recorded, counted,
// and kept when it failed, so that the run can end with its summary and exit status.

#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

namespace Recorridos {

class Corrida {
public:
    using Escribir = std::function<void(const QString&)>;
    explicit Corrida(Escribir escribir);

    // A heading or any other line that is not a check.
    void imprimir(const QString& linea) const;
    // "  ✓ name" or "  ✗ name", with " — detail" only when the detail is not empty.
    void comprobar(const QString& nombre, bool paso, const QString& detalle = {});
    // A check that could not run here, and why ("  – name — why"). It is counted and keeps
    // the run from passing, apart from the failures: the summary closes with what and why.
    void sinCorrer(const QString& nombre, const QString& motivo);

    int cuenta() const { return cuenta_; }
    // Each failed check as its name, with " — detail" when it has one.
    const QStringList& fallas() const { return fallas_; }
    // Quotation folios seen by the room-conditioning walkthroughs across their runs.
    QStringList& folios() { return folios_; }

    // The closing lines: an empty line, then "TODO BIEN · N comprobaciones", or the count of
    // failures followed by one line per failure; then, when some checks could not run, one
    // line per reason naming them.
    QStringList resumen() const;
    int estado() const { return fallas_.isEmpty() && sinCorrer_.empty() ? 0 : 1; }

private:
    Escribir escribir_;
    int cuenta_ = 0;
    QStringList fallas_;
    std::vector<std::pair<QString, QString>> sinCorrer_;  // name, reason
    QStringList folios_;
};

} // namespace Recorridos
