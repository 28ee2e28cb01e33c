/*
 * Builds the set of keys a policy holds, from configured text or from a ready map. The
 * comma-separated form only splits its text and hands the parts to fromEntries, so both text forms
 * follow the same rules for dropping an entry, and neither reports what it dropped.
 */
#include "SorvikKnowledge/KnowledgeTrustPolicy.hpp"

#include "SorvikCore/Base64.hpp"

namespace sorvik {

namespace {

std::string_view trimmedSpacesAndTabs(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    // The return above leaves at least one character to keep, so the second search finds it or a
    // later one.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace

KnowledgeTrustPolicy KnowledgeTrustPolicy::fromEntries(const std::vector<std::string>& entries) {
    KnowledgeTrustPolicy policy;
    for (const std::string_view entry : entries) {
        const auto colon = entry.find(':');
        // An empty piece on either side of the first colon leaves one piece: not a key entry.
        if (colon == std::string_view::npos || colon == 0 || colon + 1 == entry.size())
            continue;
        const auto key = Base64::decoded(trimmedSpacesAndTabs(entry.substr(colon + 1)));
        if (!key || key->size() != keyLength)
            continue;
        // Assigning through the index, where an insert would keep the first key, lets a later
        // entry replace an earlier one.
        policy.trustedKeys_[std::string(trimmedSpacesAndTabs(entry.substr(0, colon)))] = *key;
    }
    return policy;
}

KnowledgeTrustPolicy KnowledgeTrustPolicy::fromCommaSeparatedList(std::string_view list) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const auto comma = list.find(',', start);
        // After the last comma the count is npos, which takes all the rest of the text.
        const auto part = list.substr(start, comma == std::string_view::npos ? comma : comma - start);
        if (!part.empty())
            parts.emplace_back(part);
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    return fromEntries(parts);
}

KnowledgeTrustPolicy KnowledgeTrustPolicy::withTrustedKeys(std::map<std::string, std::string> keys) {
    std::erase_if(keys, [](const auto& item) { return item.second.size() != keyLength; });
    KnowledgeTrustPolicy policy;
    policy.trustedKeys_ = std::move(keys);
    return policy;
}

const KnowledgeTrustPolicy& KnowledgeTrustPolicy::untrusted() {
    static const KnowledgeTrustPolicy policy;
    return policy;
}

} // namespace sorvik
