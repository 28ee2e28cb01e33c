// Prints Google Benchmark's table, then each barred benchmark's median against its bar with the
// verdict, so that a run tells by itself whether the screens are fast enough.
#pragma once

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace sorvik::bench {

class BarReporter : public benchmark::ConsoleReporter {
public:
    struct Bar {
        // Judges every benchmark whose name starts with this.
        std::string prefix;
        double milliseconds;
    };

    explicit BarReporter(std::vector<Bar> bars) : bars_(std::move(bars)) {}

    // Whether every judged median met its bar.
    bool met() const { return met_; }

    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    std::vector<Bar> bars_;
    std::vector<std::string> verdicts_;
    bool met_ = true;
};

} // namespace sorvik::bench
