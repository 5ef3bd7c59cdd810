#pragma once
// The CPU the main thread spends on one gesture, gesture by gesture: what a person waits
// for on the thread that draws. Wall time on a shared machine counts other programs'
// turns, and the process's CPU counts workers that do not hold the window up.

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Seconds of CPU the calling thread has run.
inline double cpuDelHilo()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Every gesture's figure, kept by benchmark name over all its repetitions.
class CpuPorGesto {
public:
    // Runs `hacer` and keeps its main-thread CPU under `nombre`.
    template <class F>
    void medir(const std::string& nombre, F&& hacer)
    {
        const double antes = cpuDelHilo();
        hacer();
        muestras_[nombre].push_back(cpuDelHilo() - antes);
    }

    // Keeps `segundos` under `nombre`, measured by the caller.
    void anotar(const std::string& nombre, double segundos) { muestras_[nombre].push_back(segundos); }

    // The `fraccion` quantile in seconds (0.5: the median); nothing when none was kept.
    std::optional<double> cuantil(const std::string& nombre, double fraccion) const
    {
        const auto m = muestras_.find(nombre);
        if (m == muestras_.end() || m->second.empty())
            return std::nullopt;
        std::vector<double> v = m->second;
        const size_t k = std::min(v.size() - 1, size_t(fraccion * double(v.size() - 1) + 0.5));
        std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(k), v.end());
        return v[k];
    }
    size_t cuantas(const std::string& nombre) const
    {
        const auto m = muestras_.find(nombre);
        return m == muestras_.end() ? 0 : m->second.size();
    }

    // One line: median and 90th percentile in ms beside the goal, flagged when the median
    // is past it.
    void imprimir(const std::string& nombre, const char* que, double metaMs) const
    {
        const auto mediana = cuantil(nombre, 0.5), p90 = cuantil(nombre, 0.9);
        if (!mediana)
            return;
        std::printf("%s: %.2f ms de CPU del hilo principal (mediana de %zu; 90 %%: %.2f ms; meta: %.0f ms o menos)%s\n",
                    que, *mediana * 1e3, cuantas(nombre), *p90 * 1e3, metaMs,
                    *mediana * 1e3 > metaMs ? " \u2190 pasa la meta" : "");
    }

private:
    std::map<std::string, std::vector<double>> muestras_;
};
