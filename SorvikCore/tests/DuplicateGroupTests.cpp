/*
 * Checks the data records of a duplicate scan: the JSON of copies, groups and options, the storage
 * figures and advice of a group, the choice of oldest and newest copy, the bounds on options, and
 * the names of scan stages. The helper copyAt() builds small copies in which path, identifiers,
 * date and sensitivity vary. The figures of a group rest on its own fileSize and on how many
 * separate storages its copies occupy, which the identifiers decide. The recommendation text
 * follows from the storages and the sensitive flags.
 */
#include "JsonExpectations.hpp"
#include "SorvikCore/DuplicateGroup.hpp"
#include "SorvikCore/DuplicateScanOptions.hpp"
#include "SorvikCore/DuplicateScanProgress.hpp"

#include <gtest/gtest.h>
#include <limits>
#include <set>

namespace sorvik {
namespace {

// Sizes are fixed at 100 and 104 bytes while the figures test uses a group size of 1000, so a sum
// taken over the copies instead of the group's fileSize would give a wrong total.
DuplicateCopy copyAt(std::string path, std::uint64_t file, std::optional<std::uint64_t> content = {},
                     std::optional<Date> modified = {}, bool sensitive = false) {
    return DuplicateCopy{.url = std::move(path),
                         .nodeID = std::nullopt,
                         .logicalBytes = 100,
                         .allocatedBytes = 104,
                         .modifiedAt = modified,
                         .createdAt = std::nullopt,
                         .fileIdentifier = file,
                         .contentIdentifier = content,
                         .isInSensitiveLocation = sensitive};
}

// Fills the four optional fields too. The space in the path, the largest unsigned 64-bit
// identifier and the date before the reference point are values that a careless conversion would
// damage.
const DuplicateCopy fullCopy{.url = "/Users/a/My Files/report.pdf",
                             .nodeID = NodeID(7),
                             .logicalBytes = 2048,
                             .allocatedBytes = 4096,
                             .modifiedAt = Date{100.5},
                             .createdAt = Date{-20},
                             .fileIdentifier = std::numeric_limits<std::uint64_t>::max(),
                             .contentIdentifier = 42,
                             .isInSensitiveLocation = true};

// The complete key set; a copy with its optional fields empty writes five of these nine.
const std::set<std::string> copyKeys{
    "url",       "nodeID",         "logicalBytes",      "allocatedBytes",       "modifiedAt",
    "createdAt", "fileIdentifier", "contentIdentifier", "isInSensitiveLocation"};

TEST(DuplicateRecords, JsonRoundTripAndKeys) {
    expectRoundTrip(fullCopy, copyKeys);
    expectRoundTrip(copyAt("/a", 1),
                    {"url", "logicalBytes", "allocatedBytes", "fileIdentifier", "isInSensitiveLocation"});
    expectRoundTrip(DuplicateGroup{"ab12", 2048, {fullCopy, copyAt("/b/", 3)}}, {"id", "fileSize", "copies"});
    // A group without copies still has the copies key, which the reader requires.
    expectRoundTrip(DuplicateGroup{"empty", 0, {}}, {"id", "fileSize", "copies"});
    expectRoundTrip(DuplicateScanOptions{1048576, 65536, 4},
                    {"minimumFileSize", "partialHashBytes", "maximumConcurrentHashes"});

    const Json json = fullCopy;
    // The member holds a plain path but the JSON a file URL, so the space becomes %20. The reader
    // refuses a bare path and an https URL.
    EXPECT_EQ(json.at("url"), "file:///Users/a/My%20Files/report.pdf");
    EXPECT_EQ(json.at("nodeID"), 7);
    EXPECT_EQ(json.at("modifiedAt"), 100.5);
}

TEST(DuplicateRecords, StrictReadersRefuseMissingKeysAndWrongTypes) {
    const Json copy = fullCopy;
    const Json group = DuplicateGroup{"ab12", 2048, {fullCopy}};
    const Json options = DuplicateScanOptions{1, 2, 3};
    // Each row breaks one key of one record. 4294967296 is 2^32, one above the unsigned 32-bit
    // maximum, and is refused as a node identifier. The number 1 does not pass for a flag, nor
    // true for a number.
    const struct {
        // Points at one of the three records above and also serves as the tag that selects the
        // type to decode.
        const Json* record;
        std::string key;
        Json value; // null: the key is removed
    } breaks[] = {
        {&copy, "url", nullptr},
        {&copy, "url", "/not/a/url"},
        {&copy, "url", "https://example.com/a"},
        {&copy, "logicalBytes", nullptr},
        {&copy, "logicalBytes", "2048"},
        {&copy, "allocatedBytes", nullptr},
        {&copy, "fileIdentifier", nullptr},
        {&copy, "fileIdentifier", -1},
        {&copy, "isInSensitiveLocation", nullptr},
        {&copy, "isInSensitiveLocation", 1},
        {&copy, "nodeID", 4294967296},
        {&copy, "modifiedAt", "yesterday"},
        {&copy, "contentIdentifier", 1.5},
        {&group, "id", nullptr},
        {&group, "fileSize", nullptr},
        {&group, "copies", nullptr},
        {&group, "copies", Json::object()},
        {&group, "copies", Json::array({Json::object()})},
        {&options, "minimumFileSize", nullptr},
        {&options, "partialHashBytes", nullptr},
        {&options, "maximumConcurrentHashes", nullptr},
        {&options, "maximumConcurrentHashes", true},
    };
    for (const auto& b : breaks) {
        // Dereferencing into auto copies the record, so the original stays whole for later rows.
        auto broken = *b.record;
        if (b.value.is_null())
            broken.erase(b.key);
        else
            broken[b.key] = b.value;
        SCOPED_TRACE(b.key + " = " + b.value.dump());
        // Compares addresses, not contents, so a row has to point at the local record itself and
        // not at a copy of it.
        if (b.record == &copy)
            EXPECT_THROW(json::decode<DuplicateCopy>(broken), DecodingError);
        else if (b.record == &group)
            EXPECT_THROW(json::decode<DuplicateGroup>(broken), DecodingError);
        else
            EXPECT_THROW(json::decode<DuplicateScanOptions>(broken), DecodingError);
    }

    auto withNulls = copy;
    // An explicit null in an optional field reads as empty, the same as a missing key.
    for (const char* key : {"nodeID", "modifiedAt", "createdAt", "contentIdentifier"})
        withNulls[key] = nullptr;
    withNulls["unknown"] = "ignored";
    const auto read = json::decode<DuplicateCopy>(withNulls);
    EXPECT_FALSE(read.nodeID || read.modifiedAt || read.createdAt || read.contentIdentifier);
}

// The identifier drops a trailing slash, so both spellings of a folder path name the same copy.
// The root keeps its slash, as nothing would be left without it.
TEST(DuplicateCopy, IdIsThePathWithoutTrailingSlash) {
    EXPECT_EQ(copyAt("/a/b/", 1).id(), "/a/b");
    EXPECT_EQ(copyAt("/a/b", 1).id(), "/a/b");
    EXPECT_EQ(copyAt("/", 1).id(), "/");
}

// Copies with the same file identifier, or the same content identifier, count as one storage.
// Reclaimable bytes are the group size times the storages beyond the first: two clones plus an
// independent copy occupy 2 storages, so (2 - 1) * 1000 = 1000. With one storage or none nothing
// is gained, and the shared-storage text wins even over a sensitive copy. With more storages a
// sensitive copy brings the manual-review text, and otherwise the advice is to keep one.
TEST(DuplicateGroup, StorageFiguresAndRecommendation) {
    const std::string shared =
        "These entries share the same storage (hard links or clones). Removing one will not free space.";
    const std::string sensitive = "Some copies are inside application folders or package-managed folders. "
                                  "Review manually; tools may expect every copy.";
    const std::string keepOne =
        "Keep one copy (usually the one in the place you expect to find it) and review "
        "the others. Sorvik never removes duplicates automatically.";
    // The row with 7 as both kinds of identifier shows that the kinds are kept apart: a content
    // identifier equal to another copy's file identifier does not join the two.
    const struct {
        std::string name;
        std::vector<DuplicateCopy> copies;
        std::int64_t storages;
        std::int64_t reclaimable;
        // True for hard links, which share a file identifier; clones that share just a content
        // identifier give false.
        bool sharedIdentifiers;
        std::string recommendation;
    } cases[] = {
        {"three hard links, one sensitive",
         {copyAt("/a", 5), copyAt("/b", 5), copyAt("/c", 5, {}, {}, true)},
         1,
         0,
         true,
         shared},
        {"two clones and an independent copy",
         {copyAt("/a", 1, 9), copyAt("/b", 2, 9), copyAt("/c", 3)},
         2,
         1000,
         false,
         keepOne},
        {"content identifier 7 and file identifier 7",
         {copyAt("/a", 1, 7), copyAt("/b", 7)},
         2,
         1000,
         false,
         keepOne},
        {"independent copies, one sensitive",
         {copyAt("/a", 1), copyAt("/b", 2), copyAt("/c", 3, {}, {}, true)},
         3,
         2000,
         false,
         sensitive},
        // On Linux no folder is an app bundle, whatever its name ends in.
        {"independent copies, one sensitive under a folder named like an app bundle",
         {copyAt("/a", 1), copyAt("/opt/Atlas.app/c", 3, {}, {}, true)},
         2,
         1000,
         false,
         sensitive},
        {"no copies", {}, 0, 0, false, shared},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DuplicateGroup group{"id", 1000, c.copies};
        EXPECT_EQ(group.copyCount(), static_cast<std::int64_t>(c.copies.size()));
        EXPECT_EQ(group.distinctStorageCount(), c.storages);
        // Counts each copy in full, shared storage or not, so three hard links total 3000 while
        // nothing is reclaimable.
        EXPECT_EQ(group.totalBytes(), 1000 * group.copyCount());
        EXPECT_EQ(group.reclaimableBytes(), c.reclaimable);
        EXPECT_EQ(group.hasSharedFileIdentifiers(), c.sharedIdentifiers);
        EXPECT_EQ(group.recommendation(), c.recommendation);
    }
}

TEST(DuplicateGroup, HugeFiguresSaturateInsteadOfOverflowing) {
    // Four copies are needed: half the maximum times three, for the copies beyond the first,
    // exceeds the range, while times two would still fit.
    const DuplicateGroup group{"id",
                               std::numeric_limits<std::int64_t>::max() / 2,
                               {copyAt("/a", 1), copyAt("/b", 2), copyAt("/c", 3), copyAt("/d", 4)}};
    EXPECT_EQ(group.totalBytes(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(group.reclaimableBytes(), std::numeric_limits<std::int64_t>::max());
}

// Dated copies take precedence over undated ones, and a tie goes to the first in the list: with
// none, 600e6, 570e6, 570e6 the oldest is index 2 and the newest index 1. With no dates at all
// both are the first copy, and with no copies there is no result. A negative value is an ordinary
// date.
TEST(DuplicateGroup, OldestAndNewestCopies) {
    const struct {
        std::string name;
        std::vector<std::optional<double>> dates;
        std::optional<std::size_t> oldest;
        std::optional<std::size_t> newest;
    } cases[] = {
        {"none, 2020, 2019, 2019", {std::nullopt, 600e6, 570e6, 570e6}, 2, 1},
        {"all undated", {std::nullopt, std::nullopt}, 0, 0},
        {"dated before the reference date", {-5.0, std::nullopt, 10.0}, 0, 2},
        {"no copies", {}, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DuplicateGroup group{"id", 1, {}};
        for (std::size_t i = 0; i < c.dates.size(); ++i) {
            const auto date = c.dates[i] ? std::optional<Date>(Date{*c.dates[i]}) : std::nullopt;
            // The index goes into the path, so the copy that comes back can be traced to its
            // position in the row.
            group.copies.push_back(copyAt("/copy" + std::to_string(i), i, {}, date));
        }
        // Reduces the result to an optional path, so an absent copy and an absent expected index
        // compare equal as empty values.
        const auto path = [](const std::optional<DuplicateCopy>& copy) {
            return copy ? std::optional<std::string>(copy->url) : std::nullopt;
        };
        const auto expected = [](std::optional<std::size_t> index) {
            return index ? std::optional<std::string>("/copy" + std::to_string(*index)) : std::nullopt;
        };
        EXPECT_EQ(path(group.oldestCopy()), expected(c.oldest));
        EXPECT_EQ(path(group.newestCopy()), expected(c.newest));
    }
}

// Values outside the range move to the nearest bound: a minimum size of -5 becomes 0, while the
// partial hash length and the number of concurrent hashes go no lower than 1 and no higher than
// their limits.
TEST(DuplicateScanOptions, EffectiveFiguresAreBounded) {
    const struct {
        DuplicateScanOptions options;
        std::int64_t minimumFileSize;
        std::int64_t partialHashBytes;
        std::int64_t concurrentHashes;
    } cases[] = {
        {{1048576, 65536, 4}, 1048576, 65536, 4},
        {{-5, 0, 0}, 0, 1, 1},
        {{0, -1, -3}, 0, 1, 1},
        {{7, std::numeric_limits<std::int64_t>::max(), 1000000},
         7,
         DuplicateScanOptions::partialHashBytesLimit,
         DuplicateScanOptions::concurrentHashesLimit},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.options.effectiveMinimumFileSize(), c.minimumFileSize);
        EXPECT_EQ(c.options.effectivePartialHashBytes(), c.partialHashBytes);
        EXPECT_EQ(c.options.effectiveConcurrentHashes(), c.concurrentHashes);
    }
}

TEST(DuplicateScanProgress, StagesInOrderAndExactNames) {
    using Stage = DuplicateScanProgress::Stage;
    const std::pair<Stage, const char*> stages[] = {{Stage::groupingBySize, "groupingBySize"},
                                                    {Stage::comparingMetadata, "comparingMetadata"},
                                                    {Stage::partialHashing, "partialHashing"},
                                                    {Stage::fullHashing, "fullHashing"},
                                                    {Stage::finished, "finished"}};
    // Order matters as well as spelling, since the stage table is compared by position.
    for (std::size_t i = 0; i < std::size(stages); ++i) {
        EXPECT_EQ(duplicateScanStageTable.allCases()[i], stages[i].first);
        EXPECT_EQ(rawValue(stages[i].first), stages[i].second);
        EXPECT_EQ(duplicateScanStageFromRawValue(stages[i].second), stages[i].first);
    }
    EXPECT_FALSE(duplicateScanStageFromRawValue("Finished"));
    // The two values differ in the last figure alone, so equality has to take it into account. The
    // parentheses shield the commas in the braces from the macro.
    EXPECT_NE((DuplicateScanProgress{Stage::fullHashing, 3, 1, 10}),
              (DuplicateScanProgress{Stage::fullHashing, 3, 1, 11}));
}

} // namespace
} // namespace sorvik
