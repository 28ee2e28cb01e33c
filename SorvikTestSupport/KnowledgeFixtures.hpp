// Sample knowledge-base data in memory for tests: entries and sources with identifiers that are the
// same on every run, sample packs, a validated knowledge base, signed and unsigned pack bytes and a
// policy trusting a given key. Holds no key and writes no file.
#pragma once

#include "SorvikCore/Date.hpp"
#include "SorvikCore/EvidenceTier.hpp"
#include "SorvikCore/FileCategory.hpp"
#include "SorvikCore/KnowledgeContentKind.hpp"
#include "SorvikCore/KnowledgeEntry.hpp"
#include "SorvikCore/KnowledgeRequirement.hpp"
#include "SorvikCore/KnowledgeStatus.hpp"
#include "SorvikCore/Regenerability.hpp"
#include "SorvikCore/SafetyLevel.hpp"
#include "SorvikCore/SourceReference.hpp"
#include "SorvikCore/Uuid.hpp"
#include "SorvikKnowledge/Ed25519PrivateKey.hpp"
#include "SorvikKnowledge/KnowledgeBase.hpp"
#include "SorvikKnowledge/KnowledgePack.hpp"
#include "SorvikKnowledge/KnowledgePackOrigin.hpp"
#include "SorvikKnowledge/KnowledgeTrustPolicy.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvik::KnowledgeFixtures {

// 2025-06-15 15:06:40 UTC: retrieval date of generated sources, creation date of base()'s pack.
inline const Date fixedDate = Date::fromUnixSeconds(1'750'000'000);
inline constexpr std::string_view packTitle = "Test knowledge pack";
inline constexpr std::string_view packPublisher = "Sorvik tests";
// The prefix of every identifier the sample data invents.
inline constexpr std::string_view placeholderPrefix = "org.example";
inline const std::string samplePackIdentifier = std::string(placeholderPrefix) + ".sorvik.knowledge.test";
// The link of an entry's default documentation source, on a host reserved for examples.
inline constexpr std::string_view documentationLink = "https://docs.example.com/docs";

// A name-based UUID: the first 16 bytes of the text's SHA-256 with version 5 and RFC 4122 variant bits.
Uuid identifier(std::string_view text);

// A source whose id is identifier("source:" + title); `url` must be a valid link.
SourceReference source(const std::string& title, EvidenceTier tier, const std::string& url,
                       const std::string& publisher, Date retrievedAt,
                       const std::optional<std::string>& attribution = std::nullopt,
                       const std::optional<std::string>& license = std::nullopt,
                       SourceReference::Usage usage = SourceReference::Usage::summarized);

// `count` (at least 1) single community reports "Community discussion <i> on <host>" linking to
// https://<host>/thread/<i>.
std::vector<SourceReference> communitySources(int count, const std::string& publisher,
                                              const std::string& host);

// The arguments of entry(); every field has a value, so a test names only what it is about.
struct EntrySpec {
    std::string title;
    std::string pattern;
    FileCategory category = FileCategory::caches;
    KnowledgeContentKind contentKind = KnowledgeContentKind::cache;
    std::string purpose = "Data the application can download or rebuild.";
    std::vector<std::string> safetyConditions{};
    std::vector<std::string> contraindications{};
    double confidence = 0.9;
    SafetyLevel maximum = SafetyLevel::lowRisk;
    // None: one official documentation source "Documentation for <title>".
    std::optional<std::vector<SourceReference>> sources{};
    Date lastVerifiedAt = fixedDate;
    std::vector<std::string> macOSVersions{};
    std::vector<std::string> applicationVersions{};
    KnowledgeStatus status = KnowledgeStatus::verified;
    std::optional<std::string> applicationIdentifier{};
    std::optional<std::string> creator{};
    bool appliesToDescendants = false;
    Regenerability regenerability = Regenerability::automatic;
    std::vector<KnowledgeRequirement> requirements{};
};

// An entry whose id is identifier("entry:" + title + ":" + pattern); the confidence is clamped to 0...1.
KnowledgeEntry entry(EntrySpec spec);

// A format-1 pack titled "Test knowledge pack" by "Sorvik tests", entries in the order given.
KnowledgePack pack(std::vector<KnowledgeEntry> entries, std::int64_t version, std::string identifier,
                   Date createdAt, std::optional<std::string> minimumApplicationVersion = std::nullopt);

// The sample pack (created at fixedDate) validated at `now`, as a knowledge base.
KnowledgeBase base(std::vector<KnowledgeEntry> entries, std::int64_t version, KnowledgePackOrigin origin,
                   Date now);

// The pack encoded and signed, as the bytes of a pack file. Throws what encoding or signing throws.
std::string signedPackData(const KnowledgePack& pack, const Ed25519PrivateKey& key,
                           const std::string& keyIdentifier);
// The pack's JSON alone, without an envelope.
std::string unsignedPackData(const KnowledgePack& pack);

// A policy that trusts exactly this key under this identifier.
KnowledgeTrustPolicy trustPolicy(const Ed25519PrivateKey& key, const std::string& keyIdentifier);

} // namespace sorvik::KnowledgeFixtures
