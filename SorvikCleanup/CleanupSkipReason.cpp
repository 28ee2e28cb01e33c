/*
 * Turns a skip reason into the sentence shown for it. The two factory functions store a text with
 * the case, and message() either returns that text, places it in a localised sentence, or ignores
 * it and looks up a fixed one. The table and the enum are tied only by position, so they must
 * change together.
 */
#include "SorvikCleanup/CleanupSkipReason.hpp"

#include "SorvikCore/L10n.hpp"

#include <array>
#include <string_view>
#include <utility>

namespace sorvik {

namespace {

// The views own nothing, so a row may only point at storage that lasts as long as the table, as
// string literals do.
struct Text {
    std::string_view key;
    std::string_view english;
};

// Indexed by case; the two cases with a text of their own have no fixed sentence.
constexpr std::array<Text, 15> texts{{
    {"", ""},
    {"skip.covered", "Included in the selected folder \u201C%@\u201D."},
    {"skip.protected", "This item is protected. Sorvik will not move it."},
    {"skip.highRisk", "High-risk item. Confirm it individually in the review before it can be moved."},
    {"skip.notFound",
     "The item no longer exists at this location. It may have been moved or removed already."},
    {"skip.changed", "The item was replaced or changed since the scan. Rescan before cleaning it up."},
    {"skip.scope", "The item is outside the folder that was scanned."},
    {"skip.symlink", "A folder on the way to this item is now a symbolic link, so Sorvik cannot be sure what "
                     "would be moved."},
    {"skip.trash", "The item is already in the Trash."},
    {"skip.lastCopy",
     "Every copy of this duplicate was selected. Sorvik keeps one copy so the file is not lost."},
    {"skip.root", "The scanned folder itself cannot be moved to the Trash."},
    {"skip.notItem", "This entry groups many small files and is not a single item that can be moved."},
    {"skip.locked", "The item is locked (immutable or append-only). Unlock it first if you really want to "
                    "remove it."},
    {"skip.notAccessible",
     "Sorvik cannot read this item's details (permission denied), so it cannot confirm it "
     "is the same item that was scanned."},
    {"skip.checkFailed", "Sorvik could not check this item, so it stays where it is."},
}};

} // namespace

// The explanation becomes the whole message, so it must already be a complete sentence for the
// user.
CleanupSkipReason CleanupSkipReason::protectedLocation(std::string explanation) {
    return CleanupSkipReason(Case::protectedLocation, std::move(explanation));
}

CleanupSkipReason CleanupSkipReason::coveredBySelectedFolder(std::string folderName) {
    return CleanupSkipReason(Case::coveredBySelectedFolder, std::move(folderName));
}

std::string CleanupSkipReason::message() const {
    // The case's number is the row: locked is 12 and finds "skip.locked". A case inserted in the
    // enum without a row at the same place would shift every later sentence by one.
    const auto& entry = texts[static_cast<std::size_t>(which_)];
    switch (which_) {
    case Case::protectedLocation:
        return text_;
    case Case::coveredBySelectedFolder:
        // The stored folder name takes the place of %@ in the sentence.
        return L10n::format(entry.key, entry.english, {FormatArgument(text_)});
    default:
        return L10n::string(entry.key, entry.english);
    }
}

} // namespace sorvik
