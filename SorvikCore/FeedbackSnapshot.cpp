#include "SorvikCore/FeedbackSnapshot.hpp"

namespace sorvik {

FeedbackSnapshot::FeedbackSnapshot(const std::vector<ClassificationFeedback>& feedback) {
    byPattern_.reserve(feedback.size());
    for (const auto& verdict : feedback) {
        const auto [stored, inserted] = byPattern_.try_emplace(verdict.genericPattern, verdict);
        if (!inserted && stored->second.createdAt < verdict.createdAt)
            stored->second = verdict;
    }
}

const FeedbackSnapshot& FeedbackSnapshot::empty() {
    static const FeedbackSnapshot none;
    return none;
}

std::optional<ClassificationFeedback> FeedbackSnapshot::feedbackForPattern(std::string_view pattern) const {
    const auto found = byPattern_.find(std::string(pattern));
    if (found == byPattern_.end())
        return std::nullopt;
    return found->second;
}

} // namespace sorvik
