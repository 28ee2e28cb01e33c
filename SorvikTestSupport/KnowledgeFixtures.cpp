/*
 * Builds sample entries, sources and packs whose ids are computed from their texts, so equal texts
 * give equal ids in every run. entry() supplies a source when the spec names none, pack() wraps
 * entries without checking them, and base() validates such a pack and hands the issues on with it.
 * For a signature the policy is to trust, signedPackData() and trustPolicy() must be given the
 * same key and identifier.
 */
#include "SorvikTestSupport/KnowledgeFixtures.hpp"

#include "SorvikKnowledge/KnowledgePackSignature.hpp"
#include "SorvikKnowledge/KnowledgePackValidator.hpp"
#include "SorvikKnowledge/Sha256.hpp"

#include <algorithm>
#include <array>

namespace sorvik::KnowledgeFixtures {

Uuid identifier(std::string_view text) {
    const auto digest = Sha256::digest(text);
    std::array<std::uint8_t, 16> bytes{};
    std::copy_n(digest.begin(), bytes.size(), bytes.begin());
    // Only the upper bits are replaced: 0xAB becomes 0x5B here, and 0xFF in byte 8 becomes 0xBF.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x50);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
    return Uuid(bytes);
}

SourceReference source(const std::string& title, EvidenceTier tier, const std::string& url,
                       const std::string& publisher, Date retrievedAt,
                       const std::optional<std::string>& attribution,
                       const std::optional<std::string>& license, SourceReference::Usage usage) {
    // The id depends on the title alone, so two sources with the same title share it even if their
    // links differ.
    return SourceReference{
        .id = identifier("source:" + title),
        .title = title,
        .url = url,
        .publisher = publisher,
        .tier = tier,
        .publishedAt = std::nullopt,
        .retrievedAt = retrievedAt,
        .attributionText = attribution,
        .licenseText = license,
        .usage = usage,
    };
}

std::vector<SourceReference> communitySources(int count, const std::string& publisher,
                                              const std::string& host) {
    std::vector<SourceReference> sources;
    // A count of 0 or less still gives one source. Host and number make the titles, and so the
    // ids, differ; the publisher does not enter them.
    for (int i = 1; i <= std::max(count, 1); ++i) {
        const auto number = std::to_string(i);
        sources.push_back(source("Community discussion " + number + " on " + host,
                                 EvidenceTier::singleCommunityReport, "https://" + host + "/thread/" + number,
                                 publisher, fixedDate, "Discussion by community members"));
    }
    return sources;
}

KnowledgeEntry entry(EntrySpec spec) {
    // An empty list in the spec is kept and gives an entry without sources; only a spec without a
    // list gets the default.
    auto sources = spec.sources.value_or(std::vector{
        source("Documentation for " + spec.title, EvidenceTier::officialDocumentation,
               std::string(documentationLink), "Example", fixedDate),
    });
    // Initializers run in the order written, so the id is computed before pattern and title are
    // moved out of the spec. Specs that differ only in other fields get the same id.
    return KnowledgeEntry({
        .id = identifier("entry:" + spec.title + ":" + spec.pattern),
        .pattern = std::move(spec.pattern),
        .applicationIdentifier = std::move(spec.applicationIdentifier),
        .category = spec.category,
        .purposeSummary = std::move(spec.purpose),
        .safetyConditions = std::move(spec.safetyConditions),
        .contraindications = std::move(spec.contraindications),
        .confidence = spec.confidence,
        .maximumRecommendedSafetyLevel = spec.maximum,
        .sources = std::move(sources),
        .lastVerifiedAt = spec.lastVerifiedAt,
        .macOSVersions = std::move(spec.macOSVersions),
        .applicationVersions = std::move(spec.applicationVersions),
        .status = spec.status,
        .title = std::move(spec.title),
        .contentKind = spec.contentKind,
        .appliesToDescendants = spec.appliesToDescendants,
        .creator = std::move(spec.creator),
        .regenerability = spec.regenerability,
        .requirements = std::move(spec.requirements),
    });
}

KnowledgePack pack(std::vector<KnowledgeEntry> entries, std::int64_t version, std::string identifier,
                   Date createdAt, std::optional<std::string> minimumApplicationVersion) {
    return KnowledgePack{
        .formatVersion = KnowledgePack::currentFormatVersion,
        .identifier = std::move(identifier),
        .version = version,
        .title = std::string(packTitle),
        .summary = std::nullopt,
        .createdAt = createdAt,
        .publisher = std::string(packPublisher),
        .policyURL = std::nullopt,
        .minimumApplicationVersion = std::move(minimumApplicationVersion),
        .entries = std::move(entries),
    };
}

KnowledgeBase base(std::vector<KnowledgeEntry> entries, std::int64_t version, KnowledgePackOrigin origin,
                   Date now) {
    auto sample = pack(std::move(entries), version, samplePackIdentifier, fixedDate);
    // Validation must come before the pack is moved into the base. Issues do not stop the base
    // from being built, and `now` goes to the validator alone.
    auto issues = KnowledgePackValidator::validate(sample, now);
    return KnowledgeBase(std::move(sample), origin, std::move(issues));
}

std::string signedPackData(const KnowledgePack& pack, const Ed25519PrivateKey& key,
                           const std::string& keyIdentifier) {
    // The inner encoded() gives the bytes to sign, the outer one the bytes of the signed file.
    return KnowledgePackSignature::sign(pack.encoded(), key, keyIdentifier).encoded();
}

std::string unsignedPackData(const KnowledgePack& pack) {
    return pack.encoded();
}

KnowledgeTrustPolicy trustPolicy(const Ed25519PrivateKey& key, const std::string& keyIdentifier) {
    return KnowledgeTrustPolicy::withTrustedKeys({{keyIdentifier, key.publicKeyRawRepresentation()}});
}

} // namespace sorvik::KnowledgeFixtures
