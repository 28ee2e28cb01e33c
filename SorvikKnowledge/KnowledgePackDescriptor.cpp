/*
 * Condenses a pack into counts, dates and identifying fields, and reads and writes that summary as
 * JSON. The constructor computes the figures once from the pack and keeps no reference to it, so a
 * descriptor does not follow later changes to the pack.
 */
#include "SorvikKnowledge/KnowledgePackDescriptor.hpp"

#include <algorithm>

namespace sorvik {

// A source cited by several entries counts once: entries citing A and B, and B alone, give a
// source count of 2. uniqueSources builds and sorts a full list just for this number.
KnowledgePackDescriptor::KnowledgePackDescriptor(const KnowledgePack& pack, KnowledgePackOrigin origin)
    : identifier(pack.identifier), version(pack.version), title(pack.title), publisher(pack.publisher),
      createdAt(pack.createdAt), entryCount(static_cast<std::int64_t>(pack.entries.size())),
      sourceCount(static_cast<std::int64_t>(pack.uniqueSources().size())),
      communityEntryCount(std::count_if(pack.entries.begin(), pack.entries.end(),
                                        [](const KnowledgeEntry& entry) { return entry.isCommunityOnly(); })),
      origin(origin) {
    // oldestVerification starts out absent, so the first entry sets it and later ones replace it
    // only when strictly earlier.
    for (const auto& entry : pack.entries)
        if (!oldestVerification || entry.lastVerifiedAt() < *oldestVerification)
            oldestVerification = entry.lastVerifiedAt();
}

// Dates are written here in Date's own JSON form, not as the texts that a pack uses, so the two
// forms of "createdAt" are not interchangeable.
void to_json(Json& json, const KnowledgePackDescriptor& descriptor) {
    json = Json{
        {"identifier", descriptor.identifier},
        {"version", descriptor.version},
        {"title", descriptor.title},
        {"createdAt", descriptor.createdAt},
        {"entryCount", descriptor.entryCount},
        {"sourceCount", descriptor.sourceCount},
        {"communityEntryCount", descriptor.communityEntryCount},
        {"origin", descriptor.origin},
    };
    json::putOptional(json, "publisher", descriptor.publisher);
    json::putOptional(json, "oldestVerification", descriptor.oldestVerification);
}

void from_json(const Json& json, KnowledgePackDescriptor& descriptor) {
    json::requireObject(json, "KnowledgePackDescriptor");
    // Fields are read into a local object and moved over at the end, so a missing or mistyped key
    // leaves the caller's descriptor untouched. Counts are taken as stored, without comparing
    // them.
    KnowledgePackDescriptor read;
    read.identifier = json::required<std::string>(json, "identifier");
    read.version = json::required<std::int64_t>(json, "version");
    read.title = json::required<std::string>(json, "title");
    read.publisher = json::optional<std::string>(json, "publisher");
    read.createdAt = json::required<Date>(json, "createdAt");
    read.entryCount = json::required<std::int64_t>(json, "entryCount");
    read.sourceCount = json::required<std::int64_t>(json, "sourceCount");
    read.communityEntryCount = json::required<std::int64_t>(json, "communityEntryCount");
    read.origin = json::required<KnowledgePackOrigin>(json, "origin");
    read.oldestVerification = json::optional<Date>(json, "oldestVerification");
    descriptor = std::move(read);
}

} // namespace sorvik
