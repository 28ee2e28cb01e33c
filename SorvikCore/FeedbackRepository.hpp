// The list of the user's recorded verdicts on explanations. Callable from any thread; a persistent
// implementation throws its own error when it cannot write.
#pragma once

#include "SorvikCore/ClassificationFeedback.hpp"
#include "SorvikCore/Uuid.hpp"

#include <vector>

namespace sorvik {

class FeedbackRepository {
public:
    virtual ~FeedbackRepository() = default;

    // Every stored verdict in stored order; empty when there are none.
    virtual std::vector<ClassificationFeedback> allFeedback() = 0;
    // Drops every verdict on the same pattern and rule, then appends the new one.
    virtual void recordFeedback(const ClassificationFeedback& feedback) = 0;
    // Drops every verdict with this id; the others keep their order.
    virtual void removeFeedback(const Uuid& id) = 0;
    virtual void removeAllFeedback() = 0;
};

} // namespace sorvik
