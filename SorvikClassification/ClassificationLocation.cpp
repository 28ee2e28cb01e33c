#include "SorvikClassification/ClassificationLocation.hpp"

#include "SorvikCore/HashCombine.hpp"
#include "SorvikCore/PathUtilities.hpp"
#include "SorvikCore/Text.hpp"

#include <algorithm>

namespace sorvik {

namespace {

bool beginsWith(std::span<const std::string> components, std::span<const std::string> prefix) {
    return components.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), components.begin());
}

} // namespace

ClassificationLocation::ClassificationLocation(std::string_view given,
                                               std::span<const std::string> homeComponents)
    : path(PathUtilities::normalize(given)) {
    // Each component is lower-cased on its own, as `appending` does with a child's name.
    std::string_view rest = path;
    while (!rest.empty()) {
        const auto slash = rest.find('/');
        if (const auto piece = rest.substr(0, slash); !piece.empty())
            components.push_back(text::lowercased(piece));
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    }
    if (beginsWith(components, homeComponents))
        homeComponentCount = static_cast<std::int64_t>(homeComponents.size());
}

ClassificationLocation ClassificationLocation::appending(std::string_view name,
                                                         std::span<const std::string> homeComponents) const {
    ClassificationLocation child;
    child.path.reserve(path.size() + 1 + name.size());
    child.path = path;
    if (path != "/")
        child.path += '/';
    child.path += name;
    child.components.reserve(components.size() + 1);
    child.components = components;
    child.components.push_back(text::lowercased(name));
    child.homeComponentCount = homeComponentCount;
    if (!child.homeComponentCount && child.components.size() == homeComponents.size() &&
        beginsWith(child.components, homeComponents))
        child.homeComponentCount = static_cast<std::int64_t>(homeComponents.size());
    return child;
}

std::optional<std::span<const std::string>> ClassificationLocation::homeRelativeComponents() const {
    if (!homeComponentCount)
        return std::nullopt;
    return std::span<const std::string>(components).subspan(static_cast<std::size_t>(*homeComponentCount));
}

} // namespace sorvik

std::size_t std::hash<sorvik::ClassificationLocation>::operator()(
    const sorvik::ClassificationLocation& location) const noexcept {
    std::size_t seed = 0;
    sorvik::hashCombine(seed, location.path);
    sorvik::hashCombine(seed, location.components.size());
    for (const auto& component : location.components)
        sorvik::hashCombine(seed, component);
    if (location.homeComponentCount) {
        sorvik::hashCombine(seed, 1);
        sorvik::hashCombine(seed, *location.homeComponentCount);
    } else {
        sorvik::hashCombine(seed, 0);
    }
    return seed;
}
