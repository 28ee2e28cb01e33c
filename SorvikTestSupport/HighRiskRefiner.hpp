// A knowledge stand-in that marks every verdict high risk, which nothing preselects or offers as safe.
#pragma once

#include "SorvikClassification/ClassificationRefiner.hpp"

#include <string>

namespace sorvik {

class HighRiskRefiner final : public ClassificationRefiner {
public:
    const std::string& identifier() const override { return identifier_; }
    ClassificationResult refine(const ClassificationResult& base, const ClassificationContext&,
                                const ApplicationInventory*, Date) const override {
        auto fields = base.fields();
        fields.safetyLevel = SafetyLevel::highRisk;
        return ClassificationResult(std::move(fields));
    }

private:
    std::string identifier_ = "knowledge";
};

} // namespace sorvik
