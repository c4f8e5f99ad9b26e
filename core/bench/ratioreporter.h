#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace curedit {

// The console report, and each case's wall time per iteration kept by name (the median when
// repetitions are asked for), so that a benchmark can print its cases as ratios of a floor
// measured in the same run.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, double> nanoseconds;

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
            nanoseconds[run.run_name.str()] =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
        }
    }
};

}  // namespace curedit
