#pragma once
// The report of a self-test run: headings, one line per check, information lines and
// the closing summary, with the count of failed checks that decides the exit status.

#include <QString>
#include <QStringList>

#include <functional>

namespace Pruebas {

class Registro {
public:
    // Every line is handed to `escribir` as it is recorded (none when it is empty).
    explicit Registro(std::function<void(const QString&)> escribir = {});

    void encabezado(const QString& texto);
    // "  ✓ name — detail" or "  ✗ name — detail"; the dash is there even for an empty detail.
    void comprobar(const QString& nombre, bool paso, const QString& detalle);
    // A line that is not a check, written as given.
    void nota(const QString& texto);

    int fallas() const { return cuantasFallas; }
    int comprobaciones() const { return cuantas; }
    const QStringList& lineas() const { return todas; }
    // Whether the check of that name was recorded and passed; false when it was not recorded.
    bool paso(const QString& nombre) const;
    bool registrada(const QString& nombre) const;

    // "todo bien", or the count of failed checks and " fallas".
    QString resumen() const;
    // 0 when no check failed, else 1.
    int estado() const { return cuantasFallas == 0 ? 0 : 1; }

private:
    void agregar(const QString& linea);

    std::function<void(const QString&)> escribir;
    QStringList todas;
    QStringList pasaron;
    QStringList fallaron;
    int cuantas = 0;
    int cuantasFallas = 0;
};

} // namespace Pruebas
