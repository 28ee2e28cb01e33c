// The full verdict on one file-system item: what it is, how safe it is to remove, what to do with
// it, why, and where the verdict came from. Building one is the single place where confidence and
// risk are kept within 0...1 and the action is kept within what the safety level allows; a changed
// verdict is a new value.
#pragma once

#include "SorvikCore/ConfidenceBand.hpp"
#include "SorvikCore/Date.hpp"
#include "SorvikCore/Evidence.hpp"
#include "SorvikCore/EvidenceTier.hpp"
#include "SorvikCore/FileCategory.hpp"
#include "SorvikCore/Json.hpp"
#include "SorvikCore/KnowledgeAssessment.hpp"
#include "SorvikCore/RecommendedAction.hpp"
#include "SorvikCore/RiskBand.hpp"
#include "SorvikCore/SafetyLevel.hpp"
#include "SorvikCore/SourceReference.hpp"
#include "SorvikCore/Uuid.hpp"

#include <optional>
#include <string>
#include <vector>

namespace sorvik {

class ClassificationResult {
public:
    struct Fields {
        FileCategory category = FileCategory::unknown;
        // Absent gives the category's display name alone; an empty list stays empty.
        std::optional<std::vector<std::string>> categoryPath{};
        SafetyLevel safetyLevel = SafetyLevel::unknown;
        double confidence = 0;
        double riskScore = 0;
        std::string explanation{};
        std::vector<Evidence> evidence{};
        RecommendedAction recommendedAction = RecommendedAction::review;
        // The application, tool or project the item belongs to.
        std::optional<std::string> origin{};
        std::string ruleIdentifier{};
        bool isReproducible = false;
        std::string providerIdentifier = "heuristic";
        bool appearsActivelyUsed = false;
        std::vector<SourceReference> sourceReferences{};
        std::optional<Uuid> knowledgeEntryID{};
        EvidenceTier evidenceTier = EvidenceTier::modelInference;
        std::optional<Date> lastVerifiedAt{};
        std::optional<KnowledgeAssessment> knowledge{};

        friend bool operator==(const Fields&, const Fields&) = default;
    };

    // An unknown item of no confidence, to be reviewed.
    ClassificationResult();
    // Clamps confidence and risk to 0...1 (a confidence that is no finite number becomes 0, such a
    // risk becomes 1) and limits the action by the safety level. Never fails.
    explicit ClassificationResult(Fields fields);

    FileCategory category() const { return fields_.category; }
    const std::vector<std::string>& categoryPath() const { return *fields_.categoryPath; }
    SafetyLevel safetyLevel() const { return fields_.safetyLevel; }
    double confidence() const { return fields_.confidence; }
    double riskScore() const { return fields_.riskScore; }
    const std::string& explanation() const { return fields_.explanation; }
    const std::vector<Evidence>& evidence() const { return fields_.evidence; }
    RecommendedAction recommendedAction() const { return fields_.recommendedAction; }
    const std::optional<std::string>& origin() const { return fields_.origin; }
    const std::string& ruleIdentifier() const { return fields_.ruleIdentifier; }
    bool isReproducible() const { return fields_.isReproducible; }
    const std::string& providerIdentifier() const { return fields_.providerIdentifier; }
    bool appearsActivelyUsed() const { return fields_.appearsActivelyUsed; }
    const std::vector<SourceReference>& sourceReferences() const { return fields_.sourceReferences; }
    const std::optional<Uuid>& knowledgeEntryID() const { return fields_.knowledgeEntryID; }
    EvidenceTier evidenceTier() const { return fields_.evidenceTier; }
    const std::optional<Date>& lastVerifiedAt() const { return fields_.lastVerifiedAt; }
    const std::optional<KnowledgeAssessment>& knowledge() const { return fields_.knowledge; }
    // Every field, for building a changed verdict from this one.
    const Fields& fields() const { return fields_; }

    ConfidenceBand confidenceBand() const { return confidenceBandForScore(fields_.confidence); }
    RiskBand riskBand() const { return riskBandForScore(fields_.riskScore); }
    // One localised sentence with the percentage, worded by the band of the stored value.
    std::string confidenceDescription() const;
    std::string riskDescription() const;

    // The line of a verdict on a folder that holds files that look like credentials or private keys,
    // and does not rebuild itself.
    static Evidence sensitiveContents();
    // Whether the verdict carries that line: removing the item takes such files with it.
    bool holdsCredentials() const;

    bool isCommunityInformed() const { return fields_.knowledge && fields_.knowledge->isCommunityInformed; }
    bool isCommunityOnly() const { return fields_.knowledge && fields_.knowledge->isCommunityOnly; }

    // This verdict with further evidence added to its numbers, its level raised (never lowered) to
    // the given one and the note appended to its explanation. Risk stays at least at 0.9 times the
    // base risk of the new level.
    ClassificationResult adjusted(const std::vector<Evidence>& further, std::optional<SafetyLevel> raisedTo,
                                  const std::optional<std::string>& note) const;

    friend bool operator==(const ClassificationResult&, const ClassificationResult&) = default;

    // Lenient: a stored result keeps the values that were written, unclamped.
    friend void from_json(const Json& json, ClassificationResult& result);

private:
    struct Stored {};
    ClassificationResult(Fields fields, Stored);

    Fields fields_;
};

void to_json(Json& json, const ClassificationResult& result);

} // namespace sorvik
