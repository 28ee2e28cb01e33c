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
    // Patterns are texts, equal when canonically equivalent.
    struct PatternHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view pattern) const;
    };
    struct PatternEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };
    using Map = std::unordered_map<std::string, ClassificationFeedback, PatternHash, PatternEqual>;

    FeedbackSnapshot() = default;
    // Keeps, per pattern, the latest verdict; of equally timed ones the first in the list.
    explicit FeedbackSnapshot(const std::vector<ClassificationFeedback>& feedback);

    // The snapshot without any pattern, built once and shared.
    static const FeedbackSnapshot& empty();

    bool isEmpty() const { return byPattern_.empty(); }
    std::size_t count() const { return byPattern_.size(); }
    // The verdict stored for this pattern (canonically equal text).
    std::optional<ClassificationFeedback> feedbackForPattern(std::string_view pattern) const;
    const Map& byPattern() const { return byPattern_; }

    friend bool operator==(const FeedbackSnapshot&, const FeedbackSnapshot&) = default;

private:
    Map byPattern_;
};

} // namespace sorvik
