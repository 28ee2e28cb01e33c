/*
 * Checks which earlier scan serves as the baseline for a new one: from a list given newest first,
 * the first completed session whose root equals the asked one once both are normalised. The
 * sessions within a case carry different file counts, so the count tells which one was chosen.
 */
#include "Sorvik/Controllers/ScanBaseline.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

// The file count serves as the session's label, since the id is random.
ScanSession session(std::string root, ScanSessionState state, std::int64_t files) {
    ScanSession made;
    made.id = Uuid::random();
    made.scope = ScanScope::make(ScanScopeKind::custom, root, std::nullopt, false, false, {}, 0);
    made.state = state;
    made.summary.fileCount = files;
    return made;
}

TEST(ScanBaseline, TakesTheNewestCompletedScanOfTheSameRoot) {
    using enum ScanSessionState;
    struct Case {
        const char* name;
        std::vector<ScanSession> recent; // newest first
        std::optional<std::int64_t> files;
    };
    const Case cases[] = {
        {"first scan of the root", {session("/Users/a/Other", completed, 5)}, std::nullopt},
        {"only unfinished scans of the root",
         {session("/Users/a/Projects", cancelled, 1), session("/Users/a/Projects", interrupted, 2),
          session("/Users/a/Projects", failed, 3), session("/Users/a/Projects", inProgress, 4)},
         std::nullopt},
        {"the newest completed one wins",
         {session("/Users/a/Projects", cancelled, 1), session("/Users/a/Projects", completed, 2),
          session("/Users/a/Projects", completed, 3)},
         2},
        {"letter case makes another root", {session("/users/a/projects", completed, 7)}, std::nullopt},
        {"roots compare normalised", {session("/Users/a/./Projects//", completed, 8)}, 8},
        {"nothing stored", {}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Asked with a trailing slash, which the stored roots of the second and third cases lack,
        // so a plain string comparison would find nothing.
        const auto baseline = ScanBaseline::choose(c.recent, "/Users/a/Projects/");
        // Ends the test on a mismatch, before an empty expectation could be dereferenced.
        ASSERT_EQ(baseline.has_value(), c.files.has_value());
        if (baseline) {
            EXPECT_EQ(baseline->summary.fileCount, *c.files);
        }
    }
}

} // namespace
} // namespace sorvik
