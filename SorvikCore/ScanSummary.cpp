/*
 * Writes the totals of a scan to JSON and reads them back, checking the nested object of counts
 * per kind by hand before the summary is put together.
 */
#include "SorvikCore/ScanSummary.hpp"

namespace sorvik {

void to_json(Json& json, const ScanSummary& summary) {
    json = Json{
        {"logicalBytes", summary.logicalBytes},
        {"allocatedBytes", summary.allocatedBytes},
        {"fileCount", summary.fileCount},
        {"directoryCount", summary.directoryCount},
        {"retainedNodeCount", summary.retainedNodeCount},
        {"issueCount", summary.issueCount},
        {"issueCounts", summary.issueCounts},
        {"categories", summary.categories},
    };
}

void from_json(const Json& json, ScanSummary& summary) {
    json::requireObject(json, "ScanSummary");
    const Json& counts = json::required<Json>(json, "issueCounts");
    json::requireObject(counts, "issueCounts");
    std::map<std::string, std::int64_t> issueCounts;
    // Kinds are taken as they come, without a check against known ones, so an unfamiliar kind
    // survives reading and writing. Each value is decoded by its key, so one that is no integer
    // fails the whole summary.
    for (const auto& [kind, count] : counts.items())
        issueCounts.emplace(kind, json::required<std::int64_t>(counts, kind));
    // Assigned only once every key has decoded; a failure leaves the caller's summary untouched.
    summary = ScanSummary{
        .logicalBytes = json::required<std::int64_t>(json, "logicalBytes"),
        .allocatedBytes = json::required<std::int64_t>(json, "allocatedBytes"),
        .fileCount = json::required<std::int64_t>(json, "fileCount"),
        .directoryCount = json::required<std::int64_t>(json, "directoryCount"),
        .retainedNodeCount = json::required<std::int64_t>(json, "retainedNodeCount"),
        .issueCount = json::required<std::int64_t>(json, "issueCount"),
        .issueCounts = std::move(issueCounts),
        .categories = json::required<std::vector<CategoryAggregate>>(json, "categories"),
    };
}

} // namespace sorvik
