// The item kinds a rule accepts, as an 8-bit set. A small-items group has no bit and is accepted by
// no filter.
#pragma once

#include "SorvikCore/BitSet.hpp"
#include "SorvikCore/NodeKind.hpp"

#include <cstdint>

namespace sorvik {

struct KindFilter : BitSet<KindFilter, std::uint8_t> {
    using BitSet::BitSet;

    static const KindFilter file;
    static const KindFilter directory;
    static const KindFilter package;
    static const KindFilter symbolicLink;
    static const KindFilter directoryOrPackage;
    static const KindFilter anyItem; // files, folders and packages; not symbolic links

    constexpr bool accepts(NodeKind kind) const;
};

inline constexpr KindFilter KindFilter::file{0x01};
inline constexpr KindFilter KindFilter::directory{0x02};
inline constexpr KindFilter KindFilter::package{0x04};
inline constexpr KindFilter KindFilter::symbolicLink{0x08};
inline constexpr KindFilter KindFilter::directoryOrPackage{0x06};
inline constexpr KindFilter KindFilter::anyItem{0x07};

constexpr bool KindFilter::accepts(NodeKind kind) const {
    switch (kind) {
    case NodeKind::directory:
        return contains(directory);
    case NodeKind::file:
        return contains(file);
    case NodeKind::package:
        return contains(package);
    case NodeKind::symbolicLink:
        return contains(symbolicLink);
    case NodeKind::smallItems:
        break;
    }
    return false;
}

} // namespace sorvik

template <> struct std::hash<sorvik::KindFilter> : sorvik::BitSetHash<sorvik::KindFilter> {};
