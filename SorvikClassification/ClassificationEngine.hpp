// The rule-based classifier: an immutable value built once from the rule catalogue, the home folder
// and the protected system roots, and copied into every service that classifies. It gives each
// scanned entry its six-byte compact classification and, when a node is shown, the full verdict
// with evidence and explanation. Copies share one catalogue; every operation may run on any number
// of threads at once.
#pragma once

#include "SorvikClassification/ApplicationInventory.hpp"
#include "SorvikClassification/ClassificationContext.hpp"
#include "SorvikClassification/ClassificationLocation.hpp"
#include "SorvikClassification/ClassificationRule.hpp"
#include "SorvikClassification/RuleCatalog.hpp"
#include "SorvikCore/ClassificationResult.hpp"
#include "SorvikCore/CompactClassification.hpp"
#include "SorvikCore/Date.hpp"
#include "SorvikCore/ProtectedPathPolicy.hpp"
#include "SorvikCore/ProtectionReason.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace sorvik {

class ClassificationEngine {
public:
    // The rule identifier of a verdict that neither a rule nor the protected-path policy produced.
    static constexpr std::string_view unknownRuleIdentifier = "heuristic.unknown";

    ClassificationEngine(
        std::string_view homeDirectory, RuleCatalog catalog,
        const std::vector<std::string>& systemRoots = ProtectedPathPolicy::defaultSystemRoots());

    const RuleCatalog& catalog() const { return *catalog_; }
    const ProtectedPathPolicy& policy() const { return policy_; }
    // Normalised.
    const std::string& homeDirectory() const { return homeDirectory_; }
    // The home folder's lower-cased components.
    const std::vector<std::string>& homeComponents() const { return homeComponents_; }

    ClassificationLocation location(std::string_view path) const;

    // What classifying the entries of one folder needs of the folder, made once for all of them:
    // the generic rules that can reach a child, and how the protected-path policy judges a child.
    // `inherited` is what the children inherit: inside a subtree rule's folder only that rule's
    // refinements classify them, and no generic rule is tried.
    struct ChildScope {
        RuleCatalog::ChildRuleFilter rules;
        ProtectedPathPolicy::Children protection;
    };
    ChildScope childScope(const ClassificationLocation& folder,
                          const std::optional<CompactClassification>& inherited = std::nullopt) const;
    // The same scope, made anew in `scope`'s own storage: a scan keeps one for every folder.
    void childScope(const ClassificationLocation& folder,
                    const std::optional<CompactClassification>& inherited, ChildScope& scope) const;

    // The verdict stored for a scanned entry, from the context alone. The scanner passes the scope
    // of the folder being listed; without one every generic rule is tried and the whole path is
    // judged. Reads no disk and takes no lock.
    CompactClassification compactClassification(const ClassificationContext& context,
                                                const ChildScope* folder, Date now) const;

    // What a folder hands to its children: its own classification when a rule covers its contents
    // or it inherited itself, else whatever it received from further up.
    static std::optional<CompactClassification>
    inheritableClassification(CompactClassification own, std::optional<CompactClassification> inherited);

    // The full verdict on an item, from the rule its compact classification names (the ancestor's
    // for an inherited one; computed when none is given), the protected-path policy, the item's
    // facts and, when given, the installed applications. Reads no disk and changes nothing.
    ClassificationResult classify(const ClassificationContext& context,
                                  std::optional<CompactClassification> compact,
                                  const ApplicationInventory* inventory, Date now) const;

    // 0 for 0 or less; else min(1, confidence) as a percentage, halves rounded away from zero.
    static std::uint8_t confidencePercent(double confidence);

    // The origin a rule's hint names for the item; `originPath` is the path of the ancestor the item
    // inherited from, or its own.
    static std::optional<std::string> resolveOrigin(const ClassificationRule& rule,
                                                    const ClassificationContext& context,
                                                    std::string_view originPath,
                                                    const ApplicationInventory* inventory);

    // The template with "{name}", then "{origin}", then "{parent}" replaced, each everywhere.
    static std::string fillExplanation(std::string_view explanationTemplate, std::string_view originPath,
                                       const std::optional<std::string>& origin);

    // The name without a "-" and the generated suffix of 20 or more lower-case letters after it.
    static std::string nameWithoutHashSuffix(std::string_view name);

    // The installed application (one of `installedNames`, lower-case) whose name an installer's file
    // name carries.
    static std::optional<std::string>
    installedApplicationMatchingInstaller(std::string_view fileName,
                                          const std::set<std::string>& installedNames);

    static std::string protectionEvidenceText(ProtectionReason reason);
    static std::string formattedByteCount(std::int64_t bytes);

private:
    // protectionEvidenceText, in the words of a Linux home for its own folders.
    std::string protectionEvidence(const ProtectionVerdict& verdict, std::string_view path) const;

    std::shared_ptr<const RuleCatalog> catalog_;
    ProtectedPathPolicy policy_;
    std::string homeDirectory_;
    std::vector<std::string> homeComponents_;
};

} // namespace sorvik
