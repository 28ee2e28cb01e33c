/*
 * Verdicts enter through two constructors. Callers' fields pass through the public one, which
 * bounds the numbers and the action, while from_json uses the one tagged Stored, which keeps them
 * as written. Both fill an absent category path, because categoryPath() dereferences it unchecked.
 * adjusted() copies the fields, changes the copy and sends it back through the public constructor,
 * so the limits are applied again for the new level. The two description methods pick a sentence
 * by band and put a rounded percentage into it.
 */
#include "SorvikCore/ClassificationResult.hpp"

#include "SorvikCore/L10n.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

namespace sorvik {

namespace {

// A confidence that is no finite number says nothing, so it counts as none at all.
double boundedConfidence(double value) {
    // The finite test has to come first: std::clamp would hand a NaN back unchanged and turn
    // positive infinity into full confidence. So 1.3 becomes 1, but infinity becomes 0.
    return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0;
}

// A risk that is no finite number is taken as the worst.
double boundedRisk(double value, double floor = 0.0) {
    // The floor must not exceed 1, since std::clamp needs its lower bound to be no greater than
    // its upper one. With a floor of 0.45, a risk of 0.3 becomes 0.45.
    return std::isfinite(value) ? std::clamp(value, floor, 1.0) : 1.0;
}

std::vector<std::string> defaultPath(FileCategory category) {
    return {displayName(category)};
}

// 100 × the value rounded half away from zero, held within the range of a whole number.
std::int64_t percentage(double value) {
    // Converting a double outside the integer's range is undefined, and decoded scores may be
    // huge, so the clamp comes before the cast. A NaN would pass through it, which is why callers
    // replace non-finite values first. For example, 0.125 gives 12.5 and then 13.
    return static_cast<std::int64_t>(std::clamp(std::round(value * 100), -0x1p62, 0x1p62));
}

std::string described(double value, std::string_view key, std::string_view text) {
    return L10n::format(key, text, {percentage(value)});
}

} // namespace

// Delegates to the public constructor so that even a default verdict has its category path filled
// in.
ClassificationResult::ClassificationResult() : ClassificationResult(Fields{}) {}

ClassificationResult::ClassificationResult(Fields fields) : fields_(std::move(fields)) {
    // fields() hands out the path already filled, so a verdict built from a copy with another
    // category keeps the old path unless the caller resets it.
    if (!fields_.categoryPath)
        fields_.categoryPath = defaultPath(fields_.category);
    fields_.confidence = boundedConfidence(fields_.confidence);
    fields_.riskScore = boundedRisk(fields_.riskScore);
    // Depends on the safety level alone, so a caller's action may come out changed even when both
    // scores were in range.
    fields_.recommendedAction = limited(fields_.recommendedAction, fields_.safetyLevel);
}

// The empty Stored tag only selects this overload. Confidence, risk and action stay exactly as
// decoded.
ClassificationResult::ClassificationResult(Fields fields, Stored) : fields_(std::move(fields)) {
    if (!fields_.categoryPath)
        fields_.categoryPath = defaultPath(fields_.category);
}

// The summary is localised at the time of the call. holdsCredentials() recognises the line by this
// kind and text, so both methods have to keep using the same source.
Evidence ClassificationResult::sensitiveContents() {
    return {Evidence::Kind::protection,
            L10n::string("evidence.sensitive", "Contains files that look like credentials or private keys."),
            0, 0.3};
}

bool ClassificationResult::holdsCredentials() const {
    const auto line = sensitiveContents();
    // The impacts are not compared, so a line with the same kind and text but other numbers still
    // counts. A verdict without evidence gives false.
    return std::any_of(fields_.evidence.begin(), fields_.evidence.end(), [&](const Evidence& evidence) {
        return evidence.kind == line.kind && evidence.summary == line.summary;
    });
}

std::string ClassificationResult::confidenceDescription() const {
    // Decoded values are stored as written; one that is no finite number is worded as the
    // initialiser would have stored it.
    const double value = std::isfinite(fields_.confidence) ? fields_.confidence : 0.0;
    // The band comes from the unrounded value; rounding happens only in the text. A finite decoded
    // score is not clamped here, so 1.4 reads as 140%.
    switch (confidenceBandForScore(value)) {
    case ConfidenceBand::low:
        return described(value, "confidence.low",
                         "Low confidence (%ld%%): Sorvik is mostly guessing. Check it yourself.");
    case ConfidenceBand::moderate:
        return described(value, "confidence.moderate",
                         "Moderate confidence (%ld%%): the evidence points one way, but is not conclusive.");
    case ConfidenceBand::high:
        return described(value, "confidence.high",
                         "High confidence (%ld%%): the location and naming strongly indicate what this is.");
    }
    // Reached only by a value that is none of the named bands. Leaving out a default case lets
    // compilers warn when a new band has no sentence.
    return {};
}

std::string ClassificationResult::riskDescription() const {
    // Falls back to 1.0, where confidence falls back to 0.0, so an unusable risk is worded as
    // 100%.
    const double value = std::isfinite(fields_.riskScore) ? fields_.riskScore : 1.0;
    switch (riskBandForScore(value)) {
    case RiskBand::minimal:
        return described(value, "risk.minimal",
                         "Minimal risk (%ld%%): removing it is unlikely to lose anything you need.");
    case RiskBand::moderate:
        return described(value, "risk.moderate", "Moderate risk (%ld%%): removing it may have side effects.");
    case RiskBand::elevated:
        return described(value, "risk.elevated", "Elevated risk (%ld%%): this may hold data you care about.");
    case RiskBand::severe:
        return described(value, "risk.severe",
                         "Severe risk (%ld%%): removing it could break apps or lose data.");
    }
    return {};
}

ClassificationResult ClassificationResult::adjusted(const std::vector<Evidence>& further,
                                                    std::optional<SafetyLevel> raisedTo,
                                                    const std::optional<std::string>& note) const {
    // With nothing to change, the copy keeps decoded numbers even when they lie outside 0...1. Any
    // real change goes through the clamping below.
    if (further.empty() && !raisedTo && !note)
        return *this;
    auto fields = fields_;
    fields.safetyLevel = raisedTo ? atLeast(fields_.safetyLevel, *raisedTo) : fields_.safetyLevel;
    // The impacts are summed first and clamped once, so their order does not matter to the limits.
    // From 0.9, impacts of +0.3 and -0.4 give 0.8; clamping after each step would give 0.6.
    const double confidenceShift =
        std::accumulate(further.begin(), further.end(), 0.0,
                        [](double sum, const Evidence& e) { return sum + e.confidenceImpact; });
    const double riskShift =
        std::accumulate(further.begin(), further.end(), 0.0,
                        [](double sum, const Evidence& e) { return sum + e.riskImpact; });
    fields.confidence = boundedConfidence(fields_.confidence + confidenceShift);
    // The floor uses the level after raising, so fields.safetyLevel must be set before this line.
    // If that level's base risk were 0.5, the floor would be 0.45 and a sum of 0.3 would be lifted
    // to it. The floor also holds when only a note is given or when the evidence lowers the risk.
    fields.riskScore = boundedRisk(fields_.riskScore + riskShift, 0.9 * baseRisk(fields.safetyLevel));
    if (note)
        fields.explanation += " " + *note;
    // Appended after the existing lines. Their impacts are already in the scores, and the
    // constructor does not add them up again.
    fields.evidence.insert(fields.evidence.end(), further.begin(), further.end());
    // The public constructor is needed here because a raised level may no longer allow the action
    // copied from the old verdict.
    return ClassificationResult(std::move(fields));
}

void to_json(Json& json, const ClassificationResult& result) {
    const auto& f = result.fields();
    json = Json{
        {"category", f.category},
        {"categoryPath", result.categoryPath()},
        {"safetyLevel", f.safetyLevel},
        {"confidence", f.confidence},
        {"riskScore", f.riskScore},
        {"explanation", f.explanation},
        {"evidence", f.evidence},
        {"recommendedAction", f.recommendedAction},
        {"ruleIdentifier", f.ruleIdentifier},
        {"isReproducible", f.isReproducible},
        {"providerIdentifier", f.providerIdentifier},
        {"appearsActivelyUsed", f.appearsActivelyUsed},
        {"sourceReferences", f.sourceReferences},
        {"evidenceTier", f.evidenceTier},
    };
    // The assignment above replaces the whole JSON value, so optional keys can only be added after
    // it.
    json::putOptional(json, "origin", f.origin);
    json::putOptional(json, "knowledgeEntryID", f.knowledgeEntryID);
    json::putOptional(json, "lastVerifiedAt", f.lastVerifiedAt);
    json::putOptional(json, "knowledge", f.knowledge);
}

void from_json(const Json& json, ClassificationResult& result) {
    using Texts = std::vector<std::string>;
    json::requireObject(json, "ClassificationResult");
    // The fallbacks for missing keys match the defaults in Fields and have to change together with
    // them. The initialisers must follow the declaration order of Fields. The result is assigned
    // only once every key has been read.
    result = ClassificationResult(
        {
            .category = json::required<FileCategory>(json, "category"),
            .categoryPath = json::optional<Texts>(json, "categoryPath"),
            .safetyLevel = json::required<SafetyLevel>(json, "safetyLevel"),
            .confidence = json::required<double>(json, "confidence"),
            .riskScore = json::required<double>(json, "riskScore"),
            .explanation = json::required<std::string>(json, "explanation"),
            .evidence = json::valueOr(json, "evidence", std::vector<Evidence>{}),
            .recommendedAction = json::required<RecommendedAction>(json, "recommendedAction"),
            .origin = json::optional<std::string>(json, "origin"),
            .ruleIdentifier = json::required<std::string>(json, "ruleIdentifier"),
            .isReproducible = json::valueOr(json, "isReproducible", false),
            .providerIdentifier = json::valueOr(json, "providerIdentifier", std::string("heuristic")),
            .appearsActivelyUsed = json::valueOr(json, "appearsActivelyUsed", false),
            .sourceReferences = json::valueOr(json, "sourceReferences", std::vector<SourceReference>{}),
            .knowledgeEntryID = json::optional<Uuid>(json, "knowledgeEntryID"),
            .evidenceTier = json::valueOr(json, "evidenceTier", EvidenceTier::modelInference),
            .lastVerifiedAt = json::optional<Date>(json, "lastVerifiedAt"),
            .knowledge = json::optional<KnowledgeAssessment>(json, "knowledge"),
        },
        ClassificationResult::Stored{});
}

} // namespace sorvik
