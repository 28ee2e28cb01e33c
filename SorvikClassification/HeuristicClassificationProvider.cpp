/*
 * Answers a classification request by passing it to the engine with the shared inventory, which
 * may be null, and the time read from the clock at that call.
 */
#include "SorvikClassification/HeuristicClassificationProvider.hpp"

#include <utility>

namespace sorvik {

HeuristicClassificationProvider::HeuristicClassificationProvider(
    ClassificationEngine engine, std::shared_ptr<const ApplicationInventory> inventory,
    std::function<Date()> now)
    : engine_(std::move(engine)), inventory_(std::move(inventory)), now_(std::move(now)) {}

ClassificationResult HeuristicClassificationProvider::classify(const ClassificationContext& context,
                                                               std::stop_token) const {
    // The stop token is left unnamed because it is not consulted here.
    return engine_.classify(context, std::nullopt, inventory_.get(), now_());
}

} // namespace sorvik
