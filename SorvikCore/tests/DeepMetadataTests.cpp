/*
 * Checks how DeepMetadata is written to JSON and read back. One fully filled record and a table
 * with the name, JSON value and required flag of its fields drive most of the checks, which break
 * the JSON one key at a time. Flags and lists are required and written even when false or empty;
 * the other fields are optional, left out when unset, and accept null as unset. A new field has to
 * be added to both the record and the table.
 */
#include "SorvikCore/DeepMetadata.hpp"

#include <gtest/gtest.h>
#include <limits>
#include <set>

namespace sorvik {
namespace {

// Every field set to a value of its own, so that a key read into the wrong field shows.
DeepMetadata everyFieldSet() {
    // The values go in by position and have to follow the member order. The flags are true here
    // while their default is false, so a flag lost on the way shows.
    return DeepMetadata{
        "public.folder",
        "Folder",
        "someone",
        "staff",
        "rwxr-xr-x",
        std::int64_t{3},
        std::numeric_limits<std::uint64_t>::max(),
        "0A1B2C3D-0000-4000-8000-000000000001",
        "Macintosh HD",
        true,
        true,
        true,
        "../target",
        "org.sorvik.Fixture",
        "Fixture",
        "2.1",
        "Signed by Fixture Maker",
        {"user.xdg.origin.url", "user.comment"},
        "Browser",
        Date{700'000'000.5},
        {"https://sorvik.test/file.zip", "https://sorvik.test/"},
        true,
        {"Permission denied"},
    };
}

// Ties a JSON key to its expected value and to whether the reader throws when the key is missing
// or null.
struct Field {
    const char* name;
    Json value;
    bool required;
};

// The fields in their order, with the JSON each takes in everyFieldSet().
const std::vector<Field> fields{
    {"typeIdentifier", "public.folder", false},
    {"typeDescription", "Folder", false},
    {"ownerName", "someone", false},
    {"groupName", "staff", false},
    {"permissions", "rwxr-xr-x", false},
    {"linkCount", 3, false},
    {"fileIdentifier", std::numeric_limits<std::uint64_t>::max(), false},
    {"volumeIdentifier", "0A1B2C3D-0000-4000-8000-000000000001", false},
    {"volumeName", "Macintosh HD", false},
    {"isHidden", true, true},
    {"isPackage", true, true},
    {"isSymbolicLink", true, true},
    {"symbolicLinkDestination", "../target", false},
    {"bundleIdentifier", "org.sorvik.Fixture", false},
    {"bundleName", "Fixture", false},
    {"bundleVersion", "2.1", false},
    {"codeSignature", "Signed by Fixture Maker", false},
    {"extendedAttributeNames", Json::array({"user.xdg.origin.url", "user.comment"}), true},
    {"quarantineAgent", "Browser", false},
    {"quarantineDate", 700'000'000.5, false},
    {"downloadSources", Json::array({"https://sorvik.test/file.zip", "https://sorvik.test/"}), true},
    {"isDataless", true, true},
    {"errors", Json::array({"Permission denied"}), true},
};

TEST(DeepMetadata, WritesEachFieldUnderItsNameAndReadsItBack) {
    const Json json = everyFieldSet();
    std::set<std::string> names;
    for (const auto& field : fields) {
        names.insert(field.name);
        EXPECT_EQ(json.at(field.name), field.value) << field.name;
    }
    // An equal count means the writer adds no key that the table lacks.
    EXPECT_EQ(json.size(), names.size());
    EXPECT_EQ(json.get<DeepMetadata>(), everyFieldSet());
}

TEST(DeepMetadata, EmptyRecordWritesOnlyFlagsAndLists) {
    const Json json = DeepMetadata{};
    // The seven required keys are the ones written, in alphabetical order rather than in member
    // order.
    EXPECT_EQ(json.dump(),
              R"({"downloadSources":[],"errors":[],"extendedAttributeNames":[],)"
              R"("isDataless":false,"isHidden":false,"isPackage":false,"isSymbolicLink":false})");
    EXPECT_EQ(json.get<DeepMetadata>(), DeepMetadata{});
}

TEST(DeepMetadata, MissingOrNullKeysFailOnlyWhenRequired) {
    for (const auto& field : fields) {
        Json missing = everyFieldSet();
        missing.erase(field.name);
        Json null = everyFieldSet();
        null[field.name] = nullptr;
        for (const auto& json : {missing, null}) {
            if (field.required) {
                EXPECT_THROW(json.get<DeepMetadata>(), DecodingError) << field.name;
            } else {
                EXPECT_NO_THROW(json.get<DeepMetadata>()) << field.name;
                // For an optional key, null reads as unset, so writing the record again gives the
                // JSON without that key in both passes.
                EXPECT_EQ(Json(json.get<DeepMetadata>()), missing) << field.name;
            }
        }
    }
}

TEST(DeepMetadata, ValuesOfTheWrongKindFailTheRecord) {
    // These values are not converted to the wanted kind: "3", 1.5 and true are refused as a link
    // count, and 1 as a flag. One bad element fails a whole list, and a wrong value fails the
    // record even when the field is optional.
    const std::vector<std::pair<const char*, Json>> cases{
        {"typeIdentifier", 5},
        {"linkCount", "3"},
        {"linkCount", 1.5},
        {"linkCount", true},
        {"fileIdentifier", -1},
        {"isHidden", 1},
        {"isDataless", "false"},
        {"extendedAttributeNames", Json::array({"user.comment", 2})},
        {"extendedAttributeNames", "user.comment"},
        {"errors", Json::object()},
        {"quarantineDate", "yesterday"},
        {"downloadSources", nullptr},
    };
    for (const auto& [key, value] : cases) {
        Json json = everyFieldSet();
        json[key] = value;
        EXPECT_THROW(json.get<DeepMetadata>(), DecodingError) << key << " = " << value;
    }
    // The record itself must be a JSON object.
    EXPECT_THROW(Json::array().get<DeepMetadata>(), DecodingError);
}

TEST(DeepMetadata, UnknownKeysAreIgnored) {
    Json json = everyFieldSet();
    json["somethingNew"] = Json::object({{"x", 1}});
    // Extra keys are dropped on reading, so the result equals the record without them.
    EXPECT_EQ(json.get<DeepMetadata>(), everyFieldSet());
}

} // namespace
} // namespace sorvik
