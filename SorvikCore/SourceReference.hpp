// One cited source of a knowledge entry: where it is, who published it, how strong it is and how the
// entry uses its content.
#pragma once

#include "SorvikCore/Date.hpp"
#include "SorvikCore/EnumTable.hpp"
#include "SorvikCore/EvidenceTier.hpp"
#include "SorvikCore/Json.hpp"
#include "SorvikCore/Uuid.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace sorvik {

struct SourceReference {
    enum class Usage { summarized, linkOnly };

    Uuid id{};
    std::string title{};
    // The link's absolute text, as cited.
    std::string url{};
    std::string publisher{};
    EvidenceTier tier = EvidenceTier::modelInference;
    std::optional<Date> publishedAt{};
    Date retrievedAt{};
    std::optional<std::string> attributionText{};
    std::optional<std::string> licenseText{};
    Usage usage = Usage::summarized;

    // The publishing place: lower-cased host without one leading "www." followed by the lower-cased,
    // decoded path without trailing slashes. Scheme, port, query and fragment play no part, so equal
    // keys count as one independent source. Given in composed form, so equivalent texts are equal.
    std::string independenceKey() const;
    // An https link with a host.
    bool hasSecureLink() const;

    friend bool operator==(const SourceReference&, const SourceReference&) = default;
};

inline constexpr EnumTable<SourceReference::Usage, 2> sourceUsageTable{{"summarized", "linkOnly"}};

constexpr std::string_view rawValue(SourceReference::Usage usage) {
    return sourceUsageTable.name(usage);
}

// Exact, case-sensitive match of a case name.
constexpr std::optional<SourceReference::Usage> sourceUsageFromRawValue(std::string_view text) {
    return sourceUsageTable.parse(text);
}

std::string title(SourceReference::Usage usage);

void to_json(Json& json, SourceReference::Usage usage);
void from_json(const Json& json, SourceReference::Usage& usage);

// Strict except for "usage", which defaults to summarized.
void to_json(Json& json, const SourceReference& source);
void from_json(const Json& json, SourceReference& source);

} // namespace sorvik
