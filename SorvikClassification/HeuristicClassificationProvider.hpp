// The rule-based classifier as a provider: the engine's full verdict, matched afresh.
#pragma once

#include "SorvikClassification/ClassificationEngine.hpp"
#include "SorvikClassification/ClassificationProvider.hpp"

#include <functional>
#include <memory>

namespace sorvik {

class HeuristicClassificationProvider final : public ClassificationProvider {
public:
    // `now` is asked once per classification.
    HeuristicClassificationProvider(ClassificationEngine engine,
                                    std::shared_ptr<const ApplicationInventory> inventory,
                                    std::function<Date()> now);

    const std::string& identifier() const override { return identifier_; }
    // Never fails.
    ClassificationResult classify(const ClassificationContext& context, std::stop_token stop) const override;

    const ClassificationEngine& engine() const { return engine_; }
    // May be null.
    const ApplicationInventory* inventory() const { return inventory_.get(); }

private:
    std::string identifier_ = "heuristic";
    ClassificationEngine engine_;
    std::shared_ptr<const ApplicationInventory> inventory_;
    std::function<Date()> now_;
};

} // namespace sorvik
