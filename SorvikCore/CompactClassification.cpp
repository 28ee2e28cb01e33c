/*
 * Writes a scan-time verdict as a JSON object of five keys, reads it back, and hashes it over the
 * same five fields that equality compares.
 */
#include "SorvikCore/CompactClassification.hpp"

#include "SorvikCore/HashCombine.hpp"

namespace sorvik {

void to_json(Json& json, const CompactClassification& classification) {
    json = Json{{"ruleIndex", classification.ruleIndex},
                {"category", classification.category},
                {"safety", classification.safety},
                {"confidencePercent", classification.confidencePercent},
                {"traits", classification.traits}};
}

void from_json(const Json& json, CompactClassification& classification) {
    json::requireObject(json, "CompactClassification");
    // Filled by position, so the order here must stay the order in which the struct declares its
    // fields. The new value is complete before it is assigned, so a failed read leaves the
    // caller's value as it was.
    classification = CompactClassification{
        json::required<std::uint16_t>(json, "ruleIndex"), json::required<FileCategory>(json, "category"),
        json::required<SafetyLevel>(json, "safety"), json::required<std::uint8_t>(json, "confidencePercent"),
        json::required<ClassificationTraits>(json, "traits")};
}

} // namespace sorvik

std::size_t std::hash<sorvik::CompactClassification>::operator()(
    const sorvik::CompactClassification& classification) const noexcept {
    // Equal verdicts hash alike because no field outside the equality comparison is mixed in.
    return sorvik::hashValues(classification.ruleIndex, classification.category, classification.safety,
                              classification.confidencePercent, classification.traits.rawValue);
}
