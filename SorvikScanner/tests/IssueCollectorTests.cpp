/*
 * Checks a collector that counts issues by kind and keeps a limited number of samples for each
 * kind. Recording feeds both the counts and the samples, while seeding takes samples and counts as
 * separate arguments and never derives one from the other. The total covers failure kinds only,
 * but the counts by name also show kinds that are mere notes. A full sample list never stops the
 * counting, and recording works from several threads at once.
 */
#include "SorvikScanner/IssueCollector.hpp"

#include <gtest/gtest.h>
#include <set>
#include <thread>

namespace sorvik {
namespace {

using Kind = ScanIssue::Kind;

std::vector<std::string> pathsOf(const std::vector<ScanIssue>& issues) {
    std::vector<std::string> paths;
    for (const auto& issue : issues)
        paths.push_back(issue.path);
    return paths;
}

// The count is exclusive: numbered("/p", 3) gives /p0, /p1 and /p2.
std::vector<std::string> numbered(const std::string& prefix, int count) {
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i)
        paths.push_back(prefix + std::to_string(i));
    return paths;
}

TEST(IssueCollector, CountsEveryIssueButKeepsOnlyTheFirstSamples) {
    IssueCollector collector(IssueCollector::defaultSamplesPerKind);
    // Of 300 issues the last 50 find no room, so the samples run from /p0 to /p249 while the count
    // still reaches 300.
    for (int i = 0; i < 300; ++i)
        collector.record(Kind::permissionDenied, "/p" + std::to_string(i), std::nullopt);
    EXPECT_EQ(collector.issueCount(), 300);
    EXPECT_EQ(collector.countsByName(), (std::map<std::string, std::int64_t>{{"permissionDenied", 300}}));
    const auto samples = collector.allSamples();
    EXPECT_EQ(pathsOf(samples), numbered("/p", 250));
}

TEST(IssueCollector, SamplesCarryWhatWasRecordedAndNewIdentifiers) {
    IssueCollector collector(5);
    collector.record(Kind::ioError, "/disk/file", "Input/output error");
    collector.record(Kind::ioError, "/disk/other", std::nullopt);
    const auto samples = collector.allSamples();
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_EQ(samples[0].kind, Kind::ioError);
    EXPECT_EQ(samples[0].path, "/disk/file");
    EXPECT_EQ(samples[0].detail, "Input/output error");
    EXPECT_EQ(samples[1].detail, std::nullopt);
    EXPECT_NE(samples[0].id, samples[1].id);
    // A default Uuid would mean that the sample never got an identifier of its own.
    EXPECT_NE(samples[0].id, Uuid());
}

TEST(IssueCollector, OnlyFailureKindsCountTowardsTheTotal) {
    struct Row {
        Kind kind;
        bool counted;
    };
    // The flag says whether a kind adds to the total. Either way both records must appear in the
    // counts by name.
    const std::vector<Row> rows{
        {Kind::permissionDenied, true},
        {Kind::privacyProtected, true},
        {Kind::notFound, true},
        {Kind::ioError, true},
        {Kind::mountPointSkipped, false},
        {Kind::alreadyCounted, false},
        {Kind::symbolicLinkNotFollowed, false},
        {Kind::excluded, false},
        {Kind::appContainersSkipped, false},
        {Kind::onlineOnly, false},
        {Kind::pathTooLong, true},
    };
    for (const auto& row : rows) {
        // A new collector for each row keeps the kinds from adding up in one total.
        IssueCollector collector(250);
        collector.record(row.kind, "/x", std::nullopt);
        collector.record(row.kind, "/y", std::nullopt);
        EXPECT_EQ(collector.issueCount(), row.counted ? 2 : 0) << rawValue(row.kind);
        EXPECT_EQ(collector.countsByName(),
                  (std::map<std::string, std::int64_t>{{std::string(rawValue(row.kind)), 2}}));
    }

    // Notes of several kinds together still leave the total at zero, although 42 of them are
    // recorded. The repeated path also shows that equal issues are counted each time, not merged.
    IssueCollector notes(250);
    for (int i = 0; i < 40; ++i)
        notes.record(Kind::symbolicLinkNotFollowed, "/l", std::nullopt);
    notes.record(Kind::excluded, "/e", std::nullopt);
    notes.record(Kind::excluded, "/e", std::nullopt);
    EXPECT_EQ(notes.issueCount(), 0);
    EXPECT_EQ(notes.countsByName(),
              (std::map<std::string, std::int64_t>{{"symbolicLinkNotFollowed", 40}, {"excluded", 2}}));
}

TEST(IssueCollector, SamplesAreListedByKindThenInRecordingOrder) {
    IssueCollector collector(250);
    // The kinds are recorded out of order on purpose. The expected order isn't alphabetical by
    // kind name, since permissionDenied comes before notFound. Within a kind the first recorded
    // stays first.
    collector.record(Kind::pathTooLong, "/long", std::nullopt);
    collector.record(Kind::notFound, "/gone1", std::nullopt);
    collector.record(Kind::permissionDenied, "/denied1", std::nullopt);
    collector.record(Kind::notFound, "/gone2", std::nullopt);
    collector.record(Kind::permissionDenied, "/denied2", std::nullopt);
    EXPECT_EQ(pathsOf(collector.allSamples()),
              (std::vector<std::string>{"/denied1", "/denied2", "/gone1", "/gone2", "/long"}));
}

TEST(IssueCollector, SeedingKeepsSamplesWithoutCountingThem) {
    IssueCollector collector(250);
    std::vector<ScanIssue> kept;
    // Ten more than the limit, so that seeding has to cut the list. The first 250 stay, with their
    // identifiers unchanged.
    for (const auto& path : numbered("/kept", 260))
        kept.push_back(ScanIssue{Uuid::random(), Kind::notFound, path, std::nullopt});
    collector.seed(kept, {});
    EXPECT_EQ(collector.countsByName(), (std::map<std::string, std::int64_t>{}));
    EXPECT_EQ(collector.issueCount(), 0);
    const auto samples = collector.allSamples();
    ASSERT_EQ(samples.size(), 250u);
    EXPECT_EQ(samples, std::vector<ScanIssue>(kept.begin(), kept.begin() + 250));

    // Seeded samples take the room of recorded ones; seeded counts add to recorded counts.
    collector.record(Kind::notFound, "/late", std::nullopt);
    EXPECT_EQ(collector.allSamples().size(), 250u);
    // The recorded /late counts 1 although its sample found no room, and the seeded 10 make it 11.
    // The names mountPoint and NotFound match no kind exactly and are dropped. The 4 excluded show
    // by name but stay out of the total.
    collector.seed({}, {{"notFound", 10}, {"mountPoint", 7}, {"NotFound", 3}, {"excluded", 4}});
    EXPECT_EQ(collector.countsByName(),
              (std::map<std::string, std::int64_t>{{"notFound", 11}, {"excluded", 4}}));
    EXPECT_EQ(collector.issueCount(), 11);
}

TEST(IssueCollector, NoRoomForSamplesStillCounts) {
    IssueCollector collector(0);
    collector.record(Kind::ioError, "/x", std::nullopt);
    // The seeded sample finds no room and, without a count beside it, adds nothing, so the total
    // of 1 comes from the recorded issue alone.
    collector.seed({ScanIssue{Uuid::random(), Kind::ioError, "/y", std::nullopt}}, {});
    EXPECT_EQ(collector.issueCount(), 1);
    EXPECT_TRUE(collector.allSamples().empty());
}

TEST(IssueCollector, RecordsFromManyThreadsAtOnce) {
    IssueCollector collector(250);
    std::vector<std::thread> threads;
    // Eight threads record 1000 issues each, alternating between two kinds, which makes 4000 of
    // either. Only permissionDenied enters the total. Both kinds fill their 250 places, hence 500
    // samples.
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&collector, t] {
            for (int i = 0; i < 1000; ++i)
                collector.record(i % 2 ? Kind::permissionDenied : Kind::excluded, "/t" + std::to_string(t),
                                 std::nullopt);
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(collector.issueCount(), 4000);
    EXPECT_EQ(collector.countsByName(),
              (std::map<std::string, std::int64_t>{{"permissionDenied", 4000}, {"excluded", 4000}}));
    const auto samples = collector.allSamples();
    EXPECT_EQ(samples.size(), 500u);
    // A set drops duplicates, so equal sizes prove that no two threads were given the same
    // identifier.
    std::set<Uuid> ids;
    for (const auto& issue : samples)
        ids.insert(issue.id);
    EXPECT_EQ(ids.size(), samples.size());
}

} // namespace
} // namespace sorvik
