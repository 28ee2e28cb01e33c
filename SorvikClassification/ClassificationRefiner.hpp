// A source of knowledge that refines an existing verdict; one with nothing to add returns the base
// verdict unchanged. Refining never fails.
#pragma once

#include "SorvikClassification/ApplicationInventory.hpp"
#include "SorvikClassification/ClassificationContext.hpp"
#include "SorvikCore/ClassificationResult.hpp"
#include "SorvikCore/Date.hpp"

#include <string>

namespace sorvik {

class ClassificationRefiner {
public:
    virtual ~ClassificationRefiner() = default;

    virtual const std::string& identifier() const = 0;
    virtual ClassificationResult refine(const ClassificationResult& base,
                                        const ClassificationContext& context,
                                        const ApplicationInventory* inventory, Date now) const = 0;
};

} // namespace sorvik
