// The only update source: it refuses to download anything.
#pragma once

#include "SorvikKnowledge/KnowledgePackUpdateSource.hpp"

#include <string>

namespace sorvik {

class DisabledKnowledgePackUpdateSource final : public KnowledgePackUpdateSource {
public:
    explicit DisabledKnowledgePackUpdateSource(std::string identifier = "disabled");

    std::string identifier() const override { return identifier_; }
    // Always throws KnowledgePackError `unreadable` saying that packs come from a chosen file.
    KnowledgePack fetchLatestPack() const override;

private:
    std::string identifier_;
};

} // namespace sorvik
