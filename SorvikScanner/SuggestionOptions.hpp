// What the suggestion engine looks at and how many items it judges in full.
#pragma once

#include "SorvikCore/HashCombine.hpp"

#include <cstdint>

namespace sorvik {

struct SuggestionOptions {
    std::int64_t minimumSize = 0;               // smaller nodes, and whole subtrees, are not looked at
    std::int64_t largeImportantThreshold = 0;   // a high-risk item this large is shown as large but important
    std::int64_t unknownFileThreshold = 0;      // an unclassified file this large is shown as unknown
    std::int64_t unknownDirectoryThreshold = 0; // an unclassified folder this large is shown as unknown
    std::int64_t maximumCandidates = 0;         // most items judged in full per call

    friend bool operator==(const SuggestionOptions&, const SuggestionOptions&) = default;
};

} // namespace sorvik

template <> struct std::hash<sorvik::SuggestionOptions> {
    std::size_t operator()(const sorvik::SuggestionOptions& options) const noexcept {
        return sorvik::hashValues(options.minimumSize, options.largeImportantThreshold,
                                  options.unknownFileThreshold, options.unknownDirectoryThreshold,
                                  options.maximumCandidates);
    }
};
