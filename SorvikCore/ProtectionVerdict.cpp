/*
 * Carries a verdict to and from a four-field JSON object and hashes it. Writing and reading use
 * the same field names, so a change to one side must be made on the other.
 */
#include "SorvikCore/ProtectionVerdict.hpp"

#include "SorvikCore/HashCombine.hpp"

namespace sorvik {

void to_json(Json& json, const ProtectionVerdict& verdict) {
    json = Json{{"floor", verdict.floor},
                {"reason", verdict.reason},
                {"category", verdict.category},
                {"explanation", verdict.explanation}};
}

// Members are assigned one by one, so an exception at a later field leaves the earlier ones
// already overwritten.
void from_json(const Json& json, ProtectionVerdict& verdict) {
    json::requireObject(json, "ProtectionVerdict");
    verdict.floor = json::required<SafetyLevel>(json, "floor");
    verdict.reason = json::required<ProtectionReason>(json, "reason");
    verdict.category = json::required<FileCategory>(json, "category");
    verdict.explanation = json::required<std::string>(json, "explanation");
}

} // namespace sorvik

std::size_t
std::hash<sorvik::ProtectionVerdict>::operator()(const sorvik::ProtectionVerdict& verdict) const noexcept {
    return sorvik::hashValues(verdict.floor, verdict.reason, verdict.category, verdict.explanation);
}
