// lumora-bench: runs every registered benchmark (five repetitions unless
// --benchmark_repetitions is given; pass --benchmark_repetitions=1 for a quick
// run), then prints from the medians each render's time over its anchor's,
// and each PNG save's speed-up over libpng's defaults and its file size over
// theirs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Ratios.h"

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
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Iteration)
                m_times[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
            else if (median)
                m_medians[run.run_name.function_name] = run.GetAdjustedRealTime();
            const auto size = run.counters.find("file_KiB");
            if ((run.run_type == Run::RT_Iteration || median) && size != run.counters.end())
                m_sizes[run.run_name.function_name] = size->second.value;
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

    // File size written by the named benchmark, or a negative value.
    double SizeKiB(const std::string& name) const
    {
        const auto it = m_sizes.find(name);
        return it == m_sizes.end() ? -1.0 : it->second;
    }

private:
    std::map<std::string, std::vector<double>> m_times;
    std::map<std::string, double> m_sizes;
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
    std::printf("\nTime / anchor time (medians; below 1 is faster than the anchor)\n");
    for (const lumora::bench::RatioPair& pair : lumora::bench::RenderRatioPairs()) {
        const double product = reporter.Median(pair.product);
        const double anchor = reporter.Median(pair.anchor);
        if (product < 0.0 || anchor <= 0.0)
            continue;
        std::printf("  %-42s / %-34s %7.3f  (%.3f ms / %.3f ms)\n", pair.product.c_str(), pair.anchor.c_str(),
                    product / anchor, product, anchor);
    }
    std::printf("\nPNG save against libpng's defaults on the same pixels (medians): speed-up (libpng time / "
                "our time) and file size (ours / libpng's)\n");
    for (const lumora::bench::RatioPair& pair : lumora::bench::PngRatioPairs()) {
        const double product = reporter.Median(pair.product);
        const double anchor = reporter.Median(pair.anchor);
        if (product <= 0.0 || anchor < 0.0)
            continue;
        std::printf("  %-36s speed x%6.2f  size %6.4f  (%.1f ms / %.1f ms, %.1f KiB / %.1f KiB)\n",
                    pair.product.c_str(), anchor / product, reporter.SizeKiB(pair.product) / reporter.SizeKiB(pair.anchor),
                    product, anchor, reporter.SizeKiB(pair.product), reporter.SizeKiB(pair.anchor));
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
