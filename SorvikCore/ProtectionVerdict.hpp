// The protected-path policy's judgement of one location: the least strict safety level any
// classification of it may carry, why, the category it falls back to, and the reason's sentence.
#pragma once

#include "SorvikCore/FileCategory.hpp"
#include "SorvikCore/Json.hpp"
#include "SorvikCore/ProtectionReason.hpp"
#include "SorvikCore/SafetyLevel.hpp"

#include <cstddef>
#include <functional>
#include <string>

namespace sorvik {

struct ProtectionVerdict {
    SafetyLevel floor = SafetyLevel::protected_;
    ProtectionReason reason = ProtectionReason::systemLocation;
    FileCategory category = FileCategory::systemData;
    std::string explanation;

    // Never offered for removal (a highRisk floor may be offered, with confirmation).
    bool isProtected() const { return floor == SafetyLevel::protected_; }

    bool operator==(const ProtectionVerdict&) const = default;
};

// {"floor": level number, "reason": name, "category": name, "explanation": text}; all required.
void to_json(Json& json, const ProtectionVerdict& verdict);
void from_json(const Json& json, ProtectionVerdict& verdict);

} // namespace sorvik

template <> struct std::hash<sorvik::ProtectionVerdict> {
    std::size_t operator()(const sorvik::ProtectionVerdict& verdict) const noexcept;
};
