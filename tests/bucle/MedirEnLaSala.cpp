/*
 * Lines up a take's reverberation times with those of the room's response file and those the room
 * was built with, then judges them. bandasDelArchivo supplies the file's side, comparar joins the
 * three by band index into rows, and those rows serve both imprimir for the table and juzgar for
 * the verdict. A row marked valid holds both T20 values, which juzgar relies on when it
 * dereferences them; T30 may still be absent there.
 */
#include "MedirEnLaSala.h"

#include "Nucleo/Medicion/AudioDeToma.h"

#include <cmath>
#include <cstdio>

namespace MedirEnLaSala {

std::optional<std::vector<Decaimiento::Banda>> bandasDelArchivo(const QString& archivo)
{
    const auto leido = Medicion::leerAudio(archivo);
    if (!leido)
        return std::nullopt;
    return Decaimiento::analizar(leido->muestras, leido->fs, Decaimiento::Exigencia{});
}

std::vector<Fila> comparar(const std::vector<std::optional<double>>& t20, const std::vector<std::optional<double>>& t30,
                           const std::vector<bool>& validas, const std::vector<Decaimiento::Banda>& archivo,
                           const Salas::Sala& sala)
{
    std::vector<Fila> filas;
    // Entry k must mean the same band in every list. The shorter of room and file sets the number
    // of rows; where the take's T20 or validity list ends earlier, the row stays but is invalid.
    for (std::size_t k = 0; k < sala.tiempos.size() && k < archivo.size(); ++k) {
        Fila f;
        f.centro = archivo[k].centro;
        f.construida = sala.tiempos[k];
        f.t20 = k < t20.size() ? t20[k] : std::nullopt;
        f.t30 = k < t30.size() ? t30[k] : std::nullopt;
        f.t20Archivo = archivo[k].t20;
        f.t30Archivo = archivo[k].t30;
        f.valida = k < validas.size() && validas[k] && archivo[k].valida && f.t20 && f.t20Archivo;
        filas.push_back(f);
    }
    return filas;
}

namespace {

QString cifra(const std::optional<double>& v)
{
    return v ? QString::number(*v, 'f', 3) : QStringLiteral("-");
}

double desvio(double medido, double referencia)
{
    // Relative and unsigned: 0.31 against 0.30 gives about 0.033, over the 2 % limit but within
    // the 5 % one.
    return std::fabs(medido / referencia - 1);
}

} // namespace

void imprimir(const QString& titulo, const std::vector<Fila>& filas)
{
    std::printf("%s\n", qPrintable(titulo));
    std::printf("%s\n", "  banda   T sala   T20 toma  T20 archivo  T30 toma  T30 archivo  valida");
    for (const Fila& f : filas)
        std::printf("%s\n", qPrintable(QString::asprintf("  %5.0f   %6.2f   %8s  %11s  %8s  %11s  %s", f.centro,
                                                          f.construida, qPrintable(cifra(f.t20)),
                                                          qPrintable(cifra(f.t20Archivo)), qPrintable(cifra(f.t30)),
                                                          qPrintable(cifra(f.t30Archivo)), f.valida ? "si" : "no")));
    std::fflush(stdout);
}

QString juzgar(const std::vector<Fila>& filas, int minimas, Cifras cifras)
{
    const bool conT30 = cifras == Cifras::t20yT30;
    QStringList fallas;
    int validas = 0;
    double sumaT20 = 0, sumaT30 = 0;
    for (const Fila& f : filas) {
        if (!f.valida)
            continue;
        ++validas;
        if (desvio(*f.t20, *f.t20Archivo) > 0.02)
            fallas << QStringLiteral("%1 Hz: T20 %2 frente a %3 del archivo").arg(f.centro).arg(*f.t20).arg(*f.t20Archivo);
        sumaT20 += desvio(*f.t20, f.construida);
        if (!conT30)
            continue;
        // T30 is not part of a row's validity, so its absence in a valid band counts as a failure
        // of its own.
        if (!f.t30 || !f.t30Archivo) {
            fallas << QStringLiteral("%1 Hz: sin T30").arg(f.centro);
            continue;
        }
        if (desvio(*f.t30, *f.t30Archivo) > 0.02)
            fallas << QStringLiteral("%1 Hz: T30 %2 frente a %3 del archivo").arg(f.centro).arg(*f.t30).arg(*f.t30Archivo);
        sumaT30 += desvio(*f.t30, f.construida);
    }
    if (validas < minimas)
        fallas << QStringLiteral("%1 bandas válidas, se esperaban %2").arg(validas).arg(minimas);
    else {
        // The mean is of unsigned deviations, so one band 6 % long and another 6 % short give 6 %,
        // not 0. With too few valid bands the means are not judged.
        if (sumaT20 / validas > 0.05)
            fallas << QStringLiteral("T20 se aparta %1 % de la sala construida").arg(100 * sumaT20 / validas);
        if (conT30 && sumaT30 / validas > 0.05)
            fallas << QStringLiteral("T30 se aparta %1 % de la sala construida").arg(100 * sumaT30 / validas);
    }
    return fallas.join(QStringLiteral("; "));
}

} // namespace MedirEnLaSala
