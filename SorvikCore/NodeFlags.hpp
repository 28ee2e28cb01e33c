// Sixteen yes/no facts about a node, kept as one 16-bit word per node. The kind of a node is
// derived from this word rather than stored beside it.
#pragma once

#include "SorvikCore/BitSet.hpp"
#include "SorvikCore/NodeKind.hpp"

#include <cstdint>
#include <type_traits>

namespace sorvik {

struct NodeFlags : BitSet<NodeFlags, std::uint16_t> {
    using BitSet::BitSet;

    static const NodeFlags directory;              // a folder; also set on packages
    static const NodeFlags package;                // a folder shown as one item; always with `directory`
    static const NodeFlags symbolicLink;           // a symbolic link; `directory` is not set
    static const NodeFlags hidden;                 // the name begins with "." or the entry is marked hidden
    static const NodeFlags smallItems;             // a small-items group
    static const NodeFlags hardLinkAlreadyCounted; // a further link of a file already counted; sizes are 0
    static const NodeFlags otherVolume;            // a mount point that was not descended
    static const NodeFlags containsCredentials;    // a credential-like file lies at or below
    static const NodeFlags containsSourceControl;  // a version-control repository lies at or below
    static const NodeFlags removed;                // removed from the tree with its subtree
    static const NodeFlags excluded;               // in the user's exclusions; not descended
    static const NodeFlags hardLinked;             // a regular file with two or more links
    // 0x1000 is reserved and never set.
    static const NodeFlags containsDatabase; // a database file lies at or below
    static const NodeFlags dataless;         // the content lives in cloud storage, not on this disk
    static const NodeFlags compressed;       // stored compressed by the file system

    // The only flags the tree copies from a folder's listing into every ancestor.
    static const NodeFlags propagating;

    // The kind the word implies: a group is `smallItems` whatever else is set, then a link, then a
    // package (which also carries `directory`), then a folder; anything else is a file.
    constexpr NodeKind kind() const;
};

inline constexpr NodeFlags NodeFlags::directory{0x0001};
inline constexpr NodeFlags NodeFlags::package{0x0002};
inline constexpr NodeFlags NodeFlags::symbolicLink{0x0004};
inline constexpr NodeFlags NodeFlags::hidden{0x0008};
inline constexpr NodeFlags NodeFlags::smallItems{0x0010};
inline constexpr NodeFlags NodeFlags::hardLinkAlreadyCounted{0x0020};
inline constexpr NodeFlags NodeFlags::otherVolume{0x0040};
inline constexpr NodeFlags NodeFlags::containsCredentials{0x0080};
inline constexpr NodeFlags NodeFlags::containsSourceControl{0x0100};
inline constexpr NodeFlags NodeFlags::removed{0x0200};
inline constexpr NodeFlags NodeFlags::excluded{0x0400};
inline constexpr NodeFlags NodeFlags::hardLinked{0x0800};
inline constexpr NodeFlags NodeFlags::containsDatabase{0x2000};
inline constexpr NodeFlags NodeFlags::dataless{0x4000};
inline constexpr NodeFlags NodeFlags::compressed{0x8000};
inline constexpr NodeFlags NodeFlags::propagating{containsCredentials, containsSourceControl,
                                                  containsDatabase};

constexpr NodeKind NodeFlags::kind() const {
    if (contains(smallItems))
        return NodeKind::smallItems;
    if (contains(symbolicLink))
        return NodeKind::symbolicLink;
    if (contains(package))
        return NodeKind::package;
    if (contains(directory))
        return NodeKind::directory;
    return NodeKind::file;
}

// The tree keeps one flag word per node in a plain array.
static_assert(sizeof(NodeFlags) == 2 && std::is_trivially_copyable_v<NodeFlags>);

} // namespace sorvik

template <> struct std::hash<sorvik::NodeFlags> : sorvik::BitSetHash<sorvik::NodeFlags> {};
