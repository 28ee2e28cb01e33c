// Feedback held in memory for the life of the object; one mutex runs the calls one at a time.
#pragma once

#include "SorvikCore/FeedbackRepository.hpp"

#include <mutex>

namespace sorvik {

class InMemoryFeedbackRepository final : public FeedbackRepository {
public:
    // The initial list is kept as given, duplicates included.
    explicit InMemoryFeedbackRepository(std::vector<ClassificationFeedback> initial = {})
        : storage_(std::move(initial)) {}

    std::vector<ClassificationFeedback> allFeedback() override;
    void recordFeedback(const ClassificationFeedback& feedback) override;
    void removeFeedback(const Uuid& id) override;
    void removeAllFeedback() override;

private:
    std::mutex mutex_;
    std::vector<ClassificationFeedback> storage_;
};

} // namespace sorvik
