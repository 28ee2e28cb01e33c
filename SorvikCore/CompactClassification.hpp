// The verdict reached for one node at scan time, small enough to sit beside every node of a scan
// of millions in one array slot; the full result is built only when a screen asks for a node.
#pragma once

#include "SorvikCore/ClassificationTraits.hpp"
#include "SorvikCore/FileCategory.hpp"
#include "SorvikCore/Json.hpp"
#include "SorvikCore/SafetyLevel.hpp"

#include <cstdint>
#include <functional>
#include <type_traits>

namespace sorvik {

// A default-constructed value is `unclassified`.
struct CompactClassification {
    std::uint16_t ruleIndex = 0; // 1-based position in the built-in rule catalogue; 0 is no rule
    FileCategory category = FileCategory::unknown;
    SafetyLevel safety = SafetyLevel::unknown;
    std::uint8_t confidencePercent = 20;
    ClassificationTraits traits = ClassificationTraits::fallback;

    // The value before, or without, any rule match.
    static const CompactClassification unclassified;

    constexpr double confidence() const { return confidencePercent / 100.0; }
    constexpr bool hasRule() const { return ruleIndex != 0; }

    friend constexpr bool operator==(const CompactClassification&, const CompactClassification&) = default;
};

inline constexpr CompactClassification CompactClassification::unclassified{
    0, FileCategory::unknown, SafetyLevel::unknown, 20, ClassificationTraits::fallback};

static_assert(sizeof(CompactClassification) == 6 && std::is_trivially_copyable_v<CompactClassification>);

void to_json(Json& json, const CompactClassification& classification);
// All five keys are required.
void from_json(const Json& json, CompactClassification& classification);

} // namespace sorvik

template <> struct std::hash<sorvik::CompactClassification> {
    std::size_t operator()(const sorvik::CompactClassification& classification) const noexcept;
};
