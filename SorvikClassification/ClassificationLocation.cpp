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

// text::lowercased into storage that is kept: ASCII and invalid UTF-8 are lowered byte by byte in
// place, as it does.
void assignLowercased(std::string& target, std::string_view name) {
    if (!text::isAscii(name) && text::isValidUtf8(name)) {
        target = text::lowercased(name);
        return;
    }
    target.assign(name);
    for (auto& c : target)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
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
    child.components.reserve(components.size() + 1);
    child.assignAppending(*this, name, homeComponents);
    return child;
}

void ClassificationLocation::assignAppending(const ClassificationLocation& parent, std::string_view name,
                                             std::span<const std::string> homeComponents) {
    path.assign(parent.path);
    if (parent.path != "/")
        path += '/';
    path += name;
    // Element by element, so that each kept string reuses its room.
    const auto depth = parent.components.size();
    components.resize(depth + 1);
    for (std::size_t i = 0; i < depth; ++i)
        components[i].assign(parent.components[i]);
    assignLowercased(components[depth], name);
    homeComponentCount = parent.homeComponentCount;
    if (!homeComponentCount)
        settleHomeOfChild(homeComponents);
}

void ClassificationLocation::assignSibling(std::string_view name,
                                           std::span<const std::string> homeComponents) {
    // A name holds no "/", so the last one ends the folder's path ("/" itself for the root's children).
    path.resize(path.rfind('/') + 1);
    path += name;
    assignLowercased(components.back(), name);
    // A count as long as the components was the last sibling's own, as the home folder.
    if (homeComponentCount && static_cast<std::size_t>(*homeComponentCount) == components.size())
        homeComponentCount.reset();
    if (!homeComponentCount)
        settleHomeOfChild(homeComponents);
}

void ClassificationLocation::settleHomeOfChild(std::span<const std::string> homeComponents) {
    // Outside the home, a child is in it only by being the home folder itself.
    if (components.size() == homeComponents.size() && beginsWith(components, homeComponents))
        homeComponentCount = static_cast<std::int64_t>(homeComponents.size());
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
