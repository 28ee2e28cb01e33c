/*
 * Answers a request for the latest pack with a localized error instead of a pack, and keeps the
 * identifier it was given only to report it back through identifier().
 */
#include "SorvikKnowledge/DisabledKnowledgePackUpdateSource.hpp"

#include "SorvikCore/L10n.hpp"
#include "SorvikKnowledge/KnowledgePackError.hpp"

namespace sorvik {

DisabledKnowledgePackUpdateSource::DisabledKnowledgePackUpdateSource(std::string identifier)
    : identifier_(std::move(identifier)) {}

KnowledgePack DisabledKnowledgePackUpdateSource::fetchLatestPack() const {
    throw KnowledgePackError::unreadable(L10n::string(
        "knowledge.update.disabled",
        "Sorvik does not download knowledge packs. Packs are installed from a file you choose."));
}

} // namespace sorvik
