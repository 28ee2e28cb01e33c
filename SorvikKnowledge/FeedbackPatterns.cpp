/*
 * Holds three redactors over the same home directory, differing in the names they are given.
 * Feedback is recorded under the first one's pattern, and a lookup tries all three, newest first,
 * so the pattern in use today wins over older ones.
 */
#include "SorvikKnowledge/FeedbackPatterns.hpp"

namespace sorvik {

FeedbackPatterns::FeedbackPatterns(std::string_view homeDirectory, const std::vector<std::string>& knownNames,
                                   const AccountNames& account)
    : current_(homeDirectory, knownNames, account.name, account.fullName),
      withoutNames_(homeDirectory, knownNames), plain_(homeDirectory) {}

std::string FeedbackPatterns::pattern(std::string_view path) const {
    return current_.redactedPattern(path);
}

std::optional<ClassificationFeedback> FeedbackPatterns::find(const FeedbackSnapshot& feedback,
                                                             std::string_view path) const {
    if (feedback.isEmpty())
        return std::nullopt;
    std::vector<std::string> tried;
    for (const auto* redactor : {&current_, &withoutNames_, &plain_}) {
        // The redactors agree on a path where the names make no difference, so a pattern already
        // looked up is skipped.
        auto pattern = redactor->redactedPattern(path);
        if (std::ranges::find(tried, pattern) != tried.end())
            continue;
        if (auto found = feedback.feedbackForPattern(pattern))
            return found;
        tried.push_back(std::move(pattern));
    }
    return std::nullopt;
}

} // namespace sorvik
