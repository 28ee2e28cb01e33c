// One item proposed for cleanup, or put forward by the user, with the verdict behind it and the
// section it is shown in. Identified by its path.
#pragma once

#include "SorvikCore/ClassificationResult.hpp"
#include "SorvikCore/Date.hpp"
#include "SorvikCore/FileCategory.hpp"
#include "SorvikCore/Json.hpp"
#include "SorvikCore/NodeID.hpp"
#include "SorvikCore/NodeKind.hpp"
#include "SorvikCore/SafetyLevel.hpp"
#include "SorvikCore/SuggestionGroup.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace sorvik {

class CleanupCandidate {
public:
    struct Fields {
        // The item's node in the scan tree it came from, if it came from one.
        std::optional<NodeID> nodeID{};
        // The item's path; its file URL in JSON.
        std::string url{};
        std::string name{};
        NodeKind kind = NodeKind::file;
        // The figure that every reclaimable total adds up.
        std::int64_t allocatedBytes = 0;
        // Only shown.
        std::int64_t logicalBytes = 0;
        ClassificationResult classification{};
        SuggestionGroup group = SuggestionGroup::unknownItems;
        std::optional<Date> modifiedAt{};
        std::optional<Date> accessedAt{};
        bool appearsActivelyUsed = false;
        // The duplicate group the item is a copy of.
        std::optional<std::string> duplicateGroupID{};

        friend bool operator==(const Fields&, const Fields&) = default;
    };

    CleanupCandidate() = default;
    // Stores the fields unchanged; the identity is the path of `url` without a trailing slash.
    explicit CleanupCandidate(Fields fields);

    const std::string& id() const { return id_; }
    const std::optional<NodeID>& nodeID() const { return fields_.nodeID; }
    const std::string& url() const { return fields_.url; }
    const std::string& name() const { return fields_.name; }
    NodeKind kind() const { return fields_.kind; }
    std::int64_t allocatedBytes() const { return fields_.allocatedBytes; }
    std::int64_t logicalBytes() const { return fields_.logicalBytes; }
    const ClassificationResult& classification() const { return fields_.classification; }
    SuggestionGroup group() const { return fields_.group; }
    const std::optional<Date>& modifiedAt() const { return fields_.modifiedAt; }
    const std::optional<Date>& accessedAt() const { return fields_.accessedAt; }
    bool appearsActivelyUsed() const { return fields_.appearsActivelyUsed; }
    const std::optional<std::string>& duplicateGroupID() const { return fields_.duplicateGroupID; }
    const Fields& fields() const { return fields_; }

    SafetyLevel safetyLevel() const { return fields_.classification.safetyLevel(); }
    FileCategory category() const { return fields_.classification.category(); }

    friend bool operator==(const CleanupCandidate&, const CleanupCandidate&) = default;

    // Strict; the identity is read as written, not worked out from the URL again.
    friend void from_json(const Json& json, CleanupCandidate& candidate);

private:
    std::string id_;
    Fields fields_;
};

void to_json(Json& json, const CleanupCandidate& candidate);

} // namespace sorvik
