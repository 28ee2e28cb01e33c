#include "SorvikCore/FileNode.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

CompactClassification compact(SafetyLevel safety) {
    auto classification = CompactClassification::unclassified;
    classification.safety = safety;
    return classification;
}

ClassificationResult verdict(SafetyLevel safety) {
    ClassificationResult::Fields fields;
    fields.safetyLevel = safety;
    fields.ruleIdentifier = "test.rule";
    return ClassificationResult(fields);
}

FileNode sample() {
    FileNode node;
    node.id = NodeID(7);
    node.parentID = NodeID(2);
    node.url = "/Users/ann/My Files/report 100%.pdf";
    node.name = "report 100%.pdf";
    node.kind = NodeKind::file;
    node.byteSize = 1000;
    node.allocatedByteSize = 4096;
    node.fileCount = 1;
    node.modifiedAt = Date{-3600};
    node.category = FileCategory::documents;
    node.compactClassification = compact(SafetyLevel::reviewRequired);
    node.scanState = ScanState::complete;
    node.depth = 3;
    return node;
}

TEST(FileNode, EligibilityForTheCleanupReview) {
    struct Case {
        const char* what;
        NodeKind kind;
        std::int64_t depth;
        SafetyLevel compactSafety;
        std::optional<SafetyLevel> fullSafety;
        NodeFlags flags;
        bool eligible;
    };
    const std::vector<Case> cases{
        {"a reviewed file", NodeKind::file, 2, SafetyLevel::reviewRequired, {}, {}, true},
        {"high risk is for the review to decide", NodeKind::file, 2, SafetyLevel::highRisk, {}, {}, true},
        {"unknown too", NodeKind::file, 2, SafetyLevel::unknown, {}, {}, true},
        {"a package",
         NodeKind::package,
         1,
         SafetyLevel::safe,
         {},
         NodeFlags::directory | NodeFlags::package,
         true},
        {"a group", NodeKind::smallItems, 2, SafetyLevel::safe, {}, NodeFlags::smallItems, false},
        {"the root", NodeKind::directory, 0, SafetyLevel::safe, {}, NodeFlags::directory, false},
        {"compact protected", NodeKind::file, 2, SafetyLevel::protected_, {}, {}, false},
        {"the full verdict lifts protection",
         NodeKind::file,
         2,
         SafetyLevel::protected_,
         SafetyLevel::reviewRequired,
         {},
         true},
        {"the full verdict protects",
         NodeKind::file,
         2,
         SafetyLevel::safe,
         SafetyLevel::protected_,
         {},
         false},
        {"already removed", NodeKind::file, 2, SafetyLevel::safe, {}, NodeFlags::removed, false},
    };
    for (const auto& c : cases) {
        auto node = sample();
        node.kind = c.kind;
        node.depth = c.depth;
        node.flags = c.flags;
        node.compactClassification = compact(c.compactSafety);
        node.isProtected = c.compactSafety == SafetyLevel::protected_;
        if (c.fullSafety)
            node.classification = verdict(*c.fullSafety);
        EXPECT_EQ(node.isEligibleForReview(), c.eligible) << c.what;
        EXPECT_EQ(node.effectiveSafety(), c.fullSafety.value_or(c.compactSafety)) << c.what;
    }
}

TEST(FileNode, KindQuestions) {
    struct Case {
        NodeKind kind;
        bool container, group;
    };
    for (const auto& c : std::vector<Case>{{NodeKind::directory, true, false},
                                           {NodeKind::package, true, false},
                                           {NodeKind::file, false, false},
                                           {NodeKind::symbolicLink, false, false},
                                           {NodeKind::smallItems, false, true}}) {
        auto node = sample();
        node.kind = c.kind;
        EXPECT_EQ(node.isContainer(), c.container) << rawValue(c.kind);
        EXPECT_EQ(node.isSmallItemsGroup(), c.group) << rawValue(c.kind);
    }
}

TEST(FileNode, SizeForEachMode) {
    auto node = sample();
    EXPECT_EQ(node.size(SizeMode::allocated), 4096);
    EXPECT_EQ(node.size(SizeMode::logical), 1000);
    node.allocatedByteSize.reset();
    EXPECT_EQ(node.size(SizeMode::allocated), 1000);
    EXPECT_EQ(node.path(), "/Users/ann/My Files/report 100%.pdf");
}

TEST(FileNode, RecordsDifferingOnlyInTheirVerdictAreUnequal) {
    auto withVerdict = sample();
    withVerdict.classification = verdict(SafetyLevel::safe);
    EXPECT_NE(sample(), withVerdict);
    EXPECT_EQ(std::hash<FileNode>{}(sample()), std::hash<FileNode>{}(sample()));
    EXPECT_NE(std::hash<FileNode>{}(sample()), std::hash<FileNode>{}(withVerdict));
}

TEST(FileNode, JsonRoundTripWithFileURLs) {
    auto folder = sample();
    folder.kind = NodeKind::directory;
    folder.url = "/Users/ann/Caf\xC3\xA9";
    auto root = sample();
    root.kind = NodeKind::directory;
    root.url = "/";
    root.parentID.reset();
    auto judged = sample();
    judged.classification = verdict(SafetyLevel::lowRisk);
    struct Case {
        FileNode node;
        std::string url;
    };
    for (const auto& c : std::vector<Case>{{sample(), "file:///Users/ann/My%20Files/report%20100%25.pdf"},
                                           {folder, "file:///Users/ann/Caf%C3%A9/"},
                                           {root, "file:///"},
                                           {judged, "file:///Users/ann/My%20Files/report%20100%25.pdf"}}) {
        const Json json = c.node;
        EXPECT_EQ(json.at("url"), c.url);
        EXPECT_EQ(json.get<FileNode>(), c.node) << json.dump();
    }
}

TEST(FileNode, JsonLeavesOutAbsentFieldsAndRequiresTheOthers) {
    auto node = sample();
    node.allocatedByteSize.reset();
    const Json json = node;
    for (const auto* absent :
         {"allocatedByteSize", "newestModifiedAt", "accessedAt", "createdAt", "classification"})
        EXPECT_FALSE(json.contains(absent)) << absent;
    EXPECT_EQ(json.at("modifiedAt"), -3600);
    EXPECT_EQ(json.at("scanState"), 2);
    EXPECT_EQ(json.at("kind"), "file");

    for (const auto* required : {"id", "url", "name", "kind", "flags", "byteSize", "childCount", "fileCount",
                                 "compactClassification", "isProtected", "scanState", "depth"}) {
        auto broken = json;
        broken.erase(required);
        EXPECT_THROW(broken.get<FileNode>(), DecodingError) << required;
    }
    auto notAURL = json;
    notAURL["url"] = "https://example.com/x";
    EXPECT_THROW(notAURL.get<FileNode>(), DecodingError);
}

} // namespace
} // namespace sorvik
