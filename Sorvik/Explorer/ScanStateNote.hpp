// What the explorer says of a node the scan did not read whole, a folder it could not open, one
// whose listing stopped early or one with entries it could not examine, or of a folder that holds
// such a node below it: the state's title and the reason the scan met at the path not read, and
// sizes and counts read as lower bounds. Main thread.
#pragma once

#include "SorvikCore/FileNode.hpp"
#include "SorvikCore/ScanIssue.hpp"
#include "SorvikCore/ScanState.hpp"

#include <QString>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace sorvik {

struct ScanStateNote {
    ScanState state;
    QString title;
    QString reason;
    // The part not read lies below the node, which was itself read.
    bool below = false;
    // The part not read is entries of the folder read in part, which could not be examined.
    bool entries = false;

    // Partially scanned or not accessible: what the node holds is not all known.
    static bool applies(ScanState state);
    // None for a node read whole. The reason is that of the scan's failure at the path, else, for a
    // folder read in part, at one of its entries, else a plain one for the state.
    static std::optional<ScanStateNote> of(ScanState state, std::string_view path,
                                           const std::vector<ScanIssue>& issues);
    static std::optional<ScanStateNote> of(const FileNode& node, const std::vector<ScanIssue>& issues) {
        return of(node.scanState, node.path(), issues);
    }

    // For a node read whole that holds, below it at `path`, a folder in the `unread` state.
    static ScanStateNote holding(ScanState unread, std::string_view path,
                                 const std::vector<ScanIssue>& issues);

    // "Not accessible — Permission denied", "Holds an unreadable folder — Permission denied".
    QString line() const;
    // Why the contents are not all known, as a sentence.
    QString explanation() const;
    // A lower bound, or an em dash where nothing could be counted.
    QString count(std::int64_t counted) const;
};

} // namespace sorvik
