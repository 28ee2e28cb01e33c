// The unit in which knowledge is shipped and installed: a versioned, titled list of knowledge
// entries with a little metadata. Its JSON form is the payload of a signed pack file and the form
// of the built-in pack; every date in it is a text (see DateParsing).
#pragma once

#include "SorvikCore/Date.hpp"
#include "SorvikCore/Json.hpp"
#include "SorvikCore/KnowledgeEntry.hpp"
#include "SorvikCore/SourceReference.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvik {

struct KnowledgePack {
    // The only pack format this system reads; equal to the envelope's format.
    static constexpr std::int64_t currentFormatVersion = 1;

    // Any integer decodes; the loader refuses formats other than the current one.
    std::int64_t formatVersion = currentFormatVersion;
    std::string identifier{};
    // A pack replaces another only when its version is greater.
    std::int64_t version = 0;
    std::string title{};
    std::optional<std::string> summary{};
    Date createdAt{};
    std::optional<std::string> publisher{};
    // The link's absolute text.
    std::optional<std::string> policyURL{};
    // A dotted version below which the application refuses the pack.
    std::optional<std::string> minimumApplicationVersion{};
    // In pack order, which is the index order and the last tie-break of matching.
    std::vector<KnowledgeEntry> entries{};

    // Decodes JSON bytes. Every failure, of the JSON text or of any record in it, is `malformed`
    // with the failure's description; nothing is partially decoded and nothing is checked beyond
    // the form (format, application version and validation are the loader's).
    static KnowledgePack decoded(std::string_view bytes);
    // Pretty-printed JSON with sorted keys and unescaped slashes. Throws KnowledgePackError
    // `malformed` for a text that is not valid UTF-8, which no JSON document can hold.
    std::string encoded() const;

    // The creators its entries name, in entry order.
    std::vector<std::string> creators() const;
    // The distinct sources (first occurrence of each id, walking entries and their sources in
    // order), ordered stably by tier, then lower-cased publisher, then title.
    std::vector<SourceReference> uniqueSources() const;
    // The verified and disputed entries, in pack order.
    std::vector<KnowledgeEntry> activeEntries() const;

    // The placeholder of a knowledge base without a pack; built once.
    static const KnowledgePack& empty();

    friend bool operator==(const KnowledgePack&, const KnowledgePack&) = default;
};

// The pack's JSON form: the ten field names as keys, absent values left out on write and missing
// or null on read, dates as texts.
void to_json(Json& json, const KnowledgePack& pack);
void from_json(const Json& json, KnowledgePack& pack);

} // namespace sorvik
