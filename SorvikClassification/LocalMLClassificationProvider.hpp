// The place of an on-device model. This version has none to run: classifying always fails, saying
// whether the provider is off, has no model, or cannot run the one it has.
#pragma once

#include "SorvikClassification/ClassificationProvider.hpp"

#include <optional>
#include <string>

namespace sorvik {

class LocalMLClassificationProvider final : public ClassificationProvider {
public:
    LocalMLClassificationProvider(bool isEnabled, std::optional<std::string> modelURL);

    const std::string& identifier() const override { return identifier_; }
    // Fails with `disabled` or `unavailable`.
    ClassificationResult classify(const ClassificationContext& context, std::stop_token stop) const override;

    bool isEnabled() const { return isEnabled_; }
    // The model file's path.
    const std::optional<std::string>& modelURL() const { return modelURL_; }

private:
    std::string identifier_ = "local-ml";
    bool isEnabled_;
    std::optional<std::string> modelURL_;
};

} // namespace sorvik
