// The totals of one scan run.
#pragma once

#include "SorvikCore/CategoryAggregate.hpp"
#include "SorvikCore/Json.hpp"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace sorvik {

struct ScanSummary {
    std::int64_t logicalBytes = 0;
    std::int64_t allocatedBytes = 0;
    std::int64_t fileCount = 0;
    std::int64_t directoryCount = 0;
    std::int64_t retainedNodeCount = 0; // nodes the scan tree holds
    std::int64_t issueCount = 0;        // failures only; the note kinds are not counted
    // Issues per kind, notes included, keyed by the kind's raw value.
    std::map<std::string, std::int64_t> issueCounts;
    std::vector<CategoryAggregate> categories; // largest first

    friend bool operator==(const ScanSummary&, const ScanSummary&) = default;
};

void to_json(Json& json, const ScanSummary& summary);
// Strict: all eight keys are required.
void from_json(const Json& json, ScanSummary& summary);

} // namespace sorvik
