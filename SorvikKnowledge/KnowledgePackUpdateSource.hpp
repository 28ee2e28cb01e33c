// A source of newer knowledge packs from outside. Nothing in the system asks one: packs are
// installed only from a file the user chooses, and the program makes no network connections.
#pragma once

#include "SorvikKnowledge/KnowledgePack.hpp"

#include <string>

namespace sorvik {

class KnowledgePackUpdateSource {
public:
    virtual ~KnowledgePackUpdateSource() = default;

    virtual std::string identifier() const = 0;
    // Blocking; throws KnowledgePackError.
    virtual KnowledgePack fetchLatestPack() const = 0;
};

} // namespace sorvik
