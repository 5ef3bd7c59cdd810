#pragma once
// A console reporter that keeps the time per iteration of every repetition of every
// benchmark, in seconds whatever the display unit, so that the figures printed at the end
// are medians over the repetitions (--benchmark_repetitions=N), never whichever repetition
// happened to run last.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

class Medianas : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& corridas) override
    {
        for (const Run& c : corridas) {
            if (c.error_occurred || c.iterations <= 0)
                continue;
            const std::string nombre =
                c.run_name.args.empty() ? c.run_name.function_name : c.run_name.function_name + "/" + c.run_name.args;
            if (c.run_type == Run::RT_Iteration) {
                reales_[nombre].push_back(c.real_accumulated_time / double(c.iterations));
                cpu_[nombre].push_back(c.cpu_accumulated_time / double(c.iterations));
            } else if (c.aggregate_name == "median") {
                // With --benchmark_report_aggregates_only only the aggregates arrive; the
                // median's times are per repetition, over one repetition's iterations.
                medianasReales_[nombre] = c.real_accumulated_time / double(c.iterations);
                medianasCpu_[nombre] = c.cpu_accumulated_time / double(c.iterations);
            }
        }
        ConsoleReporter::ReportRuns(corridas);
    }

    // Median seconds per iteration of the benchmark so named (with "/args" when it has
    // arguments); nothing when it did not run.
    std::optional<double> real(const std::string& nombre) const { return mediana(reales_, medianasReales_, nombre); }
    std::optional<double> cpu(const std::string& nombre) const { return mediana(cpu_, medianasCpu_, nombre); }

    // real(a) / real(b); nothing unless both ran and b took some time.
    std::optional<double> razon(const std::string& a, const std::string& b) const
    {
        const auto x = real(a), y = real(b);
        if (!x || !y || !(*y > 0))
            return std::nullopt;
        return *x / *y;
    }
    std::optional<double> razonDeCpu(const std::string& a, const std::string& b) const
    {
        const auto x = cpu(a), y = cpu(b);
        if (!x || !y || !(*y > 0))
            return std::nullopt;
        return *x / *y;
    }

private:
    using Tiempos = std::map<std::string, std::vector<double>>;
    static std::optional<double> mediana(const Tiempos& tiempos, const std::map<std::string, double>& medianas,
                                         const std::string& nombre)
    {
        const auto t = tiempos.find(nombre);
        if (t == tiempos.end() || t->second.empty()) {
            const auto m = medianas.find(nombre);
            return m == medianas.end() ? std::nullopt : std::optional<double>(m->second);
        }
        std::vector<double> v = t->second;
        std::sort(v.begin(), v.end());
        const size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }

    Tiempos reales_;
    Tiempos cpu_;
    std::map<std::string, double> medianasReales_, medianasCpu_;
};
