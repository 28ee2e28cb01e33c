// What a running duplicate search reports: its stage and how far the stage has got. No stored form.
#pragma once

#include "SorvikCore/EnumTable.hpp"

#include <cstdint>
#include <optional>
#include <string_view>

namespace sorvik {

struct DuplicateScanProgress {
    // Reported in this order, from the first stage to the last.
    enum class Stage { groupingBySize, comparingMetadata, partialHashing, fullHashing, finished };

    Stage stage = Stage::groupingBySize;
    std::int64_t candidatesTotal = 0;
    std::int64_t candidatesProcessed = 0;
    std::int64_t bytesHashed = 0;

    // The screen skips a report equal to the last one shown.
    friend bool operator==(const DuplicateScanProgress&, const DuplicateScanProgress&) = default;
};

inline constexpr EnumTable<DuplicateScanProgress::Stage, 5> duplicateScanStageTable{
    {"groupingBySize", "comparingMetadata", "partialHashing", "fullHashing", "finished"}};

constexpr std::string_view rawValue(DuplicateScanProgress::Stage stage) {
    return duplicateScanStageTable.name(stage);
}

// Exact, case-sensitive match of a case name.
constexpr std::optional<DuplicateScanProgress::Stage> duplicateScanStageFromRawValue(std::string_view text) {
    return duplicateScanStageTable.parse(text);
}

} // namespace sorvik
