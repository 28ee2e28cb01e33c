/*
 * Converts packs between JSON text and KnowledgePack and derives lists from their entries. Dates
 * are the difficult part: a pack holds them as texts, while the entry and source records have a
 * JSON form of their own, so reading rewrites the texts before the records decode themselves and
 * writing replaces the records' dates afterwards. Helpers throw DecodingError and add the key or
 * entry position on the way up; decoded finally turns the whole message into a KnowledgePackError.
 */
#include "SorvikKnowledge/KnowledgePack.hpp"

#include "SorvikCore/L10n.hpp"
#include "SorvikCore/Text.hpp"
#include "SorvikKnowledge/DateParsing.hpp"
#include "SorvikKnowledge/KnowledgePackError.hpp"

#include <algorithm>
#include <unordered_set>
#include <uriparser/Uri.h>

namespace sorvik {

namespace {

constexpr const char* placeholderIdentifier = "org.sorvik.knowledge.none";

// A date of a pack: a text in one of the forms DateParsing reads.
Date dateFromText(const Json& value) {
    if (!value.is_string())
        throw DecodingError("expected a date text");
    const auto text = value.get<std::string>();
    const auto date = DateParsing::date(text);
    if (!date)
        throw DecodingError("Unrecognized date \u201C" + text + "\u201D");
    return *date;
}

// Replaces a date text at the key by the records' own date form, so that the records' readers
// read it; a missing or null key is left for them to judge.
void convertDateKey(Json& object, const std::string& key) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return;
    // The value is overwritten in place, so the caller's JSON must be a copy it may change.
    // Rethrowing with the key builds up a path, for example: entry 2: key "lastVerifiedAt":
    // Unrecognized date.
    try {
        *found = dateFromText(*found);
    } catch (const DecodingError& error) {
        throw DecodingError("key \"" + key + "\": " + error.what());
    }
}

// Takes the entry by value because the date conversion edits it. Anything of the wrong shape, such
// as an entry that is no object or sources that are no array, is passed on unconverted for the
// record's decoder to judge.
KnowledgeEntry entryFromPack(Json entry) {
    if (entry.is_object()) {
        convertDateKey(entry, "lastVerifiedAt");
        const auto sources = entry.find("sources");
        if (sources != entry.end() && sources->is_array())
            for (auto& source : *sources)
                if (source.is_object()) {
                    convertDateKey(source, "publishedAt");
                    convertDateKey(source, "retrievedAt");
                }
    }
    return json::decode<KnowledgeEntry>(entry);
}

// The inverse of entryFromPack: the entry writes itself first, then its dates are replaced by
// texts. Indexing relies on the JSON sources having the same order as entry.sources(). A date
// field added to these records needs a conversion in both functions.
Json entryForPack(const KnowledgeEntry& entry) {
    Json json = entry;
    json["lastVerifiedAt"] = DateParsing::string(entry.lastVerifiedAt());
    auto& sources = json["sources"];
    for (std::size_t i = 0; i < entry.sources().size(); ++i) {
        const auto& source = entry.sources()[i];
        sources[i]["retrievedAt"] = DateParsing::string(source.retrievedAt);
        // Assigning through the key would create it, so an absent publication date must not reach
        // this assignment.
        if (source.publishedAt)
            sources[i]["publishedAt"] = DateParsing::string(*source.publishedAt);
    }
    return json;
}

// The key is mandatory, and null counts as missing; an empty array is accepted and gives a pack
// without entries.
std::vector<KnowledgeEntry> entriesFromPack(const Json& pack) {
    const auto found = pack.find("entries");
    if (found == pack.end() || found->is_null())
        throw DecodingError("missing key \"entries\"");
    if (!found->is_array())
        throw DecodingError("key \"entries\": expected an array");
    std::vector<KnowledgeEntry> entries;
    entries.reserve(found->size());
    for (const auto& entry : *found) {
        try {
            entries.push_back(entryFromPack(entry));
        } catch (const DecodingError& error) {
            // Only decoded entries have been added, so the size is the zero-based position of the
            // failing one: after two successes the third is reported as entry 2.
            throw DecodingError("entry " + std::to_string(entries.size()) + ": " + error.what());
        }
    }
    return entries;
}

// Unlike convertDateKey, which leaves a missing or null key alone, this one refuses it, since no
// later reader would notice the gap.
Date requiredDate(const Json& object, const std::string& key) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
        throw DecodingError("missing key \"" + key + "\"");
    try {
        return dateFromText(*found);
    } catch (const DecodingError& error) {
        throw DecodingError("key \"" + key + "\": " + error.what());
    }
}

bool isURL(const std::string& text) {
    UriUriA uri;
    const char* error = nullptr;
    // Empty text is refused before parsing, because URI syntax allows an empty reference.
    if (text.empty() ||
        uriParseSingleUriExA(&uri, text.data(), text.data() + text.size(), &error) != URI_SUCCESS)
        return false;
    // A successful parse allocates the members of the URI, which would leak without this call;
    // only the success itself is of interest.
    uriFreeUriMembersA(&uri);
    return true;
}

std::optional<std::string> policyURL(const Json& pack) {
    auto url = json::optional<std::string>(pack, "policyURL");
    if (url && !isURL(*url))
        throw DecodingError("key \"policyURL\": invalid URL");
    return url;
}

} // namespace

KnowledgePack KnowledgePack::decoded(std::string_view bytes) {
    try {
        // Reaches from_json below. Errors arise as DecodingError from the helpers or as the JSON
        // library's own exceptions, so both are caught to keep KnowledgePackError the one type
        // that callers handle for bad input.
        return json::parse(bytes).get<KnowledgePack>();
    } catch (const DecodingError& error) {
        throw KnowledgePackError::malformed(error.what());
    } catch (const nlohmann::json::exception& error) {
        throw KnowledgePackError::malformed(error.what());
    }
}

std::string KnowledgePack::encoded() const {
    try {
        const Json json = *this;
        return json.dump(2);
    } catch (const nlohmann::json::exception& error) {
        throw KnowledgePackError::malformed(error.what());
    }
}

// Names are not made unique: a creator named by three entries appears three times.
std::vector<std::string> KnowledgePack::creators() const {
    std::vector<std::string> names;
    for (const auto& entry : entries)
        if (entry.creator())
            names.push_back(*entry.creator());
    return names;
}

std::vector<SourceReference> KnowledgePack::uniqueSources() const {
    std::vector<SourceReference> sources;
    std::unordered_set<Uuid> seen;
    for (const auto& entry : entries)
        for (const auto& source : entry.sources())
            if (seen.insert(source.id).second)
                sources.push_back(source);
    // Publishers that differ only in case compare as equal and fall through to the title. Sources
    // equal in tier, publisher and title keep their order of first occurrence, which is why the
    // sort has to be stable.
    std::stable_sort(sources.begin(), sources.end(), [](const SourceReference& a, const SourceReference& b) {
        if (a.tier != b.tier)
            return rank(a.tier) < rank(b.tier);
        const auto publisherA = text::lowercased(a.publisher);
        const auto publisherB = text::lowercased(b.publisher);
        if (publisherA != publisherB)
            return text::canonicalLess(publisherA, publisherB);
        return text::canonicalLess(a.title, b.title);
    });
    return sources;
}

std::vector<KnowledgeEntry> KnowledgePack::activeEntries() const {
    std::vector<KnowledgeEntry> active;
    std::copy_if(entries.begin(), entries.end(), std::back_inserter(active), [](const KnowledgeEntry& entry) {
        return entry.status() == KnowledgeStatus::verified || entry.status() == KnowledgeStatus::disputed;
    });
    return active;
}

// The title is looked up on the first call and then kept for the life of the process. Version 0
// ranks below a pack numbered 1 or higher.
const KnowledgePack& KnowledgePack::empty() {
    static const KnowledgePack pack{
        .formatVersion = currentFormatVersion,
        .identifier = placeholderIdentifier,
        .version = 0,
        .title = L10n::string("knowledge.pack.none", "No knowledge pack"),
        .createdAt = Date::fromUnixSeconds(0),
    };
    return pack;
}

void to_json(Json& json, const KnowledgePack& pack) {
    Json entries = Json::array();
    for (const auto& entry : pack.entries)
        entries.push_back(entryForPack(entry));
    json = Json{
        {"formatVersion", pack.formatVersion},
        {"identifier", pack.identifier},
        {"version", pack.version},
        {"title", pack.title},
        {"createdAt", DateParsing::string(pack.createdAt)},
        {"entries", std::move(entries)},
    };
    json::putOptional(json, "summary", pack.summary);
    json::putOptional(json, "publisher", pack.publisher);
    json::putOptional(json, "policyURL", pack.policyURL);
    json::putOptional(json, "minimumApplicationVersion", pack.minimumApplicationVersion);
}

void from_json(const Json& json, KnowledgePack& pack) {
    json::requireObject(json, "KnowledgePack");
    // The new pack is built completely before the assignment, so a throwing field leaves the
    // target unchanged. Initialisers run in the order written, so with several bad fields the
    // first one listed here is reported.
    pack = KnowledgePack{
        .formatVersion = json::required<std::int64_t>(json, "formatVersion"),
        .identifier = json::required<std::string>(json, "identifier"),
        .version = json::required<std::int64_t>(json, "version"),
        .title = json::required<std::string>(json, "title"),
        .summary = json::optional<std::string>(json, "summary"),
        .createdAt = requiredDate(json, "createdAt"),
        .publisher = json::optional<std::string>(json, "publisher"),
        .policyURL = policyURL(json),
        .minimumApplicationVersion = json::optional<std::string>(json, "minimumApplicationVersion"),
        .entries = entriesFromPack(json),
    };
}

} // namespace sorvik
