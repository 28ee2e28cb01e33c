// One node of a scan tree as a self-contained record, made on demand for the screens: a snapshot
// that later changes to the tree do not reach. Carries the full verdict once a screen has attached
// one; until then only the compact one.
#pragma once

#include "SorvikCore/ClassificationResult.hpp"
#include "SorvikCore/CompactClassification.hpp"
#include "SorvikCore/Date.hpp"
#include "SorvikCore/FileCategory.hpp"
#include "SorvikCore/Json.hpp"
#include "SorvikCore/NodeFlags.hpp"
#include "SorvikCore/NodeID.hpp"
#include "SorvikCore/NodeKind.hpp"
#include "SorvikCore/SafetyLevel.hpp"
#include "SorvikCore/ScanState.hpp"
#include "SorvikCore/SizeMode.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace sorvik {

struct FileNode {
    NodeID id;                      // also the record's identity in lists
    std::optional<NodeID> parentID; // none for the root
    // The item's location as a path; a small-items group has its folder's. As JSON it is the file
    // URL, marked as a folder (a trailing "/") for folders, packages and groups.
    std::string url;
    std::string name; // the last path component, or the group's text
    NodeKind kind = NodeKind::file;
    NodeFlags flags;
    std::int64_t byteSize = 0;                     // logical; subtree total for folders
    std::optional<std::int64_t> allocatedByteSize; // on disk; subtree total for folders
    std::int64_t childCount = 0;
    std::int64_t fileCount = 0;
    std::optional<Date> modifiedAt;
    std::optional<Date> newestModifiedAt; // newest in the subtree
    std::optional<Date> accessedAt;
    std::optional<Date> createdAt;
    std::optional<FileCategory> category;
    CompactClassification compactClassification;
    std::optional<ClassificationResult> classification; // the only field set after construction
    bool isProtected = false; // the compact safety was protected when the record was made
    ScanState scanState = ScanState::complete;
    std::int64_t depth = 0; // number of ancestors

    const std::string& path() const { return url; }
    // The full verdict's level when one is attached, else the compact one's.
    SafetyLevel effectiveSafety() const;
    bool isContainer() const { return sorvik::isContainer(kind); }
    bool isSmallItemsGroup() const { return kind == NodeKind::smallItems; }
    // The allocated size falls back to the logical one when unknown.
    std::int64_t size(SizeMode mode) const;
    // Whether the node may be added to the cleanup review: not a group, not the root, not
    // protected by its effective verdict, not already removed.
    bool isEligibleForReview() const;

    friend bool operator==(const FileNode&, const FileNode&) = default;
};

void to_json(Json& json, const FileNode& node);
// Absent optional fields may be missing; every other key is required.
void from_json(const Json& json, FileNode& node);

} // namespace sorvik

template <> struct std::hash<sorvik::FileNode> {
    std::size_t operator()(const sorvik::FileNode& node) const noexcept;
};
