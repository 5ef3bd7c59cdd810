/*
 * Synthesises repeatable impulse responses and writes sample vectors to disk as 32-bit float CAF
 * through libsndfile, reporting failure as false.
 */
#pragma once
// Writing impulse responses as CAF files for the store's tests and benchmark.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sndfile.h>

#include <cmath>
#include <vector>

inline bool escribirCaf(const QString& ruta, const std::vector<float>& muestras, int fs, int canales = 1)
{
    SF_INFO info{};
    info.samplerate = fs;
    info.channels = canales;
    info.format = SF_FORMAT_CAF | SF_FORMAT_FLOAT;
    SNDFILE* archivo = sf_open(QFile::encodeName(ruta).constData(), SFM_WRITE, &info);
    if (!archivo)
        return false;
    std::vector<float> intercalado;
    // Only the first channel carries the samples; the others hold a constant 0.5, so stereo a, b
    // becomes a, 0.5, b, 0.5.
    for (float m : muestras)
        for (int c = 0; c < canales; ++c)
            intercalado.push_back(c == 0 ? m : 0.5f);
    // Counts frames, not floats, so the result compares with the sample count whatever the number
    // of channels.
    const sf_count_t escritos = sf_writef_float(archivo, intercalado.data(), sf_count_t(muestras.size()));
    sf_close(archivo);
    return escritos == sf_count_t(muestras.size());
}

// A decaying noise burst after `retraso` samples of silence.
inline std::vector<float> respuestaSintetica(int n, int retraso, double t60, double fs, unsigned semilla = 1)
{
    std::vector<float> ir(size_t(n), 0.0f);
    unsigned x = semilla;
    for (int i = retraso; i < n; ++i) {
        x = x * 1664525u + 1013904223u;
        const double ruido = (double(x >> 8) / double(1u << 24)) * 2 - 1;
        // Amplitude falls to 10^-3, which is -60 dB, after t60 * fs samples: 24000 for 0.5 s at 48
        // kHz.
        ir[size_t(i)] = float(ruido * std::pow(10.0, -3.0 * (i - retraso) / (t60 * fs)));
    }
    if (retraso < n)
        ir[size_t(retraso)] = 1.0f;
    return ir;
}
