// What a scan root inherits from the folders above it: a listed folder hands its children their
// inherited classification and its project markers, but a root has no listed parent, so its
// ancestors are walked once before the scan to classify the root as a listing would have.
#pragma once

#include "SorvikClassification/ClassificationEngine.hpp"
#include "SorvikCore/CompactClassification.hpp"
#include "SorvikCore/Date.hpp"
#include "SorvikCore/NodeKind.hpp"
#include "SorvikCore/ProjectMarkers.hpp"
#include "SorvikScanner/FileEnumerator.hpp"
#include "SorvikScanner/FileSystemIdentity.hpp"
#include "SorvikScanner/ScanWorkItem.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace sorvik {

// The enumerator outlives the resolver.
class AncestorContextResolver {
public:
    struct RootContext {
        // The root's own classification in the context of its ancestors.
        CompactClassification classification = CompactClassification::unclassified;
        // From the nearest ancestor that hands one down, and the path of the one whose rule covers
        // its contents.
        std::optional<CompactClassification> inherited;
        std::optional<std::string> inheritedFromPath;
        // Of the root's parent; empty when the root is the first folder of the walk.
        ProjectMarkers parentMarkers;
        NodeKind kind = NodeKind::directory; // or package, by the root's name
        // Of the root itself, not following a link; none when it cannot be examined.
        std::optional<FileSystemIdentity> identity;
        double modified = 0; // seconds since 2001; 0 when unknown

        // The work item that starts a scan at the root, whose normalised path is `root`.
        ScanWorkItem workItem(const ClassificationEngine& classifier, std::string root) const;

        friend bool operator==(const RootContext&, const RootContext&) = default;
    };

    AncestorContextResolver(ClassificationEngine classifier, const FileEnumerator& enumerator);

    // Walks from the home folder (for a root at or below it) or from "/" down to the root, listing
    // every folder above the root once for its markers. Never fails: a folder that cannot be listed
    // gives no markers, and a root that cannot be examined no identity.
    RootContext rootContext(std::string_view root, Date now) const;

private:
    ClassificationEngine classifier_;
    const FileEnumerator& enumerator_;
};

} // namespace sorvik
