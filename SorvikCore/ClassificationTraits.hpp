// How a node's compact verdict came about, in eight bits.
#pragma once

#include "SorvikCore/BitSet.hpp"

#include <cstdint>

namespace sorvik {

struct ClassificationTraits : BitSet<ClassificationTraits, std::uint8_t> {
    using BitSet::BitSet;

    static const ClassificationTraits matchedRule;    // a catalogue rule matched the item itself
    static const ClassificationTraits inherited;      // the verdict is the nearest classified ancestor's
    static const ClassificationTraits coversContents; // the rule covers the whole subtree
    static const ClassificationTraits protectedPath;  // the safety was raised to a protection floor
    static const ClassificationTraits recentlyActive; // modified within the rule's activity window
    static const ClassificationTraits unmodifiedLongEnough; // untouched for the rule's number of days
    static const ClassificationTraits reproducible;         // can be regenerated
    static const ClassificationTraits fallback;             // not taken as the node's definite category
};

inline constexpr ClassificationTraits ClassificationTraits::matchedRule{0x01};
inline constexpr ClassificationTraits ClassificationTraits::inherited{0x02};
inline constexpr ClassificationTraits ClassificationTraits::coversContents{0x04};
inline constexpr ClassificationTraits ClassificationTraits::protectedPath{0x08};
inline constexpr ClassificationTraits ClassificationTraits::recentlyActive{0x10};
inline constexpr ClassificationTraits ClassificationTraits::unmodifiedLongEnough{0x20};
inline constexpr ClassificationTraits ClassificationTraits::reproducible{0x40};
inline constexpr ClassificationTraits ClassificationTraits::fallback{0x80};

static_assert(sizeof(ClassificationTraits) == 1 && std::is_trivially_copyable_v<ClassificationTraits>);

} // namespace sorvik

template <>
struct std::hash<sorvik::ClassificationTraits> : sorvik::BitSetHash<sorvik::ClassificationTraits> {};
