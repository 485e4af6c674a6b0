// lumora-bench: runs every registered benchmark (five repetitions unless
// --benchmark_repetitions is given; pass --benchmark_repetitions=1 for a quick
// run), then prints each render's ratio to its anchor from the medians.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "RenderBench.h"

namespace {

// Console output as usual, and the real times of every repetition by name.
class CollectingReporter : public benchmark::ConsoleReporter {
public:
    CollectingReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& reports) override
    {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& run : reports) {
            if (run.error_occurred)
                continue;
            if (run.run_type == Run::RT_Iteration)
                m_times[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
            else if (run.aggregate_name == "median")
                m_medians[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }

    // Median real time of the named benchmark, or a negative value if it did not run.
    double Median(const std::string& name) const
    {
        if (const auto median = m_medians.find(name); median != m_medians.end())
            return median->second;
        const auto it = m_times.find(name);
        if (it == m_times.end() || it->second.empty())
            return -1.0;
        std::vector<double> times = it->second;
        std::sort(times.begin(), times.end());
        const size_t n = times.size();
        return n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) * 0.5;
    }

private:
    std::map<std::string, std::vector<double>> m_times;
    std::map<std::string, double> m_medians;  // reported by the library
};

bool HasFlag(int argc, char** argv, const char* prefix)
{
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], prefix, std::strlen(prefix)) == 0)
            return true;
    return false;
}

void PrintRatios(const CollectingReporter& reporter)
{
    std::printf("\nRender time / anchor time (medians; below 1 is faster than the anchor)\n");
    for (const lumora::bench::RatioPair& pair : lumora::bench::RenderRatioPairs()) {
        const double render = reporter.Median(pair.render);
        const double anchor = reporter.Median(pair.anchor);
        if (render < 0.0 || anchor <= 0.0)
            continue;
        std::printf("  %-32s / %-22s %7.3f  (%.3f ms / %.3f ms)\n", pair.render.c_str(), pair.anchor.c_str(),
                    render / anchor, render, anchor);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<char*> args(argv, argv + argc);
    char defaultRepetitions[] = "--benchmark_repetitions=5";
    if (!HasFlag(argc, argv, "--benchmark_repetitions"))
        args.push_back(defaultRepetitions);
    int count = int(args.size());
    args.push_back(nullptr);

    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatios(reporter);
    benchmark::Shutdown();
    return 0;
}
