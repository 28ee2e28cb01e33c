// The user's latest verdict for each generic path pattern, as the knowledge base weighs it.
#pragma once

#include "SorvikCore/ClassificationFeedback.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sorvik {

class FeedbackSnapshot {
public:
    FeedbackSnapshot() = default;
    // Keeps, per pattern, the latest verdict; of equally timed ones the first in the list.
    explicit FeedbackSnapshot(const std::vector<ClassificationFeedback>& feedback);

    // The snapshot without any pattern, built once and shared.
    static const FeedbackSnapshot& empty();

    bool isEmpty() const { return byPattern_.empty(); }
    std::size_t count() const { return byPattern_.size(); }
    // The verdict stored for exactly this pattern.
    std::optional<ClassificationFeedback> feedbackForPattern(std::string_view pattern) const;
    const std::unordered_map<std::string, ClassificationFeedback>& byPattern() const { return byPattern_; }

    friend bool operator==(const FeedbackSnapshot&, const FeedbackSnapshot&) = default;

private:
    std::unordered_map<std::string, ClassificationFeedback> byPattern_;
};

} // namespace sorvik
