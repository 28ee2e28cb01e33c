#include "SorvikCore/ProtectionVerdict.hpp"

namespace sorvik {

void to_json(Json& json, const ProtectionVerdict& verdict) {
    json = Json{{"floor", verdict.floor},
                {"reason", verdict.reason},
                {"category", verdict.category},
                {"explanation", verdict.explanation}};
}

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
    std::size_t seed = std::hash<std::string>{}(verdict.explanation);
    for (const std::size_t part :
         {static_cast<std::size_t>(verdict.floor), static_cast<std::size_t>(verdict.reason),
          static_cast<std::size_t>(verdict.category)})
        seed ^= part + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    return seed;
}
