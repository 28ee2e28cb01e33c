/*
 * Pins the JSON form of the two persisted record types, PersistedNode and FileHashRecord. Complete
 * sample records are written and read back, then damaged one key at a time to show that the
 * readers refuse missing keys and wrong types instead of filling in defaults. The samples are
 * shared constants, so the tests change copies. Key names and raw numbers are part of the stored
 * format, and a change to either makes existing data unreadable or gives it another meaning.
 */
#include "JsonExpectations.hpp"
#include "SorvikCore/FileHashRecord.hpp"
#include "SorvikCore/NodeID.hpp"
#include "SorvikCore/PersistedNode.hpp"

#include <gtest/gtest.h>
#include <limits>
#include <set>

namespace sorvik {
namespace {

// The values are chosen to be hard to carry: the largest 64-bit identifier would be rounded if it
// passed through a double, the sizes exceed 32 bits, and the times include fractions and a
// negative. The root has no parent, so its parent field holds the absent value.
const PersistedNode rootRow{0,
                            NodeID::absentRawValue,
                            "/",
                            NodeFlags::directory | NodeFlags::containsSourceControl,
                            ScanState::partial,
                            123456789012,
                            123456794112,
                            1000,
                            20,
                            7,
                            10.5,
                            900.25,
                            -3.5,
                            0,
                            std::numeric_limits<std::uint64_t>::max(),
                            {12, FileCategory::developerArtifacts, SafetyLevel::reviewRequired, 85,
                             ClassificationTraits::matchedRule},
                            ProjectMarkers::sourceControl | ProjectMarkers::cmake};

// The full key set of a node. It serves both as the expected output and as the list of keys
// removed one by one below, so a new field has to be added here to be covered by either.
const std::set<std::string> nodeKeys{"id",
                                     "parentID",
                                     "name",
                                     "flags",
                                     "state",
                                     "logicalSize",
                                     "allocatedSize",
                                     "fileCount",
                                     "directoryCount",
                                     "childCount",
                                     "modified",
                                     "newestModified",
                                     "accessed",
                                     "created",
                                     "fileIdentifier",
                                     "classification",
                                     "markers"};

const FileHashRecord hashed{"/a/b.bin", 77, 4096, 1000.0, "ab01", "cd02"};

TEST(PersistedRecords, JsonRoundTripAndKeys) {
    expectRoundTrip(rootRow, nodeKeys);
    // A smallItems row has an empty name and a real parent, the root with id 0; neither may be
    // mistaken for a missing value.
    auto smallItems = rootRow;
    smallItems.id = 5;
    smallItems.parentID = 0;
    smallItems.name = "";
    smallItems.flags = NodeFlags::smallItems;
    smallItems.classification = CompactClassification::unclassified;
    expectRoundTrip(smallItems, nodeKeys);

    expectRoundTrip(hashed, {"path", "fileIdentifier", "size", "modified", "partialHash", "fullHash"});
    // A hash that isn't known leaves its key out instead of writing null, and each of the two
    // hashes can be missing on its own.
    expectRoundTrip(FileHashRecord{"/a", 1, 2, 3.5, std::nullopt, std::nullopt},
                    {"path", "fileIdentifier", "size", "modified"});
    expectRoundTrip(FileHashRecord{"/a", 1, 2, 3.5, "p", std::nullopt},
                    {"path", "fileIdentifier", "size", "modified", "partialHash"});

    const Json json = rootRow;
    EXPECT_EQ(json.at("parentID"), 4294967295u);
    // Sets are stored as raw words: directory 0x0001 with source control 0x0100 gives 0x0101, and
    // the markers 0x4000 and 0x0100 give 0x4100. The category, in contrast, is stored by name.
    EXPECT_EQ(json.at("flags"), 0x0101);
    EXPECT_EQ(json.at("state"), 3);
    EXPECT_EQ(json.at("markers"), 0x4100);
    EXPECT_EQ(json.at("classification").at("category"), "developerArtifacts");
}

TEST(PersistedRecords, StrictReadersRefuseMissingKeysAndWrongTypes) {
    const Json node = rootRow;
    for (const auto& key : nodeKeys) {
        // Each round starts from an intact copy, so exactly one key is missing and the error can
        // only come from that one.
        auto broken = node;
        broken.erase(key);
        EXPECT_THROW(json::decode<PersistedNode>(broken), DecodingError) << key;
    }
    // Several numbers lie just past their limits: 4294967296 for 32 bits unsigned, 65536 for 16
    // bits and 2147483648 for 32 bits signed. They must raise an error, since a wrapped number
    // would look valid.
    const std::pair<std::string, Json> wrongNode[] = {
        {"id", -1},          {"parentID", 4294967296},  {"name", 3},       {"flags", 65536},
        {"state", 6},        {"fileCount", 2147483648}, {"modified", "x"}, {"classification", 1},
        {"markers", "none"}, {"fileIdentifier", 1.5},
    };
    for (const auto& [key, value] : wrongNode) {
        auto broken = node;
        broken[key] = value;
        EXPECT_THROW(json::decode<PersistedNode>(broken), DecodingError) << key << " " << value.dump();
    }

    const Json record = hashed;
    // Only these four keys are required in a hash record; the hashes are optional.
    for (const char* key : {"path", "fileIdentifier", "size", "modified"}) {
        auto broken = record;
        broken.erase(key);
        EXPECT_THROW(json::decode<FileHashRecord>(broken), DecodingError) << key;
    }
    // Optional doesn't mean unchecked: a hash that is present must still be text.
    auto wrongHash = record;
    wrongHash["fullHash"] = 5;
    EXPECT_THROW(json::decode<FileHashRecord>(wrongHash), DecodingError);
    // Null is read as "no hash" even though the writer leaves the key out.
    auto nullHashes = record;
    nullHashes["partialHash"] = nullptr;
    nullHashes["fullHash"] = nullptr;
    const auto read = json::decode<FileHashRecord>(nullHashes);
    EXPECT_FALSE(read.partialHash || read.fullHash);
}

// Two changes stand for the rest: one in a plain column, and one inside the nested classification,
// which must be compared by content too.
TEST(PersistedNode, EqualityCoversEveryColumn) {
    auto other = rootRow;
    other.newestModified += 1;
    EXPECT_NE(other, rootRow);
    other = rootRow;
    other.classification.traits = ClassificationTraits::inherited;
    EXPECT_NE(other, rootRow);
}

} // namespace
} // namespace sorvik
