// One loaded knowledge pack ready to be asked which entries speak about a location: the pack, where
// it came from, the issues found when it was loaded, and the index of the entries that may be used,
// each with its pattern compiled once. Immutable; safe to read from any thread.
#pragma once

#include "SorvikClassification/ClassificationLocation.hpp"
#include "SorvikClassification/PathPattern.hpp"
#include "SorvikCore/KnowledgeEntry.hpp"
#include "SorvikKnowledge/KnowledgePack.hpp"
#include "SorvikKnowledge/KnowledgePackDescriptor.hpp"
#include "SorvikKnowledge/KnowledgePackOrigin.hpp"
#include "SorvikKnowledge/KnowledgeValidationIssue.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sorvik {

class KnowledgeBase {
public:
    // Folders above a location that an entry applying to descendants may name.
    static constexpr std::size_t maximumAncestorDepth = 12;

    struct Indexed {
        KnowledgeEntry entry;
        PathPattern pattern;

        // Segments plus literal segments: an exact name counts 2, any wildcard segment 1.
        std::int64_t specificity() const;

        friend bool operator==(const Indexed&, const Indexed&) = default;
    };

    struct PatternMatch {
        KnowledgeEntry entry;
        // Absent for a direct match; else the folder the pattern names, "/" and the location's
        // components in their own letter case.
        std::optional<std::string> ancestorPath;
        std::int64_t specificity = 0;

        friend bool operator==(const PatternMatch&, const PatternMatch&) = default;
    };

    // Indexes the verified and disputed entries, in pack order, that no error-level issue names.
    KnowledgeBase(KnowledgePack pack, KnowledgePackOrigin origin,
                  std::vector<KnowledgeValidationIssue> issues);

    // The placeholder pack, origin none, no issues, nothing indexed; built once.
    static const KnowledgeBase& empty();

    // The entries that name the location or, applying to descendants, one of the (at most twelve)
    // folders above it, never climbing above the home folder for a location inside it. Direct
    // matches first, then by specificity, evidence tier and confidence; pack order breaks ties.
    // `components` are the location's lower-cased components; `path` spells ancestor paths.
    std::vector<PatternMatch> matches(std::span<const std::string> components,
                                      std::optional<std::int64_t> homeComponentCount,
                                      std::string_view path) const;
    std::vector<PatternMatch> matchesLocation(const ClassificationLocation& location) const;

    bool isEmpty() const { return index_.empty(); }
    std::size_t entryCount() const { return index_.size(); }
    // The first indexed entry with this id; entries left out of the index are never returned.
    std::optional<KnowledgeEntry> entry(const Uuid& id) const;
    KnowledgePackDescriptor descriptor() const { return KnowledgePackDescriptor(pack_, origin_); }

    const KnowledgePack& pack() const { return pack_; }
    KnowledgePackOrigin origin() const { return origin_; }
    const std::vector<KnowledgeValidationIssue>& issues() const { return issues_; }
    const std::vector<Indexed>& index() const { return index_; }

    friend bool operator==(const KnowledgeBase&, const KnowledgeBase&) = default;

private:
    KnowledgePack pack_;
    KnowledgePackOrigin origin_;
    std::vector<KnowledgeValidationIssue> issues_;
    std::vector<Indexed> index_;
};

} // namespace sorvik
