#include "Bars/BarReporter.hpp"

#include <cstdio>

namespace sorvik::bench {

void BarReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs) {
        if (run.aggregate_name != "median")
            continue;
        const auto name = run.run_name.function_name + "/" + run.run_name.args;
        for (const auto& bar : bars_) {
            if (!name.starts_with(bar.prefix))
                continue;
            // The benchmarks report in milliseconds; those painted on other threads in the wall clock's.
            const auto time =
                run.run_name.time_type.empty() ? run.GetAdjustedCPUTime() : run.GetAdjustedRealTime();
            const bool met = time <= bar.milliseconds;
            met_ = met_ && met;
            char line[256];
            std::snprintf(line, sizeof line, "%-40s median %8.2f ms  bar %5.1f ms  %s", name.c_str(), time,
                          bar.milliseconds, met ? "met" : "MISSED");
            std::string verdict = line;
            // What the run counted, as the painted and copied tiles of a frame.
            for (const auto& [counter, value] : run.counters) {
                std::snprintf(line, sizeof line, "  %s %.0f", counter.c_str(), value.value);
                verdict += line;
            }
            verdicts_.push_back(std::move(verdict));
        }
    }
}

void BarReporter::Finalize() {
    ConsoleReporter::Finalize();
    for (const auto& verdict : verdicts_)
        std::printf("%s\n", verdict.c_str());
    std::fflush(stdout);
}

} // namespace sorvik::bench
