/*
 * Keeps feedback in a vector where new items go to the end, and returns copies of it.
 */
#include "SorvikCore/InMemoryFeedbackRepository.hpp"

#include "SorvikCore/Text.hpp"

namespace sorvik {

std::vector<ClassificationFeedback> InMemoryFeedbackRepository::allFeedback() {
    const std::lock_guard lock(mutex_);
    return storage_;
}

void InMemoryFeedbackRepository::recordFeedback(const ClassificationFeedback& feedback) {
    const std::lock_guard lock(mutex_);
    // Pattern and rule must both match for stored feedback to go. Duplicates from the initial list
    // go too, which leaves one item for the pair, now at the end.
    std::erase_if(storage_, [&](const ClassificationFeedback& stored) {
        return text::canonicallyEqual(stored.genericPattern, feedback.genericPattern) &&
               text::canonicallyEqual(stored.ruleIdentifier, feedback.ruleIdentifier);
    });
    storage_.push_back(feedback);
}

void InMemoryFeedbackRepository::removeFeedback(const Uuid& id) {
    const std::lock_guard lock(mutex_);
    // An unknown id changes nothing.
    std::erase_if(storage_, [&](const ClassificationFeedback& stored) { return stored.id == id; });
}

void InMemoryFeedbackRepository::removeAllFeedback() {
    const std::lock_guard lock(mutex_);
    storage_.clear();
}

} // namespace sorvik
