// Why a requested item is not moved to the Trash, with the sentence the review shows for it.
#pragma once

#include <string>

namespace sorvik {

class CleanupSkipReason {
public:
    // In declaration order; only the first two carry a text.
    enum class Case {
        protectedLocation,
        coveredBySelectedFolder,
        protectedClassification,
        highRiskNotConfirmed,
        notFound,
        changedSinceScan,
        outsideScanScope,
        symbolicLinkInPath,
        alreadyInTrash,
        lastCopyOfDuplicate,
        scanRoot,
        notAnItem,
        locked,
        notAccessible,
        checkFailed,
    };

    // A case without a text; the two cases with one are made by their own functions.
    CleanupSkipReason(Case which) : which_(which) {}
    // Carries the protected-path verdict's explanation.
    static CleanupSkipReason protectedLocation(std::string explanation);
    // Carries the last component of the selected folder.
    static CleanupSkipReason coveredBySelectedFolder(std::string folderName);

    Case which() const { return which_; }
    const std::string& text() const { return text_; }
    std::string message() const;

    friend bool operator==(const CleanupSkipReason&, const CleanupSkipReason&) = default;

private:
    CleanupSkipReason(Case which, std::string text) : which_(which), text_(std::move(text)) {}

    Case which_;
    std::string text_;
};

} // namespace sorvik
