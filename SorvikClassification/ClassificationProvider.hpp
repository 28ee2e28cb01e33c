// A source of verdicts that classifies an item on its own. Classifying blocks, may be cancelled
// through the stop token and fails with ClassificationProviderError.
#pragma once

#include "SorvikClassification/ClassificationContext.hpp"
#include "SorvikCore/ClassificationResult.hpp"

#include <stop_token>
#include <string>

namespace sorvik {

class ClassificationProvider {
public:
    virtual ~ClassificationProvider() = default;

    // Written to logs and carried in verdicts.
    virtual const std::string& identifier() const = 0;
    virtual ClassificationResult classify(const ClassificationContext& context,
                                          std::stop_token stop) const = 0;
};

} // namespace sorvik
