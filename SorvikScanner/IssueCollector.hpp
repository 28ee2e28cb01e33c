// Counts every problem a scan meets by kind and keeps the first few of each kind as samples.
#pragma once

#include "SorvikCore/ScanIssue.hpp"

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace sorvik {

// One per scan run, shared by its worker threads; its lock is a leaf lock. Nothing recorded is
// ever removed: counts only grow and a held sample is never replaced.
class IssueCollector {
public:
    // The number of samples the scan coordinator keeps per kind.
    static constexpr std::int64_t defaultSamplesPerKind = 250;

    explicit IssueCollector(std::int64_t samplesPerKind);

    // Counts the issue; keeps it as a sample, with a new identifier, while its kind has room.
    void record(ScanIssue::Kind kind, std::string path, std::optional<std::string> detail);
    // Before a rescan: keeps the issues of the rest of the tree as samples (as room allows, without
    // counting them) and adds the counts given by kind name; names of no kind are ignored.
    void seed(const std::vector<ScanIssue>& issues, const std::map<std::string, std::int64_t>& counts);

    // The count of the failure kinds; the kinds that only note a skipped place are left out.
    std::int64_t issueCount() const;
    // Each kind met, by its name, with its count.
    std::map<std::string, std::int64_t> countsByName() const;
    // The samples of every kind, kinds in declaration order, each in recording order.
    std::vector<ScanIssue> allSamples() const;

private:
    static constexpr std::size_t kindCount = scanIssueKindTable.names.size();

    bool hasRoom(ScanIssue::Kind kind) const;

    const std::int64_t samplesPerKind_;
    mutable std::mutex lock_;
    std::array<std::optional<std::int64_t>, kindCount> counts_{};
    std::array<std::vector<ScanIssue>, kindCount> samples_;
};

} // namespace sorvik
