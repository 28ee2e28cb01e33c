/*
 * Reduces a list of verdicts to one per pattern in a hash map, whose hash and equality both work
 * on canonical text.
 */
#include "SorvikCore/FeedbackSnapshot.hpp"

#include "SorvikCore/Text.hpp"

#include <functional>

namespace sorvik {

// Equal patterns must hash alike, so other text is canonicalised first: a precomposed é and e plus
// a combining accent meet in one bucket. The standard gives string and string_view the same hash
// for the same characters, so both branches agree.
std::size_t FeedbackSnapshot::PatternHash::operator()(std::string_view pattern) const {
    // ASCII text is its own canonical form; hashing it as it is spares an allocation per lookup.
    if (text::isAscii(pattern))
        return std::hash<std::string_view>{}(pattern);
    return std::hash<std::string>{}(text::canonical(pattern));
}

bool FeedbackSnapshot::PatternEqual::operator()(std::string_view a, std::string_view b) const {
    return text::canonicallyEqual(a, b);
}

FeedbackSnapshot::FeedbackSnapshot(const std::vector<ClassificationFeedback>& feedback) {
    byPattern_.reserve(feedback.size());
    for (const auto& verdict : feedback) {
        const auto [stored, inserted] = byPattern_.try_emplace(verdict.genericPattern, verdict);
        // The strict comparison lets the earlier entry win a tie. Replacing the verdict leaves the
        // key in its first spelling.
        if (!inserted && stored->second.createdAt < verdict.createdAt)
            stored->second = verdict;
    }
}

const FeedbackSnapshot& FeedbackSnapshot::empty() {
    static const FeedbackSnapshot none;
    return none;
}

std::optional<ClassificationFeedback> FeedbackSnapshot::feedbackForPattern(std::string_view pattern) const {
    const auto found = byPattern_.find(pattern);
    if (found == byPattern_.end())
        return std::nullopt;
    return found->second;
}

} // namespace sorvik
