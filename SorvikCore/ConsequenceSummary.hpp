// One localised sentence on what the user loses by removing an item, chosen from its verdict alone.
#pragma once

#include "SorvikCore/ClassificationResult.hpp"

#include <string>

namespace sorvik::ConsequenceSummary {

// Protected items first; then what the primary knowledge match says the item holds, naming the
// owner where the sentence has a form for it; otherwise the safety level decides.
std::string summary(const ClassificationResult& result);

} // namespace sorvik::ConsequenceSummary
