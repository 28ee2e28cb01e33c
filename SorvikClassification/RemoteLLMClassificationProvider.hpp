// The place of a remote assistant. Nothing is ever sent: classifying always fails, saying whether
// the assistant is off, lacks consent, or is not available in this version. The preview shows what
// such an assistant would be told about an item.
#pragma once

#include "SorvikClassification/ClassificationProvider.hpp"
#include "SorvikCore/IntelligenceSettings.hpp"

#include <map>
#include <string>

namespace sorvik {

class RemoteLLMClassificationProvider final : public ClassificationProvider {
public:
    RemoteLLMClassificationProvider(IntelligenceSettings settings, std::string homeDirectory);

    const std::string& identifier() const override { return identifier_; }
    // Fails with `disabled`, `consentRequired` or `unavailable`; sends nothing.
    ClassificationResult classify(const ClassificationContext& context, std::stop_token stop) const override;

    // Exactly "kind", "extension", "sizeBucket" and "location" (shortened when paths are redacted):
    // no contents, no other names, no dates.
    std::map<std::string, std::string> previewPayload(const ClassificationContext& context) const;

    const IntelligenceSettings& settings() const { return settings_; }
    const std::string& homeDirectory() const { return homeDirectory_; }

private:
    std::string identifier_ = "remote-llm";
    IntelligenceSettings settings_;
    std::string homeDirectory_;
};

} // namespace sorvik
