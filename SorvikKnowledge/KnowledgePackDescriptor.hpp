// The summary of a loaded knowledge pack that the settings and diagnostics screens show.
#pragma once

#include "SorvikCore/Date.hpp"
#include "SorvikCore/Json.hpp"
#include "SorvikKnowledge/KnowledgePack.hpp"
#include "SorvikKnowledge/KnowledgePackOrigin.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace sorvik {

struct KnowledgePackDescriptor {
    std::string identifier{};
    std::int64_t version = 0;
    std::string title{};
    std::optional<std::string> publisher{};
    Date createdAt{};
    // Every entry, drafts and deprecated ones included.
    std::int64_t entryCount = 0;
    // The pack's unique sources.
    std::int64_t sourceCount = 0;
    // Entries that cite no documented source.
    std::int64_t communityEntryCount = 0;
    KnowledgePackOrigin origin = KnowledgePackOrigin::none;
    // The earliest verification of any entry; absent without entries.
    std::optional<Date> oldestVerification{};

    KnowledgePackDescriptor() = default;
    KnowledgePackDescriptor(const KnowledgePack& pack, KnowledgePackOrigin origin);

    friend bool operator==(const KnowledgePackDescriptor&, const KnowledgePackDescriptor&) = default;
};

// The field names as keys; "publisher" and "oldestVerification" left out when absent.
void to_json(Json& json, const KnowledgePackDescriptor& descriptor);
void from_json(const Json& json, KnowledgePackDescriptor& descriptor);

} // namespace sorvik
