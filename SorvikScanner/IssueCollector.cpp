/*
 * Tallies scan issues in two arrays that share one index, the numeric value of the issue's kind:
 * an exact count and a capped list of samples. A count stays an empty optional until its kind is
 * first recorded or named in a seed, so a kind never met differs from one with a number. The
 * recording and reading operations hold the mutex for their whole body.
 */
#include "SorvikScanner/IssueCollector.hpp"

namespace sorvik {

namespace {

// Indexes both arrays without a bounds check, so every kind's value must stay below kindCount, the
// number of names in the kind table.
std::size_t slot(ScanIssue::Kind kind) {
    return static_cast<std::size_t>(kind);
}

} // namespace

IssueCollector::IssueCollector(std::int64_t samplesPerKind) : samplesPerKind_(samplesPerKind) {}

// Reads the samples without locking: the caller must already hold lock_. A limit of zero or less
// keeps no samples, while counts still grow.
bool IssueCollector::hasRoom(ScanIssue::Kind kind) const {
    return std::ssize(samples_[slot(kind)]) < samplesPerKind_;
}

void IssueCollector::record(ScanIssue::Kind kind, std::string path, std::optional<std::string> detail) {
    const std::lock_guard guard(lock_);
    // Counted before the room check, so the count runs past the cap: with a limit of 250, the
    // 251st issue makes the count 251 and leaves 250 samples.
    counts_[slot(kind)] = counts_[slot(kind)].value_or(0) + 1;
    if (hasRoom(kind))
        samples_[slot(kind)].push_back(ScanIssue{Uuid::random(), kind, std::move(path), std::move(detail)});
}

void IssueCollector::seed(const std::vector<ScanIssue>& issues,
                          const std::map<std::string, std::int64_t>& counts) {
    const std::lock_guard guard(lock_);
    for (const auto& issue : issues)
        if (hasRoom(issue.kind))
            samples_[slot(issue.kind)].push_back(issue);
    // Adds to what is there: a kind already at 2 and seeded with 3 ends at 5. A seeded 0 still
    // makes the kind appear in countsByName.
    for (const auto& [name, count] : counts)
        if (const auto kind = scanIssueKindFromRawValue(name))
            counts_[slot(*kind)] = counts_[slot(*kind)].value_or(0) + count;
}

std::int64_t IssueCollector::issueCount() const {
    const std::lock_guard guard(lock_);
    std::int64_t total = 0;
    for (const auto kind : scanIssueKindTable.allCases())
        if (!isInformational(kind))
            total += counts_[slot(kind)].value_or(0);
    return total;
}

std::map<std::string, std::int64_t> IssueCollector::countsByName() const {
    const std::lock_guard guard(lock_);
    std::map<std::string, std::int64_t> byName;
    for (const auto kind : scanIssueKindTable.allCases())
        if (const auto count = counts_[slot(kind)])
            byName.emplace(rawValue(kind), *count);
    return byName;
}

std::vector<ScanIssue> IssueCollector::allSamples() const {
    const std::lock_guard guard(lock_);
    std::vector<ScanIssue> all;
    for (const auto& held : samples_)
        all.insert(all.end(), held.begin(), held.end());
    return all;
}

} // namespace sorvik
